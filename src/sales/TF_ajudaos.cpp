/*
 * Builds the sales window's help dialog as two grids of key and description rows: the first from a
 * fixed legend, the second from TFormControle::ajudaDasTeclas(), in that list's order. The close
 * button accepts the dialog.
 */
#include "TF_ajudaos.h"
#include "ui_TF_ajudaos.h"

#include "TFormControle.h"

#include <QLabel>

namespace
{

// Adds row n to the grid: the key as a bold label aligned top-left in column 0 and its
// description, wrapped, in column 1. Both labels are owned by pai.
void linha(QGridLayout *grade, QWidget *pai, int n, const QString &tecla, const QString &texto)
{
    auto *rotulo = new QLabel(tecla, pai);
    rotulo->setStyleSheet(QStringLiteral("font-weight: bold;"));
    rotulo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    grade->addWidget(rotulo, n, 0);
    auto *descricao = new QLabel(texto, pai);
    descricao->setWordWrap(true);
    grade->addWidget(descricao, n, 1);
}

} // namespace

TF_ajudaos::TF_ajudaos(QWidget *parent) : QDialog(parent), m_ui(std::make_unique<Ui::TF_ajudaos>())
{
    m_ui->setupUi(this);
    // The legend as the shop has always had it; what the keys do comes below it, from the
    // sales window's own list of its keys.
    static const char *const legenda[][2] = {
        {"F3", "- Localizar Clientes"},
        {"F4", "Incluir Observação Na nota"},
        {"F4", "Altera Endereço do Cliente"},
        {"F5", "Consulta Preço"},
        {"F6", "Finaliza Venda"},
        {"F7", "Imp. Impressora ñ Fiscal"},
        {"F8", "- Localizar Pedidos Nº"},
        {"F9", "Nova Venda / Orçamento"},
    };
    int n = 0;
    for (const auto &t : legenda)
        linha(m_ui->gridTeclas, m_ui->FrameTeclas, n++, QString::fromUtf8(t[0]),
              QString::fromUtf8(t[1]));
    // Each grid numbers its rows from 0.
    n = 0;
    for (const auto &[tecla, texto] : TFormControle::ajudaDasTeclas())
        linha(m_ui->gridTodasTeclas, m_ui->FrameTodasTeclas, n++, tecla, texto);
    // The description column takes the spare width.
    m_ui->gridTodasTeclas->setColumnStretch(1, 1);
    connect(m_ui->BtnFecharAjuda, &QPushButton::clicked, this, &QDialog::accept);
}

TF_ajudaos::~TF_ajudaos() = default;

#include "TF_ajudaos.h"
#include "ui_TF_ajudaos.h"

#include <QLabel>

TF_ajudaos::TF_ajudaos(QWidget *parent) : QDialog(parent), m_ui(std::make_unique<Ui::TF_ajudaos>())
{
    m_ui->setupUi(this);
    static const char *const teclas[][2] = {
        {"F3", "- Localizar Clientes"},
        {"F4", "Incluir Observação Na nota"},
        {"F4", "Altera Endereço do Cliente"},
        {"F5", "Consulta Preço"},
        {"F6", "Finaliza Venda"},
        {"F7", "Imp. Impressora ñ Fiscal"},
        {"F8", "- Localizar Pedidos Nº"},
        {"F9", "Nova Venda / Orçamento"},
    };
    int linha = 0;
    for (const auto &t : teclas) {
        auto *tecla = new QLabel(QString::fromUtf8(t[0]), m_ui->FrameTeclas);
        tecla->setStyleSheet(QStringLiteral("font-weight: bold;"));
        m_ui->gridTeclas->addWidget(tecla, linha, 0);
        m_ui->gridTeclas->addWidget(new QLabel(QString::fromUtf8(t[1]), m_ui->FrameTeclas), linha,
                                    1);
        ++linha;
    }
    connect(m_ui->BtnFecharAjuda, &QPushButton::clicked, this, &QDialog::accept);
}

TF_ajudaos::~TF_ajudaos() = default;

#include "TFormConsultaPreco.h"
#include "ui_TFormConsultaPreco.h"

#include "AppContext.h"
#include "CaseForcing.h"
#include "Fields.h"
#include "Formats.h"
#include "Guard.h"
#include "KeyNavigation.h"
#include "ProductCodeReceiver.h"
#include "StockBalance.h"
#include "Table.h"
#include "TableModel.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>

namespace
{

const QString &kCodigo = Fields::TbProduto::Codigo;
const QString &kProduto = Fields::TbProduto::Produto;
const QString kMascaraCodigo = QStringLiteral("00000");

} // namespace

TFormConsultaPreco::TFormConsultaPreco(AppContext &ctx, ProductCodeReceiver &receptor,
                                       QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_receptor(receptor),
      m_ui(std::make_unique<Ui::TFormConsultaPreco>()),
      TabelaProduto(std::make_unique<Table>(ctx.db, QStringLiteral("TbProduto.DB")))
{
    m_ui->setupUi(this);
    forceUpperCase(m_ui->EditNome);
    auto *status = new QLabel(QStringLiteral("Tecle (F2) Para Selecionar o Codigo para venda! | "
                                             "Fechar Consulta Tecle (F1) ou CTrl+X "),
                              m_ui->StatusBar1);
    status->setObjectName(QStringLiteral("LabelStatus"));
    m_ui->StatusBar1->addWidget(status, 1);

    Table &t = *TabelaProduto;
    t.setIndexName(QStringLiteral("ByProduto"));

    // Codes line up on the right, as numbers do in every grid of the program.
    auto *grade = new TableModel(
        &t,
        {{kCodigo, QStringLiteral("Codigo"), kMascaraCodigo},
         {kProduto, QStringLiteral("Produto")},
         {Fields::TbProduto::VrVenda, QStringLiteral("Preço Venda"),
          QStringLiteral("###,###,##0.00")},
         {Fields::TbProduto::RidovidAtual, QStringLiteral("Ridovid"),
          QStringLiteral("###,###,##0.##")}},
        this);
    grade->setErrorHandler([this](const QString &msg) { m_ctx.dialogs.error(msg, this); });
    grade->attachView(m_ui->DBGrid1);
    m_ui->DBGrid1->horizontalHeader()->setSectionsMovable(true);

    onGuarded(m_ui->EditNome, &QLineEdit::textChanged, this, m_ctx.dialogs,
              [this] { EditNomeChange(); });
    onGuarded(m_ui->BtnSelecionar, &QPushButton::clicked, this, m_ctx.dialogs,
              [this] { BtnSelecionarClick(); });
    // A click on a cell, a column entered or left, a column moved: the stock of the current
    // product is recomputed and stored. A row reached otherwise keeps the stored value.
    onGuarded(m_ui->DBGrid1, &QAbstractItemView::clicked, this, m_ctx.dialogs,
              [this] { atualizaNaGrade(); });
    onGuarded(m_ui->DBGrid1->selectionModel(), &QItemSelectionModel::currentColumnChanged, this,
              m_ctx.dialogs, [this](const QModelIndex &atual, const QModelIndex &anterior) {
                  // Only the operator's move between columns, not the grid placing its
                  // current cell after a search.
                  if (m_ui->DBGrid1->hasFocus() && atual.isValid() && anterior.isValid())
                      atualizaNaGrade();
              });
    onGuarded(m_ui->DBGrid1->horizontalHeader(), &QHeaderView::sectionMoved, this,
              m_ctx.dialogs, [this] { atualizaNaGrade(); });

    for (auto signal : {&DataSet::afterScroll, &DataSet::rowsReset, &DataSet::afterClose})
        connect(&t, signal, this, &TFormConsultaPreco::mostraSelecionado);
    connect(&t, &Table::afterPost, this, &TFormConsultaPreco::mostraSelecionado);

    KeyNavigation::install(this);
    // The window's keys come before its controls' (Ctrl+X is no cut in the name entry).
    qApp->installEventFilter(this);
}

TFormConsultaPreco::~TFormConsultaPreco() = default;

bool TFormConsultaPreco::abrir()
{
    return guarded(m_ctx.dialogs, this, [this] {
        TabelaProduto->open();
        AtualizaRidovid();
    });
}

void TFormConsultaPreco::AtualizaRidovid()
{
    Table &t = *TabelaProduto;
    // An empty product table gets no row: there is no product whose stock to store.
    if (!t.isOpen() || t.isEmpty())
        return;
    StockBalance::AtualizaRidovid(t, StockBalance::EntryForm::Product);
}

void TFormConsultaPreco::atualizaNaGrade()
{
    AtualizaRidovid();
}

void TFormConsultaPreco::EditNomeChange()
{
    Table &t = *TabelaProduto;
    if (!t.isOpen())
        return;
    const QString nome = m_ui->EditNome->text();
    t.findNearest({nome});
    // Letter case as typed: names stored in lower case are not found. The rows are read once:
    // an empty entry drops the filter before it changes.
    if (nome.isEmpty())
        t.setFiltered(false);
    t.setFilter(QList<FilterTerm>{{kProduto, FilterTerm::startsWith, nome}});
    t.setFiltered(!nome.isEmpty());
}

void TFormConsultaPreco::BtnSelecionarClick()
{
    Table &t = *TabelaProduto;
    if (!t.isOpen() || t.isEmpty())
        return;
    const QVariant codigo = t.value(kCodigo);
    if (codigo.isNull())
        return;
    m_receptor.receiveProductCode(QString::number(codigo.toDouble(), 'f', 0));
    accept();
}

void TFormConsultaPreco::mostraSelecionado()
{
    const Table &t = *TabelaProduto;
    const bool temLinha = t.isOpen() && !t.isEmpty();
    const QVariant codigo = temLinha ? t.value(kCodigo) : QVariant();
    m_ui->DBTextCodigo->setText(
        codigo.isNull() ? QString()
                        : Formats::displayText(codigo, t.fieldDef(kCodigo), kMascaraCodigo));
    m_ui->DBTextProduto->setText(temLinha ? t.value(kProduto).toString() : QString());
}

bool TFormConsultaPreco::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w || w->window() != this)
        return false;
    const auto *tecla = static_cast<QKeyEvent *>(event);
    const QKeyCombination k = tecla->keyCombination();
    if (k == QKeyCombination(Qt::Key_F2) || k == QKeyCombination(Qt::ControlModifier, Qt::Key_T)) {
        guarded(m_ctx.dialogs, this, [this] { BtnSelecionarClick(); });
        return true;
    }
    if (k == QKeyCombination(Qt::Key_F1) || k == QKeyCombination(Qt::ControlModifier, Qt::Key_X)) {
        reject();
        return true;
    }
    return false;
}

void TFormConsultaPreco::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        m_ui->EditNome->setFocus(Qt::ActiveWindowFocusReason);
}

void TFormConsultaPreco::done(int result)
{
    TabelaProduto->close();
    QDialog::done(result);
}

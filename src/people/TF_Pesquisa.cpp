#include "TF_Pesquisa.h"
#include "ui_TF_Pesquisa.h"

#include "AppContext.h"
#include "CaseForcing.h"
#include "CustomerHandover.h"
#include "Guard.h"
#include "KeyNavigation.h"
#include "Table.h"
#include "TableModel.h"

#include <QHeaderView>

TF_Pesquisa::TF_Pesquisa(AppContext &ctx, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_ui(std::make_unique<Ui::TF_Pesquisa>()),
      m_tabela(std::make_unique<Table>(ctx.db, QStringLiteral("tbCliente.DB")))
{
    m_ui->setupUi(this);
    forceUpperCase(m_ui->Edit1);
    m_tabela->open();

    m_modelo = new TableModel(
        m_tabela.get(),
        {{QStringLiteral("Codigo"), QStringLiteral("Codigo"), QStringLiteral("00000")},
         {QStringLiteral("Nome"), QStringLiteral("Nome")},
         {QStringLiteral("CIC"), QStringLiteral("CIC")},
         {QStringLiteral("RG"), QStringLiteral("RG")},
         {QStringLiteral("Fone"), QStringLiteral("Fone")},
         {QStringLiteral("Celular"), QStringLiteral("Celular")}},
        this);
    m_modelo->setErrorHandler(
        [this](const QString &message) { m_ctx.dialogs.error(message, this); });
    m_modelo->attachView(m_ui->DBGrid1);

    // Enter moves from the search box to the list; in the list it chooses, as a click does.
    KeyNavigation::install(this);
    connect(m_ui->Edit1, &QLineEdit::textChanged, this, &TF_Pesquisa::Edit1Change);
    connect(m_ui->DBGrid1, &QAbstractItemView::clicked, this, &TF_Pesquisa::DBGrid1CellClick);
    connect(m_ui->DBGrid1, &QAbstractItemView::activated, this, &TF_Pesquisa::DBGrid1CellClick);
}

TF_Pesquisa::~TF_Pesquisa() = default;

void TF_Pesquisa::abre()
{
    guarded(m_ctx.dialogs, this, [this] {
        if (!m_tabela->isOpen())
            m_tabela->open();
    });
}

void TF_Pesquisa::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    abre();
}

void TF_Pesquisa::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        abre();
}

void TF_Pesquisa::Edit1Change()
{
    guarded(m_ctx.dialogs, this, [this] {
        m_tabela->setIndexName(QStringLiteral("byNome"));
        m_tabela->findNearest({m_ui->Edit1->text()});
    });
}

void TF_Pesquisa::DBGrid1CellClick()
{
    // A click and an activation may both come (a double click, or a style that activates on
    // one click): the first choice closes the table, so the customer is taken once.
    if (!m_tabela->isOpen() || m_tabela->isEmpty())
        return;
    const CustomerData cliente = CustomerData::fromRow(*m_tabela);
    if (m_receiver && !guarded(m_ctx.dialogs, this, [&] { m_receiver->receiveCustomer(cliente); }))
        return;
    accept();
}

void TF_Pesquisa::done(int result)
{
    m_tabela->close();
    QDialog::done(result);
}

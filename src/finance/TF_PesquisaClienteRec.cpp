/*
 * A customer lookup for the receipts window, working over tbCliente. The search box moves the
 * table to the nearest name. A click on a grid row, or activating it, copies that customer into a
 * ClienteRecibo and accepts the dialog. The table is closed in done and opened or refreshed again
 * in showEvent, so each showing lists the current register. Callers read escolhido after exec; it
 * stays empty when the dialog is closed without a choice.
 */
#include "TF_PesquisaClienteRec.h"
#include "ui_TF_PesquisaClienteRec.h"

#include "AppContext.h"
#include "CaseForcing.h"
#include "Fields.h"
#include "Guard.h"
#include "KeyNavigation.h"
#include "Table.h"
#include "TableModel.h"

#include <QHeaderView>

namespace C = Fields::tbCliente;

TF_PesquisaClienteRec::TF_PesquisaClienteRec(AppContext &ctx, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_ui(std::make_unique<Ui::TF_PesquisaClienteRec>()),
      m_clientes(std::make_unique<Table>(ctx.db, QStringLiteral("tbCliente")))
{
    m_ui->setupUi(this);
    // The search text is forced to upper case as it is typed, and findNearest receives it that
    // way.
    forceUpperCase(m_ui->Edit1);
    m_clientes->open();

    m_modelo = new TableModel(m_clientes.get(),
                              {{C::Codigo, C::Codigo},
                               {C::Nome, C::Nome},
                               {C::CIC, C::CIC},
                               {C::RG, C::RG},
                               {C::Fone, C::Fone},
                               {C::Celular, C::Celular}},
                              this);
    // Grid errors are shown in a box parented to this dialog.
    m_modelo->setErrorHandler([this](const QString &m) { m_ctx.dialogs.error(m, this); });
    m_modelo->attachView(m_ui->DBGrid1);

    // Enter moves from the search box to the list; in the list it chooses, as a click does.
    KeyNavigation::install(this);
    connect(m_ui->Edit1, &QLineEdit::textChanged, this, &TF_PesquisaClienteRec::Edit1Change);
    connect(m_ui->DBGrid1, &QAbstractItemView::clicked, this,
            &TF_PesquisaClienteRec::DBGrid1CellClick);
    // Activation is wired to the same slot as a click, so Enter or a double-click on a row chooses
    // it too.
    connect(m_ui->DBGrid1, &QAbstractItemView::activated, this,
            &TF_PesquisaClienteRec::DBGrid1CellClick);
}

TF_PesquisaClienteRec::~TF_PesquisaClienteRec() = default;

void TF_PesquisaClienteRec::showEvent(QShowEvent *event)
{
    // Opened again on activation: a customer registered meanwhile is in the list.
    guarded(m_ctx.dialogs, this, [this] {
        // done closed the table after any earlier showing, so a reused dialog must open it again.
        // A table still open is refreshed instead.
        if (m_clientes->isOpen())
            m_clientes->refresh();
        else
            m_clientes->open();
    });
    QDialog::showEvent(event);
}

void TF_PesquisaClienteRec::Edit1Change()
{
    guarded(m_ctx.dialogs, this, [this] {
        // The name order is set before each search so findNearest matches by name, whatever order
        // a grid header may have set.
        m_clientes->setIndexFieldNames(C::Nome);
        m_clientes->findNearest({m_ui->Edit1->text()});
    });
}

void TF_PesquisaClienteRec::DBGrid1CellClick(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    const bool ok = guarded(m_ctx.dialogs, this, [this, &index] {
        // Maps the grid row to the table row. A row that cannot be mapped or reached aborts, so
        // nothing is chosen and accept is skipped.
        const int linha = m_modelo->dataRow(index.row());
        if (linha < 0 || !m_clientes->moveTo(linha))
            throw Abort();
        ClienteRecibo c;
        c.codigo = m_clientes->value(C::Codigo);
        c.nome = m_clientes->value(C::Nome).toString();
        c.endereco = m_clientes->value(C::Endereco).toString();
        c.cic = m_clientes->value(C::CIC).toString();
        c.cidade = m_clientes->value(C::Cidade).toString();
        c.uf = m_clientes->value(C::UF).toString();
        // The choice is stored only after every field has been read, and the dialog closes only
        // when the whole block succeeded.
        m_escolhido = c;
    });
    if (ok)
        accept();
}

void TF_PesquisaClienteRec::done(int result)
{
    m_clientes->close();
    QDialog::done(result);
}

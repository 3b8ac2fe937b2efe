// Finishing an order: quotes are locked; sales go through the payment panel and write their
// receivable in the same transaction that finishes them.
#include "TFormControle.h"
#include "ui_TFormControle.h"

#include "AppContext.h"
#include "Database.h"
#include "Formats.h"
#include "StoreError.h"
#include "Table.h"
#include "Typed.h"
#include "VendaStore.h"

namespace
{

// Written to MODELO by both finishing paths below; Br_finalizarClick compares against it to refuse
// finishing an order twice.
const QString kFinalizado = QStringLiteral("FINALIZADO");
// Mask for the change and the amount received in the amount-received panel.
const QString kMascara = QStringLiteral("#####0.00");

} // namespace

// Each payment radio button carries its form name in the "forma" property and hands it to
// formaClick; the other controls go through on(), which runs the handler under dlg()'s guard so an
// exception is reported instead of escaping the signal.
void TFormControle::ligaFinalizacao()
{
    const QList<QPair<QRadioButton *, QString>> formas{
        {m_ui->RbDinheiro, QStringLiteral("DINHEIRO")},
        {m_ui->RbChequeVista, QStringLiteral("CHEQUE A VISTA")},
        {m_ui->RbChequePre, QStringLiteral("CHEQUE PRE")},
        {m_ui->RbDeposito, QStringLiteral("DEPOSITO")},
        {m_ui->RbCartaoCredito, QStringLiteral("CARTAO CREDITO")},
        {m_ui->RbCartaoDebito, QStringLiteral("CARTAO DEBITO")},
        {m_ui->RbParcelado, QStringLiteral("PARCELADO")},
        {m_ui->RbBoleto, QStringLiteral("BOLETO")},
        {m_ui->RbPromissoria, QStringLiteral("PROMISSÓRIA")}};
    for (const auto &[rb, forma] : formas) {
        rb->setProperty("forma", forma);
        // The form name is copied into the lambda so each button stores its own name.
        connect(rb, &QRadioButton::clicked, this,
                [this, f = forma] { guarded(dlg(), this, [this, f] { formaClick(f); }); });
    }
    on(m_ui->Br_finalizar, &QPushButton::clicked, &TFormControle::Br_finalizarClick);
    on(m_ui->RbPago, &QRadioButton::clicked, &TFormControle::RbPagoClick);
    on(m_ui->RbNaoPago, &QRadioButton::clicked, &TFormControle::RbNaoPagoClick);
    on(m_ui->Bt_Pago, &QPushButton::clicked, &TFormControle::Bt_PagoClick);
    on(m_ui->Bt_NPago, &QPushButton::clicked, &TFormControle::Bt_NPagoClick);
    on(m_ui->Bt_Finalizar, &QPushButton::clicked, &TFormControle::Bt_FinalizarClick);
    on(m_ui->BtnFecharReceber, &QPushButton::clicked, &TFormControle::BtnFecharReceberClick);
    on(m_ui->EditValorRecebido, &QLineEdit::returnPressed, &TFormControle::EditValorRecebidoEnter);
    // textChanged passes the new text, which on() cannot forward because it only takes handlers
    // without arguments.
    connect(m_ui->EditValorRecebido, &QLineEdit::textChanged, this, [this](const QString &t) {
        guarded(dlg(), this, [this, t] { EditValorRecebidoChange(t); });
    });
}

// Pending edits are cancelled before the refresh so the rows are reloaded from the store and not
// re-posted; callers rethrow right after, so the operator still sees the failure.
void TFormControle::desfazFalha()
{
    // The transaction was rolled back: show the order as the store has it again.
    if (TabelaItem->isEditing())
        TabelaItem->cancel();
    if (TabelaControle->isEditing())
        TabelaControle->cancel();
    TabelaControle->refresh();
    TabelaItem->refresh();
}

// Quotes are finished here in one transaction; a sale only gets its cash date and the payment
// panel, and is finished later by Bt_PagoClick or Bt_NPagoClick. A finished order, unsaved edits
// or a document with no type stop before anything is written.
void TFormControle::Br_finalizarClick()
{
    exigePedido();
    if (TabelaControle->value(QStringLiteral("MODELO")).toString() == kFinalizado) {
        dlg().message(QStringLiteral("Já finalizado! para alterar clique no botão alterar venda!"),
                      QString(), Dialogs::Kind::Plain, this);
        return;
    }
    // Only Edit state is refused: a new row in Insert state passes and is posted below (quotes) or
    // in finalizaVenda (sales).
    if (TabelaControle->state() == Table::State::Edit) {
        dlg().message(QStringLiteral("Salve para finalizar (Ctrl+G)!"), QString(),
                      Dialogs::Kind::Plain, this);
        return;
    }
    const QString status = TabelaControle->value(QStringLiteral("Status")).toString();
    if (status.isEmpty()) {
        dlg().message(QStringLiteral("Selecione se é Orçamento (Ctrl+O) ou Venda(Ctrl+P)"),
                      QString(), Dialogs::Kind::Plain, this);
        return;
    }
    if (status == QStringLiteral("Orçamento")) {
        if (TabelaControle->isEditing())
            TabelaControle->post(); // a quote never stored keeps its own data
        // MODELO and the totals are committed together; totaliza(false) fills an empty discount
        // with zero instead of aborting.
        try {
            Transaction tx(m_ctx.db);
            TabelaControle->edit();
            TabelaControle->setValue(QStringLiteral("MODELO"), kFinalizado);
            totaliza(false);
            tx.commit();
        } catch (...) {
            desfazFalha();
            throw;
        }
        // After commit the quantity typed for the next item is kept, and VerificaBloqueio applies
        // the lock of a finished order.
        m_ui->btnAlterarVenda->show();
        dlg().information(QStringLiteral("Orçamento finalizado com sucesso!"), QString(), this);
        limpaItemPendente(QuantidadeFica);
        m_ui->Bt_Finalizar->setEnabled(true);
        VerificaBloqueio();
        return;
    }
    // Declining leaves the order exactly as it was.
    if (!dlg().question(QStringLiteral("Deseja Mesmo Finalizar essa Venda?"),
                        QStringLiteral("Comfirmar"), this))
        return;
    if (!TabelaControle->isEditing())
        TabelaControle->edit();
    TabelaControle->setValue(QStringLiteral("Datadevolucao"), m_ctx.clock.today());
    // Records which order the payment panel was opened for.
    m_pedidoNoPainel = TabelaControle->value(QStringLiteral("Nº Controle"));
    m_ui->P_Recebimento->show();
    // setChecked does not emit clicked, so the handler is called directly to show the paid button
    // and date.
    if (!m_ui->RbPago->isChecked()) {
        m_ui->RbPago->setChecked(true);
        RbPagoClick();
    }
}

// Choosing "Pago" proposes today as the cash date and lets the operator change it in
// DBEditDataCaixa.
void TFormControle::RbPagoClick()
{
    exigePedido();
    m_ui->Bt_Pago->show();
    m_ui->Bt_NPago->hide();
    m_ui->LabelDataCaixa->setText(QStringLiteral("Data de Entrada no caixa"));
    if (!TabelaControle->isEditing())
        TabelaControle->edit();
    TabelaControle->setValue(QStringLiteral("Datadevolucao"), m_ctx.clock.today());
    m_ui->DBEditDataCaixa->setEnabled(true);
}

// An unpaid sale carries no cash date, so the field is cleared and locked.
void TFormControle::RbNaoPagoClick()
{
    exigePedido();
    m_ui->Bt_Pago->hide();
    m_ui->Bt_NPago->show();
    if (!TabelaControle->isEditing())
        TabelaControle->edit();
    TabelaControle->setValue(QStringLiteral("Datadevolucao"), QVariant());
    m_ui->DBEditDataCaixa->setEnabled(false);
}

// The form stays in the edited row; Bt_PagoClick posts it before checking it.
void TFormControle::formaClick(const QString &forma)
{
    exigePedido();
    if (!TabelaControle->isEditing())
        TabelaControle->edit();
    TabelaControle->setValue(QStringLiteral("FormaDePagamento"), forma);
}

// Returns true only for a sale; a quote returns false without a message.
bool TFormControle::confirmacaoDeVenda()
{
    // Only a sale is confirmed: a quote never produces a receivable, nor does a document of
    // no kind.
    const QString tipo = TabelaControle->value(QStringLiteral("Status")).toString();
    if (tipo == QLatin1String("Pedido de Venda"))
        return true;
    if (tipo.isEmpty())
        dlg().message(QStringLiteral("Selecione se é Orçamento (Ctrl+O) ou Venda(Ctrl+P)"),
                      QString(), Dialogs::Kind::Plain, this);
    return false;
}

// The header is posted first so the form and date checks read what was stored; either missing
// returns with the focus on the field to fill.
void TFormControle::Bt_PagoClick()
{
    exigePedido();
    if (!confirmacaoDeVenda())
        return;
    if (!TabelaControle->isEditing())
        TabelaControle->edit();
    TabelaControle->post();
    if (TabelaControle->value(QStringLiteral("FormaDePagamento")).toString().isEmpty()) {
        dlg().message(QStringLiteral("Selecione a Forma de Recebimento para comfirmar!"), QString(),
                      Dialogs::Kind::Plain, this);
        m_ui->GroupFormaPgto->setFocus();
        return;
    }
    // A paid receivable always carries the day the money came in.
    if (TabelaControle->isNull(QStringLiteral("Datadevolucao"))) {
        dlg().message(QStringLiteral("Informe a Data de Entrada no caixa para comfirmar!"),
                      QString(), Dialogs::Kind::Plain, this);
        m_ui->DBEditDataCaixa->setFocus();
        return;
    }
    finalizaVenda(true);
}

void TFormControle::teclaF11()
{
    // F11 confirms only what the payment panel shows: without the panel there is no cash
    // date to write, so the key opens it as F6 does; with "Não Pago" chosen it is not the
    // key's button that shows.
    if (m_ui->P_Recebimento->isVisible()) {
        if (m_ui->Bt_Pago->isVisible())
            Bt_PagoClick();
        return;
    }
    // Without the panel, quotes and untyped documents stop in confirmacaoDeVenda; only a sale
    // reaches Br_finalizarClick, which opens the panel.
    exigePedido();
    if (confirmacaoDeVenda())
        Br_finalizarClick();
}

// An unpaid sale needs neither a payment form nor a cash date.
void TFormControle::Bt_NPagoClick()
{
    exigePedido();
    if (!confirmacaoDeVenda())
        return;
    finalizaVenda(false);
}

void TFormControle::finalizaVenda(bool pago)
{
    if (TabelaControle->state() == Table::State::Insert)
        TabelaControle->post(); // a sale never stored keeps its own data
    // Finishing and the receivable are one event: after any failure the sale is still open
    // and has no receivable; after success it is finished with exactly one.
    bool duplicada = false;
    try {
        Transaction tx(m_ctx.db);
        if (!TabelaControle->isEditing())
            TabelaControle->edit();
        TabelaControle->setValue(QStringLiteral("MODELO"), kFinalizado);
        totaliza(false);
        const auto conta = VendaStore::ContaReceber::daVenda(*TabelaControle, pago);
        // An existing receivable for this sale is not added again, but the sale is still finished
        // and committed; the duplicate is reported after the success message.
        duplicada = VendaStore::contaJaExiste(m_ctx.db, conta);
        if (!duplicada)
            VendaStore::incluiConta(m_ctx.db, conta);
        tx.commit();
    } catch (...) {
        desfazFalha();
        throw;
    }
    // These steps run only after the commit: the amount-received panel replaces the payment panel.
    m_ui->btnAlterarVenda->show();
    dlg().information(QStringLiteral("Venda finalizada com sucesso!"), QString(), this);
    m_ui->Preceber->show();
    m_ui->Bt_Finalizar->setEnabled(true);
    if (duplicada)
        dlg().message(QStringLiteral("Essa Venda ja foi inclusa em contas a receber ou ja existe "
                                     "uma conta com esse numéro da venda!"),
                      QString(), Dialogs::Kind::Plain, this);
    else if (pago)
        dlg().information(QStringLiteral("Venda Adicionada com sucesso a contas à receber pagas!!"),
                          QString(), this);
    else
        dlg().information(
            QStringLiteral("Venda Adicionada com sucesso a contas à receber não pagas!!"),
            QString(), this);
    VerificaBloqueio();
    m_ui->P_Recebimento->hide();
    // The amount handed over is typed next.
    m_ui->EditValorRecebido->setFocus();
}

// Resets the received amount and change to zero and closes the amount-received panel; nothing is
// written to the order.
void TFormControle::Bt_FinalizarClick()
{
    m_ui->EditValorRecebido->setText(QStringLiteral("0,00"));
    m_ui->EditTroco->setText(QStringLiteral("0,00"));
    m_ui->Preceber->hide();
}

// Same reset, then the focus goes to the order total.
void TFormControle::BtnFecharReceberClick()
{
    Bt_FinalizarClick();
    m_ui->DBEditTotal->setFocus();
}

// An empty field means nothing was handed over, so the change is zero.
void TFormControle::EditValorRecebidoChange(const QString &text)
{
    if (text.isEmpty())
        m_ui->EditTroco->setText(QStringLiteral("0,00"));
    else
        Calcula_ReceberExecute();
}

// Change is the amount received minus the order's Valor: receiving 50.00 on a Valor of 37.50 shows
// 12.50 through kMascara; an unreadable amount leaves the change blank.
void TFormControle::Calcula_ReceberExecute()
{
    if (TabelaControle->isNull(QStringLiteral("Valor"))) {
        dlg().message(QStringLiteral("Valor total à pagar não pode ser nulo!"), QString(),
                      Dialogs::Kind::Plain, this);
    } else {
        // No change is derived from an amount that cannot be read: Enter says why.
        const auto recebido = Typed::money(m_ui->EditValorRecebido->text());
        m_ui->EditTroco->setText(
            recebido ? Formats::formatMoney(
                           *recebido.value - TabelaControle->money(QStringLiteral("Valor")),
                           kMascara)
                     : QString());
        return;
    }
    // Reached only when Valor is null: whatever change text is there is only reformatted.
    if (const auto troco = Formats::parseMoney(m_ui->EditTroco->text()))
        m_ui->EditTroco->setText(Formats::formatMoney(*troco, kMascara));
}

// A blank amount is accepted and gives zero change; an unreadable one shows the parse error and
// selects the text for retyping.
void TFormControle::EditValorRecebidoEnter()
{
    const auto lido = Typed::money(m_ui->EditValorRecebido->text());
    if (!lido && !lido.blank) {
        dlg().error(QStringLiteral("Valor Recebido: %1").arg(lido.error), this);
        m_ui->EditValorRecebido->setFocus();
        m_ui->EditValorRecebido->selectAll();
        return;
    }
    EditValorRecebidoChange(m_ui->EditValorRecebido->text());
    if (const auto recebido = Formats::parseMoney(m_ui->EditValorRecebido->text())) {
        // Signals are blocked so rewriting the formatted amount does not recompute the change
        // again.
        const QSignalBlocker calado(m_ui->EditValorRecebido);
        m_ui->EditValorRecebido->setText(Formats::formatMoney(*recebido, kMascara));
    }
    m_ui->EditValorRecebido->setFocus();
}

/*
 * The payment panel of an order: liga stores the order, the dialogs, the clock and the order-check
 * callback, binds the cash-in date, and lays the radio choices out in m_escolhas. Row 0 holds paid
 * and not paid, and the payment forms follow three to a row. An event filter on every choice and
 * on the date box turns arrows into moves across that grid and Enter into confirmation. Each click
 * handler first calls m_exigePedido and then writes to the order. Confirming checks the document
 * kind, the form and the date before emitting confirmado. abre records which order the panel was
 * opened for, and acompanhaPedido hides the panel when the view leaves that order.
 */
#include "PainelRecebimento.h"
#include "ui_PainelRecebimento.h"

#include "Binders.h"
#include "Clock.h"
#include "Dialogs.h"
#include "Guard.h"
#include "PedidoVenda.h"
#include "Table.h"

#include <QKeyEvent>

#include <algorithm>
#include <utility>

PainelRecebimento::PainelRecebimento(QWidget *parent)
    : QFrame(parent), m_ui(std::make_unique<Ui::PainelRecebimento>())
{
    m_ui->setupUi(this);
}

PainelRecebimento::~PainelRecebimento() = default;

void PainelRecebimento::liga(PedidoVenda &pedido, Dialogs &dialogs, Clock &clock,
                             FormBinder &binder, std::function<void()> exigePedido)
{
    m_pedido = &pedido;
    m_dialogs = &dialogs;
    m_clock = &clock;
    m_exigePedido = std::move(exigePedido);
    binder.bind(m_ui->DBEditDataCaixa, QStringLiteral("Datadevolucao"));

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
    // Row 0 holds the two payment states, so the form rows start at index 1.
    m_escolhas = {{m_ui->RbPago, m_ui->RbNaoPago}};
    for (const auto &[rb, forma] : formas) {
        // The form text is stored on the button so mostraForma can find the button that matches a
        // stored value.
        rb->setProperty("forma", forma);
        onGuarded(rb, &QRadioButton::clicked, this, dialogs, [this, f = forma] { formaClick(f); });
        // A new row starts when only row 0 exists or the last row is full. With these nine forms,
        // rows 1 to 3 each get three: Dinheiro, Cheque a vista and Cheque pre go to row 1, and
        // Parcelado, Boleto and Promissória go to row 3.
        if (m_escolhas.size() == 1 || m_escolhas.last().size() == 3)
            m_escolhas.append(QList<QRadioButton *>());
        m_escolhas.last().append(rb);
    }
    for (const auto &linha : std::as_const(m_escolhas))
        for (QRadioButton *rb : linha)
            rb->installEventFilter(this);
    // The date box is filtered as well, so Enter confirms from it too. Arrows there are left to
    // the box.
    m_ui->DBEditDataCaixa->installEventFilter(this);
    onGuarded(m_ui->RbPago, &QRadioButton::clicked, this, dialogs, [this] { RbPagoClick(); });
    onGuarded(m_ui->RbNaoPago, &QRadioButton::clicked, this, dialogs, [this] { RbNaoPagoClick(); });
    onGuarded(m_ui->Bt_Pago, &QPushButton::clicked, this, dialogs, [this] { Bt_PagoClick(); });
    onGuarded(m_ui->Bt_NPago, &QPushButton::clicked, this, dialogs, [this] { Bt_NPagoClick(); });
}

void PainelRecebimento::abre()
{
    // This number is what acompanhaPedido compares against later.
    m_pedidoNoPainel = m_pedido->controle().value(QStringLiteral("Nº Controle"));
    show();
    // setChecked emits no click, so RbPagoClick is called directly. When Pago is already chosen,
    // the date already in the order is not overwritten.
    if (!m_ui->RbPago->isChecked()) {
        m_ui->RbPago->setChecked(true);
        RbPagoClick();
    }
    m_ui->RbPago->setFocus(Qt::TabFocusReason);
}

bool PainelRecebimento::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QFrame::eventFilter(watched, event);
    const auto *k = static_cast<QKeyEvent *>(event);
    // Any modifier except the keypad one leaves the key to its normal handling. Keypad Enter and
    // keypad arrows still count.
    if ((k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    switch (k->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        guarded(*m_dialogs, window(), [this] { confirma(); });
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Only radio buttons move through the grid, so arrows in the date box reach the box.
        if (auto *rb = qobject_cast<QRadioButton *>(watched))
            return moveEscolha(rb, k->key());
        return false;
    default:
        return false;
    }
}

bool PainelRecebimento::moveEscolha(QRadioButton *de, int tecla)
{
    int linha = -1;
    int coluna = -1;
    // The search stops at the first row that holds the button, and coluna keeps its position in
    // that row.
    for (int l = 0; l < m_escolhas.size() && linha < 0; ++l) {
        coluna = int(m_escolhas[l].indexOf(de));
        if (coluna >= 0)
            linha = l;
    }
    if (linha < 0)
        return false;
    QRadioButton *para = nullptr;
    if (tecla == Qt::Key_Left || tecla == Qt::Key_Right) {
        // For example, Right at Cheque Pre (row 1, column 2) gives c = 3, which is outside the
        // row, so nothing moves.
        const int c = coluna + (tecla == Qt::Key_Right ? 1 : -1);
        if (c >= 0 && c < m_escolhas[linha].size())
            para = m_escolhas[linha][c];
    } else if (linha == 0 && tecla == Qt::Key_Down) {
        // Into the payment forms at the one chosen, which stays chosen.
        para = formaEscolhida();
        // If the returned form is already chosen, it is only focused, so the order is not written
        // again. Otherwise escolhe clicks it below.
        if (para->isChecked()) {
            para->setFocus(Qt::TabFocusReason);
            return true;
        }
    } else if (linha == 1 && tecla == Qt::Key_Up) {
        // Back to paid or not, as chosen.
        (m_ui->RbNaoPago->isChecked() ? m_ui->RbNaoPago : m_ui->RbPago)
            ->setFocus(Qt::BacktabFocusReason);
        return true;
    } else {
        // For example, Down at Deposito (row 2, column 0) reaches Parcelado in row 3. Up from row
        // 0 gives -1, and Down from row 3 gives 4, and both are refused.
        const int l = linha + (tecla == Qt::Key_Down ? 1 : -1);
        if (l >= 1 && l < m_escolhas.size())
            para = m_escolhas[l][std::min(coluna, int(m_escolhas[l].size()) - 1)];
    }
    if (para)
        escolhe(para);
    return true; // at an edge the focus stays on the choice
}

void PainelRecebimento::escolhe(QRadioButton *rb)
{
    rb->setFocus(Qt::TabFocusReason);
    if (!rb->isChecked())
        rb->click(); // as a click on it: "Não Pago" clears the date, a form is written
}

QRadioButton *PainelRecebimento::formaEscolhida() const
{
    for (int l = 1; l < m_escolhas.size(); ++l)
        for (QRadioButton *rb : m_escolhas[l])
            if (rb->isChecked())
                return rb;
    // When nothing is chosen this is the first form. value returns a null pointer instead of
    // failing when there is no form row.
    return m_escolhas.value(1).value(0);
}

void PainelRecebimento::confirma()
{
    // isVisibleTo reflects which confirm button the payment state has shown, whether or not the
    // panel is on screen.
    if (m_ui->Bt_Pago->isVisibleTo(this))
        Bt_PagoClick();
    else
        Bt_NPagoClick();
}

void PainelRecebimento::acompanhaPedido()
{
    // The panel hides when there is no order or when the order number differs from the one
    // recorded in abre.
    if (isVisible() && (!m_pedido->temPedido() || m_pedido->controle().value(QStringLiteral(
                                                      "Nº Controle")) != m_pedidoNoPainel))
        hide();
}

void PainelRecebimento::mostraForma(const QString &forma)
{
    // The button whose stored form equals the given one is marked, and each of the others is
    // unmarked.
    for (QRadioButton *rb : m_ui->GroupFormaPgto->findChildren<QRadioButton *>())
        showChecked(rb, rb->property("forma").toString() == forma);
}

void PainelRecebimento::RbPagoClick()
{
    m_exigePedido();
    m_ui->Bt_Pago->show();
    m_ui->Bt_NPago->hide();
    m_ui->LabelDataCaixa->setText(QStringLiteral("Data de Entrada no caixa"));
    // Paid means the order's cash-in date becomes today, and the box stays editable so the date
    // can be changed.
    m_pedido->escreve(QStringLiteral("Datadevolucao"), m_clock->today());
    m_ui->DBEditDataCaixa->setEnabled(true);
}

void PainelRecebimento::RbNaoPagoClick()
{
    m_exigePedido();
    m_ui->Bt_Pago->hide();
    m_ui->Bt_NPago->show();
    // A null clears the date, and the box is disabled so no date can be typed for an unpaid sale.
    m_pedido->escreve(QStringLiteral("Datadevolucao"), QVariant());
    m_ui->DBEditDataCaixa->setEnabled(false);
}

void PainelRecebimento::formaClick(const QString &forma)
{
    m_exigePedido();
    m_pedido->escreve(QStringLiteral("FormaDePagamento"), forma);
}

bool PainelRecebimento::confirmacaoDeVenda()
{
    const QString tipo = m_pedido->controle().value(QStringLiteral("Status")).toString();
    if (tipo == PedidoVenda::Venda)
        return true;
    // A quote returns false with no message. Only an order with no kind tells the operator to pick
    // one.
    if (tipo.isEmpty())
        m_dialogs->message(QStringLiteral("Selecione se é Orçamento (Ctrl+O) ou Venda(Ctrl+P)"),
                           QString(), Dialogs::Kind::Plain, window());
    return false;
}

void PainelRecebimento::Bt_PagoClick()
{
    m_exigePedido();
    if (!confirmacaoDeVenda())
        return;
    Table &controle = m_pedido->controle();
    // Pending edits are stored first, so the checks below read the row as it now stands.
    m_pedido->edita();
    controle.post();
    if (controle.value(QStringLiteral("FormaDePagamento")).toString().isEmpty()) {
        m_dialogs->message(QStringLiteral("Selecione a Forma de Recebimento para comfirmar!"),
                           QString(), Dialogs::Kind::Plain, window());
        formaEscolhida()->setFocus(Qt::OtherFocusReason); // the arrows choose from there
        return;
    }
    // A paid receivable always carries the day the money came in.
    if (controle.isNull(QStringLiteral("Datadevolucao"))) {
        m_dialogs->message(QStringLiteral("Informe a Data de Entrada no caixa para comfirmar!"),
                           QString(), Dialogs::Kind::Plain, window());
        m_ui->DBEditDataCaixa->setFocus();
        return;
    }
    // This is emitted only with both a payment form and a date present.
    Q_EMIT confirmado(true);
}

void PainelRecebimento::Bt_NPagoClick()
{
    m_exigePedido();
    if (!confirmacaoDeVenda())
        return;
    Q_EMIT confirmado(false);
}

void PainelRecebimento::teclaF11()
{
    // Unlike isVisibleTo, isVisible is false while the panel itself is hidden, so F11 does nothing
    // when the panel is closed.
    if (m_ui->Bt_Pago->isVisible())
        Bt_PagoClick();
}

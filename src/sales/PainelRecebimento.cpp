#include "PainelRecebimento.h"
#include "ui_PainelRecebimento.h"

#include "Binders.h"
#include "Clock.h"
#include "Dialogs.h"
#include "Guard.h"
#include "PedidoVenda.h"
#include "Table.h"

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
    for (const auto &[rb, forma] : formas) {
        rb->setProperty("forma", forma);
        onGuarded(rb, &QRadioButton::clicked, this, dialogs, [this, f = forma] { formaClick(f); });
    }
    onGuarded(m_ui->RbPago, &QRadioButton::clicked, this, dialogs, [this] { RbPagoClick(); });
    onGuarded(m_ui->RbNaoPago, &QRadioButton::clicked, this, dialogs, [this] { RbNaoPagoClick(); });
    onGuarded(m_ui->Bt_Pago, &QPushButton::clicked, this, dialogs, [this] { Bt_PagoClick(); });
    onGuarded(m_ui->Bt_NPago, &QPushButton::clicked, this, dialogs, [this] { Bt_NPagoClick(); });
}

void PainelRecebimento::abre()
{
    m_pedidoNoPainel = m_pedido->controle().value(QStringLiteral("Nº Controle"));
    show();
    if (!m_ui->RbPago->isChecked()) {
        m_ui->RbPago->setChecked(true);
        RbPagoClick();
    }
}

void PainelRecebimento::acompanhaPedido()
{
    if (isVisible() && (!m_pedido->temPedido() || m_pedido->controle().value(QStringLiteral(
                                                      "Nº Controle")) != m_pedidoNoPainel))
        hide();
}

void PainelRecebimento::mostraForma(const QString &forma)
{
    for (QRadioButton *rb : m_ui->GroupFormaPgto->findChildren<QRadioButton *>())
        showChecked(rb, rb->property("forma").toString() == forma);
}

void PainelRecebimento::RbPagoClick()
{
    m_exigePedido();
    m_ui->Bt_Pago->show();
    m_ui->Bt_NPago->hide();
    m_ui->LabelDataCaixa->setText(QStringLiteral("Data de Entrada no caixa"));
    m_pedido->escreve(QStringLiteral("Datadevolucao"), m_clock->today());
    m_ui->DBEditDataCaixa->setEnabled(true);
}

void PainelRecebimento::RbNaoPagoClick()
{
    m_exigePedido();
    m_ui->Bt_Pago->hide();
    m_ui->Bt_NPago->show();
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
    m_pedido->edita();
    controle.post();
    if (controle.value(QStringLiteral("FormaDePagamento")).toString().isEmpty()) {
        m_dialogs->message(QStringLiteral("Selecione a Forma de Recebimento para comfirmar!"),
                           QString(), Dialogs::Kind::Plain, window());
        m_ui->GroupFormaPgto->setFocus();
        return;
    }
    // A paid receivable always carries the day the money came in.
    if (controle.isNull(QStringLiteral("Datadevolucao"))) {
        m_dialogs->message(QStringLiteral("Informe a Data de Entrada no caixa para comfirmar!"),
                           QString(), Dialogs::Kind::Plain, window());
        m_ui->DBEditDataCaixa->setFocus();
        return;
    }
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
    if (m_ui->Bt_Pago->isVisible())
        Bt_PagoClick();
}

/*
 * Builds the sales window's header panel and ties it to the current order. Setup runs in two
 * steps. vincula fills the seller list and binds the header fields through the window's binder.
 * liga then stores the context, order, dialogs, customer table and the window's callbacks. The
 * handlers dereference all of these without checks, so liga must run before any event reaches the
 * panel. Operator actions run through the Guard helpers with the window's Dialogs. The window
 * hands mouse and key events to evento, and a customer found by code or lookup is written into the
 * order's control record.
 */
#include "PainelCabecalho.h"
#include "ui_PainelCabecalho.h"

#include "AppContext.h"
#include "Binders.h"
#include "CustomerHandover.h"
#include "Fields.h"
#include "Guard.h"
#include "KeyNavigation.h"
#include "PedidoVenda.h"
#include "Table.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>

PainelCabecalho::PainelCabecalho(QWidget *parent)
    : QGroupBox(parent), m_ui(std::make_unique<Ui::PainelCabecalho>())
{
    m_ui->setupUi(this);
    // The progress choices are added once, before vincula binds this combo to the order's field.
    m_ui->ComboAndamento->addItems(PedidoVenda::andamentos());
}

PainelCabecalho::~PainelCabecalho() = default;

void PainelCabecalho::vincula(FormBinder &binder, Table &vendedores)
{
    // Every record of the sellers table is read by index; one with an empty Nome_OS is skipped,
    // and repeated names are added as often as they occur.
    for (int i = 0; i < vendedores.recordCount(); ++i) {
        const QString nome = vendedores.valueAt(i, QStringLiteral("Nome_OS")).toString();
        if (!nome.isEmpty())
            m_ui->ComboVendedor->addItem(nome);
    }
    // One display mask serves both the order number and the customer code.
    const QString f5 = QStringLiteral("00000");
    binder.bind(m_ui->DBEditNumero, QStringLiteral("Nº Controle"),
                BindOptions().asReadOnly().withDisplayMask(f5));
    binder.bind(m_ui->DBEditData, QStringLiteral("Data"));
    binder.bind(m_ui->DBEditCodCliente, QStringLiteral("Codigo"),
                BindOptions().withDisplayMask(f5));
    // Name and UF are read-only here; the operator changes the customer only through its code or
    // the lookup.
    binder.bind(m_ui->DBEditNome, QStringLiteral("Nome"), BindOptions().asReadOnly());
    binder.bind(m_ui->DBEditUf, QStringLiteral("Uf"), BindOptions().asReadOnly());
    binder.bind(m_ui->ComboVendedor, QStringLiteral("Enviado"));
    binder.bind(m_ui->ComboAndamento, Fields::tbControle::MODELO);
}

void PainelCabecalho::liga(AppContext &ctx, PedidoVenda &pedido, Dialogs &dialogs, Table &clientes,
                           Janela janela)
{
    m_ctx = &ctx;
    m_pedido = &pedido;
    m_dialogs = &dialogs;
    m_clientes = &clientes;
    // Janela holds a reference member, so it cannot be assigned; keeping it behind a unique_ptr
    // lets liga set it after construction.
    m_janela = std::make_unique<Janela>(std::move(janela));

    // The number's pop-up menu, as an action so that it also answers to its name.
    auto *numeroInicial = new QAction(QStringLiteral("Alterar Nº Venda Inicial"), this);
    numeroInicial->setObjectName(QStringLiteral("AlterarNumeroInicial"));
    connect(numeroInicial, &QAction::triggered, this, &PainelCabecalho::alteraNumeroInicial);
    // The menu is parented to the panel and shared by the number field and its label; each popup
    // maps the click point of the widget that was clicked to global coordinates.
    auto *menuNumero = new QMenu(this);
    menuNumero->addAction(numeroInicial);
    for (QWidget *w :
         {static_cast<QWidget *>(m_ui->DBEditNumero), static_cast<QWidget *>(m_ui->LabelNumero)}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [menuNumero, w](const QPoint &p) { menuNumero->popup(w->mapToGlobal(p)); });
    }

    onGuarded(m_ui->BtnBuscaCliente, &QPushButton::clicked, this, dialogs,
              [this] { BtnBuscaClienteClick(); });
    onGuarded(m_ui->DBEditCodCliente, &QLineEdit::returnPressed, this, dialogs,
              [this] { DBEditCodClienteEnter(); });
    // The radio buttons go straight to mudaTipo; the finished-order message is given only by
    // acaoTipo.
    onGuarded(m_ui->RbVenda, &QRadioButton::clicked, this, dialogs,
              [this] { mudaTipo(PedidoVenda::Venda); });
    onGuarded(m_ui->RbOrcamento, &QRadioButton::clicked, this, dialogs,
              [this] { mudaTipo(PedidoVenda::Orcamento); });
    // Both signals are connected, so typing in the combo and choosing from its list each emit
    // andamentoMudou; one change can fire both signals, and listeners may then get it twice.
    for (auto signal : {&QComboBox::editTextChanged, &QComboBox::currentTextChanged})
        connect(m_ui->ComboAndamento, signal, this,
                [this] { Q_EMIT andamentoMudou(finalizado()); });
}

void PainelCabecalho::setJanelasDeCliente(CustomerWindows janelas)
{
    m_janelasDeCliente = std::move(janelas);
}

bool PainelCabecalho::evento(QObject *watched, QEvent *event)
{
    // Only a left-button release counts as a click; a press, or a release of another button,
    // starts nothing on the labels.
    const bool clique = event->type() == QEvent::MouseButtonRelease &&
                        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
    std::function<void()> acao;
    if (watched == m_ui->LabelNumero && clique)
        acao = [this] { LocalizarNumero(); };
    else if (watched == m_ui->LabelCodCliente && clique)
        acao = [this] { buscaCliente(); };
    else if (watched == m_ui->ComboVendedor && event->type() == QEvent::MouseButtonPress)
        acao = [this] {
            // exigePedido runs first because it ends the action when there is no order, so edita
            // is reached only with one.
            m_janela->exigePedido();
            m_pedido->edita();
        };
    else if (watched == m_ui->DBEditData && KeyNavigation::operatorEntered(event))
        acao = m_janela->verificaVazio;
    else
        return watched == m_ui->DBEditData;
    guarded(*m_dialogs, window(), acao);
    return true;
}

QList<QObject *> PainelCabecalho::campos() const
{
    return {m_ui->DBEditCodCliente, m_ui->ComboVendedor, m_ui->DBEditUf};
}

// These are the widgets the window can lock as a group; habilitaParaNovo turns back on all of them
// except GroupTipo and BtnBuscaCliente.
QList<QWidget *> PainelCabecalho::bloqueaveis() const
{
    return {m_ui->GroupTipo,        m_ui->ComboVendedor,   m_ui->DBEditData,
            m_ui->DBEditCodCliente, m_ui->BtnBuscaCliente, m_ui->ComboAndamento};
}

void PainelCabecalho::habilitaParaNovo()
{
    for (QWidget *w : std::initializer_list<QWidget *>{
             m_ui->ComboVendedor, m_ui->DBEditData, m_ui->DBEditCodCliente, m_ui->ComboAndamento})
        w->setEnabled(true);
}

void PainelCabecalho::focaCliente()
{
    m_ui->DBEditCodCliente->setFocus();
}

bool PainelCabecalho::clienteHabilitado() const
{
    return m_ui->DBEditCodCliente->isEnabled();
}

QWidget *PainelCabecalho::fimDaTabulacao() const
{
    return m_ui->RbOrcamento;
}

bool PainelCabecalho::finalizado() const
{
    // Compares the text the combo shows, not the stored record, exactly and case-sensitively.
    return m_ui->ComboAndamento->currentText() == PedidoVenda::Finalizado;
}

QString PainelCabecalho::vendedor() const
{
    return m_ui->ComboVendedor->currentText();
}

void PainelCabecalho::mudaTipo(const QString &status)
{
    // Runs before exigePedido, since nothing after that call runs when there is no order.
    if (!m_pedido->temPedido())
        m_janela->mostraTipoEForma(); // a choice made with no order does not stay marked
    m_janela->exigePedido();
    m_pedido->escreve(QStringLiteral("Status"), status);
}

void PainelCabecalho::acaoTipo(const QString &status)
{
    // Checks the stored order through PedidoVenda, not the progress the combo shows as
    // finalizado() does.
    if (m_pedido->finalizado()) {
        m_dialogs->message(QStringLiteral("Prezado Operador:\r\nVenda ja finalizada Não Possivel "
                                          "mais Alteração!\r\n     Para Inserir Nova Venda Tecle "
                                          "(F9)!"),
                           QString(), Dialogs::Kind::Plain, window());
        return;
    }
    mudaTipo(status);
}

void PainelCabecalho::mostraTipo(const QString &status)
{
    // Each button is compared with its own constant, so a status equal to neither constant is
    // shown as neither.
    showChecked(m_ui->RbVenda, status == PedidoVenda::Venda);
    showChecked(m_ui->RbOrcamento, status == PedidoVenda::Orcamento);
}

void PainelCabecalho::DBEditCodClienteEnter()
{
    m_janela->exigePedido();
    // The trimmed text is the key; on a miss the table is refreshed once and searched again before
    // the operator is asked to register the code.
    const QString codigo = m_ui->DBEditCodCliente->text().trimmed();
    bool achou = m_clientes->findKey({codigo});
    if (!achou) {
        m_clientes->refresh(); // registered since the window opened
        achou = m_clientes->findKey({codigo});
    }
    if (achou) {
        writeCustomerIntoOrder(m_pedido->controle(), CustomerData::fromRow(*m_clientes));
        return;
    }
    // The registry opens only if the operator says yes and a registry window was set; otherwise
    // nothing more happens and the typed code stays in the field.
    if (m_dialogs->question(
            QStringLiteral("Este código de cliente não foi cadastrado, cadastrar agora?"),
            QStringLiteral("Erro"), window()) &&
        m_janelasDeCliente.registry) {
        m_janelasDeCliente.registry(*m_ctx, window());
        m_janela->voltou();
    }
}

void PainelCabecalho::buscaCliente()
{
    m_janela->exigePedido();
    // The order check still runs first when no lookup window is set; the method then returns
    // without a message.
    if (!m_janelasDeCliente.lookup)
        return;
    m_janelasDeCliente.lookup(*m_ctx, m_janela->receptor, window());
    m_janela->voltou();
}

void PainelCabecalho::BtnBuscaClienteClick()
{
    Table &controle = m_pedido->controle();
    // Both Data and Nº Controle being null marks that no order was started; the pending change to
    // the control record is cancelled and no lookup opens. F3 and the label click skip this check
    // and go straight to buscaCliente.
    if (controle.value(QStringLiteral("Data")).isNull() &&
        controle.value(QStringLiteral("Nº Controle")).isNull()) {
        m_dialogs->message(QStringLiteral("Atenção! Clique no botão Nova Venda para iniciar uma "
                                          "Pedido de Venda"),
                           QString(), Dialogs::Kind::Plain, window());
        controle.cancel();
        return;
    }
    buscaCliente();
}

void PainelCabecalho::LocalizarNumero()
{
    QString numero;
    if (!m_dialogs->prompt(QStringLiteral("Localizar "),
                           QStringLiteral("Digite aqui, o numéro da OS ou PV a ser localizado:"),
                           numero, false, window()))
        return;
    // A cancelled prompt does nothing; an empty answer is still passed to locate as an empty
    // string.
    if (!m_pedido->controle().locate(QStringLiteral("Nº Controle"), numero.trimmed()))
        m_dialogs->message(QStringLiteral("Não localizado !!!"), QString(), Dialogs::Kind::Plain,
                           window());
}

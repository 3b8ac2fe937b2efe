/*
 * Runs the sales window, where the header and items of an order (quote or sale) are edited,
 * navigated, finished and printed. A PedidoVenda owns the order and item tables. One FormBinder
 * ties the header fields to the current order row, and montaControles and ligaCabecalho wire each
 * panel to the order, the window's dialogs and that binder. An application-wide event filter sends
 * each key to the window's key table before any control sees it. When the current order changes,
 * pedidoMudou applies the lock again, which disables editing on a finished order and keeps the
 * payment panel in step. Operations that need an order call exigePedido, which throws Abort to end
 * them when there is none.
 */
#include "TFormControle.h"
#include "ui_TFormControle.h"

#include "AppContext.h"
#include "Binders.h"
#include "CaixasDaJanela.h"
#include "Fields.h"
#include "ImpressaoDireta.h"
#include "KeyNavigation.h"
#include "PedidoVenda.h"
#include "PendingChanges.h"
#include "TF_OS.h"
#include "TF_ajudaos.h"
#include "Table.h"
#include "TableModel.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QStyle>
#include <QTableView>

#include <algorithm>

// Order matters here: the order tables are opened before montaControles binds them, and the window
// moves to the last order only after ligaCabecalho has made every connection.
TFormControle::TFormControle(AppContext &ctx, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_ui(std::make_unique<Ui::TFormControle>()),
      m_pedido(std::make_unique<PedidoVenda>(ctx.db)),
      TabelaCliente(std::make_unique<Table>(ctx.db, QStringLiteral("tbCliente.DB"))),
      T_Tecnicos(std::make_unique<Table>(ctx.db, QStringLiteral("tbtecnicos.db"))),
      T_alteraStatus(std::make_unique<Table>(ctx.db, QStringLiteral("USUARIOS.DB"))),
      m_caixas(std::make_unique<CaixasDaJanela>(ctx.dialogs, [this] { pedidoMudou(); }))
{
    m_ui->setupUi(this);
    // The item panel's tab chain continues from the header's last field, so Tab leaves the header
    // and goes into item entry.
    m_ui->PanelItens->encadeiaTabulacao(m_ui->GroupCabecalho->fimDaTabulacao());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setWindowState(Qt::WindowMaximized);

    TabelaCliente->setIndexName(QStringLiteral("byCodigo"));
    // abre opens the order and item tables, which tabelaControle and tabelaItem return from then
    // on.
    m_pedido->abre();
    TabelaCliente->open();
    T_Tecnicos->open();

    montaControles();
    ligaCabecalho();

    tabelaControle().last();
    mostraTipoEForma();
    // The filter is application-wide. eventFilter passes over every object outside this window,
    // and the destructor removes the filter.
    qApp->installEventFilter(this);
    // Enter and Esc belong to the controls here; they neither press buttons nor close.
    KeyNavigation::windowIgnores(this, {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter});
}

TFormControle::~TFormControle()
{
    // qApp is checked because the application object may already be gone when this window is
    // destroyed.
    if (qApp)
        qApp->removeEventFilter(this);
    // Controls and grids go before the views they show.
    delete m_binder;
    // A null binder makes aplicaBloqueio return at once, so signals raised while the models are
    // deleted leave the lock alone.
    m_binder = nullptr;
    const auto models = findChildren<TableModel *>();
    qDeleteAll(models);
}

Table &TFormControle::tabelaControle() const
{
    return m_pedido->controle();
}

Table &TFormControle::tabelaItem() const
{
    return m_pedido->itens();
}

Dialogs &TFormControle::dlg()
{
    return *m_caixas;
}

// An empty opener turns off the price query in the item panel and on both query buttons.
// montaControles ends by passing an empty one, so the query works only after a caller supplies an
// opener.
void TFormControle::setPriceQueryOpener(PriceQueryOpener opener)
{
    m_consultaPreco = std::move(opener);
    const bool on = bool(m_consultaPreco);
    m_ui->PanelItens->habilitaConsulta(on);
    for (QWidget *b : {m_ui->BtnConsultarPreco, m_ui->BtnConsultarRidovid})
        b->setEnabled(on);
}

void TFormControle::setCustomerWindows(CustomerWindows windows)
{
    m_ui->GroupCabecalho->setJanelasDeCliente(std::move(windows));
}

void TFormControle::montaControles()
{
    // No push button is default or auto-default, so Enter in a field never presses a button. Enter
    // belongs to the controls, as the constructor also tells KeyNavigation.
    for (QPushButton *b : findChildren<QPushButton *>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    m_ui->btnPrimeiro->setIcon(style()->standardIcon(QStyle::SP_MediaSkipBackward));
    m_ui->btnAnterior->setIcon(style()->standardIcon(QStyle::SP_MediaSeekBackward));
    m_ui->btnProximo->setIcon(style()->standardIcon(QStyle::SP_MediaSeekForward));
    m_ui->btnUltimo->setIcon(style()->standardIcon(QStyle::SP_MediaSkipForward));

    m_ui->PanelSenha->nomeia(QStringLiteral("LabelSenha"), QStringLiteral("EditSenha"),
                             QStringLiteral("BtnOkSenha"), QStringLiteral("BtnCancelarSenha"));
    m_ui->PanelSenhaPreco->nomeia(QStringLiteral("LabelSenhaPreco"),
                                  QStringLiteral("EditSenhaPreco"), QStringLiteral("BtnOkPreco"),
                                  QStringLiteral("BtnCancelaPreco"));
    // Both supervisor-password panels check the password against the USUARIOS.DB table and show
    // their messages through the window's dialogs.
    for (PainelSenhaSupervisor *p : {m_ui->PanelSenha, m_ui->PanelSenhaPreco})
        p->liga(*T_alteraStatus, dlg());

    // Fields of the current order.
    Table &controle = tabelaControle();
    // One binder over the current order row is shared by the header, item, address, receiving and
    // value panels and the initial-number field. The destructor deletes it before the grid models.
    m_binder = new FormBinder(&controle, this, &dlg());
    m_ui->GroupCabecalho->vincula(*m_binder, *T_Tecnicos);
    m_ui->PanelItens->vincula(*m_binder);
    m_ui->PanelEndereco->liga(*m_binder);
    m_binder->bind(m_ui->DBEditNumeroInicial, QStringLiteral("Nº Controle"));
    // The receiving panel and the item panel both get exigePedido, so with no order their actions
    // end through its Abort.
    m_ui->P_Recebimento->liga(*m_pedido, dlg(), m_ctx.clock, *m_binder, [this] { exigePedido(); });
    m_ui->Preceber->liga(controle, dlg(), *m_binder);

    // The item grids (the order's items, and the same items open to the supervisor), then
    // the search grids over the order view.
    m_ui->PanelItens->liga(
        *m_pedido, dlg(), [this] { exigePedido(); }, [this] { VerificaStatus(); });
    m_ui->PanelEdicaoPreco->liga(*m_pedido, dlg());
    m_ui->PanelLocalizar->liga(controle, dlg());

    // Shortcut actions of the window, named so that they also answer to their names.
    auto atalho = [this](const char *name, const QString &text, const QKeySequence &k) {
        // Each action belongs to the window and has a window-wide shortcut. Its object name is the
        // first argument, and the action is returned so it can be connected.
        auto *a = new QAction(text, this);
        a->setObjectName(QLatin1String(name));
        a->setShortcut(k);
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        return a;
    };
    PainelCabecalho *cabecalho = m_ui->GroupCabecalho;
    // Ctrl+O and Ctrl+P set the order's kind through the header and are run guarded with the
    // window's dialogs. Ctrl+G and Ctrl+Alt+C run the same slots as Gravar and F12.
    onGuarded(atalho("Orcamento", QStringLiteral("Orçamento"), QKeySequence(Qt::CTRL | Qt::Key_O)),
              &QAction::triggered, this, dlg(),
              [cabecalho] { cabecalho->acaoTipo(PedidoVenda::Orcamento); });
    onGuarded(atalho("PedidoDeVenda", QStringLiteral("Venda"), QKeySequence(Qt::CTRL | Qt::Key_P)),
              &QAction::triggered, this, dlg(),
              [cabecalho] { cabecalho->acaoTipo(PedidoVenda::Venda); });
    on(atalho("Gravar", QStringLiteral("Gravar"), QKeySequence(Qt::CTRL | Qt::Key_G)),
       &QAction::triggered, &TFormControle::btnGravarClick);
    on(atalho("ImprimirCupom", QStringLiteral("Imprimir Cupom"),
              QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C)),
       &QAction::triggered, &TFormControle::impressao_diretaClick);

    setPriceQueryOpener({});
}

void TFormControle::ligaCabecalho()
{
    on(m_ui->btnnovo, &QPushButton::clicked, &TFormControle::btnNovoClick);
    on(m_ui->btngravar, &QPushButton::clicked, &TFormControle::btnGravarClick);
    on(m_ui->btncancelar, &QPushButton::clicked, &TFormControle::btnCancelarClick);
    on(m_ui->btndeletar, &QPushButton::clicked, &TFormControle::btnDeletarClick);
    // Localizar shows its panel directly, with no check in this class.
    connect(m_ui->btnLocalizar, &QPushButton::clicked, m_ui->PanelLocalizar, &QWidget::show);
    on(m_ui->btnAjuda, &QPushButton::clicked, &TFormControle::btnAjudaClick);
    on(m_ui->btnsair, &QPushButton::clicked, &TFormControle::btnSairClick);
    on(m_ui->btnAlterarVenda, &QPushButton::clicked, &TFormControle::btnAlterarVendaClick);
    on(m_ui->btnImprimir, &QPushButton::clicked, &TFormControle::btnImprimirClick);
    on(m_ui->Bt_Orcamento, &QPushButton::clicked, &TFormControle::Bt_OrcamentoClick);
    // Each navigation button maps to one DataSet move. The member pointer is copied into the
    // lambda, and navega refreshes, moves and applies the lock again.
    const QList<QPair<QToolButton *, void (DataSet::*)()>> navegacao{
        {m_ui->btnPrimeiro, &DataSet::first},
        {m_ui->btnAnterior, &DataSet::prior},
        {m_ui->btnProximo, &DataSet::next},
        {m_ui->btnUltimo, &DataSet::last}};
    for (const auto &[botao, move] : navegacao)
        onGuarded(botao, &QToolButton::clicked, this, dlg(), [this, m = move] { navega(m); });
    on(m_ui->PanelSenha, &PainelSenhaSupervisor::confirmado, &TFormControle::BtnOkSenhaClick);
    // The header receives the window and four callbacks: require an order, warn on an empty order,
    // redraw the kind and payment form, and resync after the current order changes.
    PainelCabecalho::Janela janela{*this, [this] { exigePedido(); }, [this] { VerificaVazio(); },
                                   [this] { mostraTipoEForma(); }, [this] { pedidoMudou(); }};
    m_ui->GroupCabecalho->liga(m_ctx, *m_pedido, dlg(), *TabelaCliente, std::move(janela));
    connect(m_ui->GroupCabecalho, &PainelCabecalho::andamentoMudou, m_ui->btnAlterarVenda,
            &QWidget::setVisible);
    on(m_ui->GroupCabecalho, &PainelCabecalho::alteraNumeroInicial,
       &TFormControle::AlterarNumeroInicial);

    Table *controle = &tabelaControle();
    // Gravar is enabled exactly while the current order is being edited, and it follows every
    // state change of the table.
    connect(controle, &Table::stateChanged, this,
            [this] { m_ui->btngravar->setEnabled(tabelaControle().isEditing()); });
    // The kind and the payment form are redrawn on scroll, reset, state change and any field
    // change, so a Status just typed shows at once.
    for (auto signal : {&DataSet::afterScroll, &DataSet::rowsReset})
        connect(controle, signal, this, &TFormControle::mostraTipoEForma);
    // Connected after the binder, so the progress box already shows the new current order.
    for (auto signal : {&DataSet::afterScroll, &DataSet::rowsReset})
        connect(controle, signal, this, &TFormControle::pedidoMudou);
    connect(controle, &Table::stateChanged, this, &TFormControle::mostraTipoEForma);
    connect(controle, &Table::fieldChanged, this, &TFormControle::mostraTipoEForma);

    // Entering any of these header or address fields makes eventFilter run LembreteStatus, which
    // warns about an empty or finished order.
    m_camposLembrete = m_ui->GroupCabecalho->campos() + m_ui->PanelEndereco->campos();

    // The panels.
    on(m_ui->PanelEndereco, &PainelEndereco::sairSalvar, &TFormControle::BtnSairSalvarClick);
    on(m_ui->BtnGravarSairNumero, &QPushButton::clicked, &TFormControle::BtnGravarSairNumeroClick);
    // The payment panel's confirmation carries whether the sale was paid, and finalizaVenda
    // records that.
    onGuarded(m_ui->P_Recebimento, &PainelRecebimento::confirmado, this, dlg(),
              [this](bool pago) { finalizaVenda(pago); });
    // The item panel's request and both query buttons open the same price query.
    on(m_ui->PanelItens, &PainelItens::consultaPreco, &TFormControle::abreConsultaPreco);
    for (QPushButton *b : {m_ui->BtnConsultarPreco, m_ui->BtnConsultarRidovid})
        on(b, &QPushButton::clicked, &TFormControle::abreConsultaPreco);
    on(m_ui->PanelItens, &PainelItens::alteraPreco, &TFormControle::AlterarPrecoUnit);
    on(m_ui->PanelSenhaPreco, &PainelSenhaSupervisor::confirmado, &TFormControle::BtnOkPrecoClick);
    connect(m_pedido.get(), &PedidoVenda::somaCalculada, m_ui->Preceber,
            &PainelValorRecebido::mostraSoma);
}

bool TFormControle::eventFilter(QObject *watched, QEvent *event)
{
    // Seen at application level, so that the window takes its keys before its controls.
    auto *w = qobject_cast<QWidget *>(watched);
    // Only widgets inside this window are handled. Other objects and other windows pass through
    // untouched.
    if (!w || w->window() != this)
        return false;
    // A hiding panel sends the focus back to the code field through painelFechou. The filter
    // returns false, so the panel still gets the event.
    if (event->type() == QEvent::Hide) {
        if (paineis().contains(w))
            painelFechou(w);
        return false;
    }
    // The lock taking the focus from a control it disables is no operator's move.
    if (m_aplicandoBloqueio &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        return false;
    // A key press goes first to the window key table, then to the Esc rule, then to the item
    // panel, which decides whether to consume the key.
    if (event->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(event);
        if (teclaDaJanela(tecla))
            return true;
        // Esc goes to the code field only with no modifier, with every panel closed and when the
        // item panel accepts the watched object. With the address panel open, Esc falls through to
        // the item panel's own handling.
        if (tecla->key() == Qt::Key_Escape && tecla->modifiers() == Qt::NoModifier &&
            !painelAberto() && m_ui->PanelItens->escVoltaAoCodigo(watched)) {
            m_ui->PanelItens->focaCodigo(true);
            return true;
        }
        return m_ui->PanelItens->tecla(watched, tecla);
    }
    // When the header, item or price-edit panel handles an event, the filter still returns false
    // so the widget receives it, but the reminder below is skipped.
    if (m_ui->GroupCabecalho->evento(watched, event))
        return false;
    if (m_ui->PanelItens->foco(watched, event) || m_ui->PanelEdicaoPreco->foco(watched, event))
        return false;
    if (KeyNavigation::operatorEntered(event) && m_camposLembrete.contains(watched))
        guarded(dlg(), this, [this] { LembreteStatus(); });
    return false;
}

const QList<TFormControle::TeclaDaJanela> &TFormControle::teclasDaJanela()
{
    // One static table drives both key handling and the help text. Each entry holds the keys, the
    // name shown, the help text and the member to run, and F2 and F5 share one entry.
    static const QList<TeclaDaJanela> teclas{
        {{Qt::Key_F2, Qt::Key_F5},
         "F2 / F5",
         "Consulta de preço e estoque; o código escolhido lá vem para o campo do código.",
         &TFormControle::abreConsultaPreco},
        {{Qt::Key_F3},
         "F3",
         "Localizar clientes pelo nome (como clicar em \"Cod. Cliente\" ou no botão \"...\").",
         &TFormControle::teclaF3},
        {{Qt::Key_F4},
         "F4",
         "Painel Endereço de Entrega: endereço do cliente e observações da nota (as duas linhas "
         "do F4 na legenda), data e horário de entrega e validade do orçamento.",
         &TFormControle::teclaF4},
        {{Qt::Key_F6},
         "F6",
         "Finalizar: o orçamento fica travado; a venda abre o painel de recebimento.",
         &TFormControle::Br_finalizarClick},
        {{Qt::Key_F7},
         "F7",
         "Prévia do cupom em papel de 69,6 mm, de onde se imprime ou se salva em PDF ou planilha.",
         &TFormControle::CupomNFiscalExecute},
        {{Qt::Key_F8}, "F8", "Localizar um pedido pelo número.", &TFormControle::teclaF8},
        {{Qt::Key_F9},
         "F9",
         "Nova venda / orçamento (fecha o painel Valor Recebido da venda anterior).",
         &TFormControle::btnNovoClick},
        {{Qt::Key_F10},
         "F10",
         "Fecha o painel Valor Recebido (\"Sair (F10)\").",
         &TFormControle::fechaValorRecebido},
        {{Qt::Key_F11},
         "F11",
         "Confirma a venda como paga (\"Comfirmar (F11)\"); com o painel de recebimento fechado, "
         "abre-o como o F6.",
         &TFormControle::teclaF11},
        {{Qt::Key_F12},
         "F12",
         "Imprime o cupom na impressora não fiscal (como Ctrl+Alt+C).",
         &TFormControle::impressao_diretaClick},
    };
    return teclas;
}

QList<QPair<QString, QString>> TFormControle::ajudaDasTeclas()
{
    QList<QPair<QString, QString>> ajuda;
    // The help lists the key table first, in its order, then the fixed shortcuts. Every string is
    // read as UTF-8.
    for (const TeclaDaJanela &t : teclasDaJanela())
        ajuda.append({QString::fromUtf8(t.nome), QString::fromUtf8(t.texto)});
    // The shortcuts and the keys of the controls themselves.
    static const char *const outras[][2] = {
        {"Ctrl+O", "Marca o pedido como Orçamento."},
        {"Ctrl+P", "Marca o pedido como Venda."},
        {"Ctrl+G", "Grava o pedido (\"Gravar\")."},
        {"Enter", "No campo do código: inclui o produto com a quantidade de \"Qtd\" (o leitor de "
                  "código de barras tecla o Enter sozinho). Em \"Qtd\" e em \"Desconto\": "
                  "confirma e volta ao campo do código. Em \"Cod. Cliente\": importa o cliente. "
                  "Em \"Valor Recebido\": calcula o troco. Na senha do supervisor: Ok."},
        {"Esc", "Em qualquer campo da entrada de itens volta ao campo do código; na grade de "
                "itens volta uma coluna e, da primeira coluna, ao campo do código. Com um painel "
                "aberto o Esc não muda o foco."},
        {"Tab / Shift+Tab", "Próximo / anterior campo; também saem da grade de itens."},
        {"Enter na grade", "Avança uma coluna (Esc volta)."},
        {"Ctrl+Delete", "Na grade de itens: apaga a linha selecionada."},
        {"Setas e Enter", "No painel de recebimento: as setas escolhem Pago / Não Pago e a forma "
                          "de pagamento; Enter confirma."},
        {"Ctrl+Alt+C", "Imprime o cupom na impressora não fiscal (como F12)."},
    };
    for (const auto &t : outras)
        ajuda.append({QString::fromUtf8(t[0]), QString::fromUtf8(t[1])});
    return ajuda;
}

bool TFormControle::teclaDaJanela(QKeyEvent *e)
{
    // Key preview: the window takes its keys before the control, the item grid included.
    for (const TeclaDaJanela &t : teclasDaJanela()) {
        if (!t.teclas.contains(e->key()))
            continue;
        guarded(dlg(), this, [this, acao = t.acao] { (this->*acao)(); });
        return true;
    }
    return false;
}

void TFormControle::teclaF3()
{
    m_ui->GroupCabecalho->buscaCliente();
}

void TFormControle::teclaF4()
{
    m_ui->PanelEndereco->show();
}

void TFormControle::teclaF8()
{
    m_ui->GroupCabecalho->LocalizarNumero();
}

QList<QWidget *> TFormControle::paineis() const
{
    // These eight panels lie over the window. eventFilter watches them for hiding, and any visible
    // one turns off the Esc rule.
    return {m_ui->PanelEndereco, m_ui->PanelLocalizar,  m_ui->PanelNumeroInicial,
            m_ui->PanelSenha,    m_ui->PanelSenhaPreco, m_ui->PanelEdicaoPreco,
            m_ui->P_Recebimento, m_ui->Preceber};
}

bool TFormControle::painelAberto() const
{
    const QList<QWidget *> lista = paineis();
    return std::any_of(lista.begin(), lista.end(), [](QWidget *p) { return p->isVisible(); });
}

void TFormControle::painelFechou(QWidget *painel)
{
    // Only a panel closed on its own: the window closing hides them all.
    if (painel->isHidden() && isVisible() && !m_saindo)
        m_ui->PanelItens->focaCodigo();
}

void TFormControle::fechaValorRecebido()
{
    // The value-received panel is always closed through its own finish button, so F10, F9, Gravar
    // and Finalizar close it the same way.
    if (m_ui->Preceber->isVisible())
        m_ui->Preceber->Bt_FinalizarClick();
}

bool TFormControle::event(QEvent *event)
{
    // m_voltaDeCaixa keeps the window's own message boxes from rerunning FormActivate. Losing
    // focus to a box sets it, and the next activation only clears it. Without it, a box shown by
    // FormActivate would reactivate the window when closed and show itself again.
    if (event->type() == QEvent::WindowDeactivate && m_caixas->aberta())
        m_voltaDeCaixa = true;
    // The base handler runs first, and FormActivate runs only while the order table is open.
    const bool r = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate) {
        if (m_voltaDeCaixa)
            m_voltaDeCaixa = false;
        else if (tabelaControle().isOpen())
            guarded(dlg(), this, [this] { FormActivate(); });
    }
    return r;
}

void TFormControle::reject()
{
    // Close and Esc arrive here. Once m_saindo is set, reject closes without asking again, and
    // painelFechou stops pulling the focus.
    if (!m_saindo) {
        if (!dlg().question(QStringLiteral("Deseja mesmo sair da tela de Venda?"),
                            QStringLiteral("SAIR"), this))
            return;
        // A change typed but not saved (the kind, a header field) is not dropped unasked.
        if (!mayLeave(dlg(), this, {&tabelaControle(), &tabelaItem()}))
            return;
    }
    m_saindo = true;
    QDialog::reject();
}

void TFormControle::done(int result)
{
    // Both accept and reject end here, so the order tables and the users table close on every way
    // out.
    m_pedido->fecha();
    T_alteraStatus->close();
    QDialog::done(result);
}

// ---- Status, lock and the empty document ----

void TFormControle::FormActivate()
{
    // VerificaStatus throws Abort when the order has no Status, so the refresh and lock check
    // below run only for an order whose kind is set.
    VerificaStatus();
    tabelaControle().refresh();
    if (m_ui->GroupCabecalho->clienteHabilitado())
        VerificaBloqueio();
}

void TFormControle::VerificaVazio()
{
    Table &controle = tabelaControle();
    // An order counts as empty only when both Data and Nº Controle are null. In that case typed
    // changes are cancelled and the operator is sent to the code field.
    if (controle.value(QStringLiteral("Data")).isNull() &&
        controle.value(QStringLiteral("Nº Controle")).isNull()) {
        dlg().message(QStringLiteral("Atenção! Clique no botão Nova venda para iniciar uma Venda "
                                     "ou Orçamento"),
                      QString(), Dialogs::Kind::Plain, this);
        controle.cancel();
        m_ui->PanelItens->focaCodigo();
    }
}

void TFormControle::VerificaStatus()
{
    VerificaVazio();
    // An empty Status ends the calling operation with Abort, after VerificaVazio has warned if the
    // order is empty.
    if (tabelaControle().value(QStringLiteral("Status")).toString().isEmpty())
        throw Abort();
    avisaFinalizado();
}

void TFormControle::LembreteStatus()
{
    // Runs the same checks as VerificaStatus but without the Abort. It serves as the reminder when
    // a header or address field is entered.
    VerificaVazio();
    avisaFinalizado();
}

void TFormControle::avisaFinalizado()
{
    if (m_ui->GroupCabecalho->finalizado())
        dlg().information(tabelaControle().value(QStringLiteral("Status")).toString() +
                              QStringLiteral(" já Finalizado para alterá-la clique no botão "
                                             "Alterar venda abaixo!"),
                          QString(), this);
}

QList<QWidget *> TFormControle::bloqueaveis() const
{
    // These are the controls disabled on a finished order: the item panel's remove button, the
    // header's own list, Finalizar and the item grid.
    return QList<QWidget *>{m_ui->PanelItens->botaoRemover()} +
           m_ui->GroupCabecalho->bloqueaveis() +
           QList<QWidget *>{m_ui->Br_finalizar, m_ui->PanelItens->grade()};
}

void TFormControle::habilitaBloqueaveis(bool on)
{
    for (QWidget *w : bloqueaveis())
        w->setEnabled(on);
}

void TFormControle::aplicaBloqueio()
{
    if (!m_binder)
        return; // the window is going away
    const bool finalizado = m_ui->GroupCabecalho->finalizado();
    // m_aplicandoBloqueio stays true until the function returns, so eventFilter ignores the focus
    // moves the lock itself causes.
    QScopedValueRollback<bool> quieto(m_aplicandoBloqueio, true);
    if (finalizado) {
        // Qt would pass the focus of a control it disables to the next one in the chain.
        QWidget *foco = QApplication::focusWidget();
        // For example, with the focus in a cell of the item grid, the grid is an ancestor of that
        // cell, so the focus moves to the code field before the grid is disabled.
        const auto perde = [foco](QWidget *b) { return b == foco || b->isAncestorOf(foco); };
        const QList<QWidget *> lista = bloqueaveis();
        if (foco && std::any_of(lista.begin(), lista.end(), perde))
            m_ui->PanelItens->focaCodigo();
    }
    // An unfinished order gets every lockable control enabled again. The discount lock and Alterar
    // venda follow the same state.
    habilitaBloqueaveis(!finalizado);
    m_ui->PanelItens->travaDesconto(finalizado);
    m_ui->btnAlterarVenda->setVisible(finalizado);
}

void TFormControle::VerificaBloqueio()
{
    // Applies the lock again and returns the focus to the code field. Most operations end here.
    aplicaBloqueio();
    m_ui->PanelItens->focaCodigo();
}

void TFormControle::pedidoMudou()
{
    // Whatever made it current (navigation, a search, opening, a cancelled new order...),
    // the order shown carries its own lock. With no order at all the controls stay as they
    // are until F9.
    if (m_pedido && m_pedido->temPedido())
        aplicaBloqueio();
    // The payment panel follows the current order even when there is none.
    m_ui->P_Recebimento->acompanhaPedido();
}

void TFormControle::exigePedido()
{
    // With no order at all, nothing may start one by the back door (an item, a customer or
    // a payment would otherwise create a header without number or date).
    if (m_pedido->temPedido())
        return;
    // VerificaVazio may warn first, and then Abort ends the operation that asked.
    VerificaVazio();
    throw Abort();
}

// ---- The order document ----

void TFormControle::btnNovoClick()
{
    // The previous sale's value panel closes first. The finish button and the grid are enabled
    // before the new order is created, and VerificaBloqueio then sets the lock for the new order.
    fechaValorRecebido();
    tabelaControle().refresh();
    m_ui->GroupCabecalho->habilitaParaNovo();
    m_ui->Br_finalizar->setEnabled(true);
    m_ui->PanelItens->grade()->setEnabled(true);
    m_pedido->novo(m_ctx.clock.today());
    m_ui->PanelItens->limpaItemPendente();
    VerificaBloqueio();
}

void TFormControle::btnGravarClick()
{
    fechaValorRecebido();
    // Posts only while editing. Gravar is disabled either way, and the lock is applied to the
    // saved state.
    if (tabelaControle().isEditing())
        tabelaControle().post();
    m_ui->btngravar->setEnabled(false);
    VerificaBloqueio();
}

void TFormControle::btnCancelarClick()
{
    // Cancels typed changes and drops any half-entered item, then refreshes before applying the
    // lock again.
    tabelaControle().cancel();
    m_ui->PanelItens->limpaItemPendente();
    m_ui->PanelItens->focaCodigo(true);
    tabelaControle().refresh();
    VerificaBloqueio();
}

void TFormControle::btnDeletarClick()
{
    if (!dlg().question(QStringLiteral(" Deseja realmente apagar este registro? "),
                        QStringLiteral("Exclusão"), this))
        return;
    // The order's items stay in tbItem; without their header they count nowhere.
    tabelaControle().remove();
    VerificaBloqueio();
    // The item entry is cleared with PainelItens::QuantidadeFica here, unlike the plain call in
    // btnNovoClick and btnCancelarClick.
    m_ui->PanelItens->limpaItemPendente(PainelItens::QuantidadeFica);
    tabelaControle().refresh();
    dlg().message(QStringLiteral("Registro Excluída com sucesso!"), QString(), Dialogs::Kind::Plain,
                  this);
}

void TFormControle::navega(void (DataSet::*move)())
{
    // The table is refreshed before the move, so navigation runs over the current rows.
    tabelaControle().refresh();
    (tabelaControle().*move)();
    VerificaBloqueio();
}

void TFormControle::btnSairClick()
{
    if (!dlg().question(QStringLiteral("Deseja mesmo sair da tela de Venda?"),
                        QStringLiteral("SAIR"), this))
        return;
    // A change typed but not saved (the kind, a header field) is not dropped unasked.
    if (!mayLeave(dlg(), this, {&tabelaControle(), &tabelaItem()}))
        return;
    // Asks the same questions as reject, then calls accept. m_saindo is set so that panels hidden
    // by the closing do not pull the focus.
    m_saindo = true;
    accept();
}

void TFormControle::btnAjudaClick()
{
    TF_ajudaos ajuda(this);
    ajuda.exec();
    // The help window is modal. When it returns, the lock and the payment panel are synced again
    // with the current order.
    pedidoMudou();
}

void TFormControle::btnAlterarVendaClick()
{
    if (m_ui->PanelSenha->isVisible())
        m_ui->PanelSenha->hide();
    else
        m_ui->PanelSenha->abre();
}

void TFormControle::BtnOkSenhaClick()
{
    // When confere returns false, nothing changes and the panel stays as it is.
    if (!m_ui->PanelSenha->confere())
        return;
    // The lockable controls are enabled and MODELO is written as EM ABERTO. VerificaBloqueio then
    // checks finalizado again from the order.
    habilitaBloqueaveis(true);
    exigePedido();
    m_pedido->escreve(Fields::tbControle::MODELO, QStringLiteral("EM ABERTO"));
    m_ui->btnAlterarVenda->hide();
    m_ui->PanelSenha->limpa();
    VerificaBloqueio();
    m_ui->PanelSenha->hide();
    m_ui->GroupCabecalho->focaCliente();
}

void TFormControle::mostraTipoEForma()
{
    // With the table closed or no order, both displays get empty strings.
    const bool aberto = tabelaControle().isOpen() && m_pedido->temPedido();
    auto campo = [this, aberto](const char *nome) {
        return aberto ? tabelaControle().value(QLatin1String(nome)).toString() : QString();
    };
    const QString status = campo("Status");
    m_ui->GroupCabecalho->mostraTipo(status);
    m_ui->P_Recebimento->mostraForma(campo("FormaDePagamento"));
}

void TFormControle::receiveCustomer(const CustomerData &customer)
{
    // A customer sent in with no order is ignored rather than starting a header.
    if (!m_pedido->temPedido())
        return;
    writeCustomerIntoOrder(tabelaControle(), customer);
    m_ui->PanelItens->focaCodigo(true);
}

void TFormControle::receiveProductCode(const QString &code)
{
    m_ui->PanelItens->recebeCodigo(code);
}

void TFormControle::abreConsultaPreco()
{
    // Does nothing without an opener. After the query window returns, pedidoMudou syncs the lock
    // again.
    if (m_consultaPreco) {
        m_consultaPreco(m_ctx, *this, this);
        pedidoMudou();
    }
}

void TFormControle::BtnSairSalvarClick()
{
    gravaEFecha(m_ui->PanelEndereco);
}

// Shared by the address and initial-number panels: it posts an edit, disables Gravar, applies the
// lock again and hides the panel.
void TFormControle::gravaEFecha(QWidget *painel)
{
    // Only State::Edit is posted here, while btnGravarClick posts whenever isEditing is true.
    if (tabelaControle().state() == Table::State::Edit)
        tabelaControle().post();
    m_ui->btngravar->setEnabled(false);
    VerificaBloqueio();
    painel->hide();
}

void TFormControle::AlterarNumeroInicial()
{
    m_ui->PanelNumeroInicial->show();
    m_ui->DBEditNumeroInicial->setFocus();
}

void TFormControle::BtnGravarSairNumeroClick()
{
    gravaEFecha(m_ui->PanelNumeroInicial);
}

// ---- Finishing: quotes are locked; sales go through the payment panel ----

void TFormControle::Br_finalizarClick()
{
    // The checks run in order, and the first one that fails ends the call: no order (Abort),
    // already finished, unsaved edit, no kind chosen.
    fechaValorRecebido();
    exigePedido();
    Table &controle = tabelaControle();
    if (m_pedido->finalizado()) {
        dlg().message(QStringLiteral("Já finalizado! para alterar clique no botão alterar venda!"),
                      QString(), Dialogs::Kind::Plain, this);
        return;
    }
    if (controle.state() == Table::State::Edit) {
        dlg().message(QStringLiteral("Salve para finalizar (Ctrl+G)!"), QString(),
                      Dialogs::Kind::Plain, this);
        return;
    }
    const QString status = controle.value(QStringLiteral("Status")).toString();
    if (status.isEmpty()) {
        dlg().message(QStringLiteral("Selecione se é Orçamento (Ctrl+O) ou Venda(Ctrl+P)"),
                      QString(), Dialogs::Kind::Plain, this);
        return;
    }
    // A quote is finished and locked at once. A sale is confirmed, gets today's date in
    // Datadevolucao and is handed to the payment panel, whose confirmation runs finalizaVenda.
    if (status == PedidoVenda::Orcamento) {
        m_pedido->finalizaOrcamento();
        m_ui->btnAlterarVenda->show();
        dlg().information(QStringLiteral("Orçamento finalizado com sucesso!"), QString(), this);
        m_ui->PanelItens->limpaItemPendente(PainelItens::QuantidadeFica);
        m_ui->Preceber->habilitaSaida();
        VerificaBloqueio();
        return;
    }
    if (!dlg().question(QStringLiteral("Deseja Mesmo Finalizar essa Venda?"),
                        QStringLiteral("Comfirmar"), this))
        return;
    m_pedido->escreve(QStringLiteral("Datadevolucao"), m_ctx.clock.today());
    m_ui->P_Recebimento->abre();
}

void TFormControle::teclaF11()
{
    // F11 confirms only what the payment panel shows: without the panel there is no cash
    // date to write, so the key opens it as F6 does.
    if (m_ui->P_Recebimento->isVisible()) {
        m_ui->P_Recebimento->teclaF11();
        return;
    }
    exigePedido();
    // With the panel closed, F11 continues as F6 only when confirmacaoDeVenda returns true.
    if (m_ui->P_Recebimento->confirmacaoDeVenda())
        Br_finalizarClick();
}

void TFormControle::finalizaVenda(bool pago)
{
    // The call returns true when the sale is already in accounts receivable or an account with its
    // number exists. The warning then replaces the paid or unpaid success message.
    const bool duplicada = m_pedido->finalizaVenda(pago);
    m_ui->btnAlterarVenda->show();
    dlg().information(QStringLiteral("Venda finalizada com sucesso!"), QString(), this);
    m_ui->Preceber->abre();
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
    // The lock is applied and the payment panel hidden before the focus goes to the value field.
    VerificaBloqueio();
    m_ui->P_Recebimento->hide();
    // The amount handed over is typed next.
    m_ui->Preceber->focaValor();
}

// ---- Printing ----

void TFormControle::impressao_diretaClick()
{
    // Printing needs an order. The direct print also takes the salesman shown in the header.
    exigePedido();
    ImpressaoDireta::imprime(m_ctx, dlg(), tabelaControle(), tabelaItem(),
                             m_ui->GroupCabecalho->vendedor(), this);
}

// The previews print the order shown, whatever its kind or progress, as the window shows it.
void TFormControle::CupomNFiscalExecute()
{
    exigePedido();
    ImpressosPedido::cupom(m_ctx, tabelaControle(), this);
}

void TFormControle::btnImprimirClick()
{
    exigePedido();
    ImpressosPedido::notaPedido(m_ctx, tabelaControle(), this);
}

void TFormControle::Bt_OrcamentoClick()
{
    exigePedido();
    ImpressosPedido::orcamento(m_ctx, tabelaControle(), this);
}

// ---- The supervisor's price edit ----

void TFormControle::AlterarPrecoUnit()
{
    // Editing a price needs the supervisor password first. BtnOkPrecoClick opens the edit panel
    // when the password is right.
    m_ui->PanelSenhaPreco->abre();
}

void TFormControle::BtnOkPrecoClick()
{
    // With a wrong password nothing opens. With a right one, the password panel hides, the edit
    // panel opens and the typed password is cleared.
    if (!m_ui->PanelSenhaPreco->confere())
        return;
    m_ui->PanelSenhaPreco->hide();
    m_ui->PanelEdicaoPreco->abre();
    m_ui->PanelSenhaPreco->limpa();
}

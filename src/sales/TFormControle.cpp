#include "TFormControle.h"
#include "PendingChanges.h"

#include "CaseForcing.h"
#include "ui_TFormControle.h"

#include "AppContext.h"
#include "Binders.h"
#include "Database.h"
#include "Formats.h"
#include "KeyNavigation.h"
#include "PeopleWindows.h"
#include "StoreError.h"
#include "TF_Pesquisa.h"
#include "TF_ajudaos.h"
#include "Table.h"
#include "TableModel.h"
#include "VendaStore.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QStyle>
#include <QValidator>

namespace
{

const QString kFinalizado = QStringLiteral("FINALIZADO");
const QString kVenda = QStringLiteral("Pedido de Venda");
const QString kOrcamento = QStringLiteral("Orçamento");

const QStringList &andamentos()
{
    static const QStringList v{QStringLiteral("EM ABERTO"),     QStringLiteral("PENDENTE"),
                               QStringLiteral("CANCELADO"),     QStringLiteral("ENTREGUE"),
                               QStringLiteral("RETORNOU"),      QStringLiteral("DEVOLVIDO"),
                               QStringLiteral("EM ATENDIMENTO")};
    return v;
}


} // namespace

// The window's boxes go through here so that the return from a box is not taken for a new
// activation of the window (which would show the status message again, and again).
class CaixasDaJanela : public Dialogs
{
public:
    CaixasDaJanela(TFormControle &janela, Dialogs &real) : m_janela(janela), m_real(real) {}

    void message(const QString &text, const QString &caption, Kind kind, QWidget *p) override
    {
        Aberta a(m_janela);
        m_real.message(text, caption, kind, p);
    }
    void showError(const QString &text, QWidget *p) override
    {
        Aberta a(m_janela);
        m_real.error(text, p);
    }
    bool question(const QString &text, const QString &caption, QWidget *p) override
    {
        Aberta a(m_janela);
        return m_real.question(text, caption, p);
    }
    bool okCancel(const QString &text, const QString &caption, QWidget *p) override
    {
        Aberta a(m_janela);
        return m_real.okCancel(text, caption, p);
    }
    Answer yesNoCancel(const QString &text, const QString &caption, QWidget *p) override
    {
        Aberta a(m_janela);
        return m_real.yesNoCancel(text, caption, p);
    }
    bool prompt(const QString &caption, const QString &label, QString &value, bool password,
                QWidget *p) override
    {
        Aberta a(m_janela);
        return m_real.prompt(caption, label, value, password, p);
    }
    QString openFile(const QString &caption, const QString &dir, const QString &filter,
                     QWidget *p) override
    {
        Aberta a(m_janela);
        return m_real.openFile(caption, dir, filter, p);
    }
    QString saveFile(const QString &caption, const QString &dir, const QString &filter,
                     QWidget *p) override
    {
        Aberta a(m_janela);
        return m_real.saveFile(caption, dir, filter, p);
    }

private:
    // Whatever happened while the box was up, the order in front of the operator comes back
    // with its own lock.
    struct Aberta {
        explicit Aberta(TFormControle &j) : j(j), antes(j.m_caixaAberta) { j.m_caixaAberta = true; }
        ~Aberta()
        {
            j.m_caixaAberta = antes;
            j.pedidoMudou();
        }
        TFormControle &j;
        bool antes;
    };
    TFormControle &m_janela;
    Dialogs &m_real;
};

TFormControle::TFormControle(AppContext &ctx, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_ui(std::make_unique<Ui::TFormControle>()),
      TabelaControle(std::make_unique<Table>(ctx.db, QStringLiteral("tbControle.DB"))),
      TabelaItem(std::make_unique<Table>(ctx.db, QStringLiteral("tbItem.db"))),
      TabelaCliente(std::make_unique<Table>(ctx.db, QStringLiteral("tbCliente.DB"))),
      T_Tecnicos(std::make_unique<Table>(ctx.db, QStringLiteral("tbtecnicos.db"))),
      T_alteraStatus(std::make_unique<Table>(ctx.db, QStringLiteral("USUARIOS.DB"))),
      TB_ListaProdutos(std::make_unique<Table>(ctx.db, QStringLiteral("TbProduto.DB"))),
      m_caixas(std::make_unique<CaixasDaJanela>(*this, ctx.dialogs))
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setWindowState(Qt::WindowMaximized);

    TabelaControle->setIndexName(QStringLiteral("bycontrole"));
    TabelaItem->setIndexName(QStringLiteral("byLink"));
    TabelaItem->setMaster(TabelaControle.get(), QStringLiteral("Chave"), QStringLiteral("Link"));
    TabelaItem->addCalculatedField(QStringLiteral("subtotal"), [](const Table::Row &r) {
        const QVariant qtd = r.value(QStringLiteral("QTD"));
        const QVariant preco = r.value(QStringLiteral("Punitario"));
        bool ok = false;
        const double q = qtd.toDouble(&ok);
        if (qtd.isNull() || preco.isNull() || !ok)
            return QVariant();
        return QVariant::fromValue(Money::fromVariant(preco).times(q));
    });
    TabelaCliente->setIndexName(QStringLiteral("byCodigo"));
    TB_ListaProdutos->setIndexName(QStringLiteral("byCodigo"));

    TabelaControle->open();
    TabelaItem->open();
    TabelaCliente->open();
    T_Tecnicos->open();
    TB_ListaProdutos->open();

    montaControles();
    ligaCabecalho();
    ligaItens();
    ligaFinalizacao();
    ligaPaineis();

    TabelaControle->last();
    mostraTipoEForma();
    qApp->installEventFilter(this);
    // Enter and Esc belong to the controls here; they neither press buttons nor close.
    KeyNavigation::windowIgnores(this, {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter});
}

TFormControle::~TFormControle()
{
    if (qApp)
        qApp->removeEventFilter(this);
    // Controls and grids go before the views they show.
    delete m_binder;
    m_binder = nullptr;
    const auto models = findChildren<TableModel *>();
    qDeleteAll(models);
}

Dialogs &TFormControle::dlg()
{
    return *m_caixas;
}

void TFormControle::setPriceQueryOpener(PriceQueryOpener opener)
{
    m_consultaPreco = std::move(opener);
    const bool on = bool(m_consultaPreco);
    for (QWidget *b : {m_ui->BtnConsultaF2, m_ui->BtnConsultarPreco, m_ui->BtnConsultarRidovid})
        b->setEnabled(on);
}

void TFormControle::montaControles()
{
    for (QPushButton *b : findChildren<QPushButton *>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    m_ui->btnPrimeiro->setIcon(style()->standardIcon(QStyle::SP_MediaSkipBackward));
    m_ui->btnAnterior->setIcon(style()->standardIcon(QStyle::SP_MediaSeekBackward));
    m_ui->btnProximo->setIcon(style()->standardIcon(QStyle::SP_MediaSeekForward));
    m_ui->btnUltimo->setIcon(style()->standardIcon(QStyle::SP_MediaSkipForward));

    m_ui->ComboAndamento->addItems(andamentos());
    m_ui->ComboLocAndamento->addItems(andamentos());
    m_ui->ComboLocAndamento->setCurrentIndex(-1);
    m_ui->RbLocCliente->setChecked(true);
    m_ui->PaginasLocalizar->setCurrentIndex(0);
    for (int i = 0; i < T_Tecnicos->recordCount(); ++i) {
        const QString nome = T_Tecnicos->valueAt(i, QStringLiteral("Nome_OS")).toString();
        if (!nome.isEmpty())
            m_ui->ComboVendedor->addItem(nome);
    }

    // Boxes bound to no field type as the window's fields do.
    forceUpperCase(m_ui->EditLocCliente);
    forceUpperCase(m_ui->EditLocNumero);
    m_ui->PanelSenha->nomeia(QStringLiteral("LabelSenha"), QStringLiteral("EditSenha"),
                             QStringLiteral("BtnOkSenha"), QStringLiteral("BtnCancelarSenha"));
    m_ui->PanelSenhaPreco->nomeia(QStringLiteral("LabelSenhaPreco"),
                                  QStringLiteral("EditSenhaPreco"), QStringLiteral("BtnOkPreco"),
                                  QStringLiteral("BtnCancelaPreco"));
    for (PainelSenhaSupervisor *p : {m_ui->PanelSenha, m_ui->PanelSenhaPreco})
        p->liga(*T_alteraStatus, dlg());
    static const QRegularExpression valor(QStringLiteral("[-+]?[0-9.,]*"));
    m_ui->EditValorRecebido->setValidator(
        new QRegularExpressionValidator(valor, m_ui->EditValorRecebido));

    // Fields of the current order.
    m_binder = new FormBinder(TabelaControle.get(), this, &dlg());
    const QString f5 = QStringLiteral("00000");
    const QString f2 = QStringLiteral("#####0.00");
    m_binder->bind(m_ui->DBEditNumero, QStringLiteral("Nº Controle"),
                   BindOptions().asReadOnly().withDisplayMask(f5));
    m_binder->bind(m_ui->DBEditData, QStringLiteral("Data"));
    m_binder->bind(m_ui->DBEditCodCliente, QStringLiteral("Codigo"),
                   BindOptions().withDisplayMask(f5));
    m_binder->bind(m_ui->DBEditNome, QStringLiteral("Nome"), BindOptions().asReadOnly());
    m_binder->bind(m_ui->DBEditUf, QStringLiteral("Uf"), BindOptions().asReadOnly());
    m_binder->bind(m_ui->ComboVendedor, QStringLiteral("Enviado"));
    m_binder->bind(m_ui->ComboAndamento, QStringLiteral("MODELO"));
    m_binder->bind(m_ui->DBEditSubTotal, QStringLiteral("Pago"), BindOptions().asReadOnly());
    m_binder->bind(m_ui->DbDesconto, QStringLiteral("Valor2"), BindOptions().withDisplayMask(f2));
    m_binder->bind(m_ui->DBEditTotal, QStringLiteral("Valor"),
                   BindOptions().asReadOnly().withDisplayMask(f2));
    m_binder->bind(m_ui->DBEditFone, QStringLiteral("FONE"), BindOptions().asReadOnly());
    m_binder->bind(m_ui->DBEditCelular, QStringLiteral("Celular"), BindOptions().asReadOnly());
    m_binder->bind(m_ui->DBEditEndereco, QStringLiteral("Endereco"), BindOptions().upper());
    m_binder->bind(m_ui->DBEditBairro, QStringLiteral("CARRO"), BindOptions().asReadOnly());
    m_binder->bind(m_ui->DBEditCidade, QStringLiteral("Cidade"), BindOptions().upper());
    m_binder->bind(m_ui->DBEditUfEntrega, QStringLiteral("Uf"), BindOptions().asReadOnly());
    m_binder->bind(m_ui->DBEditObs, QStringLiteral("Negociação"), BindOptions().upper());
    m_binder->bind(m_ui->DBEditDatevento, QStringLiteral("Datevento"));
    m_binder->bind(m_ui->DBEditHora, QStringLiteral("Horadaentrega"),
                   BindOptions().withEditMask(QStringLiteral("!90:00;1;_")));
    m_binder->bind(m_ui->DBEditValidade, QStringLiteral("Datevento"));
    m_binder->bind(m_ui->DBEditNumeroInicial, QStringLiteral("Nº Controle"));
    m_binder->bind(m_ui->DBEditDataCaixa, QStringLiteral("Datadevolucao"));
    m_binder->bind(m_ui->EditValorPagar, QStringLiteral("Valor"),
                   BindOptions().asReadOnly().withDisplayMask(f2));

    // Item grids: the order's items, and the same items open to the supervisor.
    const QString preco = QStringLiteral("###,###,##0.00");
    const QList<GridColumn> colunas{
        {QStringLiteral("Codigo"), QStringLiteral("Codigo"), QStringLiteral("000000"), {}, 130},
        {QStringLiteral("Conteúdo"), QStringLiteral("Descrição"), {}, {}, 320},
        {QStringLiteral("QTD"), QStringLiteral("Qtd"), QStringLiteral("00")},
        {QStringLiteral("Punitario"), QStringLiteral("Preço Unitário."), preco},
        {QStringLiteral("subtotal"), QStringLiteral("SubTotal"), preco, {}, 0, true}};
    auto erro = [this](const QString &m) { dlg().error(m, this); };
    m_modeloItens = new TableModel(TabelaItem.get(), colunas, this);
    m_modeloItens->setErrorHandler(erro);
    m_modeloItens->attachView(m_ui->DBGrid1);
    m_modeloEdicao = new TableModel(TabelaItem.get(), colunas, this);
    m_modeloEdicao->setEditable(true);
    m_modeloEdicao->setErrorHandler(erro);
    m_modeloEdicao->attachView(m_ui->GridEdicaoPreco);
    m_ui->GridEdicaoPreco->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_ui->GridEdicaoPreco->horizontalHeader()->setSectionsMovable(true);
    m_ui->DBGrid1->horizontalHeader()->setSectionsMovable(true);
    m_ui->DBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);

    // Search grids over the order view itself.
    auto grade = [this, erro](QTableView *view, const QList<GridColumn> &cols) {
        auto *m = new TableModel(TabelaControle.get(), cols, this);
        m->setErrorHandler(erro);
        m->attachView(view);
    };
    grade(m_ui->GridLocCliente, {{QStringLiteral("Data")},
                                 {QStringLiteral("Nome"), QStringLiteral("Nome"), {}, {}, 260}});
    grade(m_ui->GridLocNumero, {{QStringLiteral("Nº Controle"), QStringLiteral("Nº Ordem"), f5},
                                {QStringLiteral("Nome"), QStringLiteral("Nome"), {}, {}, 220},
                                {QStringLiteral("Valor"), QStringLiteral("Valor"), f2}});
    grade(m_ui->GridLocAndamento,
          {{QStringLiteral("MODELO"), QStringLiteral("Andamento"), {}, {}, 130},
           {QStringLiteral("Nome"), QStringLiteral("Cliente"), {}, {}, 220}});

    // Pop-up menus, as actions so that they also answer to their names.
    auto acao = [this](const char *name, const QString &text) {
        auto *a = new QAction(text, this);
        a->setObjectName(QLatin1String(name));
        return a;
    };
    QAction *numeroInicial =
        acao("AlterarNumeroInicial", QStringLiteral("Alterar Nº Venda Inicial"));
    on(numeroInicial, &QAction::triggered, &TFormControle::AlterarNumeroInicial);
    QAction *localizaVenda =
        acao("LocalizarVendaCliente", QStringLiteral("Locali&zar Venda Cliente"));
    connect(localizaVenda, &QAction::triggered, this, [this] { m_ui->GroupItem->show(); });
    QAction *deletaItem =
        acao("DeletarItemSelecionado", QStringLiteral("Deletar Item Selecionado!"));
    on(deletaItem, &QAction::triggered, &TFormControle::DeletarItemSelecionado);
    QAction *alteraPreco = acao("AlterarPrecoUnit", QStringLiteral("Alterar preço Unit. !"));
    on(alteraPreco, &QAction::triggered, &TFormControle::AlterarPrecoUnit);

    auto *menuNumero = new QMenu(this);
    menuNumero->addAction(numeroInicial);
    for (QWidget *w :
         {static_cast<QWidget *>(m_ui->DBEditNumero), static_cast<QWidget *>(m_ui->LabelNumero)}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [menuNumero, w](const QPoint &p) { menuNumero->popup(w->mapToGlobal(p)); });
    }
    auto *menuItens = new QMenu(this);
    menuItens->addActions({localizaVenda, deletaItem, alteraPreco});
    connect(m_ui->DBGrid1, &QWidget::customContextMenuRequested, this,
            [this, menuItens](const QPoint &p) {
                menuItens->popup(m_ui->DBGrid1->viewport()->mapToGlobal(p));
            });

    // Shortcut actions of the window.
    auto atalho = [this, &acao](const char *name, const QString &text, const QKeySequence &k) {
        QAction *a = acao(name, text);
        a->setShortcut(k);
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        return a;
    };
    connect(atalho("Orcamento", QStringLiteral("Orçamento"), QKeySequence(Qt::CTRL | Qt::Key_O)),
            &QAction::triggered, this,
            [this] { guarded(dlg(), this, [this] { acaoTipo(kOrcamento); }); });
    connect(atalho("PedidoDeVenda", QStringLiteral("Venda"), QKeySequence(Qt::CTRL | Qt::Key_P)),
            &QAction::triggered, this,
            [this] { guarded(dlg(), this, [this] { acaoTipo(kVenda); }); });
    on(atalho("Gravar", QStringLiteral("Gravar"), QKeySequence(Qt::CTRL | Qt::Key_G)),
       &QAction::triggered, &TFormControle::btnGravarClick);

    setPriceQueryOpener({});
}

void TFormControle::ligaCabecalho()
{
    on(m_ui->btnnovo, &QPushButton::clicked, &TFormControle::btnNovoClick);
    on(m_ui->btngravar, &QPushButton::clicked, &TFormControle::btnGravarClick);
    on(m_ui->btncancelar, &QPushButton::clicked, &TFormControle::btnCancelarClick);
    on(m_ui->btndeletar, &QPushButton::clicked, &TFormControle::btnDeletarClick);
    on(m_ui->btnLocalizar, &QPushButton::clicked, &TFormControle::btnLocalizarClick);
    on(m_ui->btnAjuda, &QPushButton::clicked, &TFormControle::btnAjudaClick);
    on(m_ui->btnsair, &QPushButton::clicked, &TFormControle::btnSairClick);
    on(m_ui->btnAlterarVenda, &QPushButton::clicked, &TFormControle::btnAlterarVendaClick);
    on(m_ui->btnPrimeiro, &QToolButton::clicked, &TFormControle::primeiro);
    on(m_ui->btnAnterior, &QToolButton::clicked, &TFormControle::anterior);
    on(m_ui->btnProximo, &QToolButton::clicked, &TFormControle::proximo);
    on(m_ui->btnUltimo, &QToolButton::clicked, &TFormControle::ultimo);
    on(m_ui->PanelSenha, &PainelSenhaSupervisor::confirmado, &TFormControle::BtnOkSenhaClick);
    on(m_ui->BtnBuscaCliente, &QPushButton::clicked, &TFormControle::BtnBuscaClienteClick);
    on(m_ui->DBEditCodCliente, &QLineEdit::returnPressed, &TFormControle::DBEditCodClienteEnter);

    connect(m_ui->RbVenda, &QRadioButton::clicked, this,
            [this] { guarded(dlg(), this, [this] { mudaTipo(kVenda); }); });
    connect(m_ui->RbOrcamento, &QRadioButton::clicked, this,
            [this] { guarded(dlg(), this, [this] { mudaTipo(kOrcamento); }); });
    connect(m_ui->ComboAndamento, &QComboBox::editTextChanged, this,
            &TFormControle::ComboAndamentoChange);
    connect(m_ui->ComboAndamento, &QComboBox::currentTextChanged, this,
            &TFormControle::ComboAndamentoChange);

    connect(TabelaControle.get(), &Table::stateChanged, this,
            [this] { m_ui->btngravar->setEnabled(TabelaControle->isEditing()); });
    for (auto signal : {&DataSet::afterScroll, &DataSet::rowsReset})
        connect(TabelaControle.get(), signal, this, &TFormControle::mostraTipoEForma);
    // Connected after the binder, so the progress box already shows the new current order.
    for (auto signal : {&DataSet::afterScroll, &DataSet::rowsReset})
        connect(TabelaControle.get(), signal, this, &TFormControle::pedidoMudou);
    connect(TabelaControle.get(), &Table::stateChanged, this, &TFormControle::mostraTipoEForma);
    connect(TabelaControle.get(), &Table::fieldChanged, this, &TFormControle::mostraTipoEForma);

    m_camposLembrete = {m_ui->DBEditCodCliente, m_ui->ComboVendedor,   m_ui->DBEditUf,
                        m_ui->DBEditFone,       m_ui->DBEditCelular,   m_ui->DBEditEndereco,
                        m_ui->DBEditBairro,     m_ui->DBEditCidade,    m_ui->DBEditUfEntrega,
                        m_ui->DBEditObs,        m_ui->DBEditDatevento, m_ui->DBEditHora,
                        m_ui->DBEditValidade};
}

void TFormControle::ligaPaineis()
{
    on(m_ui->BtnSairSalvar, &QPushButton::clicked, &TFormControle::BtnSairSalvarClick);
    connect(m_ui->BtnFecharEndereco, &QPushButton::clicked, m_ui->PanelEndereco, &QWidget::hide);
    on(m_ui->BtnGravarSairNumero, &QPushButton::clicked, &TFormControle::BtnGravarSairNumeroClick);
    on(m_ui->BtnSairLocalizar, &QPushButton::clicked, &TFormControle::BtnSairLocalizarClick);
    const QList<QRadioButton *> modos{m_ui->RbLocCliente, m_ui->RbLocNumero, m_ui->RbLocAndamento};
    for (int i = 0; i < modos.size(); ++i)
        connect(modos[i], &QRadioButton::clicked, this,
                [this, i] { guarded(dlg(), this, [this, i] { modoLocalizar(i); }); });
    connect(m_ui->EditLocCliente, &QLineEdit::textChanged, this, [this](const QString &t) {
        guarded(dlg(), this, [this, t] { EditLocClienteChange(t); });
    });
    connect(m_ui->EditLocNumero, &QLineEdit::textChanged, this, [this](const QString &t) {
        guarded(dlg(), this, [this, t] { EditLocNumeroChange(t); });
    });
    connect(m_ui->ComboLocAndamento, &QComboBox::activated, this,
            [this](int i) { guarded(dlg(), this, [this, i] { ComboLocAndamentoChange(i); }); });
    for (QPushButton *b : {m_ui->BtnConsultaF2, m_ui->BtnConsultarPreco, m_ui->BtnConsultarRidovid})
        on(b, &QPushButton::clicked, &TFormControle::abreConsultaPreco);
}

bool TFormControle::eventFilter(QObject *watched, QEvent *event)
{
    // Seen at application level, so that the window takes its keys before its controls.
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w || w->window() != this)
        return false;
    // The lock taking the focus from a control it disables is no operator's move.
    if (m_aplicandoBloqueio &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        return false;
    if (event->type() == QEvent::KeyPress) {
        if (teclaDaJanela(static_cast<QKeyEvent *>(event)))
            return true;
        if (watched == m_ui->DBGrid1)
            return DBGrid1KeyDown(static_cast<QKeyEvent *>(event));
        if (watched == m_ui->Edit_Qtd)
            guarded(dlg(), this, [this] { QtdPrecoTotalExecute(); });
        return false;
    }
    if (watched == m_ui->LabelNumero && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        guarded(dlg(), this, [this] { LocalizarNumero(); });
        return false;
    }
    if (watched == m_ui->LabelCodCliente && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        guarded(dlg(), this, [this] { buscaCliente(); });
        return false;
    }
    if (watched == m_ui->ComboVendedor && event->type() == QEvent::MouseButtonPress) {
        guarded(dlg(), this, [this] {
            exigePedido();
            if (!TabelaControle->isEditing())
                TabelaControle->edit();
        });
        return false;
    }
    if (watched == m_ui->EditCodigoBarra) {
        if (KeyNavigation::operatorEntered(event))
            guarded(dlg(), this, [this] { totalizarExecute(); });
        else if (event->type() == QEvent::FocusOut)
            guarded(dlg(), this, [this] { QtdPrecoTotalExecute(); });
        return false;
    }
    if (watched == m_ui->Edit_Qtd) {
        if (KeyNavigation::operatorEntered(event))
            QMetaObject::invokeMethod(m_ui->Edit_Qtd, &QLineEdit::selectAll, Qt::QueuedConnection);
        return false;
    }
    if (watched == m_ui->DbDesconto) {
        if (KeyNavigation::operatorEntered(event))
            guarded(dlg(), this, [this] { DbDescontoFoco(); });
        else if (KeyNavigation::operatorLeft(event))
            guarded(dlg(), this, [this] { totalizarExecute(); });
        return false;
    }
    if (watched == m_ui->DBGrid1) {
        if (KeyNavigation::operatorEntered(event))
            guarded(dlg(), this, [this] { DBGrid1Enter(); });
        else if (KeyNavigation::operatorLeft(event))
            guarded(dlg(), this, [this] { DBGrid1Exit(); });
        return false;
    }
    if (watched == m_ui->GridEdicaoPreco) {
        if (KeyNavigation::operatorLeft(event) && m_ui->PanelEdicaoPreco->isVisible())
            guarded(dlg(), this, [this] { totalizarExecute(); });
        return false;
    }
    if (watched == m_ui->EditValorRecebido) {
        if (KeyNavigation::operatorLeft(event) && m_ui->Preceber->isVisible()) {
            guarded(dlg(), this, [this] { EditValorRecebidoEnter(); });
            // The amount stays in front of the operator until the panel is closed.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (m_ui->Preceber->isVisible() && isActiveWindow())
                        m_ui->EditValorRecebido->setFocus();
                },
                Qt::QueuedConnection);
        }
        return false;
    }
    if (watched == m_ui->DBEditData) {
        if (KeyNavigation::operatorEntered(event))
            guarded(dlg(), this, [this] { VerificaVazio(); });
        return false;
    }
    if (KeyNavigation::operatorEntered(event) && m_camposLembrete.contains(watched))
        guarded(dlg(), this, [this] { LembreteStatus(); });
    return false;
}

bool TFormControle::teclaDaJanela(QKeyEvent *e)
{
    // Key preview: the window takes its keys before the control, except in the item grid.
    QWidget *foco = QApplication::focusWidget();
    if (foco && (foco == m_ui->DBGrid1 || m_ui->DBGrid1->isAncestorOf(foco)))
        return false;
    void (TFormControle::*acao)() = nullptr;
    switch (e->key()) {
    case Qt::Key_F2:
    case Qt::Key_F5:
        acao = &TFormControle::abreConsultaPreco;
        break;
    case Qt::Key_F3:
        acao = &TFormControle::buscaCliente;
        break;
    case Qt::Key_F4:
        acao = &TFormControle::mostraEndereco;
        break;
    case Qt::Key_F6:
        acao = &TFormControle::Br_finalizarClick;
        break;
    case Qt::Key_F8:
        acao = &TFormControle::LocalizarNumero;
        break;
    case Qt::Key_F9:
        acao = &TFormControle::btnNovoClick;
        break;
    case Qt::Key_F10:
        acao = &TFormControle::Bt_FinalizarClick;
        break;
    case Qt::Key_F11:
        acao = &TFormControle::teclaF11;
        break;
    default:
        return false;
    }
    guarded(dlg(), this, [this, acao] { (this->*acao)(); });
    return true;
}

bool TFormControle::event(QEvent *event)
{
    if (event->type() == QEvent::WindowDeactivate && m_caixaAberta)
        m_voltaDeCaixa = true;
    const bool r = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate) {
        if (m_voltaDeCaixa)
            m_voltaDeCaixa = false;
        else if (TabelaControle->isOpen())
            guarded(dlg(), this, [this] { FormActivate(); });
    }
    return r;
}

void TFormControle::reject()
{
    if (!m_saindo) {
        if (!dlg().question(QStringLiteral("Deseja mesmo sair da tela de Venda?"),
                            QStringLiteral("SAIR"), this))
            return;
        // A change typed but not saved (the kind, a header field) is not dropped unasked.
        if (!mayLeave(dlg(), this, {TabelaControle.get(), TabelaItem.get()}))
            return;
    }
    m_saindo = true;
    QDialog::reject();
}

void TFormControle::done(int result)
{
    TabelaItem->close();
    TabelaControle->close();
    T_alteraStatus->close();
    QDialog::done(result);
}

// ---- Status, lock and the empty document ----

void TFormControle::FormActivate()
{
    VerificaStatus();
    TabelaControle->refresh();
    if (m_ui->DBEditCodCliente->isEnabled())
        VerificaBloqueio();
}

void TFormControle::VerificaVazio()
{
    if (TabelaControle->value(QStringLiteral("Data")).isNull() &&
        TabelaControle->value(QStringLiteral("Nº Controle")).isNull()) {
        dlg().message(QStringLiteral("Atenção! Clique no botão Nova venda para iniciar uma Venda "
                                     "ou Orçamento"),
                      QString(), Dialogs::Kind::Plain, this);
        TabelaControle->cancel();
        m_ui->EditCodigoBarra->setFocus();
    }
}

void TFormControle::VerificaStatus()
{
    VerificaVazio();
    const QString status = TabelaControle->value(QStringLiteral("Status")).toString();
    if (status.isEmpty())
        throw Abort();
    if (m_ui->ComboAndamento->currentText() == kFinalizado)
        dlg().information(status + QStringLiteral(" já Finalizado para alterá-la clique no botão "
                                                  "Alterar venda abaixo!"),
                          QString(), this);
}

void TFormControle::LembreteStatus()
{
    VerificaVazio();
    if (m_ui->ComboAndamento->currentText() == kFinalizado)
        dlg().information(TabelaControle->value(QStringLiteral("Status")).toString() +
                              QStringLiteral(" já Finalizado para alterá-la clique no botão "
                                             "Alterar venda abaixo!"),
                          QString(), this);
}

QList<QWidget *> TFormControle::bloqueaveis() const
{
    return {m_ui->BtnRemoverProduto, m_ui->GroupTipo,        m_ui->ComboVendedor,
            m_ui->DBEditData,        m_ui->DBEditCodCliente, m_ui->Br_finalizar,
            m_ui->BtnBuscaCliente,   m_ui->ComboAndamento,   m_ui->DBGrid1};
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
    const bool finalizado = m_ui->ComboAndamento->currentText() == kFinalizado;
    QScopedValueRollback<bool> quieto(m_aplicandoBloqueio, true);
    if (finalizado) {
        // Qt would pass the focus of a control it disables to the next one in the chain.
        QWidget *foco = QApplication::focusWidget();
        const auto perde = [foco](QWidget *b) { return b == foco || b->isAncestorOf(foco); };
        const QList<QWidget *> lista = bloqueaveis();
        if (foco && std::any_of(lista.begin(), lista.end(), perde))
            m_ui->EditCodigoBarra->setFocus();
    }
    habilitaBloqueaveis(!finalizado);
    m_binder->binderFor(m_ui->DbDesconto)->setReadOnly(finalizado);
    m_ui->btnAlterarVenda->setVisible(finalizado);
}

void TFormControle::VerificaBloqueio()
{
    aplicaBloqueio();
    m_ui->EditCodigoBarra->setFocus();
}

void TFormControle::pedidoMudou()
{
    // Whatever made it current (navigation, a search, opening, a cancelled new order...),
    // the order shown carries its own lock. With no order at all the controls stay as they
    // are until F9.
    if (TabelaControle && temPedido())
        aplicaBloqueio();
    // The payment panel confirms the order it was opened for, never the one now shown.
    if (m_ui->P_Recebimento->isVisible() &&
        (!temPedido() ||
         TabelaControle->value(QStringLiteral("Nº Controle")) != m_pedidoNoPainel))
        m_ui->P_Recebimento->hide();
}

bool TFormControle::temPedido() const
{
    return TabelaControle->isOpen() &&
           (TabelaControle->state() == Table::State::Insert || !TabelaControle->isEmpty());
}

void TFormControle::exigePedido()
{
    // With no order at all, nothing may start one by the back door (an item, a customer or
    // a payment would otherwise create a header without number or date).
    if (temPedido())
        return;
    VerificaVazio();
    throw Abort();
}

void TFormControle::ComboAndamentoChange(const QString &)
{
    m_ui->btnAlterarVenda->setVisible(m_ui->ComboAndamento->currentText() == kFinalizado);
}

// ---- The order document ----

void TFormControle::btnNovoClick()
{
    TabelaControle->refresh();
    for (QWidget *w : std::initializer_list<QWidget *>{m_ui->ComboVendedor, m_ui->DBEditData,
                                                       m_ui->DBEditCodCliente, m_ui->Br_finalizar,
                                                       m_ui->ComboAndamento, m_ui->DBGrid1})
        w->setEnabled(true);
    TabelaControle->setIndexName(QStringLiteral("bycontrole"));
    // A progress filter left by the search panel would hide the new order once stored, and
    // its items and totals would go to the order left in view.
    if (TabelaControle->filtered())
        TabelaControle->setFiltered(false);
    // The highest number of the whole table, whatever the view's filter or order.
    const qint64 numero =
        m_ctx.db.nextCode(QStringLiteral("tbControle.DB"), QStringLiteral("Nº Controle"));
    TabelaControle->append();
    const QDate hoje = m_ctx.clock.today();
    TabelaControle->setValue(QStringLiteral("Nº Controle"), numero);
    TabelaControle->setValue(QStringLiteral("MODELO"), QStringLiteral("EM ABERTO"));
    TabelaControle->setValue(QStringLiteral("FormaDePagamento"), QStringLiteral("DINHEIRO"));
    TabelaControle->setValue(QStringLiteral("Pago"), QVariant::fromValue(Money()));
    TabelaControle->setValue(QStringLiteral("Data"), hoje);
    TabelaControle->setValue(QStringLiteral("Datevento"), hoje);
    TabelaControle->setValue(QStringLiteral("Valor2"), 0.0);
    TabelaControle->setValue(QStringLiteral("Valor"), QVariant::fromValue(Money()));
    limpaItemPendente();
    VerificaBloqueio();
}

void TFormControle::btnGravarClick()
{
    if (TabelaControle->isEditing())
        TabelaControle->post();
    m_ui->btngravar->setEnabled(false);
    VerificaBloqueio();
}

void TFormControle::btnCancelarClick()
{
    TabelaControle->cancel();
    limpaItemPendente();
    m_ui->EditCodigoBarra->setFocus();
    m_ui->EditCodigoBarra->selectAll();
    TabelaControle->refresh();
    VerificaBloqueio();
}

void TFormControle::btnDeletarClick()
{
    if (!dlg().question(QStringLiteral(" Deseja realmente apagar este registro? "),
                        QStringLiteral("Exclusão"), this))
        return;
    // The order's items stay in tbItem; without their header they count nowhere.
    TabelaControle->remove();
    VerificaBloqueio();
    limpaItemPendente(QuantidadeFica);
    TabelaControle->refresh();
    dlg().message(QStringLiteral("Registro Excluída com sucesso!"), QString(), Dialogs::Kind::Plain,
                  this);
}

void TFormControle::navega(void (DataSet::*move)())
{
    TabelaControle->refresh();
    (TabelaControle.get()->*move)();
    VerificaBloqueio();
}

void TFormControle::primeiro()
{
    navega(&DataSet::first);
}
void TFormControle::anterior()
{
    navega(&DataSet::prior);
}
void TFormControle::proximo()
{
    navega(&DataSet::next);
}
void TFormControle::ultimo()
{
    navega(&DataSet::last);
}

void TFormControle::btnSairClick()
{
    if (!dlg().question(QStringLiteral("Deseja mesmo sair da tela de Venda?"),
                        QStringLiteral("SAIR"), this))
        return;
    // A change typed but not saved (the kind, a header field) is not dropped unasked.
    if (!mayLeave(dlg(), this, {TabelaControle.get(), TabelaItem.get()}))
        return;
    m_saindo = true;
    accept();
}

void TFormControle::btnAjudaClick()
{
    TF_ajudaos ajuda(this);
    ajuda.exec();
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
    if (!m_ui->PanelSenha->confere())
        return;
    habilitaBloqueaveis(true);
    exigePedido();
    if (!TabelaControle->isEditing())
        TabelaControle->edit();
    TabelaControle->setValue(QStringLiteral("MODELO"), QStringLiteral("EM ABERTO"));
    m_ui->btnAlterarVenda->hide();
    m_ui->PanelSenha->limpa();
    VerificaBloqueio();
    m_ui->PanelSenha->hide();
    m_ui->DBEditCodCliente->setFocus();
}

void TFormControle::mudaTipo(const QString &status)
{
    if (!temPedido())
        mostraTipoEForma(); // a choice made with no order does not stay marked
    exigePedido();
    if (!TabelaControle->isEditing())
        TabelaControle->edit();
    TabelaControle->setValue(QStringLiteral("Status"), status);
}

void TFormControle::acaoTipo(const QString &status)
{
    if (TabelaControle->value(QStringLiteral("MODELO")).toString() == kFinalizado) {
        dlg().message(QStringLiteral("Prezado Operador:\r\nVenda ja finalizada Não Possivel mais "
                                     "Alteração!\r\n     Para Inserir Nova Venda Tecle (F9)!"),
                      QString(), Dialogs::Kind::Plain, this);
        return;
    }
    mudaTipo(status);
}

void TFormControle::mostraTipoEForma()
{
    auto marca = [](QRadioButton *rb, bool on) {
        if (rb->isChecked() == on)
            return;
        rb->setAutoExclusive(false);
        rb->setChecked(on);
        rb->setAutoExclusive(true);
    };
    const bool aberto = TabelaControle->isOpen() && temPedido();
    const QString status =
        aberto ? TabelaControle->value(QStringLiteral("Status")).toString() : QString();
    marca(m_ui->RbVenda, status == kVenda);
    marca(m_ui->RbOrcamento, status == kOrcamento);
    const QString forma =
        aberto ? TabelaControle->value(QStringLiteral("FormaDePagamento")).toString() : QString();
    for (QRadioButton *rb : m_ui->GroupFormaPgto->findChildren<QRadioButton *>())
        marca(rb, rb->property("forma").toString() == forma);
}

void TFormControle::DBEditCodClienteEnter()
{
    exigePedido();
    const QString codigo = m_ui->DBEditCodCliente->text().trimmed();
    bool achou = TabelaCliente->findKey({codigo});
    if (!achou) {
        TabelaCliente->refresh(); // registered since the window opened
        achou = TabelaCliente->findKey({codigo});
    }
    if (achou) {
        writeCustomerIntoOrder(*TabelaControle, CustomerData::fromRow(*TabelaCliente));
        return;
    }
    if (dlg().question(
            QStringLiteral("Este código de cliente não foi cadastrado, cadastrar agora?"),
            QStringLiteral("Erro"), this)) {
        PeopleWindows::abrirCadastroCliente(m_ctx, this);
        pedidoMudou();
    }
}

void TFormControle::buscaCliente()
{
    exigePedido();
    TF_Pesquisa pesquisa(m_ctx, this);
    pesquisa.setReceiver(this);
    pesquisa.exec();
    pedidoMudou();
}

void TFormControle::BtnBuscaClienteClick()
{
    if (TabelaControle->value(QStringLiteral("Data")).isNull() &&
        TabelaControle->value(QStringLiteral("Nº Controle")).isNull()) {
        dlg().message(QStringLiteral("Atenção! Clique no botão Nova Venda para iniciar uma Pedido "
                                     "de Venda"),
                      QString(), Dialogs::Kind::Plain, this);
        TabelaControle->cancel();
        return;
    }
    buscaCliente();
}

void TFormControle::receiveCustomer(const CustomerData &customer)
{
    if (!temPedido())
        return;
    writeCustomerIntoOrder(*TabelaControle, customer);
    m_ui->EditCodigoBarra->setFocus();
    m_ui->EditCodigoBarra->selectAll();
}

void TFormControle::receiveProductCode(const QString &code)
{
    m_ui->EditCodigoBarra->setText(code);
    m_ui->EditCodigoBarra->setFocus();
}

void TFormControle::abreConsultaPreco()
{
    if (m_consultaPreco) {
        m_consultaPreco(m_ctx, *this, this);
        pedidoMudou();
    }
}

void TFormControle::mostraEndereco()
{
    m_ui->PanelEndereco->show();
}

void TFormControle::BtnSairSalvarClick()
{
    if (TabelaControle->state() == Table::State::Edit)
        TabelaControle->post();
    m_ui->btngravar->setEnabled(false);
    VerificaBloqueio();
    m_ui->PanelEndereco->hide();
}

void TFormControle::LocalizarNumero()
{
    QString numero;
    if (!dlg().prompt(QStringLiteral("Localizar "),
                      QStringLiteral("Digite aqui, o numéro da OS ou PV a ser localizado:"), numero,
                      false, this))
        return;
    if (!TabelaControle->locate(QStringLiteral("Nº Controle"), numero.trimmed()))
        dlg().message(QStringLiteral("Não localizado !!!"), QString(), Dialogs::Kind::Plain, this);
}

// ---- Search panel ----

void TFormControle::btnLocalizarClick()
{
    m_ui->PanelLocalizar->show();
}

void TFormControle::modoLocalizar(int modo)
{
    TabelaControle->setFiltered(false);
    m_ui->PaginasLocalizar->setCurrentIndex(modo);
    if (modo == 0)
        m_ui->EditLocCliente->setFocus();
    else if (modo == 1)
        m_ui->EditLocNumero->setFocus();
    else
        m_ui->ComboLocAndamento->setFocus();
}

void TFormControle::EditLocClienteChange(const QString &text)
{
    TabelaControle->setIndexFieldNames(QStringLiteral("Nome"));
    TabelaControle->findNearest({text});
}

void TFormControle::EditLocNumeroChange(const QString &text)
{
    TabelaControle->setIndexFieldNames(QStringLiteral("Nº Controle"));
    TabelaControle->findNearest({text.trimmed()});
}

void TFormControle::ComboLocAndamentoChange(int index)
{
    if (index < 0)
        return;
    const QString andamento = m_ui->ComboLocAndamento->itemText(index);
    TabelaControle->locate(QStringLiteral("MODELO"), andamento, {true, true});
    // The offered values hold no quote, so the filter text cannot be broken by them.
    TabelaControle->setFilter(QStringLiteral("MODELO='%1*'").arg(andamento));
    TabelaControle->setFiltered(true);
}

void TFormControle::BtnSairLocalizarClick()
{
    if (!dlg().question(QStringLiteral("Deseja manter o filtro no formulário?"),
                        QStringLiteral("Filtro de Registro"), this))
        TabelaControle->setFiltered(false);
    m_ui->PanelLocalizar->hide();
}

// ---- Initial number ----

void TFormControle::AlterarNumeroInicial()
{
    m_ui->PanelNumeroInicial->show();
    m_ui->DBEditNumeroInicial->setFocus();
}

void TFormControle::BtnGravarSairNumeroClick()
{
    if (TabelaControle->state() == Table::State::Edit)
        TabelaControle->post();
    m_ui->btngravar->setEnabled(false);
    VerificaBloqueio();
    m_ui->PanelNumeroInicial->hide();
}

#include "TFormMenu.h"

#include "AppContext.h"
#include "AppIcons.h"
#include "Database.h"
#include "ExternalPrograms.h"
#include "Permissions.h"
#include "ShellActions.h"
#include "StoreError.h"
#include "TFLogin.h"
#include "TFormInicial.h"
#include "Table.h"
#include "TableModel.h"
#include "Theme.h"
#include "UsersStore.h"
#include "WindowRegistry.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using AppIcons::Glyph;

namespace
{

const QString kPainel4 = QStringLiteral(" Programa Atualizado - 18/05/2016");
const QString kTotalZero = QStringLiteral("Total: 0,00");

QString dataTexto(const QDate &d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

struct Botao {
    const char *name;
    const char *caption;
    const char *hint;
    const char *janela;
    Glyph glyph;
};

const Botao kBotoes[] = {
    {"btnVendedores", "Vendedores", "Clique aqui para Cadastro Vendedores!", Janela::Vendedores,
     Glyph::Vendedores},
    {"btnCadastroCliente", "&Cadastro cliente", "Cadastro de Clientes", Janela::CadastroCliente,
     Glyph::Cliente},
    {"btnPedidoVenda", "Pedido de Venda", "Abrir Venda ou Orçamento!", Janela::PedidoVenda,
     Glyph::Venda},
    {"btnPesquisaGeral", "Pesquisa Geral", "Pesquisar Zoziru / Orçamentos", Janela::PesquisaGeral,
     Glyph::Pesquisa},
    {"btnEmitirRecibo", "Emitir Recibo", "Emitir Recibo!", Janela::EmitirRecibo, Glyph::Recibo},
    {"btnEmitirNP", "Emitir NP", "Emitir Nota Promissória!", Janela::EmitirNP, Glyph::Promissoria},
    {"btnContasPagar", "Contas à Pagar", "Contas à pagar", Janela::ContasPagar, Glyph::Pagar},
    {"btnContasReceber", "Contas à Receber", "Contas à receber!", Janela::ContasReceber,
     Glyph::Receber},
    {"btnFluxoCaixa", "Fluxo de Caixa", "Abrir Fluxo de Caixa", Janela::FluxoCaixa, Glyph::Fluxo},
    {"btnGeraCodigoBarra", "Gera Codigo de Barra", "Gerar Codigo de Barra!",
     Janela::GeraCodigoBarra, Glyph::CodigoBarra},
};

const char *kEstiloBarra = R"(
#Panel1 {
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fbfcfe, stop:1 #eef1f6);
    border-bottom: 1px solid #c9d0da;
}
#Panel1 QToolButton {
    border: 1px solid transparent;
    border-radius: 8px;
    padding: 4px 2px 2px 2px;
    color: #1f2a37;
}
#Panel1 QToolButton:hover { background: #e2ebf8; border-color: #b7cbe6; }
#Panel1 QToolButton:pressed { background: #cfdff4; }
#Panel1 QToolButton:disabled { color: #9aa4b1; }
#Panel1 QFrame#Separador { color: #d3d9e2; }
)";

const char *kEstiloPaineis = R"(
QFrame#Paviso, QFrame#Pan_premissao, QFrame#Panel5 {
    background: #ffffff;
    border: 1px solid #c9d0da;
    border-radius: 10px;
}
QLabel#TituloAviso, QLabel#TituloPermissao, QLabel#TituloLogo {
    font-weight: bold;
    color: #1f4e8c;
}
QLabel#Ltotal_aviso { font-weight: bold; }
QStatusBar#StatusBar1 { background: #eef1f6; border-top: 1px solid #c9d0da; }
QStatusBar#StatusBar1 QLabel {
    border: 1px solid #c9d0da;
    border-radius: 3px;
    background: #fbfcfe;
    padding: 1px 6px;
    color: #1f2a37;
}
)";

} // namespace

TFormMenu::TFormMenu(AppContext &ctx, WindowRegistry &janelas, TFLogin &login, QWidget *parent)
    : QMainWindow(parent), m_ctx(ctx), m_janelas(janelas), m_login(login),
      m_launch(&ExternalPrograms::startDetached)
{
    setObjectName(QStringLiteral("TFormMenu"));
    setWindowTitle(QStringLiteral("Menu Inicial"));
    setWindowIcon(AppIcons::icon(Glyph::Venda));
    setStyleSheet(QString::fromLatin1(kEstiloPaineis));

    m_config = ConfigIni::read(ConfigIni::pathFor(ctx.programFolder));
    const QString hoje = dataTexto(ctx.clock.today());
    m_dataInicio = m_dataFim = m_dataVencidas = hoje;

    m_tapagarAviso = std::make_unique<Table>(ctx.db, QStringLiteral("tbpagar.DB"));
    m_taviso2 = std::make_unique<Table>(ctx.db, QStringLiteral("tbpagar.DB"));
    m_dadosImagen = std::make_unique<Table>(ctx.db, QStringLiteral("logo.db"));
    m_tbCheckBox = std::make_unique<Table>(ctx.db, QStringLiteral("Checkbox.db"));

    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("Central"));
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setCentralWidget(central);

    criarMenus();
    criarBotoes();
    criarAreaTrabalho();
    criarBarraStatus();

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(1000);
    connect(m_timer1, &QTimer::timeout, this, &TFormMenu::Timer1Timer);
    m_timer1->start();
    Timer1Timer();

    m_timerAviso = new QTimer(this);
    m_timerAviso->setObjectName(QStringLiteral("TimerAviso"));
    m_timerAviso->setInterval(2000);
    connect(m_timerAviso, &QTimer::timeout, this, &TFormMenu::TimerAvisoTimer);

    connect(&m_login, &TFLogin::usuarioLogado, this, &TFormMenu::aplicarLogin);
}

TFormMenu::~TFormMenu() = default;

void TFormMenu::setSplash(TFormInicial *splash)
{
    m_splash = splash;
}

// ---- construction --------------------------------------------------------------------------

void TFormMenu::criarBotoes()
{
    auto *barra = new QFrame(centralWidget());
    barra->setObjectName(QStringLiteral("Panel1"));
    barra->setFixedHeight(100);
    barra->setStyleSheet(QString::fromLatin1(kEstiloBarra));
    auto *h = new QHBoxLayout(barra);
    h->setContentsMargins(10, 6, 10, 6);
    h->setSpacing(4);

    auto novoBotao = [&](const char *name, const QString &caption, const QString &hint,
                         Glyph glyph) {
        auto *b = new QToolButton(barra);
        b->setObjectName(QLatin1String(name));
        b->setText(caption);
        b->setToolTip(hint);
        b->setStatusTip(hint);
        b->setIcon(AppIcons::icon(glyph));
        b->setIconSize(QSize(40, 40));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::TabFocus);
        // Captions whole, never elided; a little air around the short ones.
        b->setMinimumWidth(qMax(84, b->sizeHint().width()));
        b->setFixedHeight(86);
        b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        h->addWidget(b);
        return b;
    };

    int n = 0;
    for (const Botao &def : kBotoes) {
        QToolButton *b = novoBotao(def.name, QString::fromUtf8(def.caption),
                                   QString::fromUtf8(def.hint), def.glyph);
        const QString janela = QLatin1String(def.janela);
        connect(b, &QToolButton::clicked, this, [this, janela] { abrir(janela); });
        // A thin rule between the groups: people, sales, money, tools.
        if (++n == 2 || n == 4 || n == 6 || n == 9) {
            auto *sep = new QFrame(barra);
            sep->setObjectName(QStringLiteral("Separador"));
            sep->setFrameShape(QFrame::VLine);
            sep->setFixedHeight(56);
            h->addWidget(sep);
        }
    }
    h->addStretch(1);
    QToolButton *sair = novoBotao("btnSair", QStringLiteral("&Sair"),
                                  QStringLiteral("Sair do Programa"), Glyph::Sair);
    connect(sair, &QToolButton::clicked, this, &TFormMenu::perguntarSair);

    static_cast<QVBoxLayout *>(centralWidget()->layout())->addWidget(barra);
}

void TFormMenu::criarMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    auto menu = [&](QWidget *parentMenu, const char *name, const QString &title) {
        auto *m = new QMenu(title, parentMenu);
        m->setObjectName(QLatin1String(name));
        m->menuAction()->setObjectName(QLatin1String(name) + QStringLiteral("Action"));
        if (auto *pm = qobject_cast<QMenu *>(parentMenu))
            pm->addMenu(m);
        else
            bar->addMenu(m);
        return m;
    };
    auto entry = [&](QMenu *m, const char *name, const QString &text, auto &&fn,
                     Glyph *glyph = nullptr) {
        auto *a = new QAction(text, this);
        a->setObjectName(QLatin1String(name));
        if (glyph)
            a->setIcon(AppIcons::icon(*glyph));
        connect(a, &QAction::triggered, this, fn);
        m->addAction(a);
        return a;
    };
    auto abre = [this](const char *janela) {
        const QString j = QLatin1String(janela);
        return [this, j] { abrir(j); };
    };

    QMenu *arquivo = menu(bar, "Arquivo1", QStringLiteral("&Arquivo"));
    m_logoff =
        entry(arquivo, "Logoffde1", QStringLiteral("Logoff de:"), [this] { Logoffde1Click(); });
    entry(arquivo, "ProcurarAtualizacao1", QStringLiteral("Procurar Atualização"),
          [this] { atualizar(); });
    arquivo->addSeparator();
    entry(arquivo, "Sair1", QStringLiteral("&Sair"), [this] { close(); });

    QMenu *aux = menu(bar, "AuxiliarAdministrativo1", QStringLiteral("Au&xiliar Administrativo"));
    aux->menuAction()->setEnabled(false);
    entry(aux, "RelatoriosProdutos1", QStringLiteral("Relatórios Produtos"),
          abre(Janela::RelatoriosProdutos));
    entry(aux, "RelatoriosZoziru1", QStringLiteral("Relatórios Zoziru"),
          abre(Janela::RelatoriosZoziru));
    entry(aux, "RelatorioRidovid1", QStringLiteral("Relatório Ridovid"),
          abre(Janela::RelatorioRidovid));
    entry(aux, "RelatorioComissaoVendedor1", QStringLiteral("Relatório Comissão Vendedor"),
          abre(Janela::RelatorioComissao));
    entry(aux, "FluxodeCaixa1", QStringLiteral("Fluxo de Caixa"), abre(Janela::FluxoCaixa));
    entry(aux, "AlterarPreco1", QStringLiteral("Alterar Preço"), abre(Janela::AlterarPreco));

    QMenu *acesso = menu(bar, "ControledeAcesso1", QStringLiteral("Controle de Acesso"));
    entry(acesso, "ControledeUsuarios1", QStringLiteral("Controle de Usuarios"),
          abre(Janela::ControleUsuarios))
        ->setVisible(false);
    entry(acesso, "AlterarSenha1", QStringLiteral("Alterar Senha"), abre(Janela::AlterarSenha));
    entry(acesso, "PermissaodeAcesso1", QStringLiteral("Permissão de Acesso"), [this] {
        mostrarPainelPermissao();
    })->setVisible(false);

    QMenu *produtos = menu(bar, "Produtos1", QStringLiteral("Produtos"));
    entry(produtos, "CadastrodeProduto1", QStringLiteral("Cadastro de Produto"),
          abre(Janela::CadastroProduto));
    entry(produtos, "EntradaRidovidReposicao1", QStringLiteral("Entrada Ridovid / Reposição"),
          abre(Janela::Reposicao));
    entry(produtos, "AlteracaoPreco1", QStringLiteral("Alteração Preço"),
          abre(Janela::AlterarPreco));

    QMenu *ferramentas = menu(bar, "Ferramentas1", QStringLiteral("Ferramentas"));
    entry(ferramentas, "Calculadora1", QStringLiteral("Calculadora"), [this] { calculadora(); });
    entry(ferramentas, "BackUp1", QStringLiteral("Back-Up"), [this] { backup(); });
    QMenu *atualizarPrograma =
        menu(ferramentas, "AtualizarPrograma1", QStringLiteral("Atualizar Programa"));
    entry(atualizarPrograma, "AtualizarAgora1", QStringLiteral("Atualizar Agora!"),
          [this] { atualizar(); });

    QMenu *config = menu(bar, "Configuracoes1", QStringLiteral("Configurações"));
    entry(config, "DadosdaEmpresa1", QStringLiteral("Dados da Empresa"),
          abre(Janela::DadosEmpresa));
    entry(config, "LogoMarca1", QStringLiteral("&Logo Marca"), [this] { logoMarca(); });
    entry(config, "LogoTelaInicial1", QStringLiteral("Logo Tela &Inicial"),
          [this] { mostrarPainelLogo(); });
    entry(config, "ImpressoraNaoFiscal1", QStringLiteral("Impressora Não Fiscal"),
          abre(Janela::ImpressoraNaoFiscal));

    QMenu *cadastro = menu(bar, "Cadastro1", QStringLiteral("&Cadastro"));
    entry(cadastro, "CadastrodeVendedor1", QStringLiteral("Cadastro de Vendedor"),
          abre(Janela::Vendedores));
    entry(cadastro, "CadastrodeCliente1", QStringLiteral("Cadastro de Cliente"),
          abre(Janela::CadastroCliente));
    entry(cadastro, "Empresa1", QStringLiteral("Empresa"), abre(Janela::Empresa));
    entry(cadastro, "Fornecedor1", QStringLiteral("Fornecedor"), abre(Janela::Fornecedor));

    QMenu *utilitarios = menu(bar, "Utilitarios1", QStringLiteral("Utilitários"));
    entry(utilitarios, "MapsGoogle1", QStringLiteral("Maps Google"), abre(Janela::MapsGoogle));
    entry(utilitarios, "CorreiosEncomenda1", QStringLiteral("Correios Encomenda"),
          abre(Janela::CorreiosEncomenda));
    entry(utilitarios, "Calculadora2", QStringLiteral("Calculadora"), [this] { calculadora(); });

    QMenu *sair = menu(bar, "Sair2", QStringLiteral("&Sair"));
    entry(sair, "SairdoPrograma1", QStringLiteral("Sair do Programa"), [this] { perguntarSair(); });
}

void TFormMenu::criarAreaTrabalho()
{
    m_areaTrabalho = new QWidget(centralWidget());
    m_areaTrabalho->setObjectName(QStringLiteral("PanelFundo"));
    m_areaTrabalho->setAutoFillBackground(true);
    QPalette pal = m_areaTrabalho->palette();
    pal.setColor(QPalette::Window, Qt::white);
    m_areaTrabalho->setPalette(pal);
    auto *grid = new QGridLayout(m_areaTrabalho);
    grid->setContentsMargins(16, 16, 16, 16);

    m_image1 = new QLabel(m_areaTrabalho);
    m_image1->setObjectName(QStringLiteral("Image1"));
    m_image1->setAlignment(Qt::AlignCenter);
    m_image1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_image1->setPixmap(AppIcons::backgroundPicture(QSize(520, 300)));
    grid->addWidget(m_image1, 0, 0);

    criarPainelAviso();
    criarPainelPermissao();
    criarPainelLogo();
    grid->addWidget(m_paviso, 0, 0, Qt::AlignCenter);
    grid->addWidget(m_panPermissao, 0, 0, Qt::AlignCenter);
    grid->addWidget(m_panel5, 0, 0, Qt::AlignCenter);

    // The overdue total is summed and tested but never shown.
    m_ltotalAviso2 = new QLabel(m_areaTrabalho);
    m_ltotalAviso2->setObjectName(QStringLiteral("Ltotal_aviso2"));
    m_ltotalAviso2->hide();

    static_cast<QVBoxLayout *>(centralWidget()->layout())->addWidget(m_areaTrabalho, 1);
}

void TFormMenu::criarPainelAviso()
{
    m_paviso = new QFrame(m_areaTrabalho);
    m_paviso->setObjectName(QStringLiteral("Paviso"));
    m_paviso->setMinimumSize(620, 340);
    auto *v = new QVBoxLayout(m_paviso);
    v->setContentsMargins(16, 12, 16, 12);

    auto *titulo = new QHBoxLayout;
    auto *ltitulo = new QLabel(QStringLiteral("Contas à vencer Hoje - Dia"), m_paviso);
    ltitulo->setObjectName(QStringLiteral("TituloAviso"));
    m_ldataDia = new QLabel(m_dataInicio, m_paviso);
    m_ldataDia->setObjectName(QStringLiteral("Ldata_dia"));
    QFont f = ltitulo->font();
    f.setPointSizeF(f.pointSizeF() * 1.3);
    f.setBold(true);
    ltitulo->setFont(f);
    m_ldataDia->setFont(f);
    auto *icone = new QLabel(m_paviso);
    icone->setPixmap(AppIcons::pixmap(Glyph::Pagar, 28, devicePixelRatioF()));
    titulo->addWidget(icone);
    titulo->addWidget(ltitulo);
    titulo->addWidget(m_ldataDia);
    titulo->addStretch(1);
    v->addLayout(titulo);

    m_grade = new QTableView(m_paviso);
    m_grade->setObjectName(QStringLiteral("DBGrid1"));
    m_modeloAviso = new TableModel(
        m_tapagarAviso.get(),
        {GridColumn(QStringLiteral("Fantasia"), QStringLiteral("Saída")),
         GridColumn(QStringLiteral("Nome"), QStringLiteral("Credor")),
         GridColumn(QStringLiteral("DataVencimento"), QStringLiteral("DataVencimento")),
         GridColumn(QStringLiteral("Valordocumento"), QStringLiteral("Valor"),
                    QStringLiteral("###,###,##0.00"), Qt::AlignCenter)},
        this);
    m_modeloAviso->attachView(m_grade);
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->verticalHeader()->hide();
    m_grade->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_grade->setAlternatingRowColors(true);
    v->addWidget(m_grade, 1);

    auto *rodape = new QHBoxLayout;
    m_lfechando = new QLabel(QStringLiteral("Fechando Aviso ..."), m_paviso);
    m_lfechando->setObjectName(QStringLiteral("LFechandoAviso"));
    m_progress = new QProgressBar(m_paviso);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setRange(0, 5);
    m_progress->setTextVisible(false);
    m_progress->setFixedWidth(120);
    m_btnCancelarAviso = new QPushButton(QStringLiteral("Cancelar"), m_paviso);
    m_btnCancelarAviso->setObjectName(QStringLiteral("BtnCancelarAviso"));
    auto *fechar = new QPushButton(QStringLiteral("Fechar Lembrete"), m_paviso);
    fechar->setObjectName(QStringLiteral("BtnFecharLembrete"));
    m_ltotalAviso = new QLabel(kTotalZero, m_paviso);
    m_ltotalAviso->setObjectName(QStringLiteral("Ltotal_aviso"));
    rodape->addWidget(m_lfechando);
    rodape->addWidget(m_progress);
    rodape->addWidget(m_btnCancelarAviso);
    rodape->addStretch(1);
    rodape->addWidget(fechar);
    rodape->addStretch(1);
    rodape->addWidget(m_ltotalAviso);
    v->addLayout(rodape);

    connect(m_btnCancelarAviso, &QPushButton::clicked, this, [this] {
        m_timerAviso->stop();
        m_btnCancelarAviso->hide();
        m_lfechando->hide();
        m_progress->hide();
    });
    connect(fechar, &QPushButton::clicked, this, [this] {
        m_timerAviso->stop();
        m_paviso->hide();
    });
    m_paviso->hide();
}

void TFormMenu::criarPainelPermissao()
{
    m_panPermissao = new QFrame(m_areaTrabalho);
    m_panPermissao->setObjectName(QStringLiteral("Pan_premissao"));
    auto *v = new QVBoxLayout(m_panPermissao);
    v->setContentsMargins(20, 14, 20, 14);
    auto *titulo =
        new QLabel(QStringLiteral("Permissões dos Usuários Secundários"), m_panPermissao);
    titulo->setObjectName(QStringLiteral("TituloPermissao"));
    QFont f = titulo->font();
    f.setPointSizeF(f.pointSizeF() * 1.3);
    titulo->setFont(f);
    v->addWidget(titulo);

    auto *grupos = new QHBoxLayout;
    auto *permitir = new QGroupBox(QStringLiteral("Permitir:"), m_panPermissao);
    permitir->setObjectName(QStringLiteral("GroupBox1"));
    auto *cadastro = new QGroupBox(QStringLiteral("Cadastro Permitir:"), m_panPermissao);
    cadastro->setObjectName(QStringLiteral("GroupBox2"));
    auto *v1 = new QVBoxLayout(permitir);
    auto *v2 = new QVBoxLayout(cadastro);
    for (const Permissions::Entry &e : Permissions::entries()) {
        const bool first = e.group == Permissions::Group::Permitir;
        auto *c = new QCheckBox(e.caption, first ? permitir : cadastro);
        c->setObjectName(QStringLiteral("CheckBox") + e.field);
        (first ? v1 : v2)->addWidget(c);
        m_checks.insert(e.field, c);
    }
    v1->addStretch(1);
    v2->addStretch(1);
    grupos->addWidget(permitir);
    grupos->addWidget(cadastro);
    v->addLayout(grupos);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    auto *salvar = new QPushButton(QStringLiteral("Salvar / Testar"), m_panPermissao);
    salvar->setObjectName(QStringLiteral("BtnSalvarTestar"));
    auto *sair = new QPushButton(QStringLiteral("Sair"), m_panPermissao);
    sair->setObjectName(QStringLiteral("BtnSairPermissao"));
    botoes->addWidget(salvar);
    botoes->addWidget(sair);
    v->addLayout(botoes);
    connect(salvar, &QPushButton::clicked, this, &TFormMenu::BtnSalvarTestarClick);
    connect(sair, &QPushButton::clicked, this, &TFormMenu::BtnSairPermissaoClick);
    m_panPermissao->hide();
}

void TFormMenu::criarPainelLogo()
{
    m_panel5 = new QFrame(m_areaTrabalho);
    m_panel5->setObjectName(QStringLiteral("Panel5"));
    m_panel5->setMinimumWidth(560);
    auto *v = new QVBoxLayout(m_panel5);
    v->setContentsMargins(20, 14, 20, 14);
    auto *aviso = new QLabel(
        QStringLiteral("Atenção! Se usar em rede coloque a logo com endereço da rede!"), m_panel5);
    aviso->setObjectName(QStringLiteral("TituloLogo"));
    auto *exemplo = new QLabel(
        QStringLiteral("Exemplo: \\\\Servidor\\LocalDaRede|\\Iimagem_escolhida"), m_panel5);
    exemplo->setObjectName(QStringLiteral("Label5"));
    m_dbEditLogo = new QLineEdit(m_panel5);
    m_dbEditLogo->setObjectName(QStringLiteral("DBEdit1"));
    m_dbEditLogo->setMaxLength(255);
    auto *alterar = new QPushButton(QStringLiteral("Alterar Logo Tela Inicial..."), m_panel5);
    alterar->setObjectName(QStringLiteral("Button2"));
    auto *salvar = new QPushButton(QStringLiteral("Salvar e Fechar ..."), m_panel5);
    salvar->setObjectName(QStringLiteral("SpeedButton10"));
    v->addWidget(aviso);
    v->addWidget(exemplo);
    v->addWidget(m_dbEditLogo);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(alterar);
    botoes->addStretch(1);
    botoes->addWidget(salvar);
    v->addLayout(botoes);
    connect(alterar, &QPushButton::clicked, this, &TFormMenu::Button2Click);
    connect(salvar, &QPushButton::clicked, this, &TFormMenu::SpeedButton10Click);
    m_panel5->hide();
}

void TFormMenu::criarBarraStatus()
{
    auto *sb = new QStatusBar(this);
    sb->setObjectName(QStringLiteral("StatusBar1"));
    sb->setSizeGripEnabled(false);
    const int larguras[5] = {100, 250, 300, 200, 50};
    for (int i = 0; i < 5; ++i) {
        auto *l = new QLabel(sb);
        l->setObjectName(QStringLiteral("StatusPanel%1").arg(i + 1));
        if (i == 3) {
            // Wide enough for its fixed text whatever the font.
            l->setText(kPainel4);
            l->setFixedWidth(qMax(larguras[i], l->sizeHint().width() + 4));
        } else if (i < 4) {
            l->setFixedWidth(larguras[i]);
        } else
            l->setMinimumWidth(larguras[i]);
        if (i < 2)
            l->setAlignment(Qt::AlignCenter);
        sb->addWidget(l, i == 4 ? 1 : 0);
        m_painel[i] = l;
    }
    setStatusBar(sb);
}

// ---- life of the window ------------------------------------------------------------------

QString TFormMenu::painel(int n) const
{
    return (n >= 1 && n <= 5) ? m_painel[n - 1]->text() : QString();
}

void TFormMenu::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_ativado)
        QTimer::singleShot(0, this, &TFormMenu::FormActivate);
}

void TFormMenu::closeEvent(QCloseEvent *event)
{
    m_timer1->stop();
    m_timerAviso->stop();
    event->accept();
    Q_EMIT fechado();
}

void TFormMenu::abrirTabelas()
{
    auto abre = [this](Table &t, const QString &indice) {
        if (t.isOpen())
            return;
        try {
            if (!indice.isEmpty())
                t.setIndexName(indice);
            t.open();
        } catch (const StoreError &e) {
            m_ctx.dialogs.error(e.message(), this);
        }
    };
    abre(*m_tapagarAviso, QStringLiteral("ByCodigo"));
    abre(*m_taviso2, QStringLiteral("Bydataven"));
    abre(*m_dadosImagen, QString());
    abre(*m_tbCheckBox, QString());
}

void TFormMenu::FormActivate()
{
    if (m_ativado)
        return;
    m_ativado = true;
    abrirTabelas();
    if (m_splash) {
        m_splash->timer1()->stop();
        m_splash->hide();
    }
    Timer1Timer();

    try {
        if (!UsersStore::ensureSupervisor(m_ctx, this)) {
            m_ctx.dialogs.message(QStringLiteral("Sem a senha do supervisor o programa não pode "
                                                 "ser usado."),
                                  QString(), Dialogs::Kind::Information, this);
            close();
            return;
        }
    } catch (const StoreError &e) {
        m_ctx.dialogs.error(e.message(), this);
    }

    m_login.limpar();
    if (m_login.exec() != QDialog::Accepted) {
        close();
        return;
    }

    Aviso_hoje();
    Aviso_vencidas();
    totalizar_vencidas();
    totalizar_hoje();
    alerta_vecidas();
    alerta_hoje();
    carregarFundo();
}

void TFormMenu::Timer1Timer()
{
    m_painel[0]->setText(m_ctx.clock.time().toString(QStringLiteral("HH:mm:ss")));
}

void TFormMenu::aplicarLogin(const QString &nome, const QString &login)
{
    m_logoff->setText(QStringLiteral("Logoff de: ") + login);
    m_logoff->setToolTip(m_logoff->text());
    m_logoff->setStatusTip(m_logoff->text());
    m_painel[4]->setText(QStringLiteral(" Usuário: ") + nome);
    VerificaSuper();
}

void TFormMenu::Logoffde1Click()
{
    // The supervisor's panels must not stay open for whoever logs in next.
    m_panPermissao->hide();
    m_panel5->hide();
    m_image1->show();
    m_login.limpar();
    if (m_login.exec() != QDialog::Accepted)
        close();
}

void TFormMenu::perguntarSair()
{
    if (m_ctx.dialogs.question(QStringLiteral("DESEJA ENCERRAR O PROGRAMA?"),
                               QStringLiteral("SAIR"), this))
        close();
}

void TFormMenu::abrir(const QString &janela)
{
    m_janelas.open(janela, m_ctx, this);
}

// ---- reminders ---------------------------------------------------------------------------

void TFormMenu::Aviso_hoje()
{
    try {
        m_tapagarAviso->setFilter(
            QStringLiteral("DataVencimento >= '%1' and DataVencimento <= '%2' and "
                           "DataPagamento < '01/01/1990'")
                .arg(m_dataInicio, m_dataFim));
        m_tapagarAviso->setFiltered(true);
    } catch (const StoreError &e) {
        m_ctx.dialogs.error(e.message(), this);
    }
}

void TFormMenu::Aviso_vencidas()
{
    try {
        m_taviso2->setFilter(
            QStringLiteral("DataVencimento < '%1' and DataPagamento < '01/01/1990'")
                .arg(m_dataVencidas));
        m_taviso2->setFiltered(true);
    } catch (const StoreError &e) {
        m_ctx.dialogs.error(e.message(), this);
    }
}

namespace
{
QString totalDe(Table &t)
{
    Money soma;
    if (t.isOpen())
        for (int i = 0; i < t.recordCount(); ++i)
            soma += Money::fromVariant(t.valueAt(i, QStringLiteral("Valordocumento")));
    return QStringLiteral("Total: ") + soma.toString(2, true);
}
} // namespace

void TFormMenu::totalizar_vencidas()
{
    m_ltotalAviso2->setText(totalDe(*m_taviso2));
}

void TFormMenu::totalizar_hoje()
{
    m_ltotalAviso->setText(totalDe(*m_tapagarAviso));
}

void TFormMenu::alerta_vecidas()
{
    if (m_ltotalAviso2->text() != kTotalZero)
        m_ctx.dialogs.information(
            QStringLiteral("Atenção! Existe contas à Pagar Vencidas Pague evite Juros!"), QString(),
            this);
}

void TFormMenu::alerta_hoje()
{
    if (m_ltotalAviso->text() == kTotalZero)
        return;
    preencherGradeAviso();
    m_progress->setValue(0);
    m_progress->show();
    m_lfechando->show();
    m_btnCancelarAviso->show();
    m_paviso->show();
    m_paviso->raise();
    m_timerAviso->start();
}

void TFormMenu::preencherGradeAviso()
{
    m_grade->resizeColumnToContents(0);
    m_grade->resizeColumnToContents(2);
    m_grade->resizeColumnToContents(3);
}

void TFormMenu::TimerAvisoTimer()
{
    m_progress->setValue(m_progress->value() + 1);
    if (m_progress->value() >= 5) {
        m_paviso->hide();
        m_timerAviso->stop();
    }
}

// ---- background picture ------------------------------------------------------------------

void TFormMenu::carregarFundo()
{
    QString caminho;
    try {
        if (m_dadosImagen->isOpen() && !m_dadosImagen->isEmpty()) {
            m_dadosImagen->first();
            caminho = m_dadosImagen->value(QStringLiteral("LogoCaminho")).toString().trimmed();
        }
    } catch (const StoreError &e) {
        m_ctx.dialogs.error(e.message(), this);
        return;
    }
    if (caminho.isEmpty())
        return;
    mostrarArquivo(caminho);
}

void TFormMenu::mostrarArquivo(const QString &caminho)
{
    QImageReader reader(caminho);
    const QImage image = reader.read();
    if (image.isNull()) {
        m_ctx.dialogs.error(QStringLiteral("Não foi possível carregar a imagem \"%1\": %2")
                                .arg(caminho, reader.errorString()),
                            this);
        return;
    }
    mostrarImagem(image);
}

void TFormMenu::mostrarImagem(const QImage &image)
{
    QPixmap pm = QPixmap::fromImage(image);
    // Centred as it is; a picture larger than the work area is shrunk to fit.
    const QSize area = m_areaTrabalho->size() - QSize(32, 32);
    if (area.isValid() && (pm.width() > area.width() || pm.height() > area.height()))
        pm = pm.scaled(area, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_image1->setPixmap(pm);
}

void TFormMenu::mostrarPainelLogo()
{
    try {
        if (!m_dadosImagen->isOpen())
            m_dadosImagen->open();
        m_dadosImagen->first();
        m_dbEditLogo->setText(m_dadosImagen->isEmpty()
                                  ? QString()
                                  : m_dadosImagen->value(QStringLiteral("LogoCaminho")).toString());
    } catch (const StoreError &e) {
        m_ctx.dialogs.error(e.message(), this);
        return;
    }
    m_panel5->show();
    m_panel5->raise();
}

namespace
{
// Puts the single row of a settings table into edit, starting it when the table is empty.
void editarUnica(Table &t)
{
    if (!t.isOpen())
        t.open();
    if (t.isEditing())
        return;
    if (t.isEmpty()) {
        t.append();
    } else {
        t.first();
        t.edit();
    }
}
} // namespace

void TFormMenu::Button2Click()
{
    const QString arquivo = m_ctx.dialogs.openFile(
        QStringLiteral("Alterar Logo Tela Inicial"), QString(),
        QStringLiteral("Imagens (*.jpg *.jpeg *.bmp);;JPEG (*.jpg *.jpeg);;Bitmap (*.bmp)"), this);
    if (arquivo.isEmpty())
        return;
    try {
        editarUnica(*m_dadosImagen);
        m_dadosImagen->setValue(QStringLiteral("LogoCaminho"), arquivo);
        m_dadosImagen->post();
    } catch (const StoreError &e) {
        m_ctx.dialogs.error(e.message(), this);
        return;
    }
    m_dbEditLogo->setText(arquivo);
    mostrarArquivo(arquivo);
}

void TFormMenu::SpeedButton10Click()
{
    m_panel5->hide();
    try {
        editarUnica(*m_dadosImagen);
        m_dadosImagen->setValue(QStringLiteral("LogoCaminho"), m_dbEditLogo->text().trimmed());
        m_dadosImagen->post();
    } catch (const StoreError &e) {
        m_dadosImagen->cancel();
        m_ctx.dialogs.error(e.message(), this);
    }
}

// ---- permissions -------------------------------------------------------------------------

QWidget *TFormMenu::controle(const QString &name) const
{
    return findChild<QWidget *>(name);
}

void TFormMenu::setMostrado(const QString &control, bool on)
{
    if (auto *m = findChild<QMenu *>(control))
        m->menuAction()->setVisible(on);
    else if (auto *a = findChild<QAction *>(control))
        a->setVisible(on);
    else if (QWidget *w = controle(control))
        w->setVisible(on);
}

void TFormMenu::setHabilitado(const QString &control, bool on)
{
    if (auto *m = findChild<QMenu *>(control))
        m->menuAction()->setEnabled(on);
    else if (auto *a = findChild<QAction *>(control))
        a->setEnabled(on);
    else if (QWidget *w = controle(control))
        w->setEnabled(on);
}

void TFormMenu::VerificaSuper()
{
    if (m_ctx.session.isSupervisor()) {
        setMostrado(QStringLiteral("ControledeUsuarios1"), true);
        setMostrado(QStringLiteral("PermissaodeAcesso1"), true);
        setHabilitado(QStringLiteral("AuxiliarAdministrativo1"), true);
        for (const Permissions::Entry &e : Permissions::entries()) {
            if (e.control.isEmpty())
                continue;
            setMostrado(e.control, true);
            setHabilitado(e.control, true);
        }
        return;
    }
    VerificaPermissao();
    setMostrado(QStringLiteral("ControledeUsuarios1"), false);
    setMostrado(QStringLiteral("PermissaodeAcesso1"), false);
    setHabilitado(QStringLiteral("AuxiliarAdministrativo1"), false);
}

void TFormMenu::VerificaPermissao()
{
    QHash<QString, QString> valores;
    try {
        valores = Permissions::read(m_ctx.db);
    } catch (const StoreError &e) {
        m_ctx.dialogs.error(e.message(), this);
        return;
    }
    for (const Permissions::Entry &e : Permissions::entries()) {
        const bool ok = Permissions::granted(valores.value(e.field));
        if (e.effect == Permissions::Effect::Show)
            setMostrado(e.control, ok);
        else if (e.effect == Permissions::Effect::Enable)
            setHabilitado(e.control, ok);
    }
}

void TFormMenu::mostrarPainelPermissao()
{
    QHash<QString, QString> valores;
    try {
        valores = Permissions::read(m_ctx.db);
    } catch (const StoreError &e) {
        m_ctx.dialogs.error(e.message(), this);
        return;
    }
    // A blank field grants the permission, so it shows ticked.
    for (auto it = m_checks.constBegin(); it != m_checks.constEnd(); ++it)
        it.value()->setChecked(Permissions::granted(valores.value(it.key())));
    m_image1->hide();
    m_panPermissao->show();
    m_panPermissao->raise();
}

void TFormMenu::BtnSalvarTestarClick()
{
    try {
        Table &t = *m_tbCheckBox;
        editarUnica(t);
        for (auto it = m_checks.constBegin(); it != m_checks.constEnd(); ++it)
            t.setValue(it.key(),
                       it.value()->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
        t.post();
    } catch (const StoreError &e) {
        m_tbCheckBox->cancel();
        m_ctx.dialogs.error(e.message(), this);
        return;
    }
    VerificaPermissao();
}

void TFormMenu::BtnSairPermissaoClick()
{
    m_panPermissao->hide();
    m_image1->show();
    VerificaSuper();
}

// ---- outside programs --------------------------------------------------------------------

void TFormMenu::calculadora()
{
    const QString calc = ExternalPrograms::findCalculator();
    if (calc.isEmpty()) {
        m_ctx.dialogs.information(
            QStringLiteral("Nenhuma calculadora foi encontrada neste computador.\nInstale uma "
                           "calculadora (por exemplo gnome-calculator ou galculator)."),
            QStringLiteral("Calculadora"), this);
        return;
    }
    if (!m_launch(calc, QString()))
        m_ctx.dialogs.message(QStringLiteral("Não foi possível iniciar a calculadora."),
                              QStringLiteral("Calculadora"), Dialogs::Kind::Error, this);
}

void TFormMenu::atualizar()
{
    const QString updater = ExternalPrograms::updaterPath(m_ctx.programFolder);
    if (updater.isEmpty()) {
        m_ctx.dialogs.information(
            QStringLiteral("O programa de atualização (Atualizar) não foi encontrado na pasta "
                           "do programa."),
            QStringLiteral("Atualização"), this);
        return;
    }
    if (!m_launch(updater, m_ctx.programFolder))
        m_ctx.dialogs.message(QStringLiteral("Não foi possível iniciar o programa de atualização."),
                              QStringLiteral("Atualização"), Dialogs::Kind::Error, this);
}

void TFormMenu::logoMarca()
{
    // The skin is off while the logo window is open, and back as it was however it closes.
    const bool ativo = Theme::isActive();
    if (m_janelas.contains(QLatin1String(Janela::LogoMarca)))
        Theme::setActive(false);
    abrir(QLatin1String(Janela::LogoMarca));
    Theme::setActive(ativo);
}

void TFormMenu::backup()
{
    // The backup packs and unpacks the store's files: nothing may hold them open.
    m_ctx.db.closeAllConnections();
    abrir(QLatin1String(Janela::BackUp));
    abrirTabelas();
}

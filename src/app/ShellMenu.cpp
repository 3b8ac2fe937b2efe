/*
 * Describes the main window's button bar and menu bar as one ordered static table of ShellEntry
 * values and builds the widgets from it. The constructor walks the table once. Buttons join the
 * bar's horizontal layout and menus join the menu bar, or a parent menu that appeared earlier.
 * Items go into the most recent menu, and separators go either into that menu or, before any menu
 * exists, into the bar as a vertical rule. Every button and item calls the shared handler with its
 * own entry. Widgets are kept by object name, so setShown, setEnabled and setGranted can reach
 * them later. Only supervisor gates are applied at construction; permission gates wait for
 * setGranted.
 */
#include "ShellMenu.h"

#include "ShellActions.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

using AppIcons::Glyph;
using Effect = Permissions::Effect;

namespace
{

// Every button carries an icon, which newButton dereferences unchecked.
constexpr ShellEntry barButton(const char *name, const char *caption, const char *hint, Glyph icon,
                               ShellAction action, ShellGate gate = {})
{
    return {ShellEntry::Button, name, nullptr, caption, hint, nullptr, icon, gate, action};
}

// parent must name a menu listed earlier; an unknown name yields null from the hash and the menu
// lands on the menu bar.
constexpr ShellEntry menu(const char *name, const char *caption, ShellGate gate = {},
                          const char *parent = nullptr)
{
    return {ShellEntry::Menu, name, parent, caption, nullptr, nullptr, std::nullopt, gate, {}};
}

// Items are given no icon here, though the constructor would set one if present.
constexpr ShellEntry item(const char *name, const char *caption, ShellAction action,
                          ShellGate gate = {})
{
    return {ShellEntry::Item, name, nullptr, caption, nullptr, nullptr, std::nullopt, gate, action};
}

// Separators and stretches have empty names and no gate, so they are never stored for later
// lookup.
constexpr ShellEntry separator()
{
    return {ShellEntry::Separator, "", nullptr, "", nullptr, nullptr, std::nullopt, {}, {}};
}

constexpr ShellEntry stretch()
{
    return {ShellEntry::Stretch, "", nullptr, "", nullptr, nullptr, std::nullopt, {}, {}};
}

// The window name is looked up in the WindowRegistry, so it must match a name some folder
// registered.
constexpr ShellAction opens(const char *window)
{
    return {ShellCommand::Open, window};
}

// Secondary users without the permission do not see the entry, or see it disabled.
constexpr ShellGate hiddenUnless(const char *permission)
{
    // Effect::Show makes setGranted toggle visibility; Effect::Enable toggles enabled state.
    return {ShellGate::Permission, permission, Effect::Show};
}

constexpr ShellGate disabledUnless(const char *permission)
{
    return {ShellGate::Permission, permission, Effect::Enable};
}

// The only gates the constructor applies itself: supervisorSees starts hidden, supervisorUses
// starts disabled.
constexpr ShellGate supervisorSees{ShellGate::Supervisor, nullptr, Effect::Show};
constexpr ShellGate supervisorUses{ShellGate::Supervisor, nullptr, Effect::Enable};

using C = ShellCommand;

} // namespace

// Built once, on first call. Order carries meaning: all bar entries come before the first menu,
// because once a menu exists separators go into it and items need a current menu. Names must be
// unique, since they key the widget maps and a repeated name leaves only the later widget
// reachable; for that reason Calculadora1 and Calculadora2 are separate entries. A gate on a menu
// entry acts on the whole submenu through its menu action.
const QList<ShellEntry> &ShellMenu::entries()
{
    static const QList<ShellEntry> list = {
        // The button bar; a rule between the groups: people, sales, money, tools.
        barButton("btnVendedores", "Vendedores", "Clique aqui para Cadastro Vendedores!",
                  Glyph::Vendedores, opens(Janela::Vendedores), disabledUnless("06")),
        barButton("btnCadastroCliente", "&Cadastro cliente", "Cadastro de Clientes", Glyph::Cliente,
                  opens(Janela::CadastroCliente)),
        separator(),
        barButton("btnPedidoVenda", "Pedido de Venda", "Abrir Venda ou Orçamento!", Glyph::Venda,
                  opens(Janela::PedidoVenda)),
        barButton("btnPesquisaGeral", "Pesquisa Geral", "Pesquisar Zoziru / Orçamentos",
                  Glyph::Pesquisa, opens(Janela::PesquisaGeral), disabledUnless("15")),
        separator(),
        barButton("btnEmitirRecibo", "Emitir Recibo", "Emitir Recibo!", Glyph::Recibo,
                  opens(Janela::EmitirRecibo), disabledUnless("04")),
        barButton("btnEmitirNP", "Emitir NP", "Emitir Nota Promissória!", Glyph::Promissoria,
                  opens(Janela::EmitirNP), disabledUnless("05")),
        separator(),
        barButton("btnContasPagar", "Contas à Pagar", "Contas à pagar", Glyph::Pagar,
                  opens(Janela::ContasPagar), disabledUnless("02")),
        barButton("btnContasReceber", "Contas à Receber", "Contas à receber!", Glyph::Receber,
                  opens(Janela::ContasReceber), disabledUnless("03")),
        barButton("btnFluxoCaixa", "Fluxo de Caixa", "Abrir Fluxo de Caixa", Glyph::Fluxo,
                  opens(Janela::FluxoCaixa), hiddenUnless("01")),
        separator(),
        barButton("btnGeraCodigoBarra", "Gera Codigo de Barra", "Gerar Codigo de Barra!",
                  Glyph::CodigoBarra, opens(Janela::GeraCodigoBarra)),
        stretch(),
        barButton("btnSair", "&Sair", "Sair do Programa", Glyph::Sair, C::AskToClose),

        menu("Arquivo1", "&Arquivo"),
        item("Logoffde1", "Logoff de:", C::Logoff),
        item("ProcurarAtualizacao1", "Procurar Atualização", C::Update),
        separator(),
        item("Sair1", "&Sair", C::Close),

        menu("AuxiliarAdministrativo1", "Au&xiliar Administrativo", supervisorUses),
        item("RelatoriosProdutos1", "Relatórios Produtos", opens(Janela::RelatoriosProdutos)),
        item("RelatoriosZoziru1", "Relatórios Zoziru", opens(Janela::RelatoriosZoziru)),
        item("RelatorioRidovid1", "Relatório Ridovid", opens(Janela::RelatorioRidovid)),
        item("RelatorioComissaoVendedor1", "Relatório Comissão Vendedor",
             opens(Janela::RelatorioComissao)),
        item("FluxodeCaixa1", "Fluxo de Caixa", opens(Janela::FluxoCaixa)),
        item("AlterarPreco1", "Alterar Preço", opens(Janela::AlterarPreco)),

        menu("ControledeAcesso1", "Controle de Acesso"),
        item("ControledeUsuarios1", "Controle de Usuarios", opens(Janela::ControleUsuarios),
             supervisorSees),
        item("AlterarSenha1", "Alterar Senha", opens(Janela::AlterarSenha)),
        item("PermissaodeAcesso1", "Permissão de Acesso", C::PermissionPanel, supervisorSees),

        menu("Produtos1", "Produtos", hiddenUnless("12")),
        item("CadastrodeProduto1", "Cadastro de Produto", opens(Janela::CadastroProduto),
             disabledUnless("09")),
        item("EntradaRidovidReposicao1", "Entrada Ridovid / Reposição", opens(Janela::Reposicao),
             disabledUnless("10")),
        item("AlteracaoPreco1", "Alteração Preço", opens(Janela::AlterarPreco)),

        menu("Ferramentas1", "Ferramentas", hiddenUnless("14")),
        item("Calculadora1", "Calculadora", C::Calculator),
        item("BackUp1", "Back-Up", {C::OpenClosingStore, Janela::BackUp}),
        item("MigrarBanco1", "Migrar Banco de Dados", opens(Janela::MigrarBanco), supervisorSees),
        item("ImportarDadosAnteriores1", "Importar dados do sistema anterior",
             {C::OpenClosingStore, Janela::ImportarDados}, supervisorSees),
        menu("AtualizarPrograma1", "Atualizar Programa", {}, "Ferramentas1"),
        item("AtualizarAgora1", "Atualizar Agora!", C::Update),

        menu("Configuracoes1", "Configurações", hiddenUnless("13")),
        item("DadosdaEmpresa1", "Dados da Empresa", opens(Janela::DadosEmpresa)),
        item("LogoMarca1", "&Logo Marca", {C::OpenWithoutSkin, Janela::LogoMarca}),
        item("LogoTelaInicial1", "Logo Tela &Inicial", C::BackgroundPanel),
        item("ImpressoraNaoFiscal1", "Impressora Não Fiscal", opens(Janela::ImpressoraNaoFiscal)),

        menu("Cadastro1", "&Cadastro", hiddenUnless("11")),
        item("CadastrodeVendedor1", "Cadastro de Vendedor", opens(Janela::Vendedores)),
        item("CadastrodeCliente1", "Cadastro de Cliente", opens(Janela::CadastroCliente)),
        item("Empresa1", "Empresa", opens(Janela::Empresa)),
        item("Fornecedor1", "Fornecedor", opens(Janela::Fornecedor)),

        menu("Utilitarios1", "Utilitários"),
        item("MapsGoogle1", "Maps Google", opens(Janela::MapsGoogle)),
        item("CorreiosEncomenda1", "Correios Encomenda", opens(Janela::CorreiosEncomenda)),
        item("Calculadora2", "Calculadora", C::Calculator),

        menu("Sair2", "&Sair"),
        item("SairdoPrograma1", "Sair do Programa", C::AskToClose),
    };
    // A reference to the function-local static, valid until the program exits.
    return list;
}

namespace
{

// Width is at least 84 pixels: a 70-pixel size hint gives 84, a 120-pixel one keeps 120. The fixed
// height and vertical policy keep every button the same height. The tooltip doubles as status-bar
// text.
QToolButton *newButton(QWidget *bar, const ShellEntry &e)
{
    auto *b = new QToolButton(bar);
    b->setObjectName(QLatin1String(e.name));
    b->setText(QString::fromUtf8(e.caption));
    b->setToolTip(QString::fromUtf8(e.hint));
    b->setStatusTip(b->toolTip());
    b->setIcon(AppIcons::icon(*e.icon));
    b->setIconSize(QSize(40, 40));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::TabFocus);
    // Captions whole, never elided; a little air around the short ones.
    b->setMinimumWidth(qMax(84, b->sizeHint().width()));
    b->setFixedHeight(86);
    b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return b;
}

} // namespace

// buttonBar must already have a QHBoxLayout, which is only asserted in debug builds. The run
// lambda holds a reference into the static table, which stays valid whenever the action fires
// later; connecting with window as context drops the connections when the window is destroyed.
ShellMenu::ShellMenu(QMainWindow *window, QWidget *buttonBar, Handler handler)
{
    auto *row = qobject_cast<QHBoxLayout *>(buttonBar->layout());
    Q_ASSERT(row);
    // menuBar() creates the window's menu bar if it has none.
    QMenuBar *bar = window->menuBar();
    QHash<QString, QMenu *> menus;
    QMenu *current = nullptr;
    for (const ShellEntry &e : entries()) {
        const QString name = QLatin1String(e.name);
        auto run = [handler, &e] { handler(e); };
        switch (e.kind) {
        case ShellEntry::Button: {
            QToolButton *b = newButton(buttonBar, e);
            if (e.shortcut)
                b->setShortcut(QKeySequence(QString::fromLatin1(e.shortcut)));
            QObject::connect(b, &QToolButton::clicked, window, run);
            row->addWidget(b);
            m_buttons.insert(name, b);
            break;
        }
        case ShellEntry::Menu: {
            QMenu *parent = e.parent ? menus.value(QLatin1String(e.parent)) : nullptr;
            auto *m = new QMenu(QString::fromUtf8(e.caption),
                                parent ? static_cast<QWidget *>(parent) : bar);
            m->setObjectName(name);
            // The menu action's object name ends in "Action", but m_actions stores it under the
            // plain menu name, so gates on a menu name hide or disable the whole submenu.
            m->menuAction()->setObjectName(name + QStringLiteral("Action"));
            if (parent)
                parent->addMenu(m);
            else
                bar->addMenu(m);
            menus.insert(name, m);
            m_actions.insert(name, m->menuAction());
            current = m;
            break;
        }
        case ShellEntry::Item: {
            auto *a = new QAction(QString::fromUtf8(e.caption), window);
            a->setObjectName(name);
            if (e.icon)
                a->setIcon(AppIcons::icon(*e.icon));
            if (e.shortcut)
                a->setShortcut(QKeySequence(QString::fromLatin1(e.shortcut)));
            QObject::connect(a, &QAction::triggered, window, run);
            current->addAction(a);
            m_actions.insert(name, a);
            break;
        }
        // Separators before the first menu draw a vertical rule in the bar; after that they split
        // the current menu.
        case ShellEntry::Separator:
            if (current) {
                current->addSeparator();
            } else {
                auto *rule = new QFrame(buttonBar);
                rule->setObjectName(QStringLiteral("Separador"));
                rule->setFrameShape(QFrame::VLine);
                rule->setFixedHeight(56);
                row->addWidget(rule);
            }
            break;
        // Pushes every following button, here btnSair, to the right end of the row.
        case ShellEntry::Stretch:
            row->addStretch(1);
            break;
        }
        // Nobody is logged in yet: the supervisor's entries start closed.
        if (e.gate.who == ShellGate::Supervisor)
            setGranted(name, e.gate.effect, false);
    }
}

// action() is tried first; the button of that name is used only when no action answers.
void ShellMenu::setShown(const QString &name, bool on)
{
    if (QAction *a = action(name))
        a->setVisible(on);
    else if (QToolButton *b = button(name))
        b->setVisible(on);
}

void ShellMenu::setEnabled(const QString &name, bool on)
{
    if (QAction *a = action(name))
        a->setEnabled(on);
    else if (QToolButton *b = button(name))
        b->setEnabled(on);
}

// Any effect other than Show or Enable leaves the widget untouched.
void ShellMenu::setGranted(const QString &name, Permissions::Effect effect, bool granted)
{
    if (effect == Effect::Show)
        setShown(name, granted);
    else if (effect == Effect::Enable)
        setEnabled(name, granted);
}

/*
 * Drives the TFormMenu main window together with its TFLogin through a ShellFixture, which init
 * rebuilds before each test with SUP and ANA seeded as legacy plain passwords. The Menu helper
 * owns the login dialog and the window, and answers the login with a roteiroLogin script whenever
 * the window activates or logs off. contas seeds bills to pay, dated relative to the fixture
 * clock. The registry in the fixture lets a test replace any window with a lambda that records its
 * name and parent. Tests cover the reminders, the clock and status panels, the order of buttons
 * and menus, routing of every entry, exits, the background picture, external programs, backup and
 * the first-run supervisor setup.
 */
#include "ShellFixture.h"

#include "Formats.h"
#include "Query.h"
#include "ShellActions.h"
#include "StoreError.h"
#include "TFormMenu.h"
#include "Table.h"
#include "TableModel.h"
#include "Theme.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace
{

// One bill to pay, as contas writes it into tbpagar.DB.
struct Conta {
    int dias; // due date relative to today
    // When true, contas sets DataPagamento to today. Unpaid rows leave that column out.
    bool paga;
    // Stored as Valordocumento. It may be negative, which lets rows cancel out in the totals.
    double valor;
};
using Contas = QList<Conta>;

// The main window with its login dialog, over a store holding SUP and ANA.
struct Menu {
    // Members are built in declaration order, so login exists before w takes it by reference. f is
    // a reference, so a Menu must not outlive its fixture.
    explicit Menu(ShellFixture &f) : f(f), login(f.ctx), w(f.ctx, f.registry, login) {}

    // First activation: the login is answered as the operator would.
    bool ativar(const QString &nome = "sup", const QString &senha = "sup")
    {
        // The script types into the login when it appears. FormActivate is what brings the login
        // up. ativar is true only when the script ran to its end and released() is false.
        auto script =
            roteiroLogin(login, {[this, nome, senha] { digitarLogin(login, nome, senha); }});
        w.FormActivate();
        w.show();
        return script->finished() && !script->released();
    }
    // Triggering Logoffde1 shows the login again, and the script answers it for the next user.
    bool logoff(const QString &nome, const QString &senha)
    {
        auto script =
            roteiroLogin(login, {[this, nome, senha] { digitarLogin(login, nome, senha); }});
        acao("Logoffde1")->trigger();
        return script->finished() && !script->released();
    }
    // Looks up an action by objectName; findChild gives nullptr when none has that name.
    QAction *acao(const char *name) { return w.findChild<QAction *>(QLatin1String(name)); }
    QToolButton *botao(const char *name) { return child<QToolButton>(&w, name); }
    QWidget *painel(const char *name) { return child<QWidget>(&w, name); }

    ShellFixture &f;
    TFLogin login;
    TFormMenu w;
};

// The login answered from the keyboard alone, once it is the active window.
std::function<void()> loginPeloTeclado(TFLogin &login, const QString &nome, const QString &senha)
{
    // login is captured by reference, so the dialog must outlive the returned function. nome and
    // senha are copied.
    return [&login, nome, senha] {
        // If the login never becomes active, nothing is typed and the script is left to fail on
        // its own.
        if (!QTest::qWaitForWindowActive(&login))
            return;
        Gui::typeText(nome);
        // As in TestLogin, Return goes name → password → Button1, and the third Return submits.
        Gui::key(Qt::Key_Return);
        Gui::typeText(senha);
        Gui::key(Qt::Key_Return);
        Gui::key(Qt::Key_Return);
    };
}

void contas(ShellFixture &f, const Contas &list)
{
    // Elements of a braced list are evaluated left to right. So the first row gets Codigo 1 while
    // its Fantasia and Nome read the incremented counter: "SAÍDA 2" and "CREDOR 2".
    int codigo = 1;
    for (const Conta &c : list) {
        QVariantMap row{{"Codigo", codigo++},
                        {"Fantasia", QStringLiteral("SAÍDA %1").arg(codigo)},
                        {"Nome", QStringLiteral("CREDOR %1").arg(codigo)},
                        {"DataVencimento", f.clock.today().addDays(c.dias)},
                        {"Valordocumento", c.valor}};
        if (c.paga)
            row.insert("DataPagamento", f.clock.today());
        f.store.insert("tbpagar.DB", row);
    }
}

} // namespace

// Lets Contas travel in a QVariant, which addColumn<Contas> and QFETCH need.
Q_DECLARE_METATYPE(Contas)

class TestMainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Formats::installBrazilianLocale(); }
    // Runs before each test, so no test sees users, bills or dialog answers left by another.
    void init()
    {
        m_f = std::make_unique<ShellFixture>();
        // Legacy plain passwords: the login accepts them and they spare the hashing time.
        m_f->usuario("SUP", "sup", "S", true);
        m_f->usuario("ANA", "ana", "S", true);
    }
    // Destroys the fixture after each test, before the next init builds a new one.
    void cleanup() { m_f.reset(); }

    void loginLabelsTheWindow();
    void logoffThenCancelarEndsTheProgram();
    void reminders_data();
    void reminders();
    void reminderPanelClosesAfterFiveTicks();
    void cancelarKeepsTheReminderOpen();
    void remindersOnlyAfterTheFirstLogin();
    void clockAndStatusPanels();
    void statusTipsLeaveTheClockAndUserInSight();
    void buttonsAndMenusInOrder();
    void everyEntryOpensItsWindow_data();
    void everyEntryOpensItsWindow();
    void windowsNotYetThereSaySo();
    void exits();
    void logoMarcaSwitchesTheSkinOff();
    void backgroundPictureFromTheStore();
    void unreadableBackgroundPicture();
    void backgroundPicturePanel();
    void calculatorAndUpdater();
    void backupClosesEveryConnectionFirst();
    void firstRunAsksForTheSupervisorPassword();
    void firstRunGivenUpEndsTheProgram();
    void keyboardOnly();

private:
    // Kept as a unique_ptr so it can be rebuilt for every test.
    std::unique_ptr<ShellFixture> m_f;
};

// The logged-in name labels the Logoff action's text and tooltip and status panel 5. A logoff as
// ANA relabels all of them and switches the session.
void TestMainWindow::loginLabelsTheWindow()
{
    Menu m(*m_f);
    QCOMPARE(m.w.windowTitle(), QStringLiteral("Menu Inicial"));
    QVERIFY(m.ativar("sup", "sup"));
    QCOMPARE(m.acao("Logoffde1")->text(), QStringLiteral("Logoff de: SUP"));
    QCOMPARE(m.acao("Logoffde1")->toolTip(), QStringLiteral("Logoff de: SUP"));
    QCOMPARE(m.w.painel(5), QStringLiteral(" Usuário: SUP"));

    QVERIFY(m.logoff("ana", "ana"));
    QCOMPARE(m.acao("Logoffde1")->text(), QStringLiteral("Logoff de: ANA"));
    QCOMPARE(m.w.painel(5), QStringLiteral(" Usuário: ANA"));
    QCOMPARE(m_f->session.login(), QStringLiteral("ANA"));
}

void TestMainWindow::logoffThenCancelarEndsTheProgram()
{
    Menu m(*m_f);
    QSignalSpy fechado(&m.w, &TFormMenu::fechado);
    QVERIFY(m.ativar("ana", "ana"));
    QCOMPARE(fechado.size(), 0);
    // A failed QCOMPARE inside the lambda returns only from the lambda, but it still marks the
    // test failed.
    auto script =
        roteiroLogin(m.login, {[&] {
                         // The boxes were emptied for the next operator.
                         QCOMPARE(child<QLineEdit>(&m.login, "ValorNome")->text(), QString());
                         QTest::mouseClick(child<QPushButton>(&m.login, "Button2"), Qt::LeftButton);
                     }});
    // After a logoff, Cancelar on the login ends the program, so fechado fires once.
    m.acao("Logoffde1")->trigger();
    QVERIFY(script->finished());
    QCOMPARE(fechado.size(), 1);
}

void TestMainWindow::reminders_data()
{
    QTest::addColumn<Contas>("rows");
    // vencidas is the overdue message box. painel is the due-today panel, linhas the rows in its
    // grid, and total the Ltotal_aviso text.
    QTest::addColumn<bool>("vencidas"); // the overdue box
    QTest::addColumn<bool>("painel");   // the due-today panel
    QTest::addColumn<int>("linhas");
    QTest::addColumn<QString>("total");

    QTest::newRow("nothing") << Contas{} << false << false << 0 << "Total: 0,00";
    QTest::newRow("due today") << Contas{{0, false, 150.5}} << false << true << 1
                               << "Total: 150,50";
    // 1000 + 234,56 = 1234,56, which the Brazilian locale writes as "1.234,56".
    QTest::newRow("thousands") << Contas{{0, false, 1000}, {0, false, 234.56}} << false << true << 2
                               << "Total: 1.234,56";
    QTest::newRow("overdue only") << Contas{{-1, false, 80}} << true << false << 0 << "Total: 0,00";
    QTest::newRow("due today but paid")
        << Contas{{0, true, 100}} << false << false << 0 << "Total: 0,00";
    QTest::newRow("overdue but paid")
        << Contas{{-1, true, 50}} << false << false << 0 << "Total: 0,00";
    // The grid holds both rows, but a total of zero keeps the panel closed. Likewise, overdue
    // bills summing to zero raise no message.
    QTest::newRow("today summing to zero")
        << Contas{{0, false, 10}, {0, false, -10}} << false << false << 2 << "Total: 0,00";
    QTest::newRow("overdue summing to zero")
        << Contas{{-3, false, 10}, {-2, false, -10}} << false << false << 0 << "Total: 0,00";
    QTest::newRow("due tomorrow") << Contas{{1, false, 10}} << false << false << 0 << "Total: 0,00";
    // Only the unpaid bill due today counts toward the total (20,00). The overdue 30 raises the
    // message, while the bill due in two days and the paid 99 are ignored.
    QTest::newRow("all kinds") << Contas{{0, false, 20},
                                         {-5, false, 30},
                                         {2, false, 40},
                                         {0, true, 99}}
                               << true << true << 1 << "Total: 20,00";
}

void TestMainWindow::reminders()
{
    QFETCH(Contas, rows);
    QFETCH(bool, vencidas);
    QFETCH(bool, painel);
    QFETCH(int, linhas);
    QFETCH(QString, total);

    contas(*m_f, rows);
    Menu m(*m_f);
    QVERIFY(m.ativar());
    const QStringList esperado =
        vencidas ? QStringList{QStringLiteral(
                       "Atenção! Existe contas à Pagar Vencidas Pague evite Juros!")}
                 : QStringList{};
    // The overdue message is the only box that may appear.
    QCOMPARE(m_f->dialogs.texts(), esperado);
    if (vencidas)
        QCOMPARE(m_f->dialogs.boxes().first().kind, Dialogs::Kind::Information);
    // !isHidden() reads the panel's own hidden flag. The panel and its timer must agree with the
    // painel column.
    QCOMPARE(!m.painel("Paviso")->isHidden(), painel);
    QCOMPARE(m.w.timerAviso()->isActive(), painel);
    QCOMPARE(child<QLabel>(&m.w, "Ltotal_aviso")->text(), total);
    auto *grade = child<QTableView>(&m.w, "DBGrid1");
    QCOMPARE(grade->model()->rowCount(), linhas);
    if (painel) {
        QCOMPARE(child<QLabel>(&m.w, "Ldata_dia")->text(), QStringLiteral("16/12/2026"));
        // The reminder timer ticks every 2000 ms.
        QCOMPARE(m.w.timerAviso()->interval(), 2000);
        QStringList titulos;
        for (int c = 0; c < grade->model()->columnCount(); ++c)
            titulos << grade->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(titulos, (QStringList{"Saída", "Credor", "DataVencimento", "Valor"}));
        // The due-date column is shown as day/month/year text, not as a raw date.
        QCOMPARE(grade->model()->index(0, 2).data().toString(), QStringLiteral("16/12/2026"));
    }
}

// The progress bar counts to 5. Ticks 1 to 4 advance it and keep the panel open; the fifth hides
// the panel and stops the timer. The slot is called directly, so the test does not wait out 2 s
// per tick.
void TestMainWindow::reminderPanelClosesAfterFiveTicks()
{
    contas(*m_f, {{0, false, 42}});
    Menu m(*m_f);
    QVERIFY(m.ativar());
    auto *progresso = child<QProgressBar>(&m.w, "ProgressBar1");
    QCOMPARE(progresso->maximum(), 5);
    for (int i = 1; i <= 4; ++i) {
        m.w.TimerAvisoTimer();
        QCOMPARE(progresso->value(), i);
        QVERIFY(!m.painel("Paviso")->isHidden());
        QVERIFY(m.w.timerAviso()->isActive());
    }
    m.w.TimerAvisoTimer();
    QVERIFY(m.painel("Paviso")->isHidden());
    QVERIFY(!m.w.timerAviso()->isActive());
}

// Cancelar stops the countdown and hides its button, label and bar, but leaves the reminder open.
// Only BtnFecharLembrete closes it afterwards.
void TestMainWindow::cancelarKeepsTheReminderOpen()
{
    contas(*m_f, {{0, false, 42}});
    Menu m(*m_f);
    QVERIFY(m.ativar());
    m.w.TimerAvisoTimer();
    QTest::mouseClick(child<QPushButton>(&m.w, "BtnCancelarAviso"), Qt::LeftButton);
    QVERIFY(!m.w.timerAviso()->isActive());
    QVERIFY(m.painel("BtnCancelarAviso")->isHidden());
    QVERIFY(m.painel("LFechandoAviso")->isHidden());
    QVERIFY(m.painel("ProgressBar1")->isHidden());
    QVERIFY(!m.painel("Paviso")->isHidden());
    QTest::mouseClick(child<QPushButton>(&m.w, "BtnFecharLembrete"), Qt::LeftButton);
    QVERIFY(m.painel("Paviso")->isHidden());
}

// The single box is the overdue message from the first login. A logoff as ANA adds no box and does
// not reopen the panel.
void TestMainWindow::remindersOnlyAfterTheFirstLogin()
{
    contas(*m_f, {{0, false, 42}, {-1, false, 8}});
    Menu m(*m_f);
    QVERIFY(m.ativar());
    QCOMPARE(m_f->dialogs.boxes().size(), 1);
    QTest::mouseClick(child<QPushButton>(&m.w, "BtnFecharLembrete"), Qt::LeftButton);
    QVERIFY(m.logoff("ana", "ana"));
    QCOMPARE(m_f->dialogs.boxes().size(), 1);
    QVERIFY(m.painel("Paviso")->isHidden());
    // A second activation of the window asks for nothing again.
    m.w.FormActivate();
    // The extra FormActivate did not bring up a login, so the session is still ANA's.
    QCOMPARE(m_f->session.login(), QStringLiteral("ANA"));
}

// The clock timer runs once a second from construction, before any login.
void TestMainWindow::clockAndStatusPanels()
{
    Menu m(*m_f);
    QCOMPARE(m.w.timer1()->interval(), 1000);
    QVERIFY(m.w.timer1()->isActive());
    QCOMPARE(m.w.painel(1), QStringLiteral("09:00:00"));
    // 3600 × 5 + 65 = 18065 s, which turns 09:00:00 into 14:01:05 once Timer1Timer is called by
    // hand.
    m_f->clock.advance(3600 * 5 + 65);
    m.w.Timer1Timer();
    QCOMPARE(m.w.painel(1), QStringLiteral("14:01:05"));
    // Before login, panels 2, 3 and 5 are empty and panel 4 carries fixed text.
    QCOMPARE(m.w.painel(2), QString());
    QCOMPARE(m.w.painel(3), QString());
    QCOMPARE(m.w.painel(4), QStringLiteral(" Programa Atualizado - 18/05/2016"));
    QCOMPARE(m.w.painel(5), QString());
    QCOMPARE(child<QLabel>(&m.w, "StatusPanel1")->width(), 100);
    QVERIFY(child<QLabel>(&m.w, "StatusPanel4")->width() >= 200);
    // Only the login fills panel 5.
    QVERIFY(m.ativar());
    QCOMPARE(m.w.painel(5), QStringLiteral(" Usuário: SUP"));
}

void TestMainWindow::statusTipsLeaveTheClockAndUserInSight()
{
    Menu m(*m_f);
    QVERIFY(m.ativar());
    // The window must be exposed before isVisible on its labels means anything.
    QVERIFY(QTest::qWaitForWindowExposed(&m.w));
    // The pointer rests on a button of the bar: Qt sends the button its status tip.
    QToolButton *b = m.botao("btnVendedores");
    QStatusTipEvent dica(b->statusTip());
    QApplication::sendEvent(b, &dica);
    QApplication::processEvents();
    QCOMPARE(m.w.painel(3), QStringLiteral("Clique aqui para Cadastro Vendedores!"));
    // The tip lands in panel 3, while the clock, fixed-text and user panels stay in sight.
    for (const char *p : {"StatusPanel1", "StatusPanel4", "StatusPanel5"})
        QVERIFY2(child<QLabel>(&m.w, p)->isVisible(), p);
    QCOMPARE(m.w.painel(1), QStringLiteral("09:00:00"));
    QCOMPARE(m.w.painel(5), QStringLiteral(" Usuário: SUP"));
    // The pointer leaves: the tip goes, the panels stay.
    QStatusTipEvent fim{QString()};
    QApplication::sendEvent(b, &fim);
    QCOMPARE(m.w.painel(3), QString());
    QVERIFY(child<QLabel>(&m.w, "StatusPanel1")->isVisible());
}

// The list is compared in the order findChildren yields the buttons, so it pins down the order of
// Panel1's buttons as well as their texts and tooltips.
void TestMainWindow::buttonsAndMenusInOrder()
{
    Menu m(*m_f);
    QStringList botoes;
    for (QToolButton *b : child<QWidget>(&m.w, "Panel1")->findChildren<QToolButton *>())
        botoes << b->text() + " (" + b->toolTip() + ")";
    QCOMPARE(botoes,
             (QStringList{
                 "Vendedores (Clique aqui para Cadastro Vendedores!)",
                 "&Cadastro cliente (Cadastro de Clientes)",
                 "Pedido de Venda (Abrir Venda ou Orçamento!)",
                 "Pesquisa Geral (Pesquisar Zoziru / Orçamentos)", "Emitir Recibo (Emitir Recibo!)",
                 "Emitir NP (Emitir Nota Promissória!)", "Contas à Pagar (Contas à pagar)",
                 "Contas à Receber (Contas à receber!)", "Fluxo de Caixa (Abrir Fluxo de Caixa)",
                 "Gera Codigo de Barra (Gerar Codigo de Barra!)", "&Sair (Sair do Programa)"}));
    QCOMPARE(child<QWidget>(&m.w, "Panel1")->height(), 100);

    QStringList menus;
    // Separators are skipped. A submenu is written with its first entry after " > ".
    for (QAction *top : m.w.menuBar()->actions()) {
        QStringList entradas;
        for (QAction *a : top->menu()->actions()) {
            if (a->isSeparator())
                continue;
            QString t = a->text();
            if (a->menu())
                t += " > " + a->menu()->actions().first()->text();
            entradas << t;
        }
        menus << top->text() + ": " + entradas.join(" | ");
    }
    QCOMPARE(menus,
             (QStringList{
                 "&Arquivo: Logoff de: | Procurar Atualização | &Sair",
                 "Au&xiliar Administrativo: Relatórios Produtos | Relatórios Zoziru | Relatório "
                 "Ridovid | Relatório Comissão Vendedor | Fluxo de Caixa | Alterar Preço",
                 "Controle de Acesso: Controle de Usuarios | Alterar Senha | Permissão de Acesso",
                 "Produtos: Cadastro de Produto | Entrada Ridovid / Reposição | Alteração Preço",
                 "Ferramentas: Calculadora | Back-Up | Migrar Banco de Dados | Importar dados do "
                 "sistema anterior | Atualizar Programa > Atualizar Agora!",
                 "Configurações: Dados da Empresa | &Logo Marca | Logo Tela &Inicial | Impressora "
                 "Não Fiscal",
                 "&Cadastro: Cadastro de Vendedor | Cadastro de Cliente | Empresa | Fornecedor",
                 "Utilitários: Maps Google | Correios Encomenda | Calculadora",
                 "&Sair: Sair do Programa"}));
    // Before any supervisor logs in, the administrative menu is off.
    QVERIFY(!m.w.findChild<QMenu *>("AuxiliarAdministrativo1")->menuAction()->isEnabled());
}

// Each row pairs a tool button or action objectName with the registry key it must open. Some
// windows are reached from two controls, such as FluxoCaixa, AlterarPreco, Vendedores and
// CadastroCliente.
void TestMainWindow::everyEntryOpensItsWindow_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("janela");
    const QList<QPair<const char *, const char *>> casos = {
        {"btnVendedores", Janela::Vendedores},
        {"btnCadastroCliente", Janela::CadastroCliente},
        {"btnPedidoVenda", Janela::PedidoVenda},
        {"btnPesquisaGeral", Janela::PesquisaGeral},
        {"btnEmitirRecibo", Janela::EmitirRecibo},
        {"btnEmitirNP", Janela::EmitirNP},
        {"btnContasPagar", Janela::ContasPagar},
        {"btnContasReceber", Janela::ContasReceber},
        {"btnFluxoCaixa", Janela::FluxoCaixa},
        {"btnGeraCodigoBarra", Janela::GeraCodigoBarra},
        {"RelatoriosProdutos1", Janela::RelatoriosProdutos},
        {"RelatoriosZoziru1", Janela::RelatoriosZoziru},
        {"RelatorioRidovid1", Janela::RelatorioRidovid},
        {"RelatorioComissaoVendedor1", Janela::RelatorioComissao},
        {"FluxodeCaixa1", Janela::FluxoCaixa},
        {"AlterarPreco1", Janela::AlterarPreco},
        {"ControledeUsuarios1", Janela::ControleUsuarios},
        {"AlterarSenha1", Janela::AlterarSenha},
        {"CadastrodeProduto1", Janela::CadastroProduto},
        {"EntradaRidovidReposicao1", Janela::Reposicao},
        {"AlteracaoPreco1", Janela::AlterarPreco},
        {"BackUp1", Janela::BackUp},
        {"ImportarDadosAnteriores1", Janela::ImportarDados},
        {"MigrarBanco1", Janela::MigrarBanco},
        {"DadosdaEmpresa1", Janela::DadosEmpresa},
        {"LogoMarca1", Janela::LogoMarca},
        {"ImpressoraNaoFiscal1", Janela::ImpressoraNaoFiscal},
        {"CadastrodeVendedor1", Janela::Vendedores},
        {"CadastrodeCliente1", Janela::CadastroCliente},
        {"Empresa1", Janela::Empresa},
        {"Fornecedor1", Janela::Fornecedor},
        {"MapsGoogle1", Janela::MapsGoogle},
        {"CorreiosEncomenda1", Janela::CorreiosEncomenda},
    };
    // The control name doubles as the row name.
    for (const auto &c : casos)
        QTest::newRow(c.first) << QString::fromLatin1(c.first) << QString::fromLatin1(c.second);
}

void TestMainWindow::everyEntryOpensItsWindow()
{
    QFETCH(QString, control);
    QFETCH(QString, janela);
    QStringList abertas;
    QWidget *pai = nullptr;
    Menu m(*m_f);
    QVERIFY(m.ativar());
    // Every window gets a recorder, so a control routed to the wrong window shows up as a wrong
    // name instead of passing unseen.
    for (const char *nome : {Janela::Vendedores,
                             Janela::CadastroCliente,
                             Janela::PedidoVenda,
                             Janela::PesquisaGeral,
                             Janela::EmitirRecibo,
                             Janela::EmitirNP,
                             Janela::ContasPagar,
                             Janela::ContasReceber,
                             Janela::FluxoCaixa,
                             Janela::GeraCodigoBarra,
                             Janela::RelatoriosProdutos,
                             Janela::RelatoriosZoziru,
                             Janela::RelatorioRidovid,
                             Janela::RelatorioComissao,
                             Janela::AlterarPreco,
                             Janela::ControleUsuarios,
                             Janela::AlterarSenha,
                             Janela::CadastroProduto,
                             Janela::Reposicao,
                             Janela::Fornecedor,
                             Janela::BackUp,
                             Janela::ImportarDados,
                             Janela::MigrarBanco,
                             Janela::DadosEmpresa,
                             Janela::Empresa,
                             Janela::LogoMarca,
                             Janela::ImpressoraNaoFiscal,
                             Janela::MapsGoogle,
                             Janela::CorreiosEncomenda}) {
        const QString n = QLatin1String(nome);
        // abertas and pai are captured by reference; both outlive the click. n is copied per
        // window.
        m_f->registry.add(n, [&abertas, &pai, n](AppContext &, QWidget *parent) {
            abertas << n;
            pai = parent;
        });
    }
    // Buttons are clicked and actions triggered. Which one is used depends on whether a
    // QToolButton has that name.
    if (auto *b = m.w.findChild<QToolButton *>(control))
        QTest::mouseClick(b, Qt::LeftButton);
    else
        m.w.findChild<QAction *>(control)->trigger();
    QCOMPARE(abertas, QStringList{janela});
    // Each window must be opened with the main window as parent, and without any box.
    QCOMPARE(pai, &m.w);
    QVERIFY(m_f->dialogs.boxes().isEmpty());
}

// With no window registered for these two entries in this test, each one gives the same "not
// available" message, and the main window stays enabled.
void TestMainWindow::windowsNotYetThereSaySo()
{
    Menu m(*m_f);
    QVERIFY(m.ativar());
    QTest::mouseClick(m.botao("btnPedidoVenda"), Qt::LeftButton);
    m.acao("MapsGoogle1")->trigger();
    QCOMPARE(m_f->dialogs.texts(), QStringList(2, "Esta função ainda não está disponível."));
    QVERIFY(m.w.isEnabled());
}

void TestMainWindow::exits()
{
    {
        Menu m(*m_f);
        QSignalSpy fechado(&m.w, &TFormMenu::fechado);
        QVERIFY(m.ativar());
        // btnSair asks "DESEJA ENCERRAR O PROGRAMA?" under "SAIR". No keeps the program running,
        // as does No for SairdoPrograma1. Yes then emits fechado, after three boxes in all.
        m_f->dialogs.answerNo();
        QTest::mouseClick(m.botao("btnSair"), Qt::LeftButton);
        QCOMPARE(m_f->dialogs.boxes().last().text, QStringLiteral("DESEJA ENCERRAR O PROGRAMA?"));
        QCOMPARE(m_f->dialogs.boxes().last().caption, QStringLiteral("SAIR"));
        QCOMPARE(fechado.size(), 0);
        m_f->dialogs.answerNo();
        m.acao("SairdoPrograma1")->trigger();
        QCOMPARE(fechado.size(), 0);
        m_f->dialogs.answerYes();
        m.acao("SairdoPrograma1")->trigger();
        QCOMPARE(fechado.size(), 1);
        QCOMPARE(m_f->dialogs.boxes().size(), 3);
    }
    {
        Menu m(*m_f);
        QSignalSpy fechado(&m.w, &TFormMenu::fechado);
        QVERIFY(m.ativar());
        m_f->dialogs.answerYes();
        QTest::mouseClick(m.botao("btnSair"), Qt::LeftButton);
        QCOMPARE(fechado.size(), 1);
    }
    // Cleared so that the loop below can require that no box appears.
    m_f->dialogs.clear();
    // The Sair1 action and the window's close box both end the program without asking. The empty
    // string picks close(), because *semPergunta is then the terminating zero.
    for (const char *semPergunta : {"Sair1", ""}) {
        Menu m(*m_f);
        QSignalSpy fechado(&m.w, &TFormMenu::fechado);
        QVERIFY(m.ativar());
        if (*semPergunta)
            m.acao(semPergunta)->trigger();
        else
            m.w.close(); // the close box
        QCOMPARE(fechado.size(), 1);
        QVERIFY(m_f->dialogs.boxes().isEmpty());
    }
}

// The LogoMarca window runs with the skin switched off, and the skin comes back afterwards even
// when the window throws. The thrown StoreError text is shown as a message.
void TestMainWindow::logoMarcaSwitchesTheSkinOff()
{
    Theme::install();
    Menu m(*m_f);
    QVERIFY(m.ativar());
    QVERIFY(Theme::isActive());
    m.acao("LogoMarca1")->trigger(); // nothing there yet: the skin is left alone
    QVERIFY(Theme::isActive());
    bool durante = true;
    m_f->registry.add(Janela::LogoMarca, [&](AppContext &, QWidget *) {
        durante = Theme::isActive();
        throw StoreError("tabela logo.db indisponível");
    });
    m.acao("LogoMarca1")->trigger();
    QVERIFY(!durante);
    QVERIFY(Theme::isActive());
    QCOMPARE(m_f->dialogs.lastText(), QStringLiteral("tabela logo.db indisponível"));
}

// The picture named in logo.db is loaded at login at its own 120×80 size, even in a 1000×700
// window, with no box.
void TestMainWindow::backgroundPictureFromTheStore()
{
    const QString arquivo = m_f->programDir.filePath("fundo.bmp");
    QImage img(120, 80, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    QVERIFY(img.save(arquivo));
    m_f->store.insert("logo.db", {{"LogoCaminho", arquivo}});
    Menu m(*m_f);
    m.w.resize(1000, 700);
    QVERIFY(m.ativar());
    QCOMPARE(child<QLabel>(&m.w, "Image1")->pixmap().size(), QSize(120, 80));
    QVERIFY(m_f->dialogs.boxes().isEmpty());
}

// A missing picture gives one error box naming the path. Login and reminders have already run,
// since the due-today bill opened the panel.
void TestMainWindow::unreadableBackgroundPicture()
{
    contas(*m_f, {{0, false, 5}});
    const QString arquivo = m_f->programDir.filePath("sumiu.jpg");
    m_f->store.insert("logo.db", {{"LogoCaminho", arquivo}});
    Menu m(*m_f);
    QVERIFY(m.ativar());
    QCOMPARE(m_f->dialogs.boxes().size(), 1);
    QCOMPARE(m_f->dialogs.boxes().first().function, QStringLiteral("error"));
    QVERIFY(m_f->dialogs.lastText().contains(arquivo));
    // The login and the reminders ran before.
    QVERIFY(!m.painel("Paviso")->isHidden());
    QCOMPARE(m_f->session.login(), QStringLiteral("SUP"));
}

// LogoTelaInicial1 opens Panel5. Button2 asks for a file, stores its path in logo, shows the
// picture and echoes the path in DBEdit1.
void TestMainWindow::backgroundPicturePanel()
{
    Menu m(*m_f);
    QVERIFY(m.ativar());
    const QPixmap antes = child<QLabel>(&m.w, "Image1")->pixmap();
    m.acao("LogoTelaInicial1")->trigger();
    QVERIFY(!m.painel("Panel5")->isHidden());

    // An empty answer cancels the file dialog: nothing is stored and the pixmap keeps its
    // cacheKey.
    m_f->dialogs.answer(QString()); // the operator cancels the picture dialog
    QTest::mouseClick(child<QPushButton>(&m.w, "Button2"), Qt::LeftButton);
    QCOMPARE(m_f->dialogs.boxes().last().function, QStringLiteral("openFile"));
    QVERIFY(m_f->store.scalar("select count(*) from logo").toInt() == 0);
    QCOMPARE(child<QLabel>(&m.w, "Image1")->pixmap().cacheKey(), antes.cacheKey());

    const QString arquivo = m_f->programDir.filePath("logo.jpg");
    QImage img(64, 48, QImage::Format_RGB32);
    img.fill(Qt::red);
    QVERIFY(img.save(arquivo, "JPG"));
    m_f->dialogs.answer(arquivo);
    QTest::mouseClick(child<QPushButton>(&m.w, "Button2"), Qt::LeftButton);
    QCOMPARE(m_f->store.scalar("select LogoCaminho from logo").toString(), arquivo);
    QCOMPARE(child<QLabel>(&m.w, "Image1")->pixmap().size(), QSize(64, 48));
    QCOMPARE(child<QLineEdit>(&m.w, "DBEdit1")->text(), arquivo);

    // A path typed by hand is saved by "Salvar e Fechar ...".
    auto *edit = child<QLineEdit>(&m.w, "DBEdit1");
    edit->clear();
    QTest::keyClicks(edit, "\\\\Servidor\\logo.bmp");
    // SpeedButton10 saves the typed path and closes the panel. The count stays 1, so the row is
    // replaced, not added.
    QTest::mouseClick(child<QPushButton>(&m.w, "SpeedButton10"), Qt::LeftButton);
    QVERIFY(m.painel("Panel5")->isHidden());
    QCOMPARE(m_f->store.scalar("select count(*) from logo").toInt(), 1);
    QCOMPARE(m_f->store.scalar("select LogoCaminho from logo").toString(),
             QStringLiteral("\\\\Servidor\\logo.bmp"));
}

void TestMainWindow::calculatorAndUpdater()
{
    // PATH points at an empty temporary directory, so no calculator is found. The scope guard
    // restores PATH even when a check returns early.
    QTemporaryDir bin;
    const QByteArray pathAntes = qgetenv("PATH");
    auto restaura = qScopeGuard([&] { qputenv("PATH", pathAntes); });
    QList<QPair<QString, QString>> iniciados;
    Menu m(*m_f);
    // The launcher is replaced by a recorder, so nothing is really started.
    m.w.setLauncher([&](const QString &p, const QString &dir) {
        iniciados << qMakePair(p, dir);
        return true;
    });

    qputenv("PATH", bin.path().toLocal8Bit());
    m.acao("Calculadora1")->trigger();
    QCOMPARE(iniciados.size(), 0);
    QVERIFY(m_f->dialogs.lastText().startsWith("Nenhuma calculadora foi encontrada"));

    const QString calc = bin.filePath("galculator");
    QFile f(calc);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::ExeOwner | QFile::WriteOwner);
    // Once an executable galculator is in PATH, Calculadora2 launches it.
    m.acao("Calculadora2")->trigger();
    QCOMPARE(iniciados.size(), 1);
    QCOMPARE(iniciados.first().first, calc);

    m_f->dialogs.clear();
    // With no Atualizar in the program directory, nothing is launched and a message names it.
    m.acao("AtualizarAgora1")->trigger();
    QCOMPARE(iniciados.size(), 1);
    QVERIFY(m_f->dialogs.lastText().contains("Atualizar"));
    const QString updater = m_f->programDir.filePath("Atualizar");
    QFile u(updater);
    QVERIFY(u.open(QIODevice::WriteOnly));
    u.write("#!/bin/sh\n");
    u.close();
    u.setPermissions(QFile::ReadOwner | QFile::ExeOwner | QFile::WriteOwner);
    // Once the file exists, ProcurarAtualizacao1 launches it with the program directory as its
    // working directory.
    m.acao("ProcurarAtualizacao1")->trigger();
    QCOMPARE(iniciados.size(), 2);
    QCOMPARE(iniciados.last(), qMakePair(updater, m_f->programDir.path()));
    // Since the clear, only the missing-updater message was shown.
    QCOMPARE(m_f->dialogs.boxes().size(), 1);
}

// While BackUp runs, both the context connection and a table opened elsewhere must be closed.
void TestMainWindow::backupClosesEveryConnectionFirst()
{
    Menu m(*m_f);
    QVERIFY(m.ativar());
    Table aberta(m_f->store.db(), "tbCliente.DB");
    aberta.open();
    bool fechadas = false;
    m_f->registry.add(Janela::BackUp, [&](AppContext &ctx, QWidget *) {
        fechadas = !ctx.db.isOpen() && !aberta.isOpen();
    });
    m.acao("BackUp1")->trigger();
    QVERIFY(fechadas);
    // Back from the backup, the main window works on its tables again.
    m.acao("PermissaodeAcesso1")->trigger();
    QTest::mouseClick(child<QPushButton>(&m.w, "BtnSalvarTestar"), Qt::LeftButton);
    QVERIFY(m_f->dialogs.boxes().isEmpty());
    QCOMPARE(m_f->store.scalar("select count(*) from checkbox").toInt(), 1);
}

// With no users, activation asks for a supervisor password twice, before the login. Answers are
// taken in queue order. "Segredo" then "outra" do not match, which gives a message. A blank answer
// gives a message after one prompt. "segredo" twice is accepted. The result is one SUP row, status
// "S", hashed.
void TestMainWindow::firstRunAsksForTheSupervisorPassword()
{
    ShellFixture vazio;
    Menu m(vazio);
    vazio.dialogs.answer(QStringLiteral("Segredo"));
    vazio.dialogs.answer(QStringLiteral("outra")); // does not match: asked again
    vazio.dialogs.answer(QString());               // blank: asked again
    vazio.dialogs.answer(QStringLiteral("segredo"));
    vazio.dialogs.answer(QStringLiteral("segredo"));
    QVERIFY(m.ativar("sup", "segredo"));
    QCOMPARE(vazio.session.login(), QStringLiteral("SUP"));
    QStringList prompts;
    for (const auto &b : vazio.dialogs.boxes())
        prompts << b.function;
    QCOMPARE(prompts,
             (QStringList{"prompt", "prompt", "message", "prompt", "message", "prompt", "prompt"}));
    const QString senha = vazio.store.scalar("select SENHA from USUARIOS").toString();
    QVERIFY(Passwords::isHashed(senha));
    QVERIFY(Passwords::check("segredo", senha));
    QCOMPARE(vazio.store.scalar("select count(*) from USUARIOS").toInt(), 1);
    QCOMPARE(vazio.store.scalar("select STATUS from USUARIOS").toString(), QStringLiteral("S"));

    // Asked only while there is no user.
    Menu outra(vazio);
    QVERIFY(outra.ativar("sup", "segredo"));
}

void TestMainWindow::firstRunGivenUpEndsTheProgram()
{
    ShellFixture vazio;
    Menu m(vazio);
    QSignalSpy fechado(&m.w, &TFormMenu::fechado);
    // A null answer cancels the first prompt, which ends the program and creates no user.
    vazio.dialogs.answer(QVariant()); // Cancel
    m.w.FormActivate();
    QCOMPARE(fechado.size(), 1);
    QCOMPARE(vazio.store.scalar("select count(*) from USUARIOS").toInt(), 0);
    QVERIFY(!vazio.session.loggedIn());
}

// Logging in and opening windows with the keyboard alone: the button bar by Tab and Space,
// a menu by its Alt letter, a menu with no letter of its own by the arrows from another.
void TestMainWindow::keyboardOnly()
{
    // Only these four windows are recorded. The other entries are not used here.
    QStringList abertas;
    for (const char *nome : {Janela::PedidoVenda, Janela::RelatoriosProdutos,
                             Janela::CadastroProduto, Janela::Vendedores}) {
        const QString n = QLatin1String(nome);
        m_f->registry.add(n, [&abertas, n](AppContext &, QWidget *) { abertas << n; });
    }
    Menu m(*m_f);
    auto script = roteiroLogin(m.login, {loginPeloTeclado(m.login, "sup", "sup")});
    // Showing the window brings up the login, and the keyboard script answers it. QTRY_VERIFY
    // waits for the script to end.
    m.w.show();
    QTRY_VERIFY(script->finished());
    QVERIFY(!script->released());
    QCOMPARE(m_f->session.login(), QStringLiteral("SUP"));
    QVERIFY(Gui::showActive(m.w));

    // Tab walks the button bar; Space presses the button.
    QCOMPARE(Gui::focusedName(), QStringLiteral("btnVendedores"));
    Gui::key(Qt::Key_Space);
    // Two Tabs pass over btnCadastroCliente to btnPedidoVenda.
    Gui::key(Qt::Key_Tab);
    Gui::key(Qt::Key_Tab);
    QCOMPARE(Gui::focusedName(), QStringLiteral("btnPedidoVenda"));
    Gui::key(Qt::Key_Space);
    QCOMPARE(abertas, (QStringList{Janela::Vendedores, Janela::PedidoVenda}));

    // "Au&xiliar Administrativo" opens on its first entry.
    Gui::key(Qt::Key_X, Qt::AltModifier);
    QVERIFY(QApplication::activePopupWidget());
    Gui::key(Qt::Key_Return);
    QCOMPARE(abertas.last(), QString::fromLatin1(Janela::RelatoriosProdutos));

    // "Produtos" has no letter: from "&Arquivo", three menus to the right.
    Gui::key(Qt::Key_A, Qt::AltModifier);
    // Right moves Arquivo → Auxiliar Administrativo → Controle de Acesso → Produtos.
    for (int i = 0; i < 3; ++i)
        Gui::key(Qt::Key_Right);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QCOMPARE(menu->objectName(), QStringLiteral("Produtos1"));
    Gui::key(Qt::Key_Return);
    QCOMPARE(abertas.last(), QString::fromLatin1(Janela::CadastroProduto));
    // Four windows opened, and the last Return closed the menu.
    QCOMPARE(abertas.size(), 4);
    QVERIFY(!QApplication::activePopupWidget());
    QVERIFY2(m_f->semSurpresas(), qPrintable(m_f->surpresas()));
}

// Provides main for TestMainWindow. The moc include is needed for the Q_OBJECT class declared
// here.
QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"

/*
 * Checks that a stored row of permission flags hides or disables main-window controls for
 * secondary users, while the user SUP keeps every control. Each test gets a fresh ShellFixture
 * with four users, may write a Checkbox.db row through permissoes, then opens a Menu and logs in
 * with logar. The estado helper reads whether a named control is shown and enabled, trying a menu
 * first, then an action, then any widget. Several tests drive the permission panel's boxes and
 * buttons and read the saved row back through the fixture's store.
 */
#include "ShellFixture.h"

#include "Formats.h"
#include "Permissions.h"
#include "TFormMenu.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QTest>

namespace
{

// What the operator sees of a control: shown, and enabled.
struct Estado {
    bool mostrado;
    bool habilitado;
};

// A submenu reports through its menuAction, which is what its parent menu shows. Plain widgets use
// isHidden, which reflects only the widget's own hidden flag and not that of its ancestors. A name
// that matches nothing stops the whole run with qFatal rather than failing one test.
Estado estado(QWidget *w, const QString &name)
{
    if (auto *m = w->findChild<QMenu *>(name))
        return {m->menuAction()->isVisible(), m->menuAction()->isEnabled()};
    if (auto *a = w->findChild<QAction *>(name))
        return {a->isVisible(), a->isEnabled()};
    if (auto *c = w->findChild<QWidget *>(name))
        return {!c->isHidden(), c->isEnabled()};
    qFatal("controle %s não encontrado", qPrintable(name));
}

// Controls no permission ever touches.
const QStringList kSempre = {
    "btnCadastroCliente", "btnPedidoVenda", "btnGeraCodigoBarra", "btnSair",
    "Utilitarios1",       "AlterarSenha1",  "Arquivo1",           "ControledeAcesso1"};

// Members are built in declaration order, so login exists before the main window receives it. Both
// windows share the one fixture's context and registry.
struct Menu {
    explicit Menu(ShellFixture &f) : f(f), login(f.ctx), w(f.ctx, f.registry, login) { w.show(); }
    void logar(const QString &nome, const QString &senha)
    {
        login.show();
        digitarLogin(login, nome, senha);
        // The login window closing is what counts as a successful login. A QVERIFY failure here
        // returns only from logar, though the failure is still recorded for the running test.
        QVERIFY(!login.isVisible());
    }
    ShellFixture &f;
    TFLogin login;
    TFormMenu w;
};

// Writes one row with a column for every permission field: "False" for fields in the
// comma-separated list and "True" for all the others. For example, "02,11" gives False in columns
// 02 and 11 and True everywhere else.
void permissoes(ShellFixture &f, const QString &falsos)
{
    QVariantMap row;
    for (const auto &e : Permissions::entries())
        row.insert(e.field, falsos.split(',').contains(e.field) ? "False" : "True");
    f.store.insert("Checkbox.db", row);
}

} // namespace

class TestPermissions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Formats::installBrazilianLocale(); }
    void init()
    {
        // Each test gets its own fixture, so no stored row or user carries over; cleanup destroys
        // it.
        m_f = std::make_unique<ShellFixture>();
        // Each password is the user's name in lower case, so SUP logs in with "sup", as the tests
        // type it.
        for (const char *u : {"SUP", "ANA", "SUPERVISOR", "BIA"})
            m_f->usuario(u, QString::fromLatin1(u).toLower(), "S", true);
    }
    void cleanup() { m_f.reset(); }

    void secondaryUser_data();
    void secondaryUser();
    void supervisorSeesEverything();
    void emptyTableGrantsEverything();
    void panelSavesAndTestsOnTheSupervisorsWindow();
    void cadastroAtendentesChangesNothing();
    void changesReachASecondaryUserAtTheNextLogin();
    void logoffHidesThePanel();

private:
    std::unique_ptr<ShellFixture> m_f;
};

// Each row names a field, the control it gates, and whether denying it hides or disables that
// control. Field 07 gates no control and is only stored.
void TestPermissions::secondaryUser_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("controle");
    QTest::addColumn<QString>("efeito"); // "oculta", "desabilita" or "" (stored only)
    QTest::newRow("01 Fluxo de Caixa") << "01"
                                       << "btnFluxoCaixa"
                                       << "oculta";
    QTest::newRow("02 Contas a Pagar") << "02"
                                       << "btnContasPagar"
                                       << "desabilita";
    QTest::newRow("03 Contas à Receber") << "03"
                                         << "btnContasReceber"
                                         << "desabilita";
    QTest::newRow("04 Emitir Recibo") << "04"
                                      << "btnEmitirRecibo"
                                      << "desabilita";
    QTest::newRow("05 Emitir NP") << "05"
                                  << "btnEmitirNP"
                                  << "desabilita";
    QTest::newRow("06 Vendedores") << "06"
                                   << "btnVendedores"
                                   << "desabilita";
    QTest::newRow("07 Cadastro Atendentes") << "07"
                                            << ""
                                            << "";
    QTest::newRow("09 Cadastro de Produto") << "09"
                                            << "CadastrodeProduto1"
                                            << "desabilita";
    QTest::newRow("10 Reposição") << "10"
                                  << "EntradaRidovidReposicao1"
                                  << "desabilita";
    QTest::newRow("11 Menu Cadastro") << "11"
                                      << "Cadastro1"
                                      << "oculta";
    QTest::newRow("12 Menu Produtos") << "12"
                                      << "Produtos1"
                                      << "oculta";
    QTest::newRow("13 Configurações") << "13"
                                      << "Configuracoes1"
                                      << "oculta";
    QTest::newRow("14 Ferramentas") << "14"
                                    << "Ferramentas1"
                                    << "oculta";
    QTest::newRow("15 Pesquisa Geral") << "15"
                                       << "btnPesquisaGeral"
                                       << "desabilita";
}

// Denies only the row's field, then logs in as ANA and then as SUPERVISOR. The target control must
// be hidden or disabled, every other gated control shown and enabled, the administration items
// withheld, and the kSempre controls untouched. Logging in as SUP afterwards must restore
// everything.
void TestPermissions::secondaryUser()
{
    QFETCH(QString, campo);
    QFETCH(QString, controle);
    QFETCH(QString, efeito);
    // The main window's table of entries says what each permission gates.
    const auto gate = std::find_if(Permissions::entries().begin(), Permissions::entries().end(),
                                   [&](const Permissions::Entry &e) { return e.field == campo; });
    QVERIFY(gate != Permissions::entries().end());
    QCOMPARE(gate->control, controle);
    // "oculta" maps to Show, "desabilita" to Enable, and the empty word to None.
    QCOMPARE(gate->effect, efeito == "oculta"       ? Permissions::Effect::Show
                           : efeito == "desabilita" ? Permissions::Effect::Enable
                                                    : Permissions::Effect::None);
    permissoes(*m_f, campo);
    Menu m(*m_f);
    for (const QString &nome : {QStringLiteral("ana"), QStringLiteral("supervisor")}) {
        m.logar(nome, nome);
        for (const auto &e : Permissions::entries()) {
            // Entries with no control, such as 07, have nothing to look up.
            if (e.control.isEmpty())
                continue;
            const Estado s = estado(&m.w, e.control);
            // For row 02, btnContasPagar is the target: it must stay shown but read disabled.
            // btnFluxoCaixa, in the same pass, must be both shown and enabled.
            const bool alvo = e.control == controle;
            QVERIFY2(s.mostrado == !(alvo && efeito == "oculta"), qPrintable(e.control));
            // A hidden action also reads as disabled: only a shown one is checked for it.
            if (s.mostrado)
                QVERIFY2(s.habilitado == !(alvo && efeito == "desabilita"), qPrintable(e.control));
        }
        // Whatever the permissions, a secondary user never administers.
        QVERIFY(!estado(&m.w, "ControledeUsuarios1").mostrado);
        QVERIFY(!estado(&m.w, "PermissaodeAcesso1").mostrado);
        QVERIFY(!estado(&m.w, "MigrarBanco1").mostrado);
        // This item only has to be disabled, not hidden.
        QVERIFY(!estado(&m.w, "AuxiliarAdministrativo1").habilitado);
        for (const QString &c : kSempre) {
            QVERIFY2(estado(&m.w, c).mostrado, qPrintable(c));
            QVERIFY2(estado(&m.w, c).habilitado, qPrintable(c));
        }
    }

    // Logoff, and the supervisor has it all back.
    m.logar("sup", "sup");
    for (const auto &e : Permissions::entries()) {
        if (e.control.isEmpty())
            continue;
        QVERIFY2(estado(&m.w, e.control).mostrado, qPrintable(e.control));
        QVERIFY2(estado(&m.w, e.control).habilitado, qPrintable(e.control));
    }
    QVERIFY(estado(&m.w, "ControledeUsuarios1").mostrado);
    QVERIFY(estado(&m.w, "PermissaodeAcesso1").mostrado);
    QVERIFY(estado(&m.w, "MigrarBanco1").mostrado);
    QVERIFY(estado(&m.w, "AuxiliarAdministrativo1").habilitado);
}

// Every field is denied, and BIA is checked to be restricted. SUP, logging in on the same window,
// must still get every gated control despite the all-False row.
void TestPermissions::supervisorSeesEverything()
{
    permissoes(*m_f, "01,02,03,04,05,06,07,09,10,11,12,13,14,15");
    Menu m(*m_f);
    m.logar("bia", "bia");
    QVERIFY(!estado(&m.w, "Cadastro1").mostrado);
    QVERIFY(!estado(&m.w, "btnContasPagar").habilitado);
    m.logar("sup", "sup");
    for (const auto &e : Permissions::entries()) {
        if (e.control.isEmpty())
            continue;
        QVERIFY2(estado(&m.w, e.control).mostrado && estado(&m.w, e.control).habilitado,
                 qPrintable(e.control));
    }
}

// With no Checkbox row stored, a secondary user gets every gated control, but user administration
// stays hidden.
void TestPermissions::emptyTableGrantsEverything()
{
    Menu m(*m_f);
    m.logar("ana", "ana");
    for (const auto &e : Permissions::entries()) {
        if (e.control.isEmpty())
            continue;
        QVERIFY2(estado(&m.w, e.control).mostrado && estado(&m.w, e.control).habilitado,
                 qPrintable(e.control));
    }
    QVERIFY(!estado(&m.w, "ControledeUsuarios1").mostrado);
}

// Opening the panel swaps it in for Image1. Saving with boxes 14 and 02 cleared writes a single
// row and applies it to this window at once. Leaving the panel restores full rights. A second save
// must update that same row, and no message box may appear at any point.
void TestPermissions::panelSavesAndTestsOnTheSupervisorsWindow()
{
    Menu m(*m_f);
    m.logar("sup", "sup");
    m.w.findChild<QAction *>("PermissaodeAcesso1")->trigger();
    QVERIFY(!m.w.findChild<QWidget *>("Pan_premissao")->isHidden());
    QVERIFY(m.w.findChild<QWidget *>("Image1")->isHidden());
    // An empty table grants everything, and the boxes say so.
    for (const auto &e : Permissions::entries())
        QVERIFY(child<QCheckBox>(&m.w, qPrintable("CheckBox" + e.field))->isChecked());
    QCOMPARE(child<QCheckBox>(&m.w, "CheckBox14")->text(), QStringLiteral("Menu Ferramentas"));

    Gui::click(m.w, "CheckBox14");
    Gui::click(m.w, "CheckBox02");
    QTest::mouseClick(child<QPushButton>(&m.w, "BtnSalvarTestar"), Qt::LeftButton);
    QVERIFY(!estado(&m.w, "Ferramentas1").mostrado);
    QVERIFY(!estado(&m.w, "btnContasPagar").habilitado);
    // Columns are named by field number and so are quoted in SQL. A count of 1 shows the save
    // wrote exactly one row.
    QCOMPARE(m_f->store.scalar("select count(*) from Checkbox").toInt(), 1);
    QCOMPARE(m_f->store.scalar("select \"14\" from Checkbox").toString(), QStringLiteral("False"));
    QCOMPARE(m_f->store.scalar("select \"02\" from Checkbox").toString(), QStringLiteral("False"));
    QCOMPARE(m_f->store.scalar("select \"11\" from Checkbox").toString(), QStringLiteral("True"));
    // The supervisor keeps his own rights meanwhile.
    QVERIFY(estado(&m.w, "ControledeUsuarios1").mostrado);

    // Leaving the panel undoes the trial restrictions, so Ferramentas1 and btnContasPagar come
    // back.
    QTest::mouseClick(child<QPushButton>(&m.w, "BtnSairPermissao"), Qt::LeftButton);
    QVERIFY(m.w.findChild<QWidget *>("Pan_premissao")->isHidden());
    QVERIFY(!m.w.findChild<QWidget *>("Image1")->isHidden());
    QVERIFY(estado(&m.w, "Ferramentas1").mostrado);
    QVERIFY(estado(&m.w, "btnContasPagar").habilitado);

    // Saved once more: still one row, read back into the boxes.
    m.w.findChild<QAction *>("PermissaodeAcesso1")->trigger();
    // Reopening reads the saved row back into the boxes, so 14 starts unchecked; one click sets it
    // to True again.
    QVERIFY(!child<QCheckBox>(&m.w, "CheckBox14")->isChecked());
    Gui::click(m.w, "CheckBox14");
    QTest::mouseClick(child<QPushButton>(&m.w, "BtnSalvarTestar"), Qt::LeftButton);
    QCOMPARE(m_f->store.scalar("select count(*) from Checkbox").toInt(), 1);
    QCOMPARE(m_f->store.scalar("select \"14\" from Checkbox").toString(), QStringLiteral("True"));
    QVERIFY(m_f->dialogs.boxes().isEmpty());
}

// Denying 07 is stored as False, but with no control behind it, ANA still sees every gated control
// shown and enabled.
void TestPermissions::cadastroAtendentesChangesNothing()
{
    Menu m(*m_f);
    m.logar("sup", "sup");
    m.w.findChild<QAction *>("PermissaodeAcesso1")->trigger();
    Gui::click(m.w, "CheckBox07");
    QTest::mouseClick(child<QPushButton>(&m.w, "BtnSalvarTestar"), Qt::LeftButton);
    QCOMPARE(m_f->store.scalar("select \"07\" from Checkbox").toString(), QStringLiteral("False"));
    m.logar("ana", "ana");
    for (const auto &e : Permissions::entries()) {
        if (e.control.isEmpty())
            continue;
        QVERIFY2(estado(&m.w, e.control).mostrado && estado(&m.w, e.control).habilitado,
                 qPrintable(e.control));
    }
}

// A row written while ANA is logged in changes nothing until her next login, so permissions take
// effect only at login.
void TestPermissions::changesReachASecondaryUserAtTheNextLogin()
{
    Menu m(*m_f);
    m.logar("ana", "ana");
    QVERIFY(estado(&m.w, "Cadastro1").mostrado);
    permissoes(*m_f, "11"); // saved elsewhere while ANA works
    QVERIFY(estado(&m.w, "Cadastro1").mostrado);
    m.logar("ana", "ana");
    QVERIFY(!estado(&m.w, "Cadastro1").mostrado);
}

// Opens both the permission panel and Panel5, then logs off. ANA then logs in through the scripted
// step, after which both panels must be hidden and Image1 shown again.
void TestPermissions::logoffHidesThePanel()
{
    Menu m(*m_f);
    m.logar("sup", "sup");
    m.w.findChild<QAction *>("PermissaodeAcesso1")->trigger();
    QVERIFY(!m.w.findChild<QWidget *>("Pan_premissao")->isHidden());
    // The background-picture panel belongs to "Configurações", which may be denied.
    m.w.findChild<QAction *>("LogoTelaInicial1")->trigger();
    QVERIFY(!m.w.findChild<QWidget *>("Panel5")->isHidden());
    // The step types ANA's credentials when the login window comes up during logoff; finished()
    // confirms that step ran.
    auto script = roteiroLogin(m.login, {[&] { digitarLogin(m.login, "ana", "ana"); }});
    m.w.findChild<QAction *>("Logoffde1")->trigger();
    QVERIFY(script->finished());
    QVERIFY(m.w.findChild<QWidget *>("Pan_premissao")->isHidden());
    QVERIFY(m.w.findChild<QWidget *>("Panel5")->isHidden());
    QVERIFY(!m.w.findChild<QWidget *>("Image1")->isHidden());
}

QTEST_MAIN(TestPermissions)
#include "test_permissions.moc"

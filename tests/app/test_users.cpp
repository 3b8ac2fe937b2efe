/*
 * Tests the user register window, the password-change window and logging in with the result.
 * Before each test, init builds a fresh ShellFixture with two users, SUP and ANA; cleanup destroys
 * it, so no test sees another's rows, clock or dialog log. Each test drives widgets by object name
 * through the Gui helpers and reads the outcome two ways: straight from the USUARIOS table through
 * linha, and from the message boxes the fixture's scripted dialogs record. Those dialogs are told
 * their answer before the click that opens them. The fixture's clock sets every date the windows
 * show or store.
 */
#include "ShellFixture.h"

#include "Formats.h"
#include "Query.h"
#include "TFAlteraSenha.h"
#include "TFUsuarios.h"
#include "Table.h"

#include <QCheckBox>
#include <QLabel>
#include <QTest>
#include <QToolButton>

namespace
{

// Returns the first row for the login as a map keyed by upper-cased column name, so lookups such
// as "NOME" work however the driver cases the names. An empty map means no such row, which the
// delete tests rely on.
QVariantMap linha(ShellFixture &f, const QString &login)
{
    Query q(f.store.db(), "select * from USUARIOS where LOGIN = :l");
    q.bind("l", login);
    q.open();
    QVariantMap m;
    if (q.isEmpty())
        return m;
    for (const QString &c : q.fieldNames())
        m.insert(c.toUpper(), q.valueAt(0, c));
    return m;
}

} // namespace

// Qt Test calls init and cleanup around every test function and every data row, so each case
// starts from the same two users.
class TestUsers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Formats::installBrazilianLocale(); }
    void init()
    {
        m_f = std::make_unique<ShellFixture>();
        m_f->usuario("SUP", "sup", "S", true);
        m_f->usuario("ANA", "ana", "S", true);
    }
    void cleanup() { m_f.reset(); }

    void supervisorRowIsProtected();
    void newUserIsStoredWithHashedPassword();
    void editingDatesTheChangeAndKeepsThePassword();
    void bloqueadoWritesTheStatus();
    void deleteAsksFirst();
    void duplicateLoginIsRefused();
    void passwordChange_data();
    void passwordChange();
    void emptyNewPasswordIsAcceptedButCannotLogIn();
    void keyboardOnlyNewUser();
    void keyboardOnlyPasswordChange();
    void closingWithAChangeAsks_data();
    void closingWithAChangeAsks();

private:
    std::unique_ptr<ShellFixture> m_f;
};

void TestUsers::supervisorRowIsProtected()
{
    // The window opens on SUP's row, where Gravar stays disabled until something is edited.
    TFUsuarios w(m_f->ctx);
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("Cadastro de Usuários..."));
    QVERIFY(!(w.windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!child<QPushButton>(&w, "btnGravar")->isEnabled());
    QCOMPARE(child<QLineEdit>(&w, "EditLogin")->text(), QStringLiteral("SUP"));
    QVERIFY(!child<QLineEdit>(&w, "EditLogin")->isEnabled());
    QVERIFY(!child<QPushButton>(&w, "btnExcluir")->isEnabled());
    QVERIFY(child<QLabel>(&w, "LabelSup")->isVisible());
    QCOMPARE(child<QLabel>(&w, "LabelSup")->text(),
             QStringLiteral("Esse Usuario não pode ser deletado Administrador do Sistema!"));
    QVERIFY(!child<QCheckBox>(&w, "CheckBloqueado")->isVisible());

    // On ANA's row the supervisor's protections lift: the login can be edited, the row can be
    // deleted, and Bloqueado shows.
    Gui::click(w, "nbNext");
    QCOMPARE(child<QLineEdit>(&w, "EditLogin")->text(), QStringLiteral("ANA"));
    QVERIFY(child<QLineEdit>(&w, "EditLogin")->isEnabled());
    QVERIFY(child<QPushButton>(&w, "btnExcluir")->isEnabled());
    QVERIFY(!child<QLabel>(&w, "LabelSup")->isVisible());
    QVERIFY(child<QCheckBox>(&w, "CheckBloqueado")->isVisible());

    // Back on SUP, delete is disabled again, so the protection follows the row and is not a
    // one-time state.
    Gui::click(w, "nbPrior");
    QVERIFY(!child<QPushButton>(&w, "btnExcluir")->isEnabled());
    // Novo leaves the supervisor's row: the new one may be anything.
    Gui::click(w, "btnNovo");
    QVERIFY(child<QLineEdit>(&w, "EditLogin")->isEnabled());
    QVERIFY(child<QCheckBox>(&w, "CheckBloqueado")->isVisible());
    // None of these moves opened a message box.
    QVERIFY(m_f->dialogs.boxes().isEmpty());
}

void TestUsers::newUserIsStoredWithHashedPassword()
{
    TFUsuarios w(m_f->ctx);
    w.show();
    Gui::click(w, "btnNovo");
    QVERIFY(child<QPushButton>(&w, "btnGravar")->isEnabled());
    // The inclusion date is the fixture clock's date in dd/MM/yyyy.
    QCOMPARE(child<QLabel>(&w, "EditDtInc")->text(), QStringLiteral("16/12/2026"));
    Gui::typeInto(w, "EditNome", "joão da silva");
    Gui::typeInto(w, "EditLogin", "joao");
    Gui::typeInto(w, "EditSenha", "SeCrEt");
    // The boxes fold case as typed: name and login to upper case, the password to lower case, so
    // "SeCrEt" becomes "secret".
    QCOMPARE(child<QLineEdit>(&w, "EditNome")->text(), QStringLiteral("JOÃO DA SILVA"));
    QCOMPARE(child<QLineEdit>(&w, "EditLogin")->text(), QStringLiteral("JOAO"));
    QCOMPARE(child<QLineEdit>(&w, "EditSenha")->text(), QStringLiteral("secret"));
    QCOMPARE(child<QLineEdit>(&w, "EditSenha")->echoMode(), QLineEdit::Password);
    Gui::click(w, "btnGravar");
    QVERIFY(m_f->dialogs.boxes().isEmpty());

    const QVariantMap r = linha(*m_f, "JOAO");
    QCOMPARE(r.value("NOME").toString(), QStringLiteral("JOÃO DA SILVA"));
    QCOMPARE(r.value("STATUS").toString(), QStringLiteral("S"));
    // A new row gets DT_INC but no DT_ALT; only later edits set DT_ALT.
    QCOMPARE(r.value("DT_INC").toDate(), QDate(2026, 12, 16));
    QVERIFY(r.value("DT_ALT").isNull());
    QVERIFY(Passwords::isHashed(r.value("SENHA").toString()));
    QVERIFY(Passwords::check("secret", r.value("SENHA").toString()));
    // The password box is emptied after the save.
    QCOMPARE(child<QLineEdit>(&w, "EditSenha")->text(), QString());

    // The new user can log in.
    TFLogin login(m_f->ctx);
    login.show();
    // The login typed in lower case ("joao") matches the upper-cased stored login.
    digitarLogin(login, "joao", "secret");
    QVERIFY(login.logado());
}

void TestUsers::editingDatesTheChangeAndKeepsThePassword()
{
    TFUsuarios w(m_f->ctx);
    w.show();
    Gui::click(w, "nbNext");
    // The clock moves after reaching ANA and before the edit. The label then shows 05/01/2027, so
    // the change date comes from the moment of the edit.
    m_f->clock.set(QDateTime(QDate(2027, 1, 5), QTime(10, 0)));
    Gui::typeInto(w, "EditNome", "ana maria");
    QVERIFY(child<QPushButton>(&w, "btnGravar")->isEnabled());
    QCOMPARE(child<QLabel>(&w, "EditDtAlt")->text(), QStringLiteral("05/01/2027"));
    Gui::click(w, "btnGravar");
    QVariantMap r = linha(*m_f, "ANA");
    QCOMPARE(r.value("NOME").toString(), QStringLiteral("ANA MARIA"));
    QCOMPARE(r.value("DT_ALT").toDate(), QDate(2027, 1, 5));
    QCOMPARE(r.value("SENHA").toString(), QStringLiteral("ana")); // untouched box

    // "Gravar" on an unchanged row dates it too; moving on posts a typed password.
    m_f->clock.set(QDateTime(QDate(2027, 2, 1), QTime(10, 0)));
    // With nothing typed since the last save, Gravar still restamps DT_ALT with the new clock
    // date, 01/02/2027.
    Gui::click(w, "btnGravar");
    QCOMPARE(linha(*m_f, "ANA").value("DT_ALT").toDate(), QDate(2027, 2, 1));
    Gui::typeInto(w, "EditSenha", "nova");
    // Moving to another row saves the typed password without Gravar, hashed. The move lands on
    // SUP, whose stored password is left as "sup".
    Gui::click(w, "nbPrior");
    QVERIFY(Passwords::check("nova", linha(*m_f, "ANA").value("SENHA").toString()));
    QCOMPARE(child<QLineEdit>(&w, "EditLogin")->text(), QStringLiteral("SUP"));
    QCOMPARE(linha(*m_f, "SUP").value("SENHA").toString(), QStringLiteral("sup"));
}

void TestUsers::bloqueadoWritesTheStatus()
{
    TFUsuarios w(m_f->ctx);
    w.show();
    Gui::click(w, "nbNext");
    QVERIFY(!child<QCheckBox>(&w, "CheckBloqueado")->isChecked());
    // Checked Bloqueado stores STATUS "N". Unchecking and saving again restores "S", so the box
    // maps both ways.
    Gui::click(w, "CheckBloqueado");
    Gui::click(w, "btnGravar");
    QCOMPARE(linha(*m_f, "ANA").value("STATUS").toString(), QStringLiteral("N"));
    Gui::click(w, "CheckBloqueado");
    Gui::click(w, "btnGravar");
    QCOMPARE(linha(*m_f, "ANA").value("STATUS").toString(), QStringLiteral("S"));
}

void TestUsers::deleteAsksFirst()
{
    TFUsuarios w(m_f->ctx);
    w.show();
    Gui::click(w, "nbNext");
    // Each answer is scripted before the click that raises the confirmation. A "no" must leave
    // ANA's row in the table.
    m_f->dialogs.answerNo();
    Gui::click(w, "btnExcluir");
    QCOMPARE(m_f->dialogs.boxes().last().text, QStringLiteral("DESEJA EXCLUIR ESTE REGISTRO?"));
    QCOMPARE(m_f->dialogs.boxes().last().caption, QStringLiteral("Exclusão"));
    QVERIFY(!linha(*m_f, "ANA").isEmpty());
    m_f->dialogs.answerYes();
    Gui::click(w, "btnExcluir");
    QVERIFY(linha(*m_f, "ANA").isEmpty());
    // Back on the supervisor's row, which cannot go.
    QCOMPARE(child<QLineEdit>(&w, "EditLogin")->text(), QStringLiteral("SUP"));
    QVERIFY(!child<QPushButton>(&w, "btnExcluir")->isEnabled());
    // The direct call bypasses the disabled button. SUP's row survives, and the box count stays at
    // the two earlier confirmations, so no third question was asked.
    w.btnExcluirClick(); // even if asked directly
    QVERIFY(!linha(*m_f, "SUP").isEmpty());
    QCOMPARE(m_f->dialogs.boxes().size(), 2);
}

void TestUsers::duplicateLoginIsRefused()
{
    TFUsuarios w(m_f->ctx);
    w.show();
    Gui::click(w, "btnNovo");
    // "ana" is upper-cased to ANA, which clashes with the existing login.
    Gui::typeInto(w, "EditLogin", "ana");
    Gui::click(w, "btnGravar");
    QCOMPARE(m_f->dialogs.boxes().size(), 1);
    QCOMPARE(m_f->dialogs.boxes().first().function, QStringLiteral("error"));
    QVERIFY(m_f->dialogs.lastText().contains("ANA"));
    // After the refusal the record stays in edit mode, so the typed data is not lost, and the row
    // count is still 2.
    QVERIFY(w.tabela()->isEditing());
    QCOMPARE(m_f->store.scalar("select count(*) from USUARIOS").toInt(), 2);
    // Renaming another user to SUP is refused alike.
    w.tabela()->cancel();
    Gui::click(w, "nbNext");
    QCOMPARE(child<QLineEdit>(&w, "EditLogin")->text(), QStringLiteral("ANA"));
    Gui::typeInto(w, "EditLogin", "sup");
    Gui::click(w, "btnGravar");
    QCOMPARE(m_f->dialogs.boxes().size(), 2);
    // One more error box, and SUP still appears once.
    QCOMPARE(m_f->store.scalar("select count(*) from USUARIOS where LOGIN = 'SUP'").toInt(), 1);
}

void TestUsers::passwordChange_data()
{
    // An empty foco means success is expected. Otherwise foco names the box that must get focus
    // back after the error.
    QTest::addColumn<QString>("atual");
    QTest::addColumn<QString>("nova");
    QTest::addColumn<QString>("repetir");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("foco");
    // The new password and its repetition may differ in case ("Nova1" / "nova1"); both fold to
    // "nova1".
    QTest::newRow("changed") << "ana"
                             << "Nova1"
                             << "nova1"
                             << "Senha Alterada com Sucesso!"
                             << "Confiração"
                             << "";
    QTest::newRow("wrong current") << "errada"
                                   << "nova1"
                                   << "nova1"
                                   << "Senha Atual Incorreta"
                                   << "Erro"
                                   << "EditSenhaAtual";
    QTest::newRow("new ones differ") << "ana"
                                     << "nova1"
                                     << "nova2"
                                     << "A Nova Senha não confere com Repetir Nova Senha!"
                                     << "Erro"
                                     << "EditNovaSenha";
    // "ANA" typed as the current password is accepted against ANA's "ana".
    QTest::newRow("current typed in capitals") << "ANA"
                                               << "x"
                                               << "x"
                                               << "Senha Alterada com Sucesso!"
                                               << "Confiração"
                                               << "";
}

void TestUsers::passwordChange()
{
    QFETCH(QString, atual);
    QFETCH(QString, nova);
    QFETCH(QString, repetir);
    QFETCH(QString, texto);
    QFETCH(QString, caption);
    QFETCH(QString, foco);
    // The session's login chooses which row TFAlteraSenha changes.
    m_f->session.logIn("ANA");
    TFAlteraSenha w(m_f->ctx);
    w.show();
    // The window is made active so focus can be checked. QTRY_VERIFY waits because focus arrives
    // through queued events.
    QApplication::setActiveWindow(&w);
    QCOMPARE(w.windowTitle(), QStringLiteral("Alteração de Senha"));
    QTRY_VERIFY(child<QLineEdit>(&w, "EditSenhaAtual")->hasFocus());
    Gui::typeInto(w, "EditSenhaAtual", atual);
    Gui::typeInto(w, "EditNovaSenha", nova);
    Gui::typeInto(w, "EditRepetirSenha", repetir);
    Gui::click(w, "BtnOK");
    // Exactly one message box is shown, with the expected text.
    QCOMPARE(m_f->dialogs.texts(), QStringList{texto});
    QCOMPARE(m_f->dialogs.boxes().first().caption, caption);
    const QString senha = linha(*m_f, "ANA").value("SENHA").toString();
    if (foco.isEmpty()) {
        // On success the window hides itself, the new password is stored lower-cased, and all
        // three boxes are cleared.
        QCOMPARE(m_f->dialogs.boxes().first().kind, Dialogs::Kind::Information);
        QVERIFY(!w.isVisible());
        QVERIFY(Passwords::check(nova.toLower(), senha));
        QCOMPARE(child<QLineEdit>(&w, "EditSenhaAtual")->text(), QString());
        QCOMPARE(child<QLineEdit>(&w, "EditNovaSenha")->text(), QString());
        QCOMPARE(child<QLineEdit>(&w, "EditRepetirSenha")->text(), QString());
    } else {
        // On failure the window stays open, ANA's password keeps its seeded value, and focus moves
        // to the box at fault.
        QCOMPARE(m_f->dialogs.boxes().first().kind, Dialogs::Kind::Error);
        QVERIFY(w.isVisible());
        QCOMPARE(senha, QStringLiteral("ana"));
        QTRY_VERIFY(child<QLineEdit>(&w, qPrintable(foco))->hasFocus());
    }
    // Only the current login's row changes.
    QCOMPARE(linha(*m_f, "SUP").value("SENHA").toString(), QStringLiteral("sup"));
}

void TestUsers::emptyNewPasswordIsAcceptedButCannotLogIn()
{
    m_f->session.logIn("ANA");
    TFAlteraSenha w(m_f->ctx);
    w.show();
    Gui::typeInto(w, "EditSenhaAtual", "ana");
    // The new and repeated boxes are left empty, so they match, and the change succeeds with a
    // hash of the empty string.
    Gui::click(w, "BtnOK");
    QCOMPARE(m_f->dialogs.lastText(), QStringLiteral("Senha Alterada com Sucesso!"));
    QVERIFY(Passwords::check("", linha(*m_f, "ANA").value("SENHA").toString()));

    TFLogin login(m_f->ctx);
    login.show();
    digitarLogin(login, "ana", "");
    // Logging in with the empty password fails. The box count is still 1, the success box from the
    // change, so the refused login added no message box.
    QVERIFY(login.isVisible());
    QVERIFY(!login.logado());
    QCOMPARE(m_f->dialogs.boxes().size(), 1);

    // Cancelar empties the boxes and changes nothing.
    w.show();
    Gui::typeInto(w, "EditSenhaAtual", "abc");
    Gui::click(w, "BtnCancelar");
    QVERIFY(!w.isVisible());
    QCOMPARE(child<QLineEdit>(&w, "EditSenhaAtual")->text(), QString());
}

// A new user from the keyboard alone: Tab to "Novo", the boxes in tab order, then "Gravar".
// The window's buttons take Space, not Enter.
void TestUsers::keyboardOnlyNewUser()
{
    TFUsuarios w(m_f->ctx);
    QVERIFY(Gui::showActive(w));
    // Tabs at most 12 times and stops as soon as btnNovo has focus. The next check fails if it was
    // never reached.
    for (int i = 0; i < 12 && Gui::focusedName() != QLatin1String("btnNovo"); ++i)
        Gui::key(Qt::Key_Tab);
    QCOMPARE(Gui::focusedName(), QStringLiteral("btnNovo"));
    Gui::key(Qt::Key_Space);
    // Space on Novo puts focus in the name box, so typing can start at once.
    QCOMPARE(Gui::focusedName(), QStringLiteral("EditNome"));
    Gui::typeText("bia lima");
    Gui::key(Qt::Key_Tab);
    Gui::typeText("bia");
    Gui::key(Qt::Key_Tab);
    Gui::typeText("Segredo");
    Gui::key(Qt::Key_Tab);
    // Tab order runs name, login, password, then Bloqueado; two more Tabs reach Gravar.
    QCOMPARE(Gui::focusedName(), QStringLiteral("CheckBloqueado"));
    Gui::key(Qt::Key_Tab);
    Gui::key(Qt::Key_Tab);
    QCOMPARE(Gui::focusedName(), QStringLiteral("btnGravar"));
    Gui::key(Qt::Key_Space);
    const QVariantMap r = linha(*m_f, "BIA");
    QCOMPARE(r.value("NOME").toString(), QStringLiteral("BIA LIMA"));
    QCOMPARE(r.value("STATUS").toString(), QStringLiteral("S"));
    QCOMPARE(r.value("DT_INC").toDate(), QDate(2026, 12, 16));
    // "Segredo" typed into the password box is stored as the hash of "segredo".
    QVERIFY(Passwords::check("segredo", r.value("SENHA").toString()));
    // "&Fechar" by its letter.
    QVERIFY(Gui::mnemonic(w, Qt::Key_F, "btnFechar"));
    QVERIFY(!w.isVisible());
    // The fixture must report nothing unexpected; its description becomes the failure message.
    QVERIFY2(m_f->semSurpresas(), qPrintable(m_f->surpresas()));
}

// The password change from the keyboard alone: the three boxes in tab order, then "&OK".
void TestUsers::keyboardOnlyPasswordChange()
{
    m_f->session.logIn("ANA");
    TFAlteraSenha w(m_f->ctx);
    QVERIFY(Gui::showActive(w));
    // Focus starts in the current-password box with no click.
    QCOMPARE(Gui::focusedName(), QStringLiteral("EditSenhaAtual"));
    Gui::typeText("ana");
    Gui::key(Qt::Key_Tab);
    Gui::typeText("nova1");
    Gui::key(Qt::Key_Tab);
    Gui::typeText("nova2");
    QVERIFY(Gui::mnemonic(w, Qt::Key_O, "BtnOK"));
    // They differ: said, and the focus is back on the new password.
    QCOMPARE(m_f->dialogs.lastText(),
             QStringLiteral("A Nova Senha não confere com Repetir Nova Senha!"));
    QCOMPARE(Gui::focusedName(), QStringLiteral("EditNovaSenha"));
    // Ctrl+A selects the "nova1" still in the box, so the typed "nova2" replaces it. The repeat
    // box already holds "nova2".
    Gui::key(Qt::Key_A, Qt::ControlModifier);
    Gui::typeText("nova2");
    Gui::key(Qt::Key_Tab);
    Gui::key(Qt::Key_Tab);
    QCOMPARE(Gui::focusedName(), QStringLiteral("BtnOK"));
    // Return triggers BtnOK here, unlike the register window's buttons.
    Gui::key(Qt::Key_Return);
    QCOMPARE(m_f->dialogs.lastText(), QStringLiteral("Senha Alterada com Sucesso!"));
    QVERIFY(!w.isVisible());
    QVERIFY(Passwords::check("nova2", linha(*m_f, "ANA").value("SENHA").toString()));
    QVERIFY2(m_f->semSurpresas(), qPrintable(m_f->surpresas()));
}

void TestUsers::closingWithAChangeAsks_data()
{
    // The three answers to the yes/no/cancel box. "sim" saves the edit and closes, "nao" discards
    // it and closes, and "cancelar" keeps the window open with nothing saved.
    QTest::addColumn<QString>("resposta");
    QTest::addColumn<bool>("fecha");
    QTest::addColumn<QString>("nome");
    QTest::newRow("sim grava") << "sim" << true << "ANA MARIA";
    QTest::newRow("não descarta") << "nao" << true << "ANA";
    QTest::newRow("cancelar fica") << "cancelar" << false << "ANA";
}

void TestUsers::closingWithAChangeAsks()
{
    // A name typed but not saved is not dropped by closing the window unasked.
    QFETCH(QString, resposta);
    QFETCH(bool, fecha);
    QFETCH(QString, nome);
    TFUsuarios w(m_f->ctx);
    w.show();
    Gui::click(w, "nbNext");
    Gui::typeInto(w, "EditNome", "ana maria");
    // The answer is scripted before Fechar, which must raise exactly one box, of function
    // yesNoCancel.
    m_f->dialogs.answerNamed(resposta);
    Gui::click(w, "btnFechar");
    QCOMPARE(m_f->dialogs.boxes().size(), 1);
    QCOMPARE(m_f->dialogs.boxes().last().function, QStringLiteral("yesNoCancel"));
    QCOMPARE(w.isVisible(), !fecha);
    QCOMPARE(linha(*m_f, "ANA").value("NOME").toString(), nome);
    QVERIFY2(m_f->semSurpresas(), qPrintable(m_f->surpresas()));
}

QTEST_MAIN(TestUsers)
#include "test_users.moc"

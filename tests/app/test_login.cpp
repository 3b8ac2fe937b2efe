/*
 * Tests the TFLogin dialog against a ShellFixture that provides the store, the session and a
 * recorder of message boxes. Each test seeds users with f.usuario, builds the dialog on f.ctx, and
 * drives it with QTest keys and clicks or the digitarLogin helper. It then checks the line edits,
 * the usuarioLogado signal, the session and the stored password. outcomes_data lists stored rows
 * and typed input, and outcomes branches on the expected outcome name to check either a login or a
 * refusal and its box. keyboardOnly runs a full retry through the Gui helpers and ends by
 * requiring f.semSurpresas().
 */
#include "Passwords.h"
#include "ShellFixture.h"

#include "Formats.h"
#include "TFLogin.h"

#include <QSignalSpy>
#include <QTest>

using Rows = QList<QStringList>; // login, password, status, "plain" for a legacy row

// Qt Test runs every private slot below as a test function, in declaration order. initTestCase
// runs once before all of them.
class TestLogin : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Installed once for the whole run, so every test after it sees the Brazilian locale.
    void initTestCase() { Formats::installBrazilianLocale(); }

    void casesForceNameUpperAndPasswordLower();
    void enterMovesThroughTheBoxesAndSubmits();
    // Qt Test calls outcomes once for each row added here, with the columns fetched by name.
    void outcomes_data();
    void outcomes();
    void wrongPasswordEmptiesOnlyThePassword();
    void blockedUserKeepsBothBoxes();
    void refusesEveryCloseButOkAndCancelar();
    void cancelarEndsTheProgram();
    void showingAgainEmptiesTheBoxes();
    void keyboardOnly();
};

// Case is folded as the keys arrive: "sup" shows as "SUP" and "SeGReDo" as "segredo". The folded
// password equals the one stored for SUP, so Button1 then logs in.
void TestLogin::casesForceNameUpperAndPasswordLower()
{
    ShellFixture f;
    f.usuario("SUP", "segredo");
    TFLogin dlg(f.ctx);
    dlg.show();
    auto *nome = child<QLineEdit>(&dlg, "ValorNome");
    auto *senha = child<QLineEdit>(&dlg, "ValorSenha");
    QTest::keyClicks(nome, "sup");
    QTest::keyClicks(senha, "SeGReDo");
    QCOMPARE(nome->text(), QStringLiteral("SUP"));
    QCOMPARE(senha->text(), QStringLiteral("segredo"));
    QCOMPARE(senha->echoMode(), QLineEdit::Password);
    QCOMPARE(nome->maxLength(), 15);
    QCOMPARE(senha->maxLength(), 15);
    QCOMPARE(nome->toolTip(), QStringLiteral("Digite seu nome de login"));
    QCOMPARE(senha->toolTip(), QStringLiteral("Digite a sua senha"));

    QSignalSpy logado(&dlg, &TFLogin::usuarioLogado);
    QTest::mouseClick(child<QPushButton>(&dlg, "Button1"), Qt::LeftButton);
    // An empty f.dialogs.boxes() is how these tests read "no message was raised".
    QVERIFY(f.dialogs.boxes().isEmpty());
    QCOMPARE(logado.size(), 1);
    QCOMPARE(logado[0][0].toString(), QStringLiteral("SUP"));
    QVERIFY(dlg.logado());
    QVERIFY(!dlg.isVisible());
    // A successful login ends the dialog with Accepted, hides it, and fills the shared session.
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(f.session.login(), QStringLiteral("SUP"));
    QVERIFY(f.session.isSupervisor());
}

// Return in the name box moves to the password, Return there moves to Button1, and only Return on
// the focused button submits. The dialog stays up until that third key.
void TestLogin::enterMovesThroughTheBoxesAndSubmits()
{
    ShellFixture f;
    f.usuario("ANA", "abc");
    TFLogin dlg(f.ctx);
    dlg.show();
    // The dialog must be the active window before hasFocus can turn true. QTRY_VERIFY polls
    // because focus arrives through the event loop.
    QApplication::setActiveWindow(&dlg);
    auto *nome = child<QLineEdit>(&dlg, "ValorNome");
    auto *senha = child<QLineEdit>(&dlg, "ValorSenha");
    QTRY_VERIFY(nome->hasFocus());
    QTest::keyClicks(nome, "ana");
    QTest::keyClick(nome, Qt::Key_Return);
    QVERIFY(senha->hasFocus());
    QVERIFY(dlg.isVisible());
    QTest::keyClicks(senha, "abc");
    QTest::keyClick(senha, Qt::Key_Return);
    QVERIFY(child<QPushButton>(&dlg, "Button1")->hasFocus());
    QVERIFY(dlg.isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(dlg.logado());
    QCOMPARE(f.session.login(), QStringLiteral("ANA"));
}

void TestLogin::outcomes_data()
{
    // Each row lists login, stored password, status and an optional fourth entry "plain" for a
    // legacy password.
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("senha");
    QTest::addColumn<QString>("outcome"); // ok, invalido, bloqueado, nada

    const QString invalido = "invalido";
    // The name is typed in lower case and still matches "ANA", because the name box folds it to
    // upper case.
    QTest::newRow("right name and password") << Rows{{"ANA", "abc", "S"}} << "ana"
                                             << "abc"
                                             << "ok";
    QTest::newRow("wrong password") << Rows{{"ANA", "abc", "S"}} << "ana"
                                    << "abd" << invalido;
    QTest::newRow("unknown name") << Rows{{"ANA", "abc", "S"}} << "bia"
                                  << "abc" << invalido;
    // An empty name or password makes the submit do nothing: no box, no login, the dialog stays.
    QTest::newRow("empty password does nothing") << Rows{{"ANA", "abc", "S"}} << "ana"
                                                 << ""
                                                 << "nada";
    QTest::newRow("empty name does nothing") << Rows{{"ANA", "abc", "S"}} << ""
                                             << "abc"
                                             << "nada";
    // Only status "S" lets a matching user in. "N" and a blank status both give the blocked
    // message.
    QTest::newRow("blocked user") << Rows{{"ANA", "abc", "N"}} << "ana"
                                  << "abc"
                                  << "bloqueado";
    QTest::newRow("blocked supervisor") << Rows{{"SUP", "abc", "N"}} << "sup"
                                        << "abc"
                                        << "bloqueado";
    QTest::newRow("blank status counts as blocked") << Rows{{"ANA", "abc", ""}} << "ana"
                                                    << "abc"
                                                    << "bloqueado";
    // Two identical rows are refused rather than one of them being picked.
    QTest::newRow("two rows match") << Rows{{"ANA", "abc", "S"}, {"ANA", "abc", "S"}} << "ana"
                                    << "abc" << invalido;
    QTest::newRow("same login, only one password matches")
        << Rows{{"ANA", "abc", "S"}, {"ANA", "xyz", "S"}} << "ana"
        << "xyz"
        << "ok";
    // The typed name becomes "ANA", which does not equal a stored "Ana", so the comparison is
    // exact.
    QTest::newRow("stored login in other case does not match") << Rows{{"Ana", "abc", "S"}} << "ana"
                                                               << "abc" << invalido;
    QTest::newRow("legacy plain password") << Rows{{"ANA", "abc", "S", "plain"}} << "ana"
                                           << "abc"
                                           << "ok";
    QTest::newRow("legacy plain password, wrong") << Rows{{"ANA", "abc", "S", "plain"}} << "ana"
                                                  << "ab" << invalido;
    // "ABC" typed is shown and compared as "abc", so it matches the stored lower-case password.
    QTest::newRow("password typed in capitals is lower case") << Rows{{"ANA", "abc", "S"}} << "ANA"
                                                              << "ABC"
                                                              << "ok";
    // The password box always lowers the text, so a stored "ABC" is compared with "abc" and never
    // matches.
    QTest::newRow("a password with capitals stored can never be typed")
        << Rows{{"ANA", "ABC", "S"}} << "ana"
        << "ABC" << invalido;
}

void TestLogin::outcomes()
{
    QFETCH(Rows, rows);
    QFETCH(QString, nome);
    QFETCH(QString, senha);
    QFETCH(QString, outcome);

    ShellFixture f;
    // r.value(3) gives an empty string for three-entry rows, so only rows ending in "plain" are
    // stored as legacy.
    for (const QStringList &r : rows)
        f.usuario(r[0], r[1], r[2], r.value(3) == "plain");
    TFLogin dlg(f.ctx);
    QSignalSpy logado(&dlg, &TFLogin::usuarioLogado);
    dlg.show();
    digitarLogin(dlg, nome, senha);

    if (outcome == "ok") {
        QVERIFY(f.dialogs.boxes().isEmpty());
        QCOMPARE(logado.size(), 1);
        QVERIFY(!dlg.isVisible());
        // The session holds the name in upper case, whatever case was typed.
        QCOMPARE(f.session.login(), nome.toUpper());
        // No password stays in the clear once it has been typed right.
        QCOMPARE(f.store.scalar("select count(*) from USUARIOS where SENHA = :s",
                                {{"s", senha.toLower()}})
                     .toInt(),
                 0);
        // After a right login the stored value must be a hash. For a legacy row this shows that
        // the login rewrote it.
        const QString guardada = f.store.scalar("select SENHA from USUARIOS").toString();
        QVERIFY2(Passwords::isHashed(guardada), qPrintable(guardada));
        return;
    }
    // A wrong password leaves a legacy one as it was.
    for (const QStringList &r : rows)
        if (r.value(3) == "plain")
            QCOMPARE(f.store.scalar("select SENHA from USUARIOS").toString(), r[1]);
    // Every refusal, including "nada", leaves the dialog up with no signal and no session.
    QCOMPARE(logado.size(), 0);
    QVERIFY(dlg.isVisible());
    QVERIFY(!dlg.logado());
    QVERIFY(!f.session.loggedIn());
    if (outcome == "nada") {
        QVERIFY(f.dialogs.boxes().isEmpty());
        return;
    }
    // invalido and bloqueado each raise exactly one Error box with the same caption; only the text
    // tells them apart.
    QCOMPARE(f.dialogs.boxes().size(), 1);
    const auto box = f.dialogs.boxes().first();
    QCOMPARE(box.caption, QStringLiteral("Login não autorizado"));
    QCOMPARE(box.kind, Dialogs::Kind::Error);
    if (outcome == "invalido")
        QCOMPARE(box.text, QStringLiteral("Nome ou senha do usuário inválidos.\n\nSe você "
                                          "esqueceu sua senha, consulte\no administrador do "
                                          "sistema."));
    else
        QCOMPARE(box.text,
                 QStringLiteral("Você foi Bloqueado!\nConsulte o administrador do sistema."));
}

// After a wrong password the name stays and only the password is emptied, with focus back in the
// name box. So typing the password and clicking Button1 logs in without retyping the name.
void TestLogin::wrongPasswordEmptiesOnlyThePassword()
{
    ShellFixture f;
    f.usuario("ANA", "abc");
    TFLogin dlg(f.ctx);
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    digitarLogin(dlg, "ana", "nope");
    QCOMPARE(child<QLineEdit>(&dlg, "ValorNome")->text(), QStringLiteral("ANA"));
    QCOMPARE(child<QLineEdit>(&dlg, "ValorSenha")->text(), QString());
    // Focus is moved through the event loop, hence the polling check.
    QTRY_VERIFY(child<QLineEdit>(&dlg, "ValorNome")->hasFocus());
    // The operator tries again at once.
    QTest::keyClicks(child<QLineEdit>(&dlg, "ValorSenha"), "abc");
    QTest::mouseClick(child<QPushButton>(&dlg, "Button1"), Qt::LeftButton);
    QVERIFY(dlg.logado());
}

// Unlike a wrong password, a blocked user's attempt leaves both boxes as typed.
void TestLogin::blockedUserKeepsBothBoxes()
{
    ShellFixture f;
    f.usuario("ANA", "abc", "N");
    TFLogin dlg(f.ctx);
    dlg.show();
    digitarLogin(dlg, "ana", "abc");
    QCOMPARE(child<QLineEdit>(&dlg, "ValorNome")->text(), QStringLiteral("ANA"));
    QCOMPARE(child<QLineEdit>(&dlg, "ValorSenha")->text(), QStringLiteral("abc"));
}

// The window has no close button and stays on top. Both close() and Escape leave it visible, so
// only a login or Cancelar can end it.
void TestLogin::refusesEveryCloseButOkAndCancelar()
{
    ShellFixture f;
    f.usuario("ANA", "abc");
    TFLogin dlg(f.ctx);
    dlg.show();
    QVERIFY(!(dlg.windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(dlg.windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Login do Sistema"));
    dlg.close();
    QVERIFY(dlg.isVisible());
    QTest::keyClick(&dlg, Qt::Key_Escape);
    QVERIFY(dlg.isVisible());

    // A right login is what hides it here.
    digitarLogin(dlg, "ana", "abc");
    QVERIFY(!dlg.isVisible());
    // Shown again after a logoff: still no way out but OK and Cancelar, so the previous user
    // cannot be resumed without a password.
    dlg.show();
    dlg.close();
    QVERIFY(dlg.isVisible());
    QTest::keyClick(&dlg, Qt::Key_Escape);
    QVERIFY(dlg.isVisible());
}

// No user is seeded: Cancelar needs none. Button2 emits encerrarPrograma once, rejects the dialog
// and leaves the session empty.
void TestLogin::cancelarEndsTheProgram()
{
    ShellFixture f;
    TFLogin dlg(f.ctx);
    QSignalSpy fim(&dlg, &TFLogin::encerrarPrograma);
    dlg.show();
    QTest::mouseClick(child<QPushButton>(&dlg, "Button2"), Qt::LeftButton);
    QCOMPARE(fim.size(), 1);
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QVERIFY(!f.session.loggedIn());
}

// A blocked user is used because that attempt keeps both boxes filled, as
// blockedUserKeepsBothBoxes shows. Emptying them can then only come from showing the dialog again.
void TestLogin::showingAgainEmptiesTheBoxes()
{
    ShellFixture f;
    f.usuario("ANA", "abc", "N");
    TFLogin dlg(f.ctx);
    dlg.show();
    digitarLogin(dlg, "ana", "abc");
    dlg.hide();
    dlg.show();
    QCOMPARE(child<QLineEdit>(&dlg, "ValorNome")->text(), QString());
    QCOMPARE(child<QLineEdit>(&dlg, "ValorSenha")->text(), QString());
}

// The whole login from the keyboard: a wrong password first, then the right one. A legacy
// plain password is stored hashed once typed right.
void TestLogin::keyboardOnly()
{
    ShellFixture f;
    // The fourth argument seeds "abc" as a legacy plain password.
    f.usuario("ANA", "abc", "S", true);
    TFLogin dlg(f.ctx);
    // Gui::showActive must succeed so that the Gui key helpers reach this dialog.
    QVERIFY(Gui::showActive(dlg));
    QCOMPARE(Gui::focusedName(), QStringLiteral("ValorNome"));
    Gui::typeText("ana");
    Gui::key(Qt::Key_Return);
    QCOMPARE(Gui::focusedName(), QStringLiteral("ValorSenha"));
    // A wrong password, to go through the retry path.
    Gui::typeText("xyz");
    Gui::key(Qt::Key_Return);
    QCOMPARE(Gui::focusedName(), QStringLiteral("Button1"));
    Gui::key(Qt::Key_Return);
    // The wrong password raised exactly one box.
    QCOMPARE(f.dialogs.texts().size(), 1);
    QVERIFY(f.dialogs.lastText().startsWith("Nome ou senha do usuário inválidos."));
    // Back in the name box with the name kept: Enter, and the password again.
    QCOMPARE(Gui::focusedName(), QStringLiteral("ValorNome"));
    QCOMPARE(Gui::text(dlg, "ValorNome"), QStringLiteral("ANA"));
    // The name is kept, so a single Return moves on to the password.
    Gui::key(Qt::Key_Return);
    QCOMPARE(Gui::focusedName(), QStringLiteral("ValorSenha"));
    Gui::typeText("abc");
    // The first Return moves to Button1, and the second presses it.
    Gui::key(Qt::Key_Return);
    Gui::key(Qt::Key_Return);
    QVERIFY(dlg.logado());
    QVERIFY(!dlg.isVisible());
    QCOMPARE(f.session.login(), QStringLiteral("ANA"));
    const QString guardada = f.sql("select SENHA from USUARIOS").toString();
    QVERIFY2(Passwords::isHashed(guardada), qPrintable(guardada));
    // The hash written in place of the plain password must still verify "abc".
    QVERIFY(Passwords::check("abc", guardada));
    // Still one box, so the successful login raised none.
    QCOMPARE(f.dialogs.texts().size(), 1);
    QVERIFY2(f.semSurpresas(), qPrintable(f.surpresas()));
}

// QTEST_MAIN provides main, which creates the application object and runs TestLogin. The moc
// include is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestLogin)
#include "test_login.moc"

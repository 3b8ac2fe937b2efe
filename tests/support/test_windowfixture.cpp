// The window test base: surprises in the boxes fail the test that leaves them, and the
// helpers drive controls by name as the operator does.

#include "WindowFixture.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>

namespace
{

// Runs cases of windowfixture_demo; its output and whether it ended normally.
struct Saida {
    // Standard output and error merged, decoded as UTF-8: Qt Test's report together with qWarning
    // and qFatal messages.
    QString texto;
    // The exit code when the demo ended normally; -1 when it crashed or was still running when the
    // wait gave up.
    int status = -1;
};

Saida demo(const QStringList &casos)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // QUILON_DEMO is a macro holding the demo program's path. Qt Test takes the arguments as the
    // names of the test functions to run.
    p.start(QStringLiteral(QUILON_DEMO), casos);
    // After 60 seconds the wait gives up and whatever output has come so far is checked.
    p.waitForFinished(60000);
    return {QString::fromUtf8(p.readAll()),
            p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1};
}

// A small window: a name box, a check box, a button with an Alt shortcut and a label.
struct Janela : QWidget {
    Janela()
    {
        auto *l = new QVBoxLayout(this);
        // The two edits are added in layout order, so Tab moves from EditNome to EditCidade and
        // Shift+Tab moves back.
        for (const char *n : {"EditNome", "EditCidade"}) {
            auto *e = new QLineEdit(this);
            e->setObjectName(QLatin1String(n));
            l->addWidget(e);
        }
        marca = new QCheckBox(QStringLiteral("Bloqueado"), this);
        marca->setObjectName(QStringLiteral("CheckBloqueado"));
        // The & makes G the Alt shortcut that altShortcutReturnsAfterTheClick presses.
        gravar = new QPushButton(QStringLiteral("&Gravar"), this);
        gravar->setObjectName(QStringLiteral("btnGravar"));
        rotulo = new QLabel(QStringLiteral("Dados"), this);
        rotulo->setObjectName(QStringLiteral("LabelTitulo"));
        l->addWidget(marca);
        l->addWidget(gravar);
        l->addWidget(rotulo);
    }
    QCheckBox *marca;
    QPushButton *gravar;
    QLabel *rotulo;
};

} // namespace

class TestWindowFixture : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void contextOverItsOwnPieces();
    void surprisesFailTheTestThatLeavesThem();
    void missingControlNamesItself();
    void typingClickingAndReading();
    void altShortcutReturnsAfterTheClick();
};

void TestWindowFixture::contextOverItsOwnPieces()
{
    // A date other than kAgora shows that the context reads the fixture's own clock.
    WindowFixture f(QDateTime(QDate(2025, 3, 10), QTime(9, 0)));
    QCOMPARE(&f.ctx.db, &f.store.db());
    QCOMPARE(&f.ctx.dialogs, static_cast<Dialogs *>(&f.dialogs));
    QCOMPARE(f.ctx.clock.today(), QDate(2025, 3, 10));
    QVERIFY(f.session.isSupervisor());
    QCOMPARE(f.ctx.settings, &f.settings);
    QCOMPARE(f.ctx.programFolder, f.programDir.path());
    QVERIFY(f.settings.fileName().startsWith(f.programDir.path()));
    QCOMPARE(f.count(QStringLiteral("tbCliente")), 0);

    // Empty login plus a subfolder: nobody is logged in, and the tables sit under Loja/Tabelas of
    // this store's folder, apart from f's.
    WindowFixture ninguem(WindowFixture::kAgora, QString(), QStringLiteral("Loja/Tabelas"));
    QVERIFY(!ninguem.session.loggedIn());
    QCOMPARE(ninguem.store.db().dataFolder(),
             QDir(ninguem.store.folder()).filePath(QStringLiteral("Loja/Tabelas")));
    QVERIFY(f.store.db().dataFolder() != ninguem.store.db().dataFolder());

    f.dialogs.answerYes();
    f.dialogs.answerCancel();
    // Two answers queued and not yet asked for are both reported, in queue order.
    QVERIFY(!f.semSurpresas());
    QCOMPARE(f.surpresas(), QStringLiteral("resposta não usada: Sim\n"
                                           "resposta não usada: \"cancelar\""));
    QVERIFY(f.ctx.dialogs.question(QStringLiteral("Um?")));
    QCOMPARE(f.ctx.dialogs.yesNoCancel(QStringLiteral("Dois?")), Dialogs::Answer::Cancel);
    // Once the questions have taken both answers, nothing is left over and the message is empty.
    QVERIFY(f.semSurpresas());
    QCOMPARE(f.surpresas(), QString());
}

void TestWindowFixture::surprisesFailTheTestThatLeavesThem()
{
    // The five cases run in one process. Qt Test also counts initTestCase and cleanupTestCase as
    // passes, so semSurpresa and those two make 3 passed. The exit code is the number of failures,
    // 4.
    const Saida s = demo({QStringLiteral("semSurpresa"), QStringLiteral("respostaSobrando"),
                          QStringLiteral("respostaSobrandoNoCleanup"),
                          QStringLiteral("caixaInesperada"), QStringLiteral("cliqueDesabilitado")});
    QVERIFY2(s.texto.contains(QStringLiteral("PASS   : Demo::semSurpresa()")), qPrintable(s.texto));
    QVERIFY2(s.texto.contains(QStringLiteral("FAIL!  : Demo::respostaSobrando() resposta não "
                                             "usada: \"copia.bck\"")),
             qPrintable(s.texto));
    QVERIFY2(s.texto.contains(QStringLiteral("FAIL!  : Demo::respostaSobrandoNoCleanup() "
                                             "resposta não usada: Não")),
             qPrintable(s.texto));
    QVERIFY2(s.texto.contains(QStringLiteral("FAIL!  : Demo::caixaInesperada() caixa "
                                             "inesperada: question \"Exclui?\"")),
             qPrintable(s.texto));
    QVERIFY2(s.texto.contains(QStringLiteral("FAIL!  : Demo::cliqueDesabilitado() btnGravar não "
                                             "pode ser clicado")),
             qPrintable(s.texto));
    QVERIFY2(s.texto.contains(QStringLiteral("Totals: 3 passed, 4 failed")), qPrintable(s.texto));
    QCOMPARE(s.status, 4);
}

void TestWindowFixture::missingControlNamesItself()
{
    const Saida s = demo({QStringLiteral("controleAusente")});
    QVERIFY2(s.texto.contains(QStringLiteral("nenhum controle QLineEdit chamado \"EditNome\"")),
             qPrintable(s.texto));
    // qFatal ends the demo abnormally, so only a nonzero status and the message are checked.
    QVERIFY(s.status != 0);
}

void TestWindowFixture::typingClickingAndReading()
{
    // The fixture is unused by the window, but its destructor still checks that no box came during
    // the test.
    WindowFixture f;
    Janela w;
    QVERIFY(Gui::showActive(w));
    Gui::typeInto(w, "EditNome", QStringLiteral("João"));
    QCOMPARE(Gui::text(w, "EditNome"), QStringLiteral("João"));
    // typeInto leaves the focus on the control it typed into, where the following key() calls
    // start.
    QCOMPARE(Gui::focusedName(), QStringLiteral("EditNome"));
    // Typing over what is there, and typing nothing clears it.
    Gui::typeInto(w, "EditNome", QStringLiteral("Ana"));
    QCOMPARE(Gui::text(w, "EditNome"), QStringLiteral("Ana"));
    Gui::typeInto(w, "EditNome", QString());
    QCOMPARE(Gui::text(w, "EditNome"), QString());

    // Keys go where the focus is.
    Gui::key(Qt::Key_Tab);
    QCOMPARE(Gui::focusedName(), QStringLiteral("EditCidade"));
    Gui::typeText(QStringLiteral("Santos"));
    Gui::keys(QKeySequence(QStringLiteral("Shift+Tab")));
    QCOMPARE(Gui::focusedName(), QStringLiteral("EditNome"));
    QCOMPARE(Gui::text(w, "EditCidade"), QStringLiteral("Santos"));

    Gui::click(w, "CheckBloqueado");
    QVERIFY(w.marca->isChecked());
    QSignalSpy gravado(w.gravar, &QPushButton::clicked);
    Gui::click(w, "btnGravar");
    QCOMPARE(gravado.size(), 1);
    // The button's text keeps its & marker, as text() reports it raw.
    QCOMPARE(Gui::text(w, "btnGravar"), QStringLiteral("&Gravar"));
    QCOMPARE(Gui::text(w, "LabelTitulo"), QStringLiteral("Dados"));
}

void TestWindowFixture::altShortcutReturnsAfterTheClick()
{
    WindowFixture f;
    Janela w;
    QVERIFY(Gui::showActive(w));
    Gui::typeInto(w, "EditNome", QStringLiteral("x"));
    QSignalSpy gravado(w.gravar, &QPushButton::clicked);
    // A shortcut animates the button, which clicks a moment later: the key waits for it.
    Gui::key(Qt::Key_G, Qt::AltModifier);
    QCOMPARE(gravado.size(), 1);
    // The button is no longer down, so key() waited for the animated click to finish.
    QVERIFY(!w.gravar->isDown());
    QVERIFY(Gui::mnemonic(w, Qt::Key_G, "btnGravar"));
    QCOMPARE(gravado.size(), 2);
    // Alt+X matches no shortcut in the window, so nothing is clicked and mnemonic reports false.
    QVERIFY(!Gui::mnemonic(w, Qt::Key_X, "btnGravar"));
}

QTEST_MAIN(TestWindowFixture)
#include "test_windowfixture.moc"

/*
 * Tests how the program starts: the splash window and its timer, creation of the Priv folder,
 * ordering of registered startup windows, command-line parsing, CONFIG.INI reading, the
 * single-instance lock, Qt translation loading, stores that fail to open, and removal of leftover
 * restore folders. In-process checks use ShellFixture, which supplies a context, a window
 * registry, a session and scripted dialogs that record message boxes instead of showing them.
 * Out-of-process checks start the built executable through Ambiente, each copy in its own HOME and
 * XDG folders on the offscreen platform, then read exit codes and standard error. rodando polls
 * standard error for the line a copy prints once it holds the lock, and the refusal and failure
 * texts are matched against what the copies write there.
 */
#include "ShellFixture.h"

#include "ConfigIni.h"
#include "Formats.h"
#include "ProgramArguments.h"
#include "Shell.h"
#include "SingleInstance.h"
#include "TFormInicial.h"
#include "TFormMenu.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLibraryInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <memory>
#include <utility>

class TestStartup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Test mode makes QStandardPaths return test locations, so in-process runs do not touch
        // the user's real settings.
        QStandardPaths::setTestModeEnabled(true);
        // Installed once for the whole run so that dates read day/month/year, which privFolder
        // checks.
        Formats::installBrazilianLocale();
    }

    void splashWindow();
    void privFolder();
    void privFolderThatCannotBeCreated();
    void splashRunsTheMainWindowAndEndsWithIt();
    void startupWindowsInTheirOrder();
    void commandLine_data();
    void commandLine();
    void commandLineRequests_data();
    void commandLineRequests();
    void helpAndVersion();
    void badCommandLine_data();
    void badCommandLine();
    void configIni_data();
    void configIni();
    void configIniInTheFolderOfOwnFiles();
    void ownFilesInTheUsersFolder();
    void qtTranslationsFromQtsOwnFolder();
    void lockInOneProcess();
    void twoCopiesStartedTogether();
    void commandLineBackupTakesTheLockToo();
    void storeThatCannotOpen_data();
    void storeThatCannotOpen();
    void engineNotBuilt_data();
    void engineNotBuilt();
    void commandsNeverAskForTheServer_data();
    void commandsNeverAskForTheServer();
    void leftoverOfKilledRestoreGoesAtStart_data();
    void leftoverOfKilledRestoreGoesAtStart();
};

void TestStartup::splashWindow()
{
    ShellFixture f;
    TFormInicial s(f.ctx);
    // Size, frameless flag, the 1500 ms timer already running at construction, and the label texts
    // and geometry are all fixed by construction alone.
    QCOMPARE(s.size(), QSize(362, 233));
    QVERIFY(s.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(s.timer1()->interval(), 1500);
    QVERIFY(s.timer1()->isActive());
    QCOMPARE(child<QLabel>(&s, "Label1")->text(), QStringLiteral("AGUARDE CARREGANDO..."));
    QVERIFY(child<QLabel>(&s, "Label1")->font().bold());
    QVERIFY(child<QLabel>(&s, "Label1")->font().italic());
    QCOMPARE(child<QLabel>(&s, "Image1")->geometry(), QRect(8, 8, 353, 177));
}

void TestStartup::privFolder()
{
    ShellFixture f;
    TFormInicial s(f.ctx);
    // FormCreate makes the Priv folder under the program folder; the second call finds it there
    // and must show no box.
    s.FormCreate();
    QVERIFY(QFileInfo(f.programDir.filePath("Priv")).isDir());
    s.FormCreate(); // there already: nothing to say
    QVERIFY(f.dialogs.boxes().isEmpty());
    // Dates read day/month/year whatever the machine says.
    QCOMPARE(QLocale().toString(QDate(2026, 3, 4), QLocale::ShortFormat),
             QStringLiteral("04/03/2026"));
}

void TestStartup::privFolderThatCannotBeCreated()
{
    // Making a directory under a regular file fails whatever the process's privileges, so the
    // failure branch runs even as root.
    ShellFixture f;
    // A file where the program folder should be: no folder can be made under it, even by root.
    const QString arquivo = f.programDir.filePath("programa");
    QFile(arquivo).open(QIODevice::WriteOnly);
    f.ctx.programFolder = arquivo;
    TFormInicial s(f.ctx);
    s.FormCreate();
    QCOMPARE(f.dialogs.texts(),
             QStringList{QStringLiteral("Não foi possível criar o sub-diretório MeuSubDir.")});
    // The failure is reported in a plain box rather than an error box.
    QCOMPARE(f.dialogs.boxes().first().kind, Dialogs::Kind::Plain);
}

// The main window is created lazily by the factory on the first timer tick; the splash hides and
// stops its timer before the login is answered; a second tick does nothing; leaving through the
// menu and confirming emits encerrado once.
void TestStartup::splashRunsTheMainWindowAndEndsWithIt()
{
    ShellFixture f;
    f.usuario("SUP", "sup", "S", true);
    TFLogin login(f.ctx);
    TFormInicial splash(f.ctx);
    QPointer<TFormMenu> menu;
    splash.setMainWindowFactory([&]() -> QWidget * {
        menu = new TFormMenu(f.ctx, f.registry, login);
        menu->setSplash(&splash);
        return menu;
    });
    QSignalSpy fim(&splash, &TFormInicial::encerrado);
    splash.show();
    auto script = roteiroLogin(login, {[&] {
                                   // The splash is gone once the main window is active, before the
                                   // login.
                                   QVERIFY(!splash.isVisible());
                                   QVERIFY(!splash.timer1()->isActive());
                                   digitarLogin(login, "sup", "sup");
                               }});
    // Constructing and showing the splash alone must not create the main window.
    QVERIFY(!menu);
    splash.Timer1Timer();
    QVERIFY(menu);
    QTRY_VERIFY(script->finished());
    QVERIFY(!script->released());
    QVERIFY(menu->isVisible());
    QCOMPARE(f.session.login(), QStringLiteral("SUP"));
    splash.Timer1Timer(); // runs once
    QCOMPARE(splash.mainWindow(), menu.data());

    // The Yes answer is queued before triggering the exit action so that the confirmation box gets
    // it; QTRY_VERIFY then lets the event loop run until the window is destroyed and the QPointer
    // becomes null.
    f.dialogs.answerYes();
    menu->findChild<QAction *>("SairdoPrograma1")->trigger();
    QTRY_VERIFY(!menu);
    QCOMPARE(fim.size(), 1);
}

// Windows are ordered by the number they are registered with, not by when they are registered: the
// shell's own windows land between 4 and 10 although they are added between the test factories.
// Each factory runs once, every window ends up hidden even if its factory showed it, and repeated
// lookups return the same instance.
void TestStartup::startupWindowsInTheirOrder()
{
    ShellFixture f;
    QStringList criadas;
    auto fab = [&](const QString &nome) {
        return [&criadas, nome](AppContext &) {
            criadas << nome;
            auto *w = new QWidget;
            w->show(); // shown by mistake: the registry keeps them hidden
            return w;
        };
    };
    f.registry.addStartupWindow(10, "TFGeraCodigoBarra", fab("TFGeraCodigoBarra"));
    f.registry.addStartupWindow(2, "TForm1", fab("TForm1"));
    Shell::registerShellWindows(f.registry);
    f.registry.addStartupWindow(11, "TFormConfig", fab("TFormConfig"));
    f.registry.addStartupWindow(4, "TF_ajudaos", fab("TF_ajudaos"));
    f.registry.createStartupWindows(f.ctx);
    QCOMPARE(f.registry.startupOrder(),
             (QStringList{"TForm1", "TF_ajudaos", "TFLogin", "TFUsuarios", "TFAlteraSenha",
                          "TFGeraCodigoBarra", "TFormConfig"}));
    // Only the test factories append here, so this is their creation order with each name exactly
    // once.
    QCOMPARE(criadas, (QStringList{"TForm1", "TF_ajudaos", "TFGeraCodigoBarra", "TFormConfig"}));
    for (const QString &n : f.registry.startupOrder())
        QVERIFY2(!f.registry.startupWindow(n)->isVisible(), qPrintable(n));
    QVERIFY(qobject_cast<TFLogin *>(f.registry.startupWindow("TFLogin")));
    // The same instance every time it is asked for.
    QCOMPARE(f.registry.startupWindow("TFGeraCodigoBarra"),
             f.registry.startupWindow("TFGeraCodigoBarra"));
    QVERIFY(f.dialogs.boxes().isEmpty());
}

// The first element is the program name. --dados takes the next argument, so a folder named backup
// is no command, while --dados=/d takes nothing further; an unknown word leaves the verb empty;
// "--" ends options so -a.bck is an argument.
void TestStartup::commandLine_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("verb");
    QTest::addColumn<QStringList>("rest");
    QTest::newRow("no arguments") << QStringList{"quilon"} << "" << QStringList{};
    QTest::newRow("data folder only")
        << QStringList{"quilon", "--dados", "/tmp/x"} << "" << QStringList{};
    QTest::newRow("backup") << QStringList{"quilon", "backup"} << "backup" << QStringList{};
    QTest::newRow("backup to a file")
        << QStringList{"quilon", "backup", "c.bck"} << "backup" << QStringList{"c.bck"};
    QTest::newRow("restore after the data folder")
        << QStringList{"quilon", "--dados", "/d", "restaurar", "c.bck"} << "restaurar"
        << QStringList{"c.bck"};
    QTest::newRow("data folder named backup is no command")
        << QStringList{"quilon", "--dados", "backup"} << "" << QStringList{};
    QTest::newRow("data folder with equals")
        << QStringList{"quilon", "--dados=/d", "backup"} << "backup" << QStringList{};
    QTest::newRow("something else") << QStringList{"quilon", "copiar"} << "" << QStringList{};
    QTest::newRow("an archive named like an option")
        << QStringList{"quilon", "backup", "--", "-a.bck"} << "backup" << QStringList{"-a.bck"};
}

void TestStartup::commandLine()
{
    QFETCH(QStringList, args);
    QFETCH(QString, verb);
    QFETCH(QStringList, rest);
    const ProgramArguments::Parsed c = ProgramArguments::parse(args);
    QCOMPARE(c.verb, verb);
    QCOMPARE(c.args, rest);
}

void TestStartup::commandLineRequests_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("request");
    QTest::addColumn<QString>("dados");
    QTest::addColumn<QString>("error");
    // The enum values are stored as int because the QTest column is declared int.
    const int run = int(ProgramArguments::Request::Run);
    const int help = int(ProgramArguments::Request::Help);
    const int version = int(ProgramArguments::Request::Version);
    const int error = int(ProgramArguments::Request::Error);
    // The rows also fix the precedence: a single-dash -dados is accepted, the last data folder
    // given wins, help works after a command, and an unknown option turns the result into an error
    // even when --help came first.
    QTest::newRow("the windows") << QStringList{"quilon"} << run << ""
                                 << "";
    QTest::newRow("data folder") << QStringList{"quilon", "--dados", "/d"} << run << "/d"
                                 << "";
    QTest::newRow("data folder with equals")
        << QStringList{"quilon", "backup", "--dados=/d"} << run << "/d"
        << "";
    QTest::newRow("data folder with one dash")
        << QStringList{"quilon", "-dados", "/d"} << run << "/d"
        << "";
    QTest::newRow("the last data folder counts")
        << QStringList{"quilon", "--dados", "/a", "--dados", "/b"} << run << "/b"
        << "";
    QTest::newRow("help") << QStringList{"quilon", "--help"} << help << ""
                          << "";
    QTest::newRow("short help") << QStringList{"quilon", "-h"} << help << ""
                                << "";
    QTest::newRow("help of a command") << QStringList{"quilon", "backup", "--help"} << help << ""
                                       << "";
    QTest::newRow("version") << QStringList{"quilon", "--version"} << version << ""
                             << "";
    QTest::newRow("short version") << QStringList{"quilon", "-v"} << version << ""
                                   << "";
    QTest::newRow("unknown option") << QStringList{"quilon", "--xyz"} << error << ""
                                    << "opção desconhecida: --xyz";
    QTest::newRow("unknown option with a value")
        << QStringList{"quilon", "backup", "--copia=a.bck"} << error << ""
        << "opção desconhecida: --copia";
    QTest::newRow("unknown option wins over help")
        << QStringList{"quilon", "--help", "-x"} << error << ""
        << "opção desconhecida: -x";
    QTest::newRow("data folder missing") << QStringList{"quilon", "--dados"} << error << ""
                                         << "falta a pasta depois de --dados";
    QTest::newRow("data folder empty") << QStringList{"quilon", "--dados="} << error << ""
                                       << "falta a pasta depois de --dados";
    QTest::newRow("value given to a switch") << QStringList{"quilon", "--version=2"} << error << ""
                                             << "a opção --version não leva valor";
    QTest::newRow("restore without its archive")
        << QStringList{"quilon", "restaurar"} << error << ""
        << "falta o arquivo de Back-up a restaurar";
    QTest::newRow("backup with two archives")
        << QStringList{"quilon", "backup", "a.bck", "b.bck"} << error << ""
        << "argumento a mais: b.bck";
    QTest::newRow("unknown command") << QStringList{"quilon", "copiar", "a"} << error << ""
                                     << "comando desconhecido: copiar";
    QTest::newRow("an archive named like an option")
        << QStringList{"quilon", "backup", "--", "-a.bck"} << run << ""
        << "";
}

void TestStartup::commandLineRequests()
{
    QFETCH(QStringList, args);
    QFETCH(int, request);
    QFETCH(QString, dados);
    QFETCH(QString, error);
    const ProgramArguments::Parsed c = ProgramArguments::parse(args);
    QCOMPARE(int(c.request), request);
    QCOMPARE(c.dataFolder, dados);
    QCOMPARE(c.error, error);
    // For errors the full report is the usage text, then "quilon: ", the error and a full stop
    // with a newline.
    if (request == int(ProgramArguments::Request::Error))
        QCOMPARE(ProgramArguments::errorReport(c),
                 ProgramArguments::usage() + "quilon: " + error + ".\n");
}

// Each expected list holds nome, endereco, bairro, cidade, telefone, naoFiscal, cnpj and ie in
// that order; a field absent from the file falls back to ni, except the phone and printer, which
// have their own defaults. The rows show that CNPJ and IE are read only from the printer section,
// key names match in any case, values are trimmed, surrounding double quotes are dropped and a
// Latin-1 file is decoded correctly.
void TestStartup::configIni_data()
{
    QTest::addColumn<QByteArray>("ini"); // empty: no file at all
    QTest::addColumn<QStringList>("esperado");
    const QString ni = QStringLiteral("Não Informado");
    QTest::newRow("no file") << QByteArray()
                             << QStringList{ConfigIni::defaultNome(), ni,     ni, ni,
                                            "(00)0000-0000",          "LPT1", ni, ni};
    QTest::newRow("every key")
        << QByteArray("[EMPRESA]\r\nNOME=Loja São José, Ltda\r\nENDERECO=Rua A, 12\r\n"
                      "BAIRRO=Centro\r\nCIDADE=Ilhéus\r\nTELEFONE=(73)3231-0000\r\n"
                      "[IMPRESSORAS]\r\nNAOFISCAL=/dev/usb/lp0\r\nCNPJ=12.345.678/0001-90\r\n"
                      "IE=123.456\r\n")
        << QStringList{
               "Loja São José, Ltda", "Rua A, 12",          "Centro", "Ilhéus", "(73)3231-0000",
               "/dev/usb/lp0",        "12.345.678/0001-90", "123.456"};
    QTest::newRow("CNPJ and IE of the company section are not read")
        << QByteArray("[EMPRESA]\nCNPJ=1\nIE=2\nNOME=X\n")
        << QStringList{"X", ni, ni, ni, "(00)0000-0000", "LPT1", ni, ni};
    QTest::newRow("Latin-1 file, keys in any case")
        << QByteArray("[empresa]\nnome=Padaria Jo\xe3o\ncidade = Ilh\xe9us \n")
        << QStringList{"Padaria João", ni, ni, "Ilhéus", "(00)0000-0000", "LPT1", ni, ni};
    QTest::newRow("quoted value") << QByteArray("[IMPRESSORAS]\nNAOFISCAL=\"LPT2\"\n")
                                  << QStringList{ConfigIni::defaultNome(), ni,     ni, ni,
                                                 "(00)0000-0000",          "LPT2", ni, ni};
}

void TestStartup::configIni()
{
    QFETCH(QByteArray, ini);
    QFETCH(QStringList, esperado);
    ShellFixture f;
    // No file is written for the empty row, so the defaults are read.
    if (!ini.isEmpty()) {
        QFile file(f.programDir.filePath("CONFIG.INI"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(ini);
    }
    TFLogin login(f.ctx);
    TFormMenu w(f.ctx, f.registry, login);
    // The settings are read while the menu window is constructed, and a missing file must not
    // produce a box.
    const ConfigIni &c = w.config();
    QCOMPARE((QStringList{c.nome, c.endereco, c.bairro, c.cidade, c.telefone, c.naoFiscal, c.cnpj,
                          c.ie}),
             esperado);
    QVERIFY(f.dialogs.boxes().isEmpty());
}

void TestStartup::configIniInTheFolderOfOwnFiles()
{
    QTemporaryDir dir;
    // CONFIG.INI is looked up directly inside the folder given.
    QCOMPARE(ConfigIni::pathFor(dir.path()), QDir(dir.path()).filePath("CONFIG.INI"));
}

void TestStartup::lockInOneProcess()
{
    // The process id in the name keeps concurrent test runs apart; two objects with the same name
    // in one process still exclude each other, and destroying the holder frees the lock.
    const QString nome = QStringLiteral("QUILON TESTE %1").arg(QCoreApplication::applicationPid());
    auto a = std::make_unique<SingleInstance>(nome);
    SingleInstance b(nome);
    QVERIFY(a->tryLock());
    QVERIFY(!b.tryLock());
    a.reset();
    QVERIFY(b.tryLock());
}

namespace
{

// A copy of the program started as the operator would, offscreen, in a home of its own.
struct Ambiente {
    // Creates home, run, config, data and dados under a temporary root and points the child's HOME
    // and XDG folders there.
    Ambiente()
    {
        for (const char *d : {"home", "run", "config", "data", "dados"})
            QDir().mkpath(raiz.filePath(d));
        // The runtime folder is restricted to its owner, the permissions Qt expects for
        // XDG_RUNTIME_DIR.
        QFile::setPermissions(raiz.filePath("run"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", raiz.filePath("home"));
        env.insert("XDG_RUNTIME_DIR", raiz.filePath("run"));
        env.insert("XDG_CONFIG_HOME", raiz.filePath("config"));
        env.insert("XDG_DATA_HOME", raiz.filePath("data"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("QUILON_MENSAGENS_STDERR", "1");
    }
    std::unique_ptr<QProcess> iniciar(const QStringList &extra = {})
    {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        p->setProgram(QStringLiteral(QUILON_EXE));
        // Every copy started from one Ambiente gets the same data folder, so the copies contend
        // with one another.
        p->setArguments(QStringList{"--dados", raiz.filePath("dados")} + extra);
        p->start();
        return p;
    }
    QTemporaryDir raiz;
    QProcessEnvironment env;
};

const QString kRecusa = QStringLiteral("Atenção o programa já está aberto!.");
const QString kRodando = QStringLiteral("quilon: em execução");

QString erros(QProcess &p)
{
    // Reading consumes the buffered text, so later calls return only what was written since;
    // rodando therefore accumulates into saida.
    return QString::fromLocal8Bit(p.readAllStandardError());
}

// Waits until the copy says it holds the lock (true) or ends (false).
bool rodando(QProcess &p, QString &saida)
{
    // Up to 600 waits of 50 ms, about 30 seconds, ending early when the process stops; the read
    // after the loop catches text written just before exit.
    for (int i = 0; i < 600 && p.state() != QProcess::NotRunning; ++i) {
        p.waitForReadyRead(50);
        saida += erros(p);
        if (saida.contains(kRodando))
            return true;
    }
    saida += erros(p);
    return saida.contains(kRodando);
}

} // namespace

// Two copies started together: exactly one ends with status 1 and the refusal text without ever
// printing the running line, while the other prints it and keeps running.
void TestStartup::twoCopiesStartedTogether()
{
    Ambiente amb;
    auto a = amb.iniciar();
    auto b = amb.iniciar();
    QVERIFY(a->waitForStarted());
    QVERIFY(b->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(
        a->state() == QProcess::NotRunning || b->state() == QProcess::NotRunning, 30000);
    // Whichever copy has already ended is the one refused.
    QProcess *perdeu = a->state() == QProcess::NotRunning ? a.get() : b.get();
    QProcess *ganhou = perdeu == a.get() ? b.get() : a.get();
    QCOMPARE(perdeu->exitCode(), 1);
    const QString recusa = erros(*perdeu);
    QVERIFY2(recusa.contains(kRecusa), qPrintable(recusa));
    QVERIFY(!recusa.contains(kRodando));
    QString saida;
    QVERIFY2(rodando(*ganhou, saida), qPrintable(saida));
    QCOMPARE(ganhou->state(), QProcess::Running);

    // A copy started later is refused too; the first one is untouched.
    auto c = amb.iniciar();
    QVERIFY(c->waitForFinished(30000));
    QCOMPARE(c->exitCode(), 1);
    QVERIFY(erros(*c).contains(kRecusa));
    QCOMPARE(ganhou->state(), QProcess::Running);

    // The running copy dies without letting go: its lock is free for the next one.
    ganhou->kill();
    QVERIFY(ganhou->waitForFinished(30000));
    auto d = amb.iniciar();
    saida.clear();
    QVERIFY2(rodando(*d, saida), qPrintable(saida));
    QCOMPARE(d->state(), QProcess::Running);
    d->kill();
    d->waitForFinished(30000);
}

void TestStartup::ownFilesInTheUsersFolder()
{
    // The installed program's folder is read-only: its own files live in the user's folder,
    // and the pick lists an earlier version kept in the data folder are copied there once.
    Ambiente amb;
    QFile lista(amb.raiz.filePath("dados/lista_saida.txt"));
    QVERIFY(lista.open(QIODevice::WriteOnly));
    lista.write("CEMIG\n");
    lista.close();
    auto p = amb.iniciar();
    QString saida;
    QVERIFY2(rodando(*p, saida), qPrintable(saida));
    // The own-files folder lies under XDG_CONFIG_HOME; Priv and the copied pick list must appear
    // there, Priv within 30 seconds.
    const QString proprios = amb.raiz.filePath("config/Quilon/Quilon");
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(proprios + "/Priv").isDir(), 30000);
    QFile copia(proprios + "/lista_saida.txt");
    QVERIFY(copia.open(QIODevice::ReadOnly));
    QCOMPARE(copia.readAll(), QByteArray("CEMIG\n"));
    p->kill();
    QVERIFY(p->waitForFinished(30000));
}

void TestStartup::qtTranslationsFromQtsOwnFolder()
{
    // Found where Qt lies (/usr), not beside the program.
    QTranslator t;
    QVERIFY2(Shell::loadQtTranslations(t), "qtbase_pt_BR.qm: qt6-translations-l10n");
    // The file must come from Qt's translations path, and a known string must translate.
    QVERIFY(t.filePath().startsWith(QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
    QCOMPARE(t.translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
}

void TestStartup::commandLineBackupTakesTheLockToo()
{
    Ambiente amb;
    auto gui = amb.iniciar();
    QString saida;
    QVERIFY2(rodando(*gui, saida), qPrintable(saida));

    const QString arquivo = amb.raiz.filePath("copia.bck");
    auto cli = amb.iniciar({"backup", arquivo});
    QVERIFY(cli->waitForFinished(30000));
    // A command refused for the lock ends with status 2, not the 1 of a refused window copy, and
    // writes no archive.
    QCOMPARE(cli->exitCode(), 2);
    const QString msg = erros(*cli);
    QVERIFY2(msg.contains(kRecusa), qPrintable(msg));
    QVERIFY(!QFileInfo::exists(arquivo));
    QCOMPARE(gui->state(), QProcess::Running);

    gui->kill();
    QVERIFY(gui->waitForFinished(30000));
    // Once the window copy is gone the command must not be refused; success and the archive are
    // only checked when the backup commands are built in.
    auto livre = amb.iniciar({"backup", arquivo});
    QVERIFY(livre->waitForFinished(60000));
    const QString ok = erros(*livre);
    QVERIFY2(!ok.contains(kRecusa), qPrintable(ok));
#ifdef QUILON_HAVE_BACKUP
    QVERIFY2(livre->exitCode() == 0, qPrintable(ok));
    QVERIFY(QFileInfo::exists(arquivo));
#endif
}

void TestStartup::helpAndVersion()
{
    Ambiente amb;
    auto ajuda = amb.iniciar({"--help"});
    QVERIFY(ajuda->waitForFinished(30000));
    QCOMPARE(ajuda->exitCode(), 0);
    const QString texto = QString::fromLocal8Bit(ajuda->readAllStandardOutput());
    // Help goes to standard output, starts with the usage text, names each command and option, and
    // leaves standard error empty.
    QVERIFY2(texto.startsWith(ProgramArguments::usage()), qPrintable(texto));
    for (const char *parte : {"backup [ARQUIVO.bck]", "restaurar ARQUIVO.bck", "--dados PASTA",
                              "-h, --help", "-v, --version"})
        QVERIFY2(texto.contains(QString::fromUtf8(parte)), parte);
    QCOMPARE(erros(*ajuda), QString());

    auto versao = amb.iniciar({"--version"});
    QVERIFY(versao->waitForFinished(30000));
    QCOMPARE(versao->exitCode(), 0);
    QCOMPARE(QString::fromLocal8Bit(versao->readAllStandardOutput()),
             QStringLiteral("Quilon " QUILON_VERSION "\n"));
    // Neither opens the store.
    QVERIFY(!QFileInfo::exists(amb.raiz.filePath("dados/quilon.sqlite")));
}

void TestStartup::badCommandLine_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("error");
    QTest::newRow("unknown option") << QStringList{"--xyz"} << "opção desconhecida: --xyz";
    QTest::newRow("unknown option of a command")
        << QStringList{"backup", "@copia.bck", "--xyz"} << "opção desconhecida: --xyz";
    QTest::newRow("data folder missing")
        << QStringList{"--dados"} << "falta a pasta depois de --dados";
    QTest::newRow("restore without its archive")
        << QStringList{"restaurar"} << "falta o arquivo de Back-up a restaurar";
    QTest::newRow("unknown command") << QStringList{"copiar"} << "comando desconhecido: copiar";
}

// An @ in an argument is replaced by the temporary root and a slash, so archives land inside the
// test folder. A bad command line must end normally with status 2, print exactly the usage text
// and the error to standard error, print nothing to standard output, and create neither the store
// nor the archive.
void TestStartup::badCommandLine()
{
    QFETCH(QStringList, args);
    QFETCH(QString, error);
    Ambiente amb;
    for (QString &a : args)
        a.replace(QLatin1String("@"), amb.raiz.path() + QLatin1Char('/'));
    auto p = amb.iniciar(args);
    QVERIFY(p->waitForFinished(30000));
    QCOMPARE(p->exitStatus(), QProcess::NormalExit);
    QCOMPARE(p->exitCode(), 2);
    QCOMPARE(erros(*p), ProgramArguments::usage() + "quilon: " + error + ".\n");
    QVERIFY(p->readAllStandardOutput().isEmpty());
    QVERIFY(!QFileInfo::exists(amb.raiz.filePath("dados/quilon.sqlite")));
    QVERIFY(!QFileInfo::exists(amb.raiz.filePath("copia.bck")));
}

void TestStartup::storeThatCannotOpen_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("folderIsAFile");
    QTest::addColumn<QString>("message"); // empty: the store opens
    QTest::newRow("sqlite") << "sqlite" << false << QString();
    QTest::newRow("an engine this build lacks")
        << "mysql" << false
        << "O mecanismo de banco de dados \"mysql\" não está disponível nesta versão do "
           "programa. Verifique a configuração dados/motor.";
    QTest::newRow("an unknown engine") << "xyz" << false
                                       << "O mecanismo de banco de dados \"xyz\" não está "
                                          "disponível nesta versão do programa. Verifique a "
                                          "configuração dados/motor.";
    QTest::newRow("a data folder that cannot be made")
        << "sqlite" << true << "Não foi possível criar a pasta de dados";
}

void TestStartup::storeThatCannotOpen()
{
    QFETCH(QString, engine);
    QFETCH(bool, folderIsAFile);
    QFETCH(QString, message);
    QTemporaryDir dir;
    DatabaseOptions o;
    o.engine = engine;
    // When folderIsAFile is set, the data folder is placed under a regular file so that creating
    // it fails.
    o.dataFolder = dir.filePath("Tabelas");
    if (folderIsAFile) {
        QFile(dir.filePath("arquivo")).open(QIODevice::WriteOnly);
        o.dataFolder = dir.filePath("arquivo/Tabelas");
    }
    ScriptedDialogs dialogs;
    // On failure openStore returns null and reports through the dialogs as a single error box
    // whose text starts with the expected message.
    const std::unique_ptr<Database> db = Shell::openStore(o, dialogs);
    if (message.isEmpty()) {
        QVERIFY(db);
        QVERIFY(db->isOpen());
        QVERIFY(dialogs.boxes().isEmpty());
        return;
    }
    QVERIFY(!db);
    QCOMPARE(dialogs.boxes().size(), 1);
    QCOMPARE(dialogs.boxes().first().function, QStringLiteral("error"));
    QVERIFY2(dialogs.lastText().startsWith(message), qPrintable(dialogs.lastText()));
}

void TestStartup::engineNotBuilt_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("failure"); // the line before the store's message
    QTest::newRow("the program") << QStringList{} << "xyz" << QString();
    QTest::newRow("backup") << QStringList{"backup", "@copia.bck"} << "mysql"
                            << "Não foi possível realizar o Back-up.";
    QTest::newRow("restore") << QStringList{"restaurar", "@copia.bck"} << "xyz"
                             << "Não foi Possivel restaurar o Banco de dados.";
}

void TestStartup::engineNotBuilt()
{
    QFETCH(QStringList, args);
    QFETCH(QString, engine);
    QFETCH(QString, failure);
#ifndef QUILON_HAVE_BACKUP
    if (!args.isEmpty())
        QSKIP("built without the backup commands");
#endif
    Ambiente amb;
    // The engine is written to the program's settings file under the test's XDG config folder, in
    // the [dados] section as motor.
    QDir().mkpath(amb.raiz.filePath("config/Quilon"));
    QFile conf(amb.raiz.filePath("config/Quilon/Quilon.conf"));
    QVERIFY(conf.open(QIODevice::WriteOnly));
    conf.write("[dados]\nmotor=" + engine.toUtf8() + "\n");
    conf.close();
    for (QString &a : args)
        a.replace(QLatin1String("@"), amb.raiz.path() + QLatin1Char('/'));
    // An empty archive exists so the restore command reaches the store before failing.
    QFile(amb.raiz.filePath("copia.bck")).open(QIODevice::WriteOnly);

    auto p = amb.iniciar(args);
    QVERIFY(p->waitForFinished(30000));
    const QString saida = erros(*p);
    // A message and a failure status, not an abort.
    QCOMPARE(p->exitStatus(), QProcess::NormalExit);
    QCOMPARE(p->exitCode(), 1);
    const QString message =
        QStringLiteral("O mecanismo de banco de dados \"%1\" não está disponível nesta versão do "
                       "programa. Verifique a configuração dados/motor.\n")
            .arg(engine);
    // For the backup row the text must hold "Não foi possível realizar o Back-up." and a newline
    // immediately followed by the store message; for the program the message stands alone.
    QVERIFY2(saida.contains(failure.isEmpty() ? message : failure + '\n' + message),
             qPrintable(saida));
    QVERIFY(!saida.contains(QStringLiteral("sucesso")));
    QVERIFY(!QFileInfo::exists(amb.raiz.filePath("dados/quilon.sqlite")));
}

void TestStartup::commandsNeverAskForTheServer_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("backup") << QStringList{"backup", "@copia.bck"};
    QTest::newRow("restore") << QStringList{"restaurar", "@copia.bck"};
}

// A server that does not answer: the commands say why and end with a failure status, with
// no window (none could be answered here: the boxes are not sent to the terminal).
void TestStartup::commandsNeverAskForTheServer()
{
    QFETCH(QStringList, args);
#ifndef QUILON_HAVE_BACKUP
    QSKIP("built without the backup commands");
#endif
    Ambiente amb;
    // Without this variable nothing reaches the terminal by that route, so the commands must print
    // their reason on their own.
    amb.env.remove("QUILON_MENSAGENS_STDERR");
    // The password file is pointed into the temporary home so that a saved password would be
    // caught there; none may be written.
    amb.env.insert("PGPASSFILE", amb.raiz.filePath("home/pgpass"));
    QDir().mkpath(amb.raiz.filePath("config/Quilon"));
    QFile conf(amb.raiz.filePath("config/Quilon/Quilon.conf"));
    QVERIFY(conf.open(QIODevice::WriteOnly));
    // Port 1 with a two-second connect timeout makes the connection fail quickly instead of
    // waiting for a real server.
    conf.write("[dados]\nmotor=postgresql\n"
               "servidor=host=127.0.0.1 port=1 dbname=quilon connect_timeout=2\n");
    conf.close();
    for (QString &a : args)
        a.replace(QLatin1String("@"), amb.raiz.path() + QLatin1Char('/'));
    QFile(amb.raiz.filePath("copia.bck")).open(QIODevice::WriteOnly);

    auto p = amb.iniciar(args);
    QVERIFY2(p->waitForFinished(60000), "o comando ficou esperando");
    const QString saida = erros(*p);
    QCOMPARE(p->exitStatus(), QProcess::NormalExit);
    QVERIFY2(p->exitCode() != 0, qPrintable(saida));
    QVERIFY2(!saida.trimmed().isEmpty(), "sem mensagem");
    QVERIFY(!saida.contains(QStringLiteral("sucesso")));
    QVERIFY(!QFileInfo::exists(amb.raiz.filePath("home/pgpass")));
}

void TestStartup::leftoverOfKilledRestoreGoesAtStart_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("the program") << QStringList{};
    QTest::newRow("the backup command") << QStringList{"backup", "@copia.bck"};
}

void TestStartup::leftoverOfKilledRestoreGoesAtStart()
{
#ifndef QUILON_HAVE_BACKUP
    QSKIP("built without the backup window");
#endif
    QFETCH(QStringList, args);
    Ambiente amb;
    for (QString &a : args)
        a.replace(QLatin1String("@"), amb.raiz.path() + QLatin1Char('/'));
    // The temporary folder of a restore whose process was killed, beside the data folder;
    // and one of a restore that still runs (this process stands for it).
    QProcess morto;
    // Starting this test binary with -help only prints the usage and exits, which yields the id of
    // a process that has certainly ended.
    morto.start(QCoreApplication::applicationFilePath(), {QStringLiteral("-help")});
    QVERIFY(morto.waitForStarted());
    const qint64 pid = morto.processId();
    QVERIFY(morto.waitForFinished());
    const QString host = QSysInfo::machineHostName();
    const QString sobra = amb.raiz.filePath(".dados-restauracao-Ab12Cd");
    const QString viva = amb.raiz.filePath(".dados-restauracao-Ef34Gh");
    // Each folder gets a marker holding the host name and an owner pid, plus a database file; the
    // first owner has ended, the second is this test process, still alive.
    for (const auto &[pasta, dono] :
         {std::pair{sobra, pid}, std::pair{viva, QCoreApplication::applicationPid()}}) {
        QVERIFY(QDir().mkpath(pasta + "/arquivos"));
        QFile marca(pasta + "/.quilon-restauracao");
        QVERIFY(marca.open(QIODevice::WriteOnly));
        marca.write(host.toUtf8() + '\n' + QByteArray::number(dono) + '\n');
        QFile(pasta + "/arquivos/quilon.sqlite").open(QIODevice::WriteOnly);
    }

    auto p = amb.iniciar(args);
    // The window copy does not exit by itself, so the test waits for the running line before
    // killing it; the backup command ends on its own.
    if (args.isEmpty()) {
        QString saida;
        QVERIFY2(rodando(*p, saida), qPrintable(saida));
        p->kill();
    }
    QVERIFY(p->waitForFinished(30000));
    // The folder of the ended owner must be gone, while the one whose owner is alive keeps its
    // files.
    QVERIFY(!QFileInfo::exists(sobra));
    QVERIFY(QFileInfo::exists(viva + "/arquivos/quilon.sqlite"));
}

QTEST_MAIN(TestStartup)
#include "test_startup.moc"

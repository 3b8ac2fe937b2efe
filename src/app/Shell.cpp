/*
 * Runs the whole process and turns its outcome into the exit code. run parses argv before any Qt
 * application exists, so --help and --version need nothing else. A verb sends it down the
 * windowless path: a QCoreApplication, the single-instance lock, then hooks.commandLine. Otherwise
 * a QApplication is built and the arguments are read again, then the lock is taken, hooks.tidyUp
 * runs and the store is opened through openStore, which keeps asking for a new server while a
 * server engine cannot be reached. After that the context is built, the windows are registered and
 * the event loop runs behind the splash. QUILON_MENSAGENS_STDERR sends the start-up messages to
 * stderr instead of boxes.
 */
#include "Shell.h"

#include "AppContext.h"
#include "AppIcons.h"
#include "ConnectionTester.h"
#include "DateFormat.h"
#include "ProgramArguments.h"
#include "ProgramFiles.h"
#include "QtDialogs.h"
#include "ShellActions.h"
#include "SingleInstance.h"
#include "StoreError.h"
#include "StoreSettings.h"
#include "TFAlteraSenha.h"
#include "TFConexaoServidor.h"
#include "TFLogin.h"
#include "TFUsuarios.h"
#include "TFormInicial.h"
#include "TFormMenu.h"
#include "Theme.h"
#include "WindowRegistry.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QSettings>
#include <QTranslator>

#include <cstdio>

namespace Shell
{

namespace
{

// Used both when the window start finds the lock taken and, with a further sentence appended, on
// the command line.
const char kAvisoAberto[] = "Atenção o programa já está aberto!.";

// Tests start the real program offscreen: the start-up messages then go to stderr instead of
// waiting on a box nobody can answer.
bool mensagensNoTerminal()
{
    // qEnvironmentVariableIntValue gives 0 when the variable is unset or is not a number, so only
    // a nonzero integer such as "1" switches the messages to the terminal.
    return qEnvironmentVariableIntValue("QUILON_MENSAGENS_STDERR") != 0;
}

// Flushed at once because callers usually return an exit code right after writing.
void escreverErro(const QString &text)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

// The start-up boxes as lines on stderr (see mensagensNoTerminal).
class MensagensNoTerminal : public QtDialogs
{
public:
    // The title and kind of the box are dropped; only the text reaches stderr.
    void message(const QString &text, const QString &, Kind, QWidget *) override
    {
        escreverErro(text);
    }
    void showError(const QString &text, QWidget *) override { escreverErro(text); }
};

// The default StoreOpener. Whatever open() throws passes through to openStore, which decides
// between a retry and an error box.
std::unique_ptr<Database> openDatabase(const DatabaseOptions &options)
{
    auto db = std::make_unique<Database>(options);
    db->open();
    return db;
}

// Both paths call this right after creating their application object, before the lock or the
// settings are touched.
void nomesDoPrograma()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Quilon"));
    QCoreApplication::setApplicationName(QStringLiteral("Quilon"));
}

// Adds no newline; versao's output gets one from the caller.
void escreverSaida(const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

// --help, --version and a command line in error, answered without taking the lock. -1 when
// the program has more to do.
int respondido(const ProgramArguments::Parsed &cmd)
{
    // Exit codes are 0 for help and version, 2 for a bad command line and -1 for Run. run tests rc
    // >= 0 to tell these apart.
    switch (cmd.request) {
    case ProgramArguments::Request::Help:
        escreverSaida(ProgramArguments::help());
        return 0;
    case ProgramArguments::Request::Version:
        escreverSaida(versao() + QLatin1Char('\n'));
        return 0;
    case ProgramArguments::Request::Error:
        std::fputs(ProgramArguments::errorReport(cmd).toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
        return 2;
    case ProgramArguments::Request::Run:
        break;
    }
    return -1;
}

// Exit codes: 2 when another instance holds the lock, 1 when the build has no commandLine hook or
// a StoreError escapes, otherwise whatever the hook returns. The lock object lives until this
// returns, so the lock is held through tidyUp and the whole command.
int linhaDeComando(const QCoreApplication &app, const ProgramArguments::Parsed &cmd,
                   const ShellHooks &hooks)
{
    SingleInstance lock(titulo());
    if (!lock.tryLock()) {
        escreverErro(QString::fromUtf8(kAvisoAberto) +
                     QStringLiteral(" Feche o programa antes de fazer a cópia de segurança ou "
                                    "a restauração."));
        return 2;
    }
    if (!hooks.commandLine) {
        escreverErro(QStringLiteral("A cópia de segurança pela linha de comando não está "
                                    "disponível nesta versão do programa."));
        return 1;
    }
    const DatabaseOptions dados = StoreSettings::fromSettings(cmd.dataFolder);
    if (hooks.tidyUp)
        hooks.tidyUp(dados);
    try {
        // mid(1) drops the program name so the hook sees only the verb and its arguments.
        return hooks.commandLine(app.arguments().mid(1), dados);
    } catch (const StoreError &e) {
        // The commands report their own store errors; this one escaped them.
        escreverErro(e.message());
        return 1;
    }
}

} // namespace

// Also names the single-instance lock, so changing this text changes which running copies exclude
// each other.
QString titulo()
{
    return QStringLiteral("QUILON RIDOVID & ZOZIRU");
}

QString versao()
{
    // QUILON_VERSION must be a string literal defined at build time, since QStringLiteral accepts
    // only literals.
    return QStringLiteral("Quilon %1").arg(QStringLiteral(QUILON_VERSION));
}

// With prefix "_" QTranslator tries names such as qtbase_pt_BR.qm and then qtbase_pt.qm in Qt's
// translations path, and returns false when none loads.
bool loadQtTranslations(QTranslator &translator)
{
    // Qt's own folder (/usr/share/qt6/translations on Debian), wherever the program lies.
    return translator.load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"),
                           QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

// Passes an empty ServerPrompt, so an unreachable server gets an error box and null like any other
// failure.
std::unique_ptr<Database> openStore(const DatabaseOptions &options, Dialogs &dialogs)
{
    return openStore(options, dialogs, openDatabase, ServerPrompt());
}

// "PostgreSQL" and "POSTGRESQL" both match; any other name, including an empty one, counts as a
// file engine.
bool isServerEngine(const QString &engine)
{
    return engine.compare(QLatin1String("postgresql"), Qt::CaseInsensitive) == 0;
}

// options is a copy so the prompt can change options.server between attempts without touching the
// caller's settings. The loop has no retry limit: it ends on success, when the operator gives up,
// or on any error that is not a connection error. Catch clauses are tried top to bottom, so the
// ConnectionError clause has to stay above the StoreError one to be reached.
std::unique_ptr<Database> openStore(DatabaseOptions options, Dialogs &dialogs,
                                    const StoreOpener &opener, const ServerPrompt &ask)
{
    while (true) {
        try {
            return opener(options);
        } catch (const ConnectionError &e) {
            if (!ask || !isServerEngine(options.engine)) {
                dialogs.error(e.message());
                return nullptr;
            }
            if (!ask(options, e.message()))
                return nullptr;
        } catch (const StoreError &e) {
            dialogs.error(e.message());
            return nullptr;
        }
    }
}

// The returned prompt holds references, so dialogs, tester and settings must outlive every call to
// it; in run they are locals that outlive openStore. A rejected dialog returns false, and run then
// exits with 1.
ServerPrompt serverDialog(Dialogs &dialogs, ConnectionTester &tester, QSettings &settings)
{
    return [&dialogs, &tester, &settings](DatabaseOptions &options, const QString &erro) {
        TFConexaoServidor dlg(dialogs, tester, settings, erro, options.server);
        if (dlg.exec() != QDialog::Accepted)
            return false;
        options.server = dlg.servidor();
        return true;
    };
}

// The two named openers each build a modal dialog on the stack, run it and destroy it on return.
// The "TFLogin" startup name must match the lookup in run.
void registerShellWindows(WindowRegistry &registry)
{
    registry.addStartupWindow(7, QStringLiteral("TFLogin"),
                              [](AppContext &ctx) { return new TFLogin(ctx); });
    // Created once more at start-up as the system always did; each opening makes its own.
    registry.addStartupWindow(8, QStringLiteral("TFUsuarios"),
                              [](AppContext &ctx) { return new TFUsuarios(ctx); });
    registry.addStartupWindow(9, QStringLiteral("TFAlteraSenha"),
                              [](AppContext &ctx) { return new TFAlteraSenha(ctx); });
    registry.add(QLatin1String(Janela::ControleUsuarios), [](AppContext &ctx, QWidget *parent) {
        TFUsuarios w(ctx, parent);
        w.exec();
    });
    registry.add(QLatin1String(Janela::AlterarSenha), [](AppContext &ctx, QWidget *parent) {
        TFAlteraSenha w(ctx, parent);
        w.exec();
    });
}

// argv is decoded with the local 8-bit encoding. A command line with an error but no verb falls
// through to the window path, where the second parse answers it.
int run(int argc, char **argv, const ShellHooks &hooks)
{
    QStringList rawArgs;
    for (int i = 0; i < argc; ++i)
        rawArgs << QString::fromLocal8Bit(argv[i]);
    const ProgramArguments::Parsed bruto = ProgramArguments::parse(rawArgs);
    if (bruto.request == ProgramArguments::Request::Help ||
        bruto.request == ProgramArguments::Request::Version)
        return respondido(bruto);
    // The commands run without windows.
    if (!bruto.verb.isEmpty()) {
        if (bruto.request == ProgramArguments::Request::Error)
            return respondido(bruto);
        QCoreApplication app(argc, argv);
        nomesDoPrograma();
        return linhaDeComando(app, bruto, hooks);
    }

    // QApplication removes the options Qt handles itself (such as -platform and -style) from
    // app.arguments(), hence the second parse.
    QApplication app(argc, argv);
    nomesDoPrograma();
    // Read again without the options Qt took for itself (-platform, -style, ...).
    const ProgramArguments::Parsed cmd = ProgramArguments::parse(app.arguments());
    if (const int rc = respondido(cmd); rc >= 0)
        return rc;
    // A verb that shows up only in the second parse still runs windowless, but under this
    // QApplication.
    if (!cmd.verb.isEmpty())
        return linhaDeComando(app, cmd, hooks);
    // Closing windows no longer ends the loop; it ends when quit is called, as the splash's
    // encerrado signal does below.
    QApplication::setQuitOnLastWindowClosed(false);

    SingleInstance lock(titulo());
    if (!lock.tryLock()) {
        if (mensagensNoTerminal()) {
            escreverErro(QString::fromUtf8(kAvisoAberto));
        } else {
            QtDialogs aviso(titulo());
            aviso.message(QString::fromUtf8(kAvisoAberto), QStringLiteral("Atenção"),
                          Dialogs::Kind::Information, nullptr);
        }
        return 1;
    }
    // tidyUp runs only once the lock is held, so it cannot disturb a running copy.
    const DatabaseOptions dados = StoreSettings::fromSettings(cmd.dataFolder);
    if (hooks.tidyUp)
        hooks.tidyUp(dados);
    if (mensagensNoTerminal())
        escreverErro(QStringLiteral("quilon: em execução"));

    installDateFormat();
    // Qt's own buttons and dialogs in Portuguese ("Cancelar", "Sim"), when the translations
    // are installed.
    QTranslator qtPortugues;
    if (loadQtTranslations(qtPortugues))
        QCoreApplication::installTranslator(&qtPortugues);
    // The skin is active from the start; the logo window switches it off while it is open.
    Theme::install();
    QApplication::setWindowIcon(AppIcons::icon(AppIcons::Glyph::Venda));

    QtDialogs qtDialogs(titulo());
    Dialogs &dialogs = qtDialogs;
    MensagensNoTerminal terminal;
    QSettings settings(QStringLiteral("Quilon"), QStringLiteral("Quilon"));
    // An unreachable server is asked for in the window; given up, the program ends quietly.
    QpsqlTester testador;
    // In terminal mode there is no prompt, so an unreachable server becomes one stderr line and an
    // exit code of 1.
    const std::unique_ptr<Database> banco =
        mensagensNoTerminal()
            ? openStore(dados, terminal)
            : openStore(dados, dialogs, openDatabase, serverDialog(dialogs, testador, settings));
    if (!banco)
        return 1;
    Database &db = *banco;
    // The program's own files live in the user's folder; earlier versions kept CONFIG.INI
    // beside the executable and the pick lists in the data folder.
    const QString proprios = ProgramFiles::folder();
    // Errors from adopting old files are shown one by one but do not stop start-up.
    const ProgramFiles::Adoption copia = ProgramFiles::adoptOldFiles(
        proprios, {dados.dataFolder, QCoreApplication::applicationDirPath()}, settings);
    for (const QString &erro : copia.errors)
        (mensagensNoTerminal() ? static_cast<Dialogs &>(terminal) : dialogs).error(erro);
    SystemClock clock;
    Session session;
    // ctx holds references to these locals, so they must outlive every window. The windows always
    // get the box dialogs; terminal mode affects only the start-up messages.
    AppContext ctx{db, dialogs, clock, session, proprios, &settings};

    WindowRegistry registry;
    registerShellWindows(registry);
    if (hooks.registerWindows)
        hooks.registerWindows(registry);

    // The inner block destroys the splash before the startup windows are destroyed. The factory
    // captures login, splash, ctx and registry by reference, so it may only run while they exist.
    int rc = 0;
    {
        TFormInicial splash(ctx);
        splash.FormCreate();
        registry.createStartupWindows(ctx);
        auto *login = qobject_cast<TFLogin *>(registry.startupWindow(QStringLiteral("TFLogin")));
        splash.setMainWindowFactory([&]() -> QWidget * {
            auto *menu = new TFormMenu(ctx, registry, *login, nullptr);
            menu->setSplash(&splash);
            return menu;
        });
        // Queued, so quit is posted to the event loop and runs after the signal's emitter has
        // returned.
        QObject::connect(&splash, &TFormInicial::encerrado, &app, &QCoreApplication::quit,
                         Qt::QueuedConnection);
        splash.show();
        rc = app.exec();
    }
    registry.destroyStartupWindows();
    return rc;
}

} // namespace Shell

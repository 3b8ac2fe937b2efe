#pragma once

#include "Database.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class ConnectionTester;
class Dialogs;
class QSettings;
class QTranslator;
class WindowRegistry;

// What the executable adds to the shell: the feature windows it was built with and the
// command-line backup.
struct ShellHooks {
    std::function<void(WindowRegistry &)> registerWindows;
    // "quilon backup [ARQUIVO.bck]" and "quilon restaurar ARQUIVO.bck": the arguments as given
    // (program name excluded) and the store they act on; returns the exit code. Runs without
    // any window, holding the single-instance lock.
    std::function<int(const QStringList &args, const DatabaseOptions &store)> commandLine;
    // Runs once the lock is held, in the window and on the command line alike, before the
    // store opens: clears what a run killed midway left behind (a restore's temporary folder).
    std::function<void(const DatabaseOptions &store)> tidyUp;
};

namespace Shell
{

QString titulo(); // "QUILON RIDOVID & ZOZIRU": the application title and the lock's name

// What --version prints.
QString versao();

// Qt's own texts in Brazilian Portuguese (qt6-translations-l10n) from Qt's translations
// folder; false when they are not installed.
bool loadQtTranslations(QTranslator &translator);

// The store the settings name, opened. Null when it cannot be (an engine this build lacks, a
// folder or file that does not open), after the reason was shown in the error box.
std::unique_ptr<Database> openStore(const DatabaseOptions &options, Dialogs &dialogs);

// The store named by the options, opened; throws StoreError (ConnectionError when the server
// did not answer).
using StoreOpener = std::function<std::unique_ptr<Database>(const DatabaseOptions &options)>;
// Asked when the server of a server engine could not be reached (erro: why): true with
// options.server as the operator set it, false when the operator gave up.
using ServerPrompt = std::function<bool(DatabaseOptions &options, const QString &erro)>;

// Whether the engine works through a database server (PostgreSQL) rather than a file.
bool isServerEngine(const QString &engine);

// As above, but a server that cannot be reached is asked for again through `ask` until the
// store opens; null when the operator gave up (no box then) or the store failed otherwise
// (after its error box). Without `ask` an unreachable server is an error like any other.
std::unique_ptr<Database> openStore(DatabaseOptions options, Dialogs &dialogs,
                                    const StoreOpener &opener, const ServerPrompt &ask);

// The "Conexão com o servidor" dialog as the start-up asks it.
ServerPrompt serverDialog(Dialogs &dialogs, ConnectionTester &tester, QSettings &settings);

// The login, users and password windows and the two actions that open them.
void registerShellWindows(WindowRegistry &registry);

// The whole process: lock, start-up windows, splash, main window.
int run(int argc, char **argv, const ShellHooks &hooks);

} // namespace Shell

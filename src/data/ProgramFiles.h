#pragma once

#include <QString>
#include <QStringList>

class QSettings;

// The program's own files: CONFIG.INI, the pick lists of the accounts windows, the Priv
// folder and the automatic backup. They live in the user's configuration folder, because the
// folder of the executable is read-only once the program is installed. Every window reaches
// them through AppContext::programFolder, which the shell sets to folder(); code that writes
// them from elsewhere (an import) asks here too.
namespace ProgramFiles
{

// ~/.config/Quilon/Quilon (QStandardPaths::AppConfigLocation), created when missing.
QString folder();

// "CONFIG.INI" in the given folder of own files.
QString configIni(const QString &ownFolder);

// The pick-list files, in this order: "lista_receber.txt", "receber_credor.txt",
// "lista_saida.txt" (also the switch of both windows' lists), "lista_credor.txt".
QStringList pickLists();

// CONFIG.INI and the pick lists.
QStringList ownFiles();

struct Adoption {
    QStringList copied; // the files copied, as their new paths
    QStringList errors; // what could not be copied, one message each
};

// Once per user: copies into ownFolder each own file that earlier versions kept in one of
// oldFolders (the first folder holding it wins) and that ownFolder lacks. The old files stay
// where they are. `settings` remembers that it was done; after an error it is tried again at
// the next start.
Adoption adoptOldFiles(const QString &ownFolder, const QStringList &oldFolders,
                       QSettings &settings);

} // namespace ProgramFiles

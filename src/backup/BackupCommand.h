#pragma once

#include "DatabaseArchive.h"

#include <QString>
#include <QStringList>

class Database;
struct DatabaseOptions;
class QTextStream;

// Backup and restore from the command line, for scheduled backups and scripted migrations:
//
//     quilon backup [ARQUIVO.bck]      without a name, the automatic archive (TB_Ridovid.bck)
//     quilon restaurar ARQUIVO.bck     further volumes are taken from beside the first one
//     quilon migrar --para ...         the store copied to another engine (MigrateCommand)
//
// Messages go to `err` in Portuguese; the result is the process exit status.
namespace BackupCommand
{

// True when the arguments (as given to main, program name excluded) ask for one of the
// commands; they are read by ProgramArguments, so "--dados DIR" may come anywhere.
bool isCommand(const QStringList &args);

// 0 on success, 1 when the operation failed, 2 for arguments it does not understand (the
// usage and what was wrong go to `err`); migrar also 3 (MigrateCommand::Status).
// programFolder is where the automatic archive goes (empty: the program's own folder);
// method how the store goes into the archive (tests choose the copy on SQLite too).
int run(const QStringList &args, Database &db, QTextStream &err,
        const QString &programFolder = QString(),
        DatabaseArchive::Method method = DatabaseArchive::Method::Automatic);
// The same over the store the options name; a store that cannot be had (an engine this
// build lacks, say) is a failure with its message, like any other.
int run(const QStringList &args, const DatabaseOptions &store, QTextStream &err,
        const QString &programFolder = QString());

} // namespace BackupCommand

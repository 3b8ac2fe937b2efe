#pragma once

#include <QString>
#include <QStringList>

struct DatabaseOptions;
class Database;
class QTextStream;

// An older installation's data from the command line:
//
//     quilon importar [--substituir] PASTA_OU_ARQUIVO.bck
//
// A protected table's password and the question before replacing the store's rows are read
// from `in`, one line each (--substituir answers the question beforehand). The summary and
// the messages go to `err` in Portuguese. Exit status: 0 everything imported, 3 imported with
// rows refused (listed), 1 nothing changed (a failure or a refusal to replace), 2 arguments
// it does not understand.
namespace ImportarCommand
{

bool isCommand(const QStringList &args);

// programFolder: the program's own folder, where CONFIG.INI is kept (ConfigIni::pathFor).
int run(const QStringList &args, Database &db, QTextStream &in, QTextStream &err,
        const QString &programFolder);
int run(const QStringList &args, const DatabaseOptions &store, QTextStream &in,
        QTextStream &err, const QString &programFolder);

} // namespace ImportarCommand

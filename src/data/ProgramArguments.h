#pragma once

#include <QString>
#include <QStringList>

// The program's command line, read in one place by the shell, the store settings and the
// backup commands:
//
//     quilon [--dados PASTA]                          the windows
//     quilon [--dados PASTA] backup [ARQUIVO.bck]     backup without windows
//     quilon [--dados PASTA] restaurar ARQUIVO.bck    restore without windows
//     quilon [--dados PASTA] importar [--substituir] PASTA_OU_ARQUIVO.bck
//                                                     an older installation's data
//     quilon [--dados PASTA] migrar --para postgresql | --para sqlite PASTA
//            [--substituir] [--usar]                  copy the store to another engine
//     quilon --help | --version
//
// Messages are in Portuguese.
namespace ProgramArguments
{

enum class Request { Run, Help, Version, Error };

struct Parsed {
    Request request = Request::Run;
    QString verb;       // "backup", "restaurar", "importar" or "migrar"; empty for the windows
    QStringList args;   // the words after the verb
    QString dataFolder; // --dados PASTA; empty when not given
    // --substituir: importar replaces the store's rows without asking; migrar empties a
    // target that holds rows.
    bool replace = false;
    QString error;      // what is wrong, when request is Error
    // migrar: --para ("postgresql" or "sqlite", the folder then in args) and --usar.
    QString target;
    bool useTarget = false;
};

// Arguments as given to main, the program's name first.
Parsed parse(const QStringList &arguments);

// The usage lines, each ending in a line break.
QString usage();
// What --help prints.
QString help();
// What a command line in error prints: the usage, then the error.
QString errorReport(const Parsed &parsed);

} // namespace ProgramArguments

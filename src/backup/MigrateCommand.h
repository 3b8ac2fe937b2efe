#pragma once

#include "ProgramArguments.h"

class Database;
struct DatabaseOptions;
class QSettings;
class QTextStream;

// "quilon migrar --para postgresql | --para sqlite PASTA [--substituir] [--usar]": copies the
// store in use (StoreMove) and says what it did, table by table, in Portuguese. The program
// keeps using the current store unless --usar is given; otherwise the command prints the
// settings to change.
namespace MigrateCommand
{

enum Status { Copied = 0, Failed = 1, BadArguments = 2, TargetHasRows = 3 };

// `cmd` is a parsed "migrar" command; `source` the open store that `sourceOptions` names.
int run(const ProgramArguments::Parsed &cmd, Database &source,
        const DatabaseOptions &sourceOptions, QSettings &settings, QTextStream &out);

} // namespace MigrateCommand

/*
 * Runs the migrate command end to end: it turns the parsed command into target options, lets
 * StoreMove refuse the target or copy the store in use into it, prints each finished table, and
 * then either writes the settings that point the program at the copy or prints them for the user
 * to apply. Every failure goes through one helper that prints the reason and returns the status
 * the process exits with.
 */
#include "MigrateCommand.h"

#include "Database.h"
#include "StoreMove.h"

#include <QSettings>
#include <QTextStream>

namespace MigrateCommand
{

int run(const ProgramArguments::Parsed &cmd, Database &source,
        const DatabaseOptions &sourceOptions, QSettings &settings, QTextStream &out)
{
    // Any target other than "sqlite" means the PostgreSQL server of the current options; a blank
    // folder argument yields an empty folder, which refusal() turns away.
    const DatabaseOptions target = cmd.target == QLatin1String("sqlite")
                                       ? StoreMove::folderTarget(cmd.args.value(0))
                                       : StoreMove::serverTarget(sourceOptions);
    // Prints the reason between a fixed heading and the note that the target was left unchanged,
    // flushes, and hands back the status, so each error branch is a single return.
    auto failed = [&out](const QString &why, int status) {
        out << QStringLiteral("Não foi possível copiar o banco de dados.\n") << why << '\n'
            << QStringLiteral("O banco de dados de destino não foi alterado.\n");
        out.flush();
        return status;
    };
    const QString refused = StoreMove::refusal(sourceOptions, target);
    if (!refused.isEmpty())
        return failed(refused, Failed);

    out << QStringLiteral("Copiando o banco de dados em uso para %1...\n")
               .arg(StoreMove::describe(target));
    out.flush();
    StoreMove move(source, target);
    QList<StoreCopy::TableResult> done;
    try {
        int reported = -1;
        done = move.run(cmd.replace, [&](const StoreCopy::Progress &p) {
            // Progress may arrive several times per table; only the first report with every row of
            // a table copied is printed, so each table shows once.
            if (p.rows != p.tableRows || p.tableIndex == reported)
                return;
            reported = p.tableIndex;
            out << QStringLiteral("  %1: %2 linhas\n").arg(p.table).arg(p.rows);
            out.flush();
        });
    } catch (const TargetNotEmpty &e) {
        // A target that already holds rows gets its own exit status and the hint to rerun with
        // --substituir.
        return failed(e.message() + QStringLiteral("\nUse --substituir para apagar esses dados e "
                                                   "copiar o banco em uso no lugar deles."),
                      TargetHasRows);
    } catch (const StoreError &e) {
        return failed(e.message(), Failed);
    }

    // Summed as qint64 so that many large tables added together cannot overflow an int.
    qint64 rows = 0;
    for (const StoreCopy::TableResult &r : std::as_const(done))
        rows += r.rows;
    out << QStringLiteral("Banco de dados copiado com sucesso: %1 tabelas, %2 linhas.\n")
               .arg(done.size())
               .arg(rows);
    QStringList lines;
    for (const auto &[name, value] : StoreMove::settingsFor(target))
        lines << QStringLiteral("  %1=%2").arg(name, value);
    if (cmd.useTarget) {
        StoreMove::useTarget(settings, target);
        // useTarget syncs the settings, so a failed write shows up in status(); the copy itself
        // exists, yet the command returns Failed and prints the lines to set by hand.
        if (settings.status() != QSettings::NoError) {
            out << QStringLiteral("Mas não foi possível gravar a configuração em \"%1\". "
                                  "Altere-a à mão:\n")
                       .arg(settings.fileName())
                << lines.join('\n') << '\n';
            out.flush();
            return Failed;
        }
        out << QStringLiteral("Configuração alterada:\n") << lines.join('\n') << '\n'
            << QStringLiteral("O programa passa a usar o banco copiado na próxima vez que for "
                              "aberto.\n");
    } else {
        out << QStringLiteral("O programa continua usando o banco de dados atual. Para passar a "
                              "usar o banco copiado, altere a configuração:\n")
            << lines.join('\n') << '\n'
            << QStringLiteral("(a opção --usar faz essa alteração ao fim da cópia)\n");
    }
    out.flush();
    return Copied;
}

} // namespace MigrateCommand

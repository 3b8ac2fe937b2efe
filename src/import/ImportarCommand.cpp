/*
 * Runs the command-line import: it checks the arguments, ties the replace question and table
 * passwords to lines read from `in`, calls ImportacaoAnterior and turns the result into an exit
 * status and Portuguese messages on `err`. Both `run` overloads parse and check the arguments, so
 * the overload that takes options checks them before it opens the store. Every failure from the
 * import or the store goes through `falhou`, which returns 1.
 */
#include "ImportarCommand.h"

#include "ConfigIni.h"
#include "Database.h"
#include "ImportacaoAnterior.h"
#include "ProgramArguments.h"
#include "StoreError.h"

#include <QTextStream>

namespace ImportarCommand
{

namespace
{

// Puts a program name in front so that parse receives a whole command line with the name first, as
// argv would have it.
ProgramArguments::Parsed parsed(const QStringList &args)
{
    return ProgramArguments::parse(QStringList{QStringLiteral("quilon")} + args);
}

const char kFalhou[] = "Não foi possível importar os dados.\n";
const char kIntacto[] = "O banco de dados não foi alterado.\n";

int falhou(const QString &porque, QTextStream &err)
{
    err << QString::fromUtf8(kFalhou) << porque << '\n' << QString::fromUtf8(kIntacto);
    err.flush();
    return 1;
}

// True only for a well-formed `importar` run. For anything else it prints either the error report
// or the usage, and the caller returns 2.
bool entendido(const ProgramArguments::Parsed &cmd, QTextStream &err)
{
    if (cmd.verb == QLatin1String("importar") && cmd.request == ProgramArguments::Request::Run)
        return true;
    err << (cmd.request == ProgramArguments::Request::Error ? ProgramArguments::errorReport(cmd)
                                                            : ProgramArguments::usage());
    err.flush();
    return false;
}

} // namespace

bool isCommand(const QStringList &args)
{
    return parsed(args).verb == QLatin1String("importar");
}

// The arguments are checked before the store is opened, so a bad command line never opens the
// database. A StoreError raised while opening it gives status 1.
int run(const QStringList &args, const DatabaseOptions &store, QTextStream &in,
        QTextStream &err, const QString &programFolder)
{
    const ProgramArguments::Parsed cmd = parsed(args);
    if (!entendido(cmd, err))
        return 2;
    try {
        Database db(store);
        return run(args, db, in, err, programFolder);
    } catch (const StoreError &e) {
        return falhou(e.message(), err);
    }
}

int run(const QStringList &args, Database &db, QTextStream &in, QTextStream &err,
        const QString &programFolder)
{
    const ProgramArguments::Parsed cmd = parsed(args);
    if (!entendido(cmd, err))
        return 2;
    OpcoesImportacao o;
    o.arquivoConfig = ConfigIni::pathFor(programFolder);
    o.pastaDasListas = programFolder;
    // With --substituir the answer is yes and nothing is read. Otherwise only "s" or "sim", in any
    // letter case, accepts, and an empty line declines.
    o.substituir = [&] {
        if (cmd.replace)
            return true;
        err << QStringLiteral("O banco de dados já tem dados. Substituí-los pelos importados? "
                              "(s/N) ");
        err.flush();
        const QString resposta = in.readLine().trimmed();
        return resposta.compare(QLatin1String("s"), Qt::CaseInsensitive) == 0 ||
               resposta.compare(QLatin1String("sim"), Qt::CaseInsensitive) == 0;
    };
    o.senha = [&](const QString &tabela, QString &senha) {
        err << QStringLiteral("Senha da tabela %1: ").arg(tabela);
        err.flush();
        senha = in.readLine();
        return !senha.isEmpty();
    };
    try {
        const ResumoImportacao r = ImportacaoAnterior(db, o).importar(cmd.args.value(0));
        err << r.texto();
        // Refused rows do not undo the import. The summary has already listed them, and status 3
        // tells that data went in but not all of it.
        if (r.recusados() > 0) {
            err << QStringLiteral("Dados importados; %1 registro(s) recusado(s), listados "
                                  "acima.\n")
                       .arg(r.recusados());
            err.flush();
            return 3;
        }
        err << QStringLiteral("Dados importados com sucesso.\n");
        err.flush();
        return 0;
    } catch (const ErroImportacao &e) {
        return falhou(e.texto(), err);
    } catch (const StoreError &e) {
        return falhou(e.message(), err);
    }
}

} // namespace ImportarCommand

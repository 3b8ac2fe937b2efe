/*
 * Runs the command-line verbs: "backup", "migrar", and otherwise a restore. Each run overload
 * parses the arguments and prints usage or errors for anything not understood (exit 2), then hands
 * migrar to MigrateCommand and everything else to runOver. One overload builds its own Database
 * from options, the other works on an open one and derives the options from it. Results go to err:
 * 0 on success, 1 on a failed backup or restore, MigrateCommand::Failed on a failed migration.
 */
#include "BackupCommand.h"

#include "BackupFormat.h"
#include "Database.h"
#include "DatabaseArchive.h"
#include "MigrateCommand.h"
#include "StoreMove.h"
#include "ProgramArguments.h"
#include "StoreError.h"
#include "TBackupFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTextStream>

namespace BackupCommand
{

namespace
{

ProgramArguments::Parsed parsed(const QStringList &args)
{
    // A program name is put first because parse takes a whole argument list with the program in
    // front.
    return ProgramArguments::parse(QStringList{QStringLiteral("quilon")} + args);
}

QString detail(const TBackupFile &a)
{
    // TBackupFile's own detail wins; otherwise the error code gives a text naming the current
    // file, and unknown codes give an empty string so the caller can fall back.
    if (!a.lastErrorDetail().isEmpty())
        return a.lastErrorDetail();
    const QString file = QDir::toNativeSeparators(a.currentFile());
    switch (a.lastError()) {
    case TBackupFile::CannotReadFile:
        return QStringLiteral("não foi possível ler ou gravar o arquivo \"%1\".").arg(file);
    case TBackupFile::OverwriteFailed:
        return QStringLiteral("não foi possível substituir o arquivo \"%1\".").arg(file);
    case TBackupFile::CannotReadArchive:
        return QStringLiteral(
            "não foi possível ler o arquivo de Back-up (incompleto ou ilegível).");
    case TBackupFile::CannotWriteArchive:
        return QStringLiteral("não foi possível gravar o arquivo de Back-up.");
    case TBackupFile::InvalidArchive:
        return QStringLiteral("o arquivo não é um Back-up válido.");
    case TBackupFile::CompressionFailed:
        return QStringLiteral("erro de compressão: os dados do Back-up estão corrompidos.");
    case TBackupFile::CannotCreateFileList:
        return QStringLiteral("não foi possível criar o arquivo temporário da lista de arquivos.");
    default:
        return QString();
    }
}

const char kBackupFailed[] = "Não foi possível realizar o Back-up.\n";
const char kRestoreFailed[] = "Não foi Possivel restaurar o Banco de dados.\n";
const char kUntouched[] = "O banco de dados não foi alterado.\n";

// Arguments the commands take; anything else prints the usage and what was wrong.
bool understood(const ProgramArguments::Parsed &cmd, QTextStream &err)
{
    // Only a verb with a Run request is accepted; an Error request prints the error report and any
    // other request the usage.
    if (!cmd.verb.isEmpty() && cmd.request == ProgramArguments::Request::Run)
        return true;
    err << (cmd.request == ProgramArguments::Request::Error ? ProgramArguments::errorReport(cmd)
                                                            : ProgramArguments::usage());
    err.flush();
    return false;
}

int storeFailed(const ProgramArguments::Parsed &cmd, const QString &message, QTextStream &err)
{
    // A failed migration has its own wording and exit code.
    if (cmd.verb == QLatin1String("migrar")) {
        err << QStringLiteral("Não foi possível copiar o banco de dados.\n") << message << '\n'
            << QStringLiteral("O banco de dados de destino não foi alterado.\n");
        err.flush();
        return MigrateCommand::Failed;
    }
    // Any verb but backup here is worded as a failed restore, with the untouched line added.
    const bool pack = cmd.verb == QLatin1String("backup");
    err << QString::fromUtf8(pack ? kBackupFailed : kRestoreFailed) << message << '\n';
    if (!pack)
        err << QString::fromUtf8(kUntouched);
    err.flush();
    return 1;
}

int runOver(const ProgramArguments::Parsed &cmd, Database &db, QTextStream &err,
            const QString &programFolder,
            DatabaseArchive::Method method = DatabaseArchive::Method::Automatic);

} // namespace

bool isCommand(const QStringList &args)
{
    // Any verb counts as a command; whether its arguments are usable is decided later in run.
    return !parsed(args).verb.isEmpty();
}

int run(const QStringList &args, const DatabaseOptions &store, QTextStream &err,
        const QString &programFolder)
{
    const ProgramArguments::Parsed cmd = parsed(args);
    if (!understood(cmd, err))
        return 2;
    try {
        Database db(store);
        // Only migrar opens the store here before handing it over.
        if (cmd.verb == QLatin1String("migrar")) {
            db.open();
            QSettings settings(QStringLiteral("Quilon"), QStringLiteral("Quilon"));
            return MigrateCommand::run(cmd, db, store, settings, err);
        }
        return runOver(cmd, db, err, programFolder);
    } catch (const StoreError &e) {
        return storeFailed(cmd, e.message(), err);
    }
}

int run(const QStringList &args, Database &db, QTextStream &err, const QString &programFolder,
        DatabaseArchive::Method method)
{
    const ProgramArguments::Parsed cmd = parsed(args);
    if (!understood(cmd, err))
        return 2;
    try {
        if (cmd.verb == QLatin1String("migrar")) {
            // The store's own options, as far as an open store tells them.
            QSettings settings(QStringLiteral("Quilon"), QStringLiteral("Quilon"));
            // The options come from the open store, with the server saved under dados/servidor.
            const DatabaseOptions store = StoreMove::currentOptions(
                db, settings.value(QStringLiteral("dados/servidor")).toString());
            return MigrateCommand::run(cmd, db, store, settings, err);
        }
        return runOver(cmd, db, err, programFolder, method);
    } catch (const StoreError &e) {
        return storeFailed(cmd, e.message(), err);
    }
}

namespace
{

int runOver(const ProgramArguments::Parsed &cmd, Database &db, QTextStream &err,
            const QString &programFolder, DatabaseArchive::Method method)
{
    const bool pack = cmd.verb == QLatin1String("backup");
    // An empty folder means the program's own directory.
    const QString folder =
        programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder;
    DatabaseArchive store(db);
    store.setMethod(method);
    TBackupFile archiver;
    DatabaseArchive::configure(archiver);
    // The first argument names the archive, else an automatic name in the folder; made absolute so
    // later volume names are built from the full path.
    const QString archive =
        QFileInfo(cmd.args.isEmpty() ? store.automaticArchive(folder) : cmd.args[0])
            .absoluteFilePath();
    bool volumeMissing = false;
    // Nobody to insert disks here: every volume is a file beside the first one.
    archiver.onNeedDisk = [&](TBackupFile &, quint16 disk, bool &cont) {
        // When packing the callback returns at once, leaving cont as it was.
        if (pack)
            return;
        const QString next = BackupFormat::volumeName(archive, disk);
        if (!QFileInfo(next).isFile()) {
            err << QStringLiteral("Volume %1 não encontrado: \"%2\".\n")
                       .arg(disk)
                       .arg(QDir::toNativeSeparators(next));
            volumeMissing = true;
            // Stops the restore; volumeMissing keeps the "cancelled" line from being added, since
            // the missing volume was already reported.
            cont = false;
        }
    };
    // Errors are not printed as they happen; they are reported after the operation through detail
    // and failure.
    archiver.onError = [](TBackupFile &, int, const QString &) {};

    if (pack) {
        if (store.backup(archiver, archive)) {
            err << QStringLiteral("Back-up efetuado com sucesso.\nArquivo gravado em \"%1\".\n")
                       .arg(QDir::toNativeSeparators(archive));
            err.flush();
            return 0;
        }
        // The archiver's reason first, the store's failure as a fallback.
        QString why = detail(archiver);
        if (why.isEmpty())
            why = store.failure();
        err << QString::fromUtf8(kBackupFailed);
        if (!why.isEmpty())
            err << why << '\n';
        err.flush();
        return 1;
    }

    bool ok = false;
    QString why;
    try {
        ok = store.restore(archiver, archive);
        why = detail(archiver);
        if (why.isEmpty())
            why = store.failure();
    } catch (const BackupError &) {
        // After a BackupError only the archiver's detail is used and ok stays false.
        why = detail(archiver);
    }
    if (ok) {
        err << QStringLiteral("Back-up restaurado com sucesso.\n");
        err.flush();
        return 0;
    }
    // A failure with no reason and no missing volume is reported as a cancelled operation.
    if (why.isEmpty() && !volumeMissing)
        why = QStringLiteral("operação cancelada.");
    err << QString::fromUtf8(kRestoreFailed);
    if (!why.isEmpty())
        err << why << '\n';
    // Every failed restore ends with the line saying the database was not changed.
    err << QString::fromUtf8(kUntouched);
    err.flush();
    return 1;
}

} // namespace

} // namespace BackupCommand

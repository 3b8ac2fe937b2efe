#include "BackupCommand.h"

#include "BackupFormat.h"
#include "Database.h"
#include "DatabaseArchive.h"
#include "StoreError.h"
#include "TBackupFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace BackupCommand
{

namespace
{

QStringList words(const QStringList &args)
{
    QStringList out;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--dados")) {
            ++i;
            continue;
        }
        if (args[i].startsWith(QLatin1String("--dados=")))
            continue;
        out << args[i];
    }
    return out;
}

void usage(QTextStream &err)
{
    err << "Uso: quilon backup [ARQUIVO.bck]\n"
           "     quilon restaurar ARQUIVO.bck\n";
    err.flush();
}

QString detail(const TBackupFile &a)
{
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

// Arguments the commands take: the verb and, with it, at most the archive.
bool understood(const QStringList &w)
{
    const bool pack = !w.isEmpty() && w[0] == QLatin1String("backup");
    const bool unpack = !w.isEmpty() && w[0] == QLatin1String("restaurar");
    return (pack && w.size() <= 2) || (unpack && w.size() == 2);
}

int storeFailed(const QStringList &w, const QString &message, QTextStream &err)
{
    const bool pack = w[0] == QLatin1String("backup");
    err << QString::fromUtf8(pack ? kBackupFailed : kRestoreFailed) << message << '\n';
    if (!pack)
        err << QString::fromUtf8(kUntouched);
    err.flush();
    return 1;
}

int runOver(const QStringList &args, Database &db, QTextStream &err,
            const QString &programFolder);

} // namespace

bool isCommand(const QStringList &args)
{
    const QStringList w = words(args);
    return !w.isEmpty() && (w[0] == QLatin1String("backup") || w[0] == QLatin1String("restaurar"));
}

int run(const QStringList &args, const DatabaseOptions &store, QTextStream &err,
        const QString &programFolder)
{
    const QStringList w = words(args);
    if (!understood(w)) {
        usage(err);
        return 2;
    }
    try {
        Database db(store);
        return runOver(args, db, err, programFolder);
    } catch (const StoreError &e) {
        return storeFailed(w, e.message(), err);
    }
}

int run(const QStringList &args, Database &db, QTextStream &err, const QString &programFolder)
{
    const QStringList w = words(args);
    if (!understood(w)) {
        usage(err);
        return 2;
    }
    try {
        return runOver(args, db, err, programFolder);
    } catch (const StoreError &e) {
        return storeFailed(w, e.message(), err);
    }
}

namespace
{

int runOver(const QStringList &args, Database &db, QTextStream &err,
            const QString &programFolder)
{
    const QStringList w = words(args);
    const bool pack = w[0] == QLatin1String("backup");
    const QString folder =
        programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder;
    DatabaseArchive store(db);
    TBackupFile archiver;
    DatabaseArchive::configure(archiver);
    const QString archive =
        QFileInfo(pack && w.size() == 1 ? store.automaticArchive(folder) : w[1]).absoluteFilePath();
    bool volumeMissing = false;
    // Nobody to insert disks here: every volume is a file beside the first one.
    archiver.onNeedDisk = [&](TBackupFile &, quint16 disk, bool &cont) {
        if (pack)
            return;
        const QString next = BackupFormat::volumeName(archive, disk);
        if (!QFileInfo(next).isFile()) {
            err << QStringLiteral("Volume %1 não encontrado: \"%2\".\n")
                       .arg(disk)
                       .arg(QDir::toNativeSeparators(next));
            volumeMissing = true;
            cont = false;
        }
    };
    archiver.onError = [](TBackupFile &, int, const QString &) {};

    if (pack) {
        if (store.backup(archiver, archive)) {
            err << QStringLiteral("Back-up efetuado com sucesso.\nArquivo gravado em \"%1\".\n")
                       .arg(QDir::toNativeSeparators(archive));
            err.flush();
            return 0;
        }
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
        why = detail(archiver);
    }
    if (ok) {
        err << QStringLiteral("Back-up restaurado com sucesso.\n");
        err.flush();
        return 0;
    }
    if (why.isEmpty() && !volumeMissing)
        why = QStringLiteral("operação cancelada.");
    err << QString::fromUtf8(kRestoreFailed);
    if (!why.isEmpty())
        err << why << '\n';
    err << QString::fromUtf8(kUntouched);
    err.flush();
    return 1;
}

} // namespace

} // namespace BackupCommand

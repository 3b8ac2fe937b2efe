#include "BackupCommand.h"

#include "BackupFormat.h"
#include "DatabaseArchive.h"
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

} // namespace

bool isCommand(const QStringList &args)
{
    const QStringList w = words(args);
    return !w.isEmpty() && (w[0] == QLatin1String("backup") || w[0] == QLatin1String("restaurar"));
}

int run(const QStringList &args, Database &db, QTextStream &err, const QString &programFolder)
{
    const QStringList w = words(args);
    const bool pack = !w.isEmpty() && w[0] == QLatin1String("backup");
    const bool unpack = !w.isEmpty() && w[0] == QLatin1String("restaurar");
    if ((!pack && !unpack) || (pack && w.size() > 2) || (unpack && w.size() != 2)) {
        usage(err);
        return 2;
    }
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
        err << QStringLiteral("Não foi possível realizar o Back-up.\n");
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
    err << QStringLiteral("Não foi Possivel restaurar o Banco de dados.\n");
    if (!why.isEmpty())
        err << why << '\n';
    err << QStringLiteral("O banco de dados não foi alterado.\n");
    err.flush();
    return 1;
}

} // namespace BackupCommand

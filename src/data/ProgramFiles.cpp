/*
 * Places the program's own files in the user's configuration folder and, once per user, brings in
 * the copies that older installations kept elsewhere. adoptOldFiles walks ownFiles in order and
 * skips any file already present. It takes each missing file from the first old folder that holds
 * it, through an all-or-nothing copy. The settings flag that ends the step is written only when no
 * copy failed.
 */
#include "ProgramFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

namespace ProgramFiles
{

namespace
{

// Settings key: while it holds true, adoptOldFiles returns at once and copies nothing.
const char kAdopted[] = "arquivos/copiadosDaPastaAntiga";

// A copy that is either whole or absent: a full disk never leaves half a CONFIG.INI behind.
bool copyWhole(const QString &from, const QString &to, QString *error)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = in.errorString();
        return false;
    }
    // QSaveFile writes to a temporary file and replaces `to` only on commit; leaving without
    // commit discards what was written.
    QSaveFile out(to);
    if (!out.open(QIODevice::WriteOnly)) {
        *error = out.errorString();
        return false;
    }
    const QByteArray bytes = in.readAll();
    if (in.error() != QFile::NoError) {
        *error = in.errorString();
        out.cancelWriting();
        return false;
    }
    if (out.write(bytes) != bytes.size() || !out.commit()) {
        *error = out.errorString();
        return false;
    }
    return true;
}

} // namespace

QString folder()
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    // Run on every call; mkpath succeeds without change when the folder already exists.
    QDir().mkpath(path);
    return path;
}

QString configIni(const QString &ownFolder)
{
    return QDir(ownFolder).filePath(QStringLiteral("CONFIG.INI"));
}

QStringList pickLists()
{
    return {QStringLiteral("lista_receber.txt"), QStringLiteral("receber_credor.txt"),
            QStringLiteral("lista_saida.txt"), QStringLiteral("lista_credor.txt")};
}

QStringList ownFiles()
{
    return QStringList{QStringLiteral("CONFIG.INI")} + pickLists();
}

Adoption adoptOldFiles(const QString &ownFolder, const QStringList &oldFolders,
                       QSettings &settings)
{
    Adoption result;
    if (settings.value(QLatin1String(kAdopted)).toBool())
        return result;
    const QDir own(ownFolder);
    if (!QDir().mkpath(ownFolder)) {
        result.errors << QStringLiteral("Não foi possível criar a pasta %1.").arg(ownFolder);
        return result;
    }
    for (const QString &name : ownFiles()) {
        const QString target = own.filePath(name);
        // An existing file, even an empty one, is never overwritten.
        if (QFileInfo::exists(target))
            continue;
        for (const QString &old : oldFolders) {
            // Empty entries are skipped, since QDir of an empty path would point at the current
            // directory.
            if (old.isEmpty())
                continue;
            const QString source = QDir(old).filePath(name);
            if (!QFileInfo(source).isFile())
                continue;
            QString error;
            if (copyWhole(source, target, &error))
                result.copied << target;
            else
                result.errors << QStringLiteral("Não foi possível copiar %1 para %2: %3")
                                     .arg(QDir::toNativeSeparators(source),
                                          QDir::toNativeSeparators(target), error);
            // Only the first folder holding the file is used: a failed copy is reported, not tried
            // again from a later folder.
            break;
        }
    }
    // Any error leaves the flag unset, so the next start tries again, skipping files copied this
    // time.
    if (result.errors.isEmpty()) {
        settings.setValue(QLatin1String(kAdopted), true);
        settings.sync();
    }
    return result;
}

} // namespace ProgramFiles

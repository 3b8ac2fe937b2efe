// libFuzzer target for the archive reader: any bytes, as a stream or as a volume file, must
// end in a result or a BackupError, never in a crash, a hang or a file outside the target.

#include "TBackupFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir *dir = new QTemporaryDir;
    if (size < 1)
        return 0;
    // The first byte picks the settings; the rest is the archive.
    const uint8_t options = data[0];
    QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const QString target = dir->filePath(QStringLiteral("alvo"));

    TBackupFile a;
    a.setRestoreFullPath(options & 1);
    a.setRestoreMode(TBackupFile::RestoreMode((options >> 3) % 5));
    // The archiver asks again while a volume is missing; an operator gives up at some point.
    int asked = 0;
    a.onNeedDisk = [options, &asked](TBackupFile &, quint16, bool &cont) {
        cont = (options & 2) && ++asked < 4;
    };
    QBuffer buffer(&bytes);
    QString archive = TBackupFile::streamName();
    if (options & 4) {
        // A first volume and, beside it, a second one holding the same bytes.
        archive = dir->filePath(QStringLiteral("arq.bck"));
        for (const char *name : {"arq.bck", "arq.002"}) {
            QFile f(dir->filePath(QLatin1String(name)));
            f.open(QIODevice::WriteOnly | QIODevice::Truncate);
            f.write(bytes);
        }
    } else {
        buffer.open(QIODevice::ReadOnly);
        a.setStream(&buffer);
    }
    try {
        a.restore(archive, target);
    } catch (const BackupError &) {
    }
    if (a.busy())
        std::abort();
    const QStringList beside =
        QDir(dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &n : beside)
        if (n != QLatin1String("alvo") && n != QLatin1String("arq.bck") &&
            n != QLatin1String("arq.002"))
            std::abort(); // something was written outside the target folder
    QDir(target).removeRecursively();
    return 0;
}

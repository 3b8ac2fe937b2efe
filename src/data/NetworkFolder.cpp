#include "NetworkFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_LINUX
#include <sys/vfs.h>
#endif

namespace NetworkFolder
{

namespace
{

constexpr quint64 kFuse = 0x65735546;

struct Known {
    quint64 magic;
    const char *name;
};

// The magic numbers of linux/magic.h (and of the file systems' own sources) of the network
// and distributed file systems.
constexpr Known kNetwork[] = {
    {0x6969, "NFS"},
    {0x517B, "SMB/CIFS"},     // smbfs
    {0xFF534D42, "SMB/CIFS"}, // cifs
    {0xFE534D42, "SMB/CIFS"}, // smb3
    {0x564C, "NCP"},
    {0x73757245, "Coda"},
    {0x5346414F, "AFS"},
    {0x6B414653, "AFS"},
    {0x00C36400, "Ceph"},
    {0x01021997, "9P"},
    {0x0BD00BD0, "Lustre"},
    {0x47504653, "GPFS"},
};

// FUSE file systems that reach another machine, by the subtype the mount table gives.
constexpr const char *kFuseNetwork[] = {"sshfs", "curlftpfs", "rclone", "s3fs", "davfs",
                                        "davfs2", "smbnetfs", "gvfsd-fuse", "glusterfs",
                                        "ceph-fuse", "gcsfuse", "goofys", "cifs", "nfs"};

QString unescape(const QByteArray &field)
{
    // mountinfo writes space, tab, newline and backslash as octal escapes.
    QByteArray out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int c = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out.append(char(c));
                i += 3;
                continue;
            }
        }
        out.append(field[i]);
    }
    return QString::fromLocal8Bit(out);
}

// The type of the mount holding `path` (the longest mount point that contains it).
QString mountType(const QString &path)
{
    QFile f(QStringLiteral("/proc/self/mountinfo"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString best, type;
    for (const QByteArray &line : f.readAll().split('\n')) {
        // id parent major:minor root mountpoint options [optional...] - type source super
        const QList<QByteArray> parts = line.split(' ');
        const qsizetype dash = parts.indexOf("-");
        if (parts.size() < 5 || dash < 0 || dash + 1 >= parts.size())
            continue;
        const QString point = unescape(parts[4]);
        const bool inside = path == point || point == QLatin1String("/") ||
                            path.startsWith(point + QLatin1Char('/'));
        if (inside && point.size() >= best.size()) {
            best = point;
            type = QString::fromLatin1(parts[dash + 1]);
        }
    }
    return type;
}

} // namespace

FileSystem probe(const QString &folder)
{
    FileSystem fs;
#ifdef Q_OS_LINUX
    const QString path = QFileInfo(folder).canonicalFilePath();
    struct statfs st {};
    if (path.isEmpty() || statfs(QFile::encodeName(path).constData(), &st) != 0)
        return fs;
    fs.magic = quint64(st.f_type) & 0xFFFFFFFFu;
    if (fs.magic == kFuse)
        fs.type = mountType(path);
#else
    Q_UNUSED(folder);
#endif
    return fs;
}

QString networkName(const FileSystem &fs)
{
    for (const Known &k : kNetwork)
        if (k.magic == fs.magic)
            return QString::fromLatin1(k.name);
    if (fs.magic != kFuse)
        return {};
    QString sub = fs.type;
    if (sub.startsWith(QLatin1String("fuse.")))
        sub = sub.mid(5);
    else if (sub.startsWith(QLatin1String("fuseblk")))
        return {}; // a local disk (ntfs-3g, exfat)
    for (const char *name : kFuseNetwork)
        if (sub == QLatin1String(name))
            return sub;
    return {};
}

} // namespace NetworkFolder

/*
 * Implements the archive mark as a text stamp of size and modification time kept in a user
 * extended attribute. isSet compares the file's current stamp with the recorded one, clear records
 * the current stamp, and set removes the attribute so the next check reports the file as set.
 */
#include "ArchiveAttribute.h"

#include <QFile>

#include <sys/stat.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstdio>

namespace ArchiveAttribute
{

namespace
{

constexpr const char *attributeName = "user.quilon.arquivado";

// Size and modification time as they were when the file was last archived.
bool stamp(const QByteArray &path, char *out, size_t size)
{
    struct stat st;
    if (::stat(path.constData(), &st) != 0)
        return false;
    // E.g. 1024 bytes with modification time 12 s and 5 ns gives "1024:12.000000005".
    std::snprintf(out, size, "%lld:%lld.%09ld", static_cast<long long>(st.st_size),
                  static_cast<long long>(st.st_mtim.tv_sec), st.st_mtim.tv_nsec);
    return true;
}

} // namespace

bool isSet(const QString &path)
{
    const QByteArray p = QFile::encodeName(path);
    char now[80];
    // A file that cannot be stat'ed counts as set.
    if (!stamp(p, now, sizeof now))
        return true;
    char recorded[80] = {};
    // One byte is kept for the terminator; a missing, unsupported or empty attribute returns 0 or
    // less and counts as set.
    const ssize_t n = ::getxattr(p.constData(), attributeName, recorded, sizeof recorded - 1);
    if (n <= 0)
        return true;
    recorded[n] = 0;
    return qstrcmp(now, recorded) != 0;
}

bool clear(const QString &path)
{
    const QByteArray p = QFile::encodeName(path);
    char now[80];
    if (!stamp(p, now, sizeof now))
        return false;
    return ::setxattr(p.constData(), attributeName, now, qstrlen(now), 0) == 0;
}

bool set(const QString &path)
{
    const QByteArray p = QFile::encodeName(path);
    if (::removexattr(p.constData(), attributeName) == 0)
        return true;
    // Already absent (ENODATA) or unsupported (ENOTSUP) count as success, since isSet then reports
    // the file as set anyway.
    return errno == ENODATA || errno == ENOTSUP;
}

} // namespace ArchiveAttribute

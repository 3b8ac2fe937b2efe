#include "SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

namespace
{
// Keeps the name readable while making it safe as a file name on every system.
QString fileNameFor(const QString &name)
{
    QString out;
    for (const QChar c : name)
        out += (c.isLetterOrNumber() || c == u' ' || c == u'&' || c == u'-' || c == u'_')
                   ? c
                   : QChar(u'_');
    return out + QStringLiteral(".lock");
}
} // namespace

SingleInstance::SingleInstance(const QString &name)
    : m_path(QDir(lockFolder()).filePath(fileNameFor(name)))
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::lockFolder()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty() || !QDir().mkpath(dir))
        dir = QDir::tempPath();
    return dir;
}

bool SingleInstance::tryLock()
{
    if (m_locked)
        return true;
    m_lock = std::make_unique<QLockFile>(m_path);
    // Never stale by age: a copy may run for days. A dead holder is still detected.
    m_lock->setStaleLockTime(0);
    m_locked = m_lock->tryLock(0);
    if (!m_locked && m_lock->error() != QLockFile::LockFailedError) {
        // The folder refused the lock file itself: try the temporary folder before giving up,
        // so that a broken runtime folder does not stop the shop.
        m_path = QDir(QDir::tempPath()).filePath(QFileInfo(m_path).fileName());
        m_lock = std::make_unique<QLockFile>(m_path);
        m_lock->setStaleLockTime(0);
        m_locked = m_lock->tryLock(0);
    }
    return m_locked;
}

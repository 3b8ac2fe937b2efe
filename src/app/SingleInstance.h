#pragma once

#include <QString>

#include <memory>

class QLockFile;

// The named single-instance lock: a lock file in the user's runtime folder. A lock left by a
// process that died counts as free; the holder keeps it until it ends.
class SingleInstance
{
public:
    explicit SingleInstance(const QString &name);
    ~SingleInstance();

    // Takes the lock without waiting; false while another running process holds it.
    bool tryLock();
    bool isLocked() const { return m_locked; }
    QString lockFilePath() const { return m_path; }

    // Folder of the lock files: the runtime folder, or the temporary folder without one.
    static QString lockFolder();

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    bool m_locked = false;
};

#pragma once

#include "StoreCopy.h"

#include <QString>
#include <QStringList>

#include <functional>

class Database;
class TBackupFile;

// Backs the data folder up into an archive and restores it, for the window and the command
// line alike. The store is closed first (its log checkpointed), so the archive never holds a
// torn database. Restoring unpacks into a temporary folder beside the data folder, reads and
// checks the archive to its end mark, and only then puts the files in place, all of them or
// none. The temporary folder goes on every failure; one left by a process that was killed
// goes at the next start (removeLeftovers).
//
// A store that is not an SQLite file (a server) is backed up through a copy: one snapshot of
// it is copied into a temporary SQLite file (StoreCopy), which is archived in the same format,
// so the archive restores on either engine. Restoring into such a store unpacks the archive
// into a temporary folder and copies its SQLite file into the store in one transaction,
// replacing what the store held; any failure leaves the store as it was.
class DatabaseArchive
{
public:
    // How the store goes into and out of the archive: its files (an SQLite store), or a copy
    // of it through a temporary SQLite file (any store). Automatic picks by the engine; a
    // server's store always goes through a copy.
    enum class Method { Automatic, Files, Copy };

    explicit DatabaseArchive(Database &db);

    void setMethod(Method method) { m_method = method; }
    // The method the next backup or restore uses.
    Method method() const;
    // Progress of the copy when the method is Copy (the archiver reports its own).
    std::function<void(const StoreCopy::Progress &)> onCopyProgress;

    static QString automaticArchiveName() { return QStringLiteral("TB_Ridovid.bck"); }

    // The settings the backup window gives its archiver.
    static void configure(TBackupFile &archiver);

    // Where the automatic archive is written: the program's folder, or the folder above the
    // data folder when the program's folder cannot be written.
    QString automaticArchive(const QString &programFolder) const;
    // Where the automatic archive is read from: the place automaticArchive() writes to, or the
    // other place when only that one holds an archive.
    QString automaticArchiveToRestore(const QString &programFolder) const;

    // Packs every file of the data folder. A failed or cancelled backup leaves an older archive
    // of the same name (and its volumes) as it was.
    bool backup(TBackupFile &archiver, const QString &archive);
    // Restores the archive over the data folder. On any failure the data folder is untouched.
    bool restore(TBackupFile &archiver, const QString &archive);

    // What went wrong beyond the archiver's own error code (Portuguese, for the command line).
    QString failure() const { return m_failure; }
    // The last restore stopped because a volume was refused (Cancel on the volume prompt).
    bool cancelled() const { return m_cancelled; }

    // Removes the temporary folders that restores into dataFolder left behind when their
    // process was killed: only folders of the restore's own naming that carry its mark, made
    // on this machine by a process that is no longer running.
    static void removeLeftovers(const QString &dataFolder);

    static bool isWritableFolder(const QString &folder);

private:
    // Packs every file of `folder` into `archive` under a passing name first, then puts it in
    // place (with its volumes), so a failure leaves an older archive whole.
    bool pack(TBackupFile &archiver, const QString &folder, const QString &archive);
    bool backupThroughCopy(TBackupFile &archiver, const QString &archive);
    bool restoreThroughCopy(TBackupFile &archiver, const QString &archive);

    Database &m_db;
    Method m_method = Method::Automatic;
    QString m_failure;
    bool m_cancelled = false;
};

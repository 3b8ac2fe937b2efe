#include "DatabaseArchive.h"

#include "BackupFormat.h"
#include "Database.h"
#include "StoreError.h"
#include "TBackupFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QUuid>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#endif

namespace
{

// An SQLite database file: its header, and whole pages.
bool isStoreFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = f.read(100);
    if (header.size() < 100 || !header.startsWith(QByteArray("SQLite format 3\0", 16)))
        return false;
    quint32 page = (quint8(header[16]) << 8) | quint8(header[17]);
    if (page == 1)
        page = 65536;
    return page >= 512 && f.size() % page == 0;
}

struct Move {
    QString from;
    QString to;
};

// Puts every file of `moves` in place and takes the files of `remove` away, all or none: what
// is replaced is first renamed aside, and a failure renames everything back.
bool replaceFiles(const QList<Move> &moves, const QStringList &remove, QString &error)
{
    const QString tag =
        QStringLiteral(".anterior-") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    QList<Move> aside, moved;
    auto rollback = [&] {
        for (auto it = moved.crbegin(); it != moved.crend(); ++it)
            QFile::rename(it->to, it->from);
        for (auto it = aside.crbegin(); it != aside.crend(); ++it)
            QFile::rename(it->to, it->from);
    };
    QStringList targets;
    for (const Move &m : moves)
        if (QFileInfo::exists(m.to))
            targets << m.to;
    for (const QString &r : remove)
        if (QFileInfo::exists(r) && !targets.contains(r))
            targets << r;
    for (const QString &t : std::as_const(targets)) {
        if (!QFile::rename(t, t + tag)) {
            error = QStringLiteral("Não foi possível substituir o arquivo \"%1\".")
                        .arg(QDir::toNativeSeparators(t));
            rollback();
            return false;
        }
        aside << Move{t, t + tag};
    }
    for (const Move &m : moves) {
        if (!QFile::rename(m.from, m.to)) {
            error = QStringLiteral("Não foi possível gravar o arquivo \"%1\".")
                        .arg(QDir::toNativeSeparators(m.to));
            rollback();
            return false;
        }
        moved << m;
    }
    for (const Move &m : std::as_const(aside))
        QFile::remove(m.to);
    return true;
}

// The volumes after the first one that exist beside an archive, in order.
QStringList laterVolumes(const QString &archive)
{
    QStringList out;
    for (int n = 2; n < 1000; ++n) {
        const QString v = BackupFormat::volumeName(archive, n);
        if (!QFileInfo(v).isFile())
            break;
        out << v;
    }
    return out;
}

// The mark a restore leaves in its temporary folder: the machine and the process that made it.
const char kStagingMark[] = ".quilon-restauracao";
// Inside the temporary folder, where the archive is unpacked; no archived name reaches the mark.
const char kStagingFiles[] = "arquivos";

QString stagingPrefixBeside(const QString &data)
{
    return QStringLiteral(".") + QFileInfo(data).fileName() + QStringLiteral("-restauracao-");
}
QString stagingPrefixInside()
{
    return QStringLiteral(".restauracao-");
}

bool processRunning(qint64 pid)
{
    if (pid <= 0)
        return false;
#ifdef Q_OS_WIN
    HANDLE h = OpenProcess(SYNCHRONIZE, FALSE, DWORD(pid));
    if (!h)
        return GetLastError() == ERROR_ACCESS_DENIED;
    const bool running = WaitForSingleObject(h, 0) == WAIT_TIMEOUT;
    CloseHandle(h);
    return running;
#else
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
#endif
}

bool writeStagingMark(const QString &folder)
{
    QFile f(QDir(folder).filePath(QLatin1String(kStagingMark)));
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    const QByteArray text = QSysInfo::machineHostName().toUtf8() + '\n' +
                            QByteArray::number(QCoreApplication::applicationPid()) + '\n';
    return f.write(text) == text.size() && f.flush();
}

// A folder a killed restore left: our naming, our mark, this machine, its process gone.
bool isLeftover(const QFileInfo &folder)
{
    if (!folder.isDir() || folder.isSymLink())
        return false;
    const QFileInfo mark(QDir(folder.absoluteFilePath()).filePath(QLatin1String(kStagingMark)));
    if (!mark.isFile() || mark.isSymLink())
        return false;
    QFile f(mark.absoluteFilePath());
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> lines = f.read(1024).split('\n');
    if (lines.size() < 2 || QString::fromUtf8(lines[0]) != QSysInfo::machineHostName())
        return false;
    bool ok = false;
    const qint64 pid = lines[1].trimmed().toLongLong(&ok);
    return ok && pid != QCoreApplication::applicationPid() && !processRunning(pid);
}

// Puts the caller's unpacking settings back when the restore ends, however it ends.
struct UnpackSettings {
    TBackupFile &a;
    TBackupFile::RestoreMode mode;
    bool fullPath;
    explicit UnpackSettings(TBackupFile &archiver)
        : a(archiver), mode(archiver.restoreMode()), fullPath(archiver.restoreFullPath())
    {
    }
    ~UnpackSettings()
    {
        a.setRestoreMode(mode);
        a.setRestoreFullPath(fullPath);
    }
};

} // namespace

DatabaseArchive::DatabaseArchive(Database &db) : m_db(db) {}

void DatabaseArchive::configure(TBackupFile &archiver)
{
    archiver.setBackupTitle(QStringLiteral("Back-up"));
    archiver.setBackupMode(TBackupFile::bmAll);
    archiver.setCompressionLevel(TBackupFile::clFastest);
    archiver.setRestoreMode(TBackupFile::rmAll);
    archiver.setMaxSize(1400000);
    archiver.setSetArchiveFlag(false);
    archiver.setRestoreFullPath(false);
    archiver.setSaveFileID(true);
}

bool DatabaseArchive::isWritableFolder(const QString &folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".quilon-XXXXXX")));
    return probe.open();
}

QString DatabaseArchive::automaticArchive(const QString &programFolder) const
{
    if (isWritableFolder(programFolder))
        return QDir(programFolder).filePath(automaticArchiveName());
    return QFileInfo(m_db.dataFolder()).dir().filePath(automaticArchiveName());
}

QString DatabaseArchive::automaticArchiveToRestore(const QString &programFolder) const
{
    const QString first = automaticArchive(programFolder);
    const QString beside = QDir(programFolder).filePath(automaticArchiveName());
    const QString above = QFileInfo(m_db.dataFolder()).dir().filePath(automaticArchiveName());
    for (const QString &p : {first, beside, above})
        if (QFileInfo(p).isFile())
            return p;
    return first;
}

DatabaseArchive::Method DatabaseArchive::method() const
{
    // A server's store has no files in the data folder: packing them would give an empty
    // archive that looks like a back-up, and unpacking them would restore nothing.
    if (m_db.engine().isServer())
        return Method::Copy;
    if (m_method != Method::Automatic)
        return m_method;
    return m_db.engine().driverName() == QLatin1String("QSQLITE") ? Method::Files : Method::Copy;
}

bool DatabaseArchive::backup(TBackupFile &archiver, const QString &archive)
{
    m_failure.clear();
    if (method() == Method::Copy)
        return backupThroughCopy(archiver, archive);
    // A mistyped data folder would give an empty archive that looks like a back-up.
    if (!QFileInfo(m_db.dataFolder()).isDir()) {
        m_failure = QStringLiteral("A pasta de dados \"%1\" não existe.")
                        .arg(QDir::toNativeSeparators(m_db.dataFolder()));
        return false;
    }
    // Every table file closed and the log folded in, so the copy is consistent.
    m_db.closeAllConnections();
    return pack(archiver, m_db.dataFolder(), archive);
}

bool DatabaseArchive::backupThroughCopy(TBackupFile &archiver, const QString &archive)
{
    const QString folder = QFileInfo(archive).absolutePath();
    if (!isWritableFolder(folder)) {
        m_failure = QStringLiteral("Não foi possível gravar na pasta \"%1\".")
                        .arg(QDir::toNativeSeparators(folder));
        return false;
    }
    QTemporaryDir snapshot(
        QDir(QDir::tempPath()).filePath(QStringLiteral("quilon-copia-XXXXXX")));
    if (!snapshot.isValid()) {
        m_failure = QStringLiteral("Não foi possível criar uma pasta temporária em \"%1\".")
                        .arg(QDir::toNativeSeparators(QDir::tempPath()));
        return false;
    }
    try {
        DatabaseOptions o;
        o.dataFolder = snapshot.path();
        Database copy(o);
        copy.open();
        StoreCopy c(m_db, copy);
        c.setProgress(onCopyProgress);
        c.run();
        // One file, its log folded in and gone, before it is packed.
        copy.closeAllConnections();
    } catch (const StoreError &e) {
        m_failure = e.message();
        return false;
    }
    return pack(archiver, snapshot.path(), archive);
}

bool DatabaseArchive::pack(TBackupFile &archiver, const QString &folder, const QString &archive)
{
    const QFileInfo target(archive);
    const QString finalName = target.absoluteFilePath();
    if (!isWritableFolder(target.absolutePath())) {
        m_failure = QStringLiteral("Não foi possível gravar na pasta \"%1\".")
                        .arg(QDir::toNativeSeparators(target.absolutePath()));
        return false;
    }
    // Written under a passing name first, so that a failed backup leaves the older one whole.
    QString working;
    {
        QTemporaryFile reserve(target.dir().filePath(QStringLiteral(".quilon-backup-XXXXXX.bck")));
        reserve.setAutoRemove(false);
        if (!reserve.open()) {
            m_failure = QStringLiteral("Não foi possível gravar na pasta \"%1\".")
                            .arg(QDir::toNativeSeparators(target.absolutePath()));
            return false;
        }
        working = reserve.fileName();
    }
    archiver.setExcludedFiles({finalName});
    const bool packed = archiver.backup({QDir(folder).filePath(QStringLiteral("*.*"))}, working);
    archiver.setExcludedFiles({});

    const QStringList written = QStringList{working} + laterVolumes(working);
    auto discard = [&] {
        for (const QString &f : written)
            QFile::remove(f);
    };
    if (!packed) {
        discard();
        return false;
    }
    QList<Move> moves;
    for (int i = 0; i < written.size(); ++i)
        moves << Move{written[i], i == 0 ? finalName : BackupFormat::volumeName(finalName, i + 1)};
    // One generation only: volumes of an older, longer archive go too.
    QStringList stale;
    for (const QString &v : laterVolumes(finalName))
        if (!std::any_of(moves.cbegin(), moves.cend(), [&](const Move &m) { return m.to == v; }))
            stale << v;
    if (!replaceFiles(moves, stale, m_failure)) {
        discard();
        return false;
    }
    return true;
}

void DatabaseArchive::removeLeftovers(const QString &dataFolder)
{
    if (dataFolder.isEmpty())
        return;
    const QString data = QDir(dataFolder).absolutePath();
    const QList<QPair<QString, QString>> places{
        {QFileInfo(data).absolutePath(), stagingPrefixBeside(data)},
        {data, stagingPrefixInside()}};
    for (const auto &[folder, prefix] : places) {
        const QFileInfoList found =
            QDir(folder).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
        for (const QFileInfo &fi : found)
            if (fi.fileName().startsWith(prefix) && isLeftover(fi))
                QDir(fi.absoluteFilePath()).removeRecursively();
    }
}

bool DatabaseArchive::restore(TBackupFile &archiver, const QString &archive)
{
    m_failure.clear();
    m_cancelled = false;
    if (method() == Method::Copy)
        return restoreThroughCopy(archiver, archive);
    removeLeftovers(m_db.dataFolder());
    if (!QFileInfo(archive).isFile()) {
        m_failure = QStringLiteral("Arquivo de Back-up não encontrado: \"%1\".")
                        .arg(QDir::toNativeSeparators(archive));
        return false;
    }
    m_db.closeAllConnections();

    const QString data = QDir(m_db.dataFolder()).absolutePath();
    const QFileInfo dataInfo(data);
    // Beside the data folder, so the files only need renaming into it; inside it when the
    // folder above cannot be written. Removed on every way out of here.
    std::unique_ptr<QTemporaryDir> staging;
    for (const QString &place :
         {dataInfo.dir().filePath(stagingPrefixBeside(data) + QStringLiteral("XXXXXX")),
          QDir(data).filePath(stagingPrefixInside() + QStringLiteral("XXXXXX"))}) {
        staging = std::make_unique<QTemporaryDir>(place);
        if (staging->isValid() && writeStagingMark(staging->path()) &&
            QDir(staging->path()).mkdir(QLatin1String(kStagingFiles)))
            break;
        staging.reset();
    }
    if (!staging) {
        m_failure =
            QStringLiteral("Não foi possível criar uma pasta temporária ao lado de \"%1\".")
                .arg(QDir::toNativeSeparators(data));
        return false;
    }
    const QString stagingPath = QDir(staging->path()).filePath(QLatin1String(kStagingFiles));

    {
        UnpackSettings keep(archiver);
        archiver.setRestoreMode(TBackupFile::rmAll);
        archiver.setRestoreFullPath(false);
        // The archiver reads and checks every piece of every volume up to the end mark, against
        // the header and the file list, before saying yes.
        if (!archiver.restore(archive, stagingPath)) {
            m_cancelled = archiver.lastError() == 0;
            return false;
        }
    }

    const QStringList names = QDir(stagingPath).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    // Whole is not enough: it must be this program's store, or the data folder would be
    // replaced by files the program cannot read (another program's backup, an older
    // installation's tables, which are imported instead).
    if (!isStoreFile(QDir(stagingPath).filePath(Database::fileName()))) {
        m_failure = QStringLiteral("O arquivo \"%1\" não é um Back-up do banco de dados do "
                                   "Quilon (não contém %2).")
                        .arg(QDir::toNativeSeparators(archive), Database::fileName());
        return false;
    }
    QList<Move> moves;
    QStringList remove;
    for (const QString &n : names)
        moves << Move{QDir(stagingPath).filePath(n), QDir(data).filePath(n)};
    // A log or journal left beside a database that is being replaced would be replayed into
    // the restored one.
    for (const QString &n : names)
        for (const char *side : {"-wal", "-shm", "-journal"}) {
            const QString s = n + QLatin1String(side);
            if (!names.contains(s))
                remove << QDir(data).filePath(s);
        }
    return replaceFiles(moves, remove, m_failure);
}

bool DatabaseArchive::restoreThroughCopy(TBackupFile &archiver, const QString &archive)
{
    if (!QFileInfo(archive).isFile()) {
        m_failure = QStringLiteral("Arquivo de Back-up não encontrado: \"%1\".")
                        .arg(QDir::toNativeSeparators(archive));
        return false;
    }
    // Open views read their rows again after the store is replaced.
    m_db.closeAllConnections();
    QTemporaryDir staging(
        QDir(QDir::tempPath()).filePath(QStringLiteral("quilon-restauracao-XXXXXX")));
    if (!staging.isValid()) {
        m_failure = QStringLiteral("Não foi possível criar uma pasta temporária em \"%1\".")
                        .arg(QDir::toNativeSeparators(QDir::tempPath()));
        return false;
    }
    {
        UnpackSettings keep(archiver);
        archiver.setRestoreMode(TBackupFile::rmAll);
        archiver.setRestoreFullPath(false);
        if (!archiver.restore(archive, staging.path())) {
            m_cancelled = archiver.lastError() == 0;
            return false;
        }
    }
    if (!isStoreFile(QDir(staging.path()).filePath(Database::fileName()))) {
        m_failure = QStringLiteral("O arquivo \"%1\" não é um Back-up do banco de dados do "
                                   "Quilon (não contém %2).")
                        .arg(QDir::toNativeSeparators(archive), Database::fileName());
        return false;
    }
    try {
        DatabaseOptions o;
        o.dataFolder = staging.path();
        Database unpacked(o);
        unpacked.open(); // an archive of an earlier version is brought up to date here
        StoreCopy c(unpacked, m_db);
        c.setReplace(true);
        c.setProgress(onCopyProgress);
        c.run();
    } catch (const StoreError &e) {
        m_failure = e.message();
        return false;
    }
    return true;
}

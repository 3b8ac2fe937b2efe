/*
 * Builds, checks, describes and stores target options for moving the open store, and moves it: a
 * StoreMove opens the target, copies the source into it with StoreCopy and undoes what it created
 * when anything fails. openTarget records, before the target opens, whether the SQLite folder and
 * file or the server's tables were already there. run clears those records only after a successful
 * copy, so abandon removes only what this move made, and nothing once the copy has succeeded.
 * Cleanup happens in the failure paths of run and openTarget or through a direct abandon call; the
 * destructor only releases the members.
 */
#include "StoreMove.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSqlDatabase>
#include <QUuid>

namespace
{

bool isSqlite(const DatabaseOptions &o)
{
    // An empty engine counts as SQLite, so options that never name an engine select it.
    return o.engine.isEmpty() || o.engine.compare(QLatin1String("sqlite"), Qt::CaseInsensitive) == 0;
}

// The folder as the file system knows it, links resolved, so two spellings compare equal.
QString sameFolder(const QString &folder)
{
    const QFileInfo fi(folder);
    const QString canonical = fi.canonicalFilePath();
    // canonicalFilePath is empty for a folder that does not exist yet; the cleaned absolute path
    // still lets "dados/../dados" and "dados" compare equal.
    return canonical.isEmpty() ? QDir::cleanPath(fi.absoluteFilePath()) : canonical;
}

// Whether the server's database that `target` names already holds the store's tables. Asked
// on a connection of its own before the store is opened, since opening makes them; when it
// cannot be asked, the opening that follows says why.
bool serverHoldsSchema(const DatabaseOptions &target)
{
    const std::unique_ptr<Engine> engine = Engine::create(target.engine);
    const QString name =
        QStringLiteral("quilon-migrar-") + QUuid::createUuid().toString(QUuid::Id128);
    // Starts true, so that when the question cannot be answered the move records no schema of its
    // own and abandon() never drops tables it did not make.
    bool holds = true;
    {
        QSqlDatabase c = QSqlDatabase::addDatabase(engine->driverName(), name);
        try {
            engine->setTarget(c, QString(), target.server);
            if (c.open()) {
                engine->configure(c);
                holds = engine->holdsSchema(c, Schema::instance().tables());
            }
        } catch (const StoreError &) {
            holds = true;
        }
        // The handle is closed and leaves scope before removeDatabase, since Qt expects no handle
        // to a connection to remain when it is removed.
        c.close();
    }
    QSqlDatabase::removeDatabase(name);
    return holds;
}

} // namespace

DatabaseOptions StoreMove::currentOptions(Database &db, const QString &server)
{
    DatabaseOptions o;
    // Any driver other than QSQLITE is reported as postgresql.
    o.engine = db.engine().driverName() == QLatin1String("QSQLITE")
                   ? QStringLiteral("sqlite")
                   : QStringLiteral("postgresql");
    o.dataFolder = db.dataFolder();
    o.server = server;
    return o;
}

DatabaseOptions StoreMove::serverTarget(const DatabaseOptions &current)
{
    // Keeps the current server string and changes only the engine.
    DatabaseOptions o = current;
    o.engine = QStringLiteral("postgresql");
    return o;
}

DatabaseOptions StoreMove::folderTarget(const QString &folder)
{
    DatabaseOptions o;
    o.engine = QStringLiteral("sqlite");
    // A relative folder is made absolute against the working directory; a blank one stays empty.
    o.dataFolder = folder.trimmed().isEmpty() ? QString() : QDir(folder.trimmed()).absolutePath();
    return o;
}

QString StoreMove::refusal(const DatabaseOptions &current, const DatabaseOptions &target)
{
    if (isSqlite(target)) {
        if (target.dataFolder.isEmpty())
            return QStringLiteral("Informe a pasta do banco de dados SQLite de destino.");
        // Compares resolved folders, so another spelling of the folder in use is refused too.
        if (isSqlite(current) && sameFolder(current.dataFolder) == sameFolder(target.dataFolder))
            return QStringLiteral("A pasta de destino é a do banco de dados em uso (\"%1\"). "
                                  "Escolha outra pasta.")
                .arg(QDir::toNativeSeparators(target.dataFolder));
        return QString();
    }
    // A server target is refused only when both the engine, compared case-insensitively, and the
    // server string match the current options.
    if (current.engine.compare(target.engine, Qt::CaseInsensitive) == 0 &&
        current.server == target.server)
        return QStringLiteral("O banco de dados em uso já é o do servidor PostgreSQL "
                              "configurado (dados/servidor).");
    return QString();
}

QString StoreMove::describe(const DatabaseOptions &target)
{
    if (isSqlite(target))
        return QStringLiteral("a pasta \"%1\"").arg(QDir::toNativeSeparators(target.dataFolder));
    // An empty server string means the connection comes from libpq's environment variables.
    return target.server.isEmpty()
               ? QStringLiteral("o servidor PostgreSQL (variáveis PGHOST, PGDATABASE...)")
               : QStringLiteral("o servidor PostgreSQL \"%1\"").arg(target.server);
}

QList<QPair<QString, QString>> StoreMove::settingsFor(const DatabaseOptions &target)
{
    if (isSqlite(target))
        return {{QStringLiteral("dados/motor"), QStringLiteral("sqlite")},
                {QStringLiteral("dados/pasta"), QDir::toNativeSeparators(target.dataFolder)}};
    // For a server only the engine setting changes; dados/servidor is left as it is.
    return {{QStringLiteral("dados/motor"), target.engine.toLower()}};
}

void StoreMove::useTarget(QSettings &settings, const DatabaseOptions &target)
{
    // The folder is stored in Qt's form, not in the native spelling that settingsFor shows.
    for (const auto &[name, value] : settingsFor(target))
        settings.setValue(name, isSqlite(target) && name == QLatin1String("dados/pasta")
                                    ? target.dataFolder
                                    : value);
    // sync() writes now, so the caller can read any failure from status().
    settings.sync();
}

StoreMove::StoreMove(Database &source, DatabaseOptions target)
    : m_source(source), m_target(std::move(target))
{
}

StoreMove::~StoreMove() = default;

QStringList StoreMove::openTarget()
{
    // A second call reuses the open target and keeps the records made by the first.
    if (!m_db) {
        if (isSqlite(m_target)) {
            // Recorded before opening, since opening the store creates the folder and the file.
            m_createdFolder = !QFileInfo(m_target.dataFolder).isDir();
            m_createdFile = !QFileInfo::exists(
                QDir(m_target.dataFolder).filePath(Database::fileName()));
        } else {
            m_createdSchema = !serverHoldsSchema(m_target);
        }
        m_db = std::make_unique<Database>(m_target);
        try {
            m_db->open();
        } catch (...) {
            // Undoes whatever this call created before the error propagates.
            abandon();
            throw;
        }
    }
    return StoreCopy::nonEmptyTables(*m_db);
}

QList<StoreCopy::TableResult>
StoreMove::run(bool replace, const std::function<void(const StoreCopy::Progress &)> &progress)
{
    try {
        // Tables that already hold rows are left for StoreCopy to handle according to replace.
        openTarget();
        StoreCopy copy(m_source, *m_db);
        copy.setReplace(replace);
        copy.setProgress(progress);
        auto done = copy.run();
        // After a successful copy, the created folder, file and schema belong to the new store, so
        // a later abandon() keeps them.
        m_createdFile = m_createdFolder = m_createdSchema = false; // the target's now
        // Releases the target's connections so its file is no longer held open.
        m_db->closeAllConnections();
        return done;
    } catch (...) {
        abandon();
        throw;
    }
}

void StoreMove::abandon()
{
    if (m_db && m_createdSchema) {
        try {
            // Drops only a schema this move created, using the target's own connection.
            QSqlDatabase c = m_db->connection();
            m_db->engine().dropSchema(c, Schema::instance().tables());
        } catch (...) {
            // Left as empty tables, which the next move fills; giving up never fails.
        }
    }
    m_createdSchema = false;
    if (m_db)
        m_db.reset(); // closes it, so its files can go
    if (!isSqlite(m_target))
        return;
    const QDir folder(m_target.dataFolder);
    if (m_createdFile)
        for (const char *side : {"", "-wal", "-shm", "-journal"})
            QFile::remove(folder.filePath(Database::fileName() + QLatin1String(side)));
    if (m_createdFolder)
        QDir().rmdir(m_target.dataFolder); // only when nothing else came into it
    m_createdFile = m_createdFolder = false;
}

/*
 * Holds one named Qt SQL connection per store, opened lazily by connection() and configured
 * through an Engine for either SQLite or a server. Prepared statements are lent by takeStatement
 * and returned by Statement's destructor; they are kept for reuse only while m_connectionEpoch
 * still matches the connection they came from. Transactions nest on m_txDepth: only the outermost
 * begin, commit or rollback reaches the engine, while m_txFailed and m_lost make the outer commit
 * fail after an inner rollback, a forced close or a lost server link. Attached data sets are
 * resynced after rollbacks and detached when the store is destroyed.
 */
#include "Database.h"
#include "DataSet.h"
#include "IntegerRows.h"
#include "StoreError.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

// A random UUID gives every instance its own connection name, so several stores can share Qt's
// connection registry.
Database::Database(DatabaseOptions options, QObject *parent)
    : QObject(parent), m_options(std::move(options)), m_engine(Engine::create(m_options.engine)),
      m_connectionName(QStringLiteral("quilon-") +
                       QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

Database::~Database()
{
    // A copy is iterated so the loop stays valid even if a set's detaching alters m_sets.
    const auto sets = m_sets;
    for (DataSet *s : sets)
        s->detachFromStore();
    if (QSqlDatabase::contains(m_connectionName)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
            closeConnection(db);
        }
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

QString Database::databaseFile() const
{
    return QDir(m_options.dataFolder).filePath(fileName());
}

bool Database::isOpen() const
{
    return QSqlDatabase::contains(m_connectionName) &&
           QSqlDatabase::database(m_connectionName, false).isOpen();
}

void Database::open()
{
    // Opening again is a no-op while the connection is open.
    if (isOpen())
        return;
    if (m_options.dataFolder.isEmpty())
        throw StoreError(QStringLiteral("A pasta de dados não foi configurada."));
    // mkpath also succeeds for an existing folder, so only a path that cannot be created throws.
    if (!QDir().mkpath(m_options.dataFolder))
        throw StoreError(QStringLiteral("Não foi possível criar a pasta de dados \"%1\".")
                             .arg(m_options.dataFolder));
    if (m_engine->driverName() == QLatin1String("QSQLITE")) {
        // A probe given in the options replaces the real file-system check; an empty networkName
        // means the folder is local.
        const NetworkFolder::FileSystem fs = m_options.fileSystemProbe
                                                 ? m_options.fileSystemProbe(m_options.dataFolder)
                                                 : NetworkFolder::probe(m_options.dataFolder);
        const QString network = NetworkFolder::networkName(fs);
        if (!network.isEmpty())
            throw StoreError(
                QStringLiteral("A pasta de dados \"%1\" fica numa pasta de rede (%2). O banco de "
                               "dados SQLite não funciona em pasta de rede. Para usar vários "
                               "terminais, use um servidor PostgreSQL: configure "
                               "dados/motor=postgresql.")
                    .arg(QDir::toNativeSeparators(m_options.dataFolder), network));
    }
    // After closeConnection the same named connection is reused, and only its target is set again.
    QSqlDatabase db = QSqlDatabase::contains(m_connectionName)
                          ? QSqlDatabase::database(m_connectionName, false)
                          : QSqlDatabase::addDatabase(m_engine->driverName(), m_connectionName);
    m_engine->setTarget(db, databaseFile(), m_options.server);
    if (!db.open()) {
        // Server failures throw ConnectionError; a local file that will not open throws StoreError
        // with its path.
        if (m_engine->isServer())
            throw ConnectionError(QStringLiteral("Não foi possível conectar ao servidor de banco "
                                                 "de dados: %1")
                                      .arg(db.lastError().text().trimmed()));
        throw StoreError(QStringLiteral("Não foi possível abrir o banco de dados \"%1\": %2")
                             .arg(databaseFile(), db.lastError().text()));
    }
    try {
        m_engine->configure(db);
        createSchema();
    } catch (const StoreError &) {
        // The link is checked before closeConnection closes it, so a dropped server link is
        // reported as ConnectionError instead of the schema error.
        const bool lost = m_engine->connectionLost(db);
        closeConnection(db); // the next use tries again instead of working on a half-made store
        if (lost)
            throw ConnectionError(connectionLostMessage());
        throw;
    } catch (...) {
        closeConnection(db);
        throw;
    }
}

void Database::closeConnection(QSqlDatabase &db)
{
    // Clearing the cache and moving the epoch also makes statements that are still lent out be
    // dropped when they are given back.
    m_statements.clear();
    ++m_connectionEpoch;
    db.close();
}

std::unique_ptr<QSqlQuery> Database::takeStatement(const QString &sql, quint64 &connectionEpoch,
                                                   const QString &errorFormat)
{
    QSqlDatabase db = connection();
    // The caller keeps this epoch so that giveBackStatement can tell whether the connection was
    // closed while the statement was out.
    connectionEpoch = m_connectionEpoch;
    // Taken out while in use: the same SQL asked for inside that use gets one of its own.
    if (auto it = m_statements.find(sql); it != m_statements.end()) {
        std::unique_ptr<QSqlQuery> q = std::move(it->second);
        m_statements.erase(it);
        return q;
    }
    // A prepare failure goes through fail, which turns a lost server link into ConnectionError;
    // errorFormat receives the driver text as %1.
    auto q = std::make_unique<QSqlQuery>(db);
    if (!q->prepare(sql))
        fail(errorFormat.isEmpty() ? q->lastError().text()
                                   : errorFormat.arg(q->lastError().text()));
    return q;
}

void Database::giveBackStatement(const QString &sql, std::unique_ptr<QSqlQuery> query,
                                 quint64 connectionEpoch)
{
    // The result set is released before the query is kept or destroyed.
    query->finish();
    // Prepared on a connection since closed, or a second one of the same SQL: dropped.
    if (connectionEpoch != m_connectionEpoch || m_statements.count(sql))
        return;
    // Statements built around a filter's text come and go: the kept ones stay few.
    if (m_statements.size() >= 256)
        m_statements.clear();
    m_statements.emplace(sql, std::move(query));
}

// Borrows a prepared query for one scope; the epoch recorded here travels back with it in the
// destructor.
Statement::Statement(Database &db, const QString &sql, const QString &errorFormat)
    : m_db(db), m_sql(sql), m_query(db.takeStatement(sql, m_epoch, errorFormat))
{
}

void Database::selectIntegers(const QString &sql, const QVariantList &binds, int columns,
                              const std::function<void(const qint64 *)> &row)
{
    // SQLite's own path reads the numbers straight from the library and prepares locally.
    if (!m_engine->isServer()) {
        // A StoreError from the engine is thrown again through fail, which first checks for a lost
        // link.
        QSqlDatabase c = connection();
        try {
            m_engine->selectIntegers(c, sql, binds, columns, row);
        } catch (const StoreError &e) {
            fail(e.message());
        }
        return;
    }
    // A server uses the shared cache of prepared statements; a false return from readIntegerRows
    // is reported with the query's error.
    Statement q(*this, sql);
    if (!readIntegerRows(q.query(), binds, columns, row))
        fail(q->lastError().text());
}

Statement::~Statement()
{
    // Runs during exception unwinding too, so a borrowed statement goes back even when its use
    // threw.
    m_db.giveBackStatement(m_sql, std::move(m_query), m_epoch);
}

QString Database::connectionLostMessage()
{
    return QStringLiteral("A conexão com o servidor de banco de dados foi perdida. A operação "
                          "não foi gravada; tente novamente.");
}

bool Database::dropIfLost()
{
    // Not isOpen(): a server connection that was lost no longer counts as open.
    if (!m_engine->isServer() || !QSqlDatabase::contains(m_connectionName))
        return false;
    // Fetched without opening, so the check sees a dropped link as it is.
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (!m_engine->connectionLost(db))
        return false;
    // The server undid the open transaction with the connection: its work is gone, and no
    // statement may run outside it on a new connection as if it were still open.
    closeConnection(db);
    // Only a running transaction is marked lost; outside one, the next connection() simply
    // reconnects.
    if (m_txDepth > 0)
        m_lost = true;
    // Views built on the dead connection must read again, which the generation signals through
    // changeMark.
    ++m_globalGeneration;
    return true;
}

void Database::throwIfLost()
{
    // m_lost keeps the transaction failing even after a new connection would work, until the
    // outermost commit or rollback clears it.
    if (dropIfLost() || (m_lost && m_txDepth > 0))
        throw ConnectionError(connectionLostMessage());
}

void Database::createSchema()
{
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    // Runs on every open, after configure, with every table the schema defines.
    m_engine->prepareSchema(db, Schema::instance().tables());
}

void Database::fail(const QString &message)
{
    // A lost server link wins over the given message, so callers see ConnectionError rather than a
    // driver error.
    throwIfLost();
    throw StoreError(message);
}

QSqlDatabase Database::connection()
{
    // A dropped server link is closed here and then reopened below, unless a transaction was
    // running on it.
    dropIfLost();
    if (m_lost && m_txDepth > 0)
        throw ConnectionError(connectionLostMessage());
    if (!isOpen())
        open();
    return QSqlDatabase::database(m_connectionName, false);
}

void Database::closeAllConnections()
{
    const auto sets = m_sets;
    for (DataSet *s : sets)
        s->close();
    if (QSqlDatabase::contains(m_connectionName)) {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isOpen()) {
            if (m_engine->driverName() == QLatin1String("QSQLITE")) {
                QSqlQuery q(db);
                // Folds the SQLite write-ahead log into the main file and truncates it before the
                // connection closes.
                q.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
            }
            closeConnection(db);
        }
    }
    // Closing undid any open transaction: its commit must not report success.
    if (m_txDepth > 0)
        m_txFailed = true;
    // Data sets must read again after reopening, because what they hold may no longer match the
    // store.
    ++m_globalGeneration;
}

QString Database::describeWriteError(const QSqlError &error) const
{
    // On a server the native code is a SQLSTATE; on SQLite it is a numeric result code.
    const QString code = error.nativeErrorCode();
    const QString text = error.text();
    if (m_engine->isServer()) {
        // SQLSTATE: a read-only transaction or server, no right to write, a full disk.
        if (code == QLatin1String("25006") || code == QLatin1String("42501"))
            return QStringLiteral("Não foi possível gravar: o banco de dados do servidor está "
                                  "somente para leitura para este usuário. %1")
                .arg(text.trimmed());
        if (code == QLatin1String("53100"))
            return QStringLiteral("Não foi possível gravar: o disco do servidor de banco de "
                                  "dados está cheio.");
        return text;
    }
    // SQLite's primary codes, possibly extended (READONLY 8, FULL 13, IOERR 10).
    const int primary = code.toInt() & 0xff;
    // The text checks cover errors with no code, such as the one begin builds from a message
    // alone: an empty code gives primary 0.
    if (primary == 8 || text.contains(QLatin1String("readonly"), Qt::CaseInsensitive) ||
        text.contains(QLatin1String("read-only"), Qt::CaseInsensitive))
        return QStringLiteral("Não foi possível gravar: o banco de dados está somente para "
                              "leitura. Verifique se a pasta de dados \"%1\" permite gravação.")
            .arg(QDir::toNativeSeparators(dataFolder()));
    if (primary == 13 || text.contains(QLatin1String("disk is full"), Qt::CaseInsensitive))
        return QStringLiteral("Não foi possível gravar: o disco da pasta de dados \"%1\" está "
                              "cheio. Libere espaço e tente novamente.")
            .arg(QDir::toNativeSeparators(dataFolder()));
    if (primary == 10)
        return QStringLiteral("Não foi possível gravar na pasta de dados \"%1\" (erro de "
                              "leitura ou gravação do disco): %2")
            .arg(QDir::toNativeSeparators(dataFolder()), text);
    return text;
}

void Database::exec(const QString &sql, const QVariantMap &binds)
{
    QSqlQuery q(connection());
    // Without values it runs as it stands: a server prepares no DDL.
    if (!binds.isEmpty() && !q.prepare(sql)) {
        throwIfLost();
        throw StoreError(q.lastError().text());
    }
    for (auto it = binds.begin(); it != binds.end(); ++it)
        q.bindValue(':' + it.key(), it.value());
    // Prepare errors are reported as the driver gives them; execution errors go through
    // describeWriteError.
    if (binds.isEmpty() ? !q.exec(sql) : !q.exec()) {
        throwIfLost();
        throw StoreError(describeWriteError(q.lastError()));
    }
    // No single table is known, so the whole-store generation moves.
    ++m_globalGeneration; // any table may have changed
}

std::optional<Database::ChangeMark> Database::changeMark()
{
    // When the engine gives no mark, nullopt is returned and the generations are not consulted.
    QSqlDatabase c = connection();
    std::optional<Engine::ChangeMark> engine;
    try {
        engine = m_engine->changeMark(c);
    } catch (const StoreError &) {
        throwIfLost();
        throw;
    }
    if (!engine)
        return std::nullopt;
    // Views and rollbacks count through the generations.
    quint64 generation = m_globalGeneration;
    // Every per-table generation is added onto the global one, so a bump to any of them changes
    // the mark.
    for (quint64 g : std::as_const(m_generations))
        generation += g;
    return ChangeMark{*engine, generation};
}

qint64 Database::nextCode(const QString &table, const QString &field)
{
    const TableDef *t = Schema::instance().table(table);
    if (!t)
        throw StoreError(QStringLiteral("Tabela não encontrada: %1").arg(table));
    const FieldDef *f = t->field(field);
    if (!f)
        throw StoreError(QStringLiteral("Campo não encontrado: %1").arg(field));
    QSqlQuery q(connection());
    if (!q.exec(QStringLiteral("SELECT MAX(%1) FROM %2")
                    .arg(Engine::quote(f->name), Engine::quote(t->sqlName)))) {
        throwIfLost();
        throw StoreError(q.lastError().text());
    }
    if (q.next() && !q.value(0).isNull())
        return qint64(q.value(0).toDouble()) + 1;
    return 1;
}

void Database::lockNumbering(const TableDef &table, const QString &field)
{
    QSqlDatabase c = connection();
    // The lock key is the table's SQL name and the field joined by a dot, as in "t.f"; the engine
    // decides how it is locked.
    m_engine->lockNumbering(c, table.sqlName + QLatin1Char('.') + field);
}

void Database::lockRow(const TableDef &table, const QString &field, const QVariant &value)
{
    QSqlDatabase c = connection();
    m_engine->lockRow(c, table, field, value);
}

bool Database::isDuplicateKey(const QSqlError &error)
{
    // SQLite's SQLITE_CONSTRAINT_UNIQUE and _PRIMARYKEY; PostgreSQL's unique_violation.
    const QString code = error.nativeErrorCode();
    // Matching the message also catches a unique failure whose code is not among those listed.
    return code == QLatin1String("2067") || code == QLatin1String("1555") ||
           code == QLatin1String("23505") ||
           error.text().contains(QLatin1String("UNIQUE constraint failed"));
}

void Database::begin()
{
    // Only the outermost begin opens the engine transaction and clears the last one's failure
    // flags; nested calls only raise the depth.
    if (m_txDepth == 0) {
        m_txFailed = false;
        m_lost = false;
        QSqlDatabase c = connection();
        try {
            m_engine->beginWrite(c);
        } catch (const StoreError &e) {
            throwIfLost();
            // A read-only store or a full disk already refuses the write lock.
            const QString why = describeWriteError(QSqlError(QString(), e.message()));
            // Only when describeWriteError recognizes a read-only or full store does its clearer
            // text replace the engine's message.
            if (why != e.message())
                throw StoreError(why);
            throw;
        }
    }
    // Raised only after a successful begin, so a throw leaves the depth as it was.
    ++m_txDepth;
}

void Database::resyncViews()
{
    // Moved before the resyncs so views comparing change marks also see the rollback.
    ++m_globalGeneration;
    const auto sets = m_sets;
    // Runs from rollbacks, some of them while an exception unwinds: a view that cannot be
    // read now (its table gone, the server lost) is left to the next read, which says why.
    for (DataSet *s : sets) {
        try {
            s->resync();
        } catch (const StoreError &) {
        }
    }
}

void Database::commit()
{
    if (m_txDepth == 0)
        return;
    // Called before the depth drops, so a connection lost inside the transaction throws with the
    // depth still at 1.
    if (m_txDepth == 1 && !m_txFailed)
        connection(); // a connection lost in the transaction fails the commit here
    if (--m_txDepth == 0) {
        // An inner rollback or a forced close marked the transaction failed, so the outermost
        // commit undoes it and throws instead of committing.
        if (m_txFailed) {
            // No rollback is sent on a link that is gone, since the server already discarded the
            // work.
            if (!dropIfLost() && !m_lost)
                connection().rollback();
            m_lost = false;
            resyncViews();
            throw StoreError(QStringLiteral("A transação foi desfeita."));
        }
        // A failed commit on a lost link becomes ConnectionError; otherwise the write error is
        // described, and the transaction is rolled back before it is thrown.
        if (!connection().commit()) {
            if (dropIfLost()) {
                resyncViews();
                throw ConnectionError(connectionLostMessage());
            }
            const QString err = describeWriteError(connection().lastError());
            connection().rollback();
            resyncViews();
            throw StoreError(err);
        }
    }
}

void Database::rollback()
{
    if (m_txDepth == 0)
        return;
    if (--m_txDepth == 0) {
        // On a lost link nothing is sent and the flag is cleared, so the next begin starts clean.
        if (dropIfLost() || m_lost) {
            m_lost = false;
            // The server undid it with the connection. Views read again now if the
            // server is back, else at their next use: nothing may leave a rollback.
            try {
                resyncViews();
            } catch (const StoreError &) {
            }
            return;
        }
        connection().rollback();
        resyncViews();
    } else {
        // An inner rollback cannot undo only its own part, so it marks the whole transaction
        // failed and the outermost commit will throw.
        m_txFailed = true;
    }
}

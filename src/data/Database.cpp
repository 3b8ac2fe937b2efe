#include "Database.h"
#include "DataSet.h"
#include "StoreError.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

Database::Database(DatabaseOptions options, QObject *parent)
    : QObject(parent), m_options(std::move(options)), m_engine(Engine::create(m_options.engine)),
      m_connectionName(QStringLiteral("quilon-") +
                       QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

Database::~Database()
{
    const auto sets = m_sets;
    for (DataSet *s : sets)
        s->detachFromStore();
    if (QSqlDatabase::contains(m_connectionName)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
            db.close();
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
    if (isOpen())
        return;
    if (m_options.dataFolder.isEmpty())
        throw StoreError(QStringLiteral("A pasta de dados não foi configurada."));
    if (!QDir().mkpath(m_options.dataFolder))
        throw StoreError(QStringLiteral("Não foi possível criar a pasta de dados \"%1\".")
                             .arg(m_options.dataFolder));
    if (m_engine->driverName() == QLatin1String("QSQLITE")) {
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
    QSqlDatabase db = QSqlDatabase::contains(m_connectionName)
                          ? QSqlDatabase::database(m_connectionName, false)
                          : QSqlDatabase::addDatabase(m_engine->driverName(), m_connectionName);
    db.setDatabaseName(databaseFile());
    if (!db.open())
        throw StoreError(QStringLiteral("Não foi possível abrir o banco de dados \"%1\": %2")
                             .arg(databaseFile(), db.lastError().text()));
    try {
        m_engine->configure(db);
        createSchema();
    } catch (...) {
        db.close(); // the next use tries again instead of working on a half-made store
        throw;
    }
}

void Database::createSchema()
{
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    m_engine->prepareSchema(db, Schema::instance().tables());
}

QSqlDatabase Database::connection()
{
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
                q.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
            }
            db.close();
        }
    }
    // Closing undid any open transaction: its commit must not report success.
    if (m_txDepth > 0)
        m_txFailed = true;
    ++m_globalGeneration;
}

QString Database::describeWriteError(const QSqlError &error) const
{
    const QString code = error.nativeErrorCode();
    const QString text = error.text();
    // SQLite's primary codes, possibly extended (READONLY 8, FULL 13, IOERR 10).
    const int primary = code.toInt() & 0xff;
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
    if (!q.prepare(sql))
        throw StoreError(q.lastError().text());
    for (auto it = binds.begin(); it != binds.end(); ++it)
        q.bindValue(':' + it.key(), it.value());
    if (!q.exec())
        throw StoreError(describeWriteError(q.lastError()));
    ++m_globalGeneration; // any table may have changed
}

std::optional<Database::ChangeMark> Database::changeMark()
{
    QSqlDatabase c = connection();
    const auto engine = m_engine->changeMark(c);
    if (!engine)
        return std::nullopt;
    // Views and rollbacks count through the generations.
    quint64 generation = m_globalGeneration;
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
                    .arg(Engine::quote(f->name), Engine::quote(t->sqlName))))
        throw StoreError(q.lastError().text());
    if (q.next() && !q.value(0).isNull())
        return qint64(q.value(0).toDouble()) + 1;
    return 1;
}

void Database::lockNumbering(const TableDef &table, const QString &field)
{
    QSqlDatabase c = connection();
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
    return code == QLatin1String("2067") || code == QLatin1String("1555") ||
           code == QLatin1String("23505") ||
           error.text().contains(QLatin1String("UNIQUE constraint failed"));
}

void Database::begin()
{
    if (m_txDepth == 0) {
        m_txFailed = false;
        QSqlDatabase c = connection();
        try {
            m_engine->beginWrite(c);
        } catch (const StoreError &e) {
            // A read-only store or a full disk already refuses the write lock.
            const QString why = describeWriteError(QSqlError(QString(), e.message()));
            if (why != e.message())
                throw StoreError(why);
            throw;
        }
    }
    ++m_txDepth;
}

void Database::resyncViews()
{
    ++m_globalGeneration;
    const auto sets = m_sets;
    for (DataSet *s : sets)
        s->resync();
}

void Database::commit()
{
    if (m_txDepth == 0)
        return;
    if (--m_txDepth == 0) {
        if (m_txFailed) {
            connection().rollback();
            resyncViews();
            throw StoreError(QStringLiteral("A transação foi desfeita."));
        }
        if (!connection().commit()) {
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
        connection().rollback();
        resyncViews();
    } else {
        m_txFailed = true;
    }
}

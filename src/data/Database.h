#pragma once

#include "Engine.h"
#include "NetworkFolder.h"
#include "Schema.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <functional>
#include <memory>
#include <unordered_map>

class DataSet;

struct DatabaseOptions {
    QString engine = QStringLiteral("sqlite");
    QString dataFolder; // where the SQLite file lives
    // The server of a server engine, as a libpq connection string ("dados/servidor"); empty
    // leaves it to libpq's environment (PGHOST, PGPORT, PGDATABASE, PGUSER) and ~/.pgpass.
    QString server;
    // Tells the file system of the data folder (SQLite refuses a network one); empty: ask
    // the system.
    NetworkFolder::Probe fileSystemProbe;
};

// The one store of the program: opens the engine, creates missing tables, and is
// the door every table view and query goes through.
class Database : public QObject
{
    Q_OBJECT
public:
    explicit Database(DatabaseOptions options, QObject *parent = nullptr);
    ~Database() override;

    // Opens (creating the folder, file, tables and indexes when missing). Throws StoreError.
    void open();
    bool isOpen() const;
    // Closes every table view and query opened on the store, then the connection.
    void closeAllConnections();

    QString dataFolder() const { return m_options.dataFolder; }
    QString databaseFile() const;
    static QString fileName() { return QStringLiteral("quilon.sqlite"); }
    const Engine &engine() const { return *m_engine; }
    // Opens again on demand after closeAllConnections, and after a server connection was
    // lost between transactions; throws ConnectionError when it was lost within one.
    QSqlDatabase connection();
    // After a statement failed: when the reason is a lost server connection, throws
    // ConnectionError (the next action connects again). Otherwise returns.
    void throwIfLost();
    // A statement failed with `message`: throws ConnectionError for a lost connection, else
    // StoreError(message).
    [[noreturn]] void fail(const QString &message);
    static QString connectionLostMessage();

    const DatabaseOptions &options() const { return m_options; }

    // Highest value of a code field + 1, or 1 on an empty table. Read outside a write
    // transaction it is only a proposal (another terminal may store it first): a row's own
    // number is taken where it is stored, under lockNumbering (Table::setNumberedField).
    qint64 nextCode(const QString &table, const QString &field);

    // Within a write transaction: serialises the numbering of `field` of `table` among
    // terminals until the transaction ends (Engine::lockNumbering).
    void lockNumbering(const TableDef &table, const QString &field);
    // Within a write transaction: locks the row of `table` whose `field` is `value` until the
    // transaction ends, so that what is read of it next stays true (Engine::lockRow).
    void lockRow(const TableDef &table, const QString &field, const QVariant &value);
    // The engine refused a row because a unique index already holds its key.
    static bool isDuplicateKey(const QSqlError &error);

    // What a failed write means for the operator: a read-only store or a full disk is said
    // plainly, naming the data folder; other errors keep the engine's text.
    QString describeWriteError(const QSqlError &error) const;

    // Runs a statement with bound values; throws StoreError on failure.
    void exec(const QString &sql, const QVariantMap &binds = {});

    // Transactions nest; only the outermost commits. Prefer the Transaction guard. Every
    // transaction is a write transaction (Engine::beginWrite): it holds the engine's write
    // lock from its start, so what it reads stays true until it writes.
    void begin();
    void commit();
    void rollback();

    // Every write to a table bumps its generation so that views drop stale rows.
    quint64 generation(const QString &sqlName) const
    {
        return m_generations.value(sqlName) + m_globalGeneration;
    }
    void touch(const QString &sqlName) { ++m_generations[sqlName]; }

    // Tells whether anything in the store may have changed between two marks: every write of
    // this program (views, queries, plain statements), a rollback, another terminal's commit.
    // Empty when the engine cannot tell: then assume it did.
    struct ChangeMark {
        Engine::ChangeMark engine;
        quint64 generation = 0;
        bool operator==(const ChangeMark &o) const = default;
    };
    std::optional<ChangeMark> changeMark();

    // A statement prepared once per connection and kept: the same SQL runs again without being
    // parsed again (on a server, one round trip instead of prepare, run and deallocate). Use
    // it through Statement, which takes it for one use and gives it back finished.
    std::unique_ptr<QSqlQuery> takeStatement(const QString &sql, quint64 &connectionEpoch,
                                             const QString &errorFormat = QString());
    void giveBackStatement(const QString &sql, std::unique_ptr<QSqlQuery> query,
                           quint64 connectionEpoch);

    // Runs a query of whole numbers (row identities, sums in units), a row at a time.
    void selectIntegers(const QString &sql, const QVariantList &binds, int columns,
                        const std::function<void(const qint64 *)> &row);

    void attach(DataSet *set) { m_sets.insert(set); }
    void detach(DataSet *set) { m_sets.remove(set); }

private:
    void createSchema();
    void resyncViews();
    bool dropIfLost();
    // Closes the connection, and first the statements prepared on it.
    void closeConnection(QSqlDatabase &db);

    DatabaseOptions m_options;
    std::unique_ptr<Engine> m_engine;
    QString m_connectionName;
    QHash<QString, quint64> m_generations;
    quint64 m_globalGeneration = 0;
    QSet<DataSet *> m_sets;
    int m_txDepth = 0;
    bool m_txFailed = false;
    bool m_lost = false; // the connection was lost inside the open transaction
    std::unordered_map<QString, std::unique_ptr<QSqlQuery>> m_statements;
    quint64 m_connectionEpoch = 0; // moves on each close: statements of before are dropped
};

// A kept statement for one use, prepared on first use: bind, exec, read, and it is finished
// when this goes out of scope. Throws StoreError when the SQL cannot be prepared, its text
// `errorFormat` with the driver's message for %1 when one is given.
class Statement
{
public:
    Statement(Database &db, const QString &sql, const QString &errorFormat = QString());
    ~Statement();
    QSqlQuery &query() { return *m_query; }
    QSqlQuery *operator->() { return m_query.get(); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

private:
    Database &m_db;
    QString m_sql;
    quint64 m_epoch = 0;
    std::unique_ptr<QSqlQuery> m_query;
};

// Commits when told to; rolls back when it goes out of scope otherwise.
class Transaction
{
public:
    explicit Transaction(Database &db) : m_db(db) { m_db.begin(); }
    ~Transaction()
    {
        if (!m_done)
            m_db.rollback();
    }
    void commit()
    {
        m_db.commit();
        m_done = true;
    }
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

private:
    Database &m_db;
    bool m_done = false;
};

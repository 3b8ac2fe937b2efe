/*
 * Builds a throwaway store for one fixture: a temporary folder on SQLite, or a private schema on a
 * PostgreSQL server. Tests can seed rows, read single values and make writes fail. The constructor
 * fills m_options and opens the Database. The destructor closes it first; on the server it then
 * drops the failing triggers, empties every table and returns the schema to a process-wide pool
 * that later fixtures reuse. Schema work goes through onServerAdmin on a short-lived connection of
 * its own.
 */
#include "TempStore.h"
#include "Query.h"
#include "StoreError.h"
#include "Table.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

QString TempStore::testEngine()
{
    // Trimmed and lowercased, so " PostgreSQL " reads as "postgresql"; an unset or blank variable
    // falls back to "sqlite".
    const QString e = qEnvironmentVariable("QUILON_TEST_MOTOR").trimmed().toLower();
    return e.isEmpty() ? QStringLiteral("sqlite") : e;
}

namespace
{

QStringList &freeSchemas()
{
    // Function-local static shared by every fixture in the process: emptied schemas wait here
    // until a later constructor takes one.
    static QStringList schemas;
    return schemas;
}

} // namespace

QString TempStore::adminDatabase()
{
    const QString db = qEnvironmentVariable("PGDATABASE");
    return db.isEmpty() ? QStringLiteral("postgres") : db;
}

void TempStore::onServerAdmin(const QString &sql)
{
    // A unique name for each call keeps this connection apart from the fixture's own and from any
    // other still registered.
    const QString name = QStringLiteral("quilon-test-admin-") +
                         QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString error;
    {
        // The QSqlDatabase lives only in this block, so no handle to it remains when
        // removeDatabase runs below.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        // libpq's environment names the server.
        db.setDatabaseName(adminDatabase());
        db.setConnectOptions(QStringLiteral("connect_timeout=10"));
        if (!db.open()) {
            error = QStringLiteral("Os testes em PostgreSQL (QUILON_TEST_MOTOR=postgresql) "
                                   "precisam de um servidor: rode-os com `make test`, que os "
                                   "roda dentro de pg_virtualenv, ou defina PGHOST/PGPORT/"
                                   "PGUSER/PGPASSWORD. %1")
                        .arg(db.lastError().text());
        } else {
            QSqlQuery q(db);
            // Keeps server notices, such as those that IF EXISTS statements raise, out of the test
            // output; its result is not checked.
            q.exec(QStringLiteral("SET client_min_messages TO warning"));
            if (!q.exec(sql))
                error = q.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(name);
    if (!error.isEmpty())
        qFatal("%s", qPrintable(error));
}

TempStore::TempStore(const QString &subfolder)
{
    m_options.dataFolder = subfolder.isEmpty() ? m_dir.path() : m_dir.filePath(subfolder);
    QDir().mkpath(m_options.dataFolder);
    m_options.engine = testEngine();
    if (onServer()) {
        // A schema of its own per fixture, the only one its connections see: tests stay
        // independent and may run side by side (a database each costs a second to make).
        // One emptied by an earlier fixture of the process is taken again: making the tables
        // costs more than emptying them, and opening the store adds back anything a test
        // dropped.
        if (!freeSchemas().isEmpty()) {
            m_serverSchema = freeSchemas().takeLast();
        } else {
            // A new name joins the process id with the first 12 hex digits of a UUID, so fixtures
            // in separate processes get different schemas.
            m_serverSchema = QStringLiteral("quilon_test_%1_%2")
                                 .arg(QCoreApplication::applicationPid())
                                 .arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
            onServerAdmin(QStringLiteral("CREATE SCHEMA %1").arg(m_serverSchema));
        }
        // The search_path option makes unqualified table names resolve to this fixture's schema.
        m_options.server = QStringLiteral("dbname=%1 options='-c search_path=%2'")
                               .arg(adminDatabase(), m_serverSchema);
    }
    m_db = std::make_unique<Database>(m_options);
    m_db->open();
}

TempStore::~TempStore()
{
    // Closed first, so the store's own connection is gone before its triggers are dropped and its
    // tables are emptied.
    m_db.reset();
    if (m_serverSchema.isEmpty())
        return;
    // What a test made to fail writes goes with it: the next fixture takes this schema.
    for (auto it = m_failing.constBegin(); it != m_failing.constEnd(); ++it)
        onServerAdmin(QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2.%3")
                          .arg(it.key(), m_serverSchema, it.value()));
    // Every table emptied, its numbering from 1 again, as a fresh store.
    onServerAdmin(QStringLiteral(
                      "DO $$DECLARE t record; BEGIN "
                      "FOR t IN SELECT tablename FROM pg_tables WHERE schemaname = '%1' LOOP "
                      "EXECUTE format('TRUNCATE %I.%I RESTART IDENTITY', '%1', t.tablename); "
                      "END LOOP; END$$")
                      .arg(m_serverSchema));
    // The teardown routine is registered only when the pool is empty at this point. At application
    // shutdown it drops every pooled schema, and IF EXISTS lets it pass over one that is already
    // gone.
    if (freeSchemas().isEmpty())
        qAddPostRoutine([] {
            for (const QString &schema : std::as_const(freeSchemas()))
                onServerAdmin(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(schema));
        });
    freeSchemas().append(m_serverSchema);
}

void TempStore::failWrites(const QString &name, const QString &when, const QString &message,
                           const QString &condition)
{
    // The table is the last word of `when`: "BEFORE UPDATE ON tbcontrole" stores tbcontrole under
    // the trigger's name, which PostgreSQL's DROP TRIGGER needs.
    m_failing.insert(name, when.section(' ', -1));
    const QString guard =
        condition.isEmpty() ? QString() : QStringLiteral(" WHEN (%1)").arg(condition);
    if (!onServer()) {
        // SQLite raises the error inside the trigger body itself, with the WHEN guard placed
        // before BEGIN.
        m_db->exec(QStringLiteral("CREATE TRIGGER %1 %2%3 BEGIN SELECT RAISE(ABORT, '%4'); END")
                       .arg(name, when, guard, message));
        return;
    }
    // PostgreSQL needs a trigger function, named after the trigger with _f added, that raises the
    // message as an exception.
    m_db->exec(QStringLiteral("CREATE OR REPLACE FUNCTION %1_f() RETURNS trigger LANGUAGE "
                              "plpgsql AS $$BEGIN RAISE EXCEPTION '%2'; END$$")
                   .arg(name, message));
    // FOR EACH ROW makes NEW available to the WHEN guard.
    m_db->exec(QStringLiteral("CREATE TRIGGER %1 %2 FOR EACH ROW%3 EXECUTE FUNCTION %1_f()")
                   .arg(name, when, guard));
}

void TempStore::stopFailing(const QString &name)
{
    // The entry in m_failing stays; the destructor's DROP TRIGGER IF EXISTS passes over a trigger
    // that is already dropped.
    m_db->exec(onServer() ? QStringLiteral("DROP TRIGGER %1 ON %2").arg(name, m_failing.value(name))
                          : QStringLiteral("DROP TRIGGER %1").arg(name));
}

void TempStore::makeReadOnly()
{
    // Both are session settings: they reach only the connection m_db runs them on.
    m_db->exec(onServer() ? QStringLiteral("SET default_transaction_read_only = on")
                          : QStringLiteral("PRAGMA query_only = ON"));
}

qint64 TempStore::insert(const QString &table, const QVariantMap &values)
{
    // Goes through Table, so the row is stored the way the program itself stores it; the bookmark
    // after post is the row's identity.
    Table t(*m_db, table);
    t.open();
    t.append();
    for (auto it = values.begin(); it != values.end(); ++it)
        t.setValue(it.key(), it.value());
    t.post();
    return t.bookmark();
}

QVariant TempStore::scalar(const QString &sql, const QVariantMap &binds)
{
    Query q(*m_db, sql);
    for (auto it = binds.begin(); it != binds.end(); ++it)
        q.bind(it.key(), it.value());
    q.open();
    // Returns the first column of the first row, or an invalid QVariant when the query returns no
    // rows.
    return q.isEmpty() ? QVariant() : q.valueAt(0, q.fieldNames().value(0));
}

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
    const QString e = qEnvironmentVariable("QUILON_TEST_MOTOR").trimmed().toLower();
    return e.isEmpty() ? QStringLiteral("sqlite") : e;
}

void TempStore::onServerAdmin(const QString &sql)
{
    const QString name = QStringLiteral("quilon-test-admin-") +
                         QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        // libpq's environment names the server; the maintenance database unless PGDATABASE.
        if (qEnvironmentVariableIsEmpty("PGDATABASE"))
            db.setDatabaseName(QStringLiteral("postgres"));
        db.setConnectOptions(QStringLiteral("connect_timeout=10"));
        if (!db.open()) {
            error = QStringLiteral("Os testes em PostgreSQL (QUILON_TEST_MOTOR=postgresql) "
                                   "precisam de um servidor: rode-os com `make test`, que os "
                                   "roda dentro de pg_virtualenv, ou defina PGHOST/PGPORT/"
                                   "PGUSER/PGPASSWORD. %1")
                        .arg(db.lastError().text());
        } else {
            QSqlQuery q(db);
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
        // A database per fixture: tests stay independent and may run side by side.
        m_serverDatabase = QStringLiteral("quilon_test_%1_%2")
                               .arg(QCoreApplication::applicationPid())
                               .arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
        onServerAdmin(QStringLiteral("CREATE DATABASE \"%1\" TEMPLATE template0 "
                                     "ENCODING 'UTF8'")
                          .arg(m_serverDatabase));
        m_options.server = QStringLiteral("dbname=") + m_serverDatabase;
    }
    m_db = std::make_unique<Database>(m_options);
    m_db->open();
}

TempStore::~TempStore()
{
    m_db.reset();
    if (!m_serverDatabase.isEmpty())
        onServerAdmin(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)")
                          .arg(m_serverDatabase));
}

qint64 TempStore::insert(const QString &table, const QVariantMap &values)
{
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
    return q.isEmpty() ? QVariant() : q.valueAt(0, q.fieldNames().value(0));
}

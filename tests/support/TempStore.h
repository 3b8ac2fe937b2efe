#pragma once

#include "Database.h"

#include <QTemporaryDir>

#include <memory>

// A fresh store in a temporary folder, removed with the fixture. The engine is SQLite, or
// PostgreSQL when QUILON_TEST_MOTOR=postgresql: then a database of its own on the server that
// libpq's environment names (PGHOST, PGPORT, PGUSER, PGPASSWORD; `make test` runs the suite
// inside pg_virtualenv): a schema of its own in PGDATABASE (else "postgres"), created for the
// fixture and dropped with it.
class TempStore
{
public:
    // subfolder: where in the temporary folder the tables go (none: the folder itself).
    explicit TempStore(const QString &subfolder = QString());
    ~TempStore();
    Database &db() { return *m_db; }
    // The temporary folder (the data folder is in it: db().dataFolder()).
    QString folder() const { return m_dir.path(); }
    // What opens this same store again, as another terminal would.
    DatabaseOptions options() const { return m_options; }

    // The engine the tests run on ("sqlite" or "postgresql").
    static QString testEngine();
    static bool onServer() { return testEngine() == QLatin1String("postgresql"); }

    // Inserts one row given as field/value pairs; returns its row identity.
    qint64 insert(const QString &table, const QVariantMap &values);
    QVariant scalar(const QString &sql, const QVariantMap &binds = {});

    // Makes the writes `when` names ("BEFORE UPDATE ON tbcontrole") fail with `message`, as a
    // full disk or a locked row would; `condition` is in terms of NEW."Field". On either engine.
    void failWrites(const QString &name, const QString &when, const QString &message,
                    const QString &condition = QString());
    void stopFailing(const QString &name);
    // What a data folder the operator cannot write to looks like to the store.
    void makeReadOnly();

    // Runs a statement on the server's maintenance database (PostgreSQL only).
    static void onServerAdmin(const QString &sql);
    static QString adminDatabase();

private:
    QTemporaryDir m_dir;
    DatabaseOptions m_options;
    QString m_serverSchema; // created for this fixture, on PostgreSQL
    std::unique_ptr<Database> m_db;
    QHash<QString, QString> m_failing; // trigger -> its table
};

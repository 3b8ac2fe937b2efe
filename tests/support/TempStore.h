#pragma once

#include "Database.h"

#include <QTemporaryDir>

#include <memory>

// A fresh store in a temporary folder, removed with the fixture.
class TempStore
{
public:
    // subfolder: where in the temporary folder the tables go (none: the folder itself).
    explicit TempStore(const QString &subfolder = QString());
    Database &db() { return *m_db; }
    // The temporary folder (the data folder is in it: db().dataFolder()).
    QString folder() const { return m_dir.path(); }

    // Inserts one row given as field/value pairs; returns its row identity.
    qint64 insert(const QString &table, const QVariantMap &values);
    QVariant scalar(const QString &sql, const QVariantMap &binds = {});

private:
    QTemporaryDir m_dir;
    std::unique_ptr<Database> m_db;
};

#pragma once

// Rows written and read the way the program stores them (through the engine's toStore and
// fromStore), by row identity, on whatever engine a store runs: for tests that compare two
// stores value by value.

#include "Database.h"
#include "Engine.h"
#include "Schema.h"
#include "StoreError.h"

#include <QMap>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace StoreRows
{

using Rows = QMap<qint64, QVariantList>;      // identity -> values in field order
using Store = QMap<QString, Rows>;            // table file name -> rows

inline QString identity(const Engine &e, const TableDef &t)
{
    return t.hasAutoInc() ? Engine::quote(t.autoIncField()) : e.rowId();
}

// Inserts one row; fields by name, an AutoInc field given sets the identity. Returns it.
inline qint64 put(Database &db, const QString &table, const QVariantMap &values)
{
    const TableDef *t = Schema::instance().table(table);
    if (!t)
        throw StoreError(QStringLiteral("no table ") + table);
    QStringList cols, marks;
    QVariantList binds;
    for (auto it = values.begin(); it != values.end(); ++it) {
        const FieldDef *f = t->field(it.key());
        if (!f)
            throw StoreError(QStringLiteral("no field ") + it.key());
        cols << Engine::quote(f->name);
        marks << QStringLiteral("?");
        binds << db.engine().toStore(*f, it.value());
    }
    QSqlQuery q(db.connection());
    if (!q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(Engine::quote(t->sqlName), cols.join(','), marks.join(','))))
        throw StoreError(q.lastError().text());
    for (int i = 0; i < binds.size(); ++i)
        q.bindValue(i, binds[i]);
    if (!q.exec())
        throw StoreError(q.lastError().text());
    return q.lastInsertId().toLongLong();
}

inline Rows rows(Database &db, const TableDef &t)
{
    QStringList cols{identity(db.engine(), t)};
    for (const FieldDef &f : t.fields)
        cols << Engine::quote(f.name);
    QSqlQuery q(db.connection());
    if (!q.exec(QStringLiteral("SELECT %1 FROM %2").arg(cols.join(','), Engine::quote(t.sqlName))))
        throw StoreError(q.lastError().text());
    Rows out;
    while (q.next()) {
        QVariantList values;
        for (int i = 0; i < t.fields.size(); ++i)
            values << db.engine().fromStore(t.fields[i], q.value(i + 1));
        out.insert(q.value(0).toLongLong(), values);
    }
    return out;
}

inline Rows rows(Database &db, const QString &table)
{
    return rows(db, *Schema::instance().table(table));
}

// Every table, empty ones included.
inline Store everything(Database &db)
{
    Store out;
    for (const TableDef &t : Schema::instance().tables())
        out.insert(t.fileName, rows(db, t));
    return out;
}

// A field's value in a row read by rows().
inline QVariant value(const Rows &r, qint64 id, const QString &table, const QString &field)
{
    return r.value(id).value(Schema::instance().table(table)->fieldIndex(field));
}

} // namespace StoreRows

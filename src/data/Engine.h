#pragma once

#include "Schema.h"

#include <QList>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

// What differs between the engines the store runs on; nothing else knows the engine.
class Engine
{
public:
    virtual ~Engine() = default;
    virtual QString driverName() const = 0;
    // Names what the connection opens: the file for an embedded engine, the server (a libpq
    // connection string, empty for libpq's environment) for a server engine.
    virtual void setTarget(QSqlDatabase &db, const QString &file, const QString &server) const;
    virtual bool isServer() const { return false; }
    virtual void configure(QSqlDatabase &db) const = 0;
    // Creates the missing tables and indexes and brings the ones an earlier version wrote
    // to the current definition, keeping every row. Runs at every open.
    virtual void prepareSchema(QSqlDatabase &db, const QList<TableDef> &tables) const = 0;
    virtual QString rowId() const = 0;
    virtual QString nullsFirst() const = 0;
    virtual QString nullsLast() const = 0;
    // ptFold as a function of the connection, for text without a stored key; only the
    // program's own statements use it, never the file.
    virtual QString foldFunction() const = 0;
    // Appended to an INSERT so that it gives the new row's identity as its one result row;
    // empty when QSqlQuery::lastInsertId() gives it.
    virtual QString returningRowId() const { return QString(); }
    // Put before an ORDER BY term to keep the engine from walking an index for it.
    virtual QString unindexedPrefix() const { return QString(); }
    // A numeric expression rounded half away from zero to a 64-bit whole number.
    virtual QString roundedInteger(const QString &expression) const;
    // Whether the connection to a server was lost (an embedded engine never loses it).
    virtual bool connectionLost(QSqlDatabase &) const { return false; }

    // A text field folded: its stored key, or the fold function over it.
    QString foldedExpression(const FieldDef &f) const;
    // What a field sorts by, in ORDER BY and in comparisons: text by its folded form, ties
    // by the exact text (ptCompare); other fields by themselves.
    QStringList sortExpressions(const FieldDef &f) const;
    // A stored value in the shape of sortExpressions(f).
    QVariantList sortValues(const FieldDef &f, const QVariant &stored) const;

    // Runs a select whose `columns` columns are whole numbers (row identities, amounts in
    // ten-thousandths) and hands each row to `row`; a null reads as 0. An engine may read
    // them without the per-value conversions of a QSqlQuery. Throws StoreError.
    virtual void selectIntegers(QSqlDatabase &db, const QString &sql, const QVariantList &binds,
                                int columns,
                                const std::function<void(const qint64 *row)> &row) const;

    // A mark of what the connection can tell of changes to the store: it differs whenever a
    // row may have changed since an earlier mark, by this connection's statements (whatever
    // their path) or by another terminal's commits. Empty when the engine cannot tell.
    struct ChangeMark {
        qint64 ownWrites = 0;
        qint64 othersCommits = 0;
        bool operator==(const ChangeMark &o) const = default;
    };
    virtual std::optional<ChangeMark> changeMark(QSqlDatabase &db) const;

    // Begins a transaction that will write. SQLite takes the write lock at once (BEGIN
    // IMMEDIATE), so that two terminals queue on the busy time-out instead of one failing
    // when it upgrades a read; a server engine begins as usual.
    virtual void beginWrite(QSqlDatabase &db) const;
    // Serialises the taking of the next number named by `key` (a table and field) among
    // terminals until the surrounding transaction ends. SQLite's write lock already does.
    virtual void lockNumbering(QSqlDatabase &db, const QString &key) const;
    // Locks the row of `table` whose `field` is `value` until the transaction ends (SELECT
    // ... FOR UPDATE on a server). SQLite's write lock already does.
    virtual void lockRow(QSqlDatabase &db, const TableDef &table, const QString &field,
                         const QVariant &value) const;
    // Begins a read-only transaction that sees one consistent state of the whole store.
    virtual void beginSnapshot(QSqlDatabase &db) const;
    // After rows were copied in with their identities: the next identity given follows the
    // highest stored.
    virtual void resetIdentity(QSqlDatabase &db, const TableDef &table) const;
    // Whether the store already holds anything prepareSchema makes; asked of a server's
    // database before it is first opened (an embedded store is its file: always true).
    virtual bool holdsSchema(QSqlDatabase &db, const QList<TableDef> &tables) const;
    // Takes away, in one transaction, what prepareSchema made in a database that held none
    // of it, unless a row came in meanwhile. Throws StoreError.
    virtual void dropSchema(QSqlDatabase &db, const QList<TableDef> &tables) const;

    // Converts a value between the program's form and the stored form.
    virtual QVariant toStore(const FieldDef &f, const QVariant &v) const;
    virtual QVariant fromStore(const FieldDef &f, const QVariant &v) const;

    static QString quote(const QString &identifier);
    static std::unique_ptr<Engine> create(const QString &name);
};

#pragma once

#include "Schema.h"

#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>

#include <memory>

// What differs between the engines the store runs on; nothing else knows the engine.
class Engine
{
public:
    virtual ~Engine() = default;
    virtual QString driverName() const = 0;
    virtual void configure(QSqlDatabase &db) const = 0;
    virtual QStringList createStatements(const TableDef &t) const = 0;
    virtual QString rowId() const = 0;
    // Appended to a text column in ORDER BY and comparisons for Portuguese ordering.
    virtual QString textCollation() const = 0;
    virtual QString nullsFirst() const = 0;
    virtual QString nullsLast() const = 0;
    virtual QString foldFunction() const = 0;

    // Converts a value between the program's form and the stored form.
    virtual QVariant toStore(const FieldDef &f, const QVariant &v) const;
    virtual QVariant fromStore(const FieldDef &f, const QVariant &v) const;

    static QString quote(const QString &identifier);
    static std::unique_ptr<Engine> create(const QString &name);
};

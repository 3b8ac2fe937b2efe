#pragma once

#include "Money.h"
#include "Schema.h"

#include <QObject>
#include <QStringList>
#include <QVariant>

class Database;

// A navigational set of rows with a current row: what windows, grids and reports walk.
// Table (a view on one stored table) and Query (the rows of an SQL select) are the two kinds.
class DataSet : public QObject
{
    Q_OBJECT
public:
    explicit DataSet(Database &db, QObject *parent = nullptr);
    ~DataSet() override;

    virtual void open() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    virtual int recordCount() const = 0;
    // Position of the current row, 0-based; -1 when there is none.
    virtual int recNo() const = 0;
    // Moves to a row by position; false when out of range.
    virtual bool moveTo(int row) = 0;

    void first();
    void last();
    virtual void next();
    virtual void prior();
    bool eof() const { return m_eof || recordCount() == 0; }
    bool bof() const { return m_bof || recordCount() == 0; }
    bool isEmpty() const { return recordCount() == 0; }

    virtual QStringList fieldNames() const = 0;
    virtual bool hasField(const QString &name) const = 0;
    // The current row's value; a blank field reads as a null QVariant. Throws StoreError
    // for a field the set does not have.
    virtual QVariant value(const QString &field) const = 0;
    // A row's value without moving to it (grids and reports).
    virtual QVariant valueAt(int row, const QString &field) const = 0;
    // Stored type of a field, when known.
    virtual const FieldDef *fieldDef(const QString &name) const = 0;

    Money money(const QString &field) const { return Money::fromVariant(value(field)); }
    bool isNull(const QString &field) const { return value(field).isNull(); }

    Database *database() const { return m_db; }
    // The store undid work (a rolled-back transaction): read the rows again.
    virtual void resync() {}
    // Called by the store when it goes away first.
    void detachFromStore();

Q_SIGNALS:
    void afterOpen();
    void afterClose();
    void afterScroll();
    // The rows were read again: positions may have changed.
    void rowsReset();

protected:
    void setEofBof(bool eof, bool bof)
    {
        m_eof = eof;
        m_bof = bof;
    }
    Database *m_db;
    bool m_eof = true;
    bool m_bof = true;
};

#pragma once

#include "StoreError.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class Database;

// The target of a copy holds rows and was not to be replaced.
class TargetNotEmpty : public StoreError
{
public:
    TargetNotEmpty(const QString &message, QStringList tables)
        : StoreError(message), m_tables(std::move(tables))
    {
    }
    QStringList tables() const { return m_tables; }

private:
    QStringList m_tables;
};

// Copies every table of the schema from one open store to another, whatever their engines:
// each row keeps its identity, and each value goes through the source engine's fromStore and
// the target's toStore, so dates, money, pictures, blanks and accents arrive as they left.
// The source is read inside one snapshot; the target is written in one transaction that also
// empties it when told to replace, and commits only after the row count of every table was
// checked. Rows are read in pages by identity, so memory stays flat whatever the store's size.
// Any failure (thrown StoreError, or an exception out of the progress callback) rolls the
// target back: it is left as it was.
class StoreCopy
{
public:
    struct Progress {
        QString table;  // the table's file name ("tbControle.DB")
        int tableIndex; // 0-based, of tableCount
        int tableCount;
        qint64 rows;      // copied so far in this table
        qint64 tableRows; // the table's rows in the source
    };
    struct TableResult {
        QString table;
        qint64 rows;
    };

    StoreCopy(Database &source, Database &target);

    // Empty a target that holds rows, inside the copy's transaction (else it is refused).
    void setReplace(bool on) { m_replace = on; }
    // Called at the start of each table, after each page and at its end; it may throw to stop.
    void setProgress(std::function<void(const Progress &)> progress)
    {
        m_progress = std::move(progress);
    }
    // Rows read per page (tests use a small page to cross page borders).
    void setPageRows(int rows) { m_pageRows = rows > 0 ? rows : 1; }

    // Runs the copy; throws TargetNotEmpty or StoreError, the target untouched.
    QList<TableResult> run();

    // The tables of a store that hold rows (file names), in schema order.
    static QStringList nonEmptyTables(Database &db);

private:
    Database &m_source;
    Database &m_target;
    bool m_replace = false;
    int m_pageRows = 2000;
    std::function<void(const Progress &)> m_progress;
};

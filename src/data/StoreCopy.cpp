/*
 * Copies every schema table from one open store into another, with a read snapshot on the source
 * and one write transaction on the target. run checks the target first and empties it only when
 * replacing is allowed. For each table it then reads pages ordered by row identity, converts each
 * value through both engines and inserts it under the same identity. Row counts are compared
 * before the next table starts, and COMMIT is the last step. The Ends guard rolls back whatever
 * transaction is still open when run leaves, whether it returns or throws.
 */
#include "StoreCopy.h"

#include "Database.h"
#include "Engine.h"
#include "Schema.h"

#include <QSqlError>
#include <QSqlQuery>

#include <limits>

namespace
{

// Runs a statement that returns no rows; any engine error becomes a StoreError carrying the
// engine's own text.
void runPlain(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw StoreError(q.lastError().text());
}

// The column that identifies a row: the table's own counter, or the engine's row identity.
QString identity(const Engine &engine, const TableDef &t)
{
    // With an AutoInc field the copied identity is that counter itself, so source and target may
    // name different identity columns while carrying the same value.
    return t.hasAutoInc() ? Engine::quote(t.autoIncField()) : engine.rowId();
}

// Counts on the given connection, so inside run it sees the source snapshot or the target's open
// write transaction.
qint64 countRows(QSqlDatabase &db, const TableDef &t)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(Engine::quote(t.sqlName))) ||
        !q.next())
        throw StoreError(QStringLiteral("Não foi possível contar as linhas da tabela %1: %2")
                             .arg(t.fileName, q.lastError().text()));
    return q.value(0).toLongLong();
}

// Reads at most one row, so the check costs the same on a large table as on a small one.
bool hasRows(QSqlDatabase &db, const TableDef &t)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(Engine::quote(t.sqlName))))
        throw StoreError(QStringLiteral("Não foi possível ler a tabela %1: %2")
                             .arg(t.fileName, q.lastError().text()));
    return q.next();
}

// Ends the transactions the copy opened, whatever way it leaves.
struct Ends {
    QSqlDatabase source;
    QSqlDatabase target;
    // Each flag is raised only after its BEGIN succeeded, so the destructor never rolls back a
    // transaction that was not opened.
    bool snapshot = false;
    bool writing = false;
    // The target is rolled back before the source snapshot ends; a failing ROLLBACK is ignored,
    // since a destructor must not throw.
    ~Ends()
    {
        if (writing) {
            QSqlQuery q(target);
            q.exec(QStringLiteral("ROLLBACK"));
        }
        if (snapshot) {
            QSqlQuery q(source);
            q.exec(QStringLiteral("ROLLBACK"));
        }
    }
};

} // namespace

StoreCopy::StoreCopy(Database &source, Database &target) : m_source(source), m_target(target) {}

QStringList StoreCopy::nonEmptyTables(Database &db)
{
    QSqlDatabase c = db.connection();
    QStringList out;
    for (const TableDef &t : Schema::instance().tables())
        if (hasRows(c, t))
            out << t.fileName;
    return out;
}

QList<StoreCopy::TableResult> StoreCopy::run()
{
    // The same Database object on both sides is refused before any transaction opens.
    if (&m_source == &m_target)
        throw StoreError(QStringLiteral("O banco de dados de origem e o de destino são o mesmo."));
    const Engine &from = m_source.engine();
    const Engine &to = m_target.engine();
    const QList<TableDef> &tables = Schema::instance().tables();

    Ends ends{m_source.connection(), m_target.connection()};
    // Snapshot first, then the write transaction; each flag is set right after its BEGIN, so a
    // failure in the second still ends the first.
    from.beginSnapshot(ends.source);
    ends.snapshot = true;
    to.beginWrite(ends.target);
    ends.writing = true;

    // Checked under the write transaction: nobody fills it between the look and the copy.
    QStringList filled;
    for (const TableDef &t : tables)
        if (hasRows(ends.target, t))
            filled << t.fileName;
    if (!filled.isEmpty()) {
        if (!m_replace)
            throw TargetNotEmpty(QStringLiteral("O banco de dados de destino já contém dados "
                                                "(tabelas: %1).")
                                     .arg(filled.join(QStringLiteral(", "))),
                                 filled);
        // Replacing empties every schema table, not only those listed as filled; the deletes stay
        // inside the write transaction and vanish on rollback.
        for (const TableDef &t : tables)
            runPlain(ends.target, QStringLiteral("DELETE FROM %1").arg(Engine::quote(t.sqlName)));
    }

    QList<TableResult> results;
    for (int ti = 0; ti < tables.size(); ++ti) {
        const TableDef &t = tables[ti];
        const qint64 expected = countRows(ends.source, t);
        // rows starts at zero and counts inserts; tableRows is the source count taken under the
        // snapshot.
        Progress p{t.fileName, ti, int(tables.size()), 0, expected};
        if (m_progress)
            m_progress(p);

        // Column zero on both sides is the identity; AutoInc fields are left out of the field list
        // because, when present, the identity already is that counter.
        QStringList readCols{identity(from, t)}, writeCols{identity(to, t)}, marks{"?"};
        QList<const FieldDef *> fields;
        for (const FieldDef &f : t.fields) {
            if (f.type == FieldType::AutoInc)
                continue;
            fields << &f;
            readCols << Engine::quote(f.name);
            writeCols << Engine::quote(f.name);
            marks << QStringLiteral("?");
        }
        const QString id = identity(from, t);
        // Keyset paging: each page asks for identities above the last one seen, in order, at most
        // m_pageRows of them. Example with 5 rows and pages of 2: ids 1,2 then 3,4 then 5, and
        // that short page ends the loop without a fourth query.
        const QString select = QStringLiteral("SELECT %1 FROM %2 WHERE %3 > ? ORDER BY %3 LIMIT %4")
                                   .arg(readCols.join(','), Engine::quote(t.sqlName), id)
                                   .arg(m_pageRows);
        QSqlQuery insert(ends.target);
        if (!insert.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(Engine::quote(t.sqlName), writeCols.join(','),
                                     marks.join(','))))
            throw StoreError(QStringLiteral("Erro ao gravar na tabela %1: %2")
                                 .arg(t.fileName, insert.lastError().text()));

        QSqlQuery read(ends.source);
        read.setForwardOnly(true);
        if (!read.prepare(select))
            throw StoreError(QStringLiteral("Erro ao ler a tabela %1: %2")
                                 .arg(t.fileName, read.lastError().text()));
        // The smallest qint64 lets the first page start at the lowest identity, negative ones
        // included.
        qint64 last = std::numeric_limits<qint64>::min();
        for (;;) {
            read.bindValue(0, last);
            if (!read.exec())
                throw StoreError(QStringLiteral("Erro ao ler a tabela %1: %2")
                                     .arg(t.fileName, read.lastError().text()));
            int inPage = 0;
            while (read.next()) {
                ++inPage;
                // Reading in identity order makes the last id of a page the largest one, which is
                // the bound for the next page.
                last = read.value(0).toLongLong();
                insert.bindValue(0, last);
                for (int i = 0; i < fields.size(); ++i)
                    insert.bindValue(i + 1,
                                     to.toStore(*fields[i], from.fromStore(*fields[i],
                                                                           read.value(i + 1))));
                if (!insert.exec())
                    throw StoreError(QStringLiteral("Erro ao gravar na tabela %1: %2")
                                         .arg(t.fileName, m_target.describeWriteError(
                                                              insert.lastError())));
                ++p.rows;
            }
            if (read.lastError().isValid())
                throw StoreError(QStringLiteral("Erro ao ler a tabela %1: %2")
                                     .arg(t.fileName, read.lastError().text()));
            // The result set is released before the statement is bound and run again for the next
            // page.
            read.finish();
            // An empty page comes up when the row count is an exact multiple of the page size (4
            // rows, pages of 2: the third query returns nothing); no progress is reported for it.
            if (inPage == 0)
                break;
            if (m_progress)
                m_progress(p);
            if (inPage < m_pageRows)
                break;
        }
        to.resetIdentity(ends.target, t);

        // Both the rows read and the rows now in the target must equal the source count; any
        // mismatch throws before commit, so the guard discards the whole copy.
        const qint64 stored = countRows(ends.target, t);
        if (p.rows != expected || stored != expected)
            throw StoreError(QStringLiteral("A cópia da tabela %1 não confere: %2 linhas na "
                                            "origem, %3 lidas e %4 no destino. Nada foi gravado "
                                            "no destino.")
                                 .arg(t.fileName)
                                 .arg(expected)
                                 .arg(p.rows)
                                 .arg(stored));
        if (m_progress)
            m_progress(p);
        results.append({t.fileName, p.rows});
    }

    QSqlQuery commit(ends.target);
    if (!commit.exec(QStringLiteral("COMMIT")))
        throw StoreError(QStringLiteral("Não foi possível concluir a cópia: %1")
                             .arg(m_target.describeWriteError(commit.lastError())));
    // Clearing the flag after a successful COMMIT keeps the guard from rolling back the target,
    // while it still ends the source snapshot; touch runs only after commit, so open views reload
    // committed rows.
    ends.writing = false;
    // Open views of the target read their rows again.
    for (const TableDef &t : tables)
        m_target.touch(t.sqlName);
    return results;
}

#include "Engine.h"
#include "IntegerRows.h"
#include "Money.h"
#include "StoreError.h"

#include <QDate>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTime>
#include <QVarLengthArray>

#include <algorithm>

#include <sqlite3.h>

std::unique_ptr<Engine> createPgEngine(); // PgEngine.cpp

void Engine::selectIntegers(QSqlDatabase &db, const QString &sql, const QVariantList &binds,
                            int columns, const std::function<void(const qint64 *)> &row) const
{
    QSqlQuery q(db);
    if (!q.prepare(sql) || !readIntegerRows(q, binds, columns, row))
        throw StoreError(q.lastError().text());
}

void Engine::setTarget(QSqlDatabase &db, const QString &file, const QString &) const
{
    db.setDatabaseName(file);
}

QString Engine::roundedInteger(const QString &expression) const
{
    return QStringLiteral("CAST(ROUND(%1) AS INTEGER)").arg(expression);
}

std::optional<Engine::ChangeMark> Engine::changeMark(QSqlDatabase &) const
{
    return std::nullopt;
}

namespace
{

void runPlain(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw StoreError(q.lastError().text());
}

} // namespace

void Engine::beginWrite(QSqlDatabase &db) const
{
    if (!db.transaction())
        throw StoreError(db.lastError().text());
}

void Engine::lockNumbering(QSqlDatabase &, const QString &) const {}

void Engine::lockRow(QSqlDatabase &, const TableDef &, const QString &, const QVariant &) const
{
}

void Engine::beginSnapshot(QSqlDatabase &db) const
{
    runPlain(db, QStringLiteral("BEGIN"));
}

void Engine::resetIdentity(QSqlDatabase &, const TableDef &) const {}

bool Engine::holdsSchema(QSqlDatabase &, const QList<TableDef> &) const
{
    return true;
}

void Engine::dropSchema(QSqlDatabase &, const QList<TableDef> &) const {}

QString Engine::quote(const QString &identifier)
{
    QString s = identifier;
    s.replace('"', QLatin1String("\"\""));
    return '"' + s + '"';
}

QVariant Engine::toStore(const FieldDef &f, const QVariant &v) const
{
    if (!v.isValid() || v.isNull())
        return QVariant();
    switch (f.type) {
    case FieldType::Date: {
        const QDate d = v.toDate();
        return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant();
    }
    case FieldType::Time: {
        const QTime t = v.toTime();
        return t.isValid() ? QVariant(t.toString(QStringLiteral("HH:mm:ss"))) : QVariant();
    }
    case FieldType::Money:
        return Money::fromVariant(v).toDouble();
    case FieldType::Alpha:
    case FieldType::Memo: {
        const QString s = v.toString();
        return s.isEmpty() ? QVariant() : QVariant(s);
    }
    default:
        return v;
    }
}

QVariant Engine::fromStore(const FieldDef &f, const QVariant &v) const
{
    if (!v.isValid() || v.isNull())
        return QVariant();
    switch (f.type) {
    case FieldType::Date:
        return QDate::fromString(v.toString().left(10), Qt::ISODate);
    case FieldType::Time:
        return QTime::fromString(v.toString(), QStringLiteral("HH:mm:ss"));
    case FieldType::Money:
        return Money::fromDouble(v.toDouble()).toDouble();
    case FieldType::AutoInc:
    case FieldType::Long:
        return v.toLongLong();
    case FieldType::Number:
        return v.toDouble();
    case FieldType::Alpha:
    case FieldType::Memo:
        return v.toString();
    case FieldType::Graphic:
        return v.toByteArray();
    }
    return v;
}

namespace
{

bool isText(const FieldDef &f)
{
    return f.type == FieldType::Alpha || f.type == FieldType::Memo;
}

} // namespace

QString Engine::foldedExpression(const FieldDef &f) const
{
    if (f.sortKey)
        return quote(sortKeyColumn(f.name));
    return foldFunction() + '(' + quote(f.name) + ')';
}

QStringList Engine::sortExpressions(const FieldDef &f) const
{
    if (isText(f))
        return {foldedExpression(f), quote(f.name)};
    return {quote(f.name)};
}

QVariantList Engine::sortValues(const FieldDef &f, const QVariant &stored) const
{
    if (!isText(f))
        return {stored};
    return {stored.isNull() ? QVariant() : QVariant(ptFold(stored.toString())), stored};
}

namespace
{

// The comparison of the custom collation that earlier versions declared on text columns.
// A store they wrote needs it only while it is converted.
int ptCollation(void *, int la, const void *a, int lb, const void *b)
{
    const QString sa = QString::fromUtf8(static_cast<const char *>(a), la);
    const QString sb = QString::fromUtf8(static_cast<const char *>(b), lb);
    return ptCompare(sa, sb);
}

void ptFoldSql(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const int bytes = sqlite3_value_bytes(argv[0]);
    const QByteArray folded = ptFold(QString::fromUtf8(text, bytes)).toUtf8();
    sqlite3_result_text(ctx, folded.constData(), int(folded.size()), SQLITE_TRANSIENT);
}

sqlite3 *handleOf(QSqlDatabase &db)
{
    QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw StoreError(QStringLiteral("Banco de dados SQLite inválido."));
    return *static_cast<sqlite3 *const *>(handle.data());
}

void run(QSqlQuery &q, const QString &sql, const QVariantList &binds = {})
{
    if (!q.prepare(sql))
        throw StoreError(q.lastError().text());
    for (int i = 0; i < binds.size(); ++i)
        q.bindValue(i, binds[i]);
    if (!q.exec())
        throw StoreError(q.lastError().text());
}

constexpr int kBusyTimeoutMs = 30000;

// A unique index whose key the stored rows already repeat (a store written before the index
// was unique) is kept as a plain one, so that the store still opens and nothing is renumbered
// behind the operator's back; it becomes unique at the first open after the repeats are gone.
bool keyRepeats(QSqlQuery &q, const TableDef &t, const QStringList &cols)
{
    run(q, QStringLiteral("SELECT 1 FROM %1 WHERE %2 IS NOT NULL GROUP BY %3 "
                          "HAVING count(*) > 1 LIMIT 1")
               .arg(Engine::quote(t.sqlName), cols.first(), cols.join(QStringLiteral(", "))));
    const bool repeats = q.next();
    q.finish();
    return repeats;
}

class SqliteEngine : public Engine
{
public:
    QString driverName() const override { return QStringLiteral("QSQLITE"); }

    void configure(QSqlDatabase &db) const override
    {
        sqlite3_create_function(handleOf(db), "ptfold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                nullptr, ptFoldSql, nullptr, nullptr);
        QSqlQuery q(db);
        q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        q.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
        // A terminal waits this long for another's write to end before it gives up. Every write
        // begins IMMEDIATE (beginWrite), so the wait applies: a deferred transaction that read
        // first would fail at once, without waiting, when it came to write.
        q.exec(QStringLiteral("PRAGMA busy_timeout=%1").arg(kBusyTimeoutMs));
        q.exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
        // A view over a large table reads it whole on each filter: keep the pages here
        // (up to 64 MiB) rather than asking the system for each one again.
        q.exec(QStringLiteral("PRAGMA cache_size=-65536"));
    }

    void prepareSchema(QSqlDatabase &db, const QList<TableDef> &tables) const override
    {
        QSqlQuery q(db);
        if (survey(q, tables).isEmpty())
            return; // the usual open: nothing to parse or write
        sqlite3 *h = handleOf(db);
        sqlite3_create_collation(h, "PTBR", SQLITE_UTF8, nullptr, ptCollation);
        struct Unregister {
            sqlite3 *h;
            ~Unregister() { sqlite3_create_collation(h, "PTBR", SQLITE_UTF8, nullptr, nullptr); }
        } unregister{h};
        // All or nothing: a store left half converted would open differently next time.
        run(q, QStringLiteral("BEGIN IMMEDIATE"));
        try {
            // Again under the write lock: another terminal may have done it meanwhile.
            const QList<Step> steps = survey(q, tables);
            for (const Step &step : steps) {
                try {
                    step.rebuild ? rebuildTable(q, *step.table) : run(q, step.sql);
                } catch (const StoreError &e) {
                    if (step.rebuild)
                        throw;
                    throw StoreError(QStringLiteral("Erro ao criar a tabela %1: %2")
                                         .arg(step.table->fileName, e.message()));
                }
            }
            run(q, QStringLiteral("COMMIT"));
        } catch (...) {
            q.finish();
            q.exec(QStringLiteral("ROLLBACK"));
            throw;
        }
    }

    // BEGIN IMMEDIATE through the connection's driver: the write lock is taken (or waited for,
    // up to the busy time-out) before anything is read, so no read of the transaction can go
    // stale before its write.
    void beginWrite(QSqlDatabase &db) const override
    {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
            throw StoreError(q.lastError().text());
    }

    // Straight through the library: a view of many rows reads its identities here, and
    // QSqlQuery's conversions of each value would cost as much as the query itself.
    void selectIntegers(QSqlDatabase &db, const QString &sql, const QVariantList &binds,
                        int columns, const std::function<void(const qint64 *)> &row) const override
    {
        sqlite3 *h = handleOf(db);
        sqlite3_stmt *st = nullptr;
        const QByteArray text = sql.toUtf8();
        auto falha = [h] { return StoreError(QString::fromUtf8(sqlite3_errmsg(h))); };
        if (sqlite3_prepare_v2(h, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK)
            throw falha();
        struct Finalize {
            sqlite3_stmt *st;
            ~Finalize() { sqlite3_finalize(st); }
        } finalize{st};
        for (int i = 0; i < binds.size(); ++i) {
            const QVariant &v = binds[i];
            int rc = SQLITE_OK;
            switch (v.isNull() ? QMetaType::UnknownType : v.metaType().id()) {
            case QMetaType::UnknownType:
                rc = sqlite3_bind_null(st, i + 1);
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(st, i + 1, v.toDouble());
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Bool:
                rc = sqlite3_bind_int64(st, i + 1, v.toLongLong());
                break;
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                rc = sqlite3_bind_blob(st, i + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QByteArray t = v.toString().toUtf8();
                rc = sqlite3_bind_text(st, i + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            }
            }
            if (rc != SQLITE_OK)
                throw falha();
        }
        QVarLengthArray<qint64, 4> values(columns);
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c)
                values[c] = sqlite3_column_int64(st, c);
            row(values.data());
        }
        if (rc != SQLITE_DONE)
            throw falha();
    }

    std::optional<ChangeMark> changeMark(QSqlDatabase &db) const override
    {
        ChangeMark m;
        m.ownWrites = sqlite3_total_changes64(handleOf(db));
        // Changes with every commit of another connection to the file.
        selectIntegers(db, QStringLiteral("PRAGMA data_version"), {}, 1,
                       [&m](const qint64 *row) { m.othersCommits = row[0]; });
        return m;
    }

    // SQLite moves its counter up as rows come in with their identities, but never down: a
    // replaced store would go on from the old highest.
    void resetIdentity(QSqlDatabase &db, const TableDef &t) const override
    {
        if (!t.hasAutoInc())
            return;
        QSqlQuery q(db);
        run(q, QStringLiteral("DELETE FROM sqlite_sequence WHERE name = ?"), {t.sqlName});
        run(q,
            QStringLiteral("INSERT INTO sqlite_sequence (name, seq) SELECT ?, m FROM "
                           "(SELECT max(%1) AS m FROM %2) WHERE m IS NOT NULL")
                .arg(quote(t.autoIncField()), quote(t.sqlName)),
            {t.sqlName});
    }

    QString rowId() const override { return QStringLiteral("rowid"); }
    QString nullsFirst() const override { return QString(); } // SQLite's default
    QString nullsLast() const override { return QStringLiteral(" NULLS LAST"); }
    QString foldFunction() const override { return QStringLiteral("ptfold"); }
    QString unindexedPrefix() const override { return QStringLiteral("+"); }

private:
    struct Step {
        const TableDef *table;
        bool rebuild = false; // else run sql
        QString sql;
    };

    // What the file lacks or keeps in an earlier form, in the order to do it.
    static QList<Step> survey(QSqlQuery &q, const QList<TableDef> &tables)
    {
        QHash<QString, QString> stored; // "table:name" / "index:name", lower case -> sql
        run(q, QStringLiteral("SELECT type, name, sql FROM sqlite_master"));
        while (q.next())
            stored.insert(q.value(0).toString() + ':' + q.value(1).toString().toLower(),
                          q.value(2).toString());
        QList<Step> steps;
        for (const TableDef &t : tables) {
            const auto table = stored.constFind(QStringLiteral("table:") + t.sqlName);
            if (table == stored.constEnd()) {
                steps.append({&t, false, createTable(t, true)});
            } else if (*table != createTable(t, false)) {
                steps.append({&t, true, {}});
                continue; // rebuilt with its indexes
            }
            const bool tableStored = table != stored.constEnd();
            for (const Index &ix : indexes(t)) {
                const auto index = stored.constFind(QStringLiteral("index:") + ix.name.toLower());
                const bool present = index != stored.constEnd();
                if (present && *index == createIndex(t, ix, ix.unique, false))
                    continue;
                bool unique = ix.unique;
                if (unique && tableStored && repeatsKey(q, t, ix)) {
                    if (present && *index == createIndex(t, ix, false, false))
                        continue; // stays plain while the rows repeat the key
                    unique = false;
                }
                if (present)
                    steps.append({&t, false, QStringLiteral("DROP INDEX ") + quote(ix.name)});
                steps.append({&t, false, createIndex(t, ix, unique, true)});
            }
        }
        return steps;
    }

    static QString createTable(const TableDef &t, bool ifNotExists)
    {
        QStringList cols, keys;
        for (const FieldDef &f : t.fields) {
            QString type;
            switch (f.type) {
            case FieldType::AutoInc:
                type = QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
                break;
            case FieldType::Long:
                type = QStringLiteral("INTEGER");
                break;
            case FieldType::Number:
            case FieldType::Money:
                type = QStringLiteral("REAL");
                break;
            case FieldType::Alpha:
            case FieldType::Memo:
            case FieldType::Date:
            case FieldType::Time:
                type = QStringLiteral("TEXT");
                break;
            case FieldType::Graphic:
                type = QStringLiteral("BLOB");
                break;
            }
            cols << quote(f.name) + ' ' + type;
            if (!f.sortKey)
                continue;
            // The sort key is computed by the file itself, whoever writes the row.
            QString input = quote(f.name);
            for (int step = 0; step < ptFoldSqlSteps(); ++step) {
                const QString column = quote(sortKeyColumn(f.name, step));
                // Each step after the one it reads: SQLite then computes each once.
                keys << QStringLiteral("%1 TEXT GENERATED ALWAYS AS (%2) VIRTUAL")
                            .arg(column, ptFoldSqlStep(step, input));
                input = column;
            }
        }
        return QStringLiteral("CREATE TABLE %1%2 (%3)")
            .arg(ifNotExists ? QStringLiteral("IF NOT EXISTS ") : QString(), quote(t.sqlName),
                 (cols + keys).join(QStringLiteral(", ")));
    }

    struct Index {
        QString name;
        QStringList columns;
        int keyColumns = 0; // the columns before the included ones
        bool unique = false;
    };

    // Name and columns of each index; a text field sorts by its key, ties by its text.
    static QList<Index> indexes(const TableDef &t)
    {
        QList<Index> out;
        int n = 0;
        for (const IndexDef &ix : t.indexes) {
            if (ix.primary)
                continue;
            QStringList cols;
            for (const QString &name : ix.fields) {
                const FieldDef *f = t.field(name);
                if (f->sortKey)
                    cols << quote(sortKeyColumn(f->name));
                cols << quote(f->name);
            }
            const int keyColumns = int(cols.size());
            for (const QString &name : ix.included)
                cols << quote(t.field(name)->name);
            out.append({t.sqlName + QStringLiteral("_ix") + QString::number(n++), cols,
                        keyColumns, ix.unique});
        }
        return out;
    }

    static QString createIndex(const TableDef &t, const Index &ix, bool unique, bool ifNotExists)
    {
        return QStringLiteral("CREATE %1INDEX %2%3 ON %4 (%5)")
            .arg(unique ? QStringLiteral("UNIQUE ") : QString(),
                 ifNotExists ? QStringLiteral("IF NOT EXISTS ") : QString(), quote(ix.name),
                 quote(t.sqlName), ix.columns.join(QStringLiteral(", ")));
    }

    static bool repeatsKey(QSqlQuery &q, const TableDef &t, const Index &ix)
    {
        return keyRepeats(q, t, ix.columns.mid(0, ix.keyColumns));
    }

    // The statement that made a table or index as the file keeps it; null when absent.
    static QString storedSql(QSqlQuery &q, const QString &type, const QString &name)
    {
        run(q,
            QStringLiteral("SELECT sql FROM sqlite_master WHERE type = ? AND name = ? "
                           "COLLATE NOCASE"),
            {type, name});
        return q.next() ? q.value(0).toString() : QString();
    }

    // Rename, create, copy every row with its identity, drop, index again.
    void rebuildTable(QSqlQuery &q, const TableDef &t) const
    {
        const QString table = quote(t.sqlName);
        const QString old = quote(t.sqlName + QStringLiteral("__old"));
        QVariant sequence;
        if (!storedSql(q, QStringLiteral("table"), QStringLiteral("sqlite_sequence")).isNull()) {
            run(q, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"), {t.sqlName});
            if (q.next())
                sequence = q.value(0);
        }
        QStringList from, to;
        run(q, QStringLiteral("PRAGMA table_xinfo(%1)").arg(table));
        while (q.next()) {
            if (q.value(QStringLiteral("hidden")).toInt() != 0)
                continue; // a generated column
            const QString column = q.value(QStringLiteral("name")).toString();
            const FieldDef *f = t.field(column);
            if (!f)
                throw StoreError(QStringLiteral("A tabela %1 tem a coluna \"%2\", que o "
                                                "programa não conhece; o banco de dados não "
                                                "foi convertido.")
                                     .arg(t.fileName, column));
            from << quote(column);
            to << quote(f->name);
        }
        if (!to.contains(quote(t.autoIncField()))) {
            from.prepend(rowId());
            to.prepend(rowId());
        }
        run(q, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(table, old));
        run(q, createTable(t, false));
        run(q, QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                   .arg(table, to.join(','), from.join(','), old));
        run(q, QStringLiteral("DROP TABLE %1").arg(old));
        if (sequence.isValid() && t.hasAutoInc()) {
            // A row identity once given is never given again, as before the conversion.
            run(q, QStringLiteral("DELETE FROM sqlite_sequence WHERE name = ?"), {t.sqlName});
            run(q,
                QStringLiteral("INSERT INTO sqlite_sequence (name, seq) SELECT ?, "
                               "max(?, coalesce(max(%1), 0)) FROM %2")
                    .arg(quote(t.autoIncField()), table),
                {t.sqlName, sequence});
        }
        for (const Index &ix : indexes(t))
            run(q, createIndex(t, ix, ix.unique && !repeatsKey(q, t, ix), false));
    }
};

} // namespace

std::unique_ptr<Engine> Engine::create(const QString &name)
{
    if (name.isEmpty() || name.compare(QLatin1String("sqlite"), Qt::CaseInsensitive) == 0)
        return std::make_unique<SqliteEngine>();
    if (name.compare(QLatin1String("postgresql"), Qt::CaseInsensitive) == 0)
        return createPgEngine();
    throw StoreError(QStringLiteral("O mecanismo de banco de dados \"%1\" não está disponível "
                                    "nesta versão do programa. Verifique a configuração "
                                    "dados/motor.")
                         .arg(name));
}

#include "Engine.h"
#include "Money.h"
#include "StoreError.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTime>

#include <libpq-fe.h>

namespace
{

PGconn *handleOf(QSqlDatabase &db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // Qt names the type after libpq's struct.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "pg_conn*") != 0)
        return nullptr;
    return *static_cast<PGconn *const *>(handle.data());
}

void run(QSqlQuery &q, const QString &sql, const QVariantList &binds = {})
{
    if (binds.isEmpty() ? !q.exec(sql) : !q.prepare(sql))
        throw StoreError(q.lastError().text());
    if (binds.isEmpty())
        return;
    for (int i = 0; i < binds.size(); ++i)
        q.bindValue(i, binds[i]);
    if (!q.exec())
        throw StoreError(q.lastError().text());
}

void runOn(QSqlDatabase &db, const QString &sql, const QVariantList &binds = {})
{
    QSqlQuery q(db);
    run(q, sql, binds);
}

// A stable 64-bit key for an advisory lock (FNV-1a of the UTF-8 text): the same on every
// terminal and every version of the program.
qint64 lockKey(const QString &name)
{
    quint64 h = 14695981039346656037ull;
    for (const char c : name.toUtf8()) {
        h ^= quint8(c);
        h *= 1099511628211ull;
    }
    return qint64(h);
}

// ptFold as translate(): one call, immutable, exactly the letters ptFold changes.
QString foldSql(const QString &input)
{
    static const QPair<QString, QString> table = [] {
        QString from, to;
        for (char16_t c = 1; c < 0x180; ++c) {
            const QString s(QChar{c});
            const QString folded = ptFold(s);
            if (folded != s) {
                from += s;
                to += folded;
            }
        }
        return qMakePair(from, to);
    }();
    return QStringLiteral("translate(%1, '%2', '%3')").arg(input, table.first, table.second);
}

// The identity column of a table: its AutoInc field, else the row identity.
QString identityColumn(const TableDef &t)
{
    return t.hasAutoInc() ? t.autoIncField() : QStringLiteral("rowid");
}

class PgEngine : public Engine
{
public:
    QString driverName() const override { return QStringLiteral("QPSQL"); }
    bool isServer() const override { return true; }

    // Every keyword of the connection string reaches libpq as written. Qt's driver quotes
    // only the fields it knows and joins the connect options after them, reading ";" as a
    // separator, so the string is parsed here (keywords or a URI) and handed on whole.
    void setTarget(QSqlDatabase &db, const QString &, const QString &server) const override
    {
        QStringList parts;
        bool timeout = !qEnvironmentVariableIsEmpty("PGCONNECT_TIMEOUT");
        const QByteArray text = server.trimmed().toUtf8();
        if (!text.isEmpty()) {
            char *error = nullptr;
            PQconninfoOption *options = PQconninfoParse(text.constData(), &error);
            if (!options) {
                const QString why = error ? QString::fromUtf8(error).trimmed() : QString();
                PQfreemem(error);
                throw StoreError(QStringLiteral("A configuração dados/servidor não é uma "
                                                "conexão válida do PostgreSQL: %1")
                                     .arg(why));
            }
            for (PQconninfoOption *o = options; o->keyword; ++o) {
                if (!o->val)
                    continue;
                QString value = QString::fromUtf8(o->val);
                if (value.contains(';')) {
                    PQconninfoFree(options);
                    throw StoreError(QStringLiteral("A configuração dados/servidor tem \";\" "
                                                    "no valor de %1, que o programa não "
                                                    "repassa ao servidor.")
                                         .arg(QString::fromUtf8(o->keyword)));
                }
                value.replace('\\', QLatin1String("\\\\")).replace('\'', QLatin1String("\\'"));
                parts << QString::fromUtf8(o->keyword) + QStringLiteral("='") + value + '\'';
                timeout = timeout || qstrcmp(o->keyword, "connect_timeout") == 0;
            }
            PQconninfoFree(options);
        }
        // A server that does not answer at all fails the start in seconds, not minutes.
        if (!timeout)
            parts << QStringLiteral("connect_timeout=10");
        db.setDatabaseName(QString());
        db.setHostName(QString());
        db.setUserName(QString());
        db.setPassword(QString());
        db.setPort(-1);
        db.setConnectOptions(parts.join(' '));
    }

    void configure(QSqlDatabase &db) const override
    {
        // "Already exists, skipping" notices of every open are not news.
        runOn(db, QStringLiteral("SET client_min_messages TO warning"));
    }

    void prepareSchema(QSqlDatabase &db, const QList<TableDef> &tables) const override
    {
        QSqlQuery q(db);
        if (survey(q, tables).isEmpty())
            return;
        // One transaction under a lock of the whole schema: two terminals starting on an
        // empty database at once create it once, and a failure leaves nothing half made.
        run(q, QStringLiteral("BEGIN"));
        try {
            run(q, QStringLiteral("SELECT pg_advisory_xact_lock(%1)")
                       .arg(lockKey(QStringLiteral("quilon:schema"))));
            for (const Step &step : survey(q, tables)) {
                try {
                    run(q, step.sql);
                } catch (const StoreError &e) {
                    throw StoreError(QStringLiteral("Erro ao criar a tabela %1: %2")
                                         .arg(step.table ? step.table->fileName
                                                         : QStringLiteral("ptfold"),
                                              e.message()));
                }
            }
            run(q, QStringLiteral("COMMIT"));
        } catch (...) {
            q.finish();
            q.exec(QStringLiteral("ROLLBACK"));
            throw;
        }
    }

    QString rowId() const override { return QStringLiteral("rowid"); }
    QString nullsFirst() const override { return QStringLiteral(" NULLS FIRST"); }
    QString nullsLast() const override { return QStringLiteral(" NULLS LAST"); }
    QString foldFunction() const override { return QStringLiteral("ptfold"); }
    QString returningRowId() const override { return QStringLiteral(" RETURNING rowid"); }

    // round() of a double rounds half to even; of a numeric, half away from zero.
    QString roundedInteger(const QString &expression) const override
    {
        return QStringLiteral("CAST(ROUND(CAST(%1 AS numeric)) AS bigint)").arg(expression);
    }

    bool connectionLost(QSqlDatabase &db) const override
    {
        PGconn *c = handleOf(db);
        if (!c)
            return false;
        // Reads what the server sent meanwhile without waiting: a backend that was ended
        // has closed the socket, and libpq then marks the connection bad.
        // The first read may bring only the server's farewell, the next its end.
        for (int i = 0; i < 3 && PQstatus(c) == CONNECTION_OK &&
                        PQtransactionStatus(c) != PQTRANS_ACTIVE;
             ++i)
            if (!PQconsumeInput(c))
                break;
        return PQstatus(c) == CONNECTION_BAD;
    }

    void lockNumbering(QSqlDatabase &db, const QString &key) const override
    {
        runOn(db, QStringLiteral("SELECT pg_advisory_xact_lock(%1)")
                      .arg(lockKey(QStringLiteral("quilon:number:") + key.toLower())));
    }

    void lockRow(QSqlDatabase &db, const TableDef &table, const QString &field,
                 const QVariant &value) const override
    {
        const FieldDef *f = table.field(field);
        if (!f)
            throw StoreError(QStringLiteral("Campo não encontrado: %1").arg(field));
        runOn(db,
              QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? FOR UPDATE")
                  .arg(quote(table.sqlName), quote(f->name)),
              {toStore(*f, value)});
    }

    // Every transaction that writes takes an id: the snapshot's bound and its list of ids
    // still running change with each one that starts or ends, this connection's included.
    // Our own writes are counted by the views' generations, so ownWrites stays 0.
    std::optional<ChangeMark> changeMark(QSqlDatabase &db) const override
    {
        QString snapshot;
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT pg_current_snapshot()::text")) || !q.next())
            throw StoreError(q.lastError().text());
        snapshot = q.value(0).toString();
        ChangeMark m;
        m.othersCommits = qint64(qHash(snapshot, 0x51a7));
        return m;
    }

    void beginSnapshot(QSqlDatabase &db) const override
    {
        runOn(db, QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"));
    }

    void resetIdentity(QSqlDatabase &db, const TableDef &table) const override
    {
        const QString column = identityColumn(table);
        runOn(db, QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', '%2'), "
                                 "COALESCE(MAX(%3), 0) + 1, false) FROM %4")
                      .arg(quote(table.sqlName).replace('\'', QLatin1String("''")),
                           QString(column).replace('\'', QLatin1String("''")), quote(column),
                           quote(table.sqlName)));
    }

    bool holdsSchema(QSqlDatabase &db, const QList<TableDef> &tables) const override
    {
        QSqlQuery q(db);
        run(q, QStringLiteral("SELECT table_name FROM information_schema.tables "
                              "WHERE table_schema = current_schema()"));
        QSet<QString> names;
        for (const TableDef &t : tables)
            names.insert(t.sqlName);
        while (q.next())
            if (names.contains(q.value(0).toString()))
                return true;
        run(q, QStringLiteral("SELECT 1 FROM pg_proc p WHERE p.proname = 'ptfold' AND "
                              "p.pronamespace = (SELECT oid FROM pg_namespace "
                              "WHERE nspname = current_schema())"));
        return q.next();
    }

    void dropSchema(QSqlDatabase &db, const QList<TableDef> &tables) const override
    {
        QSqlQuery q(db);
        run(q, QStringLiteral("BEGIN"));
        try {
            // Under the schema lock, as it was made: a terminal opening the store meanwhile
            // waits, and then makes it again.
            run(q, QStringLiteral("SELECT pg_advisory_xact_lock(%1)")
                       .arg(lockKey(QStringLiteral("quilon:schema"))));
            QStringList names;
            for (const TableDef &t : tables)
                names << quote(t.sqlName);
            run(q, QStringLiteral("LOCK TABLE %1 IN ACCESS EXCLUSIVE MODE")
                       .arg(names.join(QStringLiteral(", "))));
            for (const QString &name : std::as_const(names)) {
                run(q, QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(name));
                if (q.next())
                    throw StoreError(QStringLiteral("O banco de dados de destino passou a ter "
                                                    "dados; as tabelas criadas foram mantidas."));
            }
            run(q, QStringLiteral("DROP TABLE %1").arg(names.join(QStringLiteral(", "))));
            run(q, QStringLiteral("DROP FUNCTION IF EXISTS ptfold(text)"));
            run(q, QStringLiteral("COMMIT"));
        } catch (...) {
            q.finish();
            q.exec(QStringLiteral("ROLLBACK"));
            throw;
        }
    }

    QVariant toStore(const FieldDef &f, const QVariant &v) const override
    {
        if (f.type != FieldType::Money || !v.isValid() || v.isNull())
            return Engine::toStore(f, v);
        // The exact ten-thousandths as text: numeric keeps them as they are.
        const qint64 units = Money::fromVariant(v).units();
        const quint64 magnitude = units < 0 ? quint64(-units) : quint64(units);
        return QStringLiteral("%1%2.%3")
            .arg(units < 0 ? QStringLiteral("-") : QString())
            .arg(magnitude / Money::Scale)
            .arg(magnitude % Money::Scale, 4, 10, QLatin1Char('0'));
    }

    QVariant fromStore(const FieldDef &f, const QVariant &v) const override
    {
        if (!v.isNull()) {
            if (f.type == FieldType::Date && v.metaType().id() == QMetaType::QDate)
                return v;
            if (f.type == FieldType::Time && v.metaType().id() == QMetaType::QTime)
                return v;
        }
        return Engine::fromStore(f, v);
    }

private:
    struct Step {
        const TableDef *table;
        QString sql;
    };

    static QString columnType(const FieldDef &f)
    {
        switch (f.type) {
        case FieldType::AutoInc:
            return QStringLiteral("bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
        case FieldType::Long:
            return QStringLiteral("bigint");
        case FieldType::Number:
            return QStringLiteral("double precision");
        case FieldType::Money:
            return QStringLiteral("numeric(19,4)");
        case FieldType::Alpha:
        case FieldType::Memo:
            // Code-point order, as SQLite compares text, whatever the server's locale.
            return QStringLiteral("text COLLATE \"C\"");
        case FieldType::Date:
            return QStringLiteral("date");
        case FieldType::Time:
            return QStringLiteral("time");
        case FieldType::Graphic:
            return QStringLiteral("bytea");
        }
        return QString();
    }

    // Name and definition of every column, the row identity and the sort keys included.
    static QList<QPair<QString, QString>> columns(const TableDef &t)
    {
        QList<QPair<QString, QString>> out;
        for (const FieldDef &f : t.fields)
            out.append({f.name, quote(f.name) + ' ' + columnType(f)});
        // Views find rows by "rowid"; where the table numbers its rows, it is that number.
        out.append({QStringLiteral("rowid"),
                    t.hasAutoInc() ? QStringLiteral("rowid bigint GENERATED ALWAYS AS (%1) "
                                                    "STORED UNIQUE")
                                         .arg(quote(t.autoIncField()))
                                   : QStringLiteral("rowid bigint GENERATED BY DEFAULT AS "
                                                    "IDENTITY PRIMARY KEY")});
        for (const FieldDef &f : t.fields)
            if (f.sortKey)
                out.append({sortKeyColumn(f.name),
                            QStringLiteral("%1 text COLLATE \"C\" GENERATED ALWAYS AS (%2) STORED")
                                .arg(quote(sortKeyColumn(f.name)), foldSql(quote(f.name)))});
        return out;
    }

    // As the views order: a text field by its key, ties by its text, blanks first, then
    // the row identity.
    static QList<QPair<QString, QString>> indexes(const TableDef &t)
    {
        QList<QPair<QString, QString>> out;
        int n = 0;
        for (const IndexDef &ix : t.indexes) {
            if (ix.primary)
                continue;
            QStringList cols, included;
            for (const QString &name : ix.fields) {
                const FieldDef *f = t.field(name);
                if (f->sortKey)
                    cols << quote(sortKeyColumn(f->name)) + QStringLiteral(" NULLS FIRST");
                cols << quote(f->name) + QStringLiteral(" NULLS FIRST");
            }
            cols << QStringLiteral("rowid");
            for (const QString &name : ix.included)
                included << quote(t.field(name)->name);
            const QString name = t.sqlName + QStringLiteral("_ix") + QString::number(n++);
            out.append({name, QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)%4")
                                  .arg(quote(name), quote(t.sqlName), cols.join(", "),
                                       included.isEmpty()
                                           ? QString()
                                           : QStringLiteral(" INCLUDE (%1)")
                                                 .arg(included.join(", ")))});
        }
        return out;
    }

    struct UniqueIndex {
        QString name;
        QString sql;
        QStringList columns;
    };

    // The numbers two terminals must never repeat; beside the index the views order by,
    // since that one ends in the row identity.
    static QList<UniqueIndex> uniqueIndexes(const TableDef &t)
    {
        QList<UniqueIndex> out;
        int n = 0;
        for (const IndexDef &ix : t.indexes) {
            if (ix.primary)
                continue;
            const int at = n++;
            if (!ix.unique)
                continue;
            QStringList cols;
            for (const QString &name : ix.fields)
                cols << quote(t.field(name)->name);
            const QString name = t.sqlName + QStringLiteral("_ux") + QString::number(at);
            out.append({name, QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                                  .arg(quote(name), quote(t.sqlName), cols.join(", ")),
                        cols});
        }
        return out;
    }

    // Rows copied from a store that already repeated a number keep it: the index then waits
    // until the repeats are gone, and the numbering lock keeps new numbers apart meanwhile.
    static bool keyRepeats(QSqlQuery &q, const TableDef &t, const QStringList &cols)
    {
        run(q, QStringLiteral("SELECT 1 FROM %1 WHERE %2 IS NOT NULL GROUP BY %3 "
                              "HAVING count(*) > 1 LIMIT 1")
                   .arg(quote(t.sqlName), cols.first(), cols.join(QStringLiteral(", "))));
        const bool repeats = q.next();
        q.finish();
        return repeats;
    }

    static QString createFunction()
    {
        return QStringLiteral("CREATE OR REPLACE FUNCTION ptfold(text) RETURNS text "
                              "LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$SELECT %1$$")
            .arg(foldSql(QStringLiteral("$1")));
    }

    // What the database lacks, in the order to create it.
    static QList<Step> survey(QSqlQuery &q, const QList<TableDef> &tables)
    {
        QHash<QString, QSet<QString>> stored; // table -> its columns
        run(q, QStringLiteral("SELECT table_name, column_name FROM information_schema.columns "
                              "WHERE table_schema = current_schema()"));
        while (q.next())
            stored[q.value(0).toString()].insert(q.value(1).toString());
        QSet<QString> storedIndexes;
        run(q, QStringLiteral("SELECT indexname FROM pg_indexes "
                              "WHERE schemaname = current_schema()"));
        while (q.next())
            storedIndexes.insert(q.value(0).toString());
        run(q, QStringLiteral("SELECT pg_get_functiondef(p.oid) FROM pg_proc p "
                              "WHERE p.proname = 'ptfold' "
                              "AND p.pronamespace = (SELECT oid FROM pg_namespace "
                              "WHERE nspname = current_schema())"));
        const bool functionCurrent =
            q.next() && q.value(0).toString().contains(foldSql(QStringLiteral("$1")));
        QList<Step> steps;
        if (!functionCurrent)
            steps.append({nullptr, createFunction()});
        for (const TableDef &t : tables) {
            const auto table = stored.constFind(t.sqlName);
            const auto cols = columns(t);
            if (table == stored.constEnd()) {
                QStringList defs;
                for (const auto &c : cols)
                    defs << c.second;
                steps.append({&t, QStringLiteral("CREATE TABLE %1 (%2)")
                                      .arg(quote(t.sqlName), defs.join(", "))});
            } else {
                for (const auto &c : cols)
                    if (!table->contains(c.first))
                        steps.append({&t, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                                              .arg(quote(t.sqlName), c.second)});
            }
            for (const auto &ix : indexes(t))
                if (!storedIndexes.contains(ix.first))
                    steps.append({&t, ix.second});
            for (const UniqueIndex &ix : uniqueIndexes(t))
                if (!storedIndexes.contains(ix.name) &&
                    (table == stored.constEnd() || !keyRepeats(q, t, ix.columns)))
                    steps.append({&t, ix.sql});
        }
        return steps;
    }
};

} // namespace

std::unique_ptr<Engine> createPgEngine()
{
    return std::make_unique<PgEngine>();
}

#include "Engine.h"
#include "Money.h"
#include "StoreError.h"

#include <QDate>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTime>

#include <algorithm>

#include <sqlite3.h>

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

namespace {

int ptCollation(void *, int la, const void *a, int lb, const void *b)
{
    // Plain ASCII on both sides (most of a shop's text): compare without allocating.
    const auto *pa = static_cast<const unsigned char *>(a);
    const auto *pb = static_cast<const unsigned char *>(b);
    bool ascii = true;
    int exact = 0;
    const int n = std::min(la, lb);
    for (int i = 0; i < n; ++i) {
        const unsigned char ca = pa[i], cb = pb[i];
        if ((ca | cb) & 0x80) {
            ascii = false;
            break;
        }
        if (ca == cb)
            continue;
        const unsigned char fa = (ca >= 'A' && ca <= 'Z') ? ca + 32 : ca;
        const unsigned char fb = (cb >= 'A' && cb <= 'Z') ? cb + 32 : cb;
        if (fa != fb)
            return fa < fb ? -1 : 1;
        if (exact == 0)
            exact = ca < cb ? -1 : 1;
    }
    if (ascii) {
        for (int i = n; i < la && ascii; ++i)
            ascii = !(pa[i] & 0x80);
        for (int i = n; i < lb && ascii; ++i)
            ascii = !(pb[i] & 0x80);
    }
    if (ascii) {
        if (la != lb)
            return la < lb ? -1 : 1;
        return exact;
    }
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
    const QByteArray folded = ptFold(QString::fromUtf8(text)).toUtf8();
    sqlite3_result_text(ctx, folded.constData(), int(folded.size()), SQLITE_TRANSIENT);
}

class SqliteEngine : public Engine
{
public:
    QString driverName() const override { return QStringLiteral("QSQLITE"); }

    void configure(QSqlDatabase &db) const override
    {
        QVariant handle = db.driver()->handle();
        if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
            throw StoreError(QStringLiteral("Banco de dados SQLite inválido."));
        sqlite3 *h = *static_cast<sqlite3 *const *>(handle.data());
        sqlite3_create_collation(h, "PTBR", SQLITE_UTF8, nullptr, ptCollation);
        sqlite3_create_function(h, "ptfold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                ptFoldSql, nullptr, nullptr);
        QSqlQuery q(db);
        q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        q.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
        q.exec(QStringLiteral("PRAGMA busy_timeout=5000"));
        q.exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
    }

    QStringList createStatements(const TableDef &t) const override
    {
        QStringList cols;
        for (const FieldDef &f : t.fields) {
            QString type;
            switch (f.type) {
            case FieldType::AutoInc: type = QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT"); break;
            case FieldType::Long: type = QStringLiteral("INTEGER"); break;
            case FieldType::Number:
            case FieldType::Money: type = QStringLiteral("REAL"); break;
            case FieldType::Alpha:
            case FieldType::Memo: type = QStringLiteral("TEXT COLLATE PTBR"); break;
            case FieldType::Date:
            case FieldType::Time: type = QStringLiteral("TEXT"); break;
            case FieldType::Graphic: type = QStringLiteral("BLOB"); break;
            }
            cols << quote(f.name) + ' ' + type;
        }
        QStringList out;
        out << QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)")
                   .arg(quote(t.sqlName), cols.join(QStringLiteral(", ")));
        int n = 0;
        for (const IndexDef &ix : t.indexes) {
            if (ix.primary)
                continue;
            QStringList f;
            for (const QString &name : ix.fields)
                f << quote(name);
            const QString ixName = t.sqlName + QStringLiteral("_ix") + QString::number(n++);
            out << QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                       .arg(quote(ixName), quote(t.sqlName), f.join(QStringLiteral(", ")));
        }
        return out;
    }

    QString rowId() const override { return QStringLiteral("rowid"); }
    QString textCollation() const override { return QStringLiteral(" COLLATE PTBR"); }
    QString nullsFirst() const override { return QString(); }   // SQLite's default
    QString nullsLast() const override { return QStringLiteral(" NULLS LAST"); }
    QString foldFunction() const override { return QStringLiteral("ptfold"); }
};

} // namespace

std::unique_ptr<Engine> Engine::create(const QString &name)
{
    if (name.isEmpty() || name.compare(QLatin1String("sqlite"), Qt::CaseInsensitive) == 0)
        return std::make_unique<SqliteEngine>();
    throw StoreError(QStringLiteral("O mecanismo de banco de dados \"%1\" não está disponível "
                                    "nesta versão do programa. Verifique a configuração "
                                    "dados/motor.")
                         .arg(name));
}

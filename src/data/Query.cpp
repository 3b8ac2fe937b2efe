#include "Query.h"
#include "Database.h"
#include "StoreError.h"

#include <QDate>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTime>

namespace {

bool identStart(QChar c) { return c.isLetter() || c == '_' || c == QChar(0xBA) || c == QChar(0xAA); }
bool identPart(QChar c) { return identStart(c) || c.isDigit(); }

const QSet<QString> &keywords()
{
    static const QSet<QString> k = {
        "select", "from", "where", "and", "or", "not", "as", "on", "join", "inner", "left", "right",
        "outer", "group", "by", "order", "having", "asc", "desc", "between", "like", "in", "is",
        "null", "case", "when", "then", "else", "end", "distinct", "count", "sum", "max", "min",
        "avg", "limit", "offset", "union", "all", "insert", "into", "values", "update", "set",
        "delete", "upper", "lower", "coalesce", "exists", "cast"};
    return k;
}

struct Tok
{
    enum Kind { Ident, Quoted, Bracket, Str, Other } kind;
    QString text;   // identifier or content
};

QList<Tok> tokenize(const QString &s)
{
    QList<Tok> out;
    int i = 0;
    const int n = int(s.size());
    while (i < n) {
        const QChar c = s[i];
        if (c == '\'' || c == '"') {
            QString content;
            ++i;
            while (i < n) {
                if (s[i] == c) {
                    if (i + 1 < n && s[i + 1] == c) {
                        content += c;
                        i += 2;
                        continue;
                    }
                    break;
                }
                content += s[i++];
            }
            ++i;
            out << Tok{c == '\'' ? Tok::Str : Tok::Quoted, content};
        } else if (c == '[') {
            const int close = s.indexOf(']', i);
            const int end = close < 0 ? n : close;
            out << Tok{Tok::Bracket, s.mid(i + 1, end - i - 1)};
            i = end + 1;
        } else if (c == ':' && i + 1 < n && identStart(s[i + 1])) {
            int j = i + 1;
            while (j < n && identPart(s[j]))
                ++j;
            out << Tok{Tok::Other, s.mid(i, j - i)};
            i = j;
        } else if (identStart(c)) {
            int j = i;
            while (j < n && identPart(s[j]))
                ++j;
            out << Tok{Tok::Ident, s.mid(i, j - i)};
            i = j;
        } else {
            out << Tok{Tok::Other, QString(c)};
            ++i;
        }
    }
    return out;
}

QString quoteLiteral(const QString &s)
{
    QString t = s;
    t.replace('\'', QLatin1String("''"));
    return '\'' + t + '\'';
}

} // namespace

Query::Query(Database &db, QObject *parent) : DataSet(db, parent) {}

Query::Query(Database &db, const QString &sql, QObject *parent) : DataSet(db, parent), m_sql(sql) {}

void Query::setSql(const QString &sql)
{
    close();
    m_sql = sql;
    m_binds.clear();
}

void Query::bind(const QString &name, const QVariant &value)
{
    QString key = name;
    if (key.startsWith(':'))
        key.remove(0, 1);
    m_binds.insert(key, value);
}

QString Query::rewrite(const QString &sql, QStringList *tablesOut)
{
    const QList<Tok> toks = tokenize(sql);
    const Schema &schema = Schema::instance();
    // First pass: the tables the statement names, so that field names resolve against them.
    QList<const TableDef *> tables;
    for (const Tok &t : toks)
        if (t.kind != Tok::Str && t.kind != Tok::Other)
            if (const TableDef *d = schema.table(t.text); d && !tables.contains(d))
                tables << d;
    auto fieldName = [&](const QString &name) -> QString {
        for (const TableDef *d : tables)
            if (const FieldDef *f = d->field(name))
                return f->name;
        return {};
    };
    QString out;
    for (int i = 0; i < toks.size(); ++i) {
        const Tok &t = toks[i];
        const bool afterDot = i > 0 && toks[i - 1].kind == Tok::Other && toks[i - 1].text == QLatin1String(".");
        switch (t.kind) {
        case Tok::Str:
            out += quoteLiteral(t.text);
            break;
        case Tok::Other:
            out += t.text;
            break;
        case Tok::Ident:
        case Tok::Quoted:
        case Tok::Bracket: {
            const TableDef *d = afterDot ? nullptr : schema.table(t.text);
            // "tbControle.DB" written bare: the table name followed by .DB
            if (d && t.kind == Tok::Ident && i + 2 < toks.size() && toks[i + 1].text == QLatin1String(".")
                && toks[i + 2].kind == Tok::Ident
                && toks[i + 2].text.compare(QLatin1String("db"), Qt::CaseInsensitive) == 0) {
                out += Engine::quote(d->sqlName);
                i += 2;
                break;
            }
            // A double-quoted token compared with something is a string literal.
            const Tok *prev = i > 0 ? &toks[i - 1] : nullptr;
            int back = i - 1;
            while (back >= 0 && toks[back].kind == Tok::Other && toks[back].text.trimmed().isEmpty())
                --back;
            prev = back >= 0 ? &toks[back] : nullptr;
            const bool compared = prev
                                  && ((prev->kind == Tok::Other
                                       && (prev->text == QLatin1String("=") || prev->text == QLatin1String("<")
                                           || prev->text == QLatin1String(">")))
                                      || (prev->kind == Tok::Ident
                                          && (prev->text.compare(QLatin1String("like"), Qt::CaseInsensitive) == 0
                                              || prev->text.compare(QLatin1String("between"), Qt::CaseInsensitive) == 0)));
            if (t.kind == Tok::Quoted && compared) {
                out += quoteLiteral(t.text);
                break;
            }
            const QString field = fieldName(t.text);
            const bool keyword = t.kind == Tok::Ident && !afterDot && keywords().contains(t.text.toLower());
            if (!field.isEmpty() && !keyword) {
                out += Engine::quote(field);
            } else if (d && !keyword) {
                out += Engine::quote(d->sqlName);
            } else if (t.kind == Tok::Quoted) {
                out += quoteLiteral(t.text);   // a double-quoted string literal
            } else if (t.kind == Tok::Bracket) {
                out += Engine::quote(t.text);
            } else {
                out += t.text;
            }
            break;
        }
        }
    }
    if (tablesOut)
        for (const TableDef *d : tables)
            *tablesOut << d->sqlName;
    return out;
}

QVariant Query::convertBind(const QVariant &v) const
{
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return v.toDate().isValid() ? QVariant(v.toDate().toString(Qt::ISODate)) : QVariant();
    case QMetaType::QDateTime:
        return v.toDateTime().date().toString(Qt::ISODate);
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QString:
        // A blank text is stored as blank (NULL), as the table views store it.
        return v.toString().isEmpty() ? QVariant() : v;
    default:
        if (v.metaType() == QMetaType::fromType<Money>())
            return v.value<Money>().toDouble();
        return v;
    }
}

void Query::open()
{
    close();
    if (!m_db)
        throw StoreError(QStringLiteral("O banco de dados foi fechado."));
    QStringList tables;
    const QString sql = rewrite(m_sql, &tables);
    QSqlQuery q(m_db->connection());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw StoreError(QStringLiteral("Erro na consulta: %1").arg(q.lastError().text()));
    for (auto it = m_binds.begin(); it != m_binds.end(); ++it)
        q.bindValue(':' + it.key(), convertBind(it.value()));
    if (!q.exec())
        throw StoreError(QStringLiteral("Erro na consulta: %1").arg(q.lastError().text()));
    const QSqlRecord rec = q.record();
    const Engine &engine = m_db->engine();
    m_columns.clear();
    m_exactColumns.clear();
    m_columnDefs.clear();
    for (int i = 0; i < rec.count(); ++i) {
        m_columns << rec.fieldName(i);
        m_exactColumns.insert(rec.fieldName(i), i);
        const FieldDef *def = nullptr;
        for (const QString &t : tables)
            if ((def = Schema::instance().table(t)->field(rec.fieldName(i))))
                break;
        m_columnDefs << def;
    }
    while (q.next()) {
        QVector<QVariant> row(rec.count());
        for (int i = 0; i < rec.count(); ++i) {
            const FieldDef *def = m_columnDefs[i];
            row[i] = def ? engine.fromStore(*def, q.value(i)) : q.value(i);
        }
        m_rows << row;
    }
    m_open = true;
    m_pos = m_rows.isEmpty() ? -1 : 0;
    setEofBof(m_rows.isEmpty(), true);
    Q_EMIT rowsReset();
    Q_EMIT afterOpen();
    Q_EMIT afterScroll();
}

int Query::exec()
{
    if (!m_db)
        throw StoreError(QStringLiteral("O banco de dados foi fechado."));
    QStringList tables;
    const QString sql = rewrite(m_sql, &tables);
    QSqlQuery q(m_db->connection());
    if (!q.prepare(sql))
        throw StoreError(QStringLiteral("Erro no comando: %1").arg(q.lastError().text()));
    for (auto it = m_binds.begin(); it != m_binds.end(); ++it)
        q.bindValue(':' + it.key(), convertBind(it.value()));
    if (!q.exec()) {
        const QString why = m_db->describeWriteError(q.lastError());
        if (why != q.lastError().text())
            throw StoreError(why);
        throw StoreError(QStringLiteral("Erro no comando: %1").arg(why));
    }
    for (const QString &t : tables)
        m_db->touch(t);
    return q.numRowsAffected();
}

void Query::close()
{
    if (!m_open)
        return;
    m_open = false;
    m_rows.clear();
    m_columns.clear();
    m_exactColumns.clear();
    m_columnDefs.clear();
    m_pos = -1;
    Q_EMIT rowsReset();
    Q_EMIT afterClose();
}

bool Query::moveTo(int row)
{
    if (row < 0 || row >= m_rows.size())
        return false;
    m_pos = row;
    setEofBof(false, false);
    Q_EMIT afterScroll();
    return true;
}

int Query::column(const QString &name) const
{
    if (const auto it = m_exactColumns.constFind(name); it != m_exactColumns.constEnd())
        return *it;
    const QString wanted = Schema::fold(name);
    for (int i = 0; i < m_columns.size(); ++i)
        if (Schema::fold(m_columns[i]) == wanted)
            return i;
    return -1;
}

QVariant Query::value(const QString &field) const
{
    return valueAt(m_pos, field);
}

QVariant Query::valueAt(int row, const QString &field) const
{
    const int c = column(field);
    if (c < 0)
        throw StoreError(QStringLiteral("Campo '%1' não encontrado na consulta.").arg(field));
    if (row < 0 || row >= m_rows.size())
        return QVariant();
    return m_rows[row][c];
}

const FieldDef *Query::fieldDef(const QString &name) const
{
    const int c = column(name);
    return c < 0 ? nullptr : m_columnDefs[c];
}

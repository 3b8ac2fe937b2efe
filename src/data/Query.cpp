/*
 * Runs SQL written with the schema's table and field names against the store. Rewriter tokenizes
 * the statement and swaps names for quoted store names. It also rewrites ORDER BY terms on text
 * fields to sort by folded text, and works out which field each parameter meets. bindAll uses that
 * field to convert each bound value to its stored form. open runs a rewritten SELECT, copies every
 * row into memory and converts columns that have a schema field; moveTo, value and valueAt then
 * read those rows. exec runs a write inside a transaction and touches each table the statement
 * named.
 */
#include "Query.h"
#include "Database.h"
#include "StoreError.h"
#include "Typed.h"

#include <QDate>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTime>

namespace
{

// Letters, underscore and the two listed code points start a name, so names holding those
// characters stay one token.
bool identStart(QChar c)
{
    return c.isLetter() || c == '_' || c == QChar(0xBA) || c == QChar(0xAA);
}
bool identPart(QChar c)
{
    return identStart(c) || c.isDigit();
}

// Kept in lowercase; isKeyword lowercases a token before looking it up, and a word right after a
// dot is never a keyword.
const QSet<QString> &keywords()
{
    static const QSet<QString> k = {
        "select", "from",    "where",    "and",    "or",    "not",    "as",     "on",     "join",
        "inner",  "left",    "right",    "outer",  "group", "by",     "order",  "having", "asc",
        "desc",   "between", "like",     "in",     "is",    "null",   "case",   "when",   "then",
        "else",   "end",     "distinct", "count",  "sum",   "max",    "min",    "avg",    "limit",
        "offset", "union",   "all",      "insert", "into",  "values", "update", "set",    "delete",
        "upper",  "lower",   "coalesce", "exists", "cast"};
    return k;
}

struct Tok {
    // Ident is a bare word, Quoted a double-quoted text, Bracket a [name], and Str a single-quoted
    // literal. Other is a ":name" parameter or any other single character, blanks included.
    enum Kind { Ident, Quoted, Bracket, Str, Other } kind;
    QString text; // identifier or content
};

QList<Tok> tokenize(const QString &s)
{
    QList<Tok> out;
    int i = 0;
    const int n = int(s.size());
    while (i < n) {
        const QChar c = s[i];
        // A doubled quote inside stands for one: 'it''s' gives it's. A missing closing quote makes
        // the literal run to the end of the text.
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
            // Steps past the closing quote, or past the end when there is none.
            ++i;
            out << Tok{c == '\'' ? Tok::Str : Tok::Quoted, content};
        } else if (c == '[') {
            // Without ']' the bracketed name takes the rest of the text.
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
            // Each space or punctuation mark is its own token, so isBlank sees single blanks and
            // statement rebuilds the text by concatenation.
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
    // Closes any open result and drops earlier binds, so values bound for the old statement never
    // reach the new one.
    close();
    m_sql = sql;
    m_binds.clear();
}

void Query::bind(const QString &name, const QVariant &value)
{
    // ":id" and "id" name the same parameter; bindAll adds the colon back.
    QString key = name;
    if (key.startsWith(':'))
        key.remove(0, 1);
    m_binds.insert(key, value);
}

namespace
{

bool isBlank(const Tok &t)
{
    return t.kind == Tok::Other && t.text.trimmed().isEmpty();
}

bool isWord(const Tok &t, const char *word)
{
    return t.kind == Tok::Ident && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

bool isChar(const Tok &t, char c)
{
    return t.kind == Tok::Other && t.text.size() == 1 && t.text[0] == QLatin1Char(c);
}

bool isParameter(const Tok &t)
{
    return t.kind == Tok::Other && t.text.size() > 1 && t.text[0] == QLatin1Char(':');
}

bool isComparisonChar(const Tok &t)
{
    return isChar(t, '=') || isChar(t, '<') || isChar(t, '>') || isChar(t, '!');
}

// The statement with the store's names, and what the rewriting learnt on the way.
struct Rewritten {
    QString sql;
    QStringList tables;
    QHash<QString, const FieldDef *> parameterFields; // parameter (no colon) -> its field
};

class Rewriter
{
public:
    // Collects each schema table named anywhere outside string literals, once, in the order first
    // seen. field and isTextField search the tables in that order.
    Rewriter(const QString &sql, const Engine &engine) : m_toks(tokenize(sql)), m_engine(engine)
    {
        const Schema &schema = Schema::instance();
        for (const Tok &t : m_toks)
            if (t.kind != Tok::Str && t.kind != Tok::Other)
                if (const TableDef *d = schema.table(t.text); d && !m_tables.contains(d))
                    m_tables << d;
        // m_sig is filled in increasing order, which the binary searches in prevSig and nextSig
        // rely on.
        for (int i = 0; i < m_toks.size(); ++i)
            if (!isBlank(m_toks[i]))
                m_sig << i;
    }

    Rewritten run()
    {
        Rewritten r;
        r.sql = statement();
        for (const TableDef *d : std::as_const(m_tables))
            r.tables << d->sqlName;
        r.parameterFields = parameterFields();
        return r;
    }

private:
    const FieldDef *field(const QString &name) const
    {
        // When several statement tables have the name, the first one collected wins.
        for (const TableDef *d : m_tables)
            if (const FieldDef *f = d->field(name))
                return f;
        return nullptr;
    }

    // A text field in every table of the statement that has a field of that name.
    bool isTextField(const QString &name) const
    {
        // A name that is Alpha in one table and numeric in another is not text, so its ORDER BY
        // term is left as written. A name in no table is not text either.
        bool found = false;
        for (const TableDef *d : m_tables)
            if (const FieldDef *f = d->field(name)) {
                if (f->type != FieldType::Alpha && f->type != FieldType::Memo)
                    return false;
                found = true;
            }
        return found;
    }

    bool isKeyword(int i) const
    {
        return m_toks[i].kind == Tok::Ident && !afterDot(i) &&
               keywords().contains(m_toks[i].text.toLower());
    }

    bool afterDot(int i) const { return i > 0 && isChar(m_toks[i - 1], '.'); }

    // The tokens that are not blanks before and after token i (-1 when none).
    int prevSig(int i) const
    {
        // lower_bound finds the first non-blank at or after i; the entry before it is the nearest
        // non-blank before i.
        const auto it = std::lower_bound(m_sig.begin(), m_sig.end(), i);
        return it == m_sig.begin() ? -1 : *(it - 1);
    }
    int nextSig(int i) const
    {
        const auto it = std::upper_bound(m_sig.begin(), m_sig.end(), i);
        return it == m_sig.end() ? -1 : *it;
    }

    // "tbControle.DB" written bare: the table name followed by .DB
    const TableDef *bareFileName(int i) const
    {
        const Tok &t = m_toks[i];
        // Tokens tbControle, '.', DB give that table; statement then skips the dot and DB.
        if (t.kind != Tok::Ident || afterDot(i) || i + 2 >= m_toks.size() ||
            !isChar(m_toks[i + 1], '.') || !isWord(m_toks[i + 2], "db"))
            return nullptr;
        return Schema::instance().table(t.text);
    }

    bool isName(int i) const
    {
        if (i < 0)
            return false;
        const Tok &t = m_toks[i];
        return (t.kind == Tok::Ident || t.kind == Tok::Quoted || t.kind == Tok::Bracket) &&
               !isKeyword(i);
    }

    QString statement()
    {
        // The whole statement is scanned once, so a UNION anywhere marks every ORDER BY in it as
        // compound.
        const bool compound = std::any_of(m_toks.begin(), m_toks.end(), [](const Tok &t) {
            return isWord(t, "union") || isWord(t, "except") || isWord(t, "intersect");
        });
        QString out;
        int depth = 0;
        int orderDepth = -1; // paren depth of the ORDER BY being read, -1 outside one
        bool termStart = false;
        for (int i = 0; i < m_toks.size(); ++i) {
            const Tok &t = m_toks[i];
            if (isChar(t, '('))
                ++depth;
            // Closing the parenthesis that held the ORDER BY being read ends it, so a subquery's
            // ORDER BY does not spill into the outer query.
            if (isChar(t, ')') && --depth < orderDepth)
                orderDepth = -1;
            // Only at the ORDER BY's own depth does a comma start another term, and ';', LIMIT or
            // OFFSET end the clause.
            if (orderDepth >= 0 && depth == orderDepth) {
                if (isChar(t, ','))
                    termStart = true;
                else if (isChar(t, ';') || isWord(t, "limit") || isWord(t, "offset"))
                    orderDepth = -1;
            }
            // ORDER, the blanks and BY are copied unchanged, leaving i on BY, so the next token
            // starts the first term.
            if (isWord(t, "order") && nextSig(i) >= 0 && isWord(m_toks[nextSig(i)], "by")) {
                for (const int by = nextSig(i); i < by; ++i)
                    out += m_toks[i].text;
                out += m_toks[i].text;
                // A compound select orders by its result columns only.
                orderDepth = compound ? -1 : depth;
                termStart = !compound;
                continue;
            }
            // The first non-blank token of each term goes to orderTerm. A term it declines falls
            // through to the usual token rewriting.
            if (termStart && !isBlank(t) && !isChar(t, ',')) {
                termStart = false;
                if (int end = orderTerm(i, out); end >= 0) {
                    i = end;
                    continue;
                }
            }
            if (const TableDef *d = bareFileName(i)) {
                out += Engine::quote(d->sqlName);
                i += 2;
                continue;
            }
            out += token(i);
        }
        return out;
    }

    // A term of an ORDER BY that is a text field, optionally qualified and with a direction,
    // sorts as the views do: by its folded text, ties by the exact text. Returns the term's
    // last token, or -1 for any other term (left as written).
    int orderTerm(int i, QString &out) const
    {
        QString qualifier;
        int name = i;
        const int dot = nextSig(i);
        // A qualified name counts only when the dot touches both names; "t . Nome" with blanks is
        // left as written.
        if (dot >= 0 && isChar(m_toks[dot], '.') && dot == i + 1) {
            name = nextSig(dot);
            if (name != dot + 1 || m_toks[i].kind != Tok::Ident)
                return -1;
            const TableDef *d = Schema::instance().table(m_toks[i].text);
            // A qualifier naming a schema table becomes its quoted store name, while an alias is
            // kept as written.
            qualifier = (d ? Engine::quote(d->sqlName) : m_toks[i].text) + '.';
        }
        if (!isName(name) || !isTextField(m_toks[name].text))
            return -1;
        int last = name;
        QString direction;
        int next = nextSig(name);
        if (next >= 0 && (isWord(m_toks[next], "asc") || isWord(m_toks[next], "desc"))) {
            direction = ' ' + m_toks[next].text;
            last = next;
            next = nextSig(next);
        }
        // The term must end right after the name or its direction, so an expression such as Nome
        // || X is left alone.
        const bool ends = next < 0 || isChar(m_toks[next], ',') || isChar(m_toks[next], ')') ||
                          isChar(m_toks[next], ';') || isWord(m_toks[next], "limit") ||
                          isWord(m_toks[next], "offset");
        if (!ends)
            return -1;
        // The fold of the value, not a table's key column: the name may be a column of a
        // subquery.
        const QString column = qualifier + Engine::quote(field(m_toks[name].text)->name);
        // Blanks first going up, last going down, as SQLite places them on every engine.
        if (m_engine.isServer())
            direction += isWord(m_toks[last], "desc") ? m_engine.nullsLast()
                                                      : m_engine.nullsFirst();
        // ORDER BY Nome DESC on a server engine becomes fold(col) DESC plus the engine's
        // nulls-last text, then col DESC with the same. The fold function and the nulls text come
        // from the engine.
        out += m_engine.foldFunction() + '(' + column + ')' + direction + QStringLiteral(", ") +
               column + direction;
        return last;
    }

    QString token(int i) const
    {
        const Tok &t = m_toks[i];
        switch (t.kind) {
        case Tok::Str:
            return quoteLiteral(t.text);
        case Tok::Other:
            return t.text;
        case Tok::Ident:
        case Tok::Quoted:
        case Tok::Bracket:
            break;
        }
        // A name right after a dot is a column of a table or alias, so it is never looked up as a
        // table.
        const TableDef *d = afterDot(i) ? nullptr : Schema::instance().table(t.text);
        const int back = prevSig(i);
        const Tok *prev = back >= 0 ? &m_toks[back] : nullptr;
        // A name followed by "(" calls a function ("total(QTD)", "sum(Valor)"); only the
        // column list of INSERT INTO t (...) follows a table name that way.
        const int ahead = nextSig(i);
        // Returned as written: a function name such as sum keeps its spelling and is not swapped
        // for a field of the same name.
        if (t.kind == Tok::Ident && !afterDot(i) && ahead >= 0 && isChar(m_toks[ahead], '(') &&
            !(prev && isWord(*prev, "into")))
            return t.text;
        // A double-quoted token compared with something is a string literal.
        const bool compared =
            prev && (isChar(*prev, '=') || isChar(*prev, '<') || isChar(*prev, '>') ||
                     isWord(*prev, "like") || isWord(*prev, "between"));
        if (t.kind == Tok::Quoted && compared)
            return quoteLiteral(t.text);
        const FieldDef *f = field(t.text);
        const bool keyword = isKeyword(i);
        // "empresa" names a table and its field: where a table goes, the table.
        const bool tablePlace = prev && (isWord(*prev, "from") || isWord(*prev, "join") ||
                                         isWord(*prev, "into") || isWord(*prev, "update"));
        // A name that is both a table and a field is the table after FROM, JOIN, INTO or UPDATE,
        // and the field anywhere else.
        if (d && !keyword && tablePlace)
            return Engine::quote(d->sqlName);
        if (f && !keyword)
            return Engine::quote(f->name);
        if (d && !keyword)
            return Engine::quote(d->sqlName);
        if (t.kind == Tok::Quoted)
            return quoteLiteral(t.text); // a double-quoted string literal
        // A bracketed name found in no table is still quoted as a name, never as a literal.
        if (t.kind == Tok::Bracket)
            return Engine::quote(t.text);
        return t.text;
    }

    // The field each parameter is compared with or stored into, when the statement says:
    // F op :p, :p op F, F BETWEEN :a AND :b, F IN (:a, :b), INSERT INTO t (F, ...) VALUES
    // (:p, ...), SET F = :p.
    QHash<QString, const FieldDef *> parameterFields() const
    {
        QHash<QString, const FieldDef *> out;
        // Records the first field found for a parameter; later places where it appears do not
        // replace it.
        auto note = [&](int param, int name) {
            if (!isName(name))
                return;
            const QString key = m_toks[param].text.mid(1);
            if (const FieldDef *f = field(m_toks[name].text); f && !out.contains(key))
                out.insert(key, f);
        };
        // Steps back over NOT, so "F NOT IN (...)" and "F NOT BETWEEN ..." still reach F.
        auto skipNot = [&](int i) { return i >= 0 && isWord(m_toks[i], "not") ? prevSig(i) : i; };
        for (int k = 0; k < m_sig.size(); ++k) {
            const int p = m_sig[k];
            if (!isParameter(m_toks[p]))
                continue;
            // Comparison on either side.
            int before = prevSig(p), ops = 0;
            // Up to two comparison characters are passed, covering <=, >=, <> and != written as
            // separate tokens: "Valor >= :min" gives min the field Valor.
            while (before >= 0 && isComparisonChar(m_toks[before]) && ops < 2) {
                before = prevSig(before);
                ++ops;
            }
            if (ops > 0)
                note(p, before);
            int after = nextSig(p);
            ops = 0;
            while (after >= 0 && isComparisonChar(m_toks[after]) && ops < 2) {
                after = nextSig(after);
                ++ops;
            }
            if (ops > 0)
                note(p, after);
            // BETWEEN :a AND :b
            const int prev = prevSig(p);
            if (prev >= 0 && isWord(m_toks[prev], "between"))
                note(p, skipNot(prevSig(prev)));
            if (prev >= 0 && isWord(m_toks[prev], "and")) {
                const int low = prevSig(prev);
                const int between = low >= 0 ? prevSig(low) : -1;
                if (between >= 0 && isWord(m_toks[between], "between"))
                    note(p, skipNot(prevSig(between)));
            }
            // IN (:a, :b)
            int j = prevSig(p);
            while (j >= 0 && (isChar(m_toks[j], ',') || isParameter(m_toks[j])))
                j = prevSig(j);
            if (j >= 0 && isChar(m_toks[j], '(')) {
                const int in = prevSig(j);
                if (in >= 0 && isWord(m_toks[in], "in"))
                    note(p, skipNot(prevSig(in)));
            }
        }
        insertColumns(out);
        return out;
    }

    // INSERT INTO t (A, B) VALUES (:a, :b): each parameter standing alone takes its column.
    void insertColumns(QHash<QString, const FieldDef *> &out) const
    {
        // INTO, the table name, then '(' as the third non-blank token starts a column list; any
        // other shape is skipped.
        for (int k = 0; k + 3 < m_sig.size(); ++k) {
            if (!isWord(m_toks[m_sig[k]], "into") || !isChar(m_toks[m_sig[k + 2]], '('))
                continue;
            QList<int> columns;
            int k2 = k + 3;
            for (; k2 < m_sig.size() && !isChar(m_toks[m_sig[k2]], ')'); ++k2)
                if (!isChar(m_toks[m_sig[k2]], ','))
                    columns << m_sig[k2];
            if (k2 + 2 >= m_sig.size() || !isWord(m_toks[m_sig[k2 + 1]], "values") ||
                !isChar(m_toks[m_sig[k2 + 2]], '('))
                continue;
            // A value gets its column only when it is a single parameter token. ":a + 1" counts
            // three items and is skipped.
            int column = 0, items = 0;
            int param = -1;
            for (int v = k2 + 3; v < m_sig.size(); ++v) {
                const Tok &t = m_toks[m_sig[v]];
                if (isChar(t, ',') || isChar(t, ')')) {
                    if (items == 1 && param >= 0 && column < columns.size()) {
                        const QString key = m_toks[param].text.mid(1);
                        if (const FieldDef *f = field(m_toks[columns[column]].text);
                            f && !out.contains(key))
                            out.insert(key, f);
                    }
                    if (isChar(t, ')'))
                        break;
                    ++column;
                    items = 0;
                    param = -1;
                    continue;
                }
                ++items;
                param = isParameter(t) ? m_sig[v] : -1;
            }
        }
    }

    QList<Tok> m_toks;
    const Engine &m_engine;
    QList<int> m_sig; // positions of the tokens that are not blanks
    QList<const TableDef *> m_tables;
};

} // namespace

QString Query::rewrite(const QString &sql, QStringList *tablesOut)
{
    // Rewrites without a database, using one engine built on first use from an empty name.
    // tablesOut, when given, has the store names of the statement's tables appended to what it
    // already holds.
    static const std::unique_ptr<Engine> defaultEngine = Engine::create(QString());
    Rewritten r = Rewriter(sql, *defaultEngine).run();
    if (tablesOut)
        *tablesOut << r.tables;
    return r.sql;
}

namespace
{

// A blank masked entry such as "  /  /    " or "  :  ".
bool isBlankEntry(const QString &s)
{
    for (QChar c : s)
        if (!c.isSpace() && c != '/' && c != ':' && c != '_' && c != '.' && c != ',' && c != '-')
            return false;
    return true;
}

// A value bound to a parameter in its stored form. Text given for a date or time field is
// read as the table views read it ("05/03/2024", "5/3/2024", "2024-03-05"; "14:30").
QVariant convertBind(const QVariant &v, const FieldDef *f)
{
    // Text for a date or time field is read here. Text that cannot be read throws StoreError
    // before anything reaches the database.
    if (f && v.metaType().id() == QMetaType::QString &&
        (f->type == FieldType::Date || f->type == FieldType::Time)) {
        const QString s = v.toString().trimmed();
        if (isBlankEntry(s))
            return QVariant();
        if (f->type == FieldType::Date) {
            // The view formats are tried first and ISO text is the fallback. When both fail, the
            // error shown is the one Typed::date gave.
            if (const auto d = Typed::date(s))
                return d.value->toString(Qt::ISODate);
            const QDate iso = QDate::fromString(s, Qt::ISODate); // the store's own form
            if (!iso.isValid())
                throw StoreError(Typed::date(s).error);
            return iso.toString(Qt::ISODate);
        }
        const auto t = Typed::time(s);
        if (!t)
            throw StoreError(t.error);
        return t.value->toString(QStringLiteral("HH:mm:ss"));
    }
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        // An invalid QDate is bound as NULL.
        return v.toDate().isValid() ? QVariant(v.toDate().toString(Qt::ISODate)) : QVariant();
    case QMetaType::QDateTime:
        // A QDateTime keeps only its date.
        return v.toDateTime().date().toString(Qt::ISODate);
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QString:
        // A blank text is stored as blank (NULL), as the table views store it.
        return v.toString().isEmpty() ? QVariant() : v;
    default:
        // Money is bound as a double.
        if (v.metaType() == QMetaType::fromType<Money>())
            return v.value<Money>().toDouble();
        return v;
    }
}

void bindAll(QSqlQuery &q, const QVariantMap &binds, const Rewritten &r)
{
    // Every bound name is bound, used or not. A parameter with no known field gets a null FieldDef
    // from value(), so its conversion depends on the value's type alone.
    for (auto it = binds.begin(); it != binds.end(); ++it)
        q.bindValue(':' + it.key(), convertBind(it.value(), r.parameterFields.value(it.key())));
}

} // namespace

void Query::open()
{
    close();
    if (!m_db)
        throw StoreError(QStringLiteral("O banco de dados foi fechado."));
    // Rewritten with this database's engine, so ORDER BY folding and nulls placement follow it.
    const Rewritten r = Rewriter(m_sql, m_db->engine()).run();
    Statement kept(*m_db, r.sql, QStringLiteral("Erro na consulta: %1"));
    QSqlQuery &q = kept.query();
    // Forward-only, since the rows are copied out in one pass.
    q.setForwardOnly(true);
    bindAll(q, m_binds, r);
    if (!q.exec())
        m_db->fail(QStringLiteral("Erro na consulta: %1").arg(q.lastError().text()));
    const QSqlRecord rec = q.record();
    const Engine &engine = m_db->engine();
    m_columns.clear();
    m_exactColumns.clear();
    m_columnDefs.clear();
    QVector<int> source; // record position of each column shown
    for (int i = 0; i < rec.count(); ++i) {
        // "select *" brings the sort keys too; they are the store's, not the statement's.
        if (isSortKeyColumn(rec.fieldName(i)))
            continue;
        // Shown positions and record positions differ once sort keys are skipped; m_exactColumns
        // maps names to shown positions and source keeps the record positions.
        m_exactColumns.insert(rec.fieldName(i), int(m_columns.size()));
        m_columns << rec.fieldName(i);
        source << i;
        const FieldDef *def = nullptr;
        // The column takes its definition from the first statement table with a field of that
        // name. A computed column gets none and keeps the driver's value.
        for (const QString &t : r.tables)
            if ((def = Schema::instance().table(t)->field(rec.fieldName(i))))
                break;
        m_columnDefs << def;
    }
    while (q.next()) {
        QVector<QVariant> row(source.size());
        for (int i = 0; i < source.size(); ++i) {
            const FieldDef *def = m_columnDefs[i];
            row[i] = def ? engine.fromStore(*def, q.value(source[i])) : q.value(source[i]);
        }
        m_rows << row;
    }
    m_open = true;
    // The position starts on the first row, or at -1 when there are none.
    m_pos = m_rows.isEmpty() ? -1 : 0;
    setEofBof(m_rows.isEmpty(), true);
    // rowsReset comes first so listeners of afterOpen and afterScroll find the new rows already in
    // place.
    Q_EMIT rowsReset();
    Q_EMIT afterOpen();
    Q_EMIT afterScroll();
}

int Query::exec()
{
    if (!m_db)
        throw StoreError(QStringLiteral("O banco de dados foi fechado."));
    const Rewritten r = Rewriter(m_sql, m_db->engine()).run();
    // A write transaction of its own (or the caller's): the write lock is waited for, never
    // refused because a read of this connection went stale.
    Transaction tx(*m_db);
    Statement kept(*m_db, r.sql, QStringLiteral("Erro no comando: %1"));
    QSqlQuery &q = kept.query();
    bindAll(q, m_binds, r);
    if (!q.exec()) {
        m_db->throwIfLost();
        const QString why = m_db->describeWriteError(q.lastError());
        // An error that describeWriteError explained goes to m_db->fail first; StoreError carries
        // the explanation whenever control comes back.
        if (why != q.lastError().text())
            m_db->fail(why);
        throw StoreError(QStringLiteral("Erro no comando: %1").arg(why));
    }
    // The count is read before finish and the commit. Tables are touched only after the commit has
    // returned.
    const int rows = q.numRowsAffected();
    q.finish();
    tx.commit();
    for (const QString &t : r.tables)
        m_db->touch(t);
    return rows;
}

void Query::close()
{
    // A closed query emits nothing, so the close at the start of open and setSql is quiet when
    // nothing was open.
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
    // An out-of-range row leaves the position as it was and emits nothing.
    if (row < 0 || row >= m_rows.size())
        return false;
    m_pos = row;
    setEofBof(false, false);
    Q_EMIT afterScroll();
    return true;
}

int Query::column(const QString &name) const
{
    // An exact name wins; otherwise the first column whose Schema::fold matches the fold of the
    // name is used.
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
    // An unknown field throws even with no current row, while a known field off the rows gives a
    // null QVariant.
    if (c < 0)
        throw StoreError(QStringLiteral("Campo '%1' não encontrado na consulta.").arg(field));
    if (row < 0 || row >= m_rows.size())
        return QVariant();
    return m_rows[row][c];
}

const FieldDef *Query::fieldDef(const QString &name) const
{
    const int c = column(name);
    // Null for an unknown name or for a column with no schema field.
    return c < 0 ? nullptr : m_columnDefs[c];
}

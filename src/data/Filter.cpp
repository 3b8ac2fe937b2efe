/*
 * Turns a filter into an SQL condition with positional binds: either typed text, through
 * parseFilter, or a list of FilterTerm, through filterCondition. parseFilter runs a Lexer and a
 * recursive-descent Parser in which or binds loosest, then and, then not and parentheses, and each
 * comparison names a field of the table, an operator and a literal. Both routes end in
 * blankComparison, valueComparison or prefixComparison, which append values to the binds list in
 * the order of their ? placeholders, so SQL text and binds must always grow together. The
 * resulting SqlCondition carries the SQL, the binds and the distinct stored field names used.
 * filterText and quoteFilterLiteral go the other way, writing terms back as filter text the parser
 * can read.
 */
#include "Filter.h"
#include "Engine.h"
#include "Money.h"
#include "StoreError.h"

#include <QDate>
#include <QLocale>

namespace
{

// Alpha and Memo are the only types compared as text. Only they get folded-key ordering and prefix
// matching.
bool isTextField(const FieldDef &f)
{
    return f.type == FieldType::Alpha || f.type == FieldType::Memo;
}

// These are the six operators a FilterTerm may carry. startsWith on a text field is handled before
// this check.
bool isOperator(const QString &op)
{
    static const QStringList ops = {"=", "<>", "<", ">", "<=", ">="};
    return ops.contains(op);
}

// A blank value: equal only to blank fields, lower than every other value.
QString blankComparison(const QString &col, const QString &op)
{
    if (op == QLatin1String("="))
        return col + QStringLiteral(" IS NULL");
    if (op == QLatin1String("<>") || op == QLatin1String(">"))
        return col + QStringLiteral(" IS NOT NULL");
    // ">=" against a blank holds for every row, since no value is lower than a blank.
    if (op == QLatin1String(">="))
        return QStringLiteral("1=1");
    return QStringLiteral("1=0");
}

// A field against a value in its stored form; a blank field is lower than every value.
QString valueComparison(const FieldDef &f, const QString &op, const QVariant &stored,
                        const Engine &e, QVariantList &binds)
{
    const QString col = Engine::quote(f.name);
    QString cmp;
    // For an ordering operator on text, this builds a row-value comparison. For "<" and "Ana" the
    // SQL is (folded,"col") < (?,?), and the binds are ptFold("Ana") then "Ana", so the key
    // decides first and the exact text only breaks ties.
    if (isTextField(f) && op != QLatin1String("=") && op != QLatin1String("<>")) {
        // Text is ordered as the views sort it: by its key, ties by the exact text.
        const QString raw = stored.toString();
        cmp = '(' + e.foldedExpression(f) + ',' + col + QStringLiteral(") ") + op +
              QStringLiteral(" (?,?)");
        // The bind order, key first and then raw text, must match the two placeholders in (?,?).
        binds << ptFold(raw) << raw;
    } else if (isTextField(f) && f.sortKey && op == QLatin1String("=")) {
        // Equal text has equal keys; naming the key lets the index find it.
        const QString raw = stored.toString();
        cmp = '(' + col + QStringLiteral(" = ? AND ") + e.foldedExpression(f) +
              QStringLiteral(" = ?)");
        binds << raw << ptFold(raw);
    } else {
        cmp = col + ' ' + op + QStringLiteral(" ?");
        binds << stored;
    }
    // In SQL, NULL fails every comparison. Without the IS NULL alternative, a blank field would
    // drop out of "<", "<=" and "<>", breaking the rule that a blank is lower than, and different
    // from, every value.
    if (op == QLatin1String("<") || op == QLatin1String("<=") || op == QLatin1String("<>"))
        return '(' + col + QStringLiteral(" IS NULL OR ") + cmp + ')';
    return cmp;
}

// The text field begins with `prefix` (not empty), case as it stands. A field with a sort key
// is first narrowed to the keys that begin with the folded prefix, a range its index walks.
QString prefixComparison(const FieldDef &f, const QString &prefix, const Engine &e,
                         QVariantList &binds)
{
    const QString col = Engine::quote(f.name);
    // substr counts characters, QString counts UTF-16 units.
    const QString exact =
        QStringLiteral("substr(%1, 1, %2) = ?").arg(col).arg(QStringView(prefix).toUcs4().size());
    // Without a sort key, only the exact substr test is used, with the prefix bound once.
    if (!f.sortKey) {
        binds << prefix;
        return exact;
    }
    // The keys beginning with the folded prefix lie from it up to the first text past every
    // such key: the prefix with its last character raised by one (the engine compares text
    // by code point), dropping characters that cannot be raised.
    const QString low = ptFold(prefix);
    QList<uint> high = QStringView(low).toUcs4();
    // 0x10FFFF is the highest code point and cannot be raised, so it is dropped and the bound
    // falls to the shorter prefix. If every character is dropped, no upper bound is added and only
    // ">= low" limits the range.
    while (!high.isEmpty() && high.last() >= 0x10FFFF)
        high.removeLast();
    QString range = e.foldedExpression(f) + QStringLiteral(" >= ?");
    binds << low;
    if (!high.isEmpty()) {
        uint &c = high.last();
        // For example, the folded prefix "ab" gives "ab" <= key < "ac". A last code point of
        // 0xD7FF would become 0xD800, a surrogate, so it jumps to 0xE000, the next non-surrogate.
        c = c + 1 == 0xD800 ? 0xE000 : c + 1; // no lone surrogates
        range += QStringLiteral(" AND ") + e.foldedExpression(f) + QStringLiteral(" < ?");
        binds << QString::fromUcs4(reinterpret_cast<const char32_t *>(high.constData()),
                                   high.size());
    }
    // Keys beginning with the folded prefix may belong to text whose case differs from the prefix,
    // so the exact substr test is kept to enforce the prefix as typed. The binds are low, then
    // high if present, then the prefix, matching the placeholders.
    binds << prefix;
    return '(' + range + QStringLiteral(" AND ") + exact + ')';
}

// End is the default kind, so the empty Token that Lexer::next returns at the end of input marks
// the end.
struct Token {
    enum Kind { End, Ident, String, Number, Op, LParen, RParen } kind = End;
    QString text;
};

class Lexer
{
public:
    explicit Lexer(const QString &s) : m_s(s) {}

    // Reads the next token from m_i, skipping whitespace. Any character that starts no token
    // throws through fail().
    Token next()
    {
        while (m_i < m_s.size() && m_s[m_i].isSpace())
            ++m_i;
        if (m_i >= m_s.size())
            return {};
        const QChar c = m_s[m_i];
        if (c == '(') {
            ++m_i;
            return {Token::LParen, QStringLiteral("(")};
        }
        if (c == ')') {
            ++m_i;
            return {Token::RParen, QStringLiteral(")")};
        }
        // Both quote styles give a String token. The Parser accepts a String token as a field name
        // as well as a literal.
        if (c == '\'' || c == '"')
            return quoted(c, Token::String);
        // Brackets take everything up to the first "]" as an identifier, spaces and signs
        // included, with no escaping. An unclosed "[" fails.
        if (c == '[') {
            const int close = m_s.indexOf(']', m_i);
            if (close < 0)
                fail();
            Token t{Token::Ident, m_s.mid(m_i + 1, close - m_i - 1)};
            m_i = close + 1;
            return t;
        }
        // Reads one of "<", ">" or "=" and joins a following "=", or a ">" after "<". So "<>" and
        // ">=" are single tokens, while "=<" lexes as "=" then "<".
        if (c == '<' || c == '>' || c == '=') {
            QString op(c);
            ++m_i;
            if (m_i < m_s.size() && (m_s[m_i] == '=' || (c == '<' && m_s[m_i] == '>')))
                op += m_s[m_i++];
            return {Token::Op, op};
        }
        // A sign counts as part of a number only when a digit follows at once, so "-5" is a number
        // and "- 5" fails. Dots and commas are taken in, so "1.234,56" is one token, and literal()
        // later reads the separators.
        if (c.isDigit() ||
            ((c == '-' || c == '+') && m_i + 1 < m_s.size() && m_s[m_i + 1].isDigit())) {
            const int start = m_i++;
            while (m_i < m_s.size() && (m_s[m_i].isDigit() || m_s[m_i] == '.' || m_s[m_i] == ','))
                ++m_i;
            return {Token::Number, m_s.mid(start, m_i - start)};
        }
        // A word starts with a letter, an underscore or "º", and goes on with letters, digits,
        // "_", "º" or "ª". A space or any other sign ends it, so such field names need brackets or
        // quotes.
        if (c.isLetter() || c == '_' || c == QChar(0xBA)) {
            const int start = m_i++;
            while (m_i < m_s.size() && (m_s[m_i].isLetterOrNumber() || m_s[m_i] == '_' ||
                                        m_s[m_i] == QChar(0xBA) || m_s[m_i] == QChar(0xAA)))
                ++m_i;
            return {Token::Ident, m_s.mid(start, m_i - start)};
        }
        fail();
        return {};
    }

    // Every syntax error throws a StoreError carrying the whole filter text, not the position of
    // the error.
    [[noreturn]] void fail() const
    {
        throw StoreError(QStringLiteral("Expressão de filtro inválida: %1").arg(m_s));
    }

private:
    // A doubled quote inside stands for one quote character, e.g. 'O''Brien' gives O'Brien.
    // Reaching the end before the closing quote fails.
    Token quoted(QChar q, Token::Kind kind)
    {
        QString out;
        ++m_i;
        while (true) {
            if (m_i >= m_s.size())
                fail();
            if (m_s[m_i] == q) {
                if (m_i + 1 < m_s.size() && m_s[m_i + 1] == q) {
                    out += q;
                    m_i += 2;
                    continue;
                }
                ++m_i;
                break;
            }
            out += m_s[m_i++];
        }
        return {kind, out};
    }

    QString m_s;
    // Index into m_s of the next unread character.
    int m_i = 0;
};

class Parser
{
public:
    // Reading the first token here means m_tok always holds the current lookahead token while
    // parsing.
    Parser(const QString &text, const TableDef &t, const Engine &e) : m_lex(text), m_t(t), m_e(e)
    {
        advance();
    }

    // After the expression, any token left over is an error; for example, "Nome = 'a' 'b'" fails
    // on the second string.
    SqlCondition parse()
    {
        QString sql = expr();
        if (m_tok.kind != Token::End)
            m_lex.fail();
        return {sql, m_binds, m_fields};
    }

private:
    void advance() { m_tok = m_lex.next(); }

    // Keywords are identifier tokens matched without regard to case, so "OR", "Or" and "or" all
    // count.
    bool isWord(const char *w) const
    {
        return m_tok.kind == Token::Ident &&
               m_tok.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }

    // Each OR is wrapped in parentheses. For example, "a and b or c" becomes "(a AND b OR c)". The
    // AND joins need no parentheses, since SQL also binds AND tighter than OR.
    QString expr()
    {
        QString left = conj();
        while (isWord("or")) {
            advance();
            left = '(' + left + QStringLiteral(" OR ") + conj() + ')';
        }
        return left;
    }

    QString conj()
    {
        QString left = unary();
        while (isWord("and")) {
            advance();
            left = left + QStringLiteral(" AND ") + unary();
        }
        return left;
    }

    // not applies only to the next unary, so "not a and b" negates a alone. Parentheses restart at
    // expr() and must be closed.
    QString unary()
    {
        if (isWord("not")) {
            advance();
            return QStringLiteral("NOT (") + unary() + ')';
        }
        if (m_tok.kind == Token::LParen) {
            advance();
            QString inner = expr();
            if (m_tok.kind != Token::RParen)
                m_lex.fail();
            advance();
            return '(' + inner + ')';
        }
        return comparison();
    }

    // A comparison is always field, operator, literal, in that order. The right side must be a
    // String or Number token, never another field.
    QString comparison()
    {
        if (m_tok.kind != Token::Ident && m_tok.kind != Token::String)
            m_lex.fail();
        const FieldDef *f = m_t.field(m_tok.text);
        if (!f)
            throw StoreError(QStringLiteral("Campo '%1' não encontrado na tabela %2.")
                                 .arg(m_tok.text, m_t.fileName));
        // m_fields lists each stored field name once, in order of first use, whatever spelling the
        // filter used.
        if (!m_fields.contains(f->name))
            m_fields << f->name;
        advance();
        if (m_tok.kind != Token::Op)
            m_lex.fail();
        const QString op = m_tok.text;
        advance();
        if (m_tok.kind != Token::String && m_tok.kind != Token::Number)
            m_lex.fail();
        const Token lit = m_tok;
        advance();
        return build(*f, op, lit);
    }

    QString build(const FieldDef &f, const QString &op, const Token &lit)
    {
        const QString col = Engine::quote(f.name);
        QString raw = lit.text;
        // The asterisk is special only at the end of a literal compared with "=" on a text field.
        // "Nome = 'Jo*'" becomes a prefix match on "Jo", while "'*'" alone matches every row.
        // Other operators compare the asterisk literally.
        if (isTextField(f) && raw.endsWith('*') && op == QLatin1String("=")) {
            raw.chop(1);
            if (raw.isEmpty())
                return QStringLiteral("1=1");
            return prefixComparison(f, raw, m_e, m_binds);
        }
        // Only an empty quoted string means blank. A Number token is never empty.
        if (raw.isEmpty() && lit.kind == Token::String)
            return blankComparison(col, op);
        return valueComparison(f, op, literal(f, raw), m_e, m_binds);
    }

    // Dates are read as dd/MM/yyyy, then d/M/yyyy, and times as HH:mm:ss, then HH:mm. Both pass
    // through the engine's toStore.
    QVariant literal(const FieldDef &f, const QString &raw)
    {
        switch (f.type) {
        case FieldType::Date: {
            QDate d = QDate::fromString(raw, QStringLiteral("dd/MM/yyyy"));
            if (!d.isValid())
                d = QDate::fromString(raw, QStringLiteral("d/M/yyyy"));
            if (!d.isValid())
                throw StoreError(QStringLiteral("'%1' não é uma data válida.").arg(raw));
            return m_e.toStore(f, d);
        }
        case FieldType::Time: {
            QTime t = QTime::fromString(raw, QStringLiteral("HH:mm:ss"));
            if (!t.isValid())
                t = QTime::fromString(raw, QStringLiteral("HH:mm"));
            if (!t.isValid())
                throw StoreError(QStringLiteral("'%1' não é uma hora válida.").arg(raw));
            return m_e.toStore(f, t);
        }
        case FieldType::AutoInc:
        case FieldType::Long:
        case FieldType::Number:
        case FieldType::Money: {
            // When a comma is present, dots are taken as thousands separators and the comma as the
            // decimal point: "1.234,56" gives 1234.56. Without a comma, "1.5" is read as 1.5.
            // Every numeric type, AutoInc and Long included, yields a double.
            QString n = raw.trimmed();
            if (n.contains(',')) {
                n.remove('.');
                n.replace(',', '.');
            }
            bool ok = false;
            const double v = n.toDouble(&ok);
            if (!ok)
                throw StoreError(QStringLiteral("'%1' não é um valor numérico válido.").arg(raw));
            return v;
        }
        default:
            return raw;
        }
    }

    Lexer m_lex;
    const TableDef &m_t;
    const Engine &m_e;
    Token m_tok;
    // Values in the order of the ? placeholders in the SQL built so far.
    QVariantList m_binds;
    QStringList m_fields;
};

} // namespace

SqlCondition parseFilter(const QString &text, const TableDef &table, const Engine &engine)
{
    // Blank or whitespace-only text gives a default SqlCondition without parsing.
    if (text.trimmed().isEmpty())
        return {};
    return Parser(text, table, engine).parse();
}

// Terms are joined with AND. Each field is looked up in the table, and an unknown field throws
// before any SQL is built for it.
SqlCondition filterCondition(const QList<FilterTerm> &terms, const TableDef &table,
                             const Engine &engine)
{
    QStringList parts;
    QVariantList binds;
    QStringList fields;
    for (const FilterTerm &t : terms) {
        const FieldDef *f = table.field(t.field);
        if (!f)
            throw StoreError(QStringLiteral("Campo '%1' não encontrado na tabela %2.")
                                 .arg(t.field, table.fileName));
        if (!fields.contains(f->name))
            fields << f->name;
        const QString col = Engine::quote(f->name);
        const QVariant &v = t.value;
        // startsWith on a text field takes the prefix path, and an empty prefix matches every row.
        if (t.op == FilterTerm::startsWith && isTextField(*f)) {
            const QString prefix = v.toString();
            parts << (prefix.isEmpty() ? QStringLiteral("1=1")
                                       : prefixComparison(*f, prefix, engine, binds));
            continue;
        }
        if (!isOperator(t.op))
            throw StoreError(QStringLiteral("Operador de filtro inválido: %1").arg(t.op));
        // An invalid or null value, or an empty string on a text field, is compared as blank.
        if (!v.isValid() || v.isNull() || (isTextField(*f) && v.toString().isEmpty())) {
            parts << blankComparison(col, t.op);
            continue;
        }
        QVariant stored;
        switch (f->type) {
        case FieldType::Date: {
            // A Date term accepts a QDate or a dd/MM/yyyy string only. The d/M/yyyy form that the
            // text parser also accepts is not tried here.
            QDate d = v.metaType().id() == QMetaType::QDate
                          ? v.toDate()
                          : QDate::fromString(v.toString(), QStringLiteral("dd/MM/yyyy"));
            if (!d.isValid())
                throw StoreError(QStringLiteral("'%1' não é uma data válida.").arg(v.toString()));
            stored = engine.toStore(*f, d);
            break;
        }
        case FieldType::Alpha:
        case FieldType::Memo:
            stored = v.toString();
            break;
        case FieldType::AutoInc:
        case FieldType::Long:
        case FieldType::Number:
        case FieldType::Money: {
            bool ok = v.metaType().id() != QMetaType::QString;
            const double d = v.metaType() == QMetaType::fromType<Money>()
                                 ? v.value<Money>().toDouble()
                                 : v.toDouble(&ok);
            if (!ok)
                throw StoreError(
                    QStringLiteral("'%1' não é um valor numérico válido.").arg(v.toString()));
            stored = d;
            break;
        }
        default:
            // Fields of other types are passed to the engine's toStore as given.
            stored = engine.toStore(*f, v);
        }
        parts << valueComparison(*f, t.op, stored, engine, binds);
    }
    // An empty term list gives empty SQL text with no binds.
    return {parts.join(QStringLiteral(" AND ")), binds, fields};
}

// Writes terms as filter text joined by " and ". Dates are written as quoted dd/MM/yyyy, strings
// and nulls are quoted, and other values use their toString. Field names are written as they
// stand.
QString filterText(const QList<FilterTerm> &terms)
{
    QStringList parts;
    for (const FilterTerm &t : terms) {
        QString value;
        if (t.value.metaType().id() == QMetaType::QDate)
            value = quoteFilterLiteral(t.value.toDate().toString(QStringLiteral("dd/MM/yyyy")));
        else if (t.value.metaType().id() == QMetaType::QString || t.value.isNull())
            value = quoteFilterLiteral(t.value.toString());
        else
            value = t.value.toString();
        // startsWith is written as "= 'value*'", which build() reads back as a prefix match.
        if (t.op == FilterTerm::startsWith) {
            parts << t.field + QStringLiteral(" = ") + quoteFilterLiteral(t.value.toString() + '*');
            continue;
        }
        parts << t.field + ' ' + t.op + ' ' + value;
    }
    return parts.join(QStringLiteral(" and "));
}

// Embedded single quotes are doubled, matching the Lexer's rule: O'Brien becomes 'O''Brien'.
QString quoteFilterLiteral(const QString &value)
{
    QString v = value;
    v.replace('\'', QLatin1String("''"));
    return '\'' + v + '\'';
}

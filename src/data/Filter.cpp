#include "Filter.h"
#include "Engine.h"
#include "StoreError.h"

#include <QDate>
#include <QLocale>

namespace
{

struct Token {
    enum Kind { End, Ident, String, Number, Op, LParen, RParen } kind = End;
    QString text;
};

class Lexer
{
public:
    explicit Lexer(const QString &s) : m_s(s) {}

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
        if (c == '\'' || c == '"')
            return quoted(c, Token::String);
        if (c == '[') {
            const int close = m_s.indexOf(']', m_i);
            if (close < 0)
                fail();
            Token t{Token::Ident, m_s.mid(m_i + 1, close - m_i - 1)};
            m_i = close + 1;
            return t;
        }
        if (c == '<' || c == '>' || c == '=') {
            QString op(c);
            ++m_i;
            if (m_i < m_s.size() && (m_s[m_i] == '=' || (c == '<' && m_s[m_i] == '>')))
                op += m_s[m_i++];
            return {Token::Op, op};
        }
        if (c.isDigit() ||
            ((c == '-' || c == '+') && m_i + 1 < m_s.size() && m_s[m_i + 1].isDigit())) {
            const int start = m_i++;
            while (m_i < m_s.size() && (m_s[m_i].isDigit() || m_s[m_i] == '.' || m_s[m_i] == ','))
                ++m_i;
            return {Token::Number, m_s.mid(start, m_i - start)};
        }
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

    [[noreturn]] void fail() const
    {
        throw StoreError(QStringLiteral("Expressão de filtro inválida: %1").arg(m_s));
    }

private:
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
    int m_i = 0;
};

class Parser
{
public:
    Parser(const QString &text, const TableDef &t, const Engine &e) : m_lex(text), m_t(t), m_e(e)
    {
        advance();
    }

    SqlCondition parse()
    {
        QString sql = expr();
        if (m_tok.kind != Token::End)
            m_lex.fail();
        return {sql, m_binds};
    }

private:
    void advance() { m_tok = m_lex.next(); }

    bool isWord(const char *w) const
    {
        return m_tok.kind == Token::Ident &&
               m_tok.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }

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

    QString comparison()
    {
        if (m_tok.kind != Token::Ident && m_tok.kind != Token::String)
            m_lex.fail();
        const FieldDef *f = m_t.field(m_tok.text);
        if (!f)
            throw StoreError(QStringLiteral("Campo '%1' não encontrado na tabela %2.")
                                 .arg(m_tok.text, m_t.fileName));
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
        const bool text = f.type == FieldType::Alpha || f.type == FieldType::Memo;
        QString raw = lit.text;
        if (text && raw.endsWith('*') && op == QLatin1String("=")) {
            raw.chop(1);
            if (raw.isEmpty())
                return QStringLiteral("1=1");
            m_binds << raw;
            // substr counts characters, QString counts UTF-16 units.
            return QStringLiteral("substr(%1, 1, %2) = ?")
                .arg(col)
                .arg(QStringView(raw).toUcs4().size());
        }
        if (raw.isEmpty() && lit.kind == Token::String) {
            // A blank value: equal only to blank fields, lower than every other value.
            if (op == QLatin1String("="))
                return col + QStringLiteral(" IS NULL");
            if (op == QLatin1String("<>") || op == QLatin1String(">"))
                return col + QStringLiteral(" IS NOT NULL");
            if (op == QLatin1String(">="))
                return QStringLiteral("1=1");
            return QStringLiteral("1=0");
        }
        QString cmp;
        if (text && op != QLatin1String("=") && op != QLatin1String("<>")) {
            // Text is ordered as the views sort it: by its key, ties by the exact text.
            cmp = '(' + m_e.foldedExpression(f) + ',' + col + QStringLiteral(") ") + op +
                  QStringLiteral(" (?,?)");
            m_binds << ptFold(raw) << raw;
        } else {
            cmp = col + ' ' + op + QStringLiteral(" ?");
            m_binds << literal(f, raw);
        }
        if (op == QLatin1String("<") || op == QLatin1String("<=") || op == QLatin1String("<>"))
            return '(' + col + QStringLiteral(" IS NULL OR ") + cmp + ')';
        return cmp;
    }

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
    QVariantList m_binds;
};

} // namespace

SqlCondition parseFilter(const QString &text, const TableDef &table, const Engine &engine)
{
    if (text.trimmed().isEmpty())
        return {};
    return Parser(text, table, engine).parse();
}

QString quoteFilterLiteral(const QString &value)
{
    QString v = value;
    v.replace('\'', QLatin1String("''"));
    return '\'' + v + '\'';
}

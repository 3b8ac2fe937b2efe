/*
 * Parses, edits and rebuilds libpq keyword=value connection strings as an ordered list of pairs.
 * parse tokenizes the text into Params, keeping order and duplicates. value and set read and
 * change a key with the last-one-wins rule. format writes the pairs back through quote, which uses
 * the same quoting that parse reads.
 */
#include "ConnInfo.h"

namespace ConnInfo
{

namespace
{

// libpq splits on the C locale's blanks.
bool blank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f';
}

} // namespace

std::optional<Params> parse(const QString &text, QString *erro)
{
    auto falha = [erro](const QString &motivo) -> std::optional<Params> {
        if (erro)
            *erro = motivo;
        return std::nullopt;
    };
    // The trimmed copy only serves the URI check; parsing walks the original text, whose leading
    // blanks the loop skips.
    const QString t = text.trimmed();
    if (t.startsWith(QLatin1String("postgresql://")) || t.startsWith(QLatin1String("postgres://")))
        return falha(QStringLiteral("endereço no formato URI"));
    Params params;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (true) {
        while (i < n && blank(text[i]))
            ++i;
        if (i >= n)
            break;
        QString key;
        // The key ends at "=" or a blank, so "host = srv" parses as well as "host=srv".
        while (i < n && text[i] != u'=' && !blank(text[i]))
            key += text[i++];
        while (i < n && blank(text[i]))
            ++i;
        // "host srv" fails here: after the key "host" the next character is 's', not "=".
        if (i >= n || text[i] != u'=')
            return falha(QStringLiteral("falta \"=\" depois de \"%1\"").arg(key));
        if (key.isEmpty())
            return falha(QStringLiteral("falta o nome antes de \"=\""));
        ++i;
        while (i < n && blank(text[i]))
            ++i;
        QString value;
        // Inside quotes a backslash keeps the next character literally: 'loja 1' gives loja 1,
        // 'it\'s' gives it's, and '' gives an empty value.
        if (i < n && text[i] == u'\'') {
            ++i;
            bool fechou = false;
            while (i < n) {
                if (text[i] == u'\\') {
                    if (++i < n)
                        value += text[i++];
                    continue;
                }
                if (text[i] == u'\'') {
                    ++i;
                    fechou = true;
                    break;
                }
                value += text[i++];
            }
            if (!fechou)
                return falha(QStringLiteral("aspas sem fechamento em \"%1\"").arg(key));
        } else {
            // An unquoted value runs to the next blank, and a quote inside it stays as a plain
            // character: dbname=a'b gives a'b.
            while (i < n && !blank(text[i])) {
                if (text[i] == u'\\') {
                    if (++i < n)
                        value += text[i++];
                    continue;
                }
                value += text[i++];
            }
        }
        params.append({key, value});
    }
    return params;
}

QString quote(const QString &value)
{
    bool precisa = value.isEmpty();
    for (const QChar c : value)
        precisa = precisa || blank(c) || c == u'\'' || c == u'\\' || c == u'=';
    if (!precisa)
        return value;
    QString out = QStringLiteral("'");
    for (const QChar c : value) {
        if (c == u'\'' || c == u'\\')
            out += u'\\';
        out += c;
    }
    return out + u'\'';
}

QString format(const Params &params)
{
    QStringList parts;
    for (const Param &p : params)
        parts << p.key + u'=' + quote(p.value);
    return parts.join(u' ');
}

QString value(const Params &params, const QString &key)
{
    // As libpq does, the last one given wins.
    QString v;
    // A key given twice keeps the later value; a missing key gives an empty string.
    for (const Param &p : params)
        if (p.key == key)
            v = p.value;
    return v;
}

void set(Params &params, const QString &key, const QString &value)
{
    qsizetype first = -1;
    // Walking from the end, each earlier match removes the one kept before it, leaving only the
    // first occurrence. With [host=a, port=1, host=b] and key host, index 2 goes and first ends at
    // 0. Removing a higher index never shifts the ones still to visit.
    for (qsizetype i = params.size() - 1; i >= 0; --i) {
        if (params[i].key != key)
            continue;
        if (first >= 0)
            params.removeAt(first);
        first = i;
    }
    // An empty value removes the key entirely, so libpq falls back to its default.
    if (value.isEmpty()) {
        if (first >= 0)
            params.removeAt(first);
        return;
    }
    // Updating at the first occurrence keeps the keyword in its original place in the string.
    if (first >= 0)
        params[first].value = value;
    else
        params.append({key, value});
}

} // namespace ConnInfo

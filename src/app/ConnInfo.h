#pragma once

#include <QList>
#include <QString>

#include <optional>

// libpq connection strings ("host=srv port=5432 dbname='loja 1'"), as the "dados/servidor"
// setting holds them: read and written by libpq's own rules, keywords in their order, the ones
// the program does not know kept as they were.
namespace ConnInfo
{

struct Param {
    QString key;
    QString value;
    bool operator==(const Param &o) const = default;
};
using Params = QList<Param>;

// The keyword=value pairs; nothing when the text is not a connection string (a URI, an
// unterminated quote, a keyword without "="), with the reason in `erro`.
std::optional<Params> parse(const QString &text, QString *erro = nullptr);

// A value as libpq reads it back: single quotes, with \ before ' and \, when it is empty or
// holds blanks, quotes, backslashes or "=".
QString quote(const QString &value);
QString format(const Params &params);

QString value(const Params &params, const QString &key);
// Replaces the value of `key` in place, appends it when missing, removes it when empty.
void set(Params &params, const QString &key, const QString &value);

} // namespace ConnInfo

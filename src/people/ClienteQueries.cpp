/*
 * Sets and opens a literal, anywhere-in-name search of tbCliente names.
 */
#include "ClienteQueries.h"

#include "Query.h"

namespace ClienteQueries
{

void nomesContendo(Query &query, const QString &texto)
{
    QString literal = texto;
    // "!" is doubled first so the escapes added for "%" and "_" are not doubled again; "a_b"
    // becomes "a!_b".
    literal.replace(QLatin1Char('!'), QLatin1String("!!"))
        .replace(QLatin1Char('%'), QLatin1String("!%"))
        .replace(QLatin1Char('_'), QLatin1String("!_"));
    query.close();
    query.setSql(QStringLiteral("select Nome from tbCliente where Nome like :nome escape '!' "
                                "order by Nome"));
    query.bind(QStringLiteral("nome"), QLatin1Char('%') + literal + QLatin1Char('%'));
    query.open();
}

} // namespace ClienteQueries

/*
 * Runs the per-day sales query, totals its rows and computes the commission in integer arithmetic.
 * vendasPorDia must open the query before total reads its rows. comissao then works from that
 * Money total and a percentage.
 */
#include "ComissaoStore.h"

#include "Query.h"

#include <cmath>

namespace ComissaoStore
{

void vendasPorDia(Query &query, const QString &vendedor, const QDate &de, const QDate &ate)
{
    // A reused query could otherwise keep the last statement's rows or bound values.
    query.close();
    query.clearBinds();
    // Amounts are stored rounded to ten-thousandths: summed as whole ten-thousandths they add
    // up exactly.
    query.setSql(
        QStringLiteral("select Data, Enviado, sum(round(Valor * 10000)) / 10000.0 as TotalVenda"
                       " from tbControle where Status = :status and Data between :de and :ate"
                       " and Enviado = :vendedor group by Data, Enviado order by Data"));
    query.bind(QStringLiteral("status"), QStringLiteral("Pedido de Venda"));
    query.bind(QStringLiteral("de"), de);
    query.bind(QStringLiteral("ate"), ate);
    query.bind(QStringLiteral("vendedor"), vendedor);
    query.open();
}

Money total(const DataSet &vendas)
{
    Money soma;
    for (int i = 0; i < vendas.recordCount(); ++i)
        soma += Money::fromVariant(vendas.valueAt(i, QStringLiteral("TotalVenda")));
    return soma;
}

Money comissao(const Money &total, double percentual)
{
    // total in ten-thousandths × percentage in ten-thousandths / 10^8 gives cents.
    const __int128 pct = __int128(std::llround(percentual * 10000.0));
    const __int128 produto = __int128(total.units()) * pct;
    const __int128 divisor = 100000000;
    // Integer division truncates toward zero. For 1% of 0,49: units 4900 × pct 10000 = 49000000,
    // which gives 0 cents with a remainder of 49000000. Twice that is below 10^8, so the result
    // stays 0.
    __int128 centavos = produto / divisor;
    const __int128 resto = produto % divisor;
    // The remainder takes the sign of the product, so its magnitude is compared and the rounding
    // step follows that sign.
    if (2 * (resto < 0 ? -resto : resto) >= divisor)
        centavos += produto < 0 ? -1 : 1;
    // Cents back to ten-thousandths, the unit Money holds.
    const __int128 unidades = centavos * 100;
    if (unidades > Money::MaxUnits || unidades < -Money::MaxUnits)
        return Money::fromDouble(double(unidades) / Money::Scale); // throws MoneyOverflow
    return Money::fromUnits(qint64(unidades));
}

} // namespace ComissaoStore

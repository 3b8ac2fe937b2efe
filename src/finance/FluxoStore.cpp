/*
 * Runs the cash flow's statements on a query owned by the caller. Each time it closes the query,
 * clears the old binds, sets the statement and binds the period before opening. total() and
 * porDia() then read the rows back, summing the amounts as Money, overall and per day.
 */
#include "FluxoStore.h"

#include "Fields.h"
#include "Query.h"

namespace F = Fields::tbreceber;

namespace FluxoStore
{

namespace
{

// Only the table name is put into the statement text, and the two callers pass fixed names; the
// dates are bound.
void pagos(Query &query, const QString &tabela, const QDate &de, const QDate &ate)
{
    query.close();
    query.clearBinds();
    // BETWEEN includes both ends of the period.
    query.setSql(QStringLiteral("select Fantasia, DataPagamento, Valordocumento from %1\n"
                                " where DataPagamento between :de and :ate"
                                " order by DataPagamento")
                     .arg(tabela));
    query.bind(QStringLiteral("de"), de);
    query.bind(QStringLiteral("ate"), ate);
    query.open();
}

} // namespace

void entradas(Query &query, const QDate &de, const QDate &ate)
{
    pagos(query, QStringLiteral("tbreceber"), de, ate);
}

void saidas(Query &query, const QDate &de, const QDate &ate)
{
    pagos(query, QStringLiteral("tbpagar"), de, ate);
}

void formasPagamento(Query &query, const QDate &de, const QDate &ate)
{
    query.close();
    query.clearBinds();
    // Amounts are stored rounded to ten-thousandths: summed as whole ten-thousandths they add
    // up exactly.
    query.setSql(QStringLiteral(
        "select FormaDePagamento, sum(round(Valor * 10000)) / 10000.0 as Total from tbControle"
        " where Status = :status\n"
        "and Datadevolucao between :de and :ate"
        " group by FormaDePagamento order by Total desc"));
    // Only rows with this status are counted.
    query.bind(QStringLiteral("status"), QStringLiteral("Pedido de Venda"));
    query.bind(QStringLiteral("de"), de);
    query.bind(QStringLiteral("ate"), ate);
    query.open();
}

Money total(const DataSet &contas)
{
    Money soma;
    for (int i = 0; i < contas.recordCount(); ++i)
        soma += Money::fromVariant(contas.valueAt(i, F::Valordocumento));
    return soma;
}

QList<Dia> porDia(const DataSet &entradas, const DataSet &saidas, const QDate &de, const QDate &ate)
{
    QList<Dia> dias;
    // An invalid date or a reversed period gives an empty list.
    if (!de.isValid() || !ate.isValid() || ate < de)
        return dias;
    // One Dia per day, both ends included: when de equals ate, there is one entry.
    for (QDate d = de; d <= ate; d = d.addDays(1))
        dias.append(Dia{d, {}, {}, {}});
    auto soma = [&](const DataSet &contas, Money Dia::*onde) {
        for (int i = 0; i < contas.recordCount(); ++i) {
            const QDate d = contas.valueAt(i, F::DataPagamento).toDate();
            // Rows outside the period are skipped, which keeps the index below in range. A blank
            // date is skipped too, since it compares earlier than any date.
            if (d < de || d > ate)
                continue;
            // The row's day offset from the start is its index; a payment on de goes to dias[0].
            dias[int(de.daysTo(d))].*onde +=
                Money::fromVariant(contas.valueAt(i, F::Valordocumento));
        }
    };
    soma(entradas, &Dia::entradas);
    soma(saidas, &Dia::saidas);
    Money saldo;
    for (Dia &dia : dias) {
        // The balance carries across days: in 100 and out 30 gives 70, then out 50 the next day
        // gives 20.
        saldo += dia.entradas - dia.saidas;
        dia.saldo = saldo;
    }
    return dias;
}

} // namespace FluxoStore

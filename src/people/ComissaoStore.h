#pragma once

#include "Money.h"

#include <QDate>
#include <QString>

class DataSet;
class Query;

// The commission report's query and arithmetic.
namespace ComissaoStore
{

// One line per day of the confirmed sales ("Pedido de Venda") of the salesperson whose
// Nome_OS is `vendedor`, with Data in the period (both ends included): Data, Enviado and
// TotalVenda, the day's sum of Valor added up in ten-thousandths, so it is exact. The name
// and the dates are bound, never written into the statement.
void vendasPorDia(Query &query, const QString &vendedor, const QDate &de, const QDate &ate);

// Exact sum of TotalVenda over the lines.
Money total(const DataSet &vendas);

// Commission on `total` at `percentual` percent: the percentage read to four decimals, the
// product rounded once to cents, half away from zero (5% of 350,40 is 17,52; 2,5% of 0,20
// is 0,01).
Money comissao(const Money &total, double percentual);

} // namespace ComissaoStore

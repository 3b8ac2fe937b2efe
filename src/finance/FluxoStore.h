#pragma once

#include "Money.h"

#include <QDate>
#include <QList>

class DataSet;
class Query;

// The cash flow's queries over a period: what came in (tbreceber) and went out (tbpagar) by
// payment date, and the sales by payment form by return date (tbControle). Both ends of the
// period are included; the dates are bound, never written into the statement.
namespace FluxoStore
{

// Fantasia, DataPagamento, Valordocumento of the received entries, by payment date.
void entradas(Query &query, const QDate &de, const QDate &ate);
// The same of the paid bills.
void saidas(Query &query, const QDate &de, const QDate &ate);
// FormaDePagamento and Total of the sales ("Pedido de Venda") whose Datadevolucao lies in
// the period, largest total first. Each total is added up in ten-thousandths, so it is exact.
void formasPagamento(Query &query, const QDate &de, const QDate &ate);

// Exact sum of the amounts (Valordocumento) of the entries or bills read.
Money total(const DataSet &contas);

// Money in and out on each day of the period, and the balance at the end of each day.
struct Dia {
    QDate data;
    Money entradas;
    Money saidas;
    Money saldo; // running: from the first day of the period to the end of this one
};
QList<Dia> porDia(const DataSet &entradas, const DataSet &saidas, const QDate &de,
                  const QDate &ate);

} // namespace FluxoStore

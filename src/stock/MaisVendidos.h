#pragma once

#include <QString>

#include <memory>

class Database;
class Query;
class Report;

// The best sellers over the items of confirmed sales ("Pedido de Venda"), each result row
// with the columns codigo, Descrição, QtdVendida and ValorTotal, most sold first.
namespace MaisVendidos
{

// Per product code: the quantities summed, the greatest description, the line values summed
// (added in ten-thousandths, so exactly).
std::unique_ptr<Query> porQuantidade(Database &db);
// Per description, value and code: the number of sale lines, only where there are at least
// `minimo`; ValorTotal is the line value.
std::unique_ptr<Query> porLinhas(Database &db, int minimo);

// The list over one of the above: `titulo` on top, `cabecalhoValor` over the fourth column.
std::unique_ptr<Report> relatorio(Query *linhas, const QString &titulo,
                                  const QString &cabecalhoValor);

} // namespace MaisVendidos

#pragma once

#include <QString>

#include <memory>

class DataSet;
class Report;

// The cash flow's two previews, over the window's queries as they stand.
namespace FluxoRelatorio
{

// "Entradas": the received entries, A4 portrait in two columns, summed at the end. The
// period goes into lblDe and lblAte as typed.
std::unique_ptr<Report> entradas(DataSet &entradas, const QString &de, const QString &ate);
// "Saídas": the paid bills, A4 portrait, rules between the columns; lblTotal takes the
// window's total text.
std::unique_ptr<Report> saidas(DataSet &saidas, const QString &de, const QString &ate,
                               const QString &total);

} // namespace FluxoRelatorio

#pragma once

#include <QImage>

#include <memory>

class Report;
class Table;

// The list reports of the receivables and payables windows, over the rows of the window's
// view as it stands (filter and order included), printed even when empty.
namespace ContasRelatorio
{

// "Entradas": Letter landscape, thin rules between the columns, the total at the end.
std::unique_ptr<Report> entradas(Table &receber);
// "SAÍDAS": A4 portrait, the total at the end, the fixed picture at the foot of every page.
std::unique_ptr<Report> saidas(Table &pagar);
// The picture at the foot of the payables list.
QImage rodapeSaidas();

} // namespace ContasRelatorio

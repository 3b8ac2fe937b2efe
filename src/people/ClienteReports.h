#pragma once

#include <memory>

class Report;
class Table;

namespace ClienteReports
{

// The customer card of the current row ("&Imprimir"), A4 portrait.
std::unique_ptr<Report> ficha(Table &clientes);
// One line per customer in view, the period range included ("Imprimir lista"), A4 landscape,
// headed once on the first page.
std::unique_ptr<Report> lista(Table &clientes);

} // namespace ClienteReports

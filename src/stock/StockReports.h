#pragma once

#include "Report.h"

#include <functional>
#include <memory>

class DataSet;

// The printed lists of the product registry, laid out over its product rows exactly as the
// registry holds them (order and date range included).
namespace StockReports
{

using LineHook = std::function<void(DataSet &)>;

// "Relatório Ridovid": stock per product at purchase price, with the item and value totals.
// beforeLine runs before each product line (the registry refreshes that product's stock).
std::unique_ptr<Report> relatorioRidovid(DataSet *produtos, LineHook beforeLine = {});

// "Lista de Preços": code, name, reference and sale price, with the number of lines.
std::unique_ptr<Report> listaPrecos(DataSet *produtos, LineHook beforeLine = {});

// "Relatorios de Reposições": the arrivals of a period; the total is the text the
// replenishment window shows under its list.
std::unique_ptr<Report> relatorioReposicoes(DataSet *reposicoes, const QString &total);

} // namespace StockReports

// The entries report "Entrada de Produtos" of the registry's "Consulta" tab. The two sums are
// texts handed over by the registry, shown as the registry last computed them.
class TFormRelatorioEntrada
{
public:
    explicit TFormRelatorioEntrada(DataSet *produtos);

    Report &report() { return *m_report; }
    // Under the first "Total": the purchase-value sum exactly as the registry's panel shows it.
    void setValorCompra(const QString &text);
    // Under the second "Total": the sale-value sum.
    void setValorVenda(const QString &text);

private:
    std::unique_ptr<Report> m_report;
};

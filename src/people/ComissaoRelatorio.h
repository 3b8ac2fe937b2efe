#pragma once

#include "Money.h"

#include <QString>

#include <memory>

class DataSet;
class Report;

// "Relatório de Zoziru / Comissões": one salesperson's sales per day over a period, the
// number of lines, the commission and the grand total.
namespace ComissaoRelatorio
{

struct Textos {
    QString de, ate; // the period as typed
    QString nome;    // the salesperson's full name
    Money comissao;
};

std::unique_ptr<Report> relatorio(DataSet &vendas, const Textos &textos);

} // namespace ComissaoRelatorio

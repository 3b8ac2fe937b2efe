#pragma once

#include "FluxoStore.h"

#include <QDate>
#include <QList>

class QChart;

// The cash flow's chart: for each day of the period, money in ("entradas") and money out
// ("saidas") as bars and the running balance ("saldo") as a line; the legend carries the
// period's totals.
namespace FluxoGrafico
{

// A chart of more days than this would be bars too thin to read and slow to draw.
inline constexpr int kMaxDias = 366;

// Replaces what the chart shows with the days of the period from `de` to `ate` (none when
// the period is longer than kMaxDias: the title says so).
void preenche(QChart &chart, const QList<FluxoStore::Dia> &dias, const QDate &de, const QDate &ate,
              const Money &entradas, const Money &saidas);

} // namespace FluxoGrafico

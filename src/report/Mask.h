#pragma once

#include "Money.h"

#include <QString>
#include <QVariant>

// Display masks in the FormatFloat notation the layouts are written in ("#####0.00",
// "###,###,##0.00", "00000", "R$ #####0.00", "0.00;(0.00);zero"), always with the
// Brazilian decimal comma and thousands point, whatever the machine's locale.
namespace ReportFormat {

QString formatNumber(double value, const QString &mask);
// Exact for money: the four stored decimals are rounded in decimal, never in binary.
QString formatMoney(Money value, const QString &mask);
// "R$ 1.234,56": the currency display of money fields without a mask.
QString currency(Money value);
// A value as a report shows it: numbers through the mask (or plainly, with the decimal
// comma), dates as dd/mm/yyyy, times as hh:mm:ss. moneyField marks a money column, shown as
// currency when no mask is given.
QString display(const QVariant &value, const QString &mask, bool moneyField = false);

}

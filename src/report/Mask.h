#pragma once

#include <QString>
#include <QVariant>

// How a report shows a value: through the shared Brazilian formats (src/ui/Formats.h),
// whatever the value's type (a computed value may be an int, a double or Money).
namespace ReportFormat
{

// Numbers through the display mask (or plainly, with the decimal comma), dates as
// dd/mm/yyyy, times as hh:mm:ss; moneyField marks a money column, shown as currency when
// no mask is given.
QString display(const QVariant &value, const QString &mask, bool moneyField = false);

} // namespace ReportFormat

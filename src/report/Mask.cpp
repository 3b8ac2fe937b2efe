/*
 * Turns one report value into its display text, choosing the shared format by the value's runtime
 * type. Money, dates, times, numbers and other values each take their own path; a money column
 * also shows plain numbers as currency.
 */
#include "Mask.h"

#include "Formats.h"
#include "Money.h"

namespace ReportFormat
{

QString display(const QVariant &value, const QString &mask, bool moneyField)
{
    // Invalid and null values both show as empty text.
    if (!value.isValid() || value.isNull())
        return QString();
    // Money is a custom type with no fixed QMetaType id, so it is tested before the switch.
    if (value.metaType() == QMetaType::fromType<Money>()) {
        const Money m = value.value<Money>();
        return mask.isEmpty() ? Formats::currency(m) : Formats::formatMoney(m, mask);
    }
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return Formats::date(value.toDate());
    case QMetaType::QTime:
        return Formats::time(value.toTime(), true);
    case QMetaType::QDateTime:
        return Formats::dateTime(value.toDateTime());
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        // An int or double read from a money column is converted to Money, so it shows like a real
        // Money value.
        if (moneyField) {
            const Money m = Money::fromVariant(value);
            return mask.isEmpty() ? Formats::currency(m) : Formats::formatMoney(m, mask);
        }
        return Formats::formatFloat(value.toDouble(), mask);
    default:
        return value.toString();
    }
}

} // namespace ReportFormat

#pragma once

#include "Money.h"
#include "Schema.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTime>
#include <QVariant>

#include <optional>

// Brazilian presentation of numbers, money and dates, the same on every machine: decimal
// comma, thousands point, day/month/year. Nothing here reads the machine's locale.
namespace Formats
{

// Makes pt_BR the program's default QLocale (main and tests call it once at start).
void installBrazilianLocale();
QLocale brazil();

// A number through a display mask written in the original notation ("#####0.00",
// "###,###,##0.00", "00000", "R$ #####0.00", "#,##0.00;-#,##0.00;zero"):
// '0' a digit always shown, '#' a digit shown when significant, '.' the decimal
// separator (shown as a comma), ',' anywhere in the integer part asks for thousands
// points, quoted text and other characters literal, ';' sections for positive, negative
// and zero. Rounds half away from zero. An empty mask gives the general format ("1234,5").
QString formatFloat(double value, const QString &mask);
// The same on an exact amount: no binary rounding on the way.
QString formatMoney(const Money &value, const QString &mask);

// "1.234,56": thousands point, two decimals (the "%n" format).
QString number(double value, int decimals = 2);
QString number(const Money &value, int decimals = 2);
// "R$ 1.234,56"; negatives "-R$ 1.234,56".
QString currency(const Money &value);
QString currency(double value);
// General format of a double: shortest text, decimal comma, no thousands ("1234,5").
QString general(double value);

// "dd/mm/yyyy"; an invalid or null date gives "".
QString date(const QDate &d);
// "hh:mm" or "hh:mm:ss".
QString time(const QTime &t, bool seconds = false);
QString dateTime(const QDateTime &dt);

// Typed amounts, read by Typed (src/data): "1.234,56", "12,5", "R$ 10,00", "-3"; "12.5" is
// refused (a point only groups thousands). nullopt when blank or bad; Typed tells why.
std::optional<Money> parseMoney(const QString &text);
std::optional<double> parseNumber(const QString &text);
// "dd/mm/yyyy" (blanks of a masked entry allowed: "5 /3 /2024"), "d/m/yyyy"; an invalid
// date when blank or not a real date.
QDate parseDate(const QString &text);
QTime parseTime(const QString &text);
// True when the text holds no digit at all (an untouched masked entry "  /  /    ").
bool isBlankEntry(const QString &text);

// The text a field's value shows in a grid or an unfocused edit: dates dd/mm/yyyy, numbers
// through the mask, money fields as currency when no mask is given, blank as "".
QString displayText(const QVariant &value, const FieldDef *field, const QString &mask = {});
// The text a focused edit shows for the value: no thousands points, the decimals and the
// leading zeros of the mask ("00006" for "00000").
QString editText(const QVariant &value, const FieldDef *field, const QString &mask = {});
// The value to store in a field for a text typed by the operator: dates and times parsed
// (blank gives NULL), numbers parsed ("1.234,56", "1.500"), text as typed ("" gives NULL).
// A text that does not parse is returned as typed, so that the post refuses it by name.
QVariant fieldValue(const QString &text, const FieldDef *field);
// Number of decimals a display mask shows at most (-1 when it has no decimal part).
int maskDecimals(const QString &mask);

} // namespace Formats

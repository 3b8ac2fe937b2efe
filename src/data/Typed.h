#pragma once

#include "Money.h"
#include "Schema.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <optional>

// What the operator types, read one way for the whole program (table layer, binders,
// formats and windows), so that what is shown is always what is stored.
//
// Numbers follow Brazilian usage: "," is the decimal mark and "." only groups thousands,
// in groups of three ("1.500" is fifteen hundred, "1.234.567,89"). A point that cannot be a
// thousands point ("2.5", "1.50", "12.3456") is refused, never guessed: 2,5 is typed "2,5".
// A sign may lead; "R$" and spaces are ignored. Dates are dd/mm/yyyy.
namespace Typed
{

template <typename T> struct Result {
    std::optional<T> value; // set when the text was read
    bool blank = false;     // nothing typed (no digit at all)
    QString error;          // why the text was refused, for the operator

    bool ok() const { return value.has_value(); }
    explicit operator bool() const { return ok(); }
};

// Typed amounts are limited to what a shop can mean and the store holds exactly.
inline constexpr qint64 MaxTypedMoneyUnits = 99999999999999; // 9.999.999.999,9999
// Quantities of an item: up to 999.999 with at most three decimals.
inline constexpr double MaxQuantity = 999999.0;
inline constexpr int QuantityDecimals = 3;

Result<double> number(const QString &text);
// Exact amount, rounded half away from zero to four decimals; refused beyond `limit`
// (in ten-thousandths, either sign).
Result<Money> money(const QString &text, qint64 limit = MaxTypedMoneyUnits);
// A quantity of goods: greater than zero, at most MaxQuantity and QuantityDecimals decimals.
Result<double> quantity(const QString &text);
// "dd/mm/yyyy" (blanks of a masked entry allowed: "5 /3 /2024"), "d/m/yyyy".
Result<QDate> date(const QString &text);
// "hh:mm" or "hh:mm:ss".
Result<QTime> time(const QString &text);

// True when the text holds no digit or letter at all (an untouched masked entry).
bool isBlank(const QString &text);

// The message that refuses `text` for a field of that kind ("Valor inválido para o campo
// 'VrVenda': ..."); empty when the text reads as a value of the field (or is blank).
QString refusal(const FieldDef &field, const QString &text);

} // namespace Typed

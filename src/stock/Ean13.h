#pragma once

#include <QString>

// Making an EAN-13 code from the number the operator types: up to ten digits are taken as
// a whole number and zero-filled to twelve, twelve characters are taken as typed, and the
// check digit is appended.
namespace Ean13
{

enum class Outcome { Generated, WrongLength, ConversionError };

struct Result {
    Outcome outcome = Outcome::WrongLength;
    QString dataPart; // the twelve digits
    int checkDigit = -1;
    QString code;  // the thirteen digits
    QString error; // text of the conversion error
};

Result generate(const QString &typed);

// The check digit of twelve characters; -1 with *error set when one is not a digit.
int checkDigit(const QString &twelve, QString *error = nullptr);

// The conversion error for a text that is not a whole number.
QString conversionError(const QString &text);

} // namespace Ean13

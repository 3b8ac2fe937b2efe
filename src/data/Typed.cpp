/*
 * Reads text typed by the operator as numbers, amounts of money, quantities, dates and times, each
 * returned as a Result that holds a value, is marked blank, or carries a Portuguese message for
 * the operator. Numbers go through one private parser that strips the currency mark, spaces and
 * mask blanks, takes the sign, checks the comma and thousands points and splits the digits.
 * number, money and quantity build on it, with quantity reading the text again to count its
 * decimals. refusal picks the reader that fits a field's type and wraps its message with the field
 * name.
 */
#include "Typed.h"

#include <cmath>

namespace Typed
{
namespace
{

// A typed number split into its parts, digits only.
struct Decimal {
    bool negative = false;
    // Integer digits with thousands points and leading zeros gone, never empty ("0" at least);
    // fracDigits keeps every digit after the comma, trailing zeros included, and may be empty.
    QString intDigits;
    QString fracDigits;
};

QString badNumber(const QString &text)
{
    return QStringLiteral("\"%1\" não é um número válido. Use a vírgula para os decimais e o "
                          "ponto só para separar os milhares (exemplo: 1.234,56).")
        .arg(text.trimmed());
}

bool allDigits(const QString &s)
{
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// Thousands points only between groups of three digits: "1.234.567".
bool groupedDigits(const QString &s)
{
    // "1.234.567" splits into "1", "234" and "567" and passes, while "12.3456" fails on its last
    // group of four digits.
    const QStringList groups = s.split(QLatin1Char('.'));
    // "0.125" is no thousands grouping: a grouped number starts with a significant digit.
    if (groups.first().isEmpty() || groups.first().size() > 3 || !allDigits(groups.first()) ||
        groups.first().startsWith(QLatin1Char('0')))
        return false;
    for (int i = 1; i < groups.size(); ++i)
        if (groups[i].size() != 3 || !allDigits(groups[i]))
            return false;
    return true;
}

template <typename T> Result<T> refused(const QString &error)
{
    Result<T> r;
    r.error = error;
    return r;
}

template <typename T> Result<T> blankResult()
{
    Result<T> r;
    r.blank = true;
    return r;
}

// Returns blank when nothing but currency mark, spaces or mask blanks was typed, refused when the
// layout is wrong, and otherwise the split digits.
Result<Decimal> decimal(const QString &input)
{
    QString t = input.trimmed();
    // These removals run before the sign test, so "R$ -5" reads as minus five, while "5-" fails
    // the digit checks.
    t.remove(QStringLiteral("R$"));
    t.remove(QLatin1Char(' '));
    t.remove(QChar(0xA0));
    t.remove(QLatin1Char('_')); // the blank of a masked entry
    if (t.isEmpty())
        return blankResult<Decimal>();
    Decimal d;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        d.negative = t.startsWith(QLatin1Char('-'));
        t.remove(0, 1);
    }
    // Only the first comma splits the text; a second one lands in fracPart and fails the digit
    // check, so "1,2,3" is refused.
    const int comma = int(t.indexOf(QLatin1Char(',')));
    QString intPart = comma >= 0 ? t.left(comma) : t;
    const QString fracPart = comma >= 0 ? t.mid(comma + 1) : QString();
    if (!allDigits(fracPart))
        return refused<Decimal>(badNumber(input));
    if (intPart.contains(QLatin1Char('.'))) {
        if (!groupedDigits(intPart))
            return refused<Decimal>(badNumber(input));
        intPart.remove(QLatin1Char('.'));
    } else if (!allDigits(intPart)) {
        return refused<Decimal>(badNumber(input));
    }
    // A lone "-" or "," ends here, because both parts are empty.
    if (intPart.isEmpty() && fracPart.isEmpty())
        return refused<Decimal>(badNumber(input));
    // Leading zeros carry nothing ("01" is the quantity one).
    int z = 0;
    // The loop stops one short of the end, so "000" keeps "0" and "007" becomes "7".
    while (z < intPart.size() - 1 && intPart[z] == QLatin1Char('0'))
        ++z;
    d.intDigits = intPart.mid(z);
    if (d.intDigits.isEmpty())
        d.intDigits = QStringLiteral("0");
    d.fracDigits = fracPart;
    Result<Decimal> r;
    r.value = d;
    return r;
}

double toDouble(const Decimal &d)
{
    const QString c = d.intDigits + QLatin1Char('.') +
                      (d.fracDigits.isEmpty() ? QStringLiteral("0") : d.fracDigits);
    const double v = c.toDouble();
    return d.negative ? -v : v;
}

} // namespace

bool isBlank(const QString &text)
{
    for (QChar c : text)
        if (c.isDigit() || c.isLetter())
            return false;
    return true;
}

Result<double> number(const QString &text)
{
    const auto d = decimal(text);
    if (!d) {
        Result<double> r;
        r.blank = d.blank;
        r.error = d.error;
        return r;
    }
    const double v = toDouble(*d.value);
    // A long enough run of digits overflows to infinity, which is refused rather than stored.
    if (!std::isfinite(v))
        return refused<double>(badNumber(text));
    Result<double> r;
    r.value = v;
    return r;
}

Result<Money> money(const QString &text, qint64 limit)
{
    const auto d = decimal(text);
    if (!d) {
        Result<Money> r;
        r.blank = d.blank;
        r.error = d.error;
        return r;
    }
    const Money max = Money::fromUnits(limit);
    const QString tooLarge =
        QStringLiteral("O valor \"%1\" passa do limite de %2.").arg(text.trimmed(), max.toString());
    // 18 digits of reais would not fit in ten-thousandths.
    if (d.value->intDigits.size() > 14)
        return refused<Money>(tooLarge);
    qint64 units = d.value->intDigits.toLongLong() * Money::Scale;
    // Half away from zero at the fourth decimal.
    const QString frac = d.value->fracDigits.left(5).leftJustified(5, QLatin1Char('0'));
    // The fifth decimal decides the rounding: "0,12345" gives 12345, then (12345+5)/10 = 1235
    // units, and "0,99995" gives 10000, a whole unit carried. Rounding works on the magnitude
    // before the sign is applied, so it goes away from zero for negatives too.
    units += (frac.toLongLong() + 5) / 10;
    // Only the magnitude is compared, so the limit holds for both signs.
    if (units > limit)
        return refused<Money>(tooLarge);
    Result<Money> r;
    r.value = Money::fromUnits(d.value->negative ? -units : units);
    return r;
}

Result<double> quantity(const QString &text)
{
    auto r = number(text);
    if (!r)
        return r;
    const QString shown = text.trimmed();
    if (*r.value <= 0)
        return refused<double>(
            QStringLiteral("A quantidade \"%1\" deve ser maior que zero.").arg(shown));
    if (*r.value > MaxQuantity)
        return refused<double>(
            QStringLiteral("A quantidade \"%1\" passa do limite de 999.999.").arg(shown));
    // Read again because number keeps only the double; it cannot fail, since number accepted the
    // same text. Trailing zeros are dropped, so "2,5000" counts one decimal.
    const auto d = decimal(text);
    QString frac = d.value->fracDigits;
    while (frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    if (frac.size() > QuantityDecimals)
        return refused<double>(
            QStringLiteral("A quantidade \"%1\" tem mais de três casas decimais.").arg(shown));
    return r;
}

Result<QDate> date(const QString &text)
{
    if (isBlank(text))
        return blankResult<QDate>();
    const QString bad =
        QStringLiteral("\"%1\" não é uma data válida (dia/mês/ano, exemplo: 05/03/2024).")
            .arg(text.trimmed());
    QString t = text;
    t.remove(QLatin1Char(' '));
    t.remove(QLatin1Char('_'));
    const QStringList parts = t.split(QLatin1Char('/'));
    // The year must have exactly four digits, so "5/3/24" is refused. QDate then refuses
    // impossible days such as 31/02.
    if (parts.size() != 3 || parts[2].size() != 4 || !allDigits(parts[0] + parts[1] + parts[2]) ||
        parts[0].isEmpty() || parts[1].isEmpty())
        return refused<QDate>(bad);
    const QDate d(parts[2].toInt(), parts[1].toInt(), parts[0].toInt());
    if (!d.isValid())
        return refused<QDate>(bad);
    Result<QDate> r;
    r.value = d;
    return r;
}

Result<QTime> time(const QString &text)
{
    if (isBlank(text))
        return blankResult<QTime>();
    const QString bad =
        QStringLiteral("\"%1\" não é uma hora válida (exemplo: 09:30).").arg(text.trimmed());
    QString t = text;
    t.remove(QLatin1Char(' '));
    t.remove(QLatin1Char('_'));
    const QStringList parts = t.split(QLatin1Char(':'));
    // Two or three parts, each non-empty and all digits; QTime refuses values out of range such as
    // 24:00 or 09:60.
    if (parts.size() < 2 || parts.size() > 3)
        return refused<QTime>(bad);
    for (const QString &p : parts)
        if (p.isEmpty() || !allDigits(p))
            return refused<QTime>(bad);
    const QTime tm(parts[0].toInt(), parts[1].toInt(), parts.size() == 3 ? parts[2].toInt() : 0);
    if (!tm.isValid())
        return refused<QTime>(bad);
    Result<QTime> r;
    r.value = tm;
    return r;
}

QString refusal(const FieldDef &f, const QString &text)
{
    const QString s = text.trimmed();
    QString why;
    switch (f.type) {
    case FieldType::Money:
        why = money(s).error;
        break;
    case FieldType::Number:
        why = number(s).error;
        break;
    case FieldType::Long:
    case FieldType::AutoInc: {
        const auto n = number(s);
        why = n.error;
        if (n && (*n.value != std::trunc(*n.value) || std::fabs(*n.value) > 2147483647.0))
            why = QStringLiteral("\"%1\" não é um número inteiro aceito.").arg(s);
        break;
    }
    case FieldType::Date: {
        const auto d = date(s);
        why = d.error;
        // An ISO date such as "2024-03-05" is also accepted for date fields.
        if (!d && !d.blank && QDate::fromString(s, Qt::ISODate).isValid())
            why.clear();
        break;
    }
    case FieldType::Time:
        why = time(s).error;
        break;
    default:
        break;
    }
    // Blank text leaves every reader's error empty, so a blank entry is never refused here; types
    // without a case are never refused either.
    if (why.isEmpty())
        return QString();
    return QStringLiteral("Valor inválido para o campo '%1': %2").arg(f.name, why);
}

} // namespace Typed

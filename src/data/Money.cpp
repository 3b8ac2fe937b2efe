/*
 * Implements Money's conversions, arithmetic and formatting on integer ten-thousandths. Doubles,
 * variants and typed text become units. checked, fromDouble and times throw MoneyOverflow for
 * results beyond ±MaxUnits through overflow(). Rounding to cents and to printed decimals uses
 * integer arithmetic, with halves going away from zero.
 */
#include "Money.h"
#include "StoreError.h"
#include "Typed.h"

#include <cmath>

namespace
{
[[noreturn]] void overflow()
{
    throw MoneyOverflow(QStringLiteral("Valor fora do limite: o resultado passa de R$ %1.")
                            .arg(Money::fromUnits(Money::MaxUnits).toString()));
}
} // namespace

Money Money::checked(qint64 units)
{
    // The range is symmetric, so negating any value it admits stays in range.
    if (units > MaxUnits || units < -MaxUnits)
        overflow();
    return fromUnits(units);
}

Money Money::fromDouble(double value)
{
    // Rounds to the nearest ten-thousandth before the range check; NaN or infinity fails isfinite
    // and throws as an overflow.
    const double units = std::round(value * Scale);
    if (!std::isfinite(units) || std::fabs(units) > double(MaxUnits))
        overflow();
    return fromUnits(qint64(units));
}

Money Money::fromVariant(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (value.metaType() == QMetaType::fromType<Money>())
        return value.value<Money>();
    if (value.metaType().id() == QMetaType::QString) {
        // A blank text is zero, as null is; any other text must parse as an amount within
        // MaxUnits, or the parser's error is thrown.
        if (Typed::isBlank(value.toString()))
            return {};
        const auto r = Typed::money(value.toString(), MaxUnits);
        if (!r)
            throw StoreError(r.error);
        return *r.value;
    }
    bool ok = false;
    const double d = value.toDouble(&ok);
    if (!ok)
        throw StoreError(QStringLiteral("\"%1\" não é um valor.").arg(value.toString()));
    return fromDouble(d);
}

std::optional<Money> Money::parse(const QString &text)
{
    return Typed::money(text, MaxUnits).value;
}

Money Money::times(double quantity) const
{
    // Quantities are short decimals (2,5); multiply in long double to keep the product exact.
    const long double v =
        std::roundl(static_cast<long double>(m_units) * static_cast<long double>(quantity));
    if (!std::isfinite(v) || std::fabs(v) > static_cast<long double>(MaxUnits))
        overflow();
    return fromUnits(qint64(v));
}

Money Money::roundedToCents() const
{
    // The step is 100 units, one cent. Truncating division keeps the sign in the remainder. For
    // example, 12350 units gives q 123 and r 50, and since 2·50 ≥ 100, q moves to 124: 1,2350
    // becomes 1,24, and -1,2350 becomes -1,24.
    const qint64 step = Scale / 100;
    qint64 q = m_units / step;
    qint64 r = m_units % step;
    if (2 * std::llabs(r) >= step)
        q += (m_units < 0 ? -1 : 1);
    return fromUnits(q * step);
}

QString Money::toString(int decimals, bool thousands) const
{
    qint64 scaleDiv = Scale;
    for (int i = 0; i < decimals && i < 4; ++i)
        scaleDiv /= 10;
    qint64 abs = std::llabs(m_units);
    qint64 q = abs / scaleDiv;
    // Rounds the magnitude half up and adds the sign back afterwards, so halves go away from zero.
    // For example, 12345678 units with two decimals gives q 123457, printed as 1.234,57.
    if (2 * (abs % scaleDiv) >= scaleDiv && scaleDiv > 1)
        ++q;
    qint64 pow = 1;
    for (int i = 0; i < decimals; ++i)
        pow *= 10;
    QString intDigits = QString::number(q / pow);
    if (thousands) {
        for (int i = intDigits.size() - 3; i > 0; i -= 3)
            intDigits.insert(i, '.');
    }
    QString result = intDigits;
    if (decimals > 0)
        result += ',' + QString::number(q % pow).rightJustified(decimals, '0');
    // A negative amount that rounds to zero prints without a sign, as 0,00.
    if (m_units < 0 && q != 0)
        result.prepend('-');
    return result;
}

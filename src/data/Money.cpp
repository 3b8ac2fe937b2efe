#include "Money.h"

#include <cmath>

Money Money::fromDouble(double value)
{
    return fromUnits(qint64(std::llround(value * Scale)));
}

Money Money::fromVariant(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (value.canConvert<Money>() && value.metaType() == QMetaType::fromType<Money>())
        return value.value<Money>();
    if (value.metaType().id() == QMetaType::QString) {
        auto parsed = parse(value.toString());
        return parsed ? *parsed : Money();
    }
    return fromDouble(value.toDouble());
}

std::optional<Money> Money::parse(const QString &input)
{
    QString text = input.trimmed();
    text.remove(QStringLiteral("R$"));
    text.remove(QChar(' '));
    text.remove(QChar(0xA0));
    if (text.isEmpty())
        return std::nullopt;
    bool negative = false;
    if (text.startsWith('-')) {
        negative = true;
        text.remove(0, 1);
    } else if (text.startsWith('+')) {
        text.remove(0, 1);
    }
    QString intPart;
    QString fracPart;
    if (text.contains(',')) {
        const int comma = text.lastIndexOf(',');
        intPart = text.left(comma);
        fracPart = text.mid(comma + 1);
        intPart.remove('.');
    } else if (text.count('.') == 1
               && (text.section('.', 1).size() != 3 || text.section('.', 0, 0).isEmpty()
                   || text.section('.', 0, 0) == QLatin1String("0"))) {
        // "12.5" typed with a point as decimal separator.
        intPart = text.section('.', 0, 0);
        fracPart = text.section('.', 1);
    } else {
        intPart = text;
        intPart.remove('.');
    }
    if (intPart.isEmpty())
        intPart = QStringLiteral("0");
    for (QChar c : QString(intPart + fracPart))
        if (!c.isDigit())
            return std::nullopt;
    if (intPart.size() > 14)
        return std::nullopt;
    qint64 units = intPart.toLongLong() * Scale;
    // Round the fraction half away from zero at the fourth decimal.
    QString frac = fracPart.left(5).leftJustified(5, '0');
    qint64 f = frac.toLongLong();
    units += (f + 5) / 10;
    return fromUnits(negative ? -units : units);
}

Money Money::times(double quantity) const
{
    // Quantities are short decimals (2,5); multiply in long double to keep the product exact.
    long double v = static_cast<long double>(m_units) * static_cast<long double>(quantity);
    return fromUnits(qint64(std::llroundl(v)));
}

Money Money::roundedToCents() const
{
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
    if (m_units < 0 && q != 0)
        result.prepend('-');
    return result;
}

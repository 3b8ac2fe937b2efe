#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>

// An amount in reais held exactly as ten-thousandths, so that totals never drift.
class Money
{
public:
    static constexpr qint64 Scale = 10000;

    constexpr Money() = default;
    static constexpr Money fromUnits(qint64 units) { Money m; m.m_units = units; return m; }
    static Money fromDouble(double value);
    static Money fromVariant(const QVariant &value);
    // Parses "1.234,56", "1234,56", "-5", "R$ 10,00"; also accepts a plain "12.5".
    static std::optional<Money> parse(const QString &text);

    qint64 units() const { return m_units; }
    double toDouble() const { return double(m_units) / Scale; }
    bool isZero() const { return m_units == 0; }

    // Quantity times price, rounded half away from zero to four decimals.
    Money times(double quantity) const;
    Money roundedToCents() const;

    // "1.234,56" with two decimals, minus sign for negatives.
    QString toString(int decimals = 2, bool thousands = true) const;

    friend constexpr Money operator+(Money a, Money b) { return fromUnits(a.m_units + b.m_units); }
    friend constexpr Money operator-(Money a, Money b) { return fromUnits(a.m_units - b.m_units); }
    friend constexpr Money operator-(Money a) { return fromUnits(-a.m_units); }
    Money &operator+=(Money o) { m_units += o.m_units; return *this; }
    Money &operator-=(Money o) { m_units -= o.m_units; return *this; }
    friend constexpr auto operator<=>(Money a, Money b) = default;

private:
    qint64 m_units = 0;
};

Q_DECLARE_METATYPE(Money)

#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>

// An amount in reais held exactly as ten-thousandths, so that totals never drift.
// Amounts stay within what the store's columns hold exactly (2^53 ten-thousandths, about
// R$ 900 billion); arithmetic that would leave that range throws MoneyOverflow instead of
// wrapping.
class Money
{
public:
    static constexpr qint64 Scale = 10000;
    static constexpr qint64 MaxUnits = (qint64(1) << 53) - 1;

    constexpr Money() = default;
    static constexpr Money fromUnits(qint64 units)
    {
        Money m;
        m.m_units = units;
        return m;
    }
    // Throws MoneyOverflow for an amount out of range (or not a number).
    static Money fromDouble(double value);
    // A number, a Money, or a text as the operator types it ("1.234,56"); null is zero.
    // Throws StoreError for a text that is not an amount: nothing is derived from it.
    static Money fromVariant(const QVariant &value);
    // "1.234,56", "1234,56", "-5", "R$ 10,00" (see Typed::money); nullopt when not an amount.
    static std::optional<Money> parse(const QString &text);

    qint64 units() const { return m_units; }
    double toDouble() const { return double(m_units) / Scale; }
    bool isZero() const { return m_units == 0; }

    // Quantity times price, rounded half away from zero to four decimals.
    Money times(double quantity) const;
    Money roundedToCents() const;

    // "1.234,56" with two decimals, minus sign for negatives.
    QString toString(int decimals = 2, bool thousands = true) const;

    friend Money operator+(Money a, Money b) { return checked(a.m_units + b.m_units); }
    friend Money operator-(Money a, Money b) { return checked(a.m_units - b.m_units); }
    friend constexpr Money operator-(Money a) { return fromUnits(-a.m_units); }
    Money &operator+=(Money o) { return *this = *this + o; }
    Money &operator-=(Money o) { return *this = *this - o; }
    friend constexpr auto operator<=>(Money a, Money b) = default;

private:
    // Both operands are within MaxUnits, so the raw sum cannot wrap; only the range is checked.
    static Money checked(qint64 units);
    qint64 m_units = 0;
};

Q_DECLARE_METATYPE(Money)

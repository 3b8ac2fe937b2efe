#include "Mask.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cmath>
#include <cstdio>

namespace ReportFormat {
namespace {

// A non-negative decimal number as digit strings.
struct Decimal
{
    QString intDigits;    // no leading zeros; empty for zero
    QString fracDigits;   // as many as known
    bool isZero() const
    {
        for (QChar c : intDigits + fracDigits)
            if (c != '0')
                return false;
        return true;
    }
};

QString stripLeadingZeros(QString s)
{
    int i = 0;
    while (i < s.size() && s[i] == '0')
        ++i;
    return s.mid(i);
}

// Rounds half away from zero to `decimals` fraction digits.
Decimal rounded(Decimal d, int decimals)
{
    QString frac = d.fracDigits;
    if (frac.size() <= decimals) {
        d.fracDigits = frac.leftJustified(decimals, '0');
        return d;
    }
    const bool up = frac[decimals] >= '5';
    QString all = d.intDigits + frac.left(decimals);
    if (up) {
        int i = all.size() - 1;
        while (i >= 0 && all[i] == '9') {
            all[i] = '0';
            --i;
        }
        if (i < 0)
            all.prepend('1');
        else
            all[i] = QChar(all[i].unicode() + 1);
    }
    d.intDigits = stripLeadingZeros(all.left(all.size() - decimals));
    d.fracDigits = all.right(decimals);
    return d;
}

Decimal fromDouble(double v)
{
    // Fifteen significant digits, as the original formatter kept them.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
    const QString s = QString::fromLatin1(buf);
    const int e = s.indexOf('e');
    QString mantissa = s.left(e);
    mantissa.remove('.');
    const int exponent = s.mid(e + 1).toInt();
    Decimal d;
    const int point = exponent + 1;   // digits before the decimal point
    if (point <= 0) {
        d.fracDigits = QString(-point, '0') + mantissa;
    } else if (point >= mantissa.size()) {
        d.intDigits = mantissa + QString(point - mantissa.size(), '0');
    } else {
        d.intDigits = mantissa.left(point);
        d.fracDigits = mantissa.mid(point);
    }
    d.intDigits = stripLeadingZeros(d.intDigits);
    while (d.fracDigits.endsWith('0'))
        d.fracDigits.chop(1);
    return d;
}

Decimal fromMoney(Money m)
{
    qint64 u = m.units();
    if (u < 0)
        u = -u;
    Decimal d;
    d.intDigits = stripLeadingZeros(QString::number(u / Money::Scale));
    d.fracDigits = QString::number(u % Money::Scale).rightJustified(4, '0');
    return d;
}

QStringList sections(const QString &mask)
{
    QStringList out;
    QString cur;
    QChar quote;
    for (QChar c : mask) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            cur += c;
        } else if (c == '"' || c == '\'') {
            quote = c;
            cur += c;
        } else if (c == ';') {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    out << cur;
    return out;
}

// One token of a format section.
struct Token
{
    enum Kind { Zero, Hash, Point, Literal } kind;
    QString text;
};

QString applySection(const QString &section, const Decimal &value, bool minus)
{
    QList<Token> tokens;
    bool thousands = false;
    bool seenPoint = false;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == '"' || c == '\'') {
            const int end = section.indexOf(c, i + 1);
            const QString lit = end < 0 ? section.mid(i + 1) : section.mid(i + 1, end - i - 1);
            tokens.append(Token{Token::Literal, lit});
            i = end < 0 ? section.size() : end;
        } else if (c == '0') {
            tokens.append(Token{Token::Zero, QString()});
        } else if (c == '#') {
            tokens.append(Token{Token::Hash, QString()});
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
            tokens.append(Token{Token::Point, QString()});
        } else if (c == ',') {
            thousands = true;
        } else {
            tokens.append(Token{Token::Literal, QString(c)});
        }
    }

    // Placeholders before and after the point, and how many of them are forced.
    int intPlaces = 0, minInt = 0, fracPlaces = 0, minFrac = 0;
    bool afterPoint = false, firstZeroSeen = false;
    for (const Token &t : tokens) {
        if (t.kind == Token::Point) {
            afterPoint = true;
        } else if (t.kind == Token::Zero || t.kind == Token::Hash) {
            if (afterPoint) {
                ++fracPlaces;
                if (t.kind == Token::Zero)
                    minFrac = fracPlaces;
            } else {
                ++intPlaces;
                if (t.kind == Token::Zero)
                    firstZeroSeen = true;
                if (firstZeroSeen)
                    ++minInt;
            }
        }
    }
    if (intPlaces == 0 && fracPlaces == 0) {
        // A mask of literals only prints itself.
        QString out;
        for (const Token &t : tokens)
            out += t.kind == Token::Point ? QStringLiteral(",") : t.text;
        return out;
    }

    Decimal v = rounded(value, fracPlaces);
    if (v.isZero())
        minus = false;
    QString intDigits = v.intDigits;
    if (intDigits.size() < minInt)
        intDigits = intDigits.rightJustified(minInt, '0');
    QString frac = v.fracDigits;
    while (frac.size() > minFrac && frac.endsWith('0'))
        frac.chop(1);

    QString out;
    if (minus)
        out += '-';
    const int n = intDigits.size();
    int placeIndex = 0;   // integer placeholder being filled
    int emitted = 0;      // integer digits written so far
    int fracIndex = 0;
    auto emitDigit = [&](QChar d) {
        out += d;
        ++emitted;
        const int left = n - emitted;
        if (thousands && left > 0 && left % 3 == 0)
            out += '.';
    };
    for (const Token &t : tokens) {
        switch (t.kind) {
        case Token::Zero:
        case Token::Hash:
            if (placeIndex < intPlaces) {
                // The first placeholder takes the digits that have no place of their own.
                const int firstShown = intPlaces - n;   // placeholder of the first digit
                if (placeIndex == 0 && firstShown < 0) {
                    for (int k = 0; k <= -firstShown; ++k)
                        emitDigit(intDigits[k]);
                } else if (placeIndex >= firstShown) {
                    emitDigit(intDigits[placeIndex - firstShown]);
                }
                ++placeIndex;
            } else {
                if (fracIndex < frac.size())
                    out += frac[fracIndex];
                ++fracIndex;
            }
            break;
        case Token::Point:
            if (!frac.isEmpty())
                out += ',';
            break;
        case Token::Literal:
            out += t.text;
            break;
        }
    }
    return out;
}

QString applyMask(const Decimal &value, bool negative, const QString &mask)
{
    const QStringList parts = sections(mask);
    if (negative && parts.size() >= 2 && !parts[1].isEmpty())
        return applySection(parts[1], value, false);
    if (parts.size() >= 3 && !parts[2].isEmpty()) {
        int decimals = 0;
        bool after = false;
        for (QChar c : parts[0]) {
            if (c == '.')
                after = true;
            else if (after && (c == '0' || c == '#'))
                ++decimals;
        }
        if (rounded(value, decimals).isZero())
            return applySection(parts[2], value, false);
    }
    return applySection(parts[0], value, negative);
}

QString plain(const Decimal &d, bool negative)
{
    QString out = d.intDigits.isEmpty() ? QStringLiteral("0") : d.intDigits;
    if (!d.fracDigits.isEmpty())
        out += ',' + d.fracDigits;
    if (negative && !d.isZero())
        out.prepend('-');
    return out;
}

} // namespace

QString formatNumber(double value, const QString &mask)
{
    if (std::isnan(value) || std::isinf(value))
        return QString();
    const Decimal d = fromDouble(value);
    if (mask.isEmpty())
        return plain(d, value < 0);
    return applyMask(d, value < 0, mask);
}

QString formatMoney(Money value, const QString &mask)
{
    Decimal d = fromMoney(value);
    if (mask.isEmpty()) {
        while (d.fracDigits.endsWith('0'))
            d.fracDigits.chop(1);
        return plain(d, value.units() < 0);
    }
    return applyMask(d, value.units() < 0, mask);
}

QString currency(Money value)
{
    return formatMoney(value, QStringLiteral("R$ #,##0.00"));
}

QString display(const QVariant &value, const QString &mask, bool moneyField)
{
    if (!value.isValid() || value.isNull())
        return QString();
    const QMetaType type = value.metaType();
    if (type == QMetaType::fromType<Money>()) {
        const Money m = value.value<Money>();
        return mask.isEmpty() ? currency(m) : formatMoney(m, mask);
    }
    switch (type.id()) {
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("hh:mm:ss"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    case QMetaType::Double:
    case QMetaType::Float:
        if (moneyField) {
            const Money m = Money::fromDouble(value.toDouble());
            return mask.isEmpty() ? currency(m) : formatMoney(m, mask);
        }
        return formatNumber(value.toDouble(), mask);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        if (moneyField)
            return display(QVariant(value.toDouble()), mask, true);
        if (mask.isEmpty())
            return QString::number(value.toLongLong());
        return formatNumber(value.toDouble(), mask);
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return value.toString();
    }
}

} // namespace ReportFormat

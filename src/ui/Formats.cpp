/*
 * Turns values into Brazilian text (',' for the decimal point, '.' for thousands) and reads typed
 * text back through Typed. Numbers pass through the digit-text Decimal, so rounding follows the
 * decimal digits and not the binary value. A format mask has up to three ';' sections (value,
 * negative, zero). shapeOf measures a section and applySection writes the value through it, where
 * a ',' in the mask asks for thousands and '.' marks the point. displayText and editText choose a
 * formatter first by the variant's type, then by the field type.
 */
#include "Formats.h"
#include "Typed.h"

#include <QRegularExpression>

#include <cmath>

namespace
{

// A non-negative decimal held as digit text, so that masks round the way a reader expects.
struct Decimal {
    bool negative = false;
    QString intDigits;  // no leading zeros; empty for zero
    QString fracDigits; // no trailing zeros

    bool isZero() const { return intDigits.isEmpty() && fracDigits.isEmpty(); }

    // Zero is never negative after normalising, so "-0" is never written.
    void normalize()
    {
        int lead = 0;
        while (lead < intDigits.size() && intDigits[lead] == '0')
            ++lead;
        intDigits.remove(0, lead);
        while (!fracDigits.isEmpty() && fracDigits.back() == '0')
            fracDigits.chop(1);
        if (isZero())
            negative = false;
    }

    // Half away from zero at `decimals` places.
    void round(int decimals)
    {
        // Only the first dropped digit decides the rounding. For example, 9.995 at two places
        // rounds up, the carry gives "1000", and this splits as "10" and "00", which normalise to
        // 10.
        if (decimals < 0 || fracDigits.size() <= decimals)
            return;
        const bool up = fracDigits[decimals] >= '5';
        fracDigits.truncate(decimals);
        if (up) {
            QString all = intDigits + fracDigits;
            int i = int(all.size()) - 1;
            for (; i >= 0; --i) {
                if (all[i] == '9') {
                    all[i] = '0';
                } else {
                    all[i] = QChar(all[i].unicode() + 1);
                    break;
                }
            }
            if (i < 0)
                all.prepend('1');
            const int intLen = int(all.size()) - decimals;
            intDigits = all.left(intLen);
            fracDigits = all.mid(intLen);
        }
        normalize();
    }
};

// Non-finite values and zero give a zero Decimal. For example, 0.0012 prints as
// "1.20000000000000e-03", so the exponent is -3, intCount is -2, and the fraction becomes "0012".
Decimal fromDouble(double v)
{
    Decimal d;
    if (!std::isfinite(v) || v == 0)
        return d;
    d.negative = v < 0;
    // Fifteen significant digits, as the original's conversion kept: 1.005 reads 1.005.
    const QString e = QString::number(std::fabs(v), 'e', 14);
    const int ePos = int(e.indexOf('e'));
    QString digits = e.left(ePos);
    digits.remove('.');
    const int exponent = e.mid(ePos + 1).toInt();
    const int intCount = exponent + 1;
    if (intCount <= 0) {
        // The first significant digit lies to the right of the point, so zeros are padded before
        // it.
        d.fracDigits = QString(-intCount, '0') + digits;
    } else if (intCount >= digits.size()) {
        // The exponent reaches past the digits held, so the integer is padded with zeros.
        d.intDigits = digits + QString(intCount - digits.size(), '0');
    } else {
        d.intDigits = digits.left(intCount);
        d.fracDigits = digits.mid(intCount);
    }
    d.normalize();
    return d;
}

Decimal fromMoney(const Money &m)
{
    Decimal d;
    d.negative = m.units() < 0;
    const qint64 abs = m.units() < 0 ? -m.units() : m.units();
    d.intDigits = QString::number(abs / Money::Scale);
    // The remainder is padded on the left to four digits before its trailing zeros are dropped.
    d.fracDigits = QString::number(abs % Money::Scale).rightJustified(4, '0');
    d.normalize();
    return d;
}

// Splits a mask into its ';' sections, quotes respected.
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
        } else if (c == '\'' || c == '"') {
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

struct MaskShape {
    bool thousands = false;
    int minInt = 0; // digits always shown before the point
    int maxDec = 0; // placeholders after the point
    int minDec = 0; // '0's after the point, up to the last one
    bool hasPlaceholder = false;
};

// A '#' before the first integer '0' adds no required digit, but one after it does. For example,
// "#,##0.0#" gives thousands, minInt 1, maxDec 2 and minDec 1. Quoted text and ',' after the point
// are ignored.
MaskShape shapeOf(const QString &section)
{
    MaskShape s;
    bool afterPoint = false;
    bool seenZero = false;
    QChar quote;
    for (QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '0' || c == '#') {
            s.hasPlaceholder = true;
            if (afterPoint) {
                ++s.maxDec;
                if (c == '0')
                    s.minDec = s.maxDec;
            } else if (c == '0' || seenZero) {
                seenZero = true;
                ++s.minInt;
            }
        } else if (c == '.') {
            afterPoint = true;
        } else if (c == ',' && !afterPoint) {
            s.thousands = true;
        }
    }
    return s;
}

// For example, 1234.5 with "#,##0.00" gives four integer placeholders. Each takes one digit, with
// a point written after '1' because three digits remain. The fraction is padded to "50", giving
// "1.234,50".
QString applySection(const QString &section, Decimal d, bool withSign)
{
    const MaskShape shape = shapeOf(section);
    d.round(shape.maxDec);
    QString intDigits = d.intDigits;
    if (intDigits.size() < shape.minInt)
        intDigits = intDigits.rightJustified(shape.minInt, '0');
    QString frac = d.fracDigits;
    if (frac.size() < shape.minDec)
        frac = frac.leftJustified(shape.minDec, '0');

    // Integer placeholders receive the digits right-aligned; extra digits go to the first.
    int intPlaceholders = 0;
    {
        QChar quote;
        for (QChar c : section) {
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
                continue;
            }
            if (c == '\'' || c == '"')
                quote = c;
            else if (c == '.')
                break;
            else if (c == '0' || c == '#')
                ++intPlaceholders;
        }
    }
    // Map each integer digit to the placeholder it fills.
    QString out;
    // The sign is tested after rounding, so -0.001 with "0.00" prints "0,00" without a minus.
    if (withSign && !d.isZero())
        out += '-';
    int placeholder = 0;
    int emitted = 0; // digits of intDigits written so far
    bool afterPoint = false;
    int fracIndex = 0;
    bool pointWritten = false;
    QChar quote;
    auto writeDigits = [&](int count) {
        // Writes `count` digits of intDigits, with the thousands points between them.
        for (int k = 0; k < count; ++k) {
            out += intDigits[emitted];
            ++emitted;
            const int left = int(intDigits.size()) - emitted;
            // A thousands point follows a digit whenever the number of digits still to come is a
            // positive multiple of three.
            if (shape.thousands && left > 0 && left % 3 == 0)
                out += '.';
        }
    };
    for (QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                out += c;
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
        } else if ((c == '0' || c == '#') && !afterPoint) {
            // Digits for this placeholder: all the surplus on the first one.
            const int remainingPlaceholders = intPlaceholders - placeholder;
            const int remainingDigits = int(intDigits.size()) - emitted;
            int take = 0;
            // While digits outnumber the remaining placeholders, the first placeholder takes the
            // surplus. Otherwise a placeholder takes one digit only once the digits left match the
            // placeholders left. For example, 5 with "#,##0" is written by the final '0'.
            if (remainingDigits >= remainingPlaceholders)
                take = remainingDigits - remainingPlaceholders + 1;
            writeDigits(take);
            ++placeholder;
        } else if ((c == '0' || c == '#') && afterPoint) {
            // A fraction placeholder past the rounded, padded digits writes nothing. The comma
            // appears only before the first fraction digit, so a whole value under "0.##" shows no
            // comma.
            if (fracIndex < frac.size()) {
                if (!pointWritten) {
                    out += ',';
                    pointWritten = true;
                }
                out += frac[fracIndex];
            }
            ++fracIndex;
        } else if (c == '.' && !afterPoint) {
            afterPoint = true;
            // A mask with no integer placeholder still needs the integer digits shown.
            if (placeholder == 0 && emitted < intDigits.size())
                writeDigits(int(intDigits.size()) - emitted);
        } else if (c == ',') {
            // Thousands flag only.
        } else {
            // Any other unquoted character, such as "R$ ", is copied as written.
            out += c;
        }
    }
    return out;
}

} // namespace

namespace Formats
{

QLocale brazil()
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil);
}

void installBrazilianLocale()
{
    QLocale::setDefault(brazil());
}

// With no mask, Money prints every digit it holds and a double goes through general(). The zero
// section applies when rounding by the first section gives zero. The negative section receives the
// absolute value, so its own text must show the sign. For example, -0.004 with "0.00;(0.00);-"
// gives "-". An empty negative section falls back to the first section with '-'.
static QString formatDecimal(const Decimal &value, const QString &mask, double forGeneral,
                             bool exact)
{
    if (mask.isEmpty()) {
        if (exact) {
            Decimal d = value;
            QString s = d.intDigits.isEmpty() ? QStringLiteral("0") : d.intDigits;
            if (!d.fracDigits.isEmpty())
                s += ',' + d.fracDigits;
            return d.negative ? '-' + s : s;
        }
        return general(forGeneral);
    }
    const QStringList parts = sections(mask);
    // Sections decide on the value as rounded by the first one.
    Decimal rounded = value;
    rounded.round(shapeOf(parts[0]).maxDec);
    if (rounded.isZero() && parts.size() >= 3 && !parts[2].isEmpty())
        return applySection(parts[2], value, false);
    if (value.negative && parts.size() >= 2 && !parts[1].isEmpty()) {
        Decimal abs = value;
        abs.negative = false;
        return applySection(parts[1], abs, false);
    }
    return applySection(parts[0], value, value.negative);
}

QString formatFloat(double value, const QString &mask)
{
    return formatDecimal(fromDouble(value), mask, value, false);
}

QString formatMoney(const Money &value, const QString &mask)
{
    return formatDecimal(fromMoney(value), mask, value.toDouble(), true);
}

// For example, decimals 2 builds "#,##0.00", so 1234.5 gives "1.234,50". Zero or fewer decimals
// rounds to a whole number.
QString number(double value, int decimals)
{
    QString mask = QStringLiteral("#,##0");
    if (decimals > 0)
        mask += '.' + QString(decimals, '0');
    return formatFloat(value, mask);
}

QString number(const Money &value, int decimals)
{
    QString mask = QStringLiteral("#,##0");
    if (decimals > 0)
        mask += '.' + QString(decimals, '0');
    return formatMoney(value, mask);
}

QString currency(const Money &value)
{
    const QString n = number(value, 2);
    // The minus moves in front of the symbol: -1234.5 gives "-R$ 1.234,50".
    return n.startsWith('-') ? QStringLiteral("-R$ ") + n.mid(1) : QStringLiteral("R$ ") + n;
}

QString currency(double value)
{
    return currency(Money::fromDouble(value));
}

// Fifteen significant digits with no thousands points, so 0.1 + 0.2 gives "0,3". An integer part
// over fifteen digits uses Qt's 'g' form with ',' in place of '.'.
QString general(double value)
{
    if (!std::isfinite(value))
        return QString();
    Decimal d = fromDouble(value);
    if (d.intDigits.size() > 15)
        return QString::number(value, 'g', 15).replace('.', ',');
    QString s = d.intDigits.isEmpty() ? QStringLiteral("0") : d.intDigits;
    if (!d.fracDigits.isEmpty())
        s += ',' + d.fracDigits;
    return d.negative ? '-' + s : s;
}

QString date(const QDate &d)
{
    // Invalid dates and times give an empty string.
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString time(const QTime &t, bool seconds)
{
    if (!t.isValid())
        return QString();
    return t.toString(seconds ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm"));
}

QString dateTime(const QDateTime &dt)
{
    if (!dt.isValid())
        return QString();
    return date(dt.date()) + ' ' + time(dt.time(), true);
}

std::optional<Money> parseMoney(const QString &text)
{
    return Typed::money(text).value;
}

std::optional<double> parseNumber(const QString &text)
{
    return Typed::number(text).value;
}

bool isBlankEntry(const QString &text)
{
    return Typed::isBlank(text);
}

QDate parseDate(const QString &text)
{
    // A text Typed cannot read gives an invalid QDate, and parseTime likewise an invalid QTime.
    return Typed::date(text).value.value_or(QDate());
}

QTime parseTime(const QString &text)
{
    return Typed::time(text).value.value_or(QTime());
}

// Without a field the text is returned unchanged. A blank entry gives a null value, and text that
// cannot be read is returned as the same QString, so a caller can tell it was not converted. A
// Money field yields a double, not a Money.
QVariant fieldValue(const QString &text, const FieldDef *field)
{
    if (!field)
        return text;
    switch (field->type) {
    case FieldType::Date: {
        if (isBlankEntry(text))
            return QVariant();
        const QDate d = parseDate(text);
        return d.isValid() ? QVariant(d) : QVariant(text);
    }
    case FieldType::Time: {
        if (isBlankEntry(text))
            return QVariant();
        const QTime t = parseTime(text);
        return t.isValid() ? QVariant(t) : QVariant(text);
    }
    case FieldType::Number:
    case FieldType::Long:
    case FieldType::AutoInc: {
        if (isBlankEntry(text))
            return QVariant();
        const auto n = Typed::number(text);
        return n ? QVariant(*n.value) : QVariant(text);
    }
    case FieldType::Money: {
        if (isBlankEntry(text))
            return QVariant();
        const auto m = Typed::money(text);
        return m ? QVariant(m.value->toDouble()) : QVariant(text);
    }
    default:
        // For the remaining field types, an empty text becomes null.
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
}

int maskDecimals(const QString &mask)
{
    if (mask.isEmpty())
        return -1;
    const MaskShape s = shapeOf(sections(mask)[0]);
    // For example, "#,##0.00" gives 2. An empty mask, or one with no placeholder, gives -1.
    return s.hasPlaceholder ? s.maxDec : -1;
}

QString displayText(const QVariant &value, const FieldDef *field, const QString &mask)
{
    if (!value.isValid() || value.isNull())
        return QString();
    const FieldType type = field ? field->type : FieldType::Alpha;
    // The variant's own date, time and string types are handled before the field type is looked
    // at.
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return date(value.toDate());
    case QMetaType::QTime:
        return time(value.toTime(), true);
    case QMetaType::QDateTime:
        return dateTime(value.toDateTime());
    case QMetaType::QString: {
        if (type == FieldType::Alpha || type == FieldType::Memo || !field)
            return value.toString();
        // A text still held as typed shows as typed until it is read as a value.
        const QVariant read = fieldValue(value.toString(), field);
        if (read.metaType().id() == QMetaType::QString || read.isNull())
            return value.toString();
        // The value read is never a string here, so this second call ends in the branches below.
        return displayText(read, field, mask);
    }
    default:
        break;
    }
    // A Money value is formatted as money whatever the field type, and an empty mask shows it as
    // currency.
    if (value.metaType() == QMetaType::fromType<Money>()) {
        const Money m = value.value<Money>();
        return mask.isEmpty() ? currency(m) : formatMoney(m, mask);
    }
    switch (type) {
    case FieldType::Money: {
        const Money m = Money::fromVariant(value);
        return mask.isEmpty() ? currency(m) : formatMoney(m, mask);
    }
    case FieldType::Number:
    case FieldType::Long:
    case FieldType::AutoInc: {
        bool ok = false;
        const double d = value.toDouble(&ok);
        if (!ok)
            return value.toString();
        return formatFloat(d, mask);
    }
    case FieldType::Date:
        return date(value.toDate());
    case FieldType::Time:
        return time(value.toTime(), true);
    // Graphic fields never show text.
    case FieldType::Graphic:
        return QString();
    default:
        break;
    }
    // With no field, or an Alpha field, a double still takes the mask, or general() when there is
    // none.
    if (value.metaType().id() == QMetaType::Double && !mask.isEmpty())
        return formatFloat(value.toDouble(), mask);
    if (value.metaType().id() == QMetaType::Double)
        return general(value.toDouble());
    return value.toString();
}

// A code shown "00006" reads the same while it is edited: the digits the mask always shows
// before the point stay; only thousands points go.
static QString withLeadingZeros(const QString &text, const QString &mask)
{
    if (mask.isEmpty())
        return text;
    const int minInt = shapeOf(sections(mask)[0]).minInt;
    const int sign = text.startsWith('-') ? 1 : 0;
    int point = text.indexOf(',');
    if (point < 0)
        point = text.size();
    const int digits = point - sign;
    if (digits >= minInt)
        return text;
    // For example, mask "000.0" and text "-6,5" give sign 1 and one integer digit, producing
    // "-006,5".
    return text.left(sign) + QString(minInt - digits, '0') + text.mid(sign);
}

// Edit text has no thousands points. For example, a Number 1234.5 with "#,##0.00" gives "1234,50".
// A string that still holds typed text is returned as typed unless fieldValue can read it.
QString editText(const QVariant &value, const FieldDef *field, const QString &mask)
{
    if (!value.isValid() || value.isNull())
        return QString();
    const FieldType type = field ? field->type : FieldType::Alpha;
    if (value.metaType().id() == QMetaType::QString && type != FieldType::Alpha &&
        type != FieldType::Memo && field) {
        const QVariant read = fieldValue(value.toString(), field);
        if (read.metaType().id() == QMetaType::QString || read.isNull())
            return value.toString();
        return editText(read, field, mask);
    }
    if (type == FieldType::Money || type == FieldType::Number) {
        bool ok = false;
        const double d = value.metaType() == QMetaType::fromType<Money>()
                             ? value.value<Money>().toDouble()
                             : value.toDouble(&ok);
        if (value.metaType() != QMetaType::fromType<Money>() && !ok)
            return value.toString();
        const int decimals = maskDecimals(mask);
        // The mask's decimals set the fixed places. Money without them falls back to two places,
        // and Number to general().
        if (decimals > 0)
            return withLeadingZeros(formatFloat(d, QStringLiteral("0.") + QString(decimals, '0')),
                                    mask);
        if (type == FieldType::Money)
            return withLeadingZeros(formatFloat(d, QStringLiteral("0.00")), mask);
        return withLeadingZeros(general(d), mask);
    }
    if (type == FieldType::Long || type == FieldType::AutoInc)
        return withLeadingZeros(general(value.toDouble()), mask);
    // Times are edited without seconds, while displayText shows them.
    if (type == FieldType::Time)
        return time(value.toTime(), false);
    // Everything else edits as it displays, but with no mask.
    return displayText(value, field, QString());
}

} // namespace Formats

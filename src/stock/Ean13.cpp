#include "Ean13.h"

#include <limits>

namespace Ean13
{

QString conversionError(const QString &text)
{
    return QStringLiteral("'%1' não é um valor inteiro válido").arg(text);
}

namespace
{

// A signed 32-bit whole number as the original conversion read it: leading blanks, an
// optional sign, decimal digits and nothing else.
bool toInt32(const QString &text, qint32 &out)
{
    int i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i >= text.size())
        return false;
    qint64 v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        v = v * 10 + (text[i].unicode() - '0');
        if (v > qint64(std::numeric_limits<qint32>::max()) + 1)
            return false;
    }
    if (negative)
        v = -v;
    if (v > std::numeric_limits<qint32>::max() || v < std::numeric_limits<qint32>::min())
        return false;
    out = qint32(v);
    return true;
}

} // namespace

int checkDigit(const QString &d, QString *error)
{
    if (d.size() < 12) {
        if (error)
            *error = conversionError(d);
        return -1;
    }
    // Only the first twelve characters count (a negative number has a sign in front).
    int odd = 0, even = 0;
    for (int i = 0; i < 12; ++i) {
        if (d[i] < '0' || d[i] > '9') {
            if (error)
                *error = conversionError(d.mid(i, 1));
            return -1;
        }
        const int v = d[i].unicode() - '0';
        if (i % 2 == 0)
            odd += v;
        else
            even += v;
    }
    const int s = odd + 3 * even;
    return (10 - s % 10) % 10;
}

Result generate(const QString &typed)
{
    Result r;
    const int length = int(typed.size());
    if (length == 0 || length == 11) {
        r.outcome = Outcome::WrongLength;
        return r;
    }
    QString data;
    if (length <= 10) {
        qint32 v = 0;
        if (!toInt32(typed, v)) {
            r.outcome = Outcome::ConversionError;
            r.error = conversionError(typed);
            return r;
        }
        // "%.12d": twelve digits, and a minus sign in front of negative numbers.
        data = QString::number(qAbs(qint64(v))).rightJustified(12, '0');
        if (v < 0)
            data.prepend('-');
    } else {
        data = typed;
    }
    QString error;
    const int digit = checkDigit(data, &error);
    if (digit < 0) {
        r.outcome = Outcome::ConversionError;
        r.error = error;
        return r;
    }
    r.outcome = Outcome::Generated;
    r.dataPart = data;
    r.checkDigit = digit;
    r.code = data + QString::number(digit);
    return r;
}

} // namespace Ean13

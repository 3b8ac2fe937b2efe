/*
 * Helpers for the ".bck" layout: packing MS-DOS date and time, encoding names as code page 1252
 * with a UTF-8 fallback, turning local paths into archived drive-letter paths and back, naming
 * volumes, and matching Windows-style masks. The functions keep no state; decodeName reads what
 * encodeName writes by trying ASCII, then strict UTF-8, then code page 1252 byte by byte.
 */
#include "BackupFormat.h"

#include <QDir>
#include <QStringDecoder>

namespace BackupFormat
{

namespace
{

// Code page 1252 in 0x80..0x9F; zero where the page leaves the byte undefined.
constexpr char16_t cp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Returns the one byte for c, or -1 when the page cannot hold it. Characters below 0x80 return
// before the search, so the table's zero entries never match.
int cp1252Byte(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i)
        if (cp1252High[i] == c)
            return 0x80 + i;
    return -1;
}

// Recursive: a run of '*' is collapsed, then the rest of the mask is tried at each position from
// ni to the end. For "a*c" against "ABC", k=1 and k=2 are tried, and k=2 matches.
bool globMatch(const QString &mask, int mi, const QString &name, int ni)
{
    while (mi < mask.size()) {
        const QChar m = mask[mi];
        if (m == QLatin1Char('*')) {
            while (mi < mask.size() && mask[mi] == QLatin1Char('*'))
                ++mi;
            if (mi == mask.size())
                return true;
            for (int k = ni; k <= name.size(); ++k)
                if (globMatch(mask, mi, name, k))
                    return true;
            return false;
        }
        if (ni >= name.size())
            return false;
        if (m != QLatin1Char('?') && m.toLower() != name[ni].toLower())
            return false;
        ++mi;
        ++ni;
    }
    // Reaching the end of the mask is a match only when the name is used up too.
    return ni == name.size();
}

bool hasDrive(const QString &s)
{
    // Only an ASCII letter followed by a colon counts as a drive.
    return s.size() >= 2 && s[1] == QLatin1Char(':') && s[0].isLetter() && s[0].unicode() < 128;
}

} // namespace

QByteArray volumeMark(int volume)
{
    return volumePrefix() + QByteArray::number(volume % 1000).rightJustified(3, '0');
}

qint32 toDosDateTime(const QDateTime &when)
{
    // Converted to local time before clamping; an invalid time is stored as the earliest one.
    QDateTime t = when.toLocalTime();
    const QDateTime first(QDate(1980, 1, 1), QTime(0, 0));
    const QDateTime last(QDate(2107, 12, 31), QTime(23, 59, 58));
    if (!t.isValid() || t < first)
        t = first;
    else if (t > last)
        t = last;
    const QDate d = t.date();
    const QTime h = t.time();
    // Year minus 1980 goes in bits 9..15, month in bits 5..8, day in bits 0..4. Seconds are
    // halved, so 59 is stored as 29 and read back as 58.
    const quint32 date = quint32(d.year() - 1980) << 9 | quint32(d.month()) << 5 | quint32(d.day());
    const quint32 time =
        quint32(h.hour()) << 11 | quint32(h.minute()) << 5 | quint32(h.second() / 2);
    return qint32(date << 16 | time);
}

QDateTime fromDosDateTime(qint32 value)
{
    const quint32 v = quint32(value);
    const quint32 date = v >> 16, time = v & 0xFFFF;
    // A month or day of 0 makes the date invalid, and an invalid QDateTime is returned.
    const QDate d(int(date >> 9) + 1980, int(date >> 5 & 0x0F), int(date & 0x1F));
    const QTime h(int(time >> 11), int(time >> 5 & 0x3F), int(time & 0x1F) * 2);
    if (!d.isValid() || !h.isValid())
        return QDateTime();
    return QDateTime(d, h);
}

QByteArray encodeName(const QString &name)
{
    QByteArray out;
    out.reserve(name.size());
    for (QChar c : name) {
        const int b = cp1252Byte(c.unicode());
        // One character the page cannot hold sends the whole name to UTF-8, not just that
        // character.
        if (b < 0)
            return name.toUtf8();
        out.append(char(b));
    }
    return out;
}

QString decodeName(const QByteArray &bytes)
{
    bool ascii = true;
    for (char c : bytes)
        if (uchar(c) >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii)
        return QString::fromLatin1(bytes);
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString asUtf8 = utf8(bytes);
    // A code page 1252 name with high bytes usually fails strict UTF-8 and drops to the
    // byte-by-byte path below.
    if (!utf8.hasError())
        return asUtf8;
    QString out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        const uchar b = uchar(c);
        // Bytes 0xA0..0xFF, and the undefined ones whose table entry is zero, keep their own
        // value.
        const char16_t high = (b >= 0x80 && b < 0xA0) ? cp1252High[b - 0x80] : 0;
        out.append(QChar(high ? high : char16_t(b)));
    }
    return out;
}

QString archivedName(const QString &absolutePath)
{
    QString p = QDir::cleanPath(QDir::fromNativeSeparators(absolutePath));
    // A path without a drive gets "c:": "/home/ana/x.db" becomes "c:\home\ana\x.db".
    if (!hasDrive(p))
        p = QStringLiteral("c:") + (p.startsWith(QLatin1Char('/')) ? p : QLatin1Char('/') + p);
    p.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return p.toLower();
}

QString bareName(const QString &archived)
{
    // Cuts after the last backslash, slash or colon; if there is none, the whole string is kept.
    qsizetype cut = -1;
    for (qsizetype i = archived.size() - 1; i >= 0; --i) {
        const QChar c = archived[i];
        if (c == QLatin1Char('\\') || c == QLatin1Char('/') || c == QLatin1Char(':')) {
            cut = i;
            break;
        }
    }
    return archived.mid(cut + 1);
}

QString pathBelowDrive(const QString &archived)
{
    // Expects a three-character "c:\" prefix: "c:\dados\a.db" gives "dados/a.db".
    QString p = archived.mid(3);
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

QString localPath(const QString &archived)
{
    // Only the drive is dropped, so "c:\dados\a.db" gives "/dados/a.db".
    QString p = hasDrive(archived) ? archived.mid(2) : archived;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

bool isSafeRelativePath(const QString &relative)
{
    if (relative.isEmpty() || relative.contains(QChar(0)))
        return false;
    const QStringList parts = relative.split(QLatin1Char('/'));
    for (int i = 0; i < parts.size(); ++i) {
        const QString &part = parts[i];
        if (part == QLatin1String(".."))
            return false;
        // Empty inner parts are doubled separators; an empty or "." last part names no file.
        if (i == parts.size() - 1 && (part.isEmpty() || part == QLatin1String(".")))
            return false;
    }
    return true;
}

QString volumeName(const QString &archive, int volume)
{
    // Volume 1002 gives "002", the same name as volume 2.
    return volumeName(archive, QString::number(volume % 1000).rightJustified(3, QLatin1Char('0')));
}

QString volumeName(const QString &archive, const QString &digits)
{
    // The extension is whatever follows the last dot of the file name, as on Windows.
    const qsizetype slash = archive.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = archive.lastIndexOf(QLatin1Char('.'));
    // The dot counts only after the last '/': "pasta.v/copia" has no extension and becomes
    // "pasta.v/copia.002".
    const QString base = dot > slash ? archive.left(dot) : archive;
    return base + QLatin1Char('.') + digits;
}

bool maskMatches(const QString &mask, const QString &name)
{
    // For "*.*" against "LEIAME", the first match fails because there is no dot; the retry with
    // "*" then succeeds.
    if (globMatch(mask, 0, name, 0))
        return true;
    // "x*.*" also takes names without an extension, as the Windows listing does.
    return mask.endsWith(QLatin1String(".*")) && !name.contains(QLatin1Char('.')) &&
           globMatch(mask.chopped(2), 0, name, 0);
}

} // namespace BackupFormat

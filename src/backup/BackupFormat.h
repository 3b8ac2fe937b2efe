#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The pieces of the ".bck" archive layout that both directions and the tests share.
namespace BackupFormat
{

// A piece covers at most this many bytes of a file, and compresses into at most as many.
constexpr int PieceSize = 16384;
// Room kept at the end of a volume: one full piece, its length and 100 spare bytes.
constexpr int Headroom = 16484;
// Length integer and the 12 characters of "NEXT:DISKnnn".
constexpr int VolumeMarkSize = 16;
// Volume names keep three digits: a thousandth volume would take another volume's name.
constexpr int LastVolume = 999;

inline QByteArray segmentTag()
{
    return QByteArray("EC2\0", 4);
}
inline QByteArray fileListName()
{
    return QByteArrayLiteral("FILE:LIST");
}
inline QByteArray volumePrefix()
{
    return QByteArrayLiteral("NEXT:DISK");
}
// "NEXT:DISK002" for volume 2; only the last three digits are kept.
QByteArray volumeMark(int volume);

// MS-DOS date and time (date in the high 16 bits), local time, two-second resolution.
// Dates outside 1980..2107 are clamped to the nearest representable one.
qint32 toDosDateTime(const QDateTime &when);
// Invalid QDateTime when the fields are out of range.
QDateTime fromDosDateTime(qint32 value);

// Names are single-byte Windows text (code page 1252). A name with characters that page
// cannot hold is written as UTF-8 so it at least comes back whole here.
QByteArray encodeName(const QString &name);
QString decodeName(const QByteArray &bytes);

// The archived form of a file path: full path in lower case with a drive letter and
// backslashes, as the Windows installations write and read it ("c:\home\ana\x.db").
QString archivedName(const QString &absolutePath);
// The file name without any folder ("clientes.db" from "c:\dados\clientes.db").
QString bareName(const QString &archived);
// The path below the drive (from the fourth character on), with '/' separators.
QString pathBelowDrive(const QString &archived);
// The local path an archived name stands for when no target folder is given.
QString localPath(const QString &archived);
// False for names that would leave the folder they are written into ("..", empty parts).
bool isSafeRelativePath(const QString &relative);

// Volume n of an archive: the first volume's name with its extension replaced by the
// three digits of n ("copia.bck" -> "copia.002").
QString volumeName(const QString &archive, int volume);
QString volumeName(const QString &archive, const QString &digits);

// File masks as Windows reads them: '*' and '?', letter case ignored, "*.*" takes all.
bool maskMatches(const QString &mask, const QString &name);

} // namespace BackupFormat

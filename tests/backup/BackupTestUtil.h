/*
 * Builds fixtures for the archiver tests and reads archives back by a separate route. Seeded
 * generators give content that can be rebuilt later, either incompressible or compressible. The
 * file helpers write and read fixtures and can set a modification time, and ScriptedPrompter
 * answers volume prompts from a queue while recording each prompt and error. parseArchive moves
 * one cursor, a volume index and a position, through a list of volume buffers. It reads a header,
 * then entries made of a name, a date-time and segments of length-prefixed pieces, each segment
 * ending at a zero length. A NEXT:DISK name moves the cursor to the volume it numbers, a zero name
 * length ends the archive, and parseArchiveFiles gathers a first volume and its numbered siblings
 * for it.
 */
#pragma once

// Helpers for the archiver tests: file fixtures, a scripted volume prompter, and a reader of the
// archive layout written from the format's description alone, so that the tests check the
// bytes without going through the archiver's own reading code.

#include "TBackupFile.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRandomGenerator>
#include <QStringList>
#include <QtEndian>

#include <zlib.h>

namespace BackupTest
{

// The same size and seed always give the same bytes, so a test can rebuild the expected content
// instead of keeping a copy of it.
inline QByteArray randomBytes(qsizetype size, quint32 seed)
{
    QRandomGenerator g(seed);
    QByteArray out(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        out[i] = char(g.bounded(256));
    return out;
}

// Rows of a shop table: compresses well, as table files do.
inline QByteArray tableBytes(qsizetype size, quint32 seed)
{
    static const char *names[] = {"ARROZ TIPO 1 5KG",  "FEIJAO CARIOCA 1KG", "OLEO DE SOJA 900ML",
                                  "CAFE TORRADO 500G", "ACUCAR CRISTAL 2KG", "MACARRAO ESPAGUETE"};
    QRandomGenerator g(seed);
    QByteArray out;
    out.reserve(size + 128);
    // Each row is a 13-digit zero-padded code, a product name, 12 spaces, a price with two
    // decimals right-aligned in 10 columns, a date and a newline. Rows repeat until the size is
    // reached, and the last row is then cut at the exact size.
    while (out.size() < size) {
        out += QByteArray::number(g.bounded(100000)).rightJustified(13, '0');
        out += names[g.bounded(6)];
        out += QByteArray(12, ' ');
        out += QByteArray::number(g.bounded(10000) / 100.0, 'f', 2).rightJustified(10, ' ');
        out += QByteArray::number(g.bounded(28) + 1).rightJustified(2, '0') + "/0" +
               QByteArray::number(g.bounded(9) + 1) + "/2026";
        out += '\n';
    }
    out.truncate(size);
    return out;
}

inline void writeFile(const QString &path, const QByteArray &bytes,
                      const QDateTime &modified = QDateTime())
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    f.write(bytes);
    f.flush(); // a write after setting the time would set it again
    if (modified.isValid())
        f.setFileTime(modified, QFileDevice::FileModificationTime);
    f.close();
}

// A file that cannot be opened gives an empty array, the same result as an empty file.
inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

inline QByteArray le32(qint32 v)
{
    QByteArray b(4, 0);
    qToLittleEndian(v, b.data());
    return b;
}

// Answers volume prompts from a queue and records them; an unexpected prompt cancels.
class ScriptedPrompter : public BackupPrompter
{
public:
    QList<bool> answers;
    QStringList asked;
    QStringList errors;
    bool askVolume(const QString &text) override
    {
        asked << text;
        // An empty queue answers false, which cancels the volume prompt.
        return answers.isEmpty() ? false : answers.takeFirst();
    }
    void showError(const QString &text) override { errors << text; }
};

struct Piece {
    int volume = 0;
    qint64 offset = 0; // of the length integer, within its volume
    qint32 length = 0;
    QByteArray bytes; // as stored
};

struct Entry {
    QByteArray name;
    qint32 dosTime = 0;
    QList<Piece> pieces;
    int segments = 0;
    QByteArray content; // the pieces decoded
};

struct Archive {
    bool ok = false;
    QString error;
    QByteArray title;
    qint32 total = 0;
    qint32 count = 0;
    QList<Entry> entries;
    QList<QByteArray> marks;
};

// Reads an archive given as its volumes' bytes, following the layout step by step.
inline Archive parseArchive(const QList<QByteArray> &volumes)
{
    Archive a;
    int vol = 0;
    qint64 pos = 0;
    // need is false once the cursor is past the last volume or fewer than n bytes remain in the
    // current one, so no read spans two volumes. Only a volume mark moves the cursor to another
    // volume.
    auto need = [&](qint64 n) { return vol < volumes.size() && pos + n <= volumes[vol].size(); };
    auto readInt = [&](qint32 &v) {
        if (!need(4))
            return false;
        v = qFromLittleEndian<qint32>(volumes[vol].constData() + pos);
        pos += 4;
        return true;
    };
    auto readBytes = [&](qint64 n, QByteArray &out) {
        // A negative count fails here, so a negative name length ends the parse with an error
        // instead of being read.
        if (n < 0 || !need(n))
            return false;
        out = volumes[vol].mid(pos, n);
        pos += n;
        return true;
    };
    auto fail = [&](const QString &why) {
        a.error = why;
        return a;
    };
    // With a null entry the segment is still read and its tag checked, but its pieces are kept
    // nowhere.
    auto readSegment = [&](Entry *e) {
        QByteArray tag;
        if (!readBytes(4, tag) || tag != QByteArray("EC2\0", 4))
            return false;
        if (e)
            ++e->segments;
        for (;;) {
            const qint64 at = pos;
            qint32 k;
            if (!readInt(k))
                return false;
            if (k == 0)
                return true;
            Piece p{vol, at, k, {}};
            // The sign of the length picks the encoding and its magnitude the byte count. Positive
            // means a zlib stream; negative means bytes stored as they are, so -4 followed by four
            // bytes gives those four raw bytes.
            if (!readBytes(qAbs(qint64(k)), p.bytes))
                return false;
            if (e) {
                if (k > 0) {
                    // The output has room for 16384 bytes, so a piece that inflates to more makes
                    // uncompress fail, and with it the parse.
                    QByteArray out(16384, Qt::Uninitialized);
                    uLongf outLen = 16384;
                    if (uncompress(reinterpret_cast<Bytef *>(out.data()), &outLen,
                                   reinterpret_cast<const Bytef *>(p.bytes.constData()),
                                   uLong(p.bytes.size())) != Z_OK)
                        return false;
                    e->content += out.left(qsizetype(outLen));
                } else {
                    e->content += p.bytes;
                }
                e->pieces << p;
            }
        }
    };
    qint32 titleLen;
    if (!readInt(titleLen) || !readBytes(titleLen, a.title) || !readInt(a.total) ||
        !readInt(a.count))
        return fail(QStringLiteral("header"));
    for (;;) {
        qint32 n;
        if (!readInt(n))
            return fail(QStringLiteral("entry length at %1:%2").arg(vol).arg(pos));
        if (n == 0)
            break;
        QByteArray name;
        if (!readBytes(n, name))
            return fail(QStringLiteral("entry name"));
        if (name.startsWith("NEXT:DISK")) {
            a.marks << name;
            if (pos != volumes[vol].size())
                return fail(QStringLiteral("bytes after the volume mark"));
            // The digits after the 9-character prefix give the volume number: NEXT:DISK002 gives
            // 2, which is index 1, and reading resumes at its first byte.
            vol = name.mid(9).toInt() - 1;
            pos = 0;
            if (vol >= volumes.size())
                return fail(QStringLiteral("missing volume"));
            // The segment that opens the new volume continues the last entry; if no entry has been
            // read yet, it is read and dropped.
            if (!readSegment(a.entries.isEmpty() ? nullptr : &a.entries.last()))
                return fail(QStringLiteral("continuation segment"));
            continue;
        }
        Entry e;
        e.name = name;
        if (!readInt(e.dosTime))
            return fail(QStringLiteral("date-time"));
        a.entries << e;
        if (!readSegment(&a.entries.last()))
            return fail(QStringLiteral("segment of %1").arg(QString::fromLatin1(name)));
    }
    // The end mark must be the last bytes of the last volume; anything else means trailing bytes
    // or volumes never reached.
    if (pos != volumes[vol].size())
        return fail(QStringLiteral("bytes after the end mark"));
    if (vol != volumes.size() - 1)
        return fail(QStringLiteral("volumes left unread"));
    a.ok = true;
    return a;
}

// The first volume and every numbered volume beside it.
inline QStringList volumeFiles(const QString &archive)
{
    QStringList out{archive};
    // The extension is dropped and three-digit numbers from 002 upward are tried: copia.bck gives
    // copia.002, copia.003 and so on, stopping at the first missing file or after 999.
    const QString base = archive.left(archive.lastIndexOf(QLatin1Char('.')));
    for (int n = 2; n < 1000; ++n) {
        const QString v =
            base + QLatin1Char('.') + QString::number(n).rightJustified(3, QLatin1Char('0'));
        if (!QFile::exists(v))
            break;
        out << v;
    }
    return out;
}

inline Archive parseArchiveFiles(const QString &archive)
{
    QList<QByteArray> volumes;
    for (const QString &v : volumeFiles(archive))
        volumes << readFile(v);
    return parseArchive(volumes);
}

} // namespace BackupTest

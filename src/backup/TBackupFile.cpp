/*
 * Packs files into an archive of one or more volumes and restores them. backup() collects files
 * from specification strings, puts a list of their names and sizes first when asked, and streams
 * each file through Packer as separately deflated pieces. restore() drives Unpacker, which writes
 * the entries out and checks counts, sizes and volume order against the header and that list. The
 * archive holds a header of title, total bytes and file count, then entries of name, DOS date-time
 * and segments of length-prefixed pieces closed by a zero length, a volume mark before each
 * continuation, and a zero name length at the end. Both directions share the error code and detail
 * (setError keeps the first), the continue flag that progress and disk handlers can clear, the
 * byte counters and the busy flag.
 */
#include "TBackupFile.h"

#include "ArchiveAttribute.h"
#include "BackupFormat.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryFile>
#include <QtEndian>

#include <zlib.h>

#include <cstring>

using namespace BackupFormat;

namespace
{

// Longest name an entry may carry; anything longer is not an archive of ours.
constexpr qint32 MaxNameLength = 32767;
// Part of a title kept in memory; the rest is passed over.
constexpr qint32 MaxTitleKept = 1024;

// clFastest and any value outside the enum give level 1.
int zlibLevel(TBackupFile::CompressionLevel level)
{
    switch (level) {
    case TBackupFile::clNone:
        return 0;
    case TBackupFile::clDefault:
        return Z_DEFAULT_COMPRESSION;
    case TBackupFile::clMax:
        return 9;
    case TBackupFile::clFastest:
        break;
    }
    return 1;
}

// A path as the file system knows it, so that two spellings of one file compare equal.
QString normalized(const QString &path)
{
    const QFileInfo fi(path);
    // Only the folder is resolved, because the file, such as an archive about to be written, may
    // not exist yet; "./a/../b/x" becomes the canonical path of "b" plus "/x".
    const QString dir = QFileInfo(fi.absolutePath()).canonicalFilePath();
    return (dir.isEmpty() ? QDir::cleanPath(fi.absolutePath()) : dir) + QLatin1Char('/') +
           fi.fileName();
}

bool isArchiveOrVolume(const QString &candidate, const QStringList &archives)
{
    for (const QString &a : archives) {
        if (candidate == a)
            return true;
        // The name volumeName gives for "000" serves as a pattern: a candidate of the same length
        // that shares all but the last three characters and ends in three digits is a volume of
        // that archive.
        const QString pattern = volumeName(a, QStringLiteral("000"));
        if (candidate.size() == pattern.size() && candidate.startsWith(pattern.chopped(3))) {
            const QString digits = candidate.right(3);
            if (digits[0].isDigit() && digits[1].isDigit() && digits[2].isDigit())
                return true;
        }
    }
    return false;
}

// Gathers the files of one collect() call; seen and out persist across its specifications, so a
// file matched twice is listed once, in the order first found.
struct Collector {
    TBackupFile::BackupMode mode;
    QStringList archives;
    QStringList out;
    QSet<QString> seen;

    void take(const QString &dir, const QString &mask, bool recursive)
    {
        QDir d(dir);
        // Subfolders are walked before the folder's own files, both in case-insensitive name
        // order, so the list order is stable; linked folders are not followed.
        if (recursive) {
            const QFileInfoList subs =
                d.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks,
                                QDir::Name | QDir::IgnoreCase);
            for (const QFileInfo &sub : subs)
                take(sub.absoluteFilePath(), mask, true);
        }
        const QFileInfoList files =
            d.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo &fi : files) {
            if (!maskMatches(mask, fi.fileName()))
                continue;
            const QString path = normalized(fi.absoluteFilePath());
            if (seen.contains(path) || isArchiveOrVolume(path, archives))
                continue;
            // In incremental mode only files whose archive attribute is set are taken.
            if (mode == TBackupFile::bmIncremental && !ArchiveAttribute::isSet(path))
                continue;
            seen.insert(path);
            out << path;
        }
    }
};

// Sets the busy flag for the length of one operation, whatever way it ends.
struct BusyScope {
    bool &flag;
    explicit BusyScope(bool &f) : flag(f) { flag = true; }
    ~BusyScope() { flag = false; }
};

} // namespace

// Codes without a text, zero included, give an empty string.
QString TBackupFile::errorText(int code)
{
    switch (code) {
    case CannotReadFile:
        return QStringLiteral("Cannot read file");
    case OverwriteFailed:
        return QStringLiteral("Overwriting file failed");
    case CannotReadArchive:
        return QStringLiteral("Cannot read archive");
    case CannotWriteArchive:
        return QStringLiteral("Cannot write to archive");
    case InvalidArchive:
        return QStringLiteral("Invalid archive type");
    case CompressionFailed:
        return QStringLiteral("Compression error");
    case CannotCreateFileList:
        return QStringLiteral("Cannot create temporary file to save the file IDs");
    default:
        return QString();
    }
}

TBackupFile::TBackupFile() = default;
TBackupFile::~TBackupFile() = default;

void TBackupFile::setBackupMode(BackupMode mode)
{
    m_backupMode = mode;
    // Incremental mode turns the flag on; switching back to another mode leaves it on.
    if (mode == bmIncremental)
        m_setArchiveFlag = true;
}

void TBackupFile::setError(int code)
{
    // The first error of an operation is kept; any later one only stops the work again.
    if (m_error == 0)
        m_error = code;
    m_continue = false;
}

void TBackupFile::setError(int code, const QString &detail)
{
    // The detail is stored before setError(code) records the code, since after that m_error is no
    // longer zero and the detail would be dropped.
    if (m_error == 0)
        m_errorDetail = detail;
    setError(code);
}

void TBackupFile::progress(const QString &fileName, int percent)
{
    if (!onProgress)
        return;
    bool cont = true;
    // A handler can only stop the operation, by clearing cont; it cannot resume one already
    // stopped.
    onProgress(*this, fileName, percent, cont);
    if (!cont)
        m_continue = false;
}

void TBackupFile::progressOf(const QString &fileName)
{
    int percent = 100;
    // Rounded and clamped to 0..100: 3 of 8 bytes gives 38; with no total known, progress reads
    // 100.
    if (m_total > 0)
        percent = int(qBound(qint64(0), qRound64(double(m_processed) * 100.0 / double(m_total)),
                             qint64(100)));
    progress(fileName, percent);
}

bool TBackupFile::needDisk(int volume)
{
    bool cont = true;
    // An onNeedDisk handler takes priority over the prompter; with neither, the answer is yes.
    if (onNeedDisk)
        onNeedDisk(*this, quint16(volume), cont);
    else if (m_prompter)
        cont = m_prompter->askVolume(
            QStringLiteral("Please insert disk %1 and click OK to continue.").arg(volume));
    if (!cont)
        m_continue = false;
    return cont;
}

void TBackupFile::reportError()
{
    // Nothing is shown for an operation that ended without an error code, a cancelled one
    // included.
    if (m_error == 0)
        return;
    if (onError)
        onError(*this, m_error, errorText(m_error));
    else if (m_prompter)
        m_prompter->showError(errorText(m_error));
}

void TBackupFile::letInterfaceBreathe()
{
    // processEvents lets handlers and the window run between pieces; without an application object
    // it is skipped.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

QStringList TBackupFile::collect(const QStringList &specifications,
                                 const QString &archiveName) const
{
    Collector c{m_backupMode, {}, {}, {}};
    // The archive being written and every excluded path, normalized, are kept out of the list
    // together with their volumes; a stream has no file to exclude.
    if (!archiveName.isEmpty() && archiveName != streamName())
        c.archives << normalized(archiveName);
    for (const QString &e : m_excluded)
        c.archives << normalized(e);
    // Only " /s" standing as its own word at the end asks for subfolders: folder names such
    // as ".local/share" hold "/s" too.
    static const QRegularExpression recursive(QStringLiteral("(?:^|\\s)/s$"),
                                              QRegularExpression::CaseInsensitiveOption);
    for (const QString &spec : specifications) {
        QString s = spec.trimmed();
        const QRegularExpressionMatch m = recursive.match(s);
        const bool recurse = m.hasMatch();
        if (recurse)
            s = s.left(m.capturedStart()).trimmed();
        const qsizetype slash = s.lastIndexOf(QLatin1Char('/'));
        QString dir = slash < 0 ? QStringLiteral(".") : s.left(slash);
        if (slash == 0)
            dir = QStringLiteral("/");
        QString mask = s.mid(slash + 1);
        if (mask.isEmpty())
            mask = QStringLiteral("*.*");
        c.take(dir, mask, recurse);
    }
    return c.out;
}

// ---------------------------------------------------------------------------------------------
// Packing

struct TBackupFile::Packer {
    TBackupFile &a;
    QString archiveName;
    bool toStream = false;
    std::unique_ptr<QFile> file;
    // Either the open volume file or the caller's stream, which the packer does not own.
    QIODevice *out = nullptr;
    int volume = 1;
    // Bytes in the current volume only, against which MaxSize is checked; reset for each volume.
    qint64 volumeBytes = 0;
    z_stream z{};
    bool zReady = false;
    // One input area, and one output area with room for the piece's length in front.
    QByteArray input = QByteArray(PieceSize, Qt::Uninitialized);
    // The four-byte length and a raw piece of PieceSize fit together in one write.
    QByteArray output = QByteArray(4 + PieceSize, Qt::Uninitialized);

    explicit Packer(TBackupFile &owner) : a(owner) {}
    ~Packer()
    {
        if (zReady)
            deflateEnd(&z);
    }

    bool startCompressor()
    {
        // On failure CompressionFailed is set and backup() writes nothing.
        zReady = deflateInit2(&z, zlibLevel(a.m_level), Z_DEFLATED, MAX_WBITS, 8,
                              Z_DEFAULT_STRATEGY) == Z_OK;
        if (!zReady)
            a.setError(CompressionFailed);
        return zReady;
    }

    bool openVolume(const QString &name)
    {
        volumeBytes = 0;
        if (toStream) {
            out = a.m_stream;
            // The caller's stream must be writable, or nothing is written.
            return out && out->isWritable() ? true : (a.setError(CannotWriteArchive), false);
        }
        file = std::make_unique<QFile>(name);
        // Truncate, so a leftover volume of the same name is overwritten.
        if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
            a.setError(CannotWriteArchive);
            return false;
        }
        out = file.get();
        return true;
    }

    bool closeVolume()
    {
        if (!file)
            return true;
        file->close();
        // A failure while closing also makes the volume count as unwritten.
        const bool ok = file->error() == QFileDevice::NoError;
        file.reset();
        out = nullptr;
        if (!ok)
            a.setError(CannotWriteArchive);
        return ok;
    }

    bool write(const char *data, qint64 size)
    {
        // A short write fails; the counters grow only by what was written whole.
        if (out->write(data, size) != size) {
            a.setError(CannotWriteArchive);
            return false;
        }
        volumeBytes += size;
        a.m_archiveBytes += size;
        return true;
    }
    bool write(const QByteArray &bytes) { return write(bytes.constData(), bytes.size()); }
    bool writeInt(qint32 v)
    {
        char b[4];
        qToLittleEndian(v, b);
        return write(b, 4);
    }

    // Writes the mark, closes the volume and opens the next one once the operator agrees.
    bool nextVolume()
    {
        // The volume number cannot pass LastVolume; the entry then fails with CannotWriteArchive.
        if (volume >= LastVolume) {
            a.setError(CannotWriteArchive);
            return false;
        }
        ++volume;
        const QByteArray mark = volumeMark(volume);
        // The mark is written like an entry name, length first; the reader tells it apart by its
        // volume prefix.
        if (!writeInt(qint32(mark.size())) || !write(mark))
            return false;
        if (toStream) {
            // A stream holds its volumes one after the other.
            volumeBytes = 0;
            return true;
        }
        if (!closeVolume())
            return false;
        // The operator may refuse, which ends the backup with m_continue cleared.
        if (!a.needDisk(volume))
            return false;
        return openVolume(volumeName(archiveName, volume));
    }

    // A MaxSize of zero or less means one unlimited volume.
    bool limited() const { return a.m_maxSize > 0; }

    // One piece: a complete zlib stream when it fits in the output area, else the bytes as
    // they are under a negative length.
    bool writePiece(int size)
    {
        // Reset for every piece, so each piece is a zlib stream that inflates on its own.
        deflateReset(&z);
        z.next_in = reinterpret_cast<Bytef *>(input.data());
        z.avail_in = uInt(size);
        z.next_out = reinterpret_cast<Bytef *>(output.data() + 4);
        // The output space equals PieceSize, so a piece whose compressed form would not fit, as
        // with data that does not compress, is stored raw: 1000 such bytes go out under length
        // -1000.
        z.avail_out = uInt(PieceSize);
        const int rc = deflate(&z, Z_FINISH);
        qint32 length;
        if (rc == Z_STREAM_END) {
            length = qint32(PieceSize - z.avail_out);
        } else if (rc == Z_OK || rc == Z_BUF_ERROR) {
            length = -size;
            std::memcpy(output.data() + 4, input.constData(), size_t(size));
        } else {
            a.setError(CompressionFailed);
            return false;
        }
        qToLittleEndian(length, output.data());
        // The length goes in front, then the absolute length in bytes, never more than 4 +
        // PieceSize in all.
        return write(output.constData(), 4 + qAbs(length));
    }

    // The entry of one file: name, date-time and as many segments as volumes it spans. Exactly
    // `size` bytes go in, the size the header and the file list were given: a file that
    // changed meanwhile would make an archive that no restore accepts.
    bool packFile(QFile &f, const QByteArray &name, qint32 dosTime, qint64 size)
    {
        if (limited()) {
            // Keep the whole volume within MaxSize: start the entry on the next volume when
            // its name, an empty segment and a volume mark would not fit, or when no piece of
            // a file with data could be started after its name. A volume begun that way opens
            // with an empty segment, which every reader passes over.
            const qint64 entry = 8 + name.size();
            const qint64 limit = qint64(a.m_maxSize) - Headroom;
            // For a 10-byte name the entry takes 18 bytes (name length, name, date-time); the
            // volume must still have room for those 18, an empty segment and a volume mark, and
            // for a file with data the 4-byte segment tag must also start below MaxSize -
            // Headroom.
            bool fits = volumeBytes + entry + 8 + VolumeMarkSize <= a.m_maxSize;
            if (f.size() > 0)
                fits = fits && volumeBytes + entry + 4 < limit;
            if (!fits) {
                // The new volume opens with the tag and zero of an empty segment, which the reader
                // takes as the continuation of the entry before.
                if (!nextVolume() || !write(segmentTag()) || !writeInt(0))
                    return false;
            }
        }
        if (!writeInt(qint32(name.size())) || !write(name) || !writeInt(dosTime))
            return false;
        qint64 remaining = size;
        for (;;) {
            if (!write(segmentTag()))
                return false;
            bool full = false;
            while (a.m_continue && remaining > 0) {
                // Checked before each piece, so a piece starts only while the volume is below
                // MaxSize - Headroom; past that the segment closes and the entry goes on in the
                // next volume.
                if (limited() && volumeBytes >= qint64(a.m_maxSize) - Headroom) {
                    full = true;
                    break;
                }
                // Never reads past the listed size; a read of nothing before that point means the
                // file shrank.
                const qint64 n = f.read(input.data(), qMin<qint64>(remaining, PieceSize));
                if (n <= 0) {
                    // Shorter than when it was listed.
                    a.setError(CannotReadFile);
                    return false;
                }
                if (!writePiece(int(n)))
                    return false;
                remaining -= n;
                a.m_processed += n;
                // Events may run a progress handler that clears m_continue, ending the loop after
                // this piece.
                letInterfaceBreathe();
                a.progressOf(a.m_currentFile);
            }
            // A zero length closes the segment, also when the loop stopped early.
            if (!writeInt(0))
                return false;
            // Every listed byte went in, but the file is larger now.
            if (remaining == 0 && f.size() != size) {
                // Longer than when it was listed.
                a.setError(CannotReadFile);
                return false;
            }
            // Done when the segment held the rest of the file or the operation was stopped;
            // otherwise the file continues with a new segment in the next volume.
            if (!full || !a.m_continue)
                return true;
            if (!nextVolume())
                return false;
        }
    }
};

bool TBackupFile::backup(const QStringList &specifications, const QString &archiveName)
{
    // A call while another runs, for instance from a handler during processEvents, returns false
    // and changes nothing.
    if (m_busy)
        return false;
    m_error = 0;
    m_errorDetail.clear();
    m_continue = true;
    BusyScope busy(m_busy);
    m_currentFile.clear();
    m_total = m_processed = m_archiveBytes = 0;
    m_fileCount = 0;
    // Reported before any file is collected.
    progress(QString(), 0);

    Packer p(*this);
    p.toStream = archiveName == streamName();
    // Made absolute so that exclusion and volume names use the full path.
    p.archiveName = p.toStream ? archiveName : QFileInfo(archiveName).absoluteFilePath();

    struct Item {
        QString path;
        QByteArray name;
        qint64 size;
    };
    QList<Item> items;
    QByteArray list;
    const QStringList files = collect(specifications, p.archiveName);
    for (const QString &path : files) {
        const QFileInfo fi(path);
        // Files that vanished since collect() are dropped before they are counted.
        if (!fi.exists())
            continue;
        m_total += fi.size();
        const QString archived = archivedName(path);
        // The list holds the same encoded bytes, so restore can compare them with each entry name
        // as they are.
        items << Item{path, encodeName(archived), fi.size()};
        if (m_saveFileID)
            list += encodeName(archived) + '\t' +
                    QByteArray::number(toDosDateTime(fi.lastModified())) + '=' +
                    QByteArray::number(fi.size()) + "\r\n";
    }
    // The header's count leaves out the file list.
    const int packedCount = int(items.size());

    // The list goes through a temporary file, so it can be packed like any other file.
    QTemporaryFile listFile(QDir::tempPath() + QStringLiteral("/FIDXXXXXX"));
    if (m_saveFileID) {
        if (!listFile.open() || listFile.write(list) != list.size() || !listFile.flush()) {
            setError(CannotCreateFileList);
        } else {
            listFile.close();
            // Prepended because restore treats only the first entry as the list; its bytes count
            // toward the header's total, as takeList expects.
            items.prepend(Item{listFile.fileName(), fileListName(), list.size()});
            m_total += list.size();
        }
    }
    // The header's total is 32-bit: a larger archive could not be checked when restored.
    if (m_error == 0 && m_total > INT_MAX)
        setError(CannotWriteArchive);

    bool written = false;
    QStringList packed;
    if (m_error == 0 && p.limited()) {
        // Each volume must hold the header or an entry's name plus one whole piece.
        qint64 longest = 0;
        for (const Item &it : items)
            longest = qMax<qint64>(longest, it.name.size());
        // With a 20-byte title and a 40-byte longest name, MaxSize must reach at least 108 +
        // Headroom.
        const qint64 least = 12 + encodeName(m_title).size() + Headroom + 36 + longest;
        if (m_maxSize < least)
            setError(CannotWriteArchive);
    }
    // Each step stops at the first failure and sets its own error.
    if (m_error == 0 && p.startCompressor() && p.openVolume(p.archiveName)) {
        const QByteArray title = encodeName(m_title);
        // Header: title length, title, total bytes and file count, each integer 32-bit
        // little-endian.
        if (p.writeInt(qint32(title.size())) && p.write(title) &&
            p.writeInt(qint32(m_total)) && p.writeInt(packedCount)) {
            for (const Item &it : items) {
                // A stop between files leaves the archive without its end mark, so it does not
                // count as written.
                if (!m_continue)
                    break;
                const bool isList = it.name == fileListName();
                QFile f(it.path);
                // Progress reports name the path being packed.
                m_currentFile = it.path;
                // A file listed and counted in the header that went away cannot be left out.
                if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
                    setError(CannotReadFile);
                    break;
                }
                // The date-time is read again from the open file; the list keeps the one seen when
                // listing.
                const qint32 dosTime = toDosDateTime(QFileInfo(f).lastModified());
                const bool ok = p.packFile(f, it.name, dosTime, it.size);
                f.close();
                if (!ok)
                    break;
                // Only real files are counted, and only they can have their archive attribute
                // cleared.
                if (!isList) {
                    ++m_fileCount;
                    packed << it.path;
                }
            }
            // A zero name length is the end mark that restore looks for.
            if (m_continue && m_error == 0 && p.writeInt(0))
                written = true;
        }
    }
    // Closed on every path, and a close that fails turns a written archive into a failed one; a
    // stream has no file and is left open.
    if (p.out && !p.closeVolume())
        written = false;
    if (written && m_setArchiveFlag) {
        // Only an archive that was written whole takes the files off the incremental list.
        for (const QString &path : std::as_const(packed))
            ArchiveAttribute::clear(path);
    }
    // Removed explicitly here; QTemporaryFile would also remove it on destruction.
    if (m_saveFileID)
        listFile.remove();
    progress(QString(), 100);
    reportError();
    // True only when the end mark went out, the last volume closed without error and no error code
    // was set.
    return written && m_error == 0;
}

// ---------------------------------------------------------------------------------------------
// Unpacking

namespace
{

// Largest file list kept in memory: lines for some hundred thousand files.
constexpr qint64 MaxListBytes = 16 << 20;

// The name stays in the archive's encoded bytes, so it compares with entry names directly.
struct Listed {
    QByteArray name;
    qint64 size = 0;
};

// The lines of a file list, "name<TAB>date-time=size" each followed by CR LF (the last one may
// go without); false when a line does not read.
bool parseFileList(const QByteArray &text, QList<Listed> &out)
{
    qsizetype from = 0;
    while (from < text.size()) {
        // The last line may lack CR LF; an empty text gives an empty list and true.
        qsizetype end = text.indexOf("\r\n", from);
        if (end < 0)
            end = text.size();
        const QByteArray line = text.mid(from, end - from);
        from = end + 2;
        // The last '=' and the last tab before it split the line, so a name holding '=' still
        // reads: "a=b<TAB>123=45" gives name "a=b" and size 45. A tab that is missing or at
        // position 0 rejects the line.
        const qsizetype eq = line.lastIndexOf('=');
        const qsizetype tab = eq < 0 ? -1 : line.lastIndexOf('\t', eq);
        if (tab <= 0)
            return false;
        bool timeOk = false, sizeOk = false;
        // The date-time is only checked to be a number; it is not kept.
        line.mid(tab + 1, eq - tab - 1).toLongLong(&timeOk);
        const qint64 size = line.mid(eq + 1).toLongLong(&sizeOk);
        if (!timeOk || !sizeOk || size < 0)
            return false;
        out << Listed{line.left(tab), size};
    }
    return true;
}

// Start of every detail message about a mismatch.
const char *const kIncomplete = "o Back-up está incompleto ou corrompido: ";

} // namespace

struct TBackupFile::Unpacker {
    TBackupFile &a;
    QString archiveName;
    bool fromStream = false;
    std::unique_ptr<QFile> file;
    // Either the open volume file or the caller's stream, which is not owned.
    QIODevice *in = nullptr;
    // Empty, or a folder ending in '/', as restore() prepares it.
    QString target;
    z_stream z{};
    bool zReady = false;
    QByteArray input = QByteArray(PieceSize, Qt::Uninitialized);
    // A piece inflates to at most PieceSize bytes, the amount packFile reads at once.
    QByteArray output = QByteArray(PieceSize, Qt::Uninitialized);

    // What the header declares, and what the archive turned out to hold.
    qint32 declaredTotal = 0;
    qint32 declaredCount = 0;
    // Number of the volume being read, starting at 1; only volume + 1 may follow.
    int volume = 1;
    int entries = 0;          // file entries read, the file list not counted
    bool anyEntry = false;
    // Once set, the final check of bytes against the header's total is skipped, since passed-over
    // bytes are never counted.
    bool passedOver = false;  // an entry not written, whose size stays unknown
    bool haveList = false;
    QList<Listed> listed;

    // Where the pieces of the entry read last go. A written file stays open until the next
    // name shows whether it continues on the next volume; so does the file list.
    enum class Sink { None, File, List };
    Sink sink = Sink::None;
    std::unique_ptr<QFile> outFile;
    // DOS date-time given to the file when it is finished whole.
    qint32 outAge = 0;
    bool outComplete = false;
    QByteArray listText;
    QString entryName;
    qint64 entryBytes = 0;
    qint64 entryLimit = -1; // the size the file list gives; -1 when not listed

    explicit Unpacker(TBackupFile &owner) : a(owner) {}
    ~Unpacker()
    {
        if (zReady)
            inflateEnd(&z);
    }

    // Loops over short reads; false at the end of data or on an error.
    bool readExact(char *data, qint64 size)
    {
        while (size > 0) {
            const qint64 n = in->read(data, size);
            if (n <= 0)
                return false;
            data += n;
            size -= n;
        }
        return true;
    }
    bool readInt(qint32 &v)
    {
        char b[4];
        if (!readExact(b, 4))
            return false;
        v = qFromLittleEndian<qint32>(b);
        return true;
    }
    bool skip(qint64 size)
    {
        // Devices that can seek jump ahead, refusing to go past the end; sequential ones read and
        // drop the bytes.
        if (!in->isSequential()) {
            const qint64 to = in->pos() + size;
            return to <= in->size() && in->seek(to);
        }
        while (size > 0) {
            const qint64 n = in->read(input.data(), qMin<qint64>(size, PieceSize));
            if (n <= 0)
                return false;
            size -= n;
        }
        return true;
    }

    bool openArchive()
    {
        // The stream is read from its current position and is not owned.
        if (fromStream) {
            in = a.m_stream;
            return in && in->isReadable();
        }
        file = std::make_unique<QFile>(archiveName);
        if (!file->open(QIODevice::ReadOnly))
            return false;
        in = file.get();
        return true;
    }

    void readHeader()
    {
        qint32 length = 0, total = 0, count = 0;
        QByteArray title;
        bool ok = readInt(length) && length >= 0;
        if (ok) {
            // At most MaxTitleKept bytes are kept: for a 5000-byte title, 1024 are read and 3976
            // skipped.
            title.resize(qMin(length, MaxTitleKept));
            ok = readExact(title.data(), title.size()) && skip(length - title.size());
        }
        ok = ok && readInt(total) && readInt(count);
        // Without a header there is nothing to check against, so this sets the error and throws
        // BackupError, which restore() does not catch.
        if (!ok) {
            a.m_error = CannotReadArchive;
            a.m_continue = false;
            throw BackupError(CannotReadArchive, errorText(CannotReadArchive));
        }
        a.m_readTitle = decodeName(title);
        // m_total drives progress and is never negative; the raw values serve the checks.
        a.m_total = qMax(0, total);
        declaredTotal = total;
        declaredCount = count;
    }

    // Piece lengths beyond one piece's worth are not ours.
    static bool plausible(qint32 k) { return k >= -PieceSize && k <= PieceSize; }

    void countMismatch()
    {
        // Each of these helpers records CannotReadArchive with a detail saying what failed to
        // match; setError keeps only the first detail.
        a.setError(CannotReadArchive,
                   QString::fromUtf8(kIncomplete) +
                       QStringLiteral("o número de arquivos não confere com o cabeçalho (%1).")
                           .arg(declaredCount));
    }
    void totalMismatch()
    {
        a.setError(CannotReadArchive,
                   QString::fromUtf8(kIncomplete) +
                       QStringLiteral("o tamanho dos dados não confere com o cabeçalho "
                                      "(%1 bytes).")
                           .arg(declaredTotal));
    }
    void sizeMismatch()
    {
        a.setError(CannotReadArchive,
                   QString::fromUtf8(kIncomplete) +
                       QStringLiteral("o tamanho de \"%1\" não confere com a lista de arquivos "
                                      "(%2 bytes).")
                           .arg(entryName)
                           .arg(entryLimit));
    }
    void listMismatch()
    {
        a.setError(CannotReadArchive,
                   QString::fromUtf8(kIncomplete) +
                       QStringLiteral("os arquivos não conferem com a lista de arquivos."));
    }

    // No entry grows beyond what the header and the file list allow: volumes that repeat
    // stop here instead of filling the disk.
    bool fits(qint64 more)
    {
        // Checked before each piece is stored: with a declared total of 100, 90 bytes already read
        // and a 20-byte piece, the archive is refused.
        if (a.m_processed + more > declaredTotal) {
            totalMismatch();
            return false;
        }
        if (entryLimit >= 0 && entryBytes + more > entryLimit) {
            sizeMismatch();
            return false;
        }
        // The file list is held in memory, so it is capped at MaxListBytes.
        if (sink == Sink::List && entryBytes + more > MaxListBytes) {
            a.setError(InvalidArchive,
                       QStringLiteral("a lista de arquivos do Back-up está danificada."));
            return false;
        }
        return true;
    }

    // One segment of the entry read last (or its continuation): into its file or the file
    // list, or passed over. A missing tag is raised when passing over and for the file list,
    // which is never written; for a file being written it is recorded as code 1.
    bool readSegment()
    {
        char tag[4];
        if (!readExact(tag, 4)) {
            a.setError(CannotReadArchive);
            return false;
        }
        if (QByteArray(tag, 4) != segmentTag()) {
            // For a file being written, a missing tag ends the operation with CannotReadFile;
            // otherwise BackupError is thrown, which restore() does not catch.
            if (sink == Sink::File) {
                a.setError(CannotReadFile);
                return false;
            }
            a.m_error = InvalidArchive;
            a.m_continue = false;
            throw BackupError(InvalidArchive, errorText(InvalidArchive));
        }
        for (;;) {
            if (!a.m_continue)
                return false;
            qint32 k = 0;
            if (!readInt(k)) {
                a.setError(CannotReadArchive);
                return false;
            }
            // A zero length ends the segment.
            if (k == 0)
                return true;
            // The length is checked before reading, so no piece can overrun the PieceSize input
            // area.
            if (!plausible(k)) {
                a.setError(InvalidArchive);
                return false;
            }
            const int size = qAbs(k);
            if (sink == Sink::None) {
                // Passed-over pieces are neither inflated nor counted in m_processed.
                if (!skip(size)) {
                    a.setError(CannotReadArchive);
                    return false;
                }
                letInterfaceBreathe();
                continue;
            }
            if (!readExact(input.data(), size)) {
                a.setError(CannotReadArchive);
                return false;
            }
            const char *data = input.constData();
            int produced = size;
            // A positive length is a compressed piece, which must inflate completely and use all
            // its input; a negative one was stored raw and is copied as it is.
            if (k > 0) {
                inflateReset(&z);
                z.next_in = reinterpret_cast<Bytef *>(input.data());
                z.avail_in = uInt(size);
                z.next_out = reinterpret_cast<Bytef *>(output.data());
                z.avail_out = uInt(PieceSize);
                if (inflate(&z, Z_FINISH) != Z_STREAM_END || z.avail_in != 0) {
                    a.setError(CompressionFailed);
                    return false;
                }
                data = output.constData();
                produced = int(PieceSize - z.avail_out);
            }
            // The inflated size is checked, not the stored one.
            if (!fits(produced))
                return false;
            if (sink == Sink::List) {
                listText.append(data, produced);
            } else if (outFile->write(data, produced) != produced) {
                a.setError(CannotReadFile);
                return false;
            }
            entryBytes += produced;
            // m_processed grows by the bytes written out or taken into the list.
            a.m_processed += produced;
            letInterfaceBreathe();
            if (sink == Sink::File)
                a.progressOf(a.m_currentFile);
        }
    }

    // Hands the finished file to OnFileRestored, gives it its archived time and closes it.
    void finishOutput()
    {
        if (!outFile)
            return;
        // A file cut short, stopped, or still waiting for its continuation is closed without the
        // handler or the archived time, and stays on disk as written.
        if (outComplete) {
            if (a.onFileRestored)
                a.onFileRestored(a, outFile->fileName(), *outFile);
            const QDateTime when = fromDosDateTime(outAge);
            // An invalid DOS date-time leaves the time that writing gave the file.
            if (when.isValid())
                outFile->setFileTime(when, QFileDevice::FileModificationTime);
        }
        outFile->close();
        outFile.reset();
    }

    // The file list read whole: it must account for the header's count and total.
    bool takeList()
    {
        if (!parseFileList(listText, listed)) {
            a.setError(InvalidArchive,
                       QStringLiteral("a lista de arquivos do Back-up está danificada."));
            return false;
        }
        haveList = true;
        if (listed.size() != declaredCount) {
            countMismatch();
            return false;
        }
        // The list counts itself: a 200-byte list naming files of 1000 and 500 bytes must meet a
        // declared total of 1700.
        qint64 sum = listText.size();
        for (const Listed &l : std::as_const(listed))
            sum += l.size;
        if (sum != declaredTotal) {
            totalMismatch();
            return false;
        }
        return true;
    }

    // The entry read last is whole once the next name comes.
    bool finishEntry()
    {
        bool ok = true;
        if (sink == Sink::List) {
            ok = takeList();
        } else if (sink == Sink::File && entryLimit >= 0 && entryBytes != entryLimit) {
            outComplete = false;
            sizeMismatch();
            ok = false;
        }
        // Runs on failure too, so the output file never stays open past its entry.
        finishOutput();
        sink = Sink::None;
        return ok;
    }

    // At the end mark: every file the header counts was there, with every byte of the total.
    bool wholeArchive()
    {
        if (entries != declaredCount) {
            countMismatch();
            return false;
        }
        // Passed-over entries leave m_processed short, so the byte check applies only when every
        // entry was read in.
        if (!passedOver && a.m_processed != declaredTotal) {
            totalMismatch();
            return false;
        }
        return true;
    }

    // Where an archived name goes; false for names that would leave the target folder.
    bool targetFor(const QString &archived, QString &name) const
    {
        if (target.isEmpty()) {
            // Without a target folder the archived path is used as given; a leading '/' is taken
            // off only for the check, so the file is restored where its path points.
            name = localPath(archived);
            return isSafeRelativePath(name.startsWith(QLatin1Char('/')) ? name.mid(1) : name);
        }
        // The path below the drive is kept under the target folder; otherwise only the bare file
        // name is.
        if (a.m_restoreFullPath) {
            const QString below = pathBelowDrive(archived);
            name = target + below;
            return isSafeRelativePath(below);
        }
        const QString bare = bareName(archived);
        name = target + bare;
        return isSafeRelativePath(bare);
    }

    bool wanted(const QString &name, qint32 archivedAge) const
    {
        const QFileInfo fi(name);
        const bool exists = fi.exists();
        // DOS date-times are compared as unsigned values; a file that does not exist has age 0.
        const quint32 age = exists ? quint32(toDosDateTime(fi.lastModified())) : 0;
        const quint32 archived = quint32(archivedAge);
        switch (a.m_restoreMode) {
        case rmAll:
            return true;
        case rmNoOverwrite:
            return !exists;
        case rmNewer:
            // An existing file at least as new as the archived one is kept; an older or missing
            // one is restored.
            return !(exists && age >= archived);
        case rmExisting:
            return exists;
        case rmExistingNewer:
            return exists && age < archived;
        }
        // An unknown mode restores nothing.
        return false;
    }

    bool switchVolume(const QByteArray &mark)
    {
        const QByteArray digits = mark.mid(volumePrefix().size());
        bool numeric = digits.size() == 3;
        // The three characters after the prefix must be decimal digits.
        for (char c : digits)
            numeric = numeric && c >= '0' && c <= '9';
        if (!numeric) {
            a.setError(InvalidArchive);
            return false;
        }
        // Only the next volume may follow: a mark naming this one or an earlier one would
        // read the same volumes over and over.
        const int next = volume + 1;
        // After volume 2, only the mark of volume 3 is accepted.
        if (next > LastVolume || mark != volumeMark(next)) {
            a.setError(InvalidArchive,
                       QStringLiteral("os volumes do Back-up estão repetidos ou fora de ordem: "
                                      "depois do volume %1 vem a marca do volume %2, e só o "
                                      "volume %3 pode vir a seguir.")
                           .arg(volume)
                           .arg(QString::fromLatin1(digits))
                           .arg(next));
            return false;
        }
        volume = next;
        // Until its continuation is read, the file written last is not whole.
        outComplete = false;
        // A stream holds the volumes one after the other, so reading simply goes on.
        if (!fromStream) {
            // The current volume is closed before the operator is asked for the next disk.
            file.reset();
            in = nullptr;
            QString nextName;
            // Asks again until the named volume exists as a file; a refusal ends the restore with
            // m_continue cleared and no error code.
            for (;;) {
                if (!a.needDisk(next))
                    return false;
                nextName = volumeName(archiveName, QString::fromLatin1(digits));
                if (QFileInfo(nextName).isFile())
                    break;
                // Nobody to ask again: a volume that is not there ends the operation.
                if (!a.onNeedDisk && !a.m_prompter) {
                    a.m_continue = false;
                    return false;
                }
            }
            archiveName = nextName;
            if (!openArchive()) {
                a.setError(CannotReadArchive);
                return false;
            }
        }
        // Every volume opens with a segment continuing the entry read last, an empty one when that
        // entry had already ended.
        if (!readSegment())
            return false;
        // The file is whole again once its continuation is read, unless another mark follows.
        outComplete = sink == Sink::File;
        return true;
    }

    bool readEntries()
    {
        while (a.m_continue) {
            qint32 length = 0;
            if (!readInt(length)) {
                a.setError(CannotReadArchive);
                return false;
            }
            // A zero name length is the end mark: the last entry is finished and the whole archive
            // checked.
            if (length == 0)
                return finishEntry() && wholeArchive();
            // Negative lengths and names longer than MaxNameLength are refused before any
            // allocation.
            if (length < 0 || length > MaxNameLength) {
                a.setError(InvalidArchive);
                return false;
            }
            QByteArray name(length, Qt::Uninitialized);
            if (!readExact(name.data(), length)) {
                a.setError(CannotReadArchive);
                return false;
            }
            // A volume mark is handled before the entry read last is finished, since that entry
            // may go on in the next volume.
            if (name.startsWith(volumePrefix())) {
                if (!switchVolume(name))
                    return false;
                continue;
            }
            if (!finishEntry())
                return false;
            qint32 age = 0;
            if (!readInt(age)) {
                a.setError(CannotReadArchive);
                return false;
            }
            const bool first = !anyEntry;
            anyEntry = true;
            entryName = decodeName(name);
            entryBytes = 0;
            entryLimit = -1;
            if (name == fileListName()) {
                // The list is never written to disk, so it names no current file.
                a.m_currentFile.clear();
                // Only the list the packer puts first describes the archive.
                sink = first ? Sink::List : Sink::None;
                // A list in any later position is passed over, which also turns off the total
                // check.
                passedOver = passedOver || !first;
                if (!readSegment())
                    return false;
                continue;
            }
            // Counted whether restored or passed over, so the count check sees every file.
            ++entries;
            if (haveList) {
                if (entries > listed.size()) {
                    countMismatch();
                    return false;
                }
                // The list must name the entries in the order they come, byte for byte.
                if (listed[entries - 1].name != name) {
                    listMismatch();
                    return false;
                }
                entryLimit = listed[entries - 1].size;
            } else if (entries > declaredCount) {
                countMismatch();
                return false;
            }
            QString targetName;
            const bool safe = targetFor(entryName, targetName);
            bool restore = safe && wanted(targetName, age);
            // Names that would leave the target folder are passed over without asking the handler;
            // for any other name the handler may change the decision either way.
            if (safe && a.onRestoreFile)
                a.onRestoreFile(a, targetName, age, restore);
            a.m_currentFile = targetName;
            // A folder that cannot be made passes the file over rather than failing.
            if (restore && !QDir().mkpath(QFileInfo(targetName).absolutePath()))
                restore = false;
            if (!restore) {
                sink = Sink::None;
                passedOver = true;
                if (!readSegment())
                    return false;
                continue;
            }
            outFile = std::make_unique<QFile>(targetName);
            outAge = age;
            outComplete = false;
            // An existing file is truncated; failing to open it ends the restore.
            if (!outFile->open(QIODevice::WriteOnly | QIODevice::Truncate |
                               QIODevice::Unbuffered)) {
                outFile.reset();
                a.setError(CannotReadFile);
                return false;
            }
            sink = Sink::File;
            if (!readSegment())
                return false;
            // Counted as restored once its first segment is in; a later volume mark clears
            // outComplete until the rest arrives.
            outComplete = true;
            ++a.m_fileCount;
        }
        // Reached only after a stop cleared m_continue.
        return false;
    }
};

bool TBackupFile::restore(const QString &archiveName, const QString &targetFolder)
{
    if (m_busy)
        return false;
    Unpacker u(*this);
    u.target = targetFolder;
    // A trailing '/' lets targetFor join folder and name directly.
    if (!u.target.isEmpty() && !u.target.endsWith(QLatin1Char('/')))
        u.target += QLatin1Char('/');
    m_error = 0;
    m_errorDetail.clear();
    m_fileCount = 0;
    m_total = m_processed = 0;
    m_currentFile.clear();
    m_continue = true;
    u.fromStream = archiveName == streamName();
    u.archiveName = archiveName;
    // A missing archive file returns false before the busy flag is set, with no error code and no
    // callback.
    if (!u.fromStream && !QFileInfo(archiveName).isFile())
        return false;
    BusyScope busy(m_busy);
    if (!u.openArchive()) {
        setError(CannotReadArchive);
        progress(QString(), 100);
        reportError();
        return false;
    }
    // inflateInit uses zlib's default window, the one deflateInit2 gets from MAX_WBITS.
    if (inflateInit(&u.z) != Z_OK) {
        setError(CompressionFailed);
    } else {
        u.zReady = true;
        u.readHeader();
        // The outcome is read from m_error and m_continue instead of the return value.
        u.readEntries();
    }
    // Closes a file left open when reading stopped; the handler and the time apply only if that
    // file was already whole.
    u.finishOutput();
    u.file.reset();
    // A stopped restore counts as failed even without an error code.
    const bool ok = m_error == 0 && m_continue;
    progress(QString(), 100);
    reportError();
    return ok;
}

// The archive layout byte by byte, and the small conversions it rests on.

#include "BackupFormat.h"
#include "BackupTestUtil.h"
#include "TBackupFile.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>

using namespace BackupTest;

// Each slot below is one QtTest case run in declaration order, and the _data slots feed rows to
// the slot of the same name. Every file a case writes goes under m_dir, so the cases need no
// cleanup of their own.
class TestBackupFormat : public QObject
{
    Q_OBJECT

private:
    // Created once for the test object and removed with it. Each case picks its own subfolder
    // name, so cases and rows do not collide.
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Packs the given files into a memory stream and returns its bytes.
    QByteArray packToBytes(TBackupFile &a, const QStringList &specs)
    {
        // The archive is written to memory, not to disk. streamName() tells backup to use the
        // stream passed to setStream instead of opening a file. On failure the empty array makes
        // the caller's byte comparison fail.
        QBuffer buf;
        buf.open(QIODevice::ReadWrite);
        a.setStream(&buf);
        if (!a.backup(specs, TBackupFile::streamName()))
            return QByteArray();
        return buf.data();
    }

private slots:
    void dosDateTime_data();
    void dosDateTime();
    void volumeNames_data();
    void volumeNames();
    void archivedNames_data();
    void archivedNames();
    void nameEncoding_data();
    void nameEncoding();
    void masks_data();
    void masks();

    void headerAndEmptyFile();
    void pieces_data();
    void pieces();
    void storedPieceIsRead();
    void fileList();
    void windowsArchiveRestores_data();
    void windowsArchiveRestores();
    void volumeMarkBytes();
    void errorTexts();
};

void TestBackupFormat::dosDateTime_data()
{
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<quint32>("dos");
    QTest::addColumn<QDateTime>("back");
    const QDateTime first(QDate(1980, 1, 1), QTime(0, 0));
    // The DOS stamp packs the years since 1980 into bits 25 to 31, then the month, day, hour,
    // minute and seconds/2. Here year 0, month 1 and day 1 give 0x0021 in the high half and zero
    // time in the low half.
    QTest::newRow("first day") << first << 0x00210000u << first;
    // Year 44 (0101100), month 3 (0011) and day 15 (01111) give 0x586F. Hour 13 (01101), minute 45
    // (101101) and second 30/2 = 15 (01111) give 0x6DAF.
    QTest::newRow("even second") << QDateTime(QDate(2024, 3, 15), QTime(13, 45, 30)) << 0x586F6DAFu
                                 << QDateTime(QDate(2024, 3, 15), QTime(13, 45, 30));
    // The seconds field holds halves, so 31 becomes 15 and reads back as 30.
    QTest::newRow("odd second drops to even")
        << QDateTime(QDate(2024, 3, 15), QTime(13, 45, 31)) << 0x586F6DAFu
        << QDateTime(QDate(2024, 3, 15), QTime(13, 45, 30));
    // Dates before 1980 cannot be encoded and fall to the first valid stamp.
    QTest::newRow("before 1980 clamps")
        << QDateTime(QDate(1975, 6, 1), QTime(8, 0)) << 0x00210000u << first;
    // 2107 is 1980 + 127, the largest year the seven bits hold.
    QTest::newRow("last day") << QDateTime(QDate(2107, 12, 31), QTime(23, 59, 58)) << 0xFF9FBF7Du
                              << QDateTime(QDate(2107, 12, 31), QTime(23, 59, 58));
    // Year 70 sets bit 31, so the stamp is negative as a qint32. The casts in dosDateTime check
    // that it survives the signed type both ways.
    QTest::newRow("year 2050 (high bit set)")
        << QDateTime(QDate(2050, 7, 4), QTime(6, 7, 8)) << 0x8CE430E4u
        << QDateTime(QDate(2050, 7, 4), QTime(6, 7, 8));
}

void TestBackupFormat::dosDateTime()
{
    QFETCH(QDateTime, when);
    QFETCH(quint32, dos);
    QFETCH(QDateTime, back);
    // Both directions are tested, and the round trip lands on the even second given in "back".
    QCOMPARE(quint32(BackupFormat::toDosDateTime(when)), dos);
    QCOMPARE(BackupFormat::fromDosDateTime(qint32(dos)), back);
    // Month 0 and hour 25 are not dates.
    QVERIFY(!BackupFormat::fromDosDateTime(0x00010000).isValid());
    QVERIFY(!BackupFormat::fromDosDateTime(qint32(0x0021C800)).isValid());
}

void TestBackupFormat::volumeNames_data()
{
    QTest::addColumn<QString>("archive");
    QTest::addColumn<int>("volume");
    QTest::addColumn<QString>("expected");
    // The volume number replaces the last extension and is zero-padded to three digits.
    QTest::newRow("second") << "/dados/copia.bck" << 2 << "/dados/copia.002";
    QTest::newRow("twelfth") << "/dados/copia.bck" << 12 << "/dados/copia.012";
    // Only the last three digits are kept: 1003 gives ".003".
    QTest::newRow("last three digits") << "/dados/copia.bck" << 1003 << "/dados/copia.003";
    // A dot in a folder name is not an extension: the number is appended instead.
    QTest::newRow("no extension") << "/dados.v1/copia" << 2 << "/dados.v1/copia.002";
    // Only the final extension is replaced, so ".tar" stays.
    QTest::newRow("two dots") << "/dados/copia.tar.bck" << 3 << "/dados/copia.tar.003";
    QTest::newRow("automatic") << "/opt/quilon/TB_Ridovid.bck" << 2 << "/opt/quilon/TB_Ridovid.002";
}

void TestBackupFormat::volumeNames()
{
    QFETCH(QString, archive);
    QFETCH(int, volume);
    QFETCH(QString, expected);
    QCOMPARE(BackupFormat::volumeName(archive, volume), expected);
}

void TestBackupFormat::archivedNames_data()
{
    QTest::addColumn<QString>("archived");
    QTest::addColumn<QString>("bare");
    QTest::addColumn<QString>("belowDrive");
    QTest::addColumn<QString>("local");
    // bareName keeps the part after the last backslash, and pathBelowDrive drops "c:\" and turns
    // backslashes into slashes. localPath puts a slash before that relative path.
    QTest::newRow("windows table") << "c:\\quilonridovid&zoziru\\tabelas\\clientes.db"
                                   << "clientes.db"
                                   << "quilonridovid&zoziru/tabelas/clientes.db"
                                   << "/quilonridovid&zoziru/tabelas/clientes.db";
    QTest::newRow("other drive") << "d:\\dados\\tbitem.px"
                                 << "tbitem.px"
                                 << "dados/tbitem.px"
                                 << "/dados/tbitem.px";
    // A local path first goes through archivedName, so the expected forms are lower case even
    // though the source had capitals.
    QTest::newRow("written here") << BackupFormat::archivedName(QStringLiteral(
                                         "/home/Ana/.local/share/Quilon/Tabelas/quilon.sqlite"))
                                  << "quilon.sqlite"
                                  << "home/ana/.local/share/quilon/tabelas/quilon.sqlite"
                                  << "/home/ana/.local/share/quilon/tabelas/quilon.sqlite";
    QTest::newRow("drive only") << "c:clientes.db"
                                << "clientes.db"
                                << "lientes.db"
                                << "clientes.db";
}

void TestBackupFormat::archivedNames()
{
    QFETCH(QString, archived);
    QFETCH(QString, bare);
    QFETCH(QString, belowDrive);
    QFETCH(QString, local);
    QCOMPARE(BackupFormat::bareName(archived), bare);
    QCOMPARE(BackupFormat::pathBelowDrive(archived), belowDrive);
    QCOMPARE(BackupFormat::localPath(archived), local);
    // Names written here read as Windows names: lower case, drive letter, backslashes.
    QCOMPARE(BackupFormat::archivedName(QStringLiteral("/Dados/Loja/TbItem.DB")),
             QStringLiteral("c:\\dados\\loja\\tbitem.db"));
}

void TestBackupFormat::nameEncoding_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ascii") << "c:\\dados\\x.db" << QByteArray("c:\\dados\\x.db");
    // Characters that Windows-1252 can hold are written as one byte each, so "ç" and "ã" become E7
    // and E3.
    QTest::newRow("accents in cp1252")
        << QString::fromUtf8("c:\\ação.db") << QByteArray("c:\\a\xe7\xe3o.db");
    QTest::newRow("euro sign is 0x80")
        << QString::fromUtf8("c:\\€.db") << QByteArray("c:\\\x80.db");
    // Omega has no Windows-1252 byte, so the name falls back to UTF-8 (CE A9). decodeName must
    // still map it back.
    QTest::newRow("outside cp1252 goes as utf-8")
        << QString::fromUtf8("c:\\Ωmega.db") << QByteArray("c:\\\xce\xa9mega.db");
}

void TestBackupFormat::nameEncoding()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    // Encoding and decoding must round-trip exactly for every row.
    QCOMPARE(BackupFormat::encodeName(name), bytes);
    QCOMPARE(BackupFormat::decodeName(bytes), name);
}

void TestBackupFormat::masks_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("matches");
    QTest::newRow("all") << "*.*"
                         << "quilon.sqlite" << true;
    // As in DOS masks, "*.*" also matches a name with no dot.
    QTest::newRow("all without a dot") << "*.*"
                                       << "LEIAME" << true;
    // Matching ignores case in both mask and name.
    QTest::newRow("extension") << "*.db"
                               << "CLIENTES.DB" << true;
    QTest::newRow("other extension") << "*.db"
                                     << "clientes.px" << false;
    QTest::newRow("question mark") << "tb?tem.*"
                                   << "tbitem.db" << true;
    // "?" stands for exactly one character, never zero.
    QTest::newRow("question mark needs a char") << "tb?tem.*"
                                                << "tbtem.db" << false;
    QTest::newRow("exact name") << "quilon.sqlite"
                                << "Quilon.SQLite" << true;
    // The mask must cover the whole name, so "tb*" rejects a name that does not start with "tb".
    QTest::newRow("prefix") << "tb*"
                            << "clientes.db" << false;
}

void TestBackupFormat::masks()
{
    QFETCH(QString, mask);
    QFETCH(QString, name);
    QFETCH(bool, matches);
    QCOMPARE(BackupFormat::maskMatches(mask, name), matches);
}

void TestBackupFormat::headerAndEmptyFile()
{
    const QString empty = path(QStringLiteral("vazio/nada.db"));
    // An empty file gets no data segments at all, only the terminating zero, which keeps the
    // expected bytes short.
    writeFile(empty, QByteArray(), QDateTime(QDate(2024, 3, 15), QTime(13, 45, 30)));
    TBackupFile a;
    a.setBackupTitle(QStringLiteral("Back-up"));
    const QByteArray bytes = packToBytes(a, {path(QStringLiteral("vazio/*.*"))});
    const QByteArray name = BackupFormat::encodeName(BackupFormat::archivedName(empty));

    QByteArray expected;
    // Every length in the header is a little-endian 32-bit count: 07000000 is 7, the length of
    // "Back-up".
    expected += QByteArray::fromHex("07000000") + "Back-up";
    expected += le32(0) + le32(1); // total size, file count
    expected += le32(qint32(name.size())) + name;
    // This is the stamp 0x586F6DAF from dosDateTime, stored little-endian.
    expected += QByteArray::fromHex("AF6D6F58");         // 15/03/2024 13:45:30
    expected += QByteArray::fromHex("4543320000000000"); // "EC2", 0, end of segment
    expected += le32(0);                                 // end mark
    QCOMPARE(bytes.toHex(), expected.toHex());
    QVERIFY(name.startsWith("c:\\"));
    QVERIFY(!name.contains('/'));
}

void TestBackupFormat::pieces_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QList<int>>("signs"); // +1 compressed piece, -1 stored piece
    QTest::addColumn<QByteArray>("zlibHeader");
    // 40000 bytes split into pieces of at most 16384 plain bytes: 16384, 16384 and 7232. That is
    // three pieces for every row.
    const QByteArray text = tableBytes(40000, 7);
    // 16384 * 2 + 5 gives two full pieces and a 5-byte tail. The tail compresses to more than 5
    // bytes but still far below 16384, so it stays a compressed piece.
    const QByteArray noise = randomBytes(16384 * 2 + 5, 11);
    // The second zlib header byte shows the level the writer used: 01 for fastest, 9C for default
    // and DA for max.
    QTest::newRow("fastest") << int(TBackupFile::clFastest) << text << QList<int>{1, 1, 1}
                             << QByteArray::fromHex("7801");
    QTest::newRow("default") << int(TBackupFile::clDefault) << text << QList<int>{1, 1, 1}
                             << QByteArray::fromHex("789c");
    QTest::newRow("max") << int(TBackupFile::clMax) << text << QList<int>{1, 1, 1}
                         << QByteArray::fromHex("78da");
    // Level 0 wraps a full piece in stored blocks, which no longer fit: the piece goes raw.
    QTest::newRow("none") << int(TBackupFile::clNone) << text << QList<int>{-1, -1, 1}
                          << QByteArray::fromHex("7801");
    QTest::newRow("incompressible") << int(TBackupFile::clFastest) << noise << QList<int>{-1, -1, 1}
                                    << QByteArray::fromHex("7801");
}

void TestBackupFormat::pieces()
{
    QFETCH(int, level);
    QFETCH(QByteArray, content);
    QFETCH(QList<int>, signs);
    QFETCH(QByteArray, zlibHeader);
    // The row's data tag names the folder, so each row packs only its own file.
    const QString dir = path(QStringLiteral("pecas-%1").arg(QTest::currentDataTag()));
    writeFile(dir + QStringLiteral("/dados.db"), content);
    TBackupFile a;
    a.setCompressionLevel(TBackupFile::CompressionLevel(level));
    const QByteArray bytes = packToBytes(a, {dir + QStringLiteral("/*.*")});
    // parseArchive is the test helper's independent reader. Its result is checked before any field
    // is used.
    const Archive ar = parseArchive({bytes});
    QVERIFY2(ar.ok, qPrintable(ar.error));
    QCOMPARE(ar.entries.size(), 1);
    const Entry &e = ar.entries[0];
    QCOMPARE(e.content, content);
    QCOMPARE(e.pieces.size(), signs.size());
    qsizetype covered = 0;
    for (int i = 0; i < signs.size(); ++i) {
        const Piece &p = e.pieces[i];
        // Each piece covers 16384 plain bytes except the last, which takes the remainder. The
        // third piece of the text rows covers 40000 - 32768 = 7232 bytes.
        const qsizetype plain = qMin<qsizetype>(16384, content.size() - covered);
        // A positive length counts the compressed bytes that follow. A negative length counts raw
        // bytes stored as they are.
        QCOMPARE(p.length > 0 ? 1 : -1, signs[i]);
        QVERIFY(qAbs(p.length) <= 16384);
        // For a stored piece the magnitude must equal the plain size covered, and the bytes must
        // be the same slice of the content.
        if (p.length < 0) {
            QCOMPARE(-p.length, plain);
            QCOMPARE(p.bytes, content.mid(covered, plain));
        } else {
            QCOMPARE(p.bytes.left(2).toHex(), zlibHeader.toHex());
        }
        // Every piece advances by its plain size, whatever its stored form, so the next slice
        // starts in the right place.
        covered += plain;
    }
}

void TestBackupFormat::storedPieceIsRead()
{
    // Title "Back-up"; one file whose five bytes are stored as they are (FB FF FF FF).
    QByteArray bytes = QByteArray::fromHex("07000000") + "Back-up" + le32(5) + le32(1);
    // The name is given already in archived Windows form, as another writer would store it.
    const QByteArray name("c:\\dados\\cinco.txt");
    bytes += le32(qint32(name.size())) + name + QByteArray::fromHex("AF6D6F58");
    // FBFFFFFF is -5 little-endian: five raw bytes follow, then the zero that ends the file's
    // segments.
    bytes += QByteArray("EC2\0", 4) + QByteArray::fromHex("FBFFFFFF") + "abcde" + le32(0);
    bytes += le32(0);
    QBuffer buf(&bytes);
    buf.open(QIODevice::ReadOnly);
    TBackupFile a;
    a.setStream(&buf);
    const QString target = path(QStringLiteral("cinco"));
    // Restoring also checks that the reader accepts a negative piece length.
    QVERIFY(a.restore(TBackupFile::streamName(), target));
    QCOMPARE(a.archiveTitle(), QStringLiteral("Back-up"));
    QCOMPARE(readFile(target + QStringLiteral("/cinco.txt")), QByteArray("abcde"));
    // The modification time is set from the stored DOS stamp. The even second keeps the comparison
    // exact.
    QCOMPARE(QFileInfo(target + QStringLiteral("/cinco.txt")).lastModified(),
             QDateTime(QDate(2024, 3, 15), QTime(13, 45, 30)));
}

void TestBackupFormat::fileList()
{
    const QString dir = path(QStringLiteral("lista"));
    const QDateTime when(QDate(2025, 1, 2), QTime(3, 4, 6));
    writeFile(dir + QStringLiteral("/a.db"), tableBytes(1000, 1), when);
    writeFile(dir + QStringLiteral("/B.px"), tableBytes(20, 2), when);
    TBackupFile a;
    // Saving file IDs adds an extra "FILE:LIST" entry ahead of the real files.
    a.setSaveFileID(true);
    const QByteArray bytes = packToBytes(a, {dir + QStringLiteral("/*.*")});
    const Archive ar = parseArchive({bytes});
    QVERIFY2(ar.ok, qPrintable(ar.error));
    QCOMPARE(ar.count, 2); // the list is not counted
    QCOMPARE(ar.entries.size(), 3);
    QCOMPARE(ar.entries[0].name, QByteArray("FILE:LIST"));
    // The stamp is written as the decimal value of the signed DOS stamp. The time uses an even
    // second so the stamp loses nothing.
    const QByteArray stamp = QByteArray::number(BackupFormat::toDosDateTime(when));
    // Each line holds the archived name, a tab, the stamp, "=" and the size, ending in CRLF, with
    // the files in the order they were packed.
    const QByteArray expected =
        BackupFormat::encodeName(BackupFormat::archivedName(dir + QStringLiteral("/a.db"))) + '\t' +
        stamp + "=1000\r\n" +
        BackupFormat::encodeName(BackupFormat::archivedName(dir + QStringLiteral("/B.px"))) + '\t' +
        stamp + "=20\r\n";
    QCOMPARE(ar.entries[0].content, expected);
    // The total size counts the list's own bytes along with both files, even though the file count
    // leaves the list out.
    QCOMPARE(ar.total, qint32(1000 + 20 + expected.size()));
    // Archived names are lower case, so "B.px" is stored as "b.px".
    QVERIFY(ar.entries[2].name.endsWith("\\b.px"));

    // Unpacking never writes the list.
    QBuffer in;
    in.setData(bytes);
    in.open(QIODevice::ReadOnly);
    TBackupFile b;
    b.setStream(&in);
    const QString target = path(QStringLiteral("lista-volta"));
    QVERIFY(b.restore(TBackupFile::streamName(), target));
    // Only the two packed files appear, and the restored name is lower case as archived.
    QCOMPARE(QDir(target).entryList(QDir::Files | QDir::Hidden),
             QStringList({QStringLiteral("a.db"), QStringLiteral("b.px")}));
    QCOMPARE(b.fileCount(), 2);
}

void TestBackupFormat::windowsArchiveRestores_data()
{
    QTest::addColumn<bool>("fullPath");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("into the folder")
        << false << QStringList{"clientes.db", "clientes.px", "tbitem.db"};
    QTest::newRow("keeping the path") << true
                                      << QStringList{"quilonridovid&zoziru/tabelas/clientes.db",
                                                     "quilonridovid&zoziru/tabelas/clientes.px",
                                                     "quilonridovid&zoziru/tabelas/tbitem.db"};
}

void TestBackupFormat::windowsArchiveRestores()
{
    QFETCH(bool, fullPath);
    QFETCH(QStringList, expected);
    // As an installation on Windows wrote it: lower-case paths with a drive letter.
    const QStringList names{"c:\\quilonridovid&zoziru\\tabelas\\clientes.db",
                            "c:\\quilonridovid&zoziru\\tabelas\\clientes.px",
                            "c:\\quilonridovid&zoziru\\tabelas\\tbitem.db"};
    // The three contents test different piece mixes. 30000 table bytes give two compressed pieces
    // and "px" gives a single piece. 20000 random bytes give a first piece that likely exceeds
    // 16384 once compressed and so goes raw.
    const QList<QByteArray> contents{tableBytes(30000, 3), "px", randomBytes(20000, 4)};
    qint32 total = 0;
    for (const QByteArray &c : contents)
        total += qint32(c.size());
    // The total is 30000 + 2 + 20000 = 50002. It is written in the header with the file count 3,
    // as the writer would.
    QByteArray bytes = le32(7) + "Back-up" + le32(total) + le32(3);
    for (int i = 0; i < names.size(); ++i) {
        bytes +=
            le32(qint32(names[i].size())) + names[i].toLatin1() + QByteArray::fromHex("AF6D6F58");
        bytes += QByteArray("EC2\0", 4);
        for (qsizetype at = 0; at < contents[i].size(); at += 16384) {
            const QByteArray part = contents[i].mid(at, 16384);
            // The 64 spare bytes let compress2 finish even when random input grows past 16384.
            QByteArray z(16384 + 64, Qt::Uninitialized);
            uLongf zl = uLongf(z.size());
            compress2(reinterpret_cast<Bytef *>(z.data()), &zl,
                      reinterpret_cast<const Bytef *>(part.constData()), uLong(part.size()), 1);
            // This mirrors the writer's rule: compressed output is kept only when it fits in 16384
            // bytes. Otherwise the plain bytes go with a negative length.
            if (zl <= 16384)
                bytes += le32(qint32(zl)) + z.left(qsizetype(zl));
            else
                bytes += le32(-qint32(part.size())) + part;
        }
        bytes += le32(0);
    }
    bytes += le32(0);
    const QString archive = path(QStringLiteral("windows-%1.bck").arg(fullPath));
    writeFile(archive, bytes);
    const QString target = path(QStringLiteral("windows-%1").arg(fullPath));
    TBackupFile a;
    // Without the full path each file lands directly in the target folder. With it, the path below
    // the drive letter is recreated inside the target.
    a.setRestoreFullPath(fullPath);
    QVERIFY(a.restore(archive, target));
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(readFile(target + QLatin1Char('/') + expected[i]), contents[i]);
    QCOMPARE(a.fileCount(), 3);
}

void TestBackupFormat::volumeMarkBytes()
{
    // The volume number is zero-padded to three digits after "NEXT:DISK".
    QCOMPARE(BackupFormat::volumeMark(2), QByteArray("NEXT:DISK002"));
    QCOMPARE(BackupFormat::volumeMark(37), QByteArray("NEXT:DISK037"));
    // Written into an archive: its length 12, then the text, closing the volume.
    const QString dir = path(QStringLiteral("marca"));
    writeFile(dir + QStringLiteral("/ruido.bin"), randomBytes(60000, 5));
    TBackupFile a;
    // With a 40000-byte limit, 60000 incompressible bytes cannot fit, so a second volume
    // "marca.002" must be opened.
    a.setMaxSize(40000);
    QVERIFY(a.backup({dir + QStringLiteral("/*.*")}, path(QStringLiteral("marca.bck"))));
    const QByteArray first = readFile(path(QStringLiteral("marca.bck")));
    // The last 16 bytes are 4 length bytes holding 12, followed by the 12 characters of the mark.
    QCOMPARE(first.right(16).toHex(), (le32(12) + "NEXT:DISK002").toHex());
    // The next volume opens directly with the rest of the file's segment.
    QVERIFY(readFile(path(QStringLiteral("marca.002"))).startsWith(QByteArray("EC2\0", 4)));
}

void TestBackupFormat::errorTexts()
{
    // The texts are listed in code order, so code n maps to texts[n - 1].
    const QStringList texts{"Cannot read file",
                            "Overwriting file failed",
                            "Cannot read archive",
                            "Cannot write to archive",
                            "Invalid archive type",
                            "Compression error",
                            "Cannot create temporary file to save the file IDs"};
    for (int code = 1; code <= 7; ++code)
        QCOMPARE(TBackupFile::errorText(code), texts[code - 1]);
    TBackupFile a;
    // The test expects setVersion with another value to leave version() at "5.10".
    a.setVersion(QStringLiteral("6.0"));
    QCOMPARE(a.version(), QStringLiteral("5.10"));
}

QTEST_GUILESS_MAIN(TestBackupFormat)
#include "test_backupformat.moc"

// The archiver as its owner uses it: round trips, volumes, restore modes, callbacks,
// cancellation, collecting files, the archive attribute and damaged archives.

#include "ArchiveAttribute.h"
#include "BackupFormat.h"
#include "BackupTestUtil.h"
#include "TBackupFile.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <climits>

using namespace BackupTest;
using BackupFormat::VolumeMarkSize;

class TestBackupFile : public QObject
{
    Q_OBJECT

private:
    // Every case folder lives under this directory, which is removed along with the test object.
    QTemporaryDir m_tmp;
    int m_serial = 0;
    // A fresh folder for each case.
    QString fresh()
    {
        // Folders are named c1, c2 and so on from a counter, so no two cases or data rows share
        // files.
        const QString d = m_tmp.filePath(QStringLiteral("c%1").arg(++m_serial));
        QDir().mkpath(d);
        return d;
    }
    // Paths are made relative to root, so expected lists can be written without the temporary
    // location.
    static QStringList relative(const QString &root, const QStringList &paths)
    {
        QStringList out;
        for (const QString &p : paths)
            out << QDir(root).relativeFilePath(p);
        return out;
    }

private slots:
    void roundTrip_data();
    void roundTrip();
    void multiVolume();
    void missingVolumeIsAskedAgain();
    void cancelAtVolumePrompt_data();
    void cancelAtVolumePrompt();
    void volumesStayWithinLimit_data();
    void volumesStayWithinLimit();
    void restoreModes_data();
    void restoreModes();
    void callbacks();
    void cancelByProgress();
    void collecting_data();
    void collecting();
    void archiveNeverPackedIntoItself();
    void flatRestoreOverwritesInArchiveOrder();
    void incremental();
    void corruptInput_data();
    void corruptInput();
    void errorsWithoutHandler();
    void streamHoldsItsVolumes();
    void unsafeNamesStayInside();
    void emptyTargetRestoresArchivedPaths();
    void inconsistentArchivesAreRefused_data();
    void inconsistentArchivesAreRefused();
    void streamVolumesInOrder();
    void fileChangedWhilePacking_data();
    void fileChangedWhilePacking();
    void volumeNumbersEndAt999();
    void totalBeyond32Bits();
};

void TestBackupFile::roundTrip_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("level");
    // The rows are an empty file, a short text, exactly 16384 random bytes, and 200001 random
    // bytes that do not compress. They also include table rows at the level that stores, and about
    // six megabytes mixing table rows with a random megabyte, each at its own compression level.
    QTest::newRow("empty") << QByteArray() << int(TBackupFile::clFastest);
    QTest::newRow("small") << QByteArray("Quilon\r\n") << int(TBackupFile::clDefault);
    QTest::newRow("one whole piece") << randomBytes(16384, 1) << int(TBackupFile::clMax);
    QTest::newRow("incompressible") << randomBytes(200001, 2) << int(TBackupFile::clFastest);
    QTest::newRow("stored level") << tableBytes(70000, 3) << int(TBackupFile::clNone);
    QTest::newRow("multi-megabyte")
        << tableBytes(3 << 20, 4) + randomBytes(1 << 20, 5) + tableBytes(2 << 20, 6)
        << int(TBackupFile::clFastest);
}

void TestBackupFile::roundTrip()
{
    QFETCH(QByteArray, content);
    QFETCH(int, level);
    const QString dir = fresh();
    // The seconds are even because the DOS date-time kept in the archive counts seconds in steps
    // of two, so an odd second would come back changed.
    const QDateTime when(QDate(2026, 2, 28), QTime(17, 30, 42));
    writeFile(dir + QStringLiteral("/origem/arquivo.db"), content, when);
    TBackupFile a;
    a.setCompressionLevel(TBackupFile::CompressionLevel(level));
    QVERIFY(a.backup({dir + QStringLiteral("/origem/*.*")}, dir + QStringLiteral("/copia.bck")));
    QCOMPARE(a.fileCount(), 1);
    // totalBytes counts the files' own bytes, not the archive's.
    QCOMPARE(a.totalBytes(), qint64(content.size()));
    QCOMPARE(a.lastError(), 0);

    TBackupFile b;
    QVERIFY(b.restore(dir + QStringLiteral("/copia.bck"), dir + QStringLiteral("/volta")));
    QCOMPARE(b.fileCount(), 1);
    const QString back = dir + QStringLiteral("/volta/arquivo.db");
    QVERIFY(readFile(back) == content);
    // The restore sets the archived modification time back on the file.
    QCOMPARE(QFileInfo(back).lastModified(), when);
}

void TestBackupFile::multiVolume()
{
    const QString dir = fresh();
    const QDateTime when(QDate(2026, 5, 1), QTime(8, 0, 4));
    // 3,000,000 random bytes under a limit of 1,400,000 per volume need three volumes, which means
    // two prompts, each answered yes.
    const QByteArray big = randomBytes(3000000, 7);
    writeFile(dir + QStringLiteral("/dados/fotos.bin"), big, when);
    writeFile(dir + QStringLiteral("/dados/tbitem.db"), tableBytes(500000, 8), when);
    const QString archive = dir + QStringLiteral("/copia.bck");

    ScriptedPrompter prompts;
    prompts.answers = {true, true};
    TBackupFile a;
    a.setMaxSize(1400000);
    a.setPrompter(&prompts);
    QVERIFY(a.backup({dir + QStringLiteral("/dados/*.*")}, archive));
    // Each prompt names the disk needed next.
    QCOMPARE(prompts.asked, QStringList({"Please insert disk 2 and click OK to continue.",
                                         "Please insert disk 3 and click OK to continue."}));
    const QStringList volumes = volumeFiles(archive);
    QCOMPARE(volumes.size(), 3);
    // No volume goes over the limit.
    for (const QString &v : volumes)
        QVERIFY2(QFileInfo(v).size() <= 1400000, qPrintable(v));
    const Archive parsed = parseArchiveFiles(archive);
    QVERIFY2(parsed.ok, qPrintable(parsed.error));
    // Marks name their volumes with three digits.
    QCOMPARE(parsed.marks, QList<QByteArray>({"NEXT:DISK002", "NEXT:DISK003"}));
    QCOMPARE(parsed.entries[0].content, big);
    // fotos.bin is the first entry and has at least one segment in each of the three volumes.
    QVERIFY(parsed.entries[0].segments >= 3);

    ScriptedPrompter again;
    again.answers = {true, true};
    TBackupFile b;
    b.setPrompter(&again);
    QVERIFY(b.restore(archive, dir + QStringLiteral("/volta")));
    // The restore asks for the same two volumes.
    QCOMPARE(again.asked.size(), 2);
    QVERIFY(readFile(dir + QStringLiteral("/volta/fotos.bin")) == big);
    QCOMPARE(QFileInfo(dir + QStringLiteral("/volta/fotos.bin")).lastModified(), when);
    QCOMPARE(readFile(dir + QStringLiteral("/volta/tbitem.db")), tableBytes(500000, 8));
}

void TestBackupFile::missingVolumeIsAskedAgain()
{
    const QString dir = fresh();
    writeFile(dir + QStringLiteral("/dados/ruido.bin"), randomBytes(50000, 9));
    const QString archive = dir + QStringLiteral("/copia.bck");
    TBackupFile a;
    a.setMaxSize(40000);
    // A handler that leaves cont as it came lets the archiver move on to each next volume without
    // a prompter.
    a.onNeedDisk = [](TBackupFile &, quint16, bool &) {};
    QVERIFY(a.backup({dir + QStringLiteral("/dados/*.*")}, archive));
    const QString second = dir + QStringLiteral("/copia.002");
    // Volume 2 is moved aside so the restore cannot find it.
    QVERIFY(QFile::rename(second, second + QStringLiteral(".fora")));

    // The operator says OK before inserting the disk; the request comes again.
    QList<quint16> asked;
    TBackupFile b;
    // The first request finds the volume still missing and is made again; the second puts the file
    // back, so disk 2 is asked for twice.
    b.onNeedDisk = [&](TBackupFile &, quint16 disk, bool &) {
        asked << disk;
        if (asked.size() == 2)
            QFile::rename(second + QStringLiteral(".fora"), second);
    };
    QVERIFY(b.restore(archive, dir + QStringLiteral("/volta")));
    QCOMPARE(asked, QList<quint16>({2, 2}));
    QCOMPARE(readFile(dir + QStringLiteral("/volta/ruido.bin")), randomBytes(50000, 9));
}

void TestBackupFile::cancelAtVolumePrompt_data()
{
    QTest::addColumn<bool>("packing");
    QTest::newRow("packing") << true;
    QTest::newRow("unpacking") << false;
}

void TestBackupFile::cancelAtVolumePrompt()
{
    QFETCH(bool, packing);
    const QString dir = fresh();
    writeFile(dir + QStringLiteral("/dados/a.db"), tableBytes(1000, 1));
    writeFile(dir + QStringLiteral("/dados/b.bin"), randomBytes(100000, 10));
    const QString archive = dir + QStringLiteral("/copia.bck");
    ScriptedPrompter prompts;
    // When packing, the second answer is no, which cancels at disk 3. Otherwise every packing
    // prompt is answered yes, and it is the restore below that declines its second prompt.
    prompts.answers = {true, packing ? false : true, true, true, true};
    TBackupFile a;
    a.setMaxSize(40000);
    a.setPrompter(&prompts);
    const bool packed = a.backup({dir + QStringLiteral("/dados/*.*")}, archive);
    if (packing) {
        QVERIFY(!packed);
        // A cancel is not an error: lastError stays 0 and no error is shown.
        QCOMPARE(a.lastError(), 0);
        QCOMPARE(prompts.asked.size(), 2);
        QCOMPARE(volumeFiles(archive).size(), 2); // no third volume, and no end mark
        QVERIFY(!parseArchiveFiles(archive).ok);
        QVERIFY(prompts.errors.isEmpty());
        return;
    }
    QVERIFY(packed);
    ScriptedPrompter restoring;
    restoring.answers = {true, false};
    TBackupFile b;
    b.setPrompter(&restoring);
    QVERIFY(!b.restore(archive, dir + QStringLiteral("/volta")));
    QCOMPARE(b.lastError(), 0);
    QVERIFY(restoring.errors.isEmpty());
    // What was written before the cancel stays.
    QCOMPARE(readFile(dir + QStringLiteral("/volta/a.db")), tableBytes(1000, 1));
}

void TestBackupFile::volumesStayWithinLimit_data()
{
    QTest::addColumn<int>("seed");
    QTest::addColumn<bool>("nearTheEdge");
    QTest::newRow("file ending just below the limit, long name next") << 1 << true;
    QTest::newRow("many files of random sizes and names") << 2 << false;
    QTest::newRow("many files, another draw") << 3 << false;
}

void TestBackupFile::volumesStayWithinLimit()
{
    QFETCH(int, seed);
    QFETCH(bool, nearTheEdge);
    const QString dir = fresh() + QStringLiteral("/dados");
    QRandomGenerator g{quint32(seed)};
    QList<QPair<QString, QByteArray>> files;
    // The random rows use this limit; the near-the-edge row computes its own.
    qint32 maxSize = 45000;
    if (nearTheEdge) {
        // Three stored pieces end the first file close to the limit; the next name is long.
        const QString first = dir + QStringLiteral("/a.bin");
        files << qMakePair(first, randomBytes(3 * 16384, 11));
        files << qMakePair(dir + QLatin1Char('/') + QString(250, QLatin1Char('b')),
                           randomBytes(100, 12));
        files << qMakePair(dir + QLatin1Char('/') + QString(240, QLatin1Char('c')), QByteArray());
        // This is where the first piece's length integer lies: a 12-byte header as counted here, 4
        // bytes of name length, 4 of date-time, the encoded name and the 4-byte tag.
        const qint64 start =
            12 + 8 + BackupFormat::encodeName(BackupFormat::archivedName(first)).size() + 4;
        // The last piece starts just below MaxSize - 16484, and the entry after it would not
        // fit behind it.
        maxSize = qint32(start + 2 * 16388 + 16484 + 40);
    } else {
        // Forty files named 000- to 039- followed by up to 199 x's, each under 40000 bytes, whose
        // content is drawn at random as random or table bytes.
        for (int i = 0; i < 40; ++i) {
            const QString name = QStringLiteral("%1-").arg(i, 3, 10, QLatin1Char('0')) +
                                 QString(int(g.bounded(200)), QLatin1Char('x'));
            const int size = int(g.bounded(40000));
            files << qMakePair(dir + QLatin1Char('/') + name, g.bounded(2)
                                                                  ? randomBytes(size, quint32(i))
                                                                  : tableBytes(size, quint32(i)));
        }
    }
    for (const auto &f : files)
        writeFile(f.first, f.second);
    const QString archive = fresh() + QStringLiteral("/copia.bck");
    TBackupFile a;
    a.setMaxSize(maxSize);
    a.onNeedDisk = [](TBackupFile &, quint16, bool &) {};
    QVERIFY(a.backup({dir + QStringLiteral("/*.*")}, archive));
    const QStringList volumes = volumeFiles(archive);
    // The limit must force more than one volume, or the checks below would prove nothing.
    QVERIFY(volumes.size() > 1);
    for (const QString &v : volumes)
        QVERIFY2(QFileInfo(v).size() <= maxSize,
                 qPrintable(QStringLiteral("%1: %2").arg(v).arg(QFileInfo(v).size())));
    const Archive parsed = parseArchiveFiles(archive);
    QVERIFY2(parsed.ok, qPrintable(parsed.error));
    // Every piece's length integer must begin before maxSize - 16484.
    for (const Entry &e : parsed.entries)
        for (const Piece &p : e.pieces)
            QVERIFY(p.offset < maxSize - 16484);
    if (nearTheEdge) {
        // The long name opens the second volume, after an empty continuation segment.
        QCOMPARE(readFile(volumes[1]).left(8).toHex(), QByteArray("4543320000000000"));
    }
    TBackupFile b;
    b.onNeedDisk = [](TBackupFile &, quint16, bool &) {};
    const QString back = fresh();
    QVERIFY(b.restore(archive, back));
    // Every file comes back, the empty one included.
    QCOMPARE(b.fileCount(), int(files.size()));
    // Files come back flat, under their bare names.
    for (const auto &f : files)
        QVERIFY(readFile(back + QLatin1Char('/') + QFileInfo(f.first).fileName()) == f.second);
}

void TestBackupFile::restoreModes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("targetAge"); // seconds against the archived time; 1 = absent
    QTest::addColumn<bool>("written");
    const char *modes[] = {"rmAll", "rmNoOverwrite", "rmNewer", "rmExisting", "rmExistingNewer"};
    struct Target {
        const char *name;
        int age;
    };
    // Ages are seconds relative to the archived time: an hour older, equal, an hour newer, while 1
    // means no target exists.
    const Target targets[] = {{"absent", 1}, {"older", -3600}, {"same time", 0}, {"newer", 3600}};
    // Expected decisions, one row per mode, in the order of `targets`.
    const bool expected[5][4] = {{true, true, true, true},
                                 {true, false, false, false},
                                 {true, true, false, false},
                                 {false, true, true, true},
                                 {false, true, false, false}};
    for (int m = 0; m < 5; ++m)
        for (int t = 0; t < 4; ++t)
            QTest::addRow("%s, target %s", modes[m], targets[t].name)
                << m << targets[t].age << expected[m][t];
}

void TestBackupFile::restoreModes()
{
    QFETCH(int, mode);
    QFETCH(int, targetAge);
    QFETCH(bool, written);
    const QString dir = fresh();
    const QDateTime archived(QDate(2026, 6, 10), QTime(10, 0));
    writeFile(dir + QStringLiteral("/dados/tbitem.db"), "arquivado", archived);
    QVERIFY(
        TBackupFile().backup({dir + QStringLiteral("/dados/*.*")}, dir + QStringLiteral("/c.bck")));
    const QString target = dir + QStringLiteral("/volta/tbitem.db");
    // A target is created for every age except 1.
    if (targetAge != 1)
        writeFile(target, "presente", archived.addSecs(targetAge));
    TBackupFile a;
    a.setRestoreMode(TBackupFile::RestoreMode(mode));
    QVERIFY(a.restore(dir + QStringLiteral("/c.bck"), dir + QStringLiteral("/volta")));
    // fileCount is 1 only when the file was written.
    QCOMPARE(a.fileCount(), written ? 1 : 0);
    // A written target holds the archived text; otherwise the target keeps its own text, or stays
    // absent and reads as empty.
    const QByteArray expected = written ? "arquivado" : (targetAge == 1 ? "" : "presente");
    QCOMPARE(readFile(target), expected);
    // A target exists afterwards if it was written or was already there.
    QCOMPARE(QFileInfo::exists(target), written || targetAge != 1);
}

void TestBackupFile::callbacks()
{
    const QString dir = fresh();
    const QDateTime when(QDate(2026, 1, 20), QTime(9, 15, 10));
    writeFile(dir + QStringLiteral("/dados/clientes.db"), tableBytes(50000, 1), when);
    writeFile(dir + QStringLiteral("/dados/fotos.bin"), randomBytes(90000, 2), when);
    writeFile(dir + QStringLiteral("/dados/senhas.db"), "segredo", when);
    const QString archive = dir + QStringLiteral("/c.bck");
    TBackupFile a;
    a.setMaxSize(40000); // fotos.bin spans volumes
    a.onNeedDisk = [](TBackupFile &, quint16, bool &) {};
    QList<int> percents;
    // Progress is reported while the archiver is busy, and it is no longer busy once backup
    // returns.
    a.onProgress = [&](TBackupFile &sender, const QString &, int percent, bool &) {
        QVERIFY(sender.busy());
        percents << percent;
    };
    QVERIFY(a.backup({dir + QStringLiteral("/dados/*.*")}, archive));
    QVERIFY(!a.busy());
    // The percentages begin at 0, end at 100 and never go down, and for these three files they
    // arrive more than ten times.
    QCOMPARE(percents.first(), 0);
    QCOMPARE(percents.last(), 100);
    QVERIFY(std::is_sorted(percents.cbegin(), percents.cend()));
    QVERIFY(percents.size() > 10);

    TBackupFile b;
    b.onNeedDisk = [](TBackupFile &, quint16, bool &) {};
    QStringList offered;
    // The handler gets the name by reference and may change it, and it can refuse the file through
    // doRestore; age is the archived DOS date-time.
    b.onRestoreFile = [&](TBackupFile &, QString &name, qint32 age, bool &doRestore) {
        QCOMPARE(age, BackupFormat::toDosDateTime(when));
        offered << QFileInfo(name).fileName();
        // senhas.db is offered but refused, and clientes.db is written as renomeado.db in the same
        // folder.
        if (name.endsWith(QLatin1String("senhas.db")))
            doRestore = false;
        if (name.endsWith(QLatin1String("clientes.db")))
            name = QFileInfo(name).absolutePath() + QStringLiteral("/renomeado.db");
    };
    QStringList finished;
    b.onFileRestored = [&](TBackupFile &, const QString &name, QIODevice &stream) {
        QVERIFY(stream.isOpen());
        finished << QStringLiteral("%1=%2").arg(QFileInfo(name).fileName()).arg(stream.size());
    };
    QVERIFY(b.restore(archive, dir + QStringLiteral("/volta")));
    // All three files are offered, in archive order, the refused one included.
    QCOMPARE(offered, QStringList({"clientes.db", "fotos.bin", "senhas.db"}));
    // Once per file, the split one included, with all its bytes in the stream.
    QCOMPARE(finished, QStringList({"renomeado.db=50000", "fotos.bin=90000"}));
    QCOMPARE(QDir(dir + QStringLiteral("/volta")).entryList(QDir::Files),
             QStringList({"fotos.bin", "renomeado.db"}));
    // fileCount counts only the files that were written.
    QCOMPARE(b.fileCount(), 2);
}

void TestBackupFile::cancelByProgress()
{
    const QString dir = fresh();
    writeFile(dir + QStringLiteral("/dados/a.db"), tableBytes(20000, 1));
    writeFile(dir + QStringLiteral("/dados/b.db"), tableBytes(200000, 2));
    const QString archive = dir + QStringLiteral("/c.bck");
    TBackupFile a;
    int pieces = 0;
    // Cancels at the second progress call for b.db, whose 200000 bytes take several pieces.
    a.onProgress = [&](TBackupFile &, const QString &name, int, bool &cont) {
        if (name.endsWith(QLatin1String("b.db")) && ++pieces == 2)
            cont = false;
    };
    QVERIFY(!a.backup({dir + QStringLiteral("/dados/*.*")}, archive));
    // Cancelling through progress is not an error either.
    QCOMPARE(a.lastError(), 0);
    QCOMPARE(pieces, 2);
    QVERIFY(!parseArchiveFiles(archive).ok); // no end mark

    // With the handler removed, the same archiver packs everything over the cancelled archive.
    a.onProgress = nullptr;
    QVERIFY(a.backup({dir + QStringLiteral("/dados/*.*")}, archive));
    TBackupFile b;
    // Cancels at the first progress report for b.db during the restore.
    b.onProgress = [&](TBackupFile &, const QString &name, int, bool &cont) {
        if (name.endsWith(QLatin1String("b.db")))
            cont = false;
    };
    QVERIFY(!b.restore(archive, dir + QStringLiteral("/volta")));
    QCOMPARE(b.lastError(), 0);
    QCOMPARE(readFile(dir + QStringLiteral("/volta/a.db")), tableBytes(20000, 1));
    // a.db is whole, and b.db holds the single 16384-byte piece written before the cancel.
    QCOMPARE(QFileInfo(dir + QStringLiteral("/volta/b.db")).size(), 16384);
}

void TestBackupFile::collecting_data()
{
    QTest::addColumn<QStringList>("specs");
    QTest::addColumn<QStringList>("expected");
    // *.* takes every file in the folder, the hidden one included, but no subfolder. /s also takes
    // subfolders, and their files come before the folder's own.
    QTest::newRow("one folder, every file")
        << QStringList{"raiz/*.*"} << QStringList{"raiz/.oculto", "raiz/a.db", "raiz/B.TXT"};
    QTest::newRow("subfolders first")
        << QStringList{"raiz/*.db /s"}
        << QStringList{"raiz/share/x.db", "raiz/sub1/deep/d.db", "raiz/sub1/c.db", "raiz/a.db"};
    QTest::newRow("switch in capitals")
        << QStringList{"raiz/sub1/*.DB /S"} << QStringList{"raiz/sub1/deep/d.db", "raiz/sub1/c.db"};
    // raiz/share has /s inside its path but no switch, so only its own file is taken.
    QTest::newRow("/s inside a folder name is no switch")
        << QStringList{"raiz/share/*.*"} << QStringList{"raiz/share/x.db"};
    // A file matched by several specs is taken once, at the place where it first appears.
    QTest::newRow("a file taken once") << QStringList{"raiz/*.db", "raiz/a.db", "raiz/*.*"}
                                       << QStringList{"raiz/a.db", "raiz/.oculto", "raiz/B.TXT"};
    // No file is expected from a ? in the folder part, nor from a folder that does not exist.
    QTest::newRow("a mask with ?") << QStringList{"raiz/sub?/*.txt /s"} << QStringList{};
    QTest::newRow("missing folder") << QStringList{"nada/*.*"} << QStringList{};
}

void TestBackupFile::collecting()
{
    QFETCH(QStringList, specs);
    QFETCH(QStringList, expected);
    const QString root = fresh();
    for (const char *f : {"raiz/a.db", "raiz/B.TXT", "raiz/.oculto", "raiz/sub1/c.db",
                          "raiz/sub1/deep/d.db", "raiz/sub2/e.txt", "raiz/share/x.db"})
        writeFile(root + QLatin1Char('/') + QLatin1String(f), "x");
    QStringList absolute;
    for (const QString &s : specs)
        absolute << root + QLatin1Char('/') + s;
    // collect gets absolute specs and an empty second argument, and its list is compared relative
    // to root.
    QCOMPARE(relative(root, TBackupFile().collect(absolute, QString())), expected);
}

void TestBackupFile::archiveNeverPackedIntoItself()
{
    const QString dir = fresh();
    writeFile(dir + QStringLiteral("/a.db"), tableBytes(1000, 1));
    writeFile(dir + QStringLiteral("/b.bin"), randomBytes(60000, 2));
    // An older archive of the same name, with a volume, lies in the folder being packed.
    writeFile(dir + QStringLiteral("/Copia.bck"), "antigo");
    writeFile(dir + QStringLiteral("/Copia.002"), "antigo");
    TBackupFile a;
    a.setMaxSize(40000);
    a.onNeedDisk = [](TBackupFile &, quint16, bool &) {};
    // The new archive replaces Copia.bck inside the folder being packed.
    QVERIFY(a.backup({dir + QStringLiteral("/*.*")}, dir + QStringLiteral("/Copia.bck")));
    const Archive parsed = parseArchiveFiles(dir + QStringLiteral("/Copia.bck"));
    QVERIFY2(parsed.ok, qPrintable(parsed.error));
    QStringList names;
    for (const Entry &e : parsed.entries)
        names << BackupFormat::bareName(QString::fromLatin1(e.name));
    // Neither the archive nor its old volume is among the entries, and the header's count agrees.
    QCOMPARE(names, QStringList({"a.db", "b.bin"}));
    QCOMPARE(parsed.count, 2);
}

void TestBackupFile::flatRestoreOverwritesInArchiveOrder()
{
    const QString dir = fresh();
    writeFile(dir + QStringLiteral("/um/tbitem.db"), "primeiro");
    writeFile(dir + QStringLiteral("/dois/tbitem.db"), "segundo");
    TBackupFile a;
    QVERIFY(a.backup({dir + QStringLiteral("/um/*.*"), dir + QStringLiteral("/dois/*.*")},
                     dir + QStringLiteral("/c.bck")));
    TBackupFile b;
    QVERIFY(b.restore(dir + QStringLiteral("/c.bck"), dir + QStringLiteral("/volta")));
    // Without full paths both files land on volta/tbitem.db, and the one later in the archive
    // wins.
    QCOMPARE(readFile(dir + QStringLiteral("/volta/tbitem.db")), QByteArray("segundo"));
    b.setRestoreFullPath(true);
    QVERIFY(b.restore(dir + QStringLiteral("/c.bck"), dir + QStringLiteral("/inteiro")));
    // With full paths, the archived folder, taken from below its drive, is rebuilt inside the
    // target, so each file keeps its own place.
    const QString below = BackupFormat::pathBelowDrive(BackupFormat::archivedName(dir));
    QCOMPARE(readFile(dir + QStringLiteral("/inteiro/") + below + QStringLiteral("/um/tbitem.db")),
             QByteArray("primeiro"));
}

void TestBackupFile::incremental()
{
    const QString dir = fresh();
    const QString a1 = dir + QStringLiteral("/dados/a.db"),
                  b1 = dir + QStringLiteral("/dados/b.db");
    writeFile(a1, "a", QDateTime(QDate(2026, 1, 1), QTime(1, 0)));
    writeFile(b1, "b", QDateTime(QDate(2026, 1, 1), QTime(1, 0)));
    TBackupFile a;
    a.setBackupMode(TBackupFile::bmIncremental);
    // bmIncremental packs only files whose archive attribute is set, and setArchiveFlag makes a
    // successful backup clear that attribute.
    QVERIFY(a.setArchiveFlag());
    const QStringList spec{dir + QStringLiteral("/dados/*.*")};
    // The first backup takes both marked files and clears their attribute.
    QVERIFY(a.backup(spec, dir + QStringLiteral("/1.bck")));
    QCOMPARE(a.fileCount(), 2);
    QVERIFY(!ArchiveAttribute::isSet(a1));
    // No file is marked any more, so the second archive holds none.
    QVERIFY(a.backup(spec, dir + QStringLiteral("/2.bck")));
    QCOMPARE(a.fileCount(), 0);

    // Rewriting b.db marks it again, so only b.db goes into the third archive.
    writeFile(b1, "b2", QDateTime(QDate(2026, 1, 2), QTime(1, 0)));
    QVERIFY(a.backup(spec, dir + QStringLiteral("/3.bck")));
    QCOMPARE(a.fileCount(), 1);
    QCOMPARE(parseArchiveFiles(dir + QStringLiteral("/3.bck")).entries.value(0).content,
             QByteArray("b2"));

    // A backup that fails takes nothing off the list.
    writeFile(b1, "b3", QDateTime(QDate(2026, 1, 3), QTime(1, 0)));
    // The archive's folder does not exist, so nothing is written and b.db keeps its attribute.
    QVERIFY(!a.backup(spec, dir + QStringLiteral("/sem/pasta/4.bck")));
    QCOMPARE(a.lastError(), int(TBackupFile::CannotWriteArchive));
    QVERIFY(ArchiveAttribute::isSet(b1));

    // Under bmAll every file goes, and the mark is only cleared when asked.
    TBackupFile all;
    // A new archiver starts in bmAll and does not clear attributes.
    QVERIFY(all.backup(spec, dir + QStringLiteral("/5.bck")));
    QCOMPARE(all.fileCount(), 2);
    QVERIFY(ArchiveAttribute::isSet(b1));
}

void TestBackupFile::corruptInput_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<int>("code");
    // code is the expected lastError, and the raised rows throw BackupError instead of calling
    // onError.
    QTest::addColumn<bool>("raised");
    QTest::newRow("bad tag of a file being written") << "tag-file" << 1 << false;
    QTest::newRow("bad tag of the list passed over") << "tag-list" << 5 << true;
    QTest::newRow("truncated piece") << "truncated" << 3 << false;
    QTest::newRow("broken zlib stream") << "zlib" << 6 << false;
    QTest::newRow("header cut short") << "header" << 3 << true;
    QTest::newRow("end mark missing") << "endmark" << 3 << false;
    QTest::newRow("piece longer than a piece") << "piecelength" << 5 << false;
    QTest::newRow("negative name length") << "namelength" << 5 << false;
}

void TestBackupFile::corruptInput()
{
    QFETCH(QString, damage);
    QFETCH(int, code);
    QFETCH(bool, raised);
    const QString dir = fresh();
    writeFile(dir + QStringLiteral("/dados/a.db"), tableBytes(40000, 1));
    writeFile(dir + QStringLiteral("/dados/b.db"), tableBytes(30000, 2));
    TBackupFile a;
    // With the file list saved, entries[0] is the list and entries[1] is the first file, whose
    // 40000 bytes need more than one piece, so secondPiece is that file's second piece.
    a.setSaveFileID(true);
    QVERIFY(a.backup({dir + QStringLiteral("/dados/*.*")}, dir + QStringLiteral("/c.bck")));
    QByteArray bytes = readFile(dir + QStringLiteral("/c.bck"));
    const Archive parsed = parseArchive({bytes});
    QVERIFY(parsed.ok);
    const Piece &listPiece = parsed.entries[0].pieces[0];
    const Piece &secondPiece = parsed.entries[1].pieces[1];
    // tag-file hits a byte of the first file's segment tag, which is the 4 bytes before its first
    // length, and tag-list hits the first byte of the list's tag. The other rows cut or flip
    // halfway through secondPiece's bytes, cut the header to 10 bytes, or drop the final zero.
    // They may also set secondPiece's length to 16385, one over 16384, or set the first name
    // length, at 4 + title + 4 + 4, to -4.
    if (damage == QLatin1String("tag-file"))
        bytes[parsed.entries[1].pieces[0].offset - 2] = 'X';
    else if (damage == QLatin1String("tag-list"))
        bytes[listPiece.offset - 4] = 'Z';
    else if (damage == QLatin1String("truncated"))
        bytes.truncate(secondPiece.offset + 4 + secondPiece.length / 2);
    else if (damage == QLatin1String("zlib"))
        bytes[secondPiece.offset + 4 + secondPiece.length / 2] ^= 0x55;
    else if (damage == QLatin1String("header"))
        bytes.truncate(10);
    else if (damage == QLatin1String("endmark"))
        bytes.chop(4);
    else if (damage == QLatin1String("piecelength"))
        qToLittleEndian<qint32>(16385, bytes.data() + secondPiece.offset);
    else if (damage == QLatin1String("namelength"))
        qToLittleEndian<qint32>(-4, bytes.data() + 12 + parsed.title.size());
    // The damaged copy is written beside the intact archive.
    writeFile(dir + QStringLiteral("/d.bck"), bytes);

    TBackupFile b;
    QList<int> reported;
    b.onError = [&](TBackupFile &, int error, const QString &text) {
        // Each report carries the standard text for its code.
        QCOMPARE(text, TBackupFile::errorText(error));
        reported << error;
    };
    bool thrown = false, ok = false;
    try {
        ok = b.restore(dir + QStringLiteral("/d.bck"), dir + QStringLiteral("/volta"));
    } catch (const BackupError &e) {
        thrown = true;
        QCOMPARE(e.code(), code);
        QCOMPARE(e.text(), TBackupFile::errorText(code));
    }
    // Raised rows throw without calling onError, and the others report once and return false. In
    // both cases lastError holds the code and the archiver is no longer busy.
    QCOMPARE(thrown, raised);
    QVERIFY(!ok);
    QCOMPARE(b.lastError(), code);
    QCOMPARE(reported, raised ? QList<int>() : QList<int>{code});
    QVERIFY(!b.busy());
}

void TestBackupFile::errorsWithoutHandler()
{
    const QString dir = fresh();
    // A header with the 7-character title, total 0 and count 0, followed by a name length of 9
    // with no name bytes after it.
    writeFile(dir + QStringLiteral("/d.bck"), le32(7) + "Back-up" + le32(0) + le32(0) + le32(9));
    ScriptedPrompter prompts;
    TBackupFile a;
    a.setPrompter(&prompts);
    QVERIFY(!a.restore(dir + QStringLiteral("/d.bck"), dir));
    // With no onError set, the error text goes to the prompter's showError.
    QCOMPARE(prompts.errors, QStringList{"Cannot read archive"});
    // A missing archive is no error at all.
    prompts.errors.clear();
    QVERIFY(!a.restore(dir + QStringLiteral("/nada.bck"), dir));
    QCOMPARE(a.lastError(), 0);
    QVERIFY(prompts.errors.isEmpty());
    // Nor is a backup into a folder that is not there, for lack of anyone to tell.
    TBackupFile quiet;
    QVERIFY(!quiet.backup({dir + QStringLiteral("/*.*")}, dir + QStringLiteral("/x/y/z.bck")));
    QCOMPARE(quiet.lastError(), int(TBackupFile::CannotWriteArchive));
}

void TestBackupFile::streamHoldsItsVolumes()
{
    const QString dir = fresh();
    writeFile(dir + QStringLiteral("/dados/ruido.bin"), randomBytes(100000, 3));
    QBuffer buf;
    buf.open(QIODevice::ReadWrite);
    TBackupFile a;
    a.setMaxSize(40000);
    // With a stream set, every volume goes into the one device, so no disk is asked for and the
    // marks sit inside the stream.
    a.setStream(&buf);
    bool asked = false;
    a.onNeedDisk = [&](TBackupFile &, quint16, bool &) { asked = true; };
    QVERIFY(a.backup({dir + QStringLiteral("/dados/*.*")}, TBackupFile::streamName()));
    QVERIFY(!asked);
    // The archiver leaves the caller's buffer open, and it is rewound so it can be read back.
    QVERIFY(buf.isOpen());
    QVERIFY(buf.data().contains("NEXT:DISK002"));
    QVERIFY(buf.data().contains("NEXT:DISK003"));
    buf.seek(0);
    TBackupFile b;
    b.setStream(&buf);
    QVERIFY(b.restore(TBackupFile::streamName(), dir + QStringLiteral("/volta")));
    QVERIFY(readFile(dir + QStringLiteral("/volta/ruido.bin")) == randomBytes(100000, 3));
}

void TestBackupFile::unsafeNamesStayInside()
{
    const QString dir = fresh();
    // A handmade archive: empty title, total 12, count 3, then three entries of one stored 4-byte
    // piece each, and a final zero.
    QByteArray bytes = le32(0) + le32(12) + le32(3);
    // One name points at the parent of dados, one climbs two levels out, and one is ordinary.
    for (const char *n : {"c:\\dados\\..", "c:\\..\\..\\fora.txt", "c:\\dados\\certo.txt"}) {
        bytes += le32(qint32(qstrlen(n))) + QByteArray(n) + le32(0x586F6DAF);
        bytes += QByteArray("EC2\0", 4) + le32(-4) + "mal!" + le32(0);
    }
    bytes += le32(0);
    writeFile(dir + QStringLiteral("/d.bck"), bytes);
    for (bool full : {false, true}) {
        TBackupFile a;
        a.setRestoreFullPath(full);
        const QString target = dir + QStringLiteral("/alvo/dentro");
        // Both restores succeed, nothing lands above the target, and full-path mode keeps the
        // dados folder under the target.
        QVERIFY(a.restore(dir + QStringLiteral("/d.bck"), target));
        QVERIFY(!QFile::exists(dir + QStringLiteral("/fora.txt")));
        QVERIFY(!QFile::exists(dir + QStringLiteral("/alvo/fora.txt")));
        QCOMPARE(readFile(target + (full ? QStringLiteral("/dados/certo.txt")
                                         : QStringLiteral("/certo.txt"))),
                 QByteArray("mal!"));
    }
}

void TestBackupFile::emptyTargetRestoresArchivedPaths()
{
    // Archived names are in lower case, so the folder must be spelled in lower case to be
    // found again under its archived name.
    const QString root =
        QDir::tempPath() +
        QStringLiteral("/quilon-teste-vazio-%1").arg(QCoreApplication::applicationPid());
    const QString dir = root + QStringLiteral("/dados");
    writeFile(dir + QStringLiteral("/tbitem.db"), "original");
    TBackupFile a;
    QVERIFY(a.backup({dir + QStringLiteral("/*.*")}, root + QStringLiteral("/vazio.bck")));
    writeFile(dir + QStringLiteral("/tbitem.db"), "mudado");
    TBackupFile b;
    // An empty target restores to the archived paths, writing over the changed file.
    QVERIFY(b.restore(root + QStringLiteral("/vazio.bck"), QString()));
    const QByteArray back = readFile(dir + QStringLiteral("/tbitem.db"));
    // The folder is removed before the compare, so a failed compare leaves nothing behind.
    QDir(root).removeRecursively();
    QCOMPARE(back, QByteArray("original"));
}

void TestBackupFile::inconsistentArchivesAreRefused_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("list"); // packed with the file list
    QTest::addColumn<int>("code");  // 0: restored
    QTest::addColumn<QString>("detail");
    const QString incomplete = QStringLiteral("o Back-up está incompleto ou corrompido: ");
    const QString size = incomplete + QStringLiteral("o tamanho de \"c:");
    const QString count = incomplete + QStringLiteral("o número de arquivos não confere");
    const QString total = incomplete + QStringLiteral("o tamanho dos dados não confere");
    const QString order = QStringLiteral("os volumes do Back-up estão repetidos ou fora de ordem: "
                                         "depois do volume 2 vem a marca do volume ");
    // Every damage is tried both with the file list packed and without it.
    for (bool list : {true, false}) {
        const char *with = list ? "with the list" : "without the list";
        // Returns a pointer to the new row so that *row(...) << ... fills it.
        auto row = [&](const char *name) {
            return &QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(name, with)));
        };
        *row("intact") << "intact" << list << 0 << QString();
        // The end mark where the last file's entry began.
        *row("last file missing") << "lastfile" << list << 3 << count;
        // The second volume ends the archive; the third is gone.
        *row("ends early") << "early" << list << 3 << (list ? size : count);
        *row("volumes 2 and 3 swapped") << "swapped" << list << 3 << (list ? size : total);
        *row("piece shortened to an empty stream") << "emptied" << list << 3
                                                   << (list ? size : total);
        *row("header counts one file more") << "count" << list << 3 << count;
        // The third volume is a copy of the second: b.bin gets more than it may hold long
        // before the copy's mark, which names itself.
        *row("volume 3 duplicates volume 2") << "duplicated" << list << 3
                                             << (list ? size : total);
        *row("mark naming the same volume") << "same" << list << 5 << order + "002";
        *row("mark naming an earlier volume") << "earlier" << list << 5 << order + "001";
        *row("mark skipping a volume") << "skipping" << list << 5 << order + "004";
    }
}

void TestBackupFile::inconsistentArchivesAreRefused()
{
    QFETCH(QString, damage);
    QFETCH(bool, list);
    QFETCH(int, code);
    QFETCH(QString, detail);
    const QString dir = fresh();
    writeFile(dir + QStringLiteral("/dados/a.db"), tableBytes(20000, 1));
    writeFile(dir + QStringLiteral("/dados/b.bin"), randomBytes(70000, 2));
    writeFile(dir + QStringLiteral("/dados/c.db"), tableBytes(20000, 3));
    const QString archive = dir + QStringLiteral("/c.bck");
    TBackupFile a;
    // Under a 40000 limit the three files need three volumes.
    a.setMaxSize(40000);
    a.setSaveFileID(list);
    a.onNeedDisk = [](TBackupFile &, quint16, bool &) {};
    QVERIFY(a.backup({dir + QStringLiteral("/dados/*.*")}, archive));
    QList<QByteArray> v;
    for (const QString &f : volumeFiles(archive))
        v << readFile(f);
    QCOMPARE(v.size(), 3);
    const Archive parsed = parseArchive(v);
    QVERIFY2(parsed.ok, qPrintable(parsed.error));
    // Without the list, the entries are the files themselves.
    const QList<Entry> files = list ? parsed.entries.mid(1) : parsed.entries;
    QCOMPARE(files.size(), 3);
    // b.bin runs from the first volume into the third.
    QCOMPARE(files[1].pieces.first().volume, 0);
    QCOMPARE(files[1].pieces.last().volume, 2);

    // A mark's name is the last 12 bytes of its volume, so a replacement of the same length keeps
    // its length integer correct.
    auto setMark = [&](int volume, const QByteArray &mark) {
        QByteArray &bytes = v[volume];
        // Volume index v ends with the mark that names v + 2, so NEXT:DISK002 ends index 0.
        QVERIFY(bytes.endsWith("NEXT:DISK00" + QByteArray::number(volume + 2)));
        bytes.chop(12);
        bytes += mark;
    };
    if (damage == QLatin1String("lastfile")) {
        const Piece &first = files[2].pieces.first();
        QByteArray &bytes = v[first.volume];
        // Cuts back past the tag, the date-time, the name and its length to where the last entry
        // began, and ends the archive there.
        bytes.truncate(first.offset - 12 - files[2].name.size());
        bytes += le32(0);
    } else if (damage == QLatin1String("early")) {
        // Volume 2 loses its mark and ends the archive, and volume 3 is dropped.
        v.removeLast();
        v[1].chop(VolumeMarkSize);
        v[1] += le32(0);
    } else if (damage == QLatin1String("swapped")) {
        v.swapItemsAt(1, 2);
    } else if (damage == QLatin1String("emptied")) {
        // One whole zlib stream of nothing in place of a.db's first piece.
        QByteArray empty(64, Qt::Uninitialized);
        uLongf emptySize = uLongf(empty.size());
        // Compressing zero bytes gives a complete stream that inflates to nothing, and it is put
        // in with its own length.
        QCOMPARE(compress(reinterpret_cast<Bytef *>(empty.data()), &emptySize, nullptr, 0), Z_OK);
        empty.truncate(qsizetype(emptySize));
        const Piece &p = files[0].pieces.first();
        QByteArray &bytes = v[p.volume];
        bytes = bytes.left(p.offset) + le32(qint32(empty.size())) + empty +
                bytes.mid(p.offset + 4 + qAbs(p.length));
    } else if (damage == QLatin1String("count")) {
        // The count field follows the title length, the title and the total.
        const int at = 4 + parsed.title.size() + 4;
        qToLittleEndian<qint32>(parsed.count + 1, v[0].data() + at);
    } else if (damage == QLatin1String("duplicated")) {
        v[2] = v[1];
    } else if (damage == QLatin1String("same")) {
        setMark(1, "NEXT:DISK002");
    } else if (damage == QLatin1String("earlier")) {
        setMark(1, "NEXT:DISK001");
    } else if (damage == QLatin1String("skipping")) {
        setMark(1, "NEXT:DISK004");
        // The fourth buffer is written as volume 4, where the mark now points.
        v << v[2]; // a fourth volume beside, holding the third one's bytes
    }
    const QString damaged = dir + QStringLiteral("/d.bck");
    writeFile(damaged, v[0]);
    for (int i = 1; i < v.size(); ++i)
        writeFile(BackupFormat::volumeName(damaged, i == 3 ? 4 : i + 1), v[i]);
    // A file named as volume 1 gets the first volume's bytes, so a mark pointing back to 001 finds
    // a file there.
    if (damage == QLatin1String("earlier"))
        writeFile(BackupFormat::volumeName(damaged, 1), v[0]);

    TBackupFile b;
    QList<quint16> asked;
    b.onNeedDisk = [&](TBackupFile &, quint16 disk, bool &cont) {
        asked << disk;
        // cont stays true for the first nine requests.
        cont = asked.size() < 10; // an operator gives up at some point
    };
    QList<int> reported;
    b.onError = [&](TBackupFile &, int error, const QString &) { reported << error; };
    const bool ok = b.restore(damaged, dir + QStringLiteral("/volta"));
    // No volume is asked for twice, and none after the one that was refused.
    QVERIFY2(asked.size() <= 2 && std::is_sorted(asked.cbegin(), asked.cend()) &&
                 std::adjacent_find(asked.cbegin(), asked.cend()) == asked.cend(),
             qPrintable(QStringLiteral("%1 volume requests").arg(asked.size())));
    if (code == 0) {
        QVERIFY(ok);
        QCOMPARE(reported, QList<int>());
        QCOMPARE(readFile(dir + QStringLiteral("/volta/b.bin")), randomBytes(70000, 2));
        QCOMPARE(b.fileCount(), 3);
        return;
    }
    QVERIFY(!ok);
    QCOMPARE(b.lastError(), code);
    QCOMPARE(reported, QList<int>{code});
    // lastErrorDetail begins with the row's detail text.
    QVERIFY2(b.lastErrorDetail().startsWith(detail), qPrintable(b.lastErrorDetail()));
    QVERIFY(!b.busy());
}

void TestBackupFile::streamVolumesInOrder()
{
    const QString dir = fresh();
    writeFile(dir + QStringLiteral("/dados/ruido.bin"), randomBytes(100000, 3));
    QBuffer buf;
    buf.open(QIODevice::ReadWrite);
    TBackupFile a;
    a.setMaxSize(40000);
    a.setStream(&buf);
    QVERIFY(a.backup({dir + QStringLiteral("/dados/*.*")}, TBackupFile::streamName()));
    QByteArray bytes = buf.data();
    // Volume 3's mark is renamed 002, which keeps the same length, so only the volume order is
    // wrong.
    const qsizetype at = bytes.indexOf("NEXT:DISK003");
    QVERIFY(at > 0);
    bytes.replace(at, 12, "NEXT:DISK002");
    QBuffer damaged(&bytes);
    damaged.open(QIODevice::ReadOnly);
    TBackupFile b;
    b.setStream(&damaged);
    QVERIFY(!b.restore(TBackupFile::streamName(), dir + QStringLiteral("/volta")));
    // The repeated number is refused as an invalid archive, and the detail names both volumes.
    QCOMPARE(b.lastError(), int(TBackupFile::InvalidArchive));
    QVERIFY(b.lastErrorDetail().contains(QStringLiteral("depois do volume 2 vem a marca do "
                                                        "volume 002")));
}

void TestBackupFile::fileChangedWhilePacking_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("grows") << "grows";
    QTest::newRow("shrinks") << "shrinks";
    QTest::newRow("goes away") << "vanishes";
}

void TestBackupFile::fileChangedWhilePacking()
{
    QFETCH(QString, change);
    const QString dir = fresh();
    writeFile(dir + QStringLiteral("/dados/a.db"), tableBytes(40000, 1));
    const QString later = dir + QStringLiteral("/dados/b.db");
    writeFile(later, tableBytes(40000, 2));
    TBackupFile a;
    a.setSaveFileID(true);
    bool changed = false;
    // Another copy of the program writes b.db while a.db is being packed.
    a.onProgress = [&](TBackupFile &, const QString &name, int, bool &) {
        // Changes b.db only once, at the first progress report for a.db, while b.db is still
        // waiting its turn.
        if (changed || !name.endsWith(QLatin1String("a.db")))
            return;
        changed = true;
        if (change == QLatin1String("grows"))
            writeFile(later, tableBytes(50000, 2));
        else if (change == QLatin1String("shrinks"))
            writeFile(later, tableBytes(30000, 2));
        else
            QFile::remove(later);
    };
    QVERIFY(!a.backup({dir + QStringLiteral("/dados/*.*")}, dir + QStringLiteral("/c.bck")));
    QVERIFY(changed);
    // The changed file fails the backup with CannotReadFile, and currentFile names it.
    QCOMPARE(a.lastError(), int(TBackupFile::CannotReadFile));
    QCOMPARE(a.currentFile(), later);
}

void TestBackupFile::volumeNumbersEndAt999()
{
    // One piece per volume: a thousand pieces would need a thousandth volume, whose three
    // digits (000) no reader accepts and whose successors would overwrite volumes 2, 3...
    const QString dir = fresh();
    // 1000 pieces of 16384 bytes under a 17000 limit give one piece per volume.
    writeFile(dir + QStringLiteral("/dados/f.bin"), randomBytes(1000 * 16384, 4));
    const QString archive = dir + QStringLiteral("/c.bck");
    TBackupFile a;
    a.setMaxSize(17000);
    int asked = 0;
    a.onNeedDisk = [&](TBackupFile &, quint16, bool &) { ++asked; };
    QVERIFY(!a.backup({dir + QStringLiteral("/dados/*.*")}, archive));
    QCOMPARE(a.lastError(), int(TBackupFile::CannotWriteArchive));
    // Volumes 2 through 999 are each asked for once, which makes 998 requests, and the piece that
    // would need a thousandth volume fails with CannotWriteArchive.
    QCOMPARE(asked, 998);
    QVERIFY(QFile::exists(dir + QStringLiteral("/c.999")));
    // No volume numbered 000 is made.
    QVERIFY(!QFile::exists(dir + QStringLiteral("/c.000")));
}

void TestBackupFile::totalBeyond32Bits()
{
    // The header's total is a 32-bit integer: a larger archive could never be checked whole.
    const QString dir = fresh();
    QFile big(dir + QStringLiteral("/dados.bin"));
    QVERIFY(big.open(QIODevice::WriteOnly));
    // INT_MAX + 1 is 2147483648 bytes, one past the largest 32-bit total.
    QVERIFY(big.resize(qint64(INT_MAX) + 1)); // sparse: takes no room
    big.close();
    TBackupFile a;
    QVERIFY(!a.backup({dir + QStringLiteral("/*.bin")}, dir + QStringLiteral("/c.bck")));
    QCOMPARE(a.lastError(), int(TBackupFile::CannotWriteArchive));
    // The backup fails before any byte is counted as written to the archive.
    QCOMPARE(a.archiveBytes(), 0);
}

QTEST_GUILESS_MAIN(TestBackupFile)
#include "test_backupfile.moc"

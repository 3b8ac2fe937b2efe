// Backing the data folder up and restoring it: the store closed first, restores all or
// nothing, older archives kept until a new one is whole; and the command line over it.

#include "BackupCommand.h"
#include "BackupFormat.h"
#include "BackupTestUtil.h"
#include "Database.h"
#include "DatabaseArchive.h"
#include "Query.h"
#include "TBackupFile.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <algorithm>
#include <memory>

using namespace BackupTest;

namespace
{

// A store in <tmp>/Loja/Tabelas and a program folder beside it.
class Shop
{
public:
    // Creates the program folder under the temporary root, then opens the database with its data
    // folder set to Loja/Tabelas. The automatic-archive tests and BackupCommand::run use that
    // program folder.
    Shop()
    {
        QDir().mkpath(program());
        DatabaseOptions o;
        o.dataFolder = data();
        db = std::make_unique<Database>(o);
        db->open();
    }
    QString data() const { return root.filePath(QStringLiteral("Loja/Tabelas")); }
    QString program() const { return root.filePath(QStringLiteral("programa")); }
    QString path(const QString &name) const { return root.filePath(name); }

    // Both values are bound by name to the :c and :n placeholders, and the insert runs at once
    // through exec.
    void addCustomer(int code, const QString &name)
    {
        Query q(*db, QStringLiteral("INSERT INTO tbCliente (Codigo, Nome) VALUES (:c, :n)"));
        q.bind(QStringLiteral("c"), code);
        q.bind(QStringLiteral("n"), name);
        q.exec();
    }
    // The rows are ordered by Codigo, so the lists the tests compare against, such as {"ANA",
    // "JOÃO"}, are in insertion-code order. After a backup or restore has closed the store, this
    // query is what opens it again.
    QStringList customers()
    {
        Query q(*db, QStringLiteral("SELECT Nome FROM tbCliente ORDER BY Codigo"));
        q.open();
        QStringList out;
        for (int i = 0; i < q.recordCount(); ++i)
            out << q.valueAt(i, QStringLiteral("Nome")).toString();
        return out;
    }
    // Every file of the data folder with a digest of its bytes, the store closed.
    QMap<QString, QByteArray> snapshot()
    {
        // Closing first means the digests describe the bytes on disk, with no connection still
        // holding them. Only plain files are read, hidden ones included, and subfolders are
        // skipped. Because the map is keyed by file name, comparing two snapshots checks both the
        // set of names and every digest.
        db->closeAllConnections();
        QMap<QString, QByteArray> out;
        for (const QString &n : QDir(data()).entryList(QDir::Files | QDir::Hidden))
            out[n] = QCryptographicHash::hash(readFile(QDir(data()).filePath(n)),
                                              QCryptographicHash::Sha1)
                         .toHex();
        return out;
    }
    // What lies beside the data folder (nothing left behind by a restore).
    QStringList besideData() const
    {
        // Hidden entries are listed too, so a temporary restore folder such as
        // .Tabelas-restauracao-* shows up here. The tests that expect exactly {"Tabelas"}
        // therefore prove no such folder was left behind.
        return QDir(root.filePath(QStringLiteral("Loja")))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // root is declared before db, so it is constructed first and destroyed last. The database is
    // therefore torn down before the temporary folder is deleted.
    QTemporaryDir root;
    std::unique_ptr<Database> db;
};

// Answers every volume request of a restore as a disk that is there when the file is.
void volumesBeside(TBackupFile &a, const QString &archive)
{
    // The archive path is captured by value, so the callback stays valid after this function
    // returns. cont becomes true only when the volume file that BackupFormat::volumeName gives for
    // that disk number exists.
    a.onNeedDisk = [archive](TBackupFile &, quint16 disk, bool &cont) {
        cont = QFileInfo::exists(BackupFormat::volumeName(archive, disk));
    };
}

// The number of a process that has ended.
qint64 deadPid()
{
    // The test binary is started again with -help, which QTest answers by printing its usage and
    // exiting. Waiting for it to finish means the returned number belongs to a process that has
    // already ended.
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("-help")});
    p.waitForStarted();
    const qint64 pid = p.processId();
    p.waitForFinished();
    return pid;
}

// A restore's temporary folder as it is left when its process is killed: the mark naming the
// machine and the process, and the files unpacked so far.
void stagingFolder(const QString &folder, const QString &host, qint64 pid)
{
    // The mark holds the host name and the process number, each ending in a newline. This is the
    // same text restoreStartsByRemovingLeftovers expects a running restore's mark to hold.
    writeFile(folder + QStringLiteral("/.quilon-restauracao"),
              host.toUtf8() + '\n' + QByteArray::number(pid) + '\n');
    // Stands for a database file that was only half unpacked when the restore was killed.
    writeFile(folder + QStringLiteral("/arquivos/quilon.sqlite"), "meio restaurado");
}

} // namespace

// QTest runs each private slot as a test. A slot ending in _data supplies the rows for the slot of
// the same name without that suffix.
class TestDatabaseArchive : public QObject
{
    Q_OBJECT

private slots:
    void backupAndRestore();
    void failedRestoreLeavesStoreUntouched_data();
    void failedRestoreLeavesStoreUntouched();
    void failedBackupKeepsOlderArchive();
    void onlyAStoreIsRestored();
    void newArchiveReplacesOlderVolumes();
    void archiveInsideDataFolder();
    void automaticArchivePlace();
    void commandLine_data();
    void commandLine();
    void commandLineVolumes();
    void commandLineVolumesOutOfOrder();
    void commandLineStoreErrors_data();
    void commandLineStoreErrors();
    void commandWords();
    void leftoversOfKilledRestores_data();
    void leftoversOfKilledRestores();
    void restoreStartsByRemovingLeftovers();
};

void TestDatabaseArchive::backupAndRestore()
{
    Shop s;
    s.addCustomer(1, QStringLiteral("ANA"));
    s.addCustomer(2, QStringLiteral("JOÃO"));
    // The copias folder is made first, because a backup into a folder that does not exist fails;
    // see the commandLine row "backup into a missing folder".
    const QString archive = s.path(QStringLiteral("copias/manual.bck"));
    QDir().mkpath(QFileInfo(archive).absolutePath());
    TBackupFile a;
    // Every test runs configure on a TBackupFile before using it for a backup or a restore.
    DatabaseArchive::configure(a);
    DatabaseArchive store(*s.db);
    QVERIFY(store.backup(a, archive));
    QVERIFY(!s.db->isOpen()); // closed, its log folded into the file

    // The archive's first entry is the FILE:LIST entry; the entries after it are the archived
    // files.
    const Archive parsed = parseArchiveFiles(archive);
    QVERIFY2(parsed.ok, qPrintable(parsed.error));
    QCOMPARE(parsed.title, QByteArray("Back-up"));
    QCOMPARE(parsed.entries.first().name, QByteArray("FILE:LIST"));
    QStringList names;
    for (const Entry &e : parsed.entries.mid(1))
        names << QString::fromLatin1(e.name);
    // The only file stored is the database file, under the name archivedName gives it. Its
    // drive-letter form (c:\...) is checked on whatever platform runs the test.
    QCOMPARE(names, QStringList{BackupFormat::archivedName(s.db->databaseFile())});
    QVERIFY(names.first().startsWith(QLatin1String("c:\\")));
    QCOMPARE(parsed.count, 1);

    // The store is changed after the backup, adding code 3 and deleting code 1. Only a real
    // restore can then bring back exactly ANA and JOÃO.
    s.addCustomer(3, QStringLiteral("NOVO"));
    Query(*s.db, QStringLiteral("DELETE FROM tbCliente WHERE Codigo = 1")).exec();
    QVERIFY(store.restore(a, archive));
    QCOMPARE(s.customers(), QStringList({"ANA", "JOÃO"})); // reopened on demand
    QCOMPARE(s.besideData(), QStringList{"Tabelas"});
}

void TestDatabaseArchive::failedRestoreLeavesStoreUntouched_data()
{
    // Each row names one kind of harm done to an in-memory copy of a good three-volume archive
    // before it is restored.
    QTest::addColumn<QString>("damage");
    QTest::newRow("bad tag") << "tag";
    QTest::newRow("truncated piece") << "truncated";
    QTest::newRow("broken zlib stream") << "zlib";
    QTest::newRow("missing volume") << "volume";
    QTest::newRow("header cut short") << "header";
    QTest::newRow("end mark missing") << "endmark";
    QTest::newRow("volume prompt cancelled") << "cancel";
    QTest::newRow("ends early") << "early";
    QTest::newRow("volumes 2 and 3 swapped") << "swapped";
    QTest::newRow("volume 3 duplicates volume 2") << "duplicated";
    QTest::newRow("mark naming the same volume") << "same";
    QTest::newRow("piece shortened to an empty stream") << "emptied";
}

void TestDatabaseArchive::failedRestoreLeavesStoreUntouched()
{
    QFETCH(QString, damage);
    Shop s;
    s.addCustomer(1, QStringLiteral("ANA"));
    // A picture folder's worth of data makes the archive span volumes, and the database
    // comes last, so every damage below strikes after other files were already unpacked.
    writeFile(s.data() + QStringLiteral("/fotos.bin"), randomBytes(3000000, 1));
    const QString archive = s.path(QStringLiteral("copia.bck"));
    TBackupFile a;
    DatabaseArchive::configure(a);
    // The empty callback leaves cont as it was passed in, and the backup goes on over the
    // following volumes.
    a.onNeedDisk = [](TBackupFile &, quint16, bool &) {};
    DatabaseArchive store(*s.db);
    QVERIFY(store.backup(a, archive));
    // The 3,000,000 random bytes barely compress, which is why the archive takes three volumes.
    QCOMPARE(volumeFiles(archive).size(), 3);

    // Both the table and fotos.bin are changed after the backup. Any partial restore would
    // therefore show up as a difference from before.
    s.addCustomer(2, QStringLiteral("DEPOIS DO BACK-UP"));
    writeFile(s.data() + QStringLiteral("/fotos.bin"), "trocado");
    const auto before = s.snapshot();

    QList<QByteArray> volumes;
    for (const QString &v : volumeFiles(archive))
        volumes << readFile(v);
    // Parsing the volumes finds where the database entry's first piece sits: which volume it is in
    // and the offset of its length field. The piece data follows that field, four bytes later.
    const Archive parsed = parseArchive(volumes);
    QVERIFY(parsed.ok);
    const Entry &dbEntry = parsed.entries.last();
    QVERIFY(dbEntry.name.endsWith("quilon.sqlite"));
    const Piece &first = dbEntry.pieces.first();
    // vol is a reference, so the damage below changes the element stored in volumes.
    QByteArray &vol = volumes[first.volume];
    if (damage == QLatin1String("tag"))
        vol[first.offset - 3] = 'X';
    else if (damage == QLatin1String("truncated"))
        vol.truncate(first.offset + 4 + qAbs(first.length) / 2);
    else if (damage == QLatin1String("zlib"))   // the check value, which inflate never ignores
        vol[first.offset + 4 + first.length - 1] ^= 0x3C;
    else if (damage == QLatin1String("header"))
        volumes[0].truncate(9);
    else if (damage == QLatin1String("endmark"))
        volumes.last().chop(4);
    else if (damage == QLatin1String("early")) {
        volumes.removeLast();
        volumes.last().chop(16);
        volumes.last() += le32(0);
    } else if (damage == QLatin1String("swapped"))
        volumes.swapItemsAt(1, 2);
    else if (damage == QLatin1String("duplicated"))
        volumes[2] = volumes[1];
    else if (damage == QLatin1String("same")) {
        // Volume 2 ends with the mark naming volume 3. Rewriting its last three characters to 002
        // makes the volume name itself.
        QVERIFY(volumes[1].endsWith("NEXT:DISK003"));
        volumes[1].chop(3);
        volumes[1] += "002";
    } else if (damage == QLatin1String("emptied")) {
        // compress turns zero input bytes into a valid, non-empty zlib stream and writes its real
        // length back into size. The 64 bytes are only room for it.
        QByteArray empty(64, Qt::Uninitialized);
        uLongf size = uLongf(empty.size());
        QCOMPARE(compress(reinterpret_cast<Bytef *>(empty.data()), &size, nullptr, 0), Z_OK);
        // The piece is spliced out and replaced: everything before its length field, a new length
        // word, the compressed empty stream, then everything after the old piece's data.
        vol = vol.left(first.offset) + le32(qint32(size)) + empty.left(qsizetype(size)) +
              vol.mid(first.offset + 4 + qAbs(first.length));
    }
    const QString damaged = s.path(QStringLiteral("estragado.bck"));
    // Volume i is written under volumeName(damaged, i + 1), so the extra files are volumes 2 and
    // 3. For the "volume" row, index 1 is skipped, which leaves volume 2 missing.
    for (int i = 0; i < volumes.size(); ++i)
        if (!(damage == QLatin1String("volume") && i == 1))
            writeFile(i == 0 ? damaged : BackupFormat::volumeName(damaged, i + 1), volumes[i]);

    // A fresh TBackupFile is used for the restore, configured the same way as the one that made
    // the backup.
    TBackupFile b;
    DatabaseArchive::configure(b);
    volumesBeside(b, damaged);
    if (damage == QLatin1String("cancel"))
        b.onNeedDisk = [](TBackupFile &, quint16, bool &cont) { cont = false; };
    // An operator gives up at some point; the archiver must not ask for a volume twice.
    QList<quint16> asked;
    // The answer chosen above (files beside the archive, or always refusing) is kept so the
    // wrapper can call it.
    const auto answer = b.onNeedDisk;
    // Every request is recorded before it is answered. cont is forced false once five requests
    // have been seen: requests one to four keep the file's answer, and the fifth is refused, so a
    // request loop still ends.
    b.onNeedDisk = [&](TBackupFile &self, quint16 disk, bool &cont) {
        asked << disk;
        answer(self, disk, cont);
        cont = cont && asked.size() < 5;
    };
    int errors = 0;
    b.onError = [&](TBackupFile &, int, const QString &) { ++errors; };
    bool ok = true;
    // The restore may fail either by returning false or by throwing BackupError; both count as
    // failure here.
    try {
        ok = store.restore(b, damaged);
    } catch (const BackupError &) {
        ok = false;
    }
    QVERIFY(!ok);
    // At most two volumes (2 and 3) may be asked for. adjacent_find finding no pair means no disk
    // number was asked for twice in a row.
    QVERIFY(asked.size() <= 2 && std::adjacent_find(asked.cbegin(), asked.cend()) == asked.cend());
    // The store must be exactly as it was before the restore, including the changed fotos.bin and
    // the row added after the backup.
    QCOMPARE(s.snapshot(), before);
    QCOMPARE(s.customers(), QStringList({"ANA", "DEPOIS DO BACK-UP"}));
    // Closes the connection that customers() opened again.
    s.db->closeAllConnections();
    // The temporary folder went with the failure.
    QCOMPARE(s.besideData(), QStringList{"Tabelas"});
    // Damage is reported as an error; a missing or refused volume is a cancel.
    const bool cancelled = damage == QLatin1String("volume") || damage == QLatin1String("cancel");
    // Worked case: "header" is neither cancelled nor reported, so the test expects no onError
    // call. "tag" is reported, and "volume" and "cancel" are cancellations.
    const bool reported = !cancelled && damage != QLatin1String("header");
    QCOMPARE(errors > 0, reported);
    QCOMPARE(store.cancelled(), cancelled);
}

void TestDatabaseArchive::onlyAStoreIsRestored()
{
    // A whole archive of something else (another program's files, an older installation's
    // tables) never replaces the store.
    Shop s;
    s.addCustomer(1, QStringLiteral("ANA"));
    const QString outro = s.path(QStringLiteral("outro"));
    QDir().mkpath(outro);
    // Two 4096-byte files named like store files, placed outside the data folder.
    for (const char *name : {"quilon.sqlite", "TBCLIENTE.DB"}) {
        QFile f(QDir(outro).filePath(QLatin1String(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    const QString archive = s.path(QStringLiteral("outro.bck"));
    TBackupFile a;
    DatabaseArchive::configure(a);
    // The archive is made by TBackupFile::backup over the outro folder, not by
    // DatabaseArchive::backup, so it is whole but not a store's back-up.
    QVERIFY(a.backup({QDir(outro).filePath(QStringLiteral("*"))}, archive));
    const auto antes = s.snapshot();
    DatabaseArchive store(*s.db);
    // The restore must refuse, give a failure text naming the problem, and leave the files, the
    // rows and Loja's listing untouched.
    QVERIFY(!store.restore(a, archive));
    QVERIFY2(store.failure().contains(QStringLiteral("não é um Back-up")),
             qPrintable(store.failure()));
    QCOMPARE(s.snapshot(), antes);
    QCOMPARE(s.customers(), QStringList{"ANA"});
    QCOMPARE(s.besideData(), QStringList{"Tabelas"});
}

void TestDatabaseArchive::failedBackupKeepsOlderArchive()
{
    Shop s;
    // 2,000,000 random bytes make a two-volume archive: copia.bck and copia.002.
    writeFile(s.data() + QStringLiteral("/fotos.bin"), randomBytes(2000000, 2));
    const QString archive = s.path(QStringLiteral("copia.bck"));
    TBackupFile a;
    DatabaseArchive::configure(a);
    a.onNeedDisk = [](TBackupFile &, quint16, bool &) {};
    DatabaseArchive store(*s.db);
    QVERIFY(store.backup(a, archive));
    const QByteArray first = readFile(archive),
                     second = readFile(s.path(QStringLiteral("copia.002")));

    s.addCustomer(1, QStringLiteral("NOVO"));
    // Refusing the next volume makes the second backup fail partway through.
    a.onNeedDisk = [](TBackupFile &, quint16, bool &cont) { cont = false; };
    QVERIFY(!store.backup(a, archive));
    // Both older volumes must be byte for byte the same, and the root must hold no other files.
    // QDir::Files leaves out the Loja and programa folders.
    QCOMPARE(readFile(archive), first);
    QCOMPARE(readFile(s.path(QStringLiteral("copia.002"))), second);
    QCOMPARE(QDir(s.root.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList({"copia.002", "copia.bck"}));
}

void TestDatabaseArchive::newArchiveReplacesOlderVolumes()
{
    Shop s;
    writeFile(s.data() + QStringLiteral("/fotos.bin"), randomBytes(3000000, 3));
    const QString archive = s.path(QStringLiteral("copia.bck"));
    TBackupFile a;
    DatabaseArchive::configure(a);
    a.onNeedDisk = [](TBackupFile &, quint16, bool &) {};
    DatabaseArchive store(*s.db);
    QVERIFY(store.backup(a, archive));
    QCOMPARE(volumeFiles(archive).size(), 3);
    // Without the photo file the next archive fits in one volume. copia.002 and copia.003 from the
    // first backup must then be gone.
    QFile::remove(s.data() + QStringLiteral("/fotos.bin"));
    QVERIFY(store.backup(a, archive));
    QCOMPARE(QDir(s.root.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"copia.bck"});
    QVERIFY(parseArchiveFiles(archive).ok);
}

void TestDatabaseArchive::archiveInsideDataFolder()
{
    Shop s;
    const QString archive = s.data() + QStringLiteral("/manual.bck");
    // An older file already sits at the archive path, inside the data folder itself.
    writeFile(archive, "um back-up antigo");
    TBackupFile a;
    DatabaseArchive::configure(a);
    DatabaseArchive store(*s.db);
    QVERIFY(store.backup(a, archive));
    const Archive parsed = parseArchiveFiles(archive);
    QVERIFY2(parsed.ok, qPrintable(parsed.error));
    QStringList names;
    // bareName drops the stored path. The result shows the archive being written is not among the
    // archived files.
    for (const Entry &e : parsed.entries.mid(1))
        names << BackupFormat::bareName(QString::fromLatin1(e.name));
    QCOMPARE(names, QStringList{"quilon.sqlite"});
    // After the backup the data folder holds only the new archive and the database.
    QCOMPARE(QDir(s.data()).entryList(QDir::Files | QDir::Hidden),
             QStringList({"manual.bck", "quilon.sqlite"}));
}

void TestDatabaseArchive::automaticArchivePlace()
{
    Shop s;
    DatabaseArchive store(*s.db);
    // The automatic archive is TB_Ridovid.bck, either in the program folder ("beside") or in Loja,
    // the data folder's parent ("above").
    const QString beside = s.program() + QStringLiteral("/TB_Ridovid.bck");
    const QString above = s.path(QStringLiteral("Loja/TB_Ridovid.bck"));
    QCOMPARE(store.automaticArchive(s.program()), beside);
    // A program folder nobody can write into (here: one that cannot even exist).
    writeFile(s.path(QStringLiteral("arquivo")), "x");
    const QString locked = s.path(QStringLiteral("arquivo/programa"));
    QCOMPARE(store.automaticArchive(locked), above);
    // With no archive in either place, restoring also falls back to the place above.
    QCOMPARE(store.automaticArchiveToRestore(locked), above);

    // Restoring looks where the archive is.
    writeFile(above, "x");
    QCOMPARE(store.automaticArchiveToRestore(s.program()), above);
    writeFile(beside, "x");
    QCOMPARE(store.automaticArchiveToRestore(s.program()), beside);
}

void TestDatabaseArchive::commandLine_data()
{
    // Expected exit codes: 0 for success, 1 for a failed backup or restore, 2 for a usage error.
    // An "@" stands for the temporary root: it is replaced by the root path in args and by the
    // root path plus a slash in message.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("customers"); // after the command
    // copia.bck is made while only ANA exists, so only a successful restore leaves "before". Every
    // other row expects "after".
    const QStringList before{"ANA"}, after{"ANA", "BIA"};
    QTest::newRow("backup to a file")
        << QStringList{"backup", "@/nova.bck"} << 0 << "Back-up efetuado com sucesso." << after;
    // --dados takes x as its value, so backup gets no file name and writes the automatic archive
    // in the program folder.
    QTest::newRow("automatic backup")
        << QStringList{"--dados", "x", "backup"} << 0 << "@programa/TB_Ridovid.bck" << after;
    QTest::newRow("restore") << QStringList{"restaurar", "@/copia.bck"} << 0
                             << "Back-up restaurado com sucesso." << before;
    QTest::newRow("restore a damaged archive")
        << QStringList{"restaurar", "@/estragado.bck"} << 1
        << "Não foi Possivel restaurar o Banco de dados.\nerro de compressão" << after;
    QTest::newRow("restore a missing archive") << QStringList{"restaurar", "@/nada.bck"} << 1
                                               << "Arquivo de Back-up não encontrado" << after;
    QTest::newRow("restore without a name")
        << QStringList{"restaurar"} << 2 << "Uso: quilon" << after;
    QTest::newRow("backup into a missing folder")
        << QStringList{"backup", "@/sem/pasta/x.bck"} << 1
        << "Não foi possível realizar o Back-up.\nNão foi possível gravar na pasta" << after;
    QTest::newRow("unknown command") << QStringList{"copiar", "x"} << 2 << "Uso:" << after;
}

void TestDatabaseArchive::commandLine()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, message);
    QFETCH(QStringList, customers);
    Shop s;
    s.addCustomer(1, QStringLiteral("ANA"));
    QString out;
    QTextStream err(&out);
    // Every row starts from a good copia.bck made through the command with only ANA in the store.
    QCOMPARE(BackupCommand::run({"backup", s.path(QStringLiteral("copia.bck"))}, *s.db, err,
                                s.program()),
             0);
    QByteArray bytes = readFile(s.path(QStringLiteral("copia.bck")));
    const Archive parsed = parseArchive({bytes});
    // The whole archive is a single volume here, so parseArchive gets one buffer.
    const Piece &p = parsed.entries.last().pieces.first();
    // The piece's check value: a flip inside the data may land on bits inflate ignores.
    bytes[p.offset + 4 + p.length - 1] ^= 0x42;
    writeFile(s.path(QStringLiteral("estragado.bck")), bytes);
    // BIA is added after both archives exist.
    s.addCustomer(2, QStringLiteral("BIA"));

    for (QString &a : args)
        a.replace(QLatin1String("@"), s.root.path());
    out.clear();
    QCOMPARE(BackupCommand::run(args, *s.db, err, s.program()), status);
    QVERIFY2(out.contains(message.replace(QLatin1String("@"), s.root.path() + QLatin1Char('/'))),
             qPrintable(out));
    QCOMPARE(s.customers(), customers);
    // A two-word backup wrote to its named file; the three-word automatic one wrote into the
    // program folder.
    if (args.contains(QStringLiteral("backup")) && status == 0) {
        const QString written =
            args.size() == 2 ? args[1] : s.program() + QStringLiteral("/TB_Ridovid.bck");
        QVERIFY(parseArchiveFiles(written).ok);
    }
}

void TestDatabaseArchive::commandLineVolumes()
{
    Shop s;
    s.addCustomer(1, QStringLiteral("ANA"));
    // 3,000,000 random bytes again give a three-volume archive.
    writeFile(s.data() + QStringLiteral("/fotos.bin"), randomBytes(3000000, 4));
    QString out;
    QTextStream err(&out);
    const QString archive = s.path(QStringLiteral("copia.bck"));
    QCOMPARE(BackupCommand::run({"backup", archive}, *s.db, err, s.program()), 0);
    QCOMPARE(volumeFiles(archive).size(), 3);

    s.addCustomer(2, QStringLiteral("BIA"));
    // Renaming copia.003 away hides volume 3 without losing it.
    QVERIFY(QFile::rename(s.path(QStringLiteral("copia.003")), s.path(QStringLiteral("x.003"))));
    const auto before = s.snapshot();
    out.clear();
    // The command fails with status 1, names the missing volume's full path, and says the store
    // was not changed. The snapshot confirms that.
    QCOMPARE(BackupCommand::run({"restaurar", archive}, *s.db, err, s.program()), 1);
    QVERIFY2(out.contains(QStringLiteral("Volume 3 não encontrado: \"%1\".")
                              .arg(s.path(QStringLiteral("copia.003")))),
             qPrintable(out));
    QVERIFY(out.contains(QStringLiteral("O banco de dados não foi alterado.")));
    QCOMPARE(s.snapshot(), before);

    // Once volume 3 is back the restore succeeds.
    QVERIFY(QFile::rename(s.path(QStringLiteral("x.003")), s.path(QStringLiteral("copia.003"))));
    out.clear();
    QCOMPARE(BackupCommand::run({"restaurar", archive}, *s.db, err, s.program()), 0);
    QCOMPARE(s.customers(), QStringList{"ANA"});
    // This comparison relies on randomBytes giving the same bytes for the same size and seed.
    QCOMPARE(readFile(s.data() + QStringLiteral("/fotos.bin")), randomBytes(3000000, 4));
}

void TestDatabaseArchive::commandLineVolumesOutOfOrder()
{
    Shop s;
    s.addCustomer(1, QStringLiteral("ANA"));
    writeFile(s.data() + QStringLiteral("/fotos.bin"), randomBytes(3000000, 4));
    QString out;
    QTextStream err(&out);
    const QString archive = s.path(QStringLiteral("copia.bck"));
    QCOMPARE(BackupCommand::run({"backup", archive}, *s.db, err, s.program()), 0);
    QCOMPARE(volumeFiles(archive).size(), 3);
    // The third volume's name on a copy of the second: its mark names itself, which once
    // made the command read it again and again, filling the disk.
    QVERIFY(QFile::remove(s.path(QStringLiteral("copia.003"))));
    QVERIFY(QFile::copy(s.path(QStringLiteral("copia.002")), s.path(QStringLiteral("copia.003"))));
    // copia.002 is also rewritten to name 002 as its next volume. The failure is then seen right
    // after volume 2, as the expected message says.
    QByteArray second = readFile(s.path(QStringLiteral("copia.002")));
    second.chop(3);
    writeFile(s.path(QStringLiteral("copia.002")), second + "002");

    s.addCustomer(2, QStringLiteral("BIA"));
    const auto before = s.snapshot();
    out.clear();
    QCOMPARE(BackupCommand::run({"restaurar", archive}, *s.db, err, s.program()), 1);
    QVERIFY2(out.startsWith(QStringLiteral(
                 "Não foi Possivel restaurar o Banco de dados.\nos volumes do Back-up estão "
                 "repetidos ou fora de ordem: depois do volume 2 vem a marca do volume 002, e só "
                 "o volume 3 pode vir a seguir.\nO banco de dados não foi alterado.")),
             qPrintable(out));
    // The output must not also claim success.
    QVERIFY(!out.contains(QStringLiteral("sucesso")));
    QCOMPARE(s.snapshot(), before);
    QCOMPARE(s.besideData(), QStringList{"Tabelas"});
}

void TestDatabaseArchive::commandLineStoreErrors_data()
{
    QTest::addColumn<QStringList>("args");
    // engine and folder feed the DatabaseOptions handed to the command, not the Shop's open
    // database.
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("folder"); // below the test's folder
    QTest::addColumn<QString>("message");
    // %1 is filled with the engine name for each row.
    const QString noEngine = QStringLiteral(
        "O mecanismo de banco de dados \"%1\" não está disponível nesta versão do programa. "
        "Verifique a configuração dados/motor.\n");
    QTest::newRow("backup, engine not built")
        << QStringList{"backup", "@/x.bck"} << "mysql" << "Loja/Tabelas"
        << "Não foi possível realizar o Back-up.\n" + noEngine.arg("mysql");
    QTest::newRow("restore, unknown engine")
        << QStringList{"restaurar", "@/copia.bck"} << "xyz" << "Loja/Tabelas"
        << "Não foi Possivel restaurar o Banco de dados.\n" + noEngine.arg("xyz") +
               "O banco de dados não foi alterado.\n";
    // Tabelaz differs from the real Tabelas folder, so this data folder does not exist.
    QTest::newRow("backup of a data folder that is not there")
        << QStringList{"backup", "@/x.bck"} << "sqlite" << "Loja/Tabelaz"
        << "Não foi possível realizar o Back-up.\nA pasta de dados \"@/Loja/Tabelaz\" não "
           "existe.\n";
}

void TestDatabaseArchive::commandLineStoreErrors()
{
    QFETCH(QStringList, args);
    QFETCH(QString, engine);
    QFETCH(QString, folder);
    QFETCH(QString, message);
    Shop s;
    s.addCustomer(1, QStringLiteral("ANA"));
    QString out;
    QTextStream err(&out);
    // A good copia.bck is made with the working store before it is changed.
    QCOMPARE(BackupCommand::run({"backup", s.path(QStringLiteral("copia.bck"))}, *s.db, err,
                                s.program()),
             0);
    s.addCustomer(2, QStringLiteral("BIA"));
    const auto before = s.snapshot();
    for (QString &a : args)
        a.replace(QLatin1String("@"), s.root.path());
    DatabaseOptions o;
    o.engine = engine;
    o.dataFolder = s.path(folder);
    out.clear();
    // This overload takes options instead of an open Database, and every row must fail with status
    // 1.
    QCOMPARE(BackupCommand::run(args, o, err, s.program()), 1);
    // The whole output must equal the expected text, not merely contain it.
    QCOMPARE(out, message.replace(QLatin1String("@"), s.root.path()));
    QCOMPARE(s.snapshot(), before);
    // The failed backup leaves no x.bck behind.
    QVERIFY(!QFileInfo::exists(s.path(QStringLiteral("x.bck"))));
    // Arguments it does not understand still come first.
    out.clear();
    // With the same broken options, a malformed command still gives status 2 and the usage text.
    QCOMPARE(BackupCommand::run({"restaurar"}, o, err, s.program()), 2);
    QVERIFY(out.startsWith(QStringLiteral("Uso:")));
}

void TestDatabaseArchive::leftoversOfKilledRestores_data()
{
    // Only the first two rows expect removal: a hidden folder named .Tabelas-restauracao-* beside
    // the data folder, or .restauracao-* inside it, that carries this machine's mark naming an
    // ended process.
    QTest::addColumn<QString>("folder"); // below Loja
    QTest::addColumn<QString>("mark");   // whose mark it carries
    QTest::addColumn<bool>("removed");
    QTest::newRow("beside the data folder, its process gone")
        << ".Tabelas-restauracao-aB3dE9" << "dead" << true;
    QTest::newRow("inside the data folder, its process gone")
        << "Tabelas/.restauracao-aB3dE9" << "dead" << true;
    QTest::newRow("a restore still running") << ".Tabelas-restauracao-aB3dE9" << "alive" << false;
    QTest::newRow("another machine's restore")
        << ".Tabelas-restauracao-aB3dE9" << "elsewhere" << false;
    QTest::newRow("no mark") << ".Tabelas-restauracao-aB3dE9" << "none" << false;
    QTest::newRow("a mark that does not read") << ".Tabelas-restauracao-aB3dE9" << "garbage"
                                               << false;
    QTest::newRow("another data folder's") << ".Outras-restauracao-aB3dE9" << "dead" << false;
    QTest::newRow("another name") << "Tabelas-restauracao-aB3dE9" << "dead" << false;
    QTest::newRow("a link to such a folder") << ".Tabelas-restauracao-link" << "link" << false;
}

void TestDatabaseArchive::leftoversOfKilledRestores()
{
    QFETCH(QString, folder);
    QFETCH(QString, mark);
    QFETCH(bool, removed);
    Shop s;
    s.addCustomer(1, QStringLiteral("ANA"));
    const auto before = s.snapshot();
    const QString path = s.path(QStringLiteral("Loja/") + folder);
    const QString host = QSysInfo::machineHostName();
    // fora lies outside Loja and is the real folder the "link" row points to.
    const QString elsewhere = s.path(QStringLiteral("fora"));
    if (mark == QLatin1String("dead"))
        stagingFolder(path, host, deadPid());
    else if (mark == QLatin1String("alive"))
        stagingFolder(path, host, QCoreApplication::applicationPid());
    else if (mark == QLatin1String("elsewhere"))
        stagingFolder(path, host + QStringLiteral("-outra"), deadPid());
    else if (mark == QLatin1String("none"))
        writeFile(path + QStringLiteral("/arquivos/quilon.sqlite"), "meio restaurado");
    else if (mark == QLatin1String("garbage"))
        writeFile(path + QStringLiteral("/.quilon-restauracao"), "?");
    else if (mark == QLatin1String("link")) {
        // A genuine leftover is made outside Loja, and the path under Loja becomes a symbolic link
        // to it.
        stagingFolder(elsewhere, host, deadPid());
        QVERIFY(QFile::link(elsewhere, path));
    }
    // QFileInfo::exists follows the link, so this also holds for the "link" row.
    QVERIFY(QFileInfo::exists(path));

    // removeLeftovers is static and is given the data folder; it looks both inside it and beside
    // it.
    DatabaseArchive::removeLeftovers(s.data());
    // exists is false for a dangling link, so isSymLink is also checked. "Removed" means neither
    // the folder nor a link at that path is left.
    QCOMPARE(!QFileInfo::exists(path) && !QFileInfo(path).isSymLink(), removed);
    // Whatever happens to the link, the folder it points to must keep its files.
    if (mark == QLatin1String("link"))
        QVERIFY(QFileInfo::exists(elsewhere + QStringLiteral("/arquivos/quilon.sqlite")));
    QCOMPARE(s.snapshot(), before);
    QCOMPARE(s.customers(), QStringList{"ANA"});
}

void TestDatabaseArchive::restoreStartsByRemovingLeftovers()
{
    Shop s;
    s.addCustomer(1, QStringLiteral("ANA"));
    // 2,000,000 bytes give two volumes, so the restore asks for volume 2 once. That request is a
    // moment while the restore is running.
    writeFile(s.data() + QStringLiteral("/fotos.bin"), randomBytes(2000000, 7));
    const QString archive = s.path(QStringLiteral("copia.bck"));
    TBackupFile a;
    DatabaseArchive::configure(a);
    a.onNeedDisk = [](TBackupFile &, quint16, bool &) {};
    DatabaseArchive store(*s.db);
    QVERIFY(store.backup(a, archive));
    const QString killed = s.path(QStringLiteral("Loja/.Tabelas-restauracao-Xy12Zw"));
    // A killed restore's folder from this machine, carrying an ended process number.
    stagingFolder(killed, QSysInfo::machineHostName(), deadPid());

    // While the restore runs its own temporary folder carries the mark, naming this machine
    // and this process; the killed one is already gone.
    QStringList during;
    volumesBeside(a, archive);
    const auto answer = a.onNeedDisk;
    // On each request, Loja's listing is taken again, then the mark text of every restore folder
    // found is appended to it.
    a.onNeedDisk = [&](TBackupFile &self, quint16 disk, bool &cont) {
        during = s.besideData();
        for (const QString &n : std::as_const(during))
            if (n.startsWith(QLatin1String(".Tabelas-restauracao-")))
                during << QString::fromUtf8(
                    readFile(s.path(QStringLiteral("Loja/%1/.quilon-restauracao").arg(n))));
        answer(self, disk, cont);
    };
    QVERIFY(store.restore(a, archive));
    // Three items means Tabelas, exactly one restore folder, and that folder's mark. So the killed
    // folder was removed before the volume request.
    QCOMPARE(during.size(), 3);
    QVERIFY(!during.contains(QStringLiteral(".Tabelas-restauracao-Xy12Zw")));
    // The mark must name this machine and this test process, in the same form stagingFolder
    // writes.
    QCOMPARE(during[2], QStringLiteral("%1\n%2\n")
                            .arg(QSysInfo::machineHostName())
                            .arg(QCoreApplication::applicationPid()));
    QCOMPARE(s.besideData(), QStringList{"Tabelas"});
    QCOMPARE(s.customers(), QStringList{"ANA"});
}

void TestDatabaseArchive::commandWords()
{
    // A command word is found after --dados whether its value is a separate word or is joined with
    // "=".
    QVERIFY(BackupCommand::isCommand({"backup"}));
    QVERIFY(BackupCommand::isCommand({"--dados", "/x", "restaurar", "a.bck"}));
    QVERIFY(BackupCommand::isCommand({"--dados=/x", "backup"}));
    // Here "backup" is taken as the value of --dados, so no command word is left.
    QVERIFY(!BackupCommand::isCommand({"--dados", "backup"}));
    QVERIFY(!BackupCommand::isCommand({}));
    // Qt's own -platform option is not a command.
    QVERIFY(!BackupCommand::isCommand({"-platform", "offscreen"}));
}

// Builds main with a QCoreApplication and no GUI. The applicationFilePath and applicationPid calls
// above need that application object.
QTEST_GUILESS_MAIN(TestDatabaseArchive)
#include "test_databasearchive.moc"

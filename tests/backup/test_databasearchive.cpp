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
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <memory>

using namespace BackupTest;

namespace
{

// A store in <tmp>/Loja/Tabelas and a program folder beside it.
class Shop
{
public:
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

    void addCustomer(int code, const QString &name)
    {
        Query q(*db, QStringLiteral("INSERT INTO tbCliente (Codigo, Nome) VALUES (:c, :n)"));
        q.bind(QStringLiteral("c"), code);
        q.bind(QStringLiteral("n"), name);
        q.exec();
    }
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
        return QDir(root.filePath(QStringLiteral("Loja")))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir root;
    std::unique_ptr<Database> db;
};

// Answers every volume request of a restore as a disk that is there when the file is.
void volumesBeside(TBackupFile &a, const QString &archive)
{
    a.onNeedDisk = [archive](TBackupFile &, quint16 disk, bool &cont) {
        cont = QFileInfo::exists(BackupFormat::volumeName(archive, disk));
    };
}

} // namespace

class TestDatabaseArchive : public QObject
{
    Q_OBJECT

private slots:
    void backupAndRestore();
    void failedRestoreLeavesStoreUntouched_data();
    void failedRestoreLeavesStoreUntouched();
    void failedBackupKeepsOlderArchive();
    void newArchiveReplacesOlderVolumes();
    void archiveInsideDataFolder();
    void automaticArchivePlace();
    void commandLine_data();
    void commandLine();
    void commandLineVolumes();
    void commandWords();
};

void TestDatabaseArchive::backupAndRestore()
{
    Shop s;
    s.addCustomer(1, QStringLiteral("ANA"));
    s.addCustomer(2, QStringLiteral("JOÃO"));
    const QString archive = s.path(QStringLiteral("copias/manual.bck"));
    QDir().mkpath(QFileInfo(archive).absolutePath());
    TBackupFile a;
    DatabaseArchive::configure(a);
    DatabaseArchive store(*s.db);
    QVERIFY(store.backup(a, archive));
    QVERIFY(!s.db->isOpen()); // closed, its log folded into the file

    const Archive parsed = parseArchiveFiles(archive);
    QVERIFY2(parsed.ok, qPrintable(parsed.error));
    QCOMPARE(parsed.title, QByteArray("Back-up"));
    QCOMPARE(parsed.entries.first().name, QByteArray("FILE:LIST"));
    QStringList names;
    for (const Entry &e : parsed.entries.mid(1))
        names << QString::fromLatin1(e.name);
    QCOMPARE(names, QStringList{BackupFormat::archivedName(s.db->databaseFile())});
    QVERIFY(names.first().startsWith(QLatin1String("c:\\")));
    QCOMPARE(parsed.count, 1);

    s.addCustomer(3, QStringLiteral("NOVO"));
    Query(*s.db, QStringLiteral("DELETE FROM tbCliente WHERE Codigo = 1")).exec();
    QVERIFY(store.restore(a, archive));
    QCOMPARE(s.customers(), QStringList({"ANA", "JOÃO"})); // reopened on demand
    QCOMPARE(s.besideData(), QStringList{"Tabelas"});
}

void TestDatabaseArchive::failedRestoreLeavesStoreUntouched_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("bad tag") << "tag";
    QTest::newRow("truncated piece") << "truncated";
    QTest::newRow("broken zlib stream") << "zlib";
    QTest::newRow("missing volume") << "volume";
    QTest::newRow("header cut short") << "header";
    QTest::newRow("end mark missing") << "endmark";
    QTest::newRow("volume prompt cancelled") << "cancel";
}

void TestDatabaseArchive::failedRestoreLeavesStoreUntouched()
{
    QFETCH(QString, damage);
    Shop s;
    s.addCustomer(1, QStringLiteral("ANA"));
    // A picture folder's worth of data makes the archive span volumes, and the database
    // comes last, so every damage below strikes after other files were already unpacked.
    writeFile(s.data() + QStringLiteral("/fotos.bin"), randomBytes(2000000, 1));
    const QString archive = s.path(QStringLiteral("copia.bck"));
    TBackupFile a;
    DatabaseArchive::configure(a);
    a.onNeedDisk = [](TBackupFile &, quint16, bool &) {};
    DatabaseArchive store(*s.db);
    QVERIFY(store.backup(a, archive));
    QCOMPARE(volumeFiles(archive).size(), 2);

    s.addCustomer(2, QStringLiteral("DEPOIS DO BACK-UP"));
    writeFile(s.data() + QStringLiteral("/fotos.bin"), "trocado");
    const auto before = s.snapshot();

    QList<QByteArray> volumes;
    for (const QString &v : volumeFiles(archive))
        volumes << readFile(v);
    const Archive parsed = parseArchive(volumes);
    QVERIFY(parsed.ok);
    const Entry &dbEntry = parsed.entries.last();
    QVERIFY(dbEntry.name.endsWith("quilon.sqlite"));
    const Piece &first = dbEntry.pieces.first();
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
    const QString damaged = s.path(QStringLiteral("estragado.bck"));
    for (int i = 0; i < volumes.size(); ++i)
        if (!(damage == QLatin1String("volume") && i == 1))
            writeFile(i == 0 ? damaged : BackupFormat::volumeName(damaged, i + 1), volumes[i]);

    TBackupFile b;
    DatabaseArchive::configure(b);
    volumesBeside(b, damaged);
    if (damage == QLatin1String("cancel"))
        b.onNeedDisk = [](TBackupFile &, quint16, bool &cont) { cont = false; };
    int errors = 0;
    b.onError = [&](TBackupFile &, int, const QString &) { ++errors; };
    bool ok = true;
    try {
        ok = store.restore(b, damaged);
    } catch (const BackupError &) {
        ok = false;
    }
    QVERIFY(!ok);
    QCOMPARE(s.snapshot(), before);
    QCOMPARE(s.customers(), QStringList({"ANA", "DEPOIS DO BACK-UP"}));
    s.db->closeAllConnections();
    QCOMPARE(s.besideData(), QStringList{"Tabelas"});
    // Damage is reported as an error; a missing or refused volume is a cancel.
    const bool reported = damage != QLatin1String("volume") && damage != QLatin1String("cancel") &&
                          damage != QLatin1String("header");
    QCOMPARE(errors > 0, reported);
}

void TestDatabaseArchive::failedBackupKeepsOlderArchive()
{
    Shop s;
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
    a.onNeedDisk = [](TBackupFile &, quint16, bool &cont) { cont = false; };
    QVERIFY(!store.backup(a, archive));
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
    QFile::remove(s.data() + QStringLiteral("/fotos.bin"));
    QVERIFY(store.backup(a, archive));
    QCOMPARE(QDir(s.root.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"copia.bck"});
    QVERIFY(parseArchiveFiles(archive).ok);
}

void TestDatabaseArchive::archiveInsideDataFolder()
{
    Shop s;
    const QString archive = s.data() + QStringLiteral("/manual.bck");
    writeFile(archive, "um back-up antigo");
    TBackupFile a;
    DatabaseArchive::configure(a);
    DatabaseArchive store(*s.db);
    QVERIFY(store.backup(a, archive));
    const Archive parsed = parseArchiveFiles(archive);
    QVERIFY2(parsed.ok, qPrintable(parsed.error));
    QStringList names;
    for (const Entry &e : parsed.entries.mid(1))
        names << BackupFormat::bareName(QString::fromLatin1(e.name));
    QCOMPARE(names, QStringList{"quilon.sqlite"});
    QCOMPARE(QDir(s.data()).entryList(QDir::Files | QDir::Hidden),
             QStringList({"manual.bck", "quilon.sqlite"}));
}

void TestDatabaseArchive::automaticArchivePlace()
{
    Shop s;
    DatabaseArchive store(*s.db);
    const QString beside = s.program() + QStringLiteral("/TB_Ridovid.bck");
    const QString above = s.path(QStringLiteral("Loja/TB_Ridovid.bck"));
    QCOMPARE(store.automaticArchive(s.program()), beside);
    // A program folder nobody can write into (here: one that cannot even exist).
    writeFile(s.path(QStringLiteral("arquivo")), "x");
    const QString locked = s.path(QStringLiteral("arquivo/programa"));
    QCOMPARE(store.automaticArchive(locked), above);
    QCOMPARE(store.automaticArchiveToRestore(locked), above);

    // Restoring looks where the archive is.
    writeFile(above, "x");
    QCOMPARE(store.automaticArchiveToRestore(s.program()), above);
    writeFile(beside, "x");
    QCOMPARE(store.automaticArchiveToRestore(s.program()), beside);
}

void TestDatabaseArchive::commandLine_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("customers"); // after the command
    const QStringList before{"ANA"}, after{"ANA", "BIA"};
    QTest::newRow("backup to a file")
        << QStringList{"backup", "@/nova.bck"} << 0 << "Back-up efetuado com sucesso." << after;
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
    QCOMPARE(BackupCommand::run({"backup", s.path(QStringLiteral("copia.bck"))}, *s.db, err,
                                s.program()),
             0);
    QByteArray bytes = readFile(s.path(QStringLiteral("copia.bck")));
    const Archive parsed = parseArchive({bytes});
    const Piece &p = parsed.entries.last().pieces.first();
    // The piece's check value: a flip inside the data may land on bits inflate ignores.
    bytes[p.offset + 4 + p.length - 1] ^= 0x42;
    writeFile(s.path(QStringLiteral("estragado.bck")), bytes);
    s.addCustomer(2, QStringLiteral("BIA"));

    for (QString &a : args)
        a.replace(QLatin1String("@"), s.root.path());
    out.clear();
    QCOMPARE(BackupCommand::run(args, *s.db, err, s.program()), status);
    QVERIFY2(out.contains(message.replace(QLatin1String("@"), s.root.path() + QLatin1Char('/'))),
             qPrintable(out));
    QCOMPARE(s.customers(), customers);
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
    writeFile(s.data() + QStringLiteral("/fotos.bin"), randomBytes(3000000, 4));
    QString out;
    QTextStream err(&out);
    const QString archive = s.path(QStringLiteral("copia.bck"));
    QCOMPARE(BackupCommand::run({"backup", archive}, *s.db, err, s.program()), 0);
    QCOMPARE(volumeFiles(archive).size(), 3);

    s.addCustomer(2, QStringLiteral("BIA"));
    QVERIFY(QFile::rename(s.path(QStringLiteral("copia.003")), s.path(QStringLiteral("x.003"))));
    const auto before = s.snapshot();
    out.clear();
    QCOMPARE(BackupCommand::run({"restaurar", archive}, *s.db, err, s.program()), 1);
    QVERIFY2(out.contains(QStringLiteral("Volume 3 não encontrado: \"%1\".")
                              .arg(s.path(QStringLiteral("copia.003")))),
             qPrintable(out));
    QVERIFY(out.contains(QStringLiteral("O banco de dados não foi alterado.")));
    QCOMPARE(s.snapshot(), before);

    QVERIFY(QFile::rename(s.path(QStringLiteral("x.003")), s.path(QStringLiteral("copia.003"))));
    out.clear();
    QCOMPARE(BackupCommand::run({"restaurar", archive}, *s.db, err, s.program()), 0);
    QCOMPARE(s.customers(), QStringList{"ANA"});
    QCOMPARE(readFile(s.data() + QStringLiteral("/fotos.bin")), randomBytes(3000000, 4));
}

void TestDatabaseArchive::commandWords()
{
    QVERIFY(BackupCommand::isCommand({"backup"}));
    QVERIFY(BackupCommand::isCommand({"--dados", "/x", "restaurar", "a.bck"}));
    QVERIFY(BackupCommand::isCommand({"--dados=/x", "backup"}));
    QVERIFY(!BackupCommand::isCommand({"--dados", "backup"}));
    QVERIFY(!BackupCommand::isCommand({}));
    QVERIFY(!BackupCommand::isCommand({"-platform", "offscreen"}));
}

QTEST_GUILESS_MAIN(TestDatabaseArchive)
#include "test_databasearchive.moc"

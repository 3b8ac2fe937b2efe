// Numbers that identify rows never repeat, whichever terminal takes them: each is taken inside
// the write transaction that stores its row, under the numbering lock, and a unique index
// guards the key. A store whose rows already repeat a number still opens.
#include "Database.h"
#include "NetworkFolder.h"
#include "StoreError.h"
#include "Table.h"
#include "TempStore.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUuid>

#include <memory>

namespace
{

const QString kPedidos = QStringLiteral("tbControle.DB");
const QString kNumero = QStringLiteral("Nº Controle");

// A second terminal on the same data folder: its own connection to the same file.
std::unique_ptr<Database> outroTerminal(const Database &db)
{
    auto outro = std::make_unique<Database>(db.options());
    outro->open();
    return outro;
}

// A plain connection to the store's file that waits for no lock: what it can do tells which
// locks the program holds.
class Espia
{
public:
    explicit Espia(const QString &file)
        : m_name(QStringLiteral("espia-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        db.open();
    }
    ~Espia()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    // Runs a statement; the engine's error text, or empty when it ran.
    QString run(const QString &sql)
    {
        QSqlQuery q(QSqlDatabase::database(m_name, false));
        return q.exec(sql) ? QString() : q.lastError().text();
    }
    QVariant scalar(const QString &sql)
    {
        QSqlQuery q(QSqlDatabase::database(m_name, false));
        return q.exec(sql) && q.next() ? q.value(0) : QVariant();
    }

private:
    QString m_name;
};

QString indexSql(TempStore &s, const QString &table)
{
    return s.scalar(QStringLiteral("SELECT group_concat(sql, ' | ') FROM sqlite_master "
                                   "WHERE type = 'index' AND tbl_name = :t AND sql LIKE "
                                   "'%Nº Controle%'"),
                    {{QStringLiteral("t"), table}})
        .toString();
}

// The checks that look at SQLite's own locks, triggers and index statements.
#define SO_NO_SQLITE(s)                                                                        \
    if (s.db().options().engine.compare(QLatin1String("sqlite"), Qt::CaseInsensitive) != 0)   \
    QSKIP("SQLite's own locks and statements")

} // namespace

class TestNumeracao : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void twoTerminalsShownTheSameNumberStoreTwo();
    void aNumberTypedInPlaceOfTheProposalIsKept();
    void aRowUnderTheInsertItselfTakesTheNextNumber();
    void writeTransactionsHoldTheWriteLockFromTheirStart();
    void aWriterWaitsForTheOtherTerminal();
    void uniqueIndexRefusesATypedDuplicate();
    void storeWithRepeatedNumbersStillOpens();
    void networkFileSystems_data();
    void networkFileSystems();
    void networkFolderIsRefused();
};

void TestNumeracao::twoTerminalsShownTheSameNumberStoreTwo()
{
    TempStore s;
    auto outro = outroTerminal(s.db());
    Table a(s.db(), kPedidos), b(*outro, kPedidos);
    for (Table *t : {&a, &b}) {
        t->setNumberedField(kNumero);
        t->open();
    }
    QList<double> guardados;
    for (int volta = 0; volta < 5; ++volta) {
        a.append();
        a.proposeNumber();
        b.append();
        b.proposeNumber();
        // Both terminals propose the same next number...
        QCOMPARE(a.value(kNumero), b.value(kNumero));
        a.setValue(QStringLiteral("Nome"), QStringLiteral("A"));
        b.setValue(QStringLiteral("Nome"), QStringLiteral("B"));
        a.post();
        b.post();
        // ...and each shows the one it stored.
        QCOMPARE(b.value(kNumero).toDouble(), a.value(kNumero).toDouble() + 1);
        guardados << a.value(kNumero).toDouble() << b.value(kNumero).toDouble();
    }
    QCOMPARE(s.scalar(QStringLiteral("SELECT count(DISTINCT [Nº Controle]) FROM tbcontrole"))
                 .toInt(),
             10);
    QCOMPARE(guardados.first(), 1.0);
    QCOMPARE(guardados.last(), 10.0);
}

void TestNumeracao::aNumberTypedInPlaceOfTheProposalIsKept()
{
    TempStore s;
    s.insert(kPedidos, {{kNumero, 7}});
    Table t(s.db(), kPedidos);
    t.setNumberedField(kNumero);
    t.open();
    t.append();
    t.proposeNumber();
    QCOMPARE(t.value(kNumero).toInt(), 8);
    t.setValue(kNumero, 100); // the initial number of the sales window
    t.post();
    QCOMPARE(t.value(kNumero).toInt(), 100);
    t.append();
    t.proposeNumber();
    QCOMPARE(t.value(kNumero).toInt(), 101);
    t.post();
    // A row given no number takes one too.
    t.append();
    t.setValue(QStringLiteral("Nome"), QStringLiteral("SEM NÚMERO"));
    t.post();
    QCOMPARE(t.value(kNumero).toInt(), 102);
    QCOMPARE(s.scalar(QStringLiteral("SELECT max([Nº Controle]) FROM tbcontrole")).toInt(), 102);
}

void TestNumeracao::aRowUnderTheInsertItselfTakesTheNextNumber()
{
    // A writer that ignores the numbering lock (here a trigger of this very connection) puts
    // a row with the number taken under the insert: the post takes the next number instead
    // of failing.
    TempStore s;
    SO_NO_SQLITE(s);
    s.insert(kPedidos, {{kNumero, 1}});
    s.db().exec(QStringLiteral(
        "CREATE TEMP TRIGGER intruso BEFORE INSERT ON main.tbcontrole "
        "WHEN NEW.\"Nº Controle\" = 2 AND NEW.Nome = 'A' "
        "BEGIN INSERT INTO tbcontrole (\"Nº Controle\", Nome) VALUES (2, 'INTRUSO'); END"));
    Table t(s.db(), kPedidos);
    t.setNumberedField(kNumero);
    t.open();
    t.append();
    t.setValue(QStringLiteral("Nome"), QStringLiteral("A"));
    t.post();
    QCOMPARE(t.value(kNumero).toInt(), 3);
    QCOMPARE(s.scalar(QStringLiteral("SELECT [Nº Controle] FROM tbcontrole WHERE Nome = 'A'"))
                 .toInt(),
             3);
    QCOMPARE(s.scalar(QStringLiteral("SELECT count(*) FROM tbcontrole")).toInt(), 2);
}

void TestNumeracao::writeTransactionsHoldTheWriteLockFromTheirStart()
{
    TempStore s;
    SO_NO_SQLITE(s);
    Espia espia(s.db().databaseFile());
    QVERIFY(espia.run(QStringLiteral("BEGIN IMMEDIATE")).isEmpty());
    QVERIFY(espia.run(QStringLiteral("ROLLBACK")).isEmpty());
    {
        Transaction tx(s.db());
        // Nothing written yet, and still no other connection may begin to write: what this
        // transaction reads stays true until it writes.
        QVERIFY(!espia.run(QStringLiteral("BEGIN IMMEDIATE")).isEmpty());
        QVERIFY(espia.scalar(QStringLiteral("SELECT count(*) FROM tbcontrole")).isValid());
    }
    QVERIFY(espia.run(QStringLiteral("BEGIN IMMEDIATE")).isEmpty());
    QVERIFY(espia.run(QStringLiteral("ROLLBACK")).isEmpty());
}

void TestNumeracao::aWriterWaitsForTheOtherTerminal()
{
    TempStore s;
    Table a(s.db(), kPedidos);
    a.setNumberedField(kNumero);
    a.open();
    Transaction tx(s.db());
    a.append();
    a.post(); // number 1, not committed yet
    QString falha;
    double numeroDoOutro = 0;
    const DatabaseOptions opcoes = s.db().options();
    std::unique_ptr<QThread> outro(QThread::create([&] {
        try {
            Database db(opcoes);
            db.open();
            Table b(db, kPedidos);
            b.setNumberedField(kNumero);
            b.open();
            b.append();
            b.post(); // waits for the first terminal's commit
            numeroDoOutro = b.value(kNumero).toDouble();
        } catch (const StoreError &e) {
            falha = e.message();
        }
    }));
    outro->start();
    QTest::qWait(200); // whether or not it is waiting already, the outcome is the same
    tx.commit();
    QVERIFY(outro->wait(60000));
    QVERIFY2(falha.isEmpty(), qPrintable(falha));
    QCOMPARE(numeroDoOutro, 2.0);
}

void TestNumeracao::uniqueIndexRefusesATypedDuplicate()
{
    TempStore s;
    s.insert(QStringLiteral("tbCliente.DB"), {{QStringLiteral("Codigo"), 5}});
    Table t(s.db(), QStringLiteral("tbCliente.DB"));
    t.open();
    t.append();
    t.setValue(QStringLiteral("Codigo"), 5);
    QVERIFY_THROWS_EXCEPTION(StoreError, t.post());
    QCOMPARE(t.state(), Table::State::Insert);
    t.setDuplicateKeyMessage(QStringLiteral("Esse código já existe!"));
    try {
        t.post();
        QFAIL("a repeated code was stored");
    } catch (const StoreError &e) {
        QCOMPARE(e.message(), QStringLiteral("Esse código já existe!"));
    }
    QCOMPARE(s.scalar(QStringLiteral("SELECT count(*) FROM tbcliente")).toInt(), 1);
}

void TestNumeracao::storeWithRepeatedNumbersStillOpens()
{
    TempStore s;
    SO_NO_SQLITE(s);
    const QString file = s.db().databaseFile();
    // The store as an earlier version left it: a plain index, and two orders numbered 2.
    {
        Espia antiga(file);
        const QString plain = indexSql(s, QStringLiteral("tbcontrole")).replace(
            QLatin1String("CREATE UNIQUE INDEX"), QLatin1String("CREATE INDEX"));
        QVERIFY(plain.startsWith(QLatin1String("CREATE INDEX")));
        QVERIFY(antiga.run(QStringLiteral("DROP INDEX tbcontrole_ix0")).isEmpty());
        QVERIFY(antiga.run(plain).isEmpty());
        for (const char *row : {"(1, 'A')", "(2, 'B')", "(2, 'C')"})
            QVERIFY(antiga
                        .run(QStringLiteral("INSERT INTO tbcontrole (\"Nº Controle\", Nome) "
                                            "VALUES %1")
                                 .arg(QLatin1String(row)))
                        .isEmpty());
    }
    s.db().closeAllConnections();
    Database reaberta(s.db().options());
    reaberta.open(); // neither fails nor renumbers
    QCOMPARE(s.scalar(QStringLiteral("SELECT group_concat(Nome || [Nº Controle], ',') FROM "
                                     "(SELECT * FROM tbcontrole ORDER BY Nome)"))
                 .toString(),
             QStringLiteral("A1.0,B2.0,C2.0"));
    QVERIFY(!indexSql(s, QStringLiteral("tbcontrole")).contains(QLatin1String("UNIQUE")));
    // New numbers are still taken safely, after the highest.
    Table t(reaberta, kPedidos);
    t.setNumberedField(kNumero);
    t.open();
    t.append();
    t.post();
    QCOMPARE(t.value(kNumero).toInt(), 3);
    // Once the operator has given the repeated order another number, the index is unique.
    reaberta.exec(QStringLiteral("UPDATE tbcontrole SET \"Nº Controle\" = 4 WHERE Nome = 'C'"));
    reaberta.closeAllConnections();
    Database depois(s.db().options());
    depois.open();
    QVERIFY(indexSql(s, QStringLiteral("tbcontrole")).startsWith(QLatin1String("CREATE UNIQUE")));
}

void TestNumeracao::networkFileSystems_data()
{
    QTest::addColumn<quint64>("magic");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("network");
    QTest::newRow("nfs") << quint64(0x6969) << QString() << QStringLiteral("NFS");
    QTest::newRow("smbfs") << quint64(0x517B) << QString() << QStringLiteral("SMB/CIFS");
    QTest::newRow("cifs") << quint64(0xFF534D42) << QString() << QStringLiteral("SMB/CIFS");
    QTest::newRow("smb3") << quint64(0xFE534D42) << QString() << QStringLiteral("SMB/CIFS");
    QTest::newRow("afs") << quint64(0x6B414653) << QString() << QStringLiteral("AFS");
    QTest::newRow("ceph") << quint64(0x00C36400) << QString() << QStringLiteral("Ceph");
    QTest::newRow("9p") << quint64(0x01021997) << QString() << QStringLiteral("9P");
    QTest::newRow("sshfs") << quint64(0x65735546) << QStringLiteral("fuse.sshfs")
                           << QStringLiteral("sshfs");
    QTest::newRow("rclone") << quint64(0x65735546) << QStringLiteral("fuse.rclone")
                            << QStringLiteral("rclone");
    // Local file systems, FUSE ones included.
    QTest::newRow("ext4") << quint64(0xEF53) << QString() << QString();
    QTest::newRow("tmpfs") << quint64(0x01021994) << QString() << QString();
    QTest::newRow("btrfs") << quint64(0x9123683E) << QString() << QString();
    QTest::newRow("xfs") << quint64(0x58465342) << QString() << QString();
    QTest::newRow("overlay") << quint64(0x794C7630) << QString() << QString();
    QTest::newRow("ntfs-3g") << quint64(0x65735546) << QStringLiteral("fuseblk") << QString();
    QTest::newRow("fuse unknown") << quint64(0x65735546) << QStringLiteral("fuse.encfs")
                                  << QString();
    QTest::newRow("unreadable") << quint64(0) << QString() << QString();
}

void TestNumeracao::networkFileSystems()
{
    QFETCH(quint64, magic);
    QFETCH(QString, type);
    QFETCH(QString, network);
    QCOMPARE(NetworkFolder::networkName({magic, type}), network);
}

void TestNumeracao::networkFolderIsRefused()
{
    QTemporaryDir dir;
    DatabaseOptions o;
    o.dataFolder = dir.path();
    QString perguntado;
    o.fileSystemProbe = [&perguntado](const QString &folder) {
        perguntado = folder;
        return NetworkFolder::FileSystem{0xFF534D42, QString()};
    };
    Database db(o);
    try {
        db.open();
        QFAIL("a store in a network folder was opened");
    } catch (const StoreError &e) {
        QVERIFY2(e.message().contains(QLatin1String("dados/motor=postgresql")) &&
                     e.message().contains(QLatin1String("SMB/CIFS")) &&
                     e.message().contains(QStringLiteral("vários terminais")),
                 qPrintable(e.message()));
    }
    QCOMPARE(perguntado, dir.path());
    QVERIFY(!db.isOpen());
    QVERIFY(!QFile::exists(db.databaseFile()));
    // The same folder on a local disk opens; and so does the real temporary folder.
    o.fileSystemProbe = [](const QString &) { return NetworkFolder::FileSystem{0xEF53, {}}; };
    Database local(o);
    local.open();
    QVERIFY(local.isOpen());
    QVERIFY(NetworkFolder::networkName(NetworkFolder::probe(dir.path())).isEmpty());
}

QTEST_GUILESS_MAIN(TestNumeracao)
#include "test_numeracao.moc"

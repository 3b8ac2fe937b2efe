// Backup and restore through a copy, the way a server's store goes into the archive: a
// snapshot copied into a temporary SQLite file and archived in the same format, and restored
// by copying the unpacked file into the store in one transaction. An archive made one way is
// restored the other: on PostgreSQL, made on the server and restored into an SQLite folder,
// and the other way round.

#include "BackupCommand.h"
#include "BackupFormat.h"
#include "BackupTestUtil.h"
#include "Database.h"
#include "DatabaseArchive.h"
#include "StoreRows.h"
#include "TBackupFile.h"
#include "TFBackup.h"
#include "Table.h"
#include "TempStore.h"
#include "WindowFixture.h"

#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

using namespace BackupTest;
using namespace StoreRows;
using Method = DatabaseArchive::Method;

namespace
{

// The fixture store holds an accented name, a fixed-point value, a date beside a null, a blob with
// zero and 0xFF bytes, and tables named with a dot or with a numeric column. It also holds a
// second tbControle row whose key 900 sets where new identities continue.
void loja(Database &db)
{
    put(db, "tbCliente", {{"Chave", 12}, {"Codigo", 1}, {"Nome", QStringLiteral("JOSÉ ÁVILA")}});
    put(db, "tbControle", {{"Chave", 3}, {"Nome", "PEDIDO"}, {"Valor", 1234.5678},
                           {"Data", QDate(2026, 3, 4)}, {"Datevento", QVariant()}});
    put(db, "tbControle", {{"Chave", 900}, {"Nome", "OUTRO"}});
    put(db, "logo.db", {{"Logo", QByteArray("\x00\x01\xff\x00", 4)}});
    put(db, "Checkbox", {{"01", "S"}});
}

// These rows are ones a restore must remove: a client with key 500 and a tbItem row, neither of
// which the fixture store has.
void outraLoja(Database &db)
{
    put(db, "tbCliente", {{"Chave", 500}, {"Codigo", 9}, {"Nome", "DEPOIS DO BACK-UP"}});
    put(db, "tbItem", {{"Link", 1}, {"QTD", 2.0}});
}

// The names the archive holds after its file list.
QStringList archived(const QString &archive)
{
    // The first entry is skipped, and each later name is cut down to what follows its last
    // backslash.
    const Archive parsed = parseArchiveFiles(archive);
    QStringList names;
    for (const Entry &e : parsed.entries.mid(1))
        names << QString::fromLatin1(e.name).section(QLatin1Char('\\'), -1);
    return names;
}

// Where an archive is made or restored by `method`: the files of an SQLite store in a folder
// of its own, or a copy of the store of the engine in use (the server, on PostgreSQL). An
// archive made one way and restored the other then also goes from one engine to the other.
struct Loja {
    // Copy works on a TempStore, which uses the engine in use; any other method opens a Database
    // whose data folder is Tabelas inside its own temporary directory.
    explicit Loja(Method method)
    {
        if (method == Method::Copy) {
            temp = std::make_unique<TempStore>(QStringLiteral("Tabelas"));
            return;
        }
        DatabaseOptions o;
        o.dataFolder = raiz.filePath(QStringLiteral("Tabelas"));
        pasta = std::make_unique<Database>(o);
        pasta->open();
    }
    // Only one of the two stores is set, so db and folder use whichever one the constructor made.
    Database &db() { return pasta ? *pasta : temp->db(); }
    QString folder() const { return pasta ? raiz.path() : temp->folder(); }

    // raiz is declared before the stores, so it is destroyed after them and the folder outlives
    // the Database opened in it.
    QTemporaryDir raiz;
    std::unique_ptr<Database> pasta;
    std::unique_ptr<TempStore> temp;
};

// Reads the archive as a single volume and flips one byte in the last entry's first piece: offset
// + 4 skips its length integer, and + length - 1 reaches its last stored byte.
void damage(const QString &archive)
{
    QByteArray bytes = readFile(archive);
    const Piece &p = parseArchive({bytes}).entries.last().pieces.first();
    bytes[p.offset + 4 + p.length - 1] ^= 0x42;
    writeFile(archive, bytes);
}

} // namespace

class TestBackupCopy : public QObject
{
    Q_OBJECT
private slots:
    // Test mode points the QStandardPaths locations at test folders, away from the user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void automaticMethodFollowsTheEngine();
    void archivesMadeOneWayRestoreTheOther_data();
    void archivesMadeOneWayRestoreTheOther();
    void failedRestoreLeavesStoreAsItWas_data();
    void failedRestoreLeavesStoreAsItWas();
    void commandLine();
    void window();
};

void TestBackupCopy::automaticMethodFollowsTheEngine()
{
    TempStore s(QStringLiteral("Tabelas"));
    loja(s.db());
    const Store antes = everything(s.db());
    DatabaseArchive a(s.db());
    // By default the method follows the engine: Copy on the server, Files otherwise.
    QCOMPARE(a.method(), TempStore::onServer() ? Method::Copy : Method::Files);
    a.setMethod(Method::Copy);
    QCOMPARE(a.method(), Method::Copy);
    // The server's store has no files to pack: asked for them, it is still copied.
    a.setMethod(Method::Files);
    QCOMPARE(a.method(), TempStore::onServer() ? Method::Copy : Method::Files);
    const QString archive = QDir(s.folder()).filePath(QStringLiteral("arquivos.bck"));
    TBackupFile archiver;
    DatabaseArchive::configure(archiver);
    QVERIFY2(a.backup(archiver, archive), qPrintable(a.failure()));
    // Whichever method is used, the archive holds one file after its list, named as the store's
    // file.
    QCOMPARE(archived(archive), QStringList{Database::fileName()});
    outraLoja(s.db());
    QVERIFY2(a.restore(archiver, archive), qPrintable(a.failure()));
    // The restore undoes outraLoja and brings back the snapshot taken before it.
    QCOMPARE(everything(s.db()), antes);
}

void TestBackupCopy::archivesMadeOneWayRestoreTheOther_data()
{
    QTest::addColumn<int>("made");
    QTest::addColumn<int>("restored");
    // Methods go into the rows as int and are read back with Method(made).
    QTest::newRow("copy, restored as files") << int(Method::Copy) << int(Method::Files);
    QTest::newRow("files, restored by copy") << int(Method::Files) << int(Method::Copy);
    QTest::newRow("copy, restored by copy") << int(Method::Copy) << int(Method::Copy);
}

void TestBackupCopy::archivesMadeOneWayRestoreTheOther()
{
    QFETCH(int, made);
    QFETCH(int, restored);
    Loja origem{Method(made)};
    loja(origem.db());
    const Store antes = everything(origem.db());
    const QString archive = QDir(origem.folder()).filePath(QStringLiteral("copia.bck"));
    TBackupFile a;
    DatabaseArchive::configure(a);
    DatabaseArchive fazer(origem.db());
    fazer.setMethod(Method(made));
    int tabelas = 0;
    // Keeps the last table index reached, plus one. Only a copy reports progress, so under Files
    // it stays 0.
    fazer.onCopyProgress = [&](const StoreCopy::Progress &p) { tabelas = p.tableIndex + 1; };
    QVERIFY2(fazer.backup(a, archive), qPrintable(fazer.failure()));
    QCOMPARE(archived(archive), QStringList{Database::fileName()});
    QCOMPARE(tabelas, Method(made) == Method::Copy ? int(Schema::instance().tables().size()) : 0);
    // Nothing of the copy is left behind.
    QCOMPARE(QDir(QDir::tempPath()).entryList({"quilon-copia-*"}, QDir::AllEntries | QDir::Hidden),
             QStringList{});

    // Restored into another store that has moved on, with a view open on it.
    Loja destino{Method(restored)};
    // The destination differs from the archive and keeps a Table open over tbCliente, showing its
    // one row, while the restore replaces the store under it.
    outraLoja(destino.db());
    Table aberta(destino.db(), QStringLiteral("tbCliente"));
    aberta.open();
    QCOMPARE(aberta.recordCount(), 1);
    DatabaseArchive restaurar(destino.db());
    restaurar.setMethod(Method(restored));
    QVERIFY2(restaurar.restore(a, archive), qPrintable(restaurar.failure()));
    // The destination now matches the source snapshot, and archiving left the source unchanged.
    QCOMPARE(everything(destino.db()), antes);
    QCOMPARE(everything(origem.db()), antes);
    // New rows go on from the restored identities.
    QCOMPARE(put(destino.db(), "tbControle", {{"Nome", "NOVO"}}), 901);
    // Once reopened, the view shows the restored client instead of the one it showed before.
    aberta.open();
    QCOMPARE(aberta.recordCount(), 1);
    QCOMPARE(aberta.value(QStringLiteral("Nome")).toString(), QStringLiteral("JOSÉ ÁVILA"));
    // The restore's temporary unpacked copy has been removed too.
    QCOMPARE(QDir(QDir::tempPath()).entryList({"quilon-restauracao-*"},
                                              QDir::AllEntries | QDir::Hidden),
             QStringList{});
}

void TestBackupCopy::failedRestoreLeavesStoreAsItWas_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("failure"); // beginning of DatabaseArchive::failure()
    // The rows cover an archive damaged after packing, an archive of unrelated files, a store
    // whose inserts fail, and an archive path that does not exist.
    QTest::newRow("damaged archive") << "damaged" << "";
    QTest::newRow("archive of other files") << "other" << "O arquivo \"";
    QTest::newRow("store refuses a row") << "refuses" << "Erro ao gravar na tabela tbCliente.DB";
    QTest::newRow("missing archive") << "missing" << "Arquivo de Back-up não encontrado";
}

void TestBackupCopy::failedRestoreLeavesStoreAsItWas()
{
    QFETCH(QString, how);
    QFETCH(QString, failure);
    TempStore origem(QStringLiteral("Tabelas"));
    loja(origem.db());
    QString archive = QDir(origem.folder()).filePath(QStringLiteral("copia.bck"));
    TBackupFile a;
    DatabaseArchive::configure(a);
    // The empty handler takes the archiver's error reports, so none of them reach a prompter.
    a.onError = [](TBackupFile &, int, const QString &) {};
    if (how == QLatin1String("other")) {
        // Another program's files: no store in it.
        writeFile(QDir(origem.folder()).filePath(QStringLiteral("outros/fotos.bin")), "foto");
        // A plain archiver backup of a wildcard spec, so the archive holds a file but no store.
        QVERIFY(a.backup({QDir(origem.folder()).filePath(QStringLiteral("outros/*.*"))}, archive));
    } else {
        DatabaseArchive fazer(origem.db());
        fazer.setMethod(Method::Copy);
        QVERIFY(fazer.backup(a, archive));
    }
    if (how == QLatin1String("damaged"))
        damage(archive);
    if (how == QLatin1String("missing"))
        archive += QStringLiteral(".nada");

    TempStore destino(QStringLiteral("Tabelas"));
    outraLoja(destino.db());
    if (how == QLatin1String("refuses"))
        destino.failWrites(QStringLiteral("recusa"), QStringLiteral("BEFORE INSERT ON tbcliente"),
                           QStringLiteral("sem espaço"));
    // The snapshot is taken after outraLoja and before the restore; every failing case must leave
    // the store equal to it.
    const Store antes = everything(destino.db());
    DatabaseArchive restaurar(destino.db());
    restaurar.setMethod(Method::Copy);
    bool ok = true;
    try {
        ok = restaurar.restore(a, archive);
    } catch (const BackupError &) {
        ok = false; // an archive whose structure cannot be read
    }
    QVERIFY(!ok);
    // A damaged archive is the archiver's to report.
    QVERIFY2(failure.isEmpty() ? restaurar.failure().isEmpty()
                               : restaurar.failure().startsWith(failure),
             qPrintable(restaurar.failure()));
    QCOMPARE(everything(destino.db()), antes);
}

void TestBackupCopy::commandLine()
{
    TempStore s(QStringLiteral("Tabelas"));
    loja(s.db());
    const Store antes = everything(s.db());
    const QString programa = QDir(s.folder()).filePath(QStringLiteral("programa"));
    QDir().mkpath(programa);
    const QString archive = QDir(s.folder()).filePath(QStringLiteral("copia.bck"));
    QString out;
    QTextStream err(&out);
    // run returns 0 on success and writes its message into out through err.
    QCOMPARE(BackupCommand::run({"backup", archive}, s.db(), err, programa, Method::Copy), 0);
    QVERIFY2(out.startsWith("Back-up efetuado com sucesso."), qPrintable(out));
    QCOMPARE(archived(archive), QStringList{Database::fileName()});

    outraLoja(s.db());
    // A good copy is kept aside so that, after the damaged archive is tried, it can be put back
    // for the successful restore.
    QFile::copy(archive, archive + QStringLiteral(".bom"));
    damage(archive);
    const Store depois = everything(s.db());
    out.clear();
    // The damaged archive makes run return 1, and the last line of its message says the database
    // was not changed. The rows added by outraLoja are still there.
    QCOMPARE(BackupCommand::run({"restaurar", archive}, s.db(), err, programa, Method::Copy), 1);
    QVERIFY2(out.endsWith("O banco de dados não foi alterado.\n"), qPrintable(out));
    QCOMPARE(everything(s.db()), depois);

    QVERIFY(QFile::remove(archive));
    QVERIFY(QFile::rename(archive + QStringLiteral(".bom"), archive));
    out.clear();
    QCOMPARE(BackupCommand::run({"restaurar", archive}, s.db(), err, programa, Method::Copy), 0);
    QCOMPARE(out, QStringLiteral("Back-up restaurado com sucesso.\n"));
    QCOMPARE(everything(s.db()), antes);
}

void TestBackupCopy::window()
{
    WindowFixture f(WindowFixture::kAgora, QStringLiteral("SUP"), QStringLiteral("Tabelas"));
    loja(f.store.db());
    const Store antes = everything(f.store.db());
    // The window uses the store's folder as its program folder.
    f.ctx.programFolder = f.store.folder();
    TFBackup w(f.ctx);
    w.archive().setMethod(Method::Copy);
    QVERIFY(Gui::showActive(w));
    // The manual choice makes the window ask for a path, and the script answers it with the
    // archive's path.
    Gui::click(w, "RbManual");
    const QString archive = QDir(f.store.folder()).filePath(QStringLiteral("manual.bck"));
    f.dialogs.answer(archive);
    Gui::click(w, "BTBackup");
    // The dialogs shown are a title followed by the success message.
    QCOMPARE(f.dialogs.texts(), (QStringList{"Back-up", "Back-up efetuado com sucesso."}));
    QCOMPARE(archived(archive), QStringList{Database::fileName()});

    outraLoja(f.store.db());
    f.dialogs.clear();
    f.dialogs.answer(archive);
    Gui::click(w, "BtRestaura");
    QCOMPARE(f.dialogs.texts(),
             (QStringList{"Restaurando Back-up", "Back-up restaurado com sucesso."}));
    QCOMPARE(everything(f.store.db()), antes);
    // The backup button is enabled again after the restore, and no dialog appeared outside the
    // script.
    QVERIFY(Gui::child<QWidget>(w, "BTBackup")->isEnabled());
    QVERIFY2(f.semSurpresas(), qPrintable(f.surpresas()));
}

QTEST_MAIN(TestBackupCopy)
#include "test_backupcopy.moc"

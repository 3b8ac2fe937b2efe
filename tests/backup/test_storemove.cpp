// "quilon migrar": the command line, its exit codes and messages, the settings afterwards, and
// a target left as it was on every failure.

#include "BackupCommand.h"
#include "Database.h"
#include "Engine.h"
#include "Money.h"
#include "MigrateCommand.h"
#include "ProgramArguments.h"
#include "StoreError.h"
#include "StoreMove.h"
#include "StoreRows.h"
#include "TempStore.h"

#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QUuid>

using namespace StoreRows;

namespace
{

// Tests the "migrar" command, in which the store in use is copied to an SQLite folder or to the
// server, across several layers: argument parsing (ProgramArguments), MigrateCommand, StoreMove
// directly, BackupCommand, and the built program. The helper migrar parses the words as the
// program would, then runs MigrateCommand with the source store, its options, a settings file and
// a text stream that captures the output, and returns the exit status and text. Sources are
// TempStores (SQLite or the server, depending on the run), targets are Pasta folders, and contents
// are compared whole with everything(). The exit codes checked are 0 for a copy, 1 for a failure,
// 2 for a usage error and 3 for a target that already holds rows without --substituir. Failures
// are forced either by throwing from the progress callback or with an SQLite trigger.
void loja(Database &db)
{
    put(db, "tbCliente", {{"Chave", 7}, {"Codigo", 1}, {"Nome", QStringLiteral("ANA ÇÃO")}});
    put(db, "tbControle", {{"Chave", 40}, {"Nome", "PEDIDO"}, {"Valor", 10.1234},
                           {"Data", QDate(2026, 1, 2)}});
    put(db, "tb_mensagems", {{"Mensagem1", "oi"}});
}

// What the program opened the store with: on the server, its engine and connection.
DatabaseOptions opcoes(Database &db)
{
    return db.options();
}

// A store in a folder of its own, always SQLite: what `--para sqlite PASTA` writes to.
struct Pasta {
    // The folder is a subfolder of a fresh temporary directory; it does not exist until db() or a
    // copy creates it.
    explicit Pasta(const QString &nome = QStringLiteral("destino"))
    {
        o.dataFolder = raiz.filePath(nome);
    }
    // Opens once and caches; after fecha() the next call reopens the folder, so a test can read
    // what a copy wrote there.
    Database &db()
    {
        if (!banco) {
            banco = std::make_unique<Database>(o);
            banco->open();
        }
        return *banco;
    }
    // Let go of the file, as another program would have it.
    void fecha() { banco.reset(); }
    // Declared first, so it is destroyed last, after banco has closed the store inside it.
    QTemporaryDir raiz;
    DatabaseOptions o;
    std::unique_ptr<Database> banco;
};

bool servidorNestaVersao()
{
    // Engine::create throws StoreError when this build has no postgresql engine; only whether it
    // throws is kept.
    try {
        Engine::create(QStringLiteral("postgresql"));
        return true;
    } catch (const StoreError &) {
        return false;
    }
}

// What tends to go wrong between engines: accents, money to the ten-thousandth (negative and
// large), dates and blanks, a time, a memo over lines, a picture with every byte value, an
// identity far beyond the others, a table without a counter of its own.
void lojaDificil(Database &db)
{
    // 512 bytes cycling through 0..255 twice, so every byte value, including 0, must survive the
    // copy.
    QByteArray foto;
    for (int i = 0; i < 512; ++i)
        foto.append(char(i % 256));
    // Email is written as a null QVariant so the copy must keep it null rather than turn it into
    // an empty string.
    put(db, "tbCliente", {{"Chave", 7}, {"Codigo", 1}, {"Nome", QStringLiteral("JOÃO D'ÁVILA ÇÉ")},
                          {"Email", QVariant()}});
    // Money is stored in ten-thousandths: 12345678912 units is 1234567.8912, and -1 unit is
    // -0.0001; roundTripThroughTheEngineInUse checks that both come back with the same unit
    // counts.
    put(db, "tbControle", {{"Chave", 40}, {"Nome", QStringLiteral("AÇÚCAR & CIA")},
                           {"Valor", Money::fromUnits(12345678912).toDouble()},
                           {"Pago", Money::fromUnits(-1).toDouble()},
                           {"Data", QDate(2026, 2, 28)}, {"Datevento", QVariant()},
                           {"Horadaentrega", QTime(23, 59, 58)},
                           {"Mensagem01", QStringLiteral("linha 1\nlinha 2\tção")}});
    // A key of 2^40, 1099511627776, far above the key 40 of the other row; its Valor of 0.0001
    // must read back as exactly 1 unit.
    put(db, "tbControle", {{"Chave", qint64(1) << 40}, {"Nome", "GRANDE"}, {"Valor", 0.0001}});
    put(db, "tbItem", {{"Link", 40}, {"VrUnit", Money::fromUnits(10001).toDouble()},
                       {"QTD", 1.5}, {"Inicio", QDate(1999, 12, 31)}});
    put(db, "logo.db", {{"Chave", 5}, {"Logo", foto}, {"LogoCaminho", "C:\\fotos"}});
    put(db, "tb_mensagems", {{"Mensagem1", QStringLiteral("Ótimo dia")}});
    put(db, "USUARIOS", {{"ID", 3}, {"LOGIN", "SUP"}, {"DT_INC", QDate(2000, 1, 1)}});
}

// The tables and functions a schema of the server holds (the test's own connection).
int objetosNoEsquema(const QString &esquema)
{
    // Uses its own named connection to the admin database, so it works independently of the stores
    // under test. Returns -1 if it cannot open the connection or the query fails, and otherwise
    // the number of pg_class entries (tables, indexes, sequences and so on) plus pg_proc functions
    // in the schema.
    const QString nome = QStringLiteral("quilon-test-esquema");
    int n = -1;
    {
        QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nome);
        c.setDatabaseName(TempStore::adminDatabase());
        if (c.open()) {
            QSqlQuery q(c);
            q.prepare(QStringLiteral(
                "SELECT (SELECT count(*) FROM pg_class c JOIN pg_namespace s ON s.oid = "
                "c.relnamespace WHERE s.nspname = ?) + (SELECT count(*) FROM pg_proc p JOIN "
                "pg_namespace s ON s.oid = p.pronamespace WHERE s.nspname = ?)"));
            // Two bindings, one for each of the two placeholders in the query.
            q.addBindValue(esquema);
            q.addBindValue(esquema);
            if (q.exec() && q.next())
                n = q.value(0).toInt();
        }
    }
    // Called after the block that held c, so no handle to the connection is still alive when Qt
    // removes it.
    QSqlDatabase::removeDatabase(nome);
    return n;
}

struct Saida {
    int status;
    QString texto;
};

// Prepends "quilon migrar" so args start after the verb; if parsing does not produce a Run
// request, MigrateCommand is not called, and the status is -1 with the parse error as the text.
Saida migrar(const QStringList &args, Database &origem, QSettings &settings)
{
    const ProgramArguments::Parsed cmd =
        ProgramArguments::parse(QStringList{"quilon", "migrar"} + args);
    if (cmd.request != ProgramArguments::Request::Run)
        return {-1, cmd.error};
    QString texto;
    QTextStream out(&texto);
    const int status = MigrateCommand::run(cmd, origem, opcoes(origem), settings, out);
    return {status, texto};
}

} // namespace

class TestStoreMove : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void commandWords_data();
    void commandWords();
    void toANewFolder();
    void usarSwitchesTheSettings();
    void targetWithRows_data();
    void targetWithRows();
    void sameFolderRefused();
    void serverStoreBackToItsDataFolder();
    void failedCopyRemovesWhatItCreated();
    void failedCopyKeepsAnExistingTarget();
    void failedMoveToTheServer_data();
    void failedMoveToTheServer();
    void roundTripThroughTheEngineInUse();
    void serverTarget();
    void throughTheBackupCommand();
    void theProgram();
};

// Each row gives the words after "quilon" and either the expected parse error or the parsed
// target, the remaining arguments and the --substituir and --usar flags.
void TestStoreMove::commandWords_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("rest");
    QTest::addColumn<bool>("replace");
    QTest::addColumn<bool>("use");
    QTest::newRow("server") << QStringList{"migrar", "--para", "postgresql"} << ""
                            << "postgresql" << QStringList{} << false << false;
    // --dados may come before the verb, and "--para=SQLite" with "=" and mixed case parses to
    // target "sqlite", with the folder left in args.
    QTest::newRow("folder, replacing, using")
        << QStringList{"--dados", "/a", "migrar", "--para=SQLite", "/b", "--substituir",
                       "--usar"}
        << "" << "sqlite" << QStringList{"/b"} << true << true;
    QTest::newRow("no target") << QStringList{"migrar"}
                               << "falta o destino: --para postgresql ou --para sqlite PASTA"
                               << "" << QStringList{} << false << false;
    QTest::newRow("--para without its value")
        << QStringList{"migrar", "--para"}
        << "falta o destino depois de --para (postgresql ou sqlite)" << "" << QStringList{}
        << false << false;
    QTest::newRow("unknown engine") << QStringList{"migrar", "--para", "oracle"}
                                    << "destino desconhecido: oracle (use postgresql ou sqlite)"
                                    << "" << QStringList{} << false << false;
    QTest::newRow("sqlite without its folder")
        << QStringList{"migrar", "--para", "sqlite"}
        << "falta a pasta do banco SQLite depois de --para sqlite" << "" << QStringList{}
        << false << false;
    // Both the server target with a folder and a second folder after sqlite are reported as the
    // first extra word.
    QTest::newRow("server with a folder")
        << QStringList{"migrar", "--para", "postgresql", "/x"} << "argumento a mais: /x" << ""
        << QStringList{} << false << false;
    QTest::newRow("two folders") << QStringList{"migrar", "--para", "sqlite", "/x", "/y"}
                                 << "argumento a mais: /y" << "" << QStringList{} << false
                                 << false;
    // --substituir and --para are refused outside the verbs they belong to, even though the words
    // otherwise parse.
    QTest::newRow("--substituir on a backup")
        << QStringList{"backup", "--substituir"}
        << "a opção --substituir só vale com importar ou migrar" << "" << QStringList{} << false
        << false;
    QTest::newRow("--para on the windows")
        << QStringList{"--para", "sqlite"} << "a opção --para só vale com o comando migrar" << ""
        << QStringList{} << false << false;
}

void TestStoreMove::commandWords()
{
    QFETCH(QStringList, args);
    QFETCH(QString, error);
    QFETCH(QString, target);
    QFETCH(QStringList, rest);
    QFETCH(bool, replace);
    QFETCH(bool, use);
    // Error rows stop after checking that the request is Error exactly when an error text is
    // expected; the remaining checks apply only to accepted rows.
    const ProgramArguments::Parsed c = ProgramArguments::parse(QStringList{"quilon"} + args);
    QCOMPARE(c.error, error);
    QCOMPARE(c.request == ProgramArguments::Request::Error, !error.isEmpty());
    if (!error.isEmpty())
        return;
    QCOMPARE(c.verb, QStringLiteral("migrar"));
    QCOMPARE(c.target, target);
    QCOMPARE(c.args, rest);
    QCOMPARE(c.replace, replace);
    QCOMPARE(c.useTarget, use);
    // Accepted migrar words must also be recognised by BackupCommand as a command, and the help
    // text must mention the verb and both flags.
    QVERIFY(BackupCommand::isCommand(args));
    QVERIFY(ProgramArguments::help().contains(QStringLiteral("migrar --para postgresql")));
    QVERIFY(ProgramArguments::help().contains(QStringLiteral("--substituir")));
    QVERIFY(ProgramArguments::help().contains(QStringLiteral("--usar")));
}

void TestStoreMove::toANewFolder()
{
    TempStore origem;
    loja(origem.db());
    QTemporaryDir raiz;
    QSettings settings(raiz.filePath("quilon.ini"), QSettings::IniFormat);
    // Neither "nova" nor "Tabelas" exists beforehand; the copy must succeed at this nested path,
    // and the store opened there afterwards must match the source.
    const QString pasta = raiz.filePath("nova/Tabelas");
    const Saida s = migrar({"--para", "sqlite", pasta}, origem.db(), settings);
    QCOMPARE(s.status, 0);
    QVERIFY2(s.texto.contains(QStringLiteral("Copiando o banco de dados em uso para a pasta "
                                             "\"%1\"...\n")
                                  .arg(pasta)),
             qPrintable(s.texto));
    QVERIFY2(s.texto.contains(QStringLiteral("  tbCliente.DB: 1 linhas\n")), qPrintable(s.texto));
    QVERIFY2(s.texto.contains(QStringLiteral("Banco de dados copiado com sucesso: %1 tabelas, 3 "
                                             "linhas.\n")
                                  .arg(Schema::instance().tables().size())),
             qPrintable(s.texto));
    QVERIFY2(s.texto.contains(QStringLiteral("altere a configuração:\n  dados/motor=sqlite\n"
                                             "  dados/pasta=%1\n")
                                  .arg(pasta)),
             qPrintable(s.texto));
    // Only said: the settings stay.
    QVERIFY(settings.allKeys().isEmpty());
    // Opens the copy with only a data folder set, as an SQLite store would be opened, to compare
    // its contents with the source.
    DatabaseOptions o;
    o.dataFolder = pasta;
    Database copia(o);
    copia.open();
    QCOMPARE(everything(copia), everything(origem.db()));
}

void TestStoreMove::usarSwitchesTheSettings()
{
    TempStore origem;
    loja(origem.db());
    QTemporaryDir raiz;
    QSettings settings(raiz.filePath("quilon.ini"), QSettings::IniFormat);
    // The settings start pointing at the source; --usar must overwrite both keys with the target.
    settings.setValue("dados/motor", "sqlite");
    settings.setValue("dados/pasta", origem.db().dataFolder());
    const QString pasta = raiz.filePath("nova");
    const Saida s = migrar({"--para", "sqlite", pasta, "--usar"}, origem.db(), settings);
    QCOMPARE(s.status, 0);
    QVERIFY2(s.texto.contains(QStringLiteral("Configuração alterada:\n  dados/motor=sqlite\n"
                                             "  dados/pasta=%1\nO programa passa a usar o banco "
                                             "copiado na próxima vez que for aberto.\n")
                                  .arg(pasta)),
             qPrintable(s.texto));
    // Reads back through a second QSettings on the same file to check what the first one wrote.
    QSettings lidas(raiz.filePath("quilon.ini"), QSettings::IniFormat);
    QCOMPARE(lidas.value("dados/pasta").toString(), pasta);
    QCOMPARE(lidas.value("dados/motor").toString(), QStringLiteral("sqlite"));
}

void TestStoreMove::targetWithRows_data()
{
    QTest::addColumn<bool>("replace");
    QTest::newRow("refused") << false;
    QTest::newRow("replaced") << true;
}

// --usar is given in both rows; when the copy is refused, no setting may be written.
void TestStoreMove::targetWithRows()
{
    QFETCH(bool, replace);
    TempStore origem;
    loja(origem.db());
    Pasta destino;
    put(destino.db(), "tbCliente", {{"Nome", "OUTRA LOJA"}});
    const Store antes = everything(destino.db());
    // Closes the test's connection to the target before the command opens the same folder.
    destino.fecha();
    QTemporaryDir raiz;
    QSettings settings(raiz.filePath("quilon.ini"), QSettings::IniFormat);
    QStringList args{"--para", "sqlite", destino.o.dataFolder, "--usar"};
    if (replace)
        args << "--substituir";
    const Saida s = migrar(args, origem.db(), settings);
    if (!replace) {
        QCOMPARE(s.status, 3);
        // The refusal names the tables that already hold rows and ends by saying the target is
        // unchanged.
        QCOMPARE(s.texto, QStringLiteral("Copiando o banco de dados em uso para a pasta \"%1\"...\n"
                                         "Não foi possível copiar o banco de dados.\n"
                                         "O banco de dados de destino já contém dados (tabelas: "
                                         "tbCliente.DB).\nUse --substituir para apagar esses "
                                         "dados e copiar o banco em uso no lugar deles.\n"
                                         "O banco de dados de destino não foi alterado.\n")
                              .arg(destino.o.dataFolder));
        QCOMPARE(everything(destino.db()), antes);
        QVERIFY(settings.allKeys().isEmpty()); // nothing switched to a store not copied
    } else {
        QCOMPARE(s.status, 0);
        QCOMPARE(everything(destino.db()), everything(origem.db()));
        QCOMPARE(settings.value("dados/pasta").toString(), destino.o.dataFolder);
    }
}

void TestStoreMove::sameFolderRefused()
{
    // The TempStore is created before the skip check; on the server the data folder is a separate
    // SQLite location, not the store in use.
    TempStore origem;
    if (TempStore::onServer())
        QSKIP("on the server the data folder is not the store in use "
              "(serverStoreBackToItsDataFolder)");
    loja(origem.db());
    QTemporaryDir raiz;
    QSettings settings(raiz.filePath("quilon.ini"), QSettings::IniFormat);
    // Spelled another way: a trailing "/." still names the folder in use.
    const Saida s = migrar({"--para", "sqlite", origem.db().dataFolder() + "/.", "--substituir"},
                           origem.db(), settings);
    QCOMPARE(s.status, 1);
    QVERIFY2(s.texto.startsWith(QStringLiteral("Não foi possível copiar o banco de dados.\nA pasta "
                                               "de destino é a do banco de dados em uso")),
             qPrintable(s.texto));
    QCOMPARE(rows(origem.db(), "tbCliente").size(), 1);
}

// A shop that moved to the server keeps its data folder, and in it the SQLite store it moved
// from: moving back there is a target holding rows, refused unless it is to be replaced.
void TestStoreMove::serverStoreBackToItsDataFolder()
{
    if (!TempStore::onServer())
        QSKIP("the store in use is the server only on PostgreSQL (sameFolderRefused)");
    TempStore origem;
    loja(origem.db());
    // Gives the store on the server a second tbCliente row, so the old folder's single "DE ANTES"
    // row is clearly replaced: afterwards it holds 2 rows.
    put(origem.db(), "tbCliente", {{"Chave", 8}, {"Codigo", 2}, {"Nome", "NO SERVIDOR"}});
    DatabaseOptions antiga;
    antiga.dataFolder = origem.db().dataFolder();
    {
        // Creates the old SQLite store in the data folder and closes it when the block ends.
        Database velha(antiga);
        velha.open();
        put(velha, "tbCliente", {{"Chave", 7}, {"Codigo", 1}, {"Nome", "DE ANTES"}});
    }
    QTemporaryDir raiz;
    QSettings settings(raiz.filePath("quilon.ini"), QSettings::IniFormat);
    // Spelled with "/." and without --substituir: on the server this folder counts as an ordinary
    // target holding rows, so the status is 3 and not the same-folder refusal.
    Saida s = migrar({"--para", "sqlite", origem.db().dataFolder() + "/."}, origem.db(), settings);
    QCOMPARE(s.status, 3);
    QVERIFY2(s.texto.contains("(tabelas: tbCliente.DB)"), qPrintable(s.texto));
    // With --substituir the copy replaces the old rows, and --usar switches the engine setting to
    // sqlite.
    s = migrar({"--para", "sqlite", origem.db().dataFolder(), "--substituir", "--usar"},
               origem.db(), settings);
    QCOMPARE(s.status, 0);
    Database velha(antiga);
    velha.open();
    QCOMPARE(everything(velha), everything(origem.db()));
    QCOMPARE(rows(velha, "tbCliente").size(), 2);
    QCOMPARE(settings.value("dados/motor").toString(), QStringLiteral("sqlite"));
}

void TestStoreMove::failedCopyRemovesWhatItCreated()
{
    TempStore origem;
    loja(origem.db());
    QTemporaryDir raiz;
    const QString pasta = raiz.filePath("nova");
    StoreMove move(origem.db(), StoreMove::folderTarget(pasta));
    // Throwing from the progress callback when the fourth table (index 3) is reached aborts the
    // move, and the exception propagates out of run.
    QVERIFY_THROWS_EXCEPTION(StoreError, move.run(false, [](const StoreCopy::Progress &p) {
        if (p.tableIndex == 3)
            throw StoreError(QStringLiteral("queda"));
    }));
    QVERIFY(!QFileInfo::exists(pasta));
    // Removing the target also removes everything the move created, including hidden files, so the
    // parent directory is left empty.
    QCOMPARE(QDir(raiz.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{});
}

void TestStoreMove::failedCopyKeepsAnExistingTarget()
{
    TempStore origem;
    loja(origem.db());
    Pasta destino;
    // Gives the target a row, so it is an existing store that --substituir is needed to overwrite.
    put(destino.db(), "tbControle", {{"Nome", "FICA"}});
    {
        QSqlQuery q(destino.db().connection());
        // Every insert into tb_mensagems aborts, and loja gives the source a row there, so the
        // copy fails at that table.
        QVERIFY(q.exec("CREATE TRIGGER recusa BEFORE INSERT ON tb_mensagems BEGIN "
                       "SELECT RAISE(ABORT, 'sem espaço'); END"));
    }
    const Store antes = everything(destino.db());
    destino.fecha();
    QTemporaryDir raiz;
    QSettings settings(raiz.filePath("quilon.ini"), QSettings::IniFormat);
    const Saida s = migrar({"--para", "sqlite", destino.o.dataFolder, "--substituir", "--usar"},
                           origem.db(), settings);
    // A failed write is status 1, not 3, because --substituir was given; the text names the table,
    // ends by saying the target was not changed, and never reports success.
    QCOMPARE(s.status, 1);
    QVERIFY2(s.texto.contains("Erro ao gravar na tabela tb_mensagems.db") &&
                 s.texto.endsWith("O banco de dados de destino não foi alterado.\n"),
             qPrintable(s.texto));
    QVERIFY(!s.texto.contains("sucesso"));
    QCOMPARE(everything(destino.db()), antes);
    // The target's database file is kept, not deleted, because it existed before the copy.
    QVERIFY(QFileInfo::exists(destino.db().databaseFile()));
    // Settings stay untouched even though --usar was given.
    QVERIFY(settings.allKeys().isEmpty());
}

// A failed move to the server leaves its database as it was: the tables that opening it made
// in a new one go again; an existing store keeps its own.
void TestStoreMove::failedMoveToTheServer_data()
{
    QTest::addColumn<bool>("existing");
    QTest::newRow("new database") << false;
    QTest::newRow("empty store already there") << true;
}

void TestStoreMove::failedMoveToTheServer()
{
    QFETCH(bool, existing);
    if (!TempStore::onServer())
        QSKIP("needs the server; in a folder: failedCopyRemovesWhatItCreated");
    TempStore origem;
    loja(origem.db());
    // Each run uses a fresh schema name from part of a random UUID, so runs do not collide;
    // search_path in the connection string makes that schema the target.
    const QString esquema = QStringLiteral("quilon_test_novo_%1")
                                .arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
    TempStore::onServerAdmin(QStringLiteral("CREATE SCHEMA %1").arg(esquema));
    QTemporaryDir raiz;
    DatabaseOptions alvo;
    alvo.engine = QStringLiteral("postgresql");
    alvo.dataFolder = raiz.filePath("dados");
    alvo.server = QStringLiteral("dbname=%1 options='-c search_path=%2'")
                      .arg(TempStore::adminDatabase(), esquema);
    // Opening the target once creates its tables, so the schema already holds objects before the
    // failed move.
    if (existing) {
        Database d(alvo);
        d.open();
    }
    const int antes = objetosNoEsquema(esquema);
    // A new schema is empty (0 objects) and an existing store has some, so the count before the
    // move tells the two rows apart.
    QCOMPARE(antes > 0, existing);
    {
        StoreMove move(origem.db(), alvo);
        QVERIFY_THROWS_EXCEPTION(StoreError, move.run(false, [](const StoreCopy::Progress &p) {
            if (p.tableIndex == 3)
                throw StoreError(QStringLiteral("queda"));
        }));
    }
    // After the failure the schema holds exactly as many objects as before: objects the move
    // created in a new schema are gone, and an existing store keeps its own.
    QCOMPARE(objetosNoEsquema(esquema), antes);
    // The move can be run again, and then goes through.
    {
        StoreMove move(origem.db(), alvo);
        move.run(false);
    }
    Database d(alvo);
    d.open();
    QCOMPARE(everything(d), everything(origem.db()));
    // The test's connection is closed before its schema is dropped with everything in it.
    d.closeAllConnections();
    TempStore::onServerAdmin(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(esquema));
}

// An SQLite store moved to the store of the engine in use (the server, on PostgreSQL) and back
// to SQLite holds the same rows, value by value, in every table.
void TestStoreMove::roundTripThroughTheEngineInUse()
{
    // ida is the SQLite source with the difficult rows, meio the store of the engine in use, and
    // volta the final SQLite folder; each has its own temporary directory.
    Pasta ida(QStringLiteral("ida")), volta(QStringLiteral("volta"));
    lojaDificil(ida.db());
    const Store original = everything(ida.db());
    TempStore meio;
    QTemporaryDir raiz;
    QSettings settings(raiz.filePath("quilon.ini"), QSettings::IniFormat);
    // On the server, the move goes through MigrateCommand with ida's folder options and meio's
    // server connection, as a shop configured for that server would; otherwise StoreMove copies
    // straight into meio's options.
    if (TempStore::onServer()) {
        // As the shop runs it: the server of the settings.
        DatabaseOptions daPasta = ida.o;
        daPasta.server = meio.options().server;
        const ProgramArguments::Parsed cmd =
            ProgramArguments::parse({"quilon", "migrar", "--para", "postgresql"});
        QString texto;
        QTextStream out(&texto);
        QCOMPARE(MigrateCommand::run(cmd, ida.db(), daPasta, settings, out), 0);
    } else {
        StoreMove(ida.db(), meio.options()).run(false);
    }
    QCOMPARE(everything(meio.db()), original);
    const Rows controle = rows(meio.db(), "tbControle");
    // Values read back from meio must give the same unit counts: 12345678912, -1, and 1 for the
    // 0.0001 in the row keyed 2^40.
    QCOMPARE(Money::fromVariant(value(controle, 40, "tbControle", "Valor")).units(),
             12345678912);
    QCOMPARE(Money::fromVariant(value(controle, 40, "tbControle", "Pago")).units(), -1);
    QCOMPARE(Money::fromVariant(value(controle, qint64(1) << 40, "tbControle", "Valor")).units(),
             1);

    const Saida s = migrar({"--para", "sqlite", volta.o.dataFolder}, meio.db(), settings);
    QCOMPARE(s.status, 0);
    QCOMPARE(everything(volta.db()), original);
    QCOMPARE(value(rows(volta.db(), "tbCliente"), 7, "tbCliente", "Nome").toString(),
             QStringLiteral("JOÃO D'ÁVILA ÇÉ"));
    // The 2^40 row was written without a Data value, and after two copies it must still be null.
    QVERIFY(value(rows(volta.db(), "tbControle"), qint64(1) << 40, "tbControle", "Data").isNull());
    QCOMPARE(value(rows(volta.db(), "logo.db"), 5, "logo.db", "Logo").toByteArray().size(), 512);
}

void TestStoreMove::serverTarget()
{
    if (servidorNestaVersao())
        QSKIP("this build has the server engine: the copy itself is tested on it through "
              "TempStore (test_storecopy)");
    TempStore origem;
    loja(origem.db());
    QTemporaryDir raiz;
    QSettings settings(raiz.filePath("quilon.ini"), QSettings::IniFormat);
    const Saida s = migrar({"--para", "postgresql", "--usar"}, origem.db(), settings);
    QCOMPARE(s.status, 1);
    QVERIFY2(s.texto.contains("O mecanismo de banco de dados \"postgresql\" não está disponível"),
             qPrintable(s.texto));
    QVERIFY(settings.allKeys().isEmpty());
}

// BackupCommand::run is called first with options and then with the open store, and errors are
// written to the same stream, which is cleared before each call.
void TestStoreMove::throughTheBackupCommand()
{
    TempStore origem;
    loja(origem.db());
    QTemporaryDir raiz;
    QString texto;
    QTextStream err(&texto);
    const QString pasta = raiz.filePath("copia");
    QCOMPARE(BackupCommand::run({"migrar", "--para", "sqlite", pasta}, opcoes(origem.db()), err),
             0);
    QVERIFY2(texto.contains("copiado com sucesso"), qPrintable(texto));
    texto.clear();
    // Again: the copy now holds rows.
    QCOMPARE(BackupCommand::run({"migrar", "--para", "sqlite", pasta}, origem.db(), err), 3);
    texto.clear();
    // Missing the folder after "--para sqlite" is a usage error: status 2 and text starting with
    // "Uso:".
    QCOMPARE(BackupCommand::run({"migrar", "--para", "sqlite"}, origem.db(), err), 2);
    QVERIFY2(texto.startsWith("Uso:"), qPrintable(texto));
    texto.clear();
    // An engine name that does not exist in the source options fails with status 1 before anything
    // is copied.
    DatabaseOptions inexistente;
    inexistente.engine = QStringLiteral("xyz");
    inexistente.dataFolder = origem.db().dataFolder();
    QCOMPARE(BackupCommand::run({"migrar", "--para", "sqlite", pasta}, inexistente, err), 1);
    QVERIFY2(texto.startsWith("Não foi possível copiar o banco de dados.\nO mecanismo"),
             qPrintable(texto));
}

// The command as a shop runs it: the program itself, its settings in the user's folder.
void TestStoreMove::theProgram()
{
#ifndef QUILON_EXE
    // QUILON_EXE is defined only when the program was built; without it this test is skipped.
    QSKIP("built without the program");
#else
    QTemporaryDir raiz;
    // Each XDG and home path points into the temporary directory, so the program's settings land
    // under config and never in the user's real folders.
    for (const char *d : {"home", "run", "config", "data"})
        QDir().mkpath(raiz.filePath(d));
    // The runtime directory is restricted to the owner, since Qt warns when XDG_RUNTIME_DIR has
    // broader permissions.
    QFile::setPermissions(raiz.filePath("run"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", raiz.filePath("home"));
    env.insert("XDG_RUNTIME_DIR", raiz.filePath("run"));
    env.insert("XDG_CONFIG_HOME", raiz.filePath("config"));
    env.insert("XDG_DATA_HOME", raiz.filePath("data"));
    // The offscreen platform lets the program start without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    const QString dados = raiz.filePath("dados");
    {
        DatabaseOptions o;
        o.dataFolder = dados;
        // Creates the source folder with loja's rows and closes it when the block ends, before the
        // program opens it.
        Database db(o);
        db.open();
        loja(db);
    }
    // Runs the program on the source with --dados, waits up to 120 seconds, and captures standard
    // error; it returns -1 on a timeout or a crash, and the exit code otherwise.
    auto quilon = [&](const QStringList &args, QString &saida) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(QUILON_EXE), QStringList{"--dados", dados} + args);
        if (!p.waitForFinished(120000))
            return -1;
        saida = QString::fromLocal8Bit(p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    };
    const QString copia = raiz.filePath("copia");
    QString saida;
    QCOMPARE(quilon({"migrar", "--para", "sqlite", copia, "--usar"}, saida), 0);
    QVERIFY2(saida.contains("Banco de dados copiado com sucesso"), qPrintable(saida));
    // With XDG_CONFIG_HOME set, the program's settings are in config/Quilon/Quilon.conf, where
    // --usar must have written both keys.
    QSettings conf(raiz.filePath("config/Quilon/Quilon.conf"), QSettings::IniFormat);
    QCOMPARE(conf.value("dados/motor").toString(), QStringLiteral("sqlite"));
    QCOMPARE(conf.value("dados/pasta").toString(), copia);
    // Running again on the filled copy gives 3, and with --substituir gives 0; "--para" with no
    // value is a usage error (2).
    QCOMPARE(quilon({"migrar", "--para", "sqlite", copia}, saida), 3);
    QVERIFY2(saida.contains("Use --substituir"), qPrintable(saida));
    QCOMPARE(quilon({"migrar", "--para", "sqlite", copia, "--substituir"}, saida), 0);
    QCOMPARE(quilon({"migrar", "--para"}, saida), 2);
    QVERIFY2(saida.startsWith("Uso: quilon"), qPrintable(saida));
    if (!servidorNestaVersao()) {
        // Only when the build lacks the server engine does the server target fail with status 1.
        QCOMPARE(quilon({"migrar", "--para", "postgresql"}, saida), 1);
        QVERIFY2(saida.contains("não está disponível"), qPrintable(saida));
    }
    DatabaseOptions o;
    o.dataFolder = copia;
    Database db(o);
    db.open();
    // After being replaced, the copy holds only loja's customer, key 7.
    QCOMPARE(rows(db, "tbCliente").keys(), QList<qint64>{7});
#endif
}

QTEST_MAIN(TestStoreMove)
#include "test_storemove.moc"

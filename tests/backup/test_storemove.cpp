// "quilon migrar": the command line, its exit codes and messages, the settings afterwards, and
// a target left as it was on every failure.

#include "BackupCommand.h"
#include "Database.h"
#include "Engine.h"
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

using namespace StoreRows;

namespace
{

void loja(Database &db)
{
    put(db, "tbCliente", {{"Chave", 7}, {"Codigo", 1}, {"Nome", QStringLiteral("ANA ÇÃO")}});
    put(db, "tbControle", {{"Chave", 40}, {"Nome", "PEDIDO"}, {"Valor", 10.1234},
                           {"Data", QDate(2026, 1, 2)}});
    put(db, "tb_mensagems", {{"Mensagem1", "oi"}});
}

DatabaseOptions opcoes(Database &db)
{
    DatabaseOptions o;
    o.dataFolder = db.dataFolder();
    return o;
}

bool servidorNestaVersao()
{
    try {
        Engine::create(QStringLiteral("postgresql"));
        return true;
    } catch (const StoreError &) {
        return false;
    }
}

struct Saida {
    int status;
    QString texto;
};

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
    void failedCopyRemovesWhatItCreated();
    void failedCopyKeepsAnExistingTarget();
    void serverTarget();
    void throughTheBackupCommand();
    void theProgram();
};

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
    QTest::newRow("server with a folder")
        << QStringList{"migrar", "--para", "postgresql", "/x"} << "argumento a mais: /x" << ""
        << QStringList{} << false << false;
    QTest::newRow("two folders") << QStringList{"migrar", "--para", "sqlite", "/x", "/y"}
                                 << "argumento a mais: /y" << "" << QStringList{} << false
                                 << false;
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

void TestStoreMove::targetWithRows()
{
    QFETCH(bool, replace);
    TempStore origem, destino;
    loja(origem.db());
    put(destino.db(), "tbCliente", {{"Nome", "OUTRA LOJA"}});
    const Store antes = everything(destino.db());
    destino.db().closeAllConnections();
    QTemporaryDir raiz;
    QSettings settings(raiz.filePath("quilon.ini"), QSettings::IniFormat);
    QStringList args{"--para", "sqlite", destino.db().dataFolder(), "--usar"};
    if (replace)
        args << "--substituir";
    const Saida s = migrar(args, origem.db(), settings);
    if (!replace) {
        QCOMPARE(s.status, 3);
        QCOMPARE(s.texto, QStringLiteral("Copiando o banco de dados em uso para a pasta \"%1\"...\n"
                                         "Não foi possível copiar o banco de dados.\n"
                                         "O banco de dados de destino já contém dados (tabelas: "
                                         "tbCliente.DB).\nUse --substituir para apagar esses "
                                         "dados e copiar o banco em uso no lugar deles.\n"
                                         "O banco de dados de destino não foi alterado.\n")
                              .arg(destino.db().dataFolder()));
        QCOMPARE(everything(destino.db()), antes);
        QVERIFY(settings.allKeys().isEmpty()); // nothing switched to a store not copied
    } else {
        QCOMPARE(s.status, 0);
        QCOMPARE(everything(destino.db()), everything(origem.db()));
        QCOMPARE(settings.value("dados/pasta").toString(), destino.db().dataFolder());
    }
}

void TestStoreMove::sameFolderRefused()
{
    TempStore origem;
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

void TestStoreMove::failedCopyRemovesWhatItCreated()
{
    TempStore origem;
    loja(origem.db());
    QTemporaryDir raiz;
    const QString pasta = raiz.filePath("nova");
    StoreMove move(origem.db(), StoreMove::folderTarget(pasta));
    QVERIFY_THROWS_EXCEPTION(StoreError, move.run(false, [](const StoreCopy::Progress &p) {
        if (p.tableIndex == 3)
            throw StoreError(QStringLiteral("queda"));
    }));
    QVERIFY(!QFileInfo::exists(pasta));
    QCOMPARE(QDir(raiz.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{});
}

void TestStoreMove::failedCopyKeepsAnExistingTarget()
{
    TempStore origem, destino;
    loja(origem.db());
    put(destino.db(), "tbControle", {{"Nome", "FICA"}});
    if (destino.db().engine().driverName() != QLatin1String("QSQLITE"))
        QSKIP("the failing target is made with an SQLite trigger");
    QSqlQuery q(destino.db().connection());
    QVERIFY(q.exec("CREATE TRIGGER recusa BEFORE INSERT ON tb_mensagems BEGIN "
                   "SELECT RAISE(ABORT, 'sem espaço'); END"));
    q.finish();
    const Store antes = everything(destino.db());
    destino.db().closeAllConnections();
    QTemporaryDir raiz;
    QSettings settings(raiz.filePath("quilon.ini"), QSettings::IniFormat);
    const Saida s = migrar({"--para", "sqlite", destino.db().dataFolder(), "--substituir",
                            "--usar"},
                           origem.db(), settings);
    QCOMPARE(s.status, 1);
    QVERIFY2(s.texto.contains("Erro ao gravar na tabela tb_mensagems.db") &&
                 s.texto.endsWith("O banco de dados de destino não foi alterado.\n"),
             qPrintable(s.texto));
    QVERIFY(!s.texto.contains("sucesso"));
    QCOMPARE(everything(destino.db()), antes);
    QVERIFY(QFileInfo::exists(destino.db().databaseFile()));
    QVERIFY(settings.allKeys().isEmpty());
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
    QCOMPARE(BackupCommand::run({"migrar", "--para", "sqlite"}, origem.db(), err), 2);
    QVERIFY2(texto.startsWith("Uso:"), qPrintable(texto));
    texto.clear();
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
    QSKIP("built without the program");
#else
    QTemporaryDir raiz;
    for (const char *d : {"home", "run", "config", "data"})
        QDir().mkpath(raiz.filePath(d));
    QFile::setPermissions(raiz.filePath("run"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", raiz.filePath("home"));
    env.insert("XDG_RUNTIME_DIR", raiz.filePath("run"));
    env.insert("XDG_CONFIG_HOME", raiz.filePath("config"));
    env.insert("XDG_DATA_HOME", raiz.filePath("data"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    const QString dados = raiz.filePath("dados");
    {
        DatabaseOptions o;
        o.dataFolder = dados;
        Database db(o);
        db.open();
        loja(db);
    }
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
    QSettings conf(raiz.filePath("config/Quilon/Quilon.conf"), QSettings::IniFormat);
    QCOMPARE(conf.value("dados/motor").toString(), QStringLiteral("sqlite"));
    QCOMPARE(conf.value("dados/pasta").toString(), copia);
    QCOMPARE(quilon({"migrar", "--para", "sqlite", copia}, saida), 3);
    QVERIFY2(saida.contains("Use --substituir"), qPrintable(saida));
    QCOMPARE(quilon({"migrar", "--para", "sqlite", copia, "--substituir"}, saida), 0);
    QCOMPARE(quilon({"migrar", "--para"}, saida), 2);
    QVERIFY2(saida.startsWith("Uso: quilon"), qPrintable(saida));
    if (!servidorNestaVersao()) {
        QCOMPARE(quilon({"migrar", "--para", "postgresql"}, saida), 1);
        QVERIFY2(saida.contains("não está disponível"), qPrintable(saida));
    }
    DatabaseOptions o;
    o.dataFolder = copia;
    Database db(o);
    db.open();
    QCOMPARE(rows(db, "tbCliente").keys(), QList<qint64>{7});
#endif
}

QTEST_MAIN(TestStoreMove)
#include "test_storemove.moc"

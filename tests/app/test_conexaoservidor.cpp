/*
 * Tests the server-connection dialog and the start-up loop that shows it. A fake tester records
 * what the dialog's Test button would send, and the fixture clears the PG* variables and points
 * PGPASSFILE at a file in a temporary folder. Each case drives the dialog with typed values, keys
 * and clicks, then checks the message boxes, the string saved under "dados/servidor", and the
 * password file's bytes and mode. Start-up cases replace the store opener with one that throws, to
 * see when the dialog is offered. The last case runs against a real PostgreSQL server when the run
 * supplies one through the PG* variables.
 */
#include "ShellFixture.h"

#include "ConnectionTester.h"
#include "Formats.h"
#include "Shell.h"
#include "StoreError.h"
#include "TFConexaoServidor.h"

#include <QFile>
#include <QLabel>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace
{

// PGPASSFILE is in the list so that no case reads or writes a password file outside the fixture's
// own folder.
const char *const kVariaveis[] = {"PGHOST", "PGPORT",     "PGDATABASE",
                                  "PGUSER", "PGPASSWORD", "PGPASSFILE"};

// Answers as told and remembers what it was asked.
struct TestadorFalso : ConnectionTester {
    // Returned by every call: empty means the server answered, and any other text is the refusal
    // the dialog shows.
    QString resposta;
    // One entry per call, in order, so cases can assert that exactly one test ran or that none
    // did.
    QList<std::pair<ConnInfo::Params, QString>> pedidos;
    QString testar(const ConnInfo::Params &params, const QString &senha) override
    {
        pedidos.append({params, senha});
        return resposta;
    }
};

// Permission bits of the file, including setuid, setgid and sticky, or -1 when stat fails (for
// example a missing file); owner read/write gives 0600.
int modo(const QString &file)
{
    struct stat st {
    };
    if (::stat(QFile::encodeName(file).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

// An unreadable or missing file gives empty bytes, so comparisons need no separate existence
// check.
QByteArray conteudo(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The dialog's world: boxes, settings, a password file of its own, the PG* variables as a
// case sets them.
struct Conexao : WindowFixture {
    // All PG* variables are cleared first and PGPASSFILE is set afterwards; in the other order the
    // clearing would remove the fixture's own password file path.
    Conexao() : WindowFixture(kAgora, QString())
    {
        for (const char *v : kVariaveis)
            qunsetenv(v);
        qputenv("PGPASSFILE", QFile::encodeName(pgpass()));
    }
    QString pgpass() const { return pasta.filePath("pgpass"); }
    // Empty when the dialog never saved a string.
    QString servidorGravado() { return settings.value("dados/servidor").toString(); }

    // QTemporaryDir deletes the folder and the password file in it when the fixture is destroyed.
    QTemporaryDir pasta;
    TestadorFalso testador;
};

} // namespace

class TestConexaoServidor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before any fixture clears the variables, so m_servidor keeps the real server's values
    // for realServer.
    void initTestCase()
    {
        Formats::installBrazilianLocale();
        // The server a run may offer (pg_virtualenv); each case sets the variables it needs.
        for (const char *v : kVariaveis)
            if (qEnvironmentVariableIsSet(v))
                m_servidor.insert(QLatin1String(v), qEnvironmentVariable(v));
    }

    void showsTheErrorAndFillsFromStringAndEnvironment();
    void testButtonTriesTheTypedValuesAndSavesNothing_data();
    void testButtonTriesTheTypedValuesAndSavesNothing();
    void okSavesPasswordFileAndStringWithoutPassword();
    void okMovesAPasswordOutOfTheString();
    void emptyBoxesLeaveTheValuesToLibpq();
    void emptyPasswordLeavesThePasswordFileAlone();
    void badPortSavesNothing();
    void cancelSavesNothing();
    void passwordFileThatCannotBeWrittenKeepsTheDialog();
    void keyboardOnly();

    void startupAsksUntilTheServerAnswers();
    void startupCancelEndsQuietly();
    void startupOtherErrorsAreErrors_data();
    void startupOtherErrorsAreErrors();

    void realServer();

private:
    // Only the variables that were set at start-up; realServer treats a missing or empty one as no
    // server.
    QHash<QString, QString> m_servidor;
};

void TestConexaoServidor::showsTheErrorAndFillsFromStringAndEnvironment()
{
    Conexao f;
    qputenv("PGHOST", "do-ambiente");
    qputenv("PGDATABASE", "loja");
    qputenv("PGUSER", "ana");
    TFConexaoServidor dlg(f.dialogs, f.testador, f.settings,
                          "connection to server at \"srv\" failed: Connection refused\n\tIs the "
                          "server running?",
                          "host='servidor 1' port=5433 sslmode=require");
    // The tab after the newline in the libpq message is dropped from LabelErro. The string
    // supplies host and port, so PGHOST loses, while database and user come from the environment
    // because the string lacks them.
    dlg.show();
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Conexão com o servidor"));
    QCOMPARE(Gui::text(dlg, "LabelErro"),
             QStringLiteral("connection to server at \"srv\" failed: Connection refused\n"
                            "Is the server running?"));
    QCOMPARE(Gui::text(dlg, "EditServidor"), QStringLiteral("servidor 1")); // the string wins
    QCOMPARE(Gui::text(dlg, "EditPorta"), QStringLiteral("5433"));
    QCOMPARE(Gui::text(dlg, "EditBanco"), QStringLiteral("loja"));
    QCOMPARE(Gui::text(dlg, "EditUsuario"), QStringLiteral("ana"));
    QCOMPARE(Gui::text(dlg, "EditSenha"), QString());
    QCOMPARE(child<QLineEdit>(dlg, "EditSenha")->echoMode(), QLineEdit::Password);
    QCOMPARE(Gui::text(dlg, "btnTestar"), QStringLiteral("&Testar conexão"));
    QCOMPARE(Gui::text(dlg, "btnOK"), QStringLiteral("OK"));
    QCOMPARE(Gui::text(dlg, "btnCancelar"), QStringLiteral("Cancelar"));
    QVERIFY(Gui::text(dlg, "LabelArquivoSenha").contains(f.pgpass()));
    // servidor() keeps the string's keys and order, including sslmode, and appends the values
    // filled from the environment.
    QCOMPARE(dlg.servidor(),
             QStringLiteral("host='servidor 1' port=5433 sslmode=require dbname=loja user=ana"));
}

// An empty answer gives an information box with the success text; any other answer is quoted after
// a fixed sentence and a blank line in an error box.
void TestConexaoServidor::testButtonTriesTheTypedValuesAndSavesNothing_data()
{
    QTest::addColumn<QString>("resposta");
    QTest::addColumn<QString>("caixa");
    QTest::addColumn<Dialogs::Kind>("kind");
    QTest::newRow("server answers")
        << QString() << "Conexão estabelecida com sucesso." << Dialogs::Kind::Information;
    QTest::newRow("server refuses")
        << "FATAL:  password authentication failed for user \"caixa\""
        << "Não foi possível conectar ao servidor:\n\nFATAL:  password authentication failed "
           "for user \"caixa\""
        << Dialogs::Kind::Error;
}

void TestConexaoServidor::testButtonTriesTheTypedValuesAndSavesNothing()
{
    QFETCH(QString, resposta);
    QFETCH(QString, caixa);
    QFETCH(Dialogs::Kind, kind);
    Conexao f;
    f.testador.resposta = resposta;
    // A string saved beforehand shows that testing leaves it untouched.
    f.settings.setValue("dados/servidor", "host=antigo application_name=quilon");
    TFConexaoServidor dlg(f.dialogs, f.testador, f.settings, "falhou",
                          "host=antigo "
                          "application_name=quilon");
    dlg.show();
    Gui::typeInto(dlg, "EditServidor", "novo");
    Gui::typeInto(dlg, "EditPorta", "6543");
    // Spaces, quotes, a colon and a backslash reach the tester exactly as typed; escaping happens
    // only when saving.
    Gui::typeInto(dlg, "EditBanco", "loja 'a'");
    Gui::typeInto(dlg, "EditUsuario", "caixa");
    Gui::typeInto(dlg, "EditSenha", "s e:g\\");
    Gui::click(dlg, "btnTestar");

    QCOMPARE(f.testador.pedidos.size(), 1);
    // The original keys keep their places (host is replaced in place, application_name survives)
    // and the new keys follow. The password travels separately, never inside the parameters.
    const ConnInfo::Params esperado{{"host", "novo"},
                                    {"application_name", "quilon"},
                                    {"port", "6543"},
                                    {"dbname", "loja 'a'"},
                                    {"user", "caixa"}};
    QCOMPARE(f.testador.pedidos[0].first, esperado);
    QCOMPARE(f.testador.pedidos[0].second, QStringLiteral("s e:g\\"));
    QCOMPARE(f.dialogs.boxes().size(), 1);
    QCOMPARE(f.dialogs.boxes()[0].text, caixa);
    QCOMPARE(f.dialogs.boxes()[0].caption, QStringLiteral("Conexão com o servidor"));
    QCOMPARE(f.dialogs.boxes()[0].kind, kind);
    // Trying saves nothing and keeps the window.
    QVERIFY(dlg.isVisible());
    QVERIFY(!QFile::exists(f.pgpass()));
    QCOMPARE(f.servidorGravado(), QStringLiteral("host=antigo application_name=quilon"));
}

// OK saves without testing: no box, no tester call.
void TestConexaoServidor::okSavesPasswordFileAndStringWithoutPassword()
{
    Conexao f;
    TFConexaoServidor dlg(f.dialogs, f.testador, f.settings, "falhou",
                          "host=velho sslmode=require");
    dlg.show();
    Gui::typeInto(dlg, "EditServidor", "srv");
    Gui::typeInto(dlg, "EditPorta", "5433");
    Gui::typeInto(dlg, "EditBanco", "loja = 1");
    Gui::typeInto(dlg, "EditUsuario", "o'neil");
    Gui::typeInto(dlg, "EditSenha", "p:a\\ss");
    Gui::click(dlg, "btnOK");

    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QVERIFY(f.dialogs.boxes().isEmpty());
    QVERIFY(f.testador.pedidos.isEmpty());
    const QString gravado = f.servidorGravado();
    // Values with spaces or "=" are single-quoted and an apostrophe is backslash-escaped, so
    // "o'neil" becomes 'o\'neil'.
    QCOMPARE(gravado, QStringLiteral("host=srv sslmode=require port=5433 dbname='loja = 1' "
                                     "user='o\\'neil'"));
    QCOMPARE(dlg.servidor(), gravado);
    // In the password file ":" and "\" are escaped with a backslash, so p:a\ss becomes p\:a\\ss;
    // the database field "loja = 1" needs no escaping there.
    QCOMPARE(conteudo(f.pgpass()), QByteArray("srv:5433:loja = 1:o'neil:p\\:a\\\\ss\n"));
    // The file is created readable and writable by its owner only.
    QCOMPARE(modo(f.pgpass()), 0600);
    // The password is nowhere else: not in the settings file, not in the string.
    f.settings.sync();
    QVERIFY(!conteudo(f.settings.fileName()).contains("p:a"));
    QVERIFY(!gravado.contains("pass"));
}

// A password already in the string is shown in EditSenha, dropped from the saved string, and
// written unquoted to the file ('x y' becomes x y).
void TestConexaoServidor::okMovesAPasswordOutOfTheString()
{
    Conexao f;
    TFConexaoServidor dlg(f.dialogs, f.testador, f.settings, "falhou",
                          "host=srv port=5432 dbname=loja user=caixa password='x y'");
    dlg.show();
    QCOMPARE(Gui::text(dlg, "EditSenha"), QStringLiteral("x y"));
    Gui::click(dlg, "btnOK");
    QCOMPARE(f.servidorGravado(), QStringLiteral("host=srv port=5432 dbname=loja user=caixa"));
    QCOMPARE(conteudo(f.pgpass()), QByteArray("srv:5432:loja:caixa:x y\n"));
}

// Empty boxes stay out of the string (libpq then takes PG* or its defaults); the password
// file's line is for the values libpq will look it up with.
void TestConexaoServidor::emptyBoxesLeaveTheValuesToLibpq()
{
    Conexao f;
    TFConexaoServidor dlg(f.dialogs, f.testador, f.settings, "falhou", "");
    dlg.show();
    for (const char *box : {"EditServidor", "EditPorta", "EditBanco", "EditUsuario"})
        QCOMPARE(Gui::text(dlg, box), QString());
    Gui::typeInto(dlg, "EditUsuario", "caixa");
    Gui::typeInto(dlg, "EditSenha", "s");
    // The file line uses libpq's fallbacks for empty boxes: host localhost, port from PGPORT
    // (6000), and database equal to the user, caixa.
    qputenv("PGPORT", "6000"); // read when saving, as libpq will
    Gui::click(dlg, "btnOK");
    QCOMPARE(f.servidorGravado(), QStringLiteral("user=caixa"));
    QCOMPARE(conteudo(f.pgpass()), QByteArray("localhost:6000:caixa:caixa:s\n"));
}

// With EditSenha left empty, the existing line stays byte for byte and only the string changes,
// here gaining the typed port at its end.
void TestConexaoServidor::emptyPasswordLeavesThePasswordFileAlone()
{
    Conexao f;
    QFile antes(f.pgpass());
    QVERIFY(antes.open(QIODevice::WriteOnly));
    antes.write("srv:5432:loja:caixa:guardada\n");
    antes.close();
    // Owner-only permissions, the same as a file the dialog writes.
    QFile::setPermissions(f.pgpass(), QFile::ReadOwner | QFile::WriteOwner);
    TFConexaoServidor dlg(f.dialogs, f.testador, f.settings, "falhou",
                          "host=srv dbname=loja user=caixa");
    dlg.show();
    Gui::typeInto(dlg, "EditPorta", "5432");
    Gui::click(dlg, "btnOK");
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(conteudo(f.pgpass()), QByteArray("srv:5432:loja:caixa:guardada\n"));
    QCOMPARE(f.servidorGravado(), QStringLiteral("host=srv dbname=loja user=caixa port=5432"));
}

void TestConexaoServidor::badPortSavesNothing()
{
    // Non-numeric, zero, above 65535 and negative ports. Each pass gets a fresh fixture, so
    // settings and the password file start empty every time.
    for (const QString porta : {"abc", "0", "70000", "-1"}) {
        Conexao f;
        TFConexaoServidor dlg(f.dialogs, f.testador, f.settings, "falhou", "host=srv");
        // showActive is needed because the focus check at the end only works in the active window.
        QVERIFY(Gui::showActive(dlg));
        Gui::typeInto(dlg, "EditPorta", porta);
        Gui::typeInto(dlg, "EditSenha", "s");
        Gui::click(dlg, "btnTestar");
        Gui::click(dlg, "btnOK");
        QVERIFY(dlg.isVisible());
        QVERIFY(f.testador.pedidos.isEmpty());
        // Both Test and OK stop at the same message, one box each, with no tester call and nothing
        // saved, and focus returns to the port box.
        QCOMPARE(f.dialogs.texts(),
                 QStringList(2, QStringLiteral("A porta deve ser um número de 1 a 65535.")));
        QVERIFY(!QFile::exists(f.pgpass()));
        QVERIFY(!f.settings.contains("dados/servidor"));
        QCOMPARE(Gui::focusedName(), QStringLiteral("EditPorta"));
    }
}

void TestConexaoServidor::cancelSavesNothing()
{
    Conexao f;
    TFConexaoServidor dlg(f.dialogs, f.testador, f.settings, "falhou", "host=srv");
    dlg.show();
    Gui::typeInto(dlg, "EditServidor", "outro");
    Gui::typeInto(dlg, "EditSenha", "s");
    // Cancel rejects without saving even a typed password, and shows no box.
    Gui::click(dlg, "btnCancelar");
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QVERIFY(!QFile::exists(f.pgpass()));
    QVERIFY(!f.settings.contains("dados/servidor"));
    QVERIFY(f.dialogs.boxes().isEmpty());
}

void TestConexaoServidor::passwordFileThatCannotBeWrittenKeepsTheDialog()
{
    Conexao f;
    // The missing subfolder makes the write fail. The error box names the path and the dialog
    // stays open for another try.
    qputenv("PGPASSFILE", QFile::encodeName(f.pasta.filePath("nao-existe/pgpass")));
    TFConexaoServidor dlg(f.dialogs, f.testador, f.settings, "falhou", "host=srv");
    dlg.show();
    Gui::typeInto(dlg, "EditSenha", "s");
    Gui::click(dlg, "btnOK");
    QVERIFY(dlg.isVisible());
    QCOMPARE(f.dialogs.boxes().size(), 1);
    QCOMPARE(f.dialogs.boxes()[0].function, QStringLiteral("error"));
    QVERIFY(f.dialogs.lastText().contains(f.pasta.filePath("nao-existe/pgpass")));
    // The string is not saved either: the server would still refuse.
    QVERIFY(!f.settings.contains("dados/servidor"));
}

// The whole dialog from the keyboard: the values, Enter between them, the test on its
// button, then OK.
void TestConexaoServidor::keyboardOnly()
{
    // Focus starts on the server box, Enter moves it through the boxes to btnTestar, and Enter
    // there runs the test without closing the window; Tab then reaches OK, and Space presses it.
    Conexao f;
    TFConexaoServidor dlg(f.dialogs, f.testador, f.settings, "Connection refused", "");
    QVERIFY(Gui::showActive(dlg));
    QCOMPARE(Gui::focusedName(), QStringLiteral("EditServidor"));
    Gui::typeText("servidor.loja");
    Gui::key(Qt::Key_Return);
    QCOMPARE(Gui::focusedName(), QStringLiteral("EditPorta"));
    Gui::typeText("5433");
    Gui::key(Qt::Key_Return);
    QCOMPARE(Gui::focusedName(), QStringLiteral("EditBanco"));
    Gui::typeText("loja 1");
    Gui::key(Qt::Key_Return);
    QCOMPARE(Gui::focusedName(), QStringLiteral("EditUsuario"));
    Gui::typeText("caixa");
    Gui::key(Qt::Key_Return);
    QCOMPARE(Gui::focusedName(), QStringLiteral("EditSenha"));
    Gui::typeText("se:nh\\a");
    Gui::key(Qt::Key_Return);
    QCOMPARE(Gui::focusedName(), QStringLiteral("btnTestar"));
    Gui::key(Qt::Key_Return);
    QCOMPARE(f.testador.pedidos.size(), 1);
    QCOMPARE(f.testador.pedidos[0].second, QStringLiteral("se:nh\\a"));
    QCOMPARE(f.dialogs.texts(), QStringList{"Conexão estabelecida com sucesso."});
    QVERIFY(dlg.isVisible());
    Gui::key(Qt::Key_Tab);
    QCOMPARE(Gui::focusedName(), QStringLiteral("btnOK"));
    Gui::key(Qt::Key_Space);
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(f.servidorGravado(),
             QStringLiteral("host=servidor.loja port=5433 dbname='loja 1' user=caixa"));
    // Same escaping as the clicked case: se:nh\a is written as se\:nh\\a, and a quoted database
    // name in the string stays unquoted in the file.
    QCOMPARE(conteudo(f.pgpass()), QByteArray("servidor.loja:5433:loja 1:caixa:se\\:nh\\\\a\n"));
    QCOMPARE(modo(f.pgpass()), 0600);
    QVERIFY2(f.semSurpresas(), qPrintable(f.surpresas()));
}

// The start-up: the server does not answer twice, the operator corrects it each time in the
// dialog (which shows the new reason), and the third open works with what was typed.
void TestConexaoServidor::startupAsksUntilTheServerAnswers()
{
    // The opener throws ConnectionError on its first two calls, with numbered reasons, and on the
    // third opens a local database in a temporary folder.
    Conexao f;
    QTemporaryDir dados;
    QStringList pedidos;
    const Shell::StoreOpener abre = [&](const DatabaseOptions &o) -> std::unique_ptr<Database> {
        pedidos << o.server;
        if (pedidos.size() < 3)
            throw ConnectionError(QStringLiteral("recusada %1").arg(pedidos.size()));
        DatabaseOptions local;
        local.dataFolder = dados.path();
        auto db = std::make_unique<Database>(local);
        db->open();
        return db;
    };
    QStringList erros;
    QStringList preenchidos;
    // Records the reason and the server box shown, types srvN and senhaN, presses OK and, for the
    // first dialog only, waits for the next one. It refers to itself through the captured
    // reference, so it must be a named variable.
    std::function<void(TFConexaoServidor *)> responde = [&](TFConexaoServidor *d) {
        erros << Gui::text(*d, "LabelErro");
        preenchidos << Gui::text(*d, "EditServidor");
        Gui::typeInto(*d, "EditServidor", QStringLiteral("srv%1").arg(erros.size()));
        Gui::typeInto(*d, "EditSenha", QStringLiteral("senha%1").arg(erros.size()));
        Gui::click(*d, "btnOK");
        if (erros.size() < 2)
            Gui::whenOpen<TFConexaoServidor>(qApp, responde);
    };
    Gui::whenOpen<TFConexaoServidor>(qApp, responde);
    DatabaseOptions o;
    o.engine = QStringLiteral("postgresql");
    o.server = QStringLiteral("host=inicial sslmode=require");
    // openStore is expected to retry after each ConnectionError, show the dialog with the new
    // reason, and open again with the string the operator saved.
    const std::unique_ptr<Database> db = Shell::openStore(
        o, f.dialogs, abre, Shell::serverDialog(f.dialogs, f.testador, f.settings));
    QVERIFY(db);
    QVERIFY(db->isOpen());
    QCOMPARE(erros, (QStringList{"recusada 1", "recusada 2"}));
    QCOMPARE(preenchidos, (QStringList{"inicial", "srv1"}));
    // Only the host changes between attempts; sslmode from the initial string survives every edit.
    QCOMPARE(pedidos, (QStringList{"host=inicial sslmode=require", "host=srv1 sslmode=require",
                                   "host=srv2 sslmode=require"}));
    QCOMPARE(f.servidorGravado(), QStringLiteral("host=srv2 sslmode=require"));
    // Each accepted dialog adds its own line. Port 5432 is written although none was typed,
    // because PGPORT is cleared and the default applies.
    QVERIFY(conteudo(f.pgpass()).contains("srv2:5432:"));
    QVERIFY(conteudo(f.pgpass()).contains("srv1:5432:"));
    QVERIFY(f.dialogs.boxes().isEmpty());
}

// Cancelling the dialog ends start-up with no store and no error box, after a single open attempt
// and without writing the password file.
void TestConexaoServidor::startupCancelEndsQuietly()
{
    Conexao f;
    int vezes = 0;
    const Shell::StoreOpener abre = [&](const DatabaseOptions &) -> std::unique_ptr<Database> {
        ++vezes;
        throw ConnectionError(QStringLiteral("recusada"));
    };
    bool viu = false;
    Gui::whenOpen<TFConexaoServidor>(qApp, [&](TFConexaoServidor *d) {
        viu = true;
        Gui::typeInto(*d, "EditSenha", "s");
        Gui::click(*d, "btnCancelar");
    });
    DatabaseOptions o;
    o.engine = QStringLiteral("postgresql");
    QVERIFY(!Shell::openStore(o, f.dialogs, abre,
                              Shell::serverDialog(f.dialogs, f.testador, f.settings)));
    QVERIFY(viu);
    QCOMPARE(vezes, 1);
    QVERIFY(f.dialogs.boxes().isEmpty());
    QVERIFY(!QFile::exists(f.pgpass()));
}

// Two ways an error is not one the dialog can fix: a different error on the server engine, and a
// connection error on the file engine.
void TestConexaoServidor::startupOtherErrorsAreErrors_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("connection");
    QTest::newRow("server engine, other error") << "postgresql" << false;
    QTest::newRow("file engine, connection error") << "sqlite" << true;
}

void TestConexaoServidor::startupOtherErrorsAreErrors()
{
    QFETCH(QString, engine);
    QFETCH(bool, connection);
    Conexao f;
    int vezes = 0;
    const Shell::StoreOpener abre = [&](const DatabaseOptions &) -> std::unique_ptr<Database> {
        ++vezes;
        if (connection)
            throw ConnectionError(QStringLiteral("sem conexão"));
        throw StoreError(QStringLiteral("tabela estragada"));
    };
    int perguntas = 0;
    // The prompt would accept; the counter proves it is never asked.
    const Shell::ServerPrompt pergunta = [&](DatabaseOptions &, const QString &) {
        ++perguntas;
        return true;
    };
    DatabaseOptions o;
    o.engine = engine;
    QVERIFY(!Shell::openStore(o, f.dialogs, abre, pergunta));
    QCOMPARE(vezes, 1);
    QCOMPARE(perguntas, 0);
    // A single error box carries the exception's text unchanged.
    QCOMPARE(f.dialogs.boxes().size(), 1);
    QCOMPARE(f.dialogs.boxes()[0].function, QStringLiteral("error"));
    QCOMPARE(f.dialogs.lastText(),
             connection ? QStringLiteral("sem conexão") : QStringLiteral("tabela estragada"));
}

// Qt's PostgreSQL driver against the server the run offers through the PG* variables: the
// typed password works, a wrong one is refused with the server's reason, and a password
// saved by the program (with ":" and "\" in it) is one libpq reads.
void TestConexaoServidor::realServer()
{
    // Names of the required variables that are unset or empty.
    const QStringList faltam = [this] {
        QStringList l;
        for (const char *v : {"PGHOST", "PGPORT", "PGUSER", "PGPASSWORD", "PGDATABASE"})
            if (m_servidor.value(QLatin1String(v)).isEmpty())
                l << QLatin1String(v);
        return l;
    }();
    if (!faltam.isEmpty()) {
        const QString motivo = QStringLiteral("sem servidor PostgreSQL: faltam %1")
                                   .arg(faltam.join(QStringLiteral(", ")));
        // With QUILON_TEST_PG=1 a missing server fails the test, so a run that must exercise the
        // driver cannot pass by skipping.
        if (qEnvironmentVariableIntValue("QUILON_TEST_PG") == 1)
            QFAIL(qPrintable(motivo + QStringLiteral(" (QUILON_TEST_PG=1 exige um servidor)")));
        QSKIP(qPrintable(motivo));
    }
    QTemporaryDir pasta;
    // The environment is cleared so the driver uses only the explicit parameters and this case's
    // own file, never PGPASSWORD.
    for (const char *v : kVariaveis)
        qunsetenv(v);
    const QString arquivo = pasta.filePath("pgpass");
    qputenv("PGPASSFILE", QFile::encodeName(arquivo));
    const ConnInfo::Params servidor{{"host", m_servidor.value("PGHOST")},
                                    {"port", m_servidor.value("PGPORT")},
                                    {"dbname", m_servidor.value("PGDATABASE")},
                                    {"user", m_servidor.value("PGUSER")}};
    QpsqlTester tester;
    QCOMPARE(tester.testar(servidor, m_servidor.value("PGPASSWORD")), QString());
    const QString recusa = tester.testar(servidor, QStringLiteral("errada"));
    QVERIFY(!recusa.isEmpty());
    ConnInfo::Params semServidor = servidor;
    // Port 1 is used as an address with no server; the tester must then report a reason rather
    // than an empty string.
    ConnInfo::set(semServidor, QStringLiteral("port"), QStringLiteral("1"));
    QVERIFY(!tester.testar(semServidor, m_servidor.value("PGPASSWORD")).isEmpty());

    // A role whose password needs escaping, reached through the file the program wrote.
    const QString papel = QStringLiteral("quilon_teste_%1").arg(QCoreApplication::applicationPid());
    // A colon, backslash, space and apostrophe all need escaping in the password file; in the SQL
    // literal only the apostrophe is doubled.
    const QString senha = QStringLiteral("a:b\\c d'e");
    {
        QSqlDatabase adm = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), "adm");
        adm.setHostName(m_servidor.value("PGHOST"));
        adm.setPort(m_servidor.value("PGPORT").toInt());
        adm.setDatabaseName(m_servidor.value("PGDATABASE"));
        adm.setUserName(m_servidor.value("PGUSER"));
        adm.setPassword(m_servidor.value("PGPASSWORD"));
        QVERIFY2(adm.open(), qPrintable(adm.lastError().text()));
        QSqlQuery q(adm);
        QVERIFY2(q.exec(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'a:b\\c d''e'").arg(papel)),
                 qPrintable(q.lastError().text()));
    }
    ConnInfo::Params comoPapel = servidor;
    ConnInfo::set(comoPapel, QStringLiteral("user"), papel);
    // Before the file exists the new role cannot log in without a password, so the later success
    // can only come from the file.
    const QString semArquivo = tester.testar(comoPapel, QString());
    const QString erro = PgPass::save(arquivo,
                                      {m_servidor.value("PGHOST"), m_servidor.value("PGPORT"),
                                       m_servidor.value("PGDATABASE"), papel},
                                      senha);
    const QString comArquivo = tester.testar(comoPapel, QString());
    {
        QSqlDatabase adm = QSqlDatabase::database("adm");
        QSqlQuery(adm).exec(QStringLiteral("DROP ROLE %1").arg(papel));
        adm.close();
    }
    QSqlDatabase::removeDatabase("adm");
    QVERIFY(!semArquivo.isEmpty());
    QVERIFY2(erro.isEmpty(), qPrintable(erro));
    QVERIFY2(comArquivo.isEmpty(), qPrintable(comArquivo));
}

QTEST_MAIN(TestConexaoServidor)
#include "test_conexaoservidor.moc"

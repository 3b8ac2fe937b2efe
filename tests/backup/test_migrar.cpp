// The "Migrar Banco de Dados" window driven as the operator does: the target, the question
// before replacing, the progress and the summary, the settings afterwards.

#include "Engine.h"
#include "MenuDoSupervisor.h"
#include "StoreError.h"
#include "StoreRows.h"
#include "TFMigrar.h"
#include "WindowFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QRadioButton>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace StoreRows;

namespace
{

// Drives the "Migrar Banco de Dados" window (TFMigrar) the way an operator would, using a
// WindowFixture that provides the context, the store in use, the recorded message boxes and the
// settings. Each test fills the store in use with loja, usually points the window at a Destino
// folder, clicks or types, and then checks four things: the message texts and kinds, whether the
// target's full contents (everything) match the source or are unchanged, which settings keys were
// written, and the summary list, progress bar and label. A Destino's own connection is dropped
// with banco.reset() after its rows and snapshot are taken and before the window copies into that
// folder.
const QString kTitulo = QStringLiteral("Migrar Banco de Dados");

// Three rows in three tables; the "3 linhas" in the expected messages and "tbControle.DB: 1
// linhas" in the summary depend on exactly these puts, and the tbItem row is what the trigger in
// failureLeavesTargetAsItWas rejects.
void loja(Database &db)
{
    put(db, "tbCliente", {{"Chave", 4}, {"Codigo", 1}, {"Nome", QStringLiteral("ANA ÇÃO")}});
    put(db, "tbControle", {{"Chave", 77}, {"Nome", "PEDIDO"}, {"Valor", 99.9999}});
    put(db, "tbItem", {{"Link", 77}, {"QTD", 1.0}});
}

// Number of tables in the schema: the expected count of summary lines, the progress bar's maximum
// and value after a full copy, and the "%N tabelas" in the messages, since every table is listed
// even with 0 rows.
int tabelas()
{
    return int(Schema::instance().tables().size());
}

// Engine::create throws StoreError when this build has no postgresql engine; the engine made here
// is discarded and only the outcome is used, to decide which refusal rows exist.
bool servidorNestaVersao()
{
    try {
        Engine::create(QStringLiteral("postgresql"));
        return true;
    } catch (const StoreError &) {
        return false;
    }
}

// A store in a folder of its own, as a target.
struct Destino {
    // The target is a subfolder of a fresh temporary directory, so it does not exist until db()
    // opens it or the window copies into it.
    Destino()
    {
        o.dataFolder = raiz.filePath(QStringLiteral("destino"));
    }
    // Opens once and caches; after banco.reset() the next call reopens the folder, which is how
    // tests read what the window wrote.
    Database &db()
    {
        if (!banco) {
            banco = std::make_unique<Database>(o);
            banco->open();
        }
        return *banco;
    }
    // Declared before banco, so on destruction the database is closed before the temporary
    // directory is removed.
    QTemporaryDir raiz;
    DatabaseOptions o;
    std::unique_ptr<Database> banco;
};

// Texts of the ListaResumo entries in list order; an empty list means nothing was copied.
QStringList resumo(TFMigrar &w)
{
    QStringList out;
    auto *lista = Gui::child<QListWidget>(w, "ListaResumo");
    for (int i = 0; i < lista->count(); ++i)
        out << lista->item(i)->text();
    return out;
}

} // namespace

class TestMigrar : public QObject
{
    Q_OBJECT
private slots:
    // Redirects QStandardPaths to test locations, so settings and data written during the tests
    // stay out of the user's real folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void keyboardOnly();
    void targetWithRows_data();
    void targetWithRows();
    void refusedTargets_data();
    void refusedTargets();
    void serverStoreBackToItsDataFolder();
    void failureLeavesTargetAsItWas();
    void mainWindowOpensIt();
};

// After the window is shown, only key presses are used; each step checks which widget has focus
// before acting.
void TestMigrar::keyboardOnly()
{
    WindowFixture f;
    loja(f.store.db());
    Destino d;
    TFMigrar w(f.ctx);
    QVERIFY(Gui::showActive(w));
    // The default choice depends on the engine in use: on the server, RbServidor is disabled and
    // RbPasta is already selected and focused, so Up keeps focus there; otherwise focus starts on
    // RbServidor with EditPasta disabled, and Down moves to RbPasta and selects it.
    if (TempStore::onServer()) {
        // The store in use is the server: it can only go to a folder, chosen already.
        QCOMPARE(Gui::focusedName(), QStringLiteral("RbPasta"));
        QVERIFY(!Gui::child<QWidget>(w, "RbServidor")->isEnabled());
        QVERIFY(Gui::child<QWidget>(w, "EditPasta")->isEnabled());
        Gui::key(Qt::Key_Up);
        QCOMPARE(Gui::focusedName(), QStringLiteral("RbPasta"));
    } else {
        QCOMPARE(Gui::focusedName(), QStringLiteral("RbServidor"));
        QVERIFY(!Gui::child<QWidget>(w, "EditPasta")->isEnabled());
        Gui::key(Qt::Key_Down);
        QCOMPARE(Gui::focusedName(), QStringLiteral("RbPasta"));
    }
    QVERIFY(Gui::child<QRadioButton>(w, "RbPasta")->isChecked());
    Gui::key(Qt::Key_Tab);
    QCOMPARE(Gui::focusedName(), QStringLiteral("EditPasta"));
    // Types into whatever has focus, which the line above checked is EditPasta.
    Gui::typeText(d.o.dataFolder);
    Gui::key(Qt::Key_Tab);
    QCOMPARE(Gui::focusedName(), QStringLiteral("CbUsar"));
    // Checking CbUsar is what makes the copy write dados/motor and dados/pasta and changes the
    // success message to mention the configuration.
    Gui::key(Qt::Key_Space);
    QVERIFY(Gui::child<QCheckBox>(w, "CbUsar")->isChecked());
    Gui::key(Qt::Key_Tab);
    QCOMPARE(Gui::focusedName(), QStringLiteral("BtCopiar"));
    Gui::key(Qt::Key_Space);

    // The single box reports the target folder, the schema's table count and the three rows from
    // loja, followed by the two settings now written.
    QCOMPARE(f.dialogs.texts(),
             QStringList{QStringLiteral("Banco de dados copiado com sucesso para a pasta \"%1\": "
                                        "%2 tabelas, 3 linhas.\nA configuração foi alterada "
                                        "(dados/motor=sqlite, dados/pasta=%1). Feche e abra o "
                                        "programa para usar o banco copiado.")
                             .arg(d.o.dataFolder)
                             .arg(tabelas())});
    QCOMPARE(f.dialogs.boxes().first().kind, Dialogs::Kind::Information);
    QCOMPARE(f.dialogs.boxes().first().caption, kTitulo);
    QCOMPARE(f.settings.value("dados/motor").toString(), QStringLiteral("sqlite"));
    QCOMPARE(f.settings.value("dados/pasta").toString(), d.o.dataFolder);
    QCOMPARE(everything(d.db()), everything(f.store.db()));
    const QStringList linhas = resumo(w);
    QCOMPARE(linhas.size(), tabelas());
    QVERIFY(linhas.contains(QStringLiteral("tbControle.DB: 1 linhas")));
    // A table that had no rows still gets a summary line, so the list length matches tabelas().
    QVERIFY(linhas.contains(QStringLiteral("Checkbox.db: 0 linhas")));
    QCOMPARE(Gui::child<QProgressBar>(w, "ProgressoTotal")->value(), tabelas());
    QCOMPARE(Gui::child<QProgressBar>(w, "ProgressoTotal")->maximum(), tabelas());
    QCOMPARE(Gui::text(w, "LabelTabela"),
             QStringLiteral("Cópia concluída: %1 tabelas, 3 linhas.").arg(tabelas()));
    // The program still works on its own store.
    QCOMPARE(f.ctx.db.dataFolder(), f.store.db().dataFolder());
    Gui::key(Qt::Key_Escape);
    QVERIFY(!w.isVisible());
    QVERIFY2(f.semSurpresas(), qPrintable(f.surpresas()));
}

void TestMigrar::targetWithRows_data()
{
    QTest::addColumn<bool>("replace");
    QTest::newRow("kept") << false;
    QTest::newRow("replaced") << true;
}

// Without CbUsar, the settings stay empty in both rows; only the answer to the replace question
// differs.
void TestMigrar::targetWithRows()
{
    QFETCH(bool, replace);
    WindowFixture f;
    loja(f.store.db());
    Destino d;
    // This row makes the target count as holding data, so the window must ask before copying.
    put(d.db(), "tbCliente", {{"Nome", "DE OUTRA LOJA"}});
    const Store antes = everything(d.db());
    // Closes the test's connection to the target before the window opens the same folder.
    d.banco.reset();
    TFMigrar w(f.ctx);
    QVERIFY(Gui::showActive(w));
    Gui::click(w, "RbPasta");
    Gui::typeInto(w, "EditPasta", d.o.dataFolder);
    // Queued before the click: the fixture gives this answer to the question the copy asks.
    f.dialogs.answer(replace);
    Gui::click(w, "BtCopiar");
    const QString pergunta =
        QStringLiteral("O banco de dados de destino (a pasta \"%1\") já contém dados.\nApagar "
                       "todos os dados dele e copiar o banco em uso no lugar?")
            .arg(d.o.dataFolder);
    QCOMPARE(f.dialogs.texts().first(), pergunta);
    QCOMPARE(f.dialogs.boxes().first().caption, kTitulo);
    if (replace) {
        // Replacing produces two boxes, the question and then the result; the result says the
        // program keeps using the current store because CbUsar was never checked.
        QCOMPARE(f.dialogs.texts().size(), 2);
        QVERIFY2(f.dialogs.texts().last().contains(QStringLiteral("O programa continua usando o "
                                                                  "banco de dados atual")),
                 qPrintable(f.dialogs.texts().last()));
        QCOMPARE(everything(d.db()), everything(f.store.db()));
        QCOMPARE(resumo(w).size(), tabelas());
    } else {
        QCOMPARE(f.dialogs.texts(), QStringList{pergunta});
        QCOMPARE(everything(d.db()), antes);
        QVERIFY(resumo(w).isEmpty());
        QCOMPARE(Gui::text(w, "LabelTabela"), QStringLiteral("Nada foi copiado."));
    }
    QVERIFY(f.settings.allKeys().isEmpty());
    // Whether the copy was refused or completed, the button is enabled again so another copy can
    // be started.
    QVERIFY(Gui::child<QWidget>(w, "BtCopiar")->isEnabled());
}

// The rows depend on the run: "@" is replaced by the store's own folder, both in what is typed and
// in the expected text, and each row's message must be the only box shown.
void TestMigrar::refusedTargets_data()
{
    QTest::addColumn<QString>("destino"); // "@" is the store's own folder
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("kind");
    // A folder made only of spaces is refused the same way as an empty one.
    QTest::newRow("no folder") << "   "
                               << "Informe a pasta do banco de dados SQLite de destino."
                               << int(Dialogs::Kind::Warning);
    // On the server the data folder is not the store in use (serverStoreBackToItsDataFolder).
    if (!TempStore::onServer())
        QTest::newRow("the folder in use")
            << "@" << "A pasta de destino é a do banco de dados em uso (\"@\"). Escolha outra "
                      "pasta."
            << int(Dialogs::Kind::Warning);
    // Only when this build lacks the postgresql engine is the server target refused for that
    // reason; otherwise there is no row for it.
    if (!servidorNestaVersao())
        QTest::newRow("server engine not built")
            << "servidor"
            << "Não foi possível copiar o banco de dados.\nO mecanismo de banco de dados "
               "\"postgresql\" não está disponível nesta versão do programa. Verifique a "
               "configuração dados/motor.\nO banco de dados de destino não foi alterado."
            << int(Dialogs::Kind::Error);
}

// For the "servidor" row the folder choice is skipped, so the default RbServidor stays selected,
// as keyboardOnly shows for a store that is not on the server.
void TestMigrar::refusedTargets()
{
    QFETCH(QString, destino);
    QFETCH(QString, texto);
    QFETCH(int, kind);
    WindowFixture f;
    loja(f.store.db());
    const Store antes = everything(f.store.db());
    TFMigrar w(f.ctx);
    QVERIFY(Gui::showActive(w));
    if (destino != QLatin1String("servidor")) {
        Gui::click(w, "RbPasta");
        Gui::typeInto(w, "EditPasta", destino == "@" ? f.store.db().dataFolder() : destino);
    }
    // CbUsar is checked so that empty settings afterwards prove the copy was refused before
    // anything was switched.
    Gui::click(w, "CbUsar");
    Gui::click(w, "BtCopiar");
    QCOMPARE(f.dialogs.texts(),
             QStringList{texto.replace(QLatin1String("@"), f.store.db().dataFolder())});
    QCOMPARE(int(f.dialogs.boxes().first().kind), kind);
    QCOMPARE(everything(f.store.db()), antes);
    QVERIFY(f.settings.allKeys().isEmpty());
    QVERIFY(resumo(w).isEmpty());
    QVERIFY(Gui::child<QWidget>(w, "BtCopiar")->isEnabled());
}

// A shop that moved to the server keeps its data folder, and in it the SQLite store it moved
// from: going back there asks before replacing it, like any folder holding rows.
void TestMigrar::serverStoreBackToItsDataFolder()
{
    // The store in use is the server only when running on PostgreSQL; in a folder, the same target
    // is refused in refusedTargets.
    if (!TempStore::onServer())
        QSKIP("the store in use is the server only on PostgreSQL (refusedTargets)");
    WindowFixture f;
    loja(f.store.db());
    const QString pasta = f.store.db().dataFolder();
    DatabaseOptions antiga;
    antiga.dataFolder = pasta;
    {
        // Puts an old SQLite store with one row into the data folder, and closes it at the end of
        // the block before the window runs.
        Database velha(antiga);
        velha.open();
        put(velha, "tbCliente", {{"Chave", 9}, {"Nome", "DE ANTES"}});
    }
    TFMigrar w(f.ctx);
    QVERIFY(Gui::showActive(w));
    // RbPasta is not clicked: on the server it is already selected (see keyboardOnly).
    Gui::typeInto(w, "EditPasta", pasta);
    Gui::click(w, "CbUsar");
    f.dialogs.answerYes();
    Gui::click(w, "BtCopiar");
    QCOMPARE(f.dialogs.texts().size(), 2);
    QCOMPARE(f.dialogs.texts().first(),
             QStringLiteral("O banco de dados de destino (a pasta \"%1\") já contém dados.\n"
                            "Apagar todos os dados dele e copiar o banco em uso no lugar?")
                 .arg(pasta));
    QCOMPARE(f.dialogs.boxes().last().kind, Dialogs::Kind::Information);
    // Reopens the folder after the copy to read what replaced the old row.
    Database velha(antiga);
    velha.open();
    QCOMPARE(everything(velha), everything(f.store.db()));
    QCOMPARE(f.settings.value("dados/motor").toString(), QStringLiteral("sqlite"));
    QCOMPARE(f.settings.value("dados/pasta").toString(), pasta);
}

// The trigger aborts every insert into tbitem, and loja gives the source a tbItem row, so the copy
// fails part way through.
void TestMigrar::failureLeavesTargetAsItWas()
{
    WindowFixture f;
    loja(f.store.db());
    Destino d;
    put(d.db(), "tbControle", {{"Nome", "FICA"}});
    // The trigger is SQLite syntax, so the test only runs when the target opened with QSQLITE.
    if (d.db().engine().driverName() != QLatin1String("QSQLITE"))
        QSKIP("the failing target is made with an SQLite trigger");
    {
        // The query lives in its own block so it is gone before the target's connection is reset.
        QSqlQuery q(d.db().connection());
        QVERIFY(q.exec("CREATE TRIGGER recusa BEFORE INSERT ON tbitem BEGIN "
                       "SELECT RAISE(ABORT, 'disco cheio'); END"));
    }
    const Store antes = everything(d.db());
    d.banco.reset();
    TFMigrar w(f.ctx);
    QVERIFY(Gui::showActive(w));
    Gui::click(w, "RbPasta");
    Gui::typeInto(w, "EditPasta", d.o.dataFolder);
    Gui::click(w, "CbUsar");
    f.dialogs.answerYes();
    Gui::click(w, "BtCopiar");
    // Two boxes: first the replace question, because of the tbControle row, then the error after
    // answering yes.
    QCOMPARE(f.dialogs.texts().size(), 2);
    QCOMPARE(f.dialogs.boxes().last().kind, Dialogs::Kind::Error);
    QVERIFY2(f.dialogs.texts().last().startsWith(
                 QStringLiteral("Não foi possível copiar o banco de dados.\nErro ao gravar na "
                                "tabela tbItem.db")),
             qPrintable(f.dialogs.texts().last()));
    // The row written before the failure is still there, and nothing copied before the abort
    // remains.
    QCOMPARE(everything(d.db()), antes);
    QVERIFY(f.settings.allKeys().isEmpty());
    QCOMPARE(Gui::text(w, "LabelTabela"), QStringLiteral("A cópia não foi feita."));
}

void TestMigrar::mainWindowOpensIt()
{
    WindowFixture f;
    MenuDoSupervisor m(f);
    QVERIFY(m.ativar());
    bool aberta = false;
    // Registers a callback that runs when a TFMigrar opens under the main window; it records
    // whether the title matches and closes the window.
    Gui::whenOpen<TFMigrar>(&m.w, [&](TFMigrar *j) {
        aberta = j->windowTitle() == kTitulo;
        j->close();
    });
    Gui::child<QAction>(m.w, "MigrarBanco1")->trigger();
    QVERIFY(aberta);
    // Opening the window from the menu shows no message box.
    QVERIFY(f.dialogs.boxes().isEmpty());
}

QTEST_MAIN(TestMigrar)
#include "test_migrar.moc"

/*
 * Drives the TFImportar window the way an operator would, against a folder written by
 * FixturaAntiga. It relies on WindowFixture's scripted dialogs, its store and its focus and key
 * helpers. Two helpers read the GradeTabelas table: celula returns a cell's text, or an empty
 * string where no item exists, and linhaDe finds the row whose first column names a source file.
 * Answers are queued on f.dialogs before the click or key that raises the prompt. The cases cover
 * a keyboard-only import, cancelling over existing data, a wrong password and the supervisor menu
 * entry that opens the window.
 */
#include "ConfigIni.h"
#include "FixturaAntiga.h"
#include "MenuDoSupervisor.h"
#include "TFImportar.h"
#include "WindowFixture.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace Gui;

namespace
{

QString celula(TFImportar &w, int linha, int coluna)
{
    auto *g = child<QTableWidget>(w, "GradeTabelas");
    // item() returns null for an empty cell, so an absent cell reads as an empty string.
    return g->item(linha, coluna) ? g->item(linha, coluna)->text() : QString();
}

// Linear scan with an exact, case-sensitive match on column 0; it returns -1 when no row names the
// file. Callers must therefore spell the file as the grid shows it, such as "TBCONTROLE.DB" next
// to "tbCliente.DB".
int linhaDe(TFImportar &w, const QString &arquivo)
{
    auto *g = child<QTableWidget>(w, "GradeTabelas");
    for (int i = 0; i < g->rowCount(); ++i)
        if (celula(w, i, 0) == arquivo)
            return i;
    return -1;
}

} // namespace

class TestTFImportar : public QObject
{
    Q_OBJECT

private slots:
    void keyboardOnly();
    void bancoComDadosCancelaSemMudarNada();
    void senhaErradaNaoImportaNada();
    void entradaDoSupervisorAbreAJanela();
};

void TestTFImportar::keyboardOnly()
{
    QTemporaryDir antiga;
    FixturaAntiga::escreve(antiga.path());
    WindowFixture f;
    TFImportar w(f.ctx);
    QVERIFY(showActive(w));
    QCOMPARE(focusedName(), QStringLiteral("EditOrigem"));
    typeText(antiga.path());
    f.dialogs.answer(QString::fromLatin1(FixturaAntiga::kSenhaUsuarios));
    key(Qt::Key_I, Qt::AltModifier);

    // What the operator sees: a full bar and the counts per table, the summary, the box.
    const int controle = linhaDe(w, QStringLiteral("TBCONTROLE.DB"));
    QVERIFY(controle >= 0);
    // Columns 2 to 4 carry the counts the command line prints as read, imported and refused: 2, 2
    // and 0 for the control table here, and 1 refused for the customers below.
    QCOMPARE(celula(w, controle, 2), QStringLiteral("2"));
    QCOMPARE(celula(w, controle, 3), QStringLiteral("2"));
    QCOMPARE(celula(w, controle, 4), QStringLiteral("0"));
    // Each table has its own bar named after its source file; value equal to maximum means the
    // table was read to its end.
    auto *barra = child<QProgressBar>(w, "Progresso_tbControle.DB");
    QCOMPARE(barra->value(), barra->maximum());
    const int clientes = linhaDe(w, QStringLiteral("tbCliente.DB"));
    QCOMPARE(celula(w, clientes, 4), QStringLiteral("1"));
    const QString resumo = text(w, "MemoResumo");
    QVERIFY2(resumo.contains(QStringLiteral("registro 2: o campo Nome tem 60 caracteres")),
             qPrintable(resumo));
    QVERIFY(resumo.contains(QStringLiteral("campos ignorados (o Quilon não os tem): Extra")));
    QCOMPARE(f.dialogs.boxes().size(), 2); // the password prompt, then the closing box
    QCOMPARE(f.dialogs.lastText(),
             QStringLiteral("Dados importados; 1 registro(s) recusado(s), listados no resumo."));

    // What is stored.
    QCOMPARE(f.count(QStringLiteral("tbControle.DB")), 2);
    QCOMPARE(f.count(QStringLiteral("tbItem.db")), 3);
    QCOMPARE(f.sql(QStringLiteral("SELECT Nome FROM tbcliente WHERE Codigo = 1")).toString(),
             QStringLiteral("JOSÉ CONCEIÇÃO"));
    // The name stored in the old data ends up in the ini file of the program folder.
    QCOMPARE(ConfigIni::read(ConfigIni::pathFor(f.ctx.programFolder)).nome,
             QStringLiteral("LOJA DO JOÃO"));

    // When the import ends, focus rests on btnFechar, so Space alone closes the window.
    QCOMPARE(focusedName(), QStringLiteral("btnFechar"));
    key(Qt::Key_Space);
    QVERIFY(!w.isVisible());
    QVERIFY2(f.semSurpresas(), qPrintable(f.surpresas()));
}

void TestTFImportar::bancoComDadosCancelaSemMudarNada()
{
    QTemporaryDir antiga;
    FixturaAntiga::escreve(antiga.path());
    WindowFixture f;
    // One control row makes the store non-empty; the queued answers are the password, then No to
    // the replace question.
    f.store.insert(QStringLiteral("tbControle.DB"), {{"Nome", "ATUAL"}});
    TFImportar w(f.ctx);
    QVERIFY(showActive(w));
    typeInto(w, "EditOrigem", antiga.path());
    f.dialogs.answer(QString::fromLatin1(FixturaAntiga::kSenhaUsuarios));
    f.dialogs.answerNo();
    click(w, "btnImportar");
    // Box 0 is the password prompt and box 1 is the replace question, so the order of the queued
    // answers matters.
    QCOMPARE(f.dialogs.boxes().at(1).text,
             QStringLiteral("O banco de dados já tem dados. Deseja substituí-los pelos dados "
                            "importados?"));
    QCOMPARE(f.dialogs.lastText(), QStringLiteral("Importação cancelada: o banco de dados já "
                                                  "tem dados e nada foi alterado."));
    QCOMPARE(f.count(QStringLiteral("tbControle.DB")), 1);
    QCOMPARE(f.count(QStringLiteral("tbItem.db")), 0);
    // A bar still at 0 shows no table was read after the refusal, and the missing ini file below
    // shows no settings were written either.
    QCOMPARE(child<QProgressBar>(w, "Progresso_tbControle.DB")->value(), 0);
    QVERIFY(!QFile::exists(ConfigIni::pathFor(f.ctx.programFolder)));
    QVERIFY2(f.semSurpresas(), qPrintable(f.surpresas()));
}

void TestTFImportar::senhaErradaNaoImportaNada()
{
    QTemporaryDir antiga;
    FixturaAntiga::escreve(antiga.path());
    WindowFixture f;
    TFImportar w(f.ctx);
    QVERIFY(showActive(w));
    typeInto(w, "EditOrigem", antiga.path());
    // A wrong answer ends in an Error box, and the same sentence is written to MemoResumo; the
    // store stays empty.
    f.dialogs.answer(QStringLiteral("errada"));
    click(w, "btnImportar");
    QCOMPARE(f.dialogs.boxes().last().kind, ScriptedDialogs::Kind::Error);
    QCOMPARE(f.dialogs.lastText(), QStringLiteral("Senha incorreta para a tabela usuarios.db."));
    QCOMPARE(f.count(QStringLiteral("tbControle.DB")), 0);
    QCOMPARE(text(w, "MemoResumo"), QStringLiteral("Senha incorreta para a tabela usuarios.db."));
    QVERIFY2(f.semSurpresas(), qPrintable(f.surpresas()));
}

void TestTFImportar::entradaDoSupervisorAbreAJanela()
{
    WindowFixture f;
    MenuDoSupervisor m(f);
    // The entry is looked up by object name, not by its caption.
    QAction *entrada = m.w.findChild<QAction *>(QStringLiteral("ImportarDadosAnteriores1"));
    QVERIFY(entrada);
    QVERIFY(!entrada->isVisible()); // nobody logged in yet
    QVERIFY(m.ativar());
    QVERIFY(entrada->isVisible());
    QCOMPARE(entrada->text(), QStringLiteral("Importar dados do sistema anterior"));
    bool abriu = false;
    // The callback is registered before trigger() so it sees the window when it opens. It closes
    // the window so the window does not outlive the case.
    whenOpen<TFImportar>(&m.w, [&](TFImportar *j) {
        abriu = true;
        j->close();
    });
    entrada->trigger();
    QVERIFY(abriu);
}

QTEST_MAIN(TestTFImportar)
#include "test_tfimportar.moc"

/*
 * Drives the company-data window TF_Empresa over a FinanceFixture, which supplies the store, the
 * context and a dialog recorder that answers the window's questions from queued replies and keeps
 * every box it showed. Each test builds a fresh fixture, shows the window, types or clicks by
 * object name, and then checks the stored row with f.sql or f.count and the recorded boxes. The
 * last two tests also open the receipts window TForm1. They check that Ctrl+E brings in the
 * company name as the empresa row holds it at that moment, whether it was changed through this
 * program's company window or through a second Database connection to the same store.
 */
#include "FinanceFixture.h"

#include "Database.h"
#include "Formats.h"
#include "MaskedEdit.h"
#include "ReportPreviewer.h"
#include "SettingsWindows.h"
#include "TF_Empresa.h"
#include "TForm1.h"
#include "Table.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

// The company window, and the receipts that take the issuer from it.
namespace
{

// Sends Home first so the digits fill the mask from its first position, whatever cursor position
// the focus left behind.
void typeMasked(QWidget &w, const char *name, const QString &digits)
{
    auto *e = child<MaskedEdit>(w, name);
    e->setFocus(Qt::TabFocusReason);
    QTest::keyClick(e, Qt::Key_Home);
    QTest::keyClicks(e, digits);
}

// Ctrl+E in the receipt page, and the issuer it brought in.
QString importa(TForm1 &w)
{
    // Focuses Referente first because the shortcut goes to the focused widget; the issuer is then
    // read back from Emitente_Baixo.
    child<QLineEdit>(w, "Referente")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::ControlModifier);
    return child<QLineEdit>(w, "Emitente_Baixo")->text();
}

} // namespace

class TestEmpresa : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Installs the locale once, before the first test, so every window below is built under it.
    void initTestCase() { Formats::installBrazilianLocale(); }
    void emptyTableCreatesTheRow();
    void masksAndStates();
    void deleteAsks();
    void leavingAsks();
    void refusedSaveKeepsTheRow();
    void keyboardOnly();
    void openers();
    void receiptsReadAChangedCompanyName();
    void receiptsReadAnotherTerminalsChange();
};

// On an empty table Salvar starts disabled and is enabled by the first keystroke. Saving inserts
// exactly one row, disables the button again and shows no box.
void TestEmpresa::emptyTableCreatesTheRow()
{
    FinanceFixture f;
    TF_Empresa w(f.ctx);
    QVERIFY(showActive(w));
    QCOMPARE(w.windowTitle(), QStringLiteral("Empresa"));
    QCOMPARE(w.size(), QSize(690, 382));
    QCOMPARE(child<QLabel>(w, "LabelTitulo")->text(), QStringLiteral("Dados da Empresa"));
    auto *salvar = child<QPushButton>(w, "btnSalvar");
    QVERIFY(!salvar->isEnabled());
    typeInto(child<QLineEdit>(w, "EditNome"), "Loja Quilon");
    QVERIFY(salvar->isEnabled());
    click(w, "btnSalvar");
    QVERIFY(!salvar->isEnabled());
    QCOMPARE(f.count("empresa"), 1);
    QCOMPARE(f.sql("select Empresa from empresa").toString(), QStringLiteral("Loja Quilon"));
    QVERIFY(f.dialogs.boxes().isEmpty());
}

// Starts from an existing row so that Salvar updates it rather than inserting a new one.
void TestEmpresa::masksAndStates()
{
    FinanceFixture f;
    f.store.insert("empresa", {{"Empresa", "LOJA"}});
    TF_Empresa w(f.ctx);
    QVERIFY(showActive(w));
    auto *uf = child<QComboBox>(w, "ComboUF");
    QStringList estados;
    for (int i = 0; i < uf->count(); ++i)
        estados << uf->itemText(i);
    // The UF list holds 27 entries from AC to TO, and currentIndex -1 means no state is chosen
    // when the window opens.
    QCOMPARE(estados.size(), 27);
    QCOMPARE(estados.first(), QStringLiteral("AC"));
    QCOMPARE(estados.last(), QStringLiteral("TO"));
    for (const char *e : {"AM", "DF", "GO", "SP", "RS"})
        QVERIFY(estados.contains(QLatin1String(e)));
    QCOMPARE(uf->currentIndex(), -1);

    // The masked boxes take bare digits, and the stored text carries the punctuation: 13010000 is
    // stored as 13010-000 and 1932124567 as (19)3212-4567.
    typeMasked(w, "EditCep", "13010000");
    typeMasked(w, "EditTelefone", "1932124567");
    typeMasked(w, "EditTelefone2", "1199998888");
    typeMasked(w, "EditTelefone3", "2133334444");
    uf->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(uf, "SP");
    typeInto(child<QLineEdit>(w, "EditCnpj"), "12.345.678/0001-95");
    typeInto(child<QLineEdit>(w, "EditIE"), "123.456");
    typeInto(child<QLineEdit>(w, "EditEndereco"), "Av. Brasil, 500");
    typeInto(child<QLineEdit>(w, "EditBairro"), "Centro");
    typeInto(child<QLineEdit>(w, "EditCidade"), "Campinas");
    typeInto(child<QLineEdit>(w, "EditSite"), "www.quilon.com.br");
    typeInto(child<QLineEdit>(w, "EditEmail"), "loja@quilon.com.br");
    click(w, "btnSalvar");
    // campos and esperado are paired by index, so both lists must keep the same order and length.
    const QStringList campos = {"Cep", "Telefone", "Telefone2", "Telefone3", "Uf",   "Cnpj",
                                "IE",  "End",      "Bairro",    "Cidade",    "Site", "Email"};
    const QStringList esperado = {
        "13010-000", "(19)3212-4567",      "(11)9999-8888",     "(21)3333-4444",
        "SP",        "12.345.678/0001-95", "123.456",           "Av. Brasil, 500",
        "Centro",    "Campinas",           "www.quilon.com.br", "loja@quilon.com.br"};
    // Each column name is double-quoted in the built query, and the i-th column is compared with
    // the i-th expected text.
    for (int i = 0; i < campos.size(); ++i)
        QCOMPARE(f.sql(QStringLiteral("select \"%1\" from empresa").arg(campos[i])).toString(),
                 esperado[i]);
    QVERIFY(f.dialogs.boxes().isEmpty());
}

void TestEmpresa::deleteAsks()
{
    FinanceFixture f;
    f.store.insert("empresa", {{"Empresa", "LOJA"}});
    TF_Empresa w(f.ctx);
    QVERIFY(showActive(w));
    // The No queued here answers the first delete question, so the row must survive that first
    // click.
    f.dialogs.answerNo();
    click(w, "btnDeletar");
    QCOMPARE(f.dialogs.lastText(), QStringLiteral("DESEJA EXCLUIR ESTE REGISTRO?"));
    QCOMPARE(f.dialogs.boxes().last().caption, QStringLiteral("Exclusão"));
    QCOMPARE(f.count("empresa"), 1);
    f.dialogs.answerYes();
    click(w, "btnDeletar");
    QCOMPARE(f.count("empresa"), 0);
    QCOMPARE(child<QLineEdit>(w, "EditNome")->text(), QString());
    // Nothing left: no question.
    click(w, "btnDeletar");
    // Two boxes in total show that the third click, made on an empty table, asked nothing.
    QCOMPARE(f.dialogs.boxes().size(), 2);
    QVERIFY(f.dialogs.unexpected().isEmpty());
}

void TestEmpresa::leavingAsks()
{
    FinanceFixture f;
    f.store.insert("empresa", {{"Empresa", "LOJA"}});
    TF_Empresa w(f.ctx);
    QVERIFY(showActive(w));
    typeInto(child<QLineEdit>(w, "EditNome"), "LOJA NOVA");
    // Cancel keeps the window open with the change pending; the No that follows closes it without
    // saving and leaves the table closed.
    f.dialogs.answerCancel();
    click(w, "btnSair");
    QVERIFY(w.isVisible());
    QCOMPARE(f.dialogs.lastText(), QStringLiteral("Deseja salvar as alterações?"));
    f.dialogs.answerNo();
    click(w, "btnSair");
    QVERIFY(!w.isVisible());
    QCOMPARE(f.sql("select Empresa from empresa").toString(), QStringLiteral("LOJA"));
    QVERIFY(!w.tabela()->isOpen());

    TF_Empresa w2(f.ctx);
    QVERIFY(showActive(w2));
    typeInto(child<QLineEdit>(w2, "EditNome"), "LOJA NOVA");
    // close() goes through the same save question as Sair, and Yes saves before the window goes
    // away.
    f.dialogs.answerYes();
    w2.close();
    QVERIFY(!w2.isVisible());
    QCOMPARE(f.sql("select Empresa from empresa").toString(), QStringLiteral("LOJA NOVA"));

    // Nothing changed: Sair closes without a word.
    TF_Empresa w3(f.ctx);
    QVERIFY(showActive(w3));
    // Cleared so that the check below sees only what Sair produced.
    f.dialogs.clear();
    click(w3, "btnSair");
    QVERIFY(!w3.isVisible());
    QVERIFY(f.dialogs.boxes().isEmpty());
}

void TestEmpresa::refusedSaveKeepsTheRow()
{
    FinanceFixture f;
    f.store.insert("empresa", {{"Empresa", "LOJA"}});
    TF_Empresa w(f.ctx);
    QVERIFY(showActive(w));
    typeInto(child<QLineEdit>(w, "EditCidade"), "SANTOS");
    // Dropping the table after the edit makes the save fail. The window must report one error and
    // stay in Edit, keeping the typed city and Salvar enabled.
    f.store.db().exec(QStringLiteral("drop table empresa"));
    click(w, "btnSalvar");
    QCOMPARE(f.dialogs.boxes().size(), 1);
    QCOMPARE(f.dialogs.boxes().first().function, QStringLiteral("error"));
    QCOMPARE(w.tabela()->state(), Table::State::Edit);
    QCOMPARE(child<QLineEdit>(w, "EditCidade")->text(), QStringLiteral("SANTOS"));
    QVERIFY(child<QPushButton>(w, "btnSalvar")->isEnabled());
    // Closing still asks about the unsaved change; No lets the window close without another save
    // attempt.
    f.dialogs.answerNo();
    w.close();
}

void TestEmpresa::keyboardOnly()
{
    FinanceFixture f;
    TF_Empresa w(f.ctx);
    QVERIFY(showActive(w));
    // The focus starts on the first box.
    const QList<QPair<const char *, QString>> passos = {{"EditNome", "Loja Quilon"},
                                                        {"EditCnpj", "12.345.678/0001-95"},
                                                        {"EditIE", "ISENTO"},
                                                        {"EditCep", "13010000"},
                                                        {"EditEndereco", "Rua A, 1"},
                                                        {"EditBairro", "Centro"},
                                                        {"EditCidade", "Campinas"},
                                                        {"ComboUF", "SP"},
                                                        {"EditSite", ""},
                                                        {"EditEmail", ""},
                                                        {"EditTelefone", "1932124567"},
                                                        {"EditTelefone2", ""},
                                                        {"EditTelefone3", ""}};
    for (const auto &[campo, texto] : passos) {
        QWidget *foco = QApplication::focusWidget();
        QCOMPARE(foco->objectName(), QString::fromLatin1(campo));
        // Masked boxes need Home for the same reason as in typeMasked.
        if (qobject_cast<MaskedEdit *>(foco))
            QTest::keyClick(foco, Qt::Key_Home);
        QTest::keyClicks(foco, texto);
        QTest::keyClick(foco, Qt::Key_Return);
    }
    // Enter reaches "Salvar", and Enter on it saves.
    QCOMPARE(QApplication::focusWidget(), child<QPushButton>(w, "btnSalvar"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(f.count("empresa"), 1);
    QCOMPARE(f.sql("select Empresa from empresa").toString(), QStringLiteral("Loja Quilon"));
    QCOMPARE(f.sql("select Cep from empresa").toString(), QStringLiteral("13010-000"));
    QCOMPARE(f.sql("select Uf from empresa").toString(), QStringLiteral("SP"));
    QCOMPARE(f.sql("select Telefone from empresa").toString(), QStringLiteral("(19)3212-4567"));
    QVERIFY(f.dialogs.boxes().isEmpty());
}

void TestEmpresa::openers()
{
    FinanceFixture f;
    struct Caso {
        void (*abre)(AppContext &, QWidget *);
        bool logo;
    };
    // abrirDadosEmpresa opens the window without the logo table and abrirEmpresa opens it with
    // that table. Both open it as a Tool window with its own table already open.
    for (const Caso &c : {Caso{&SettingsWindows::abrirDadosEmpresa, false},
                          Caso{&SettingsWindows::abrirEmpresa, true}}) {
        bool visto = false;
        // whenOpen runs the callback on the next TF_Empresa that appears, so the checks run while
        // the opener is still on the stack; Sair then lets it return.
        whenOpen<TF_Empresa>(nullptr, [&](TF_Empresa *w) {
            QVERIFY(w->tabela()->isOpen());
            QCOMPARE(w->logo() && w->logo()->isOpen(), c.logo);
            QVERIFY(w->windowFlags().testFlag(Qt::Tool));
            visto = true;
            click(*w, "btnSair");
        });
        c.abre(f.ctx, nullptr);
        // visto proves that the callback ran for this opener.
        QVERIFY(visto);
    }
}

void TestEmpresa::receiptsReadAChangedCompanyName()
{
    FinanceFixture f;
    f.store.insert("empresa", {{"Empresa", "LOJA VELHA"}, {"Cidade", "SANTOS"}});
    f.store.insert("cadastro", {{"Codigo", 1}, {"Reci", "ANA"}});
    TForm1 recibos(f.ctx);
    QVERIFY(showActive(recibos));
    QCOMPARE(importa(recibos), QStringLiteral("LOJA VELHA"));
    // Cancels the first import so the receipts window has no pending change when the company
    // window saves.
    QTest::mouseClick(child<QPushButton>(recibos, "btncancelar"), Qt::LeftButton);

    // The company window renames the shop while the receipts window is still open.
    {
        TF_Empresa empresa(f.ctx);
        QVERIFY(showActive(empresa));
        typeInto(child<QLineEdit>(empresa, "EditNome"), "LOJA NOVA");
        typeInto(child<QLineEdit>(empresa, "EditCidade"), "CAMPINAS");
        click(empresa, "btnSalvar");
        click(empresa, "btnSair");
    }
    // Reactivates the receipts window, since the company window took the focus.
    QVERIFY(showActive(recibos));
    QCOMPARE(importa(recibos), QStringLiteral("LOJA NOVA"));
    // The city comes from the same row as the name, so DBEdit4 shows the new one.
    QCOMPARE(child<QLineEdit>(recibos, "DBEdit4")->text(), QStringLiteral("CAMPINAS"));
    // PreviewRecorder keeps each preview that via2 produces, so the printed issuer can be read
    // back.
    PreviewRecorder previews(f.ctx);
    QTest::mouseClick(child<QPushButton>(recibos, "via2"), Qt::LeftButton);
    QCOMPARE(previews.last().texts("Emitente_Baixo"), QStringList{QStringLiteral("LOJA NOVA")});

    // And a receipts window opened afterwards.
    TForm1 outra(f.ctx);
    QVERIFY(showActive(outra));
    QCOMPARE(importa(outra), QStringLiteral("LOJA NOVA"));
    QVERIFY(f.dialogs.boxes().isEmpty());
}

void TestEmpresa::receiptsReadAnotherTerminalsChange()
{
    FinanceFixture f;
    f.store.insert("cadastro", {{"Codigo", 1}, {"Reci", "ANA"}});
    TForm1 recibos(f.ctx);
    QVERIFY(showActive(recibos));
    // Another terminal on the same store: its writes reach this program only through the file.
    Database outro(f.store.options());
    outro.open();
    {
        // The scope destroys the Table after the post, before the receipts window reads the row.
        Table empresa(outro, QStringLiteral("empresa"));
        empresa.open();
        empresa.append();
        empresa.setValue(QStringLiteral("Empresa"), QStringLiteral("LOJA VELHA"));
        empresa.post();
    }
    QCOMPARE(importa(recibos), QStringLiteral("LOJA VELHA"));
    QTest::mouseClick(child<QPushButton>(recibos, "btncancelar"), Qt::LeftButton);
    {
        Table empresa(outro, QStringLiteral("empresa"));
        empresa.open();
        // edit() works on the current row, which is the only row, inserted in the block above.
        empresa.edit();
        empresa.setValue(QStringLiteral("Empresa"), QStringLiteral("LOJA NOVA"));
        empresa.post();
    }
    QCOMPARE(importa(recibos), QStringLiteral("LOJA NOVA"));
    QVERIFY(f.dialogs.boxes().isEmpty());
}

// QTEST_MAIN creates the application object that the windows need.
QTEST_MAIN(TestEmpresa)
#include "test_empresa.moc"

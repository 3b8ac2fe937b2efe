/*
 * Qt Test cases that drive the payables window (Tfpagar) through simulated clicks, keys and queued
 * dialog answers, then check what it shows and what lands in the tbpagar table. Each case builds a
 * fresh FinanceFixture, seeds bills with conta(), opens the window through Janela, acts on it, and
 * compares widget texts, the table's codes, its index and state, the recorded message boxes and
 * SQL reads of the stored rows. Dialog answers must be queued before the click that raises the
 * dialog, in the order the questions come. The test date kHoje is 16/03/2026, as the stored
 * payment dates and the "atrazadas" field show.
 */
#include "ContasTeste.h"

#include "Formats.h"
#include "ListaNomes.h"
#include "Query.h"
#include "ReportPreviewer.h"
#include "Tfpagar.h"

#include <QCalendarWidget>
#include <QPushButton>
#include <QTabWidget>

// The payables window, driven as the operator drives it.
using namespace ContasTeste;

namespace
{

// Every seed, query and injected failure in these cases targets this one table.
const QString kTabela = QStringLiteral("tbpagar");

using Janela = JanelaDeContas<Tfpagar>;

// Bills for the filters: open and paid on different sides of 1930 and 1990, blank dates.
void contasDeFiltro(FinanceFixture &f)
{
    // The second field is stored in Fantasia and the last in Nome, as the queries in payAndRepeat
    // show; bill 7 has no due date at all.
    const QList<Conta> contas = {
        {1, "LUZ", QDate(2026, 3, 10), QVariant(), 100, "CEMIG"},
        {2, "AGUA", kHoje, QVariant(), 50.5, "COPASA"},
        {3, "ALUGUEL", QDate(2026, 3, 20), QDate(2026, 3, 18), 1200, "IMOBILIARIA"},
        {4, "LUZ", QDate(2026, 2, 10), QDate(1950, 1, 1), 90, "CEMIG"},
        {5, "LUZ", QDate(2026, 1, 10), QDate(1920, 1, 1), 80, "CEMIG"},
        {6, "TELEFONE", QDate(2026, 4, 5), QVariant(), 70, "D'ÁVILA"},
        {7, "SEM DATA", QVariant(), QVariant(), 10, "X"},
    };
    for (const Conta &c : contas)
        conta(f, kTabela, c);
}

// Switches the tab by setting the index directly rather than clicking; 0 is the main page and 1 is
// the search page.
void pagina(Tfpagar &w, int i)
{
    child<QTabWidget>(w, "PageControl1")->setCurrentIndex(i);
}

// Makes the next store writes to tbpagar fail as a full disk would.
void discoCheioNaInclusao(FinanceFixture &f)
{
    // The failure is tied to inserts only, so the update that marks a bill paid still succeeds
    // while the next-month copy is refused.
    f.store.failWrites("falha_copia", "BEFORE INSERT ON tbpagar", "disco cheio");
}

} // namespace

// Test slots over the payables window; each slot sets up its own fixture and window, so no state
// is carried from one slot to the next.
class TestPagar : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Installed once before every slot, so totals read "1.200,00" and dates "16/03/2026" in the
    // comparisons below.
    void initTestCase() { Formats::installBrazilianLocale(); }
    void opensAsTheMainWindowPreparesIt();
    void fitsTheScreen();
    void numbering();
    void saveChecksAndMessages();
    void payAndRepeat_data();
    void payAndRepeat();
    void repeatTwiceKeepsTheShortMonth();
    void repeatDeclinedOrWithoutDueDate();
    void copyThatCannotBeStored();
    void undoPaymentAndStatus();
    void findByCodeAndName();
    void firstPageFilters_data();
    void firstPageFilters();
    void rangeOnlyByOkAndEnter();
    void partialDateIsRefused();
    void searchFilters_data();
    void searchFilters();
    void sortChoiceKeepsTheFilter();
    void reminderShowsAndHidesItself();
    void pickLists();
    void calendar();
    void pageChanges();
    void listReport();
    void keyboardOnly();
};

// Checks the state the window opens in: the due-date index, the "Não Paga" filter with its label,
// the totals on both pages, today's date in "atrazadas" and a right-aligned value column.
void TestPagar::opensAsTheMainWindowPreparesIt()
{
    FinanceFixture f;
    contasDeFiltro(f);
    Janela j(f);
    QVERIFY(j.mostra());
    Tfpagar &w = j.w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Saídas do Caixa"));
    QCOMPARE(child<QTabWidget>(w, "PageControl1")->currentIndex(), 0);
    QVERIFY(child<QPushButton>(w, "btnnovo")->isVisible());
    QVERIFY(edit(w, "DBEdit3")->isEnabled());
    QCOMPARE(w.tabela()->indexName(), QStringLiteral("Bydataven"));
    // "Não Paga": open bills in due-date order, the blank date first.
    QCOMPARE(codes(w.tabela()), (QList<int>{7, 5, 4, 1, 2, 6}));
    QVERIFY(child<QRadioButton>(w, "rbNaoPaga")->isChecked());
    QVERIFY(child<QLabel>(w, "Label10")->isVisible());
    for (const char *l : {"Label9", "Label8", "L_filtro", "Label1"})
        QVERIFY(!child<QLabel>(w, l)->isVisible());
    QCOMPARE(text(w, "TotalRegistros"), QStringLiteral("6"));
    QCOMPARE(text(w, "Label23"), QStringLiteral("Total: 400,50"));
    QCOMPARE(text(w, "Panel9"), QStringLiteral("Total: 400,50"));
    QCOMPARE(child<MaskedEdit>(w, "atrazadas")->maskedText(), QStringLiteral("16/03/2026"));
    auto *g = child<QTableView>(w, "DBGrid2");
    // Column 5 of DBGrid2 is the value column; the test only checks that its alignment flags
    // include AlignRight.
    QVERIFY(g->model()->index(0, 5).data(Qt::TextAlignmentRole).value<int>() & Qt::AlignRight);
    QVERIFY(f.dialogs.boxes().isEmpty());
    QVERIFY(semSobras(f));
}

// With a bill due today, the reminder panel is visible, so the size check covers the window at its
// largest layout.
void TestPagar::fitsTheScreen()
{
    FinanceFixture f;
    conta(f, kTabela, {1, "HOJE", kHoje, QVariant(), 5});
    Janela j(f);
    QVERIFY(j.mostra());
    QVERIFY(child<QWidget>(j.w, "Paviso")->isVisible());
    // The window must fit a 1366x700 area both as laid out and by its minimum size hint.
    QVERIFY2(j.w.width() <= 1366 && j.w.height() <= 700,
             qPrintable(QStringLiteral("%1x%2").arg(j.w.width()).arg(j.w.height())));
    QVERIFY(j.w.minimumSizeHint().width() <= 1366 && j.w.minimumSizeHint().height() <= 700);
    // buttonsOutside is checked on both tab pages, since each page lays out its own buttons.
    for (int p : {0, 1}) {
        pagina(j.w, p);
        QCOMPARE(buttonsOutside(j.w), QStringList());
    }
    QVERIFY(semSobras(f));
}

// Codes are shown zero-padded to six digits: the highest code is 10, held by the hidden paid bill,
// so the next is 11, shown as "000011".
void TestPagar::numbering()
{
    FinanceFixture f;
    conta(f, kTabela, {5, "ABERTA", kHoje, QVariant(), 1});
    conta(f, kTabela, {10, "PAGA", kHoje, kHoje, 1});
    Janela j(f);
    QVERIFY(j.mostra());
    QCOMPARE(codes(j.w.tabela()), QList<int>{5});
    // Insert keeps the filter, but numbers after the highest code of the whole table: the
    // bills the filter hides hold numbers too.
    key(Qt::Key_Insert);
    QCOMPARE(edit(j.w, "EditCod_Cliente")->text(), QStringLiteral("000011"));
    // Both ways of starting a new bill put the focus on SaidaNome.
    QCOMPARE(QApplication::focusWidget(), child<QComboBox>(j.w, "SaidaNome"));
    click(j.w, "btncancelar");
    // "Nova Saída" shows every bill first.
    click(j.w, "btnnovo");
    QCOMPARE(edit(j.w, "EditCod_Cliente")->text(), QStringLiteral("000011"));
    QVERIFY(!j.w.tabela()->filtered());
    QCOMPARE(QApplication::focusWidget(), child<QComboBox>(j.w, "SaidaNome"));
    QVERIFY(f.dialogs.boxes().isEmpty());
    QVERIFY(semSobras(f));
}

// Walks the save checks in their order: the value is checked before the name, and each refusal
// moves the focus to the field at fault while the table stays in Insert.
void TestPagar::saveChecksAndMessages()
{
    FinanceFixture f;
    conta(f, kTabela, {1, "VELHA", kHoje.addDays(3), QVariant(), 10});
    Janela j(f);
    QVERIFY(j.mostra());
    click(j.w, "btnnovo");
    // Typed lowercase, stored as "CEMIG" in Nome; the Combo_Credor text "luz" likewise becomes
    // "LUZ" in Fantasia.
    QTest::keyClicks(QApplication::focusWidget(), "cemig");
    click(j.w, "btngravar");
    QCOMPARE(f.dialogs.lastText(), QStringLiteral("Valor da saída em branco. Preencha!"));
    QCOMPARE(f.dialogs.boxes().last().kind, Dialogs::Kind::Error);
    // DBEdit3 is the value field, the one the first message points at.
    QCOMPARE(QApplication::focusWidget(), edit(j.w, "DBEdit3"));
    QTest::keyClicks(QApplication::focusWidget(), "99,9");
    click(j.w, "btngravar");
    QCOMPARE(f.dialogs.lastText(), QStringLiteral("Preencha o Nome da Saída!"));
    // As designed, the focus goes to "Nome (Credor)".
    QCOMPARE(QApplication::focusWidget(), child<QComboBox>(j.w, "SaidaNome"));
    QCOMPARE(j.w.tabela()->state(), Table::State::Insert);
    typeCombo(j.w, "Combo_Credor", "luz");
    click(j.w, "btngravar");
    // An open bill: saved, no repeat question.
    QCOMPARE(f.dialogs.texts(),
             QStringList({"Valor da saída em branco. Preencha!", "Preencha o Nome da Saída!",
                          "Despesa Salva com sucesso!"}));
    // The new bill gets code 2, the old one's code plus one.
    QCOMPARE(f.count(kTabela), 2);
    QCOMPARE(f.sql("select Nome from tbpagar where Codigo = 2").toString(),
             QStringLiteral("CEMIG"));
    QCOMPARE(f.sql("select Fantasia from tbpagar where Codigo = 2").toString(),
             QStringLiteral("LUZ"));
    // After the post, the record count and the total of the view.
    QCOMPARE(text(j.w, "TotalRegistros"), QStringLiteral("2"));
    // 10 from the old bill plus 99,90 from the new one gives 109,90.
    QCOMPARE(text(j.w, "Label23"), QStringLiteral("Total: 109,90"));
    // Due today and open: the reminder shows itself.
    QVERIFY(child<QWidget>(j.w, "Paviso")->isVisible());
    // The new bill is due today without a date typed, and the reminder counts only it: 99,90, not
    // the bill due in three days.
    QCOMPARE(text(j.w, "Ltotal_aviso"), QStringLiteral("Total: 99,90"));
    QVERIFY(semSobras(f));
}

// Each row pairs a due date with the due date the copy must get: a day past the end of the next
// month falls back to its last day (31/01 gives 29/02 in 2024 and 28/02 in 2023), and December
// rolls into January of the next year.
void TestPagar::payAndRepeat_data()
{
    QTest::addColumn<QDate>("vencimento");
    QTest::addColumn<QDate>("copia");
    QTest::newRow("31/01 leap year") << QDate(2024, 1, 31) << QDate(2024, 2, 29);
    QTest::newRow("31/01") << QDate(2023, 1, 31) << QDate(2023, 2, 28);
    QTest::newRow("31/03") << QDate(2026, 3, 31) << QDate(2026, 4, 30);
    QTest::newRow("into the next year") << QDate(2009, 12, 15) << QDate(2010, 1, 15);
    QTest::newRow("today") << kHoje << QDate(2026, 4, 16);
}

// Pays bill 12 with two queued Yes answers (pay, then repeat) and checks the four messages, the
// paid date, the copy's fields and the view the window moves to.
void TestPagar::payAndRepeat()
{
    QFETCH(QDate, vencimento);
    QFETCH(QDate, copia);
    FinanceFixture f;
    // Codes above the bill's, hidden by the filter in force: the copy still follows them.
    conta(f, kTabela, {40, "PAGA ANTES", QDate(2026, 1, 1), QDate(2026, 1, 1), 1});
    conta(f, kTabela, {3, "ESTE MES", QDate(2026, 3, 25), QVariant(), 7});
    const qint64 id = conta(f, kTabela, {12, "INTERNET", vencimento, QVariant(), 89.9, "VIVO"});
    // Bank and instruction data are set on the original so the test can show they are not carried
    // over into the copy.
    f.store.db().exec(QStringLiteral("UPDATE tbpagar SET \"CodBanco\" = '341', \"Intrucao\" = "
                                     "'boleto' WHERE \"Chave\" = :c"),
                      {{"c", id}});
    Janela j(f);
    QVERIFY(j.mostra());
    QVERIFY(j.w.tabela()->locate(F::Codigo, 12));
    // The action button is labelled by the current bill's state: "Quitar Agora" for an open one.
    QCOMPARE(child<QPushButton>(j.w, "SpeedButton13")->text(), QStringLiteral("Quitar Agora"));
    QCOMPARE(text(j.w, "PgNpg"), QStringLiteral("Não Paga"));
    f.dialogs.answerYes(); // quitar
    f.dialogs.answerYes(); // repetir
    click(j.w, "SpeedButton13");
    QCOMPARE(f.dialogs.texts(),
             QStringList(
                 {"Deseja quitar essa conta? ", "Despesa Salva com sucesso!",
                  "Deseja Cadastrar Essa Conta para Mês Seguinte?",
                  "Conta cadastrada com sucesso! Vencimento para: " + Formats::date(copia) + "!"}));
    QCOMPARE(f.dialogs.boxes()[0].caption, QStringLiteral("Confirmação"));
    QCOMPARE(f.dialogs.boxes()[2].caption, QStringLiteral("Confirmação"));
    // The bill, paid today.
    QCOMPARE(f.sql("select DataPagamento from tbpagar where Codigo = 12").toString(),
             QStringLiteral("2026-03-16"));
    // The copy: the highest code of the whole table + 1, open, due a month later, issued
    // today, without the cheque data.
    QCOMPARE(f.count(kTabela), 4);
    QCOMPARE(f.sql("select count(*) from tbpagar where Codigo = 41").toInt(), 1);
    QCOMPARE(f.sql("select Fantasia from tbpagar where Codigo = 41").toString(),
             QStringLiteral("INTERNET"));
    QCOMPARE(f.sql("select Nome from tbpagar where Codigo = 41").toString(),
             QStringLiteral("VIVO"));
    QCOMPARE(f.sql("select Valordocumento from tbpagar where Codigo = 41").toDouble(), 89.9);
    QCOMPARE(f.sql("select DataVencimento from tbpagar where Codigo = 41").toString(),
             copia.toString(Qt::ISODate));
    QCOMPARE(f.sql("select DataEmissao from tbpagar where Codigo = 41").toString(),
             QStringLiteral("2026-03-16"));
    QVERIFY(f.sql("select DataPagamento from tbpagar where Codigo = 41").isNull());
    QVERIFY(f.sql("select CodBanco from tbpagar where Codigo = 41").isNull());
    QVERIFY(f.sql("select Intrucao from tbpagar where Codigo = 41").isNull());
    // The view: the open bills of the current month.
    QCOMPARE(j.w.tabela()->state(), Table::State::Browse);
    QVERIFY(child<QRadioButton>(j.w, "rbMesAtual")->isChecked());
    QCOMPARE(child<MaskedEdit>(j.w, "MaskEdit3")->maskedText(), QStringLiteral("01/03/2026"));
    QCOMPARE(child<MaskedEdit>(j.w, "MaskEdit5")->maskedText(), QStringLiteral("31/03/2026"));
    QCOMPARE(codes(j.w.tabela()), QList<int>{3});
    QVERIFY(semSobras(f));
}

// The second copy starts from the first copy's 28/02, not from the original day 31, so it lands on
// 28/03.
void TestPagar::repeatTwiceKeepsTheShortMonth()
{
    FinanceFixture f;
    conta(f, kTabela, {1, "ESCOLA", QDate(2023, 1, 31), QVariant(), 500});
    Janela j(f);
    QVERIFY(j.mostra());
    for (const QDate &esperada : {QDate(2023, 2, 28), QDate(2023, 3, 28)}) {
        // Switching to "Todas" shows paid bills too, so the newest copy, whose code equals the
        // record count (1, then 2), can be located.
        click(j.w, "rbTodas");
        QVERIFY(j.w.tabela()->locate(F::Codigo, j.w.tabela()->recordCount()));
        f.dialogs.answerYes();
        f.dialogs.answerYes();
        click(j.w, "SpeedButton13");
        QCOMPARE(f.dialogs.lastText(),
                 "Conta cadastrada com sucesso! Vencimento para: " + Formats::date(esperada) + "!");
    }
    QCOMPARE(f.sql("select DataVencimento from tbpagar where Codigo = 3").toString(),
             QStringLiteral("2023-03-28"));
    QVERIFY(semSobras(f));
}

// Two ways to pay without copying: a bill with no due date is paid and then refused with a
// message, and a bill whose repeat is answered No is paid alone.
void TestPagar::repeatDeclinedOrWithoutDueDate()
{
    FinanceFixture f;
    conta(f, kTabela, {1, "SEM VENCIMENTO", QVariant(), QVariant(), 30});
    conta(f, kTabela, {2, "RECUSADA", kHoje, QVariant(), 40});
    Janela j(f);
    QVERIFY(j.mostra());
    QVERIFY(j.w.tabela()->locate(F::Codigo, 1));
    f.dialogs.answerYes();
    click(j.w, "SpeedButton13");
    // The blank-date message comes after the save, so the payment is not rolled back.
    QCOMPARE(f.dialogs.texts(),
             QStringList({"Deseja quitar essa conta? ", "Despesa Salva com sucesso!",
                          "Data Vencimento em branco ou não cadastrada!"}));
    f.dialogs.clear();
    QVERIFY(j.w.tabela()->locate(F::Codigo, 2));
    f.dialogs.answerYes();
    f.dialogs.answerNo();
    click(j.w, "SpeedButton13");
    QCOMPARE(f.dialogs.texts(),
             QStringList({"Deseja quitar essa conta? ", "Despesa Salva com sucesso!",
                          "Deseja Cadastrar Essa Conta para Mês Seguinte?"}));
    // Still two rows, and both now carry today as their payment date.
    QCOMPARE(f.count(kTabela), 2);
    QCOMPARE(f.sql("select count(*) from tbpagar where DataPagamento = '2026-03-16'").toInt(), 2);
    // A paid bill asks to undo the payment; No changes nothing.
    f.dialogs.clear();
    click(j.w, "rbTodas");
    QVERIFY(j.w.tabela()->locate(F::Codigo, 2));
    f.dialogs.answerNo();
    click(j.w, "SpeedButton13");
    // The button on a paid bill asks to undo the payment instead of paying again.
    QCOMPARE(f.dialogs.texts(), QStringList{"Deseja Colocar essa conta como Não Paga? "});
    QCOMPARE(f.sql("select DataPagamento from tbpagar where Codigo = 2").toString(),
             QStringLiteral("2026-03-16"));
    QVERIFY(semSobras(f));
}

// Pays a bill while inserts fail: four boxes come up (pay question, saved, repeat question, the
// error) and no success message for the copy.
void TestPagar::copyThatCannotBeStored()
{
    FinanceFixture f;
    conta(f, kTabela, {1, "INTERNET", kHoje, QVariant(), 89.9, "VIVO"});
    Janela j(f);
    QVERIFY(j.mostra());
    discoCheioNaInclusao(f);
    f.dialogs.answerYes();
    f.dialogs.answerYes();
    click(j.w, "SpeedButton13");
    // The paid bill is kept; the copy is not made, and the operator is told so.
    QCOMPARE(f.dialogs.boxes().size(), 4);
    QCOMPARE(f.dialogs.boxes()[1].text, QStringLiteral("Despesa Salva com sucesso!"));
    const auto &aviso = f.dialogs.boxes().last();
    QVERIFY2(aviso.text.startsWith(QStringLiteral("A conta foi paga e gravada, mas a cópia para o "
                                                  "mês seguinte não foi feita: ")),
             qPrintable(aviso.text));
    // The store's failure text is passed on inside the error message.
    QVERIFY(aviso.text.contains(QStringLiteral("disco cheio")));
    QCOMPARE(aviso.kind, Dialogs::Kind::Error);
    QVERIFY(!f.dialogs.texts().join(' ').contains(QStringLiteral("Conta cadastrada")));
    QCOMPARE(f.count(kTabela), 1);
    QCOMPARE(f.sql("select DataPagamento from tbpagar").toString(), QStringLiteral("2026-03-16"));
    // No half-made copy left in the window either.
    QCOMPARE(j.w.tabela()->state(), Table::State::Browse);
    QVERIFY(!child<QPushButton>(j.w, "btngravar")->isEnabled());
    // No open bill can be found in the table, so no unsaved copy is left in the window's data.
    QVERIFY(!j.w.tabela()->locate(F::DataPagamento, QVariant()));
    // Leaving asks nothing: nothing is pending.
    j.w.close();
    QVERIFY(!j.w.isVisible());
    QVERIFY(semSobras(f));
}

// Bill 1 was paid on 01/03/2026, after 1990, so it counts as paid; due-date order puts it before
// bill 2.
void TestPagar::undoPaymentAndStatus()
{
    FinanceFixture f;
    conta(f, kTabela, {1, "PAGA", kHoje.addDays(2), QDate(2026, 3, 1), 10});
    conta(f, kTabela, {2, "ABERTA", kHoje.addDays(3), QVariant(), 20});
    Janela j(f);
    QVERIFY(j.mostra());
    click(j.w, "rbTodas");
    QCOMPARE(codes(j.w.tabela()), (QList<int>{1, 2}));
    QCOMPARE(text(j.w, "PgNpg"), QStringLiteral("Paga em"));
    QVERIFY(child<QLabel>(j.w, "DBText1")->isVisible());
    QCOMPARE(text(j.w, "DBText1"), QStringLiteral("01/03/2026"));
    QCOMPARE(child<QPushButton>(j.w, "SpeedButton13")->text(), QStringLiteral("Desfazer Pag."));
    // PageDown moves to the next bill and the status label, the paid-date label and the action
    // button follow the record.
    key(Qt::Key_PageDown);
    QCOMPARE(text(j.w, "PgNpg"), QStringLiteral("Não Paga"));
    QVERIFY(!child<QLabel>(j.w, "DBText1")->isVisible());
    QCOMPARE(child<QPushButton>(j.w, "SpeedButton13")->text(), QStringLiteral("Quitar Agora"));
    key(Qt::Key_PageUp);
    // One Yes clears the payment; only the question is shown, with no "saved" message, as the box
    // count of 1 shows.
    f.dialogs.answerYes();
    click(j.w, "SpeedButton13");
    QCOMPARE(f.dialogs.lastText(), QStringLiteral("Deseja Colocar essa conta como Não Paga? "));
    QCOMPARE(f.dialogs.boxes().last().caption, QStringLiteral("Confirmação"));
    QVERIFY(f.sql("select DataPagamento from tbpagar where Codigo = 1").isNull());
    QCOMPARE(j.w.tabela()->state(), Table::State::Browse);
    QCOMPARE(text(j.w, "PgNpg"), QStringLiteral("Não Paga"));
    QCOMPARE(child<QPushButton>(j.w, "SpeedButton13")->text(), QStringLiteral("Quitar Agora"));
    QCOMPARE(f.dialogs.boxes().size(), 1);
    QVERIFY(semSobras(f));
}

// Both searches take their text from a queued dialog answer; Label2 and F1 on the code field
// search by code, Label11 by name.
void TestPagar::findByCodeAndName()
{
    FinanceFixture f;
    contasDeFiltro(f);
    Janela j(f);
    QVERIFY(j.mostra());
    f.dialogs.answer(QStringLiteral("6"));
    clickLabel(j.w, "Label2");
    QCOMPARE(f.dialogs.boxes().last().caption, QStringLiteral("Localizar Documento"));
    QCOMPARE(j.w.tabela()->value(F::Codigo).toInt(), 6);
    f.dialogs.answer(QStringLiteral("3")); // paid: not in the view of open bills
    edit(j.w, "EditCod_Cliente")->setFocus();
    key(Qt::Key_F1);
    // Code 3 is paid, so the search only looks within the bills the current filter shows.
    QCOMPARE(f.dialogs.lastText(), QStringLiteral("Documento não localizado !!!"));
    f.dialogs.answer(QStringLiteral("AGUA"));
    clickLabel(j.w, "Label11");
    QCOMPARE(f.dialogs.boxes().last().caption, QStringLiteral("Localizar Saída"));
    QCOMPARE(j.w.tabela()->value(F::Codigo).toInt(), 2);
    QVERIFY(semSobras(f));
}

// Rows for the first page's radio filters: the radio to click, an optional range typed first, the
// codes expected in due-date order, the one label left visible and the total.
void TestPagar::firstPageFilters_data()
{
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("de");
    QTest::addColumn<QString>("ate");
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("total");
    QTest::newRow("Não Paga") << "rbNaoPaga"
                              << ""
                              << "" << QList<int>{7, 5, 4, 1, 2, 6} << "Label10"
                              << "Total: 400,50";
    QTest::newRow("Paga") << "rbPaga"
                          << ""
                          << "" << QList<int>{3} << "Label9"
                          << "Total: 1.200,00";
    // "Todas" shows all seven bills, the blank due date and April's included, so the typed March
    // range plays no part.
    QTest::newRow("Todas") << "rbTodas"
                           << "01/03/2026"
                           << "31/03/2026" << QList<int>{7, 5, 4, 1, 2, 3, 6} << "Label8"
                           << "Total: 1.600,50";
    // Open and due before today: the blank due date too, not today's.
    QTest::newRow("Vencidas") << "rbVencidas"
                              << ""
                              << "" << QList<int>{7, 5, 4, 1} << "Label1"
                              << "Total: 280,00";
    // Open and due within March 2026: bills 1 and 2, 100 + 50,50 = 150,50; it shows the same label
    // as "Não Paga".
    QTest::newRow("Mês Atual") << "rbMesAtual"
                               << ""
                               << "" << QList<int>{1, 2} << "Label10"
                               << "Total: 150,50";
    // The range narrows "Não Paga": 4 (10/02), 1 (10/03) and 2 (16/03, the last day kept) give 90
    // + 100 + 50,50 = 240,50; bill 7 with no date drops out.
    QTest::newRow("Não Paga in range") << "rbNaoPaga"
                                       << "01/02/2026"
                                       << "16/03/2026" << QList<int>{4, 1, 2} << "Label10"
                                       << "Total: 240,50";
}

void TestPagar::firstPageFilters()
{
    QFETCH(QString, radio);
    QFETCH(QString, de);
    QFETCH(QString, ate);
    QFETCH(QList<int>, codes);
    QFETCH(QString, label);
    QFETCH(QString, total);
    FinanceFixture f;
    contasDeFiltro(f);
    Janela j(f);
    QVERIFY(j.mostra());
    // The window opens on rbNaoPaga; clicking rbPaga first makes every row's own radio a change of
    // choice before the range is typed.
    click(j.w, "rbPaga");
    typeDate(j.w, "MaskEdit3", de);
    typeDate(j.w, "MaskEdit5", ate);
    click(j.w, qPrintable(radio));
    QCOMPARE(ContasTeste::codes(j.w.tabela()), codes);
    // Exactly one of the five status labels is visible, the one named in the row.
    for (const char *l : {"Label10", "Label9", "Label8", "L_filtro", "Label1"})
        QCOMPARE(child<QLabel>(j.w, l)->isVisible(), label == QLatin1String(l));
    QCOMPARE(text(j.w, "Label23"), total);
    QCOMPARE(text(j.w, "Panel9"), total);
    QCOMPARE(text(j.w, "TotalRegistros"), QString::number(codes.size()));
    QVERIFY(f.dialogs.boxes().isEmpty());
    QVERIFY(semSobras(f));
}

// Button1 applies the typed range on its own; the radio stays checked, its label stays on beside
// L_filtro, and the total is left as it was.
void TestPagar::rangeOnlyByOkAndEnter()
{
    FinanceFixture f;
    contasDeFiltro(f);
    Janela j(f);
    QVERIFY(j.mostra());
    click(j.w, "rbVencidas");
    const QString total = text(j.w, "Label23");
    typeDate(j.w, "MaskEdit3", "01/03/2026");
    typeDate(j.w, "MaskEdit5", "31/03/2026");
    click(j.w, "Button1");
    // The range alone, paid or not; no total; "Todas" shown, "Vencidas" as it was.
    QCOMPARE(codes(j.w.tabela()), (QList<int>{1, 2, 3}));
    QCOMPARE(text(j.w, "Label23"), total);
    QVERIFY(child<QLabel>(j.w, "L_filtro")->isVisible());
    QVERIFY(child<QLabel>(j.w, "Label1")->isVisible());
    for (const char *l : {"Label10", "Label9", "Label8"})
        QVERIFY(!child<QLabel>(j.w, l)->isVisible());
    QCOMPARE(QApplication::focusWidget(), edit(j.w, "MaskEdit3"));
    // Enter in "A:" does the same.
    click(j.w, "rbNaoPaga");
    // With the end date moved to 20/03, bill 3 is still in, the end date being inclusive.
    typeDate(j.w, "MaskEdit5", "20/03/2026");
    key(Qt::Key_Return);
    QCOMPARE(codes(j.w.tabela()), (QList<int>{1, 2, 3}));
    QVERIFY(child<QLabel>(j.w, "L_filtro")->isVisible());
    QVERIFY(!child<QLabel>(j.w, "Label10")->isVisible());
    edit(j.w, "MaskEdit5")->setFocus();
    // Escape in the "A:" field sends the focus back to the "De:" field.
    key(Qt::Key_Escape);
    QCOMPARE(QApplication::focusWidget(), edit(j.w, "MaskEdit3"));
    QVERIFY(f.dialogs.boxes().isEmpty());
    QVERIFY(semSobras(f));
}

// A date with a two-digit year is refused when a filter is chosen: a message names it, the view
// and the checked radio stay as they were, and Button1 then only adds a second message.
void TestPagar::partialDateIsRefused()
{
    FinanceFixture f;
    contasDeFiltro(f);
    Janela j(f);
    QVERIFY(j.mostra());
    typeDate(j.w, "MaskEdit3", "01/03/20");
    typeDate(j.w, "MaskEdit5", "31/03/2026");
    click(j.w, "rbPaga");
    QVERIFY(f.dialogs.lastText().startsWith(QStringLiteral("Filtro não aplicado: \"01/03/20")));
    QCOMPARE(codes(j.w.tabela()), (QList<int>{7, 5, 4, 1, 2, 6}));
    QVERIFY(child<QRadioButton>(j.w, "rbNaoPaga")->isChecked());
    QCOMPARE(text(j.w, "Label23"), QStringLiteral("Total: 400,50"));
    click(j.w, "Button1");
    QCOMPARE(f.dialogs.boxes().size(), 2);
    QCOMPARE(codes(j.w.tabela()), (QList<int>{7, 5, 4, 1, 2, 6}));
    QVERIFY(semSobras(f));
}

// Rows for the search page buttons: the button, the queued answer (empty when the button asks
// nothing), the prompt expected, the codes and the total.
void TestPagar::searchFilters_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<QString>("total");
    QTest::newRow("Pago") << "BtPago"
                          << ""
                          << "" << QList<int>{3} << "Total: 1.200,00";
    QTest::newRow("Não Pago") << "BtNaoPago"
                              << ""
                              << "" << QList<int>{7, 5, 4, 1, 2, 6} << "Total: 400,50";
    // The lowercase "luz" finds bills 5, 4 and 1: 80 + 90 + 100 = 270,00.
    QTest::newRow("Contas (Geral)")
        << "BtContasGeral"
        << "luz"
        << "Entre com o nome da conta" << QList<int>{5, 4, 1} << "Total: 270,00";
    // Paid for these two means after 01/01/1930: 1950 is paid, 1920 is not.
    QTest::newRow("Contas (Paga)")
        << "BtContasPaga"
        << "LUZ"
        << "Entre com o nome do cliente" << QList<int>{4} << "Total: 90,00";
    // Under the 1930 line, bill 5 (paid 1920) counts as open with bill 1: 80 + 100 = 180,00.
    QTest::newRow("Contas (Não Paga)")
        << "BtContasNaoPaga"
        << "LUZ"
        << "Entre com o nome do cliente" << QList<int>{5, 1} << "Total: 180,00";
    // The creditor search finds nothing for the lowercase spelling, while the stored spelling in
    // the next row finds bill 6.
    QTest::newRow("Credor (Geral)")
        << "BtCredorGeral"
        << "d'ávila"
        << "Entre com o nome do credor" << QList<int>{} << "Total: 0,00";
    QTest::newRow("Credor (Geral) as stored")
        << "BtCredorGeral"
        << "D'ÁVILA"
        << "Entre com o nome do credor" << QList<int>{6} << "Total: 70,00";
    // A trailing star finds nothing: it is not taken as a wildcard.
    QTest::newRow("Credor star") << "BtCredorGeral"
                                 << "CEM*"
                                 << "Entre com o nome do credor" << QList<int>{} << "Total: 0,00";
    QTest::newRow("Vencidas") << "BtVencidas"
                              << ""
                              << "" << QList<int>{7, 5, 4, 1} << "Total: 280,00";
    QTest::newRow("Todos") << "BtTodos"
                           << ""
                           << "" << QList<int>{7, 5, 4, 1, 2, 3, 6} << "Total: 1.600,50";
}

// Opens the search page first, since switching to it sets its own filter, then queues the answer
// only when the row has one.
void TestPagar::searchFilters()
{
    QFETCH(QString, button);
    QFETCH(QString, answer);
    QFETCH(QString, prompt);
    QFETCH(QList<int>, codes);
    QFETCH(QString, total);
    FinanceFixture f;
    contasDeFiltro(f);
    Janela j(f);
    QVERIFY(j.mostra());
    pagina(j.w, 1);
    if (!answer.isEmpty())
        f.dialogs.answer(answer);
    click(j.w, qPrintable(button));
    QCOMPARE(ContasTeste::codes(j.w.tabela()), codes);
    QCOMPARE(text(j.w, "Panel9"), total);
    QCOMPARE(text(j.w, "Label23"), total);
    if (!answer.isEmpty()) {
        QCOMPARE(f.dialogs.boxes().last().caption, QStringLiteral("Filtrar"));
        QCOMPARE(f.dialogs.boxes().last().text, prompt);
    }
    QVERIFY(semSobras(f));
}

// Choosing a sort order changes the index but keeps the "Não Pago" filter the search page sets: by
// name AGUA, the three LUZ bills, SEM DATA, TELEFONE; back by due date the blank date leads again.
void TestPagar::sortChoiceKeepsTheFilter()
{
    FinanceFixture f;
    contasDeFiltro(f);
    Janela j(f);
    QVERIFY(j.mostra());
    pagina(j.w, 1);
    click(j.w, "rbSaidaNome");
    QCOMPARE(j.w.tabela()->indexName(), QStringLiteral("byfantasia"));
    QCOMPARE(codes(j.w.tabela()), (QList<int>{2, 1, 4, 5, 7, 6}));
    click(j.w, "rbVencimento");
    QCOMPARE(j.w.tabela()->indexName(), QStringLiteral("Bydataven"));
    QCOMPARE(codes(j.w.tabela()), (QList<int>{7, 5, 4, 1, 2, 6}));
    QVERIFY(f.dialogs.boxes().isEmpty());
    QVERIFY(semSobras(f));
}

// The three windows share one fixture, so the bills seeded in each block are still there for the
// next.
void TestPagar::reminderShowsAndHidesItself()
{
    FinanceFixture f;
    {
        // Nothing due today: hidden.
        conta(f, kTabela, {1, "ONTEM", kHoje.addDays(-1), QVariant(), 5});
        Janela j(f);
        QVERIFY(j.mostra());
        QVERIFY(!child<QWidget>(j.w, "Paviso")->isVisible());
    }
    {
        // Due today, summing to 0,00: hidden, as the main window's.
        conta(f, kTabela, {2, "MAIS", kHoje, QVariant(), 10});
        conta(f, kTabela, {3, "MENOS", kHoje, QVariant(), -10});
        Janela j(f);
        QVERIFY(j.mostra());
        QVERIFY(!child<QWidget>(j.w, "Paviso")->isVisible());
        // The reminder's own table holds both bills due today even though the panel stays hidden
        // for their zero sum.
        QCOMPARE(j.w.lembrete()->tabela()->recordCount(), 2);
        // "M" shows it by hand.
        clickLabel(j.w, "Label7");
        QVERIFY(child<QWidget>(j.w, "Paviso")->isVisible());
    }
    // With the -10 bill deleted, only "MAIS" is due today and its sum is non-zero.
    f.store.db().exec(QStringLiteral("DELETE FROM tbpagar WHERE \"Codigo\" = 3"));
    Janela j(f);
    QVERIFY(j.mostra());
    auto *painel = child<QWidget>(j.w, "Paviso");
    QVERIFY(painel->isVisible());
    QCOMPARE(text(j.w, "TituloAviso"), QStringLiteral("Contas à vencer Hoje"));
    QCOMPARE(column(child<QTableView>(j.w, "DBGrid3"), 0), QStringList{"MAIS"});
    // The memo gives it room below.
    auto *memo = child<QWidget>(j.w, "MemoIntrucao");
    const int comPainel = memo->height();
    click(j.w, "BtnFecharLembrete");
    QVERIFY(!painel->isVisible());
    // The memo's growth is waited for with QTRY, since it need not happen at once when the panel
    // hides.
    QTRY_VERIFY(memo->height() > comPainel);
    // Paid and repeated: it hides itself (a declined repeat leaves it as it was).
    QVERIFY(j.w.tabela()->locate(F::Codigo, 2));
    clickLabel(j.w, "Label7");
    QVERIFY(painel->isVisible());
    f.dialogs.answerYes();
    f.dialogs.answerYes();
    click(j.w, "SpeedButton13");
    QVERIFY(!painel->isVisible());
    // Undone, then saved again: it shows itself.
    click(j.w, "rbTodas");
    QVERIFY(j.w.tabela()->locate(F::Codigo, 2));
    f.dialogs.answerYes();
    click(j.w, "SpeedButton13");
    QVERIFY(f.sql("select DataPagamento from tbpagar where Codigo = 2").isNull());
    // Typing in a field puts the bill back into editing so that btngravar can save it.
    typeInto(edit(j.w, "EditCodBanco"), "341");
    click(j.w, "btngravar");
    QVERIFY(painel->isVisible());
    // Only bill 2 is due today and open again: 10,00.
    QCOMPARE(text(j.w, "Ltotal_aviso"), QStringLiteral("Total: 10,00"));
    QVERIFY(semSobras(f));
}

// The pick lists and their save buttons depend on files in the program's folder; with none there,
// both save buttons stay hidden.
void TestPagar::pickLists()
{
    FinanceFixture f;
    const QString pasta = f.programDir.path();
    // The lists are the program's own files: the data folder's are not read.
    writeFile(f.store.folder() + "/lista_saida.txt", "CEMIG\n");
    {
        Janela j(f);
        QVERIFY(j.mostra());
        QVERIFY(!child<QPushButton>(j.w, "bt_salvar")->isVisible());
        QVERIFY(!child<QPushButton>(j.w, "BsalvarCredor")->isVisible());
    }
    writeFile(pasta + "/lista_saida.txt", "CEMIG\nCOPASA\n");
    writeFile(pasta + "/lista_credor.txt", "LUZ\n");
    Janela j(f);
    QVERIFY(j.mostra());
    auto *saida = child<QComboBox>(j.w, "SaidaNome");
    auto *credor = child<QComboBox>(j.w, "Combo_Credor");
    QCOMPARE(ListaNomes::itens(saida), (QStringList{"CEMIG", "COPASA"}));
    QCOMPARE(ListaNomes::itens(credor), QStringList{"LUZ"});
    click(j.w, "btnnovo");
    // Another terminal adds a name: the lists are read again when the table's state changes.
    writeFile(pasta + "/lista_saida.txt", "CEMIG\nCOPASA\nVIVO\n");
    click(j.w, "btncancelar");
    QCOMPARE(ListaNomes::itens(saida).size(), 3);
    click(j.w, "btnnovo");
    credor->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Down);
    QCOMPARE(credor->currentText(), QStringLiteral("LUZ"));
    click(j.w, "BsalvarCredor");
    // A name already in the list is refused with a message and its save button is disabled.
    QCOMPARE(f.dialogs.lastText(), QStringLiteral("Credor já está incluso na lista!"));
    QVERIFY(!child<QPushButton>(j.w, "BsalvarCredor")->isEnabled());
    typeCombo(j.w, "SaidaNome", "sabesp");
    QVERIFY(child<QPushButton>(j.w, "bt_salvar")->isEnabled());
    f.dialogs.answerYes();
    click(j.w, "bt_salvar");
    QCOMPARE(f.dialogs.boxes().last().caption, QStringLiteral("Registro"));
    // The new name is appended in upper case after the names read earlier and becomes the selected
    // value and the bill's Nome.
    QCOMPARE(readFile(pasta + "/lista_saida.txt"), QByteArray("CEMIG\nCOPASA\nVIVO\nSABESP\n"));
    QCOMPARE(saida->currentText(), QStringLiteral("SABESP"));
    QCOMPARE(j.w.tabela()->value(F::Nome).toString(), QStringLiteral("SABESP"));
    // The other button keeps its own state.
    QVERIFY(!child<QPushButton>(j.w, "bt_salvar")->isEnabled());
    saida->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Up);
    key(Qt::Key_Down);
    QCOMPARE(saida->currentText(), QStringLiteral("SABESP"));
    click(j.w, "bt_salvar");
    QCOMPARE(f.dialogs.lastText(), QStringLiteral("Saída já está incluso na lista!"));
    // The switch gone: the buttons hide themselves when pressed.
    QFile::remove(pasta + "/lista_saida.txt");
    typeCombo(j.w, "Combo_Credor", "agua");
    click(j.w, "BsalvarCredor");
    QVERIFY(!child<QPushButton>(j.w, "BsalvarCredor")->isVisible());
    QVERIFY(!child<QPushButton>(j.w, "bt_salvar")->isVisible());
    QVERIFY(semSobras(f));
}

// The calendar button toggles the panel and its tooltip; the first tooltip text differs from the
// one shown after hiding, and the panel opens on today's month.
void TestPagar::calendar()
{
    FinanceFixture f;
    Janela j(f);
    QVERIFY(j.mostra());
    auto *painel = child<QWidget>(j.w, "PCalendario");
    auto *botao = child<QPushButton>(j.w, "calendario");
    QVERIFY(!painel->isVisible());
    QCOMPARE(botao->toolTip(), QStringLiteral("Calendário Ativar!"));
    click(j.w, "calendario");
    QVERIFY(painel->isVisible());
    QCOMPARE(botao->toolTip(), QStringLiteral("Desativar Calendário"));
    auto *cal = child<QCalendarWidget>(j.w, "Calendario1");
    QCOMPARE(cal->monthShown(), 3);
    QCOMPARE(cal->yearShown(), 2026);
    QCOMPARE(cal->selectionMode(), QCalendarWidget::NoSelection);
    click(j.w, "calendario");
    QVERIFY(!painel->isVisible());
    QCOMPARE(botao->toolTip(), QStringLiteral("Ativar Calendário"));
    click(j.w, "calendario");
    // Clicking Label17 hides the panel, and so does leaving the page and coming back.
    clickLabel(j.w, "Label17");
    QVERIFY(!painel->isVisible());
    click(j.w, "calendario");
    pagina(j.w, 1);
    pagina(j.w, 0);
    QVERIFY(!painel->isVisible());
    QVERIFY(f.dialogs.boxes().isEmpty());
    QVERIFY(semSobras(f));
}

// Each page sets its own filter when shown: the search page "Não Pago", the main page "Todas",
// whatever radio was chosen before.
void TestPagar::pageChanges()
{
    FinanceFixture f;
    contasDeFiltro(f);
    Janela j(f);
    QVERIFY(j.mostra());
    click(j.w, "rbPaga");
    pagina(j.w, 1);
    // "Não Pago" and no key preview.
    QCOMPARE(codes(j.w.tabela()), (QList<int>{7, 5, 4, 1, 2, 6}));
    QCOMPARE(text(j.w, "Panel9"), QStringLiteral("Total: 400,50"));
    child<QWidget>(j.w, "BtPago")->setFocus();
    // On the search page Enter leaves the focus where it is; on the main page it moves to the next
    // field.
    key(Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(j.w, "BtPago"));
    pagina(j.w, 0);
    // "Todas", and Enter moves the focus again.
    QCOMPARE(j.w.tabela()->recordCount(), 7);
    QVERIFY(child<QLabel>(j.w, "Label8")->isVisible());
    edit(j.w, "EditCod_Cliente")->setFocus();
    key(Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), edit(j.w, "EditData_Emissao"));
    // "Pesquisar" shows the search page with "Todos", not the page's own "Não Pago".
    click(j.w, "rbPaga");
    // SpeedButton7 opens the search page with every bill rather than its usual "Não Pago" view.
    click(j.w, "SpeedButton7");
    QCOMPARE(child<QTabWidget>(j.w, "PageControl1")->currentIndex(), 1);
    QCOMPARE(j.w.tabela()->recordCount(), 7);
    QCOMPARE(text(j.w, "Panel9"), QStringLiteral("Total: 1.600,50"));
    QVERIFY(f.dialogs.boxes().isEmpty());
    QVERIFY(semSobras(f));
}

// Seventy bills with values 0,1 to 7,0 give a sum of 0,1 × (1 + … + 70) = 0,1 × 2485 = 248,50, and
// fill at least two A4 pages in millimetres.
void TestPagar::listReport()
{
    FinanceFixture f;
    for (int i = 1; i <= 70; ++i)
        conta(f, kTabela,
              {i, QStringLiteral("CONTA %1").arg(i), kHoje.addDays(i), QVariant(), 0.1 * i,
               QStringLiteral("CREDOR %1").arg(i)});
    PreviewRecorder previews(f.ctx);
    Janela j(f);
    QVERIFY(j.mostra());
    pagina(j.w, 1);
    click(j.w, "BtImprimir");
    QCOMPARE(previews.count(), 1);
    const Document &d = previews.last();
    QCOMPARE(d.page.size(), QSizeF(210, 297)); // A4 portrait
    QVERIFY(previews.previews().last().options.maximized);
    QCOMPARE(previews.previews().last().options.zoom, PreviewOptions::Zoom::FitWidth);
    QCOMPARE(d.texts("lblTitulo"), QStringList{"SAÍDAS"});
    QCOMPARE(d.texts("titEmissao") + d.texts("titSaida") + d.texts("titCredor") +
                 d.texts("titVencimento") + d.texts("titPagamento") + d.texts("titValor"),
             (QStringList{"Emissão", "Saída", "Credor", "Dt Venc.", "Data Pag", "Valor"}));
    QCOMPARE(d.texts("fldSaida").size(), 70);
    QCOMPARE(d.texts("fldSaida").first(), QStringLiteral("CONTA 1"));
    QCOMPARE(d.find("fldValor").first()->align & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    QCOMPARE(d.texts("sumValor"), QStringList{"248,50"});
    // The fixed picture at the foot of every page.
    QVERIFY(d.pageCount() >= 2);
    // Every page must carry the footer image, inside the page and below 250 mm.
    for (const DocPage &p : d.pages) {
        const DocItem *img = p.first(QStringLiteral("imgRodape"));
        QVERIFY(img && !img->image.isNull());
        QVERIFY(img->rect.bottom() <= 297);
        QVERIFY(img->rect.top() > 250);
    }
    QVERIFY(f.dialogs.boxes().isEmpty());
    QVERIFY(semSobras(f));
}

// Creates, saves and filters a bill by keyboard alone: mnemonics, Enter moving from field to
// field, the date typed digit by digit from Home, then F2 and Tab to the radio buttons.
void TestPagar::keyboardOnly()
{
    FinanceFixture f;
    conta(f, kTabela, {1, "ALUGUEL", kHoje.addDays(-5), QVariant(), 900, "IMOBILIARIA"});
    Janela j(f);
    QVERIFY(j.mostra());
    // Alt+N: a new bill, the focus on its creditor.
    QVERIFY(mnemonic(j.w, Qt::Key_N, "btnnovo"));
    QCOMPARE(QApplication::focusWidget(), child<QComboBox>(j.w, "SaidaNome"));
    QTest::keyClicks(QApplication::focusWidget(), "cemig");
    key(Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), child<QComboBox>(j.w, "Combo_Credor"));
    QTest::keyClicks(QApplication::focusWidget(), "luz");
    key(Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), edit(j.w, "EditData_Vencimento"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
    QTest::keyClicks(QApplication::focusWidget(), "10042026");
    key(Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), edit(j.w, "DBEdit3"));
    QTest::keyClicks(QApplication::focusWidget(), "187,35");
    QVERIFY(mnemonic(j.w, Qt::Key_G, "btngravar"));
    QCOMPARE(f.dialogs.texts(), QStringList{"Despesa Salva com sucesso!"});
    QCOMPARE(f.sql("select Nome from tbpagar where Codigo = 2").toString(),
             QStringLiteral("CEMIG"));
    QCOMPARE(f.sql("select Fantasia from tbpagar where Codigo = 2").toString(),
             QStringLiteral("LUZ"));
    QCOMPARE(f.sql("select DataVencimento from tbpagar where Codigo = 2").toString(),
             QStringLiteral("2026-04-10"));
    QCOMPARE(f.sql("select Valordocumento from tbpagar where Codigo = 2").toDouble(), 187.35);
    // The filter: F2 to the search box, Tab on to the radio buttons, the arrow down to
    // "Vencidas".
    key(Qt::Key_F2);
    QCOMPARE(QApplication::focusWidget(), edit(j.w, "Edit1"));
    // Tabs on until a radio button gets the focus, at most eight times, so the test does not hang
    // if none ever does.
    for (int i = 0; i < 8 && !qobject_cast<QRadioButton *>(QApplication::focusWidget()); ++i)
        key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), child<QRadioButton>(j.w, "rbNaoPaga"));
    key(Qt::Key_Down);
    QVERIFY(child<QRadioButton>(j.w, "rbVencidas")->isChecked());
    // Only bill 1, due five days ago, is overdue; the new bill is due in April, so the total is
    // 900,00.
    QCOMPARE(codes(j.w.tabela()), QList<int>{1});
    QCOMPARE(text(j.w, "Label23"), QStringLiteral("Total: 900,00"));
    QVERIFY(semSobras(f));
}

// Builds the main() that creates the application and runs every slot of TestPagar.
QTEST_MAIN(TestPagar)
#include "test_pagar.moc"

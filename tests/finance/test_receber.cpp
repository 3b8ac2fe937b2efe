/*
 * Drives the receivables window (Tfreceber) as an operator would, through a FinanceFixture. Each
 * test seeds the tbreceber table with conta(), opens the window through JanelaDeContas, then
 * clicks, types and presses keys. It then checks the widgets, the rows read back through f.sql and
 * f.count, and the message boxes that f.dialogs records. Answers to confirmations and prompts are
 * queued on f.dialogs before the click that raises them. The fixture's today shows as 16/03/2026,
 * and the date checks depend on that.
 */
#include "ContasTeste.h"

#include "Formats.h"
#include "ListaNomes.h"
#include "ReportPreviewer.h"
#include "TForm1.h"
#include "Tfreceber.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>

// The receivables window, driven as the operator drives it.
using namespace ContasTeste;

namespace
{

// Every seeded row, count and raw SQL check in these tests targets this one table.
const QString kTabela = QStringLiteral("tbreceber");

using Janela = JanelaDeContas<Tfreceber>;

// Entries for the filters: open, paid on different sides of 1900 and 1990, blank dates.
void entradasDeFiltro(FinanceFixture &f)
{
    // Fields run: code, entry name, the date that ranges and the reminder filter on, payment date,
    // amount, creditor and payment form. The names differ by case, accent, apostrophe and wildcard
    // characters, so the exact-match and capitalisation rules can be told apart. The eight amounts
    // sum to 363,60, the unfiltered total the search page shows.
    const QList<Conta> contas = {
        {1, "ANA", QDate(2026, 3, 10), QVariant(), 10.10, "CLIENTE A", "DINHEIRO"},
        {2, "ANA", QDate(2026, 3, 16), QDate(2026, 3, 16), 20.20, "CLIENTE A", "CARTAO"},
        {3, "BRUNO", QDate(2026, 3, 20), QDate(1950, 6, 1), 30.30, "CLIENTE B", "DINHEIRO"},
        {4, "D'ÁGUA", QDate(2026, 4, 1), QVariant(), 40.40, "CLIENTE C", "CHEQUE"},
        {5, "AB*", QVariant(), QVariant(), 50.50, "CLIENTE D", "50%"},
        {6, "AB", QDate(2026, 3, 16), QVariant(), 60.60, "CLIENTE E", "DINHEIRO"},
        {7, "josé", QDate(2026, 2, 1), QDate(2026, 2, 2), 70.70, "CLIENTE F", "PIX"},
        {8, "JOSé", QDate(2026, 2, 1), QVariant(), 80.80, "CLIENTE G", "PIX"},
    };
    // Each row is seeded through conta() before any window is opened in the tests that use this
    // helper.
    for (const Conta &c : contas)
        conta(f, kTabela, c);
}

} // namespace

// Each test slot builds its own FinanceFixture and window, so nothing carries from one test to the
// next except the locale set once in initTestCase.
class TestReceber : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Money and dates are compared as Brazilian text (1.234,56 and dd/MM/yyyy), so the locale must
    // be installed before the first window is built.
    void initTestCase() { Formats::installBrazilianLocale(); }
    void opensAsTheMainWindowPreparesIt();
    void fitsTheScreen();
    void numbering_data();
    void numbering();
    void saveChecksAndMessages();
    void amounts_data();
    void amounts();
    void longNamesAreCut();
    void impossibleDueDate();
    void cancelAndDelete();
    void receiptDate();
    void findByCodeAndName();
    void incrementalSearch();
    void firstPageFilters_data();
    void firstPageFilters();
    void rangeByEnterAndState();
    void partialDatesAreRefused_data();
    void partialDatesAreRefused();
    void searchFilters_data();
    void searchFilters();
    void totalIsExactMoney();
    void pageChanges();
    void reminder();
    void pickListsOff();
    void pickLists();
    void listReport();
    void receipt();
    void leavingAsks();
    void keyboardOnly();
};

void TestReceber::opensAsTheMainWindowPreparesIt()
{
    FinanceFixture f;
    // One row, so both grids have a row 0 whose money column can be asked for its alignment.
    conta(f, kTabela, {1, "ANA", kHoje, QVariant(), 10});
    Janela j(f);
    QVERIFY(j.mostra());
    Tfreceber &w = j.w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Entradas do Caixa"));
    QCOMPARE(child<QTabWidget>(w, "PageControl1")->currentWidget()->objectName(),
             QStringLiteral("TabSheet1"));
    QVERIFY(child<QPushButton>(w, "btnnovo")->isVisible());
    QVERIFY(edit(w, "EditValor_Titulo")->isEnabled());
    QVERIFY(child<QPushButton>(w, "Recibo")->isEnabled());
    QVERIFY(!child<QPushButton>(w, "btngravar")->isEnabled());
    QVERIFY(!child<QPushButton>(w, "btncancelar")->isEnabled());
    QVERIFY(w.tabela()->isOpen() && w.lembrete()->tabela()->isOpen());
    // No index is in force on opening; numbering switches to ByCodigo and the incremental search
    // to byfantasia only later.
    QVERIFY(w.tabela()->indexName().isEmpty());
    QVERIFY(child<QLabel>(w, "L_todas")->isVisible());
    // MaskEdit4 starts out holding the fixture's today.
    QCOMPARE(child<MaskedEdit>(w, "MaskEdit4")->maskedText(), QStringLiteral("16/03/2026"));
    // Money to the right, in every grid.
    for (const char *g : {"DBGrid1", "DBGrid2"}) {
        auto *v = child<QTableView>(w, g);
        // The last column is taken as the money column in both grids.
        const int c = v->model()->columnCount() - 1;
        QVERIFY(v->model()->index(0, c).data(Qt::TextAlignmentRole).value<int>() & Qt::AlignRight);
    }
    // Opening must raise no message box at all.
    QVERIFY(f.dialogs.boxes().isEmpty());
    QVERIFY(semSobras(f));
}

void TestReceber::fitsTheScreen()
{
    FinanceFixture f;
    Janela j(f);
    QVERIFY(j.mostra());
    // The window's own size and what its layout needs both fit 1366 by 768 with room for a
    // title bar and a task bar.
    QVERIFY2(j.w.width() <= 1366 && j.w.height() <= 700,
             qPrintable(QStringLiteral("%1x%2").arg(j.w.width()).arg(j.w.height())));
    // Checking minimumSizeHint as well catches a layout that would grow the window past the screen
    // once shown.
    QVERIFY(j.w.minimumSizeHint().width() <= 1366 && j.w.minimumSizeHint().height() <= 700);
    for (const char *pagina : {"TabSheet1", "TabSheet2"}) {
        child<QTabWidget>(j.w, "PageControl1")->setCurrentWidget(child<QWidget>(j.w, pagina));
        // buttonsOutside must come back empty for the page shown, so each tab page is checked in
        // turn.
        QCOMPARE(buttonsOutside(j.w), QStringList());
    }
    // Columns sized from the fields: a name column is wider than a date column.
    auto *g = child<QTableView>(j.w, "DBGrid2");
    QVERIFY(g->columnWidth(2) > g->columnWidth(0));
    QVERIFY(semSobras(f));
}

void TestReceber::numbering_data()
{
    QTest::addColumn<QList<int>>("open");
    QTest::addColumn<QList<int>>("paid");
    QTest::addColumn<bool>("onlyOpen"); // "Não Paga" in force before "Nova Entrada"
    QTest::addColumn<int>("expected");
    QTest::newRow("empty table") << QList<int>{} << QList<int>{} << false << 1;
    QTest::newRow("after 3, 1, 2") << QList<int>{3, 1, 2} << QList<int>{} << false << 4;
    // Paid rows count too: the open 1200 beats the paid 7, so the next code is 1201.
    QTest::newRow("after a sale's number") << QList<int>{1200} << QList<int>{7} << false << 1201;
    // The highest code of the whole table: the rows a filter hides hold numbers too.
    QTest::newRow("view filtered") << QList<int>{5} << QList<int>{10} << true << 11;
    // With Não Paga in force and no open rows, the view is empty, yet the paid code 10 still
    // yields 11.
    QTest::newRow("view empty") << QList<int>{} << QList<int>{10} << true << 11;
}

void TestReceber::numbering()
{
    QFETCH(QList<int>, open);
    QFETCH(QList<int>, paid);
    QFETCH(bool, onlyOpen);
    QFETCH(int, expected);
    FinanceFixture f;
    for (int c : open)
        conta(f, kTabela, {c, "X", kHoje.addDays(c), QVariant(), 1});
    for (int c : paid)
        conta(f, kTabela, {c, "Y", kHoje.addDays(c), kHoje, 1});
    Janela j(f);
    QVERIFY(j.mostra());
    // Não Paga is chosen before Nova Entrada, so the view can hide the paid rows while numbering
    // still counts them.
    if (onlyOpen)
        click(j.w, "rbNaoPaga");
    click(j.w, "btnnovo");
    QCOMPARE(j.w.tabela()->state(), Table::State::Insert);
    // The ByCodigo index is expected only when the view had rows. For an empty view the index name
    // stays empty, as in the "view empty" row, where only the paid 10 exists.
    const bool vistaVazia = open.isEmpty() && (onlyOpen || paid.isEmpty());
    QCOMPARE(j.w.tabela()->indexName(), vistaVazia ? QString() : QStringLiteral("ByCodigo"));
    // The new code is shown zero-padded to six digits: 11 becomes 000011, 1201 becomes 001201.
    QCOMPARE(edit(j.w, "EditCod_Cliente")->text(),
             QStringLiteral("%1").arg(expected, 6, 10, QLatin1Char('0')));
    QCOMPARE(child<MaskedEdit>(j.w, "EditData_Emissao")->maskedText(),
             QStringLiteral("16/03/2026"));
    QCOMPARE(child<MaskedEdit>(j.w, "EditData_Vencimento")->maskedText(),
             QStringLiteral("16/03/2026"));
    // After Nova Entrada the focus sits in the name combo, ready for typing.
    QCOMPARE(QApplication::focusWidget(), child<QComboBox>(j.w, "DBComNome"));
    QVERIFY(child<QPushButton>(j.w, "btngravar")->isEnabled());
    QVERIFY(child<QPushButton>(j.w, "btncancelar")->isEnabled());
    // Nothing is stored until Gravar.
    QCOMPARE(f.count(kTabela), open.size() + paid.size());
    QVERIFY(f.dialogs.boxes().isEmpty());
    QVERIFY(semSobras(f));
}

void TestReceber::saveChecksAndMessages()
{
    FinanceFixture f;
    Janela j(f);
    QVERIFY(j.mostra());
    click(j.w, "btnnovo");
    // Validation checks the name first, then the amount. Each failure shows an error box, moves
    // the focus to the field at fault and keeps the insert open without writing.
    click(j.w, "btngravar");
    QCOMPARE(f.dialogs.lastText(), QStringLiteral("Preencha o nome da entrada!"));
    QCOMPARE(f.dialogs.boxes().last().kind, Dialogs::Kind::Error);
    QCOMPARE(QApplication::focusWidget(), child<QComboBox>(j.w, "DBComNome"));
    QCOMPARE(j.w.tabela()->state(), Table::State::Insert);
    // Typed in small letters, stored in capitals, as the Fantasia and Nome checks below show.
    QTest::keyClicks(QApplication::focusWidget(), "aluguel sala");
    click(j.w, "btngravar");
    QCOMPARE(f.dialogs.lastText(), QStringLiteral("Preencha o valor da entrada!"));
    QCOMPARE(QApplication::focusWidget(), edit(j.w, "EditValor_Titulo"));
    QCOMPARE(j.w.tabela()->state(), Table::State::Insert);
    QCOMPARE(f.count(kTabela), 0);
    QTest::keyClicks(QApplication::focusWidget(), "1500");
    typeCombo(j.w, "DBComCredor", "maria");
    click(j.w, "btngravar");
    QCOMPARE(f.dialogs.lastText(), QStringLiteral("Despesa Salva com sucesso!"));
    QCOMPARE(f.dialogs.boxes().last().kind, Dialogs::Kind::Information);
    QCOMPARE(f.count(kTabela), 1);
    QCOMPARE(f.sql("select Fantasia from tbreceber").toString(), QStringLiteral("ALUGUEL SALA"));
    QCOMPARE(f.sql("select Nome from tbreceber").toString(), QStringLiteral("MARIA"));
    QCOMPARE(f.sql("select Valordocumento from tbreceber").toDouble(), 1500.0);
    // The first code in an empty table is 1.
    QCOMPARE(f.sql("select Codigo from tbreceber").toInt(), 1);
    QCOMPARE(f.sql("select DataEmissao from tbreceber").toString(), QStringLiteral("2026-03-16"));
    QCOMPARE(f.sql("select DataVencimento from tbreceber").toString(),
             QStringLiteral("2026-03-16"));
    // A new entry is stored open, with no payment date.
    QVERIFY(f.sql("select DataPagamento from tbreceber").isNull());
    QVERIFY(!child<QPushButton>(j.w, "btngravar")->isEnabled());
    QVERIFY(!child<QPushButton>(j.w, "btncancelar")->isEnabled());
    // Saved due today and open: in the reminder at once.
    QCOMPARE(j.w.lembrete()->tabela()->recordCount(), 1);
    // 1500 typed is shown in the reminder total as 1.500,00.
    QCOMPARE(text(j.w, "Ltotal_aviso"), QStringLiteral("Total: 1.500,00"));
    // Exactly these three boxes, in this order: a successful save raises no extra confirmation.
    QCOMPARE(f.dialogs.texts(),
             QStringList({"Preencha o nome da entrada!", "Preencha o valor da entrada!",
                          "Despesa Salva com sucesso!"}));
    QVERIFY(semSobras(f));
}

void TestReceber::amounts_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("stored"); // null: nothing stored
    QTest::addColumn<QString>("box");     // the last box shown
    // Thousands dots are dropped and the comma is the decimal mark, so 1.234,56 stores 1234.56.
    QTest::newRow("thousands and comma")
        << "1.234,56" << QVariant(1234.56) << "Despesa Salva com sucesso!";
    // Letters cannot be typed into the amount.
    QTest::newRow("letters") << "12a,5b" << QVariant(12.5) << "Despesa Salva com sucesso!";
    // Every character is refused, so the field stays empty, the amount check fires and nothing is
    // written.
    QTest::newRow("only letters") << "abc" << QVariant() << "Preencha o valor da entrada!";
    // A negative amount is kept as typed (a correction), and counts in the totals.
    QTest::newRow("negative") << "-5,25" << QVariant(-5.25) << "Despesa Salva com sucesso!";
    // A point alone is not taken as a decimal mark: the field conversion rejects 12.5 and the row
    // stays unsaved.
    QTest::newRow("point as decimal mark")
        << "12.5" << QVariant()
        << "Valor inválido para o campo 'Valordocumento': \"12.5\" não é um número válido";
}

void TestReceber::amounts()
{
    QFETCH(QString, typed);
    QFETCH(QVariant, stored);
    QFETCH(QString, box);
    FinanceFixture f;
    Janela j(f);
    QVERIFY(j.mostra());
    click(j.w, "btnnovo");
    // After Nova Entrada the focus is already in the name combo, so the name goes there.
    QTest::keyClicks(QApplication::focusWidget(), "venda");
    typeInto(edit(j.w, "EditValor_Titulo"), typed);
    click(j.w, "btngravar");
    // Only the start of the last box is compared, because the conversion error carries more text
    // after the quoted value.
    QVERIFY2(f.dialogs.lastText().startsWith(box), qPrintable(f.dialogs.lastText()));
    // A null expectation means the save was refused: no row, and the table still editing.
    if (stored.isNull()) {
        QCOMPARE(f.count(kTabela), 0);
        QVERIFY(j.w.tabela()->isEditing());
    } else {
        QCOMPARE(f.count(kTabela), 1);
        QCOMPARE(f.sql("select Valordocumento from tbreceber").toDouble(), stored.toDouble());
    }
    QVERIFY(semSobras(f));
}

void TestReceber::longNamesAreCut()
{
    FinanceFixture f;
    Janela j(f);
    QVERIFY(j.mostra());
    click(j.w, "btnnovo");
    // 200 characters, far beyond both column widths.
    const QString longo(200, QLatin1Char('x'));
    typeCombo(j.w, "DBComNome", longo);
    typeCombo(j.w, "DBComCredor", longo);
    typeInto(edit(j.w, "EditValor_Titulo"), "1");
    click(j.w, "btngravar");
    QCOMPARE(f.dialogs.lastText(), QStringLiteral("Despesa Salva com sucesso!"));
    // Long names are cut, not refused: Fantasia keeps 30 characters and Nome 60, both in capitals.
    QCOMPARE(f.sql("select Fantasia from tbreceber").toString(), QString(30, QLatin1Char('X')));
    QCOMPARE(f.sql("select Nome from tbreceber").toString(), QString(60, QLatin1Char('X')));
    QVERIFY(semSobras(f));
}

void TestReceber::impossibleDueDate()
{
    FinanceFixture f;
    Janela j(f);
    QVERIFY(j.mostra());
    click(j.w, "btnnovo");
    QTest::keyClicks(QApplication::focusWidget(), "aluguel");
    typeInto(edit(j.w, "EditValor_Titulo"), "10");
    // The mask takes 31022026 as eight digits; only the conversion on Gravar rejects the date.
    typeDate(j.w, "EditData_Vencimento", "31022026");
    click(j.w, "btngravar");
    QVERIFY2(f.dialogs.lastText().contains(QStringLiteral("\"31/02/2026\" não é uma data válida")),
             qPrintable(f.dialogs.lastText()));
    // The refusal comes through the error function, not as a confirmation.
    QCOMPARE(f.dialogs.boxes().last().function, QStringLiteral("error"));
    QCOMPARE(f.count(kTabela), 0);
    // The insert survives the refusal, so correcting the date and saving again stores the same
    // row.
    QVERIFY(j.w.tabela()->isEditing());
    // Corrected, it is stored.
    typeDate(j.w, "EditData_Vencimento", "28022026");
    click(j.w, "btngravar");
    QCOMPARE(f.dialogs.lastText(), QStringLiteral("Despesa Salva com sucesso!"));
    QCOMPARE(f.sql("select DataVencimento from tbreceber").toString(),
             QStringLiteral("2026-02-28"));
    QVERIFY(semSobras(f));
}

void TestReceber::cancelAndDelete()
{
    FinanceFixture f;
    conta(f, kTabela, {1, "HOJE", kHoje, QVariant(), 25});
    conta(f, kTabela, {2, "AMANHA", kHoje.addDays(1), QVariant(), 30});
    Janela j(f);
    QVERIFY(j.mostra());
    // Only the row due today counts in the reminder: 25,00, not 25,00 + 30,00.
    QCOMPARE(text(j.w, "Ltotal_aviso"), QStringLiteral("Total: 25,00"));
    click(j.w, "btnnovo");
    QTest::keyClicks(QApplication::focusWidget(), "descartada");
    // Cancel drops the typed row without asking and returns to browsing.
    click(j.w, "btncancelar");
    QCOMPARE(j.w.tabela()->state(), Table::State::Browse);
    QVERIFY(!child<QPushButton>(j.w, "btngravar")->isEnabled());
    QCOMPARE(f.count(kTabela), 2);

    // Positions on code 1, so the delete below removes the row due today.
    j.w.tabela()->locate(F::Codigo, 1);
    // No on the confirmation leaves both rows in place.
    f.dialogs.answerNo();
    click(j.w, "Apagar");
    QCOMPARE(f.dialogs.boxes().last().text, QStringLiteral("Deseja apagar este cadastro? "));
    QCOMPARE(f.dialogs.boxes().last().caption, QStringLiteral("Confirmação"));
    QCOMPARE(f.count(kTabela), 2);
    f.dialogs.answerYes();
    click(j.w, "Apagar");
    // Yes deletes code 1, and the reminder loses its only row.
    QCOMPARE(f.count(kTabela), 1);
    QCOMPARE(f.sql("select Codigo from tbreceber").toInt(), 2);
    // The reminder was filtered and totalled again.
    QCOMPARE(text(j.w, "Ltotal_aviso"), QStringLiteral("Total: 0,00"));
    QCOMPARE(j.w.lembrete()->tabela()->recordCount(), 0);
    // On an empty view the table layer refuses.
    f.dialogs.answerYes();
    click(j.w, "Apagar");
    f.dialogs.answerYes();
    click(j.w, "Apagar");
    QVERIFY(f.dialogs.lastText().startsWith(QStringLiteral("Não há registro para excluir")));
    QCOMPARE(f.dialogs.boxes().last().function, QStringLiteral("error"));
    QVERIFY(semSobras(f));
}

void TestReceber::receiptDate()
{
    FinanceFixture f;
    conta(f, kTabela, {1, "HOJE", kHoje, QVariant(), 25});
    Janela j(f);
    QVERIFY(j.mostra());
    QCOMPARE(j.w.lembrete()->tabela()->recordCount(), 1);
    // Label37 fills the payment date with today and puts the row into Edit; the row is not saved
    // until Gravar.
    clickLabel(j.w, "Label37");
    QCOMPARE(child<MaskedEdit>(j.w, "DBEdit4")->maskedText(), QStringLiteral("16/03/2026"));
    QCOMPARE(j.w.tabela()->state(), Table::State::Edit);
    click(j.w, "btngravar");
    QCOMPARE(f.sql("select DataPagamento from tbreceber").toString(), QStringLiteral("2026-03-16"));
    // Once paid, the entry leaves the reminder.
    QCOMPARE(j.w.lembrete()->tabela()->recordCount(), 0);
    // "X", No: the row is posted as it stands (nothing pending here).
    f.dialogs.answerNo();
    // Label1 asks whether to clear the payment date; No leaves the stored date as it was.
    clickLabel(j.w, "Label1");
    QCOMPARE(f.dialogs.lastText(), QStringLiteral("Deseja limpar a data de recebimento? "));
    QCOMPARE(f.dialogs.boxes().last().caption, QStringLiteral("Confirmação"));
    QCOMPARE(f.sql("select DataPagamento from tbreceber").toString(), QStringLiteral("2026-03-16"));
    // Yes: the entry is open again, and back in the reminder once saved.
    f.dialogs.answerYes();
    clickLabel(j.w, "Label1");
    // Yes blanks the payment date back to the empty mask; saving then stores null.
    QCOMPARE(child<MaskedEdit>(j.w, "DBEdit4")->maskedText(), QStringLiteral("  /  /    "));
    click(j.w, "btngravar");
    QVERIFY(f.sql("select DataPagamento from tbreceber").isNull());
    QCOMPARE(j.w.lembrete()->tabela()->recordCount(), 1);
    // The entry is open again, so Não Paga shows code 1.
    click(j.w, "rbNaoPaga");
    QCOMPARE(codes(j.w.tabela()), QList<int>{1});
    QVERIFY(semSobras(f));
}

void TestReceber::findByCodeAndName()
{
    FinanceFixture f;
    entradasDeFiltro(f);
    Janela j(f);
    QVERIFY(j.mostra());
    // By code: the label, and F1 in the code box.
    f.dialogs.answer(QStringLiteral("4"));
    clickLabel(j.w, "Label2");
    QCOMPARE(f.dialogs.boxes().last().caption, QStringLiteral("Localizar Código"));
    QCOMPARE(f.dialogs.boxes().last().text,
             QStringLiteral("Digite aqui, o código a ser localizado:"));
    QCOMPARE(j.w.tabela()->value(F::Codigo).toInt(), 4);
    // A lookup leaves no typed key buffer behind.
    QVERIFY(j.w.buffer().isEmpty());
    f.dialogs.answer(QStringLiteral("99"));
    edit(j.w, "EditCod_Cliente")->setFocus();
    // F1 in the code box opens the same code prompt. 99 is not in the table, so the position stays
    // on code 4.
    key(Qt::Key_F1);
    QCOMPARE(f.dialogs.lastText(), QStringLiteral("Código não localizado !!!"));
    QCOMPARE(j.w.tabela()->value(F::Codigo).toInt(), 4);
    // A non-number is reported as not found, not as a conversion error.
    f.dialogs.answer(QStringLiteral("dois"));
    clickLabel(j.w, "Label2");
    QCOMPARE(f.dialogs.lastText(), QStringLiteral("Código não localizado !!!"));
    f.dialogs.answer(QStringLiteral("3"));
    // F1 from the grid opens the code prompt too.
    child<QTableView>(j.w, "DBGrid2")->setFocus();
    key(Qt::Key_F1);
    QCOMPARE(f.dialogs.boxes().last().caption, QStringLiteral("Localizar Código"));
    QCOMPARE(j.w.tabela()->value(F::Codigo).toInt(), 3);
    // By name: the whole value, as typed (an apostrophe is part of it).
    f.dialogs.answer(QStringLiteral("BRUNO"));
    clickLabel(j.w, "Label11");
    QCOMPARE(f.dialogs.boxes().last().caption, QStringLiteral("Localizar Entrada"));
    QCOMPARE(j.w.tabela()->value(F::Codigo).toInt(), 3);
    f.dialogs.answer(QStringLiteral("D'ÁGUA"));
    clickLabel(j.w, "Label11");
    QCOMPARE(j.w.tabela()->value(F::Codigo).toInt(), 4);
    // A prefix, a different case and a wildcard all miss: the name lookup needs an exact,
    // case-sensitive match, and a miss leaves the current row (code 4).
    for (const char *quase : {"BRU", "bruno", "AB%"}) {
        f.dialogs.answer(QString::fromUtf8(quase));
        clickLabel(j.w, "Label11");
        QCOMPARE(f.dialogs.lastText(), QStringLiteral("Nome não localizado !!!"));
        QCOMPARE(j.w.tabela()->value(F::Codigo).toInt(), 4);
    }
    // The star is literal: AB* finds code 5, not code 6 (AB).
    f.dialogs.answer(QStringLiteral("AB*"));
    clickLabel(j.w, "Label11");
    QCOMPARE(j.w.tabela()->value(F::Codigo).toInt(), 5);
    // The name lookup also leaves the key buffer empty.
    QVERIFY(j.w.buffer().isEmpty());
    QVERIFY(semSobras(f));
}

void TestReceber::incrementalSearch()
{
    FinanceFixture f;
    entradasDeFiltro(f);
    Janela j(f);
    QVERIFY(j.mostra());
    // Typing b shows B in the box, switches the index to byfantasia and moves to the first name at
    // or after B. AB, AB* and both ANA rows sort before BRUNO.
    typeInto(edit(j.w, "Edit1"), "b");
    QCOMPARE(edit(j.w, "Edit1")->text(), QStringLiteral("B"));
    QCOMPARE(j.w.tabela()->indexName(), QStringLiteral("byfantasia"));
    QCOMPARE(j.w.tabela()->value(F::Fantasia).toString(), QStringLiteral("BRUNO"));
    // The box now holds BZ, which no name starts with.
    QTest::keyClicks(edit(j.w, "Edit1"), "z");
    // At or after "BZ": the next name in order.
    QCOMPARE(j.w.tabela()->value(F::Fantasia).toString(), QStringLiteral("D'ÁGUA"));
    // The order stays after the search.
    click(j.w, "rbTodas");
    QCOMPARE(j.w.tabela()->indexName(), QStringLiteral("byfantasia"));
    QVERIFY(f.dialogs.boxes().isEmpty());
    QVERIFY(semSobras(f));
}

void TestReceber::firstPageFilters_data()
{
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("de");
    QTest::addColumn<QString>("ate");
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<QString>("label");
    // Open: blank payment date (earlier than 01/01/1990), and 1950 too.
    QTest::newRow("Não Paga") << "rbNaoPaga"
                              << ""
                              << "" << QList<int>{1, 3, 4, 5, 6, 8} << "L_Npaga";
    // Paga needs a payment date past the 1990 cut: codes 2 and 7. Code 3 (1950) stays with the
    // open rows.
    QTest::newRow("Paga") << "rbPaga"
                          << ""
                          << "" << QList<int>{2, 7} << "L_pagas";
    QTest::newRow("Todas") << "rbTodas"
                           << ""
                           << "" << QList<int>{1, 2, 3, 4, 5, 6, 7, 8} << "L_todas";
    // Range bounds are inclusive: codes 1 and 3 fall on the two bounds and 6 between them. Code 4
    // lies after the upper bound, 8 before the lower, and 5 has no date.
    QTest::newRow("Não Paga in range") << "rbNaoPaga"
                                       << "10/03/2026"
                                       << "20/03/2026" << QList<int>{1, 3, 6} << "L_Npaga";
    // Of the paid rows only code 2 lies in the range; code 7 is in February.
    QTest::newRow("Paga in range") << "rbPaga"
                                   << "10/03/2026"
                                   << "20/03/2026" << QList<int>{2} << "L_pagas";
    // The range needs both dates.
    QTest::newRow("one date only") << "rbNaoPaga"
                                   << "10/03/2026"
                                   << "" << QList<int>{1, 3, 4, 5, 6, 8} << "L_Npaga";
    // "Todas" clears the dates.
    QTest::newRow("Todas with dates")
        << "rbTodas"
        << "10/03/2026"
        << "20/03/2026" << QList<int>{1, 2, 3, 4, 5, 6, 7, 8} << "L_todas";
}

void TestReceber::firstPageFilters()
{
    QFETCH(QString, radio);
    QFETCH(QString, de);
    QFETCH(QString, ate);
    QFETCH(QList<int>, codes);
    QFETCH(QString, label);
    FinanceFixture f;
    entradasDeFiltro(f);
    Janela j(f);
    QVERIFY(j.mostra());
    const QString antes = text(j.w, "Panel9");
    // Empty strings leave the date boxes blank, so those rows test the state filter alone.
    typeDate(j.w, "MaskEdit3", de);
    typeDate(j.w, "MaskEdit5", ate);
    click(j.w, qPrintable(radio));
    QCOMPARE(sorted(ContasTeste::codes(j.w.tabela())), codes);
    QCOMPARE(j.w.tabela()->recNo(), 0); // the first row of the new view
    // Exactly one state label is visible: the one matching the radio button chosen.
    for (const char *l : {"L_Npaga", "L_pagas", "L_todas"})
        QCOMPARE(child<QLabel>(j.w, l)->isVisible(), label == QLatin1String(l));
    // These filters total nothing.
    QCOMPARE(text(j.w, "Panel9"), antes);
    // Todas also blanks both date boxes.
    if (radio == QLatin1String("rbTodas")) {
        QCOMPARE(child<MaskedEdit>(j.w, "MaskEdit3")->maskedText(), QStringLiteral("  /  /    "));
        QCOMPARE(child<MaskedEdit>(j.w, "MaskEdit5")->maskedText(), QStringLiteral("  /  /    "));
    }
    QVERIFY(f.dialogs.boxes().isEmpty());
    QVERIFY(semSobras(f));
}

void TestReceber::rangeByEnterAndState()
{
    FinanceFixture f;
    entradasDeFiltro(f);
    Janela j(f);
    QVERIFY(j.mostra());
    click(j.w, "rbPaga");
    typeDate(j.w, "MaskEdit3", "01/02/2026");
    // Leaving "De:" goes on to "A:", whatever was clicked.
    QTest::mouseClick(edit(j.w, "Edit1"), Qt::LeftButton);
    // QTRY_COMPARE polls until the focus reaches A:.
    QTRY_COMPARE(QApplication::focusWidget(), edit(j.w, "MaskEdit5"));
    QTest::keyClicks(QApplication::focusWidget(), "01032026");
    // Every key in "A:" hides the state labels.
    for (const char *l : {"L_Npaga", "L_pagas", "L_todas"})
        QVERIFY(!child<QLabel>(j.w, l)->isVisible());
    key(Qt::Key_Return);
    // Enter applies the range without the Paga state: codes 7 (paid) and 8 (open) both lie in
    // February, while code 1 falls after the upper bound.
    QCOMPARE(sorted(codes(j.w.tabela())), (QList<int>{7, 8}));
    // Esc goes back to "De:".
    edit(j.w, "MaskEdit5")->setFocus();
    key(Qt::Key_Escape);
    QCOMPARE(QApplication::focusWidget(), edit(j.w, "MaskEdit3"));
    QVERIFY(f.dialogs.boxes().isEmpty());
    QVERIFY(semSobras(f));
}

void TestReceber::partialDatesAreRefused_data()
{
    QTest::addColumn<QString>("de");
    QTest::addColumn<QString>("ate");
    QTest::addColumn<QString>("bad");
    // The year has a single digit, so the date is refused as written.
    QTest::newRow("year in part") << "10/03/2"
                                  << "20/03/2026"
                                  << "10/03/2";
    QTest::newRow("no such day") << "31/02/2026"
                                 << "20/03/2026"
                                 << "31/02/2026";
    // A lone day with A: left empty: the refusal quotes De: with its blank month and year.
    QTest::newRow("only the day") << "01"
                                  << ""
                                  << "01/  /";
}

void TestReceber::partialDatesAreRefused()
{
    QFETCH(QString, de);
    QFETCH(QString, ate);
    QFETCH(QString, bad);
    FinanceFixture f;
    entradasDeFiltro(f);
    Janela j(f);
    QVERIFY(j.mostra());
    click(j.w, "rbPaga");
    // The paid view {2, 7} is the filter that must survive the refusal.
    QCOMPARE(sorted(codes(j.w.tabela())), (QList<int>{2, 7}));
    typeDate(j.w, "MaskEdit3", de);
    typeDate(j.w, "MaskEdit5", ate);
    // Keys typed into "A:" hide the state labels; the refusal changes none of them.
    const bool rotulo = child<QLabel>(j.w, "L_pagas")->isVisible();
    // When A: is left empty no key reaches it, so L_pagas stays visible; otherwise typing hid it.
    QCOMPARE(rotulo, ate.isEmpty());
    // Choosing Não Paga tries to apply the bad range, and a warning quoting the bad date comes
    // first.
    click(j.w, "rbNaoPaga");
    QVERIFY2(f.dialogs.lastText().startsWith(QStringLiteral("Filtro não aplicado: \"") + bad),
             qPrintable(f.dialogs.lastText()));
    QCOMPARE(f.dialogs.boxes().last().kind, Dialogs::Kind::Warning);
    // The filter in force stays, and so do its radio button and label.
    QCOMPARE(sorted(codes(j.w.tabela())), (QList<int>{2, 7}));
    QVERIFY(child<QRadioButton>(j.w, "rbPaga")->isChecked());
    QVERIFY(!child<QRadioButton>(j.w, "rbNaoPaga")->isChecked());
    QCOMPARE(child<QLabel>(j.w, "L_pagas")->isVisible(), rotulo);
    QVERIFY(!child<QLabel>(j.w, "L_Npaga")->isVisible());
    // Only the one warning: no second box follows the refusal.
    QCOMPARE(f.dialogs.boxes().size(), 1);
    // The same on the search page, and by Enter in its "A:".
    f.dialogs.clear();
    child<QTabWidget>(j.w, "PageControl1")->setCurrentIndex(1);
    // BtPago sets the paid view and the total that must survive the refusals below.
    click(j.w, "BtPago");
    const QString total = text(j.w, "Panel9");
    typeDate(j.w, "MaskEdit1", de);
    typeDate(j.w, "MaskEdit2", ate);
    // Enter in A: runs the same date check as the buttons.
    key(Qt::Key_Return);
    QVERIFY(f.dialogs.lastText().startsWith(QStringLiteral("Filtro não aplicado")));
    // No prompt: the dates are refused first (an unexpected prompt fails the test).
    click(j.w, "BtEntradaGeral");
    QVERIFY(f.dialogs.unexpected().isEmpty());
    QCOMPARE(sorted(codes(j.w.tabela())), (QList<int>{2, 7}));
    // The total is unchanged as well.
    QCOMPARE(text(j.w, "Panel9"), total);
    QVERIFY(semSobras(f));
}

void TestReceber::searchFilters_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("answer"); // "" for no prompt
    QTest::addColumn<QString>("de");
    QTest::addColumn<QString>("ate");
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<QString>("total");
    // Each row here also fixes the total in Panel9. Pago keeps codes 2 and 7: 20,20 + 70,70 =
    // 90,90.
    QTest::newRow("Pago") << "BtPago"
                          << ""
                          << ""
                          << "" << QList<int>{2, 7} << "Total: 90,90";
    // Here code 3, paid in 1950, counts as not paid: 10,10 + 30,30 + 40,40 + 50,50 + 60,60 + 80,80
    // = 272,70.
    QTest::newRow("Não Pago") << "BtNaoPago"
                              << ""
                              << ""
                              << "" << QList<int>{1, 3, 4, 5, 6, 8} << "Total: 272,70";
    // The range is inclusive: code 6 on the lower bound, 4 on the upper, 3 between them; 30,30 +
    // 40,40 + 60,60 = 131,30.
    QTest::newRow("Não Pago in range") << "BtNaoPago"
                                       << ""
                                       << "16/03/2026"
                                       << "01/04/2026" << QList<int>{3, 4, 6} << "Total: 131,30";
    // The typed name is put in capitals before matching, so ana finds both ANA rows: 10,10 +
    // 20,20.
    QTest::newRow("Entrada (Geral)") << "BtEntradaGeral"
                                     << "ana"
                                     << ""
                                     << "" << QList<int>{1, 2} << "Total: 30,30";
    // The range drops code 1, which lies before the lower bound, leaving code 2.
    QTest::newRow("Entrada (Geral) in range") << "BtEntradaGeral"
                                              << "ANA"
                                              << "11/03/2026"
                                              << "31/03/2026" << QList<int>{2} << "Total: 20,20";
    // Paid for these three means after 01/01/1900: 1950 counts as paid here.
    QTest::newRow("Entrada (Pago)") << "BtEntradaPago"
                                    << "bruno"
                                    << ""
                                    << "" << QList<int>{3} << "Total: 30,30";
    // The converse: with 1950 counted as paid, BRUNO has no open row and the total is 0,00.
    QTest::newRow("Entrada (Não Pago)") << "BtEntradaNaoPago"
                                        << "bruno"
                                        << ""
                                        << "" << QList<int>{} << "Total: 0,00";
    // What is typed is a value: an apostrophe, '*' and '%' are part of it.
    QTest::newRow("apostrophe") << "BtEntradaGeral"
                                << "d'ÁGUA"
                                << ""
                                << "" << QList<int>{4} << "Total: 40,40";
    // The star matches only itself: ab* becomes AB* and finds code 5, not code 6.
    QTest::newRow("star") << "BtEntradaGeral"
                          << "ab*"
                          << ""
                          << "" << QList<int>{5} << "Total: 50,50";
    // 50% is compared whole against the payment form and finds only code 5.
    QTest::newRow("percent") << "BtFormasPagamento"
                             << "50%"
                             << ""
                             << "" << QList<int>{5} << "Total: 50,50";
    // The quote and the text after it are compared as part of the name, which no row has, so the
    // view is empty.
    QTest::newRow("injection") << "BtEntradaGeral"
                               << "x' or 1=1 --"
                               << ""
                               << "" << QList<int>{} << "Total: 0,00";
    // Only a to z turn to capitals: "josé" becomes "JOSé" and misses "JOSÉ"-like rows.
    QTest::newRow("accented small letter") << "BtEntradaGeral"
                                           << "josé"
                                           << ""
                                           << "" << QList<int>{8} << "Total: 80,80";
    // dinheiro becomes DINHEIRO, matching codes 1, 3 and 6: 10,10 + 30,30 + 60,60 = 101,00.
    QTest::newRow("Formas de Pagamento") << "BtFormasPagamento"
                                         << "dinheiro"
                                         << ""
                                         << "" << QList<int>{1, 3, 6} << "Total: 101,00";
}

void TestReceber::searchFilters()
{
    QFETCH(QString, button);
    QFETCH(QString, answer);
    QFETCH(QString, de);
    QFETCH(QString, ate);
    QFETCH(QList<int>, codes);
    QFETCH(QString, total);
    FinanceFixture f;
    entradasDeFiltro(f);
    Janela j(f);
    QVERIFY(j.mostra());
    child<QTabWidget>(j.w, "PageControl1")->setCurrentIndex(1);
    // Opening the search page shows every row and their sum.
    QCOMPARE(text(j.w, "Panel9"), QStringLiteral("Total: 363,60"));
    typeDate(j.w, "MaskEdit1", de);
    typeDate(j.w, "MaskEdit2", ate);
    // An answer is queued only for buttons that prompt; the state buttons raise no prompt.
    if (!answer.isEmpty())
        f.dialogs.answer(answer);
    click(j.w, qPrintable(button));
    QCOMPARE(sorted(ContasTeste::codes(j.w.tabela())), codes);
    QCOMPARE(text(j.w, "Panel9"), total);
    if (!answer.isEmpty()) {
        // The name prompts and the payment-form prompt share the caption Filtrar but differ in
        // text.
        QCOMPARE(f.dialogs.boxes().last().caption, QStringLiteral("Filtrar"));
        QCOMPARE(f.dialogs.boxes().last().text,
                 button == QLatin1String("BtFormasPagamento")
                     ? QStringLiteral("Forma de Pagamento Nome?")
                     : QStringLiteral("Entre com o nome do cliente"));
    }
    QVERIFY(semSobras(f));
}

void TestReceber::totalIsExactMoney()
{
    FinanceFixture f;
    // Tenths that doubles cannot hold: their double sum is not 0,60.
    for (int i = 0; i < 3; ++i)
        conta(f, kTabela, {i + 1, "A", kHoje, QVariant(), 0.1 * (i + 1)});
    conta(f, kTabela, {4, "B", kHoje, QVariant(), 1234567.89});
    conta(f, kTabela, {5, "C", kHoje, QVariant(), -0.05});
    // -0,05 and +0,05 cancel, so the total is 0,60 + 1.234.567,89 = 1.234.568,49.
    conta(f, kTabela, {6, "D", kHoje, QVariant(), 0.05});
    Janela j(f);
    QVERIFY(j.mostra());
    child<QTabWidget>(j.w, "PageControl1")->setCurrentIndex(1);
    QCOMPARE(text(j.w, "Panel9"), QStringLiteral("Total: 1.234.568,49"));
    // Money counts ten-thousandths: 1.234.568,49 is 12345684900 units.
    QCOMPARE(j.w.total(), Money::fromUnits(12345684900));
    f.dialogs.answer(QStringLiteral("A"));
    click(j.w, "BtEntradaGeral");
    // Filtering on A keeps codes 1 to 3, summing to 0,60, which is 6000 units.
    QCOMPARE(j.w.total(), Money::fromUnits(6000));
    // The reminder too.
    QCOMPARE(j.w.lembrete()->total(), Money::fromUnits(12345684900));
    QVERIFY(f.dialogs.unexpected().isEmpty());

    // A large amount and ten centavos: added as doubles they drift by a ten-thousandth.
    FinanceFixture g;
    const double grande = 98765432109.87;
    conta(g, kTabela, {1, "GRANDE", kHoje, QVariant(), grande});
    double emDouble = grande;
    for (int i = 0; i < 10; ++i) {
        conta(g, kTabela, {i + 2, "CENTAVO", kHoje, QVariant(), 0.01});
        emDouble += 0.01;
    }
    const Money exato = Money::fromUnits(987654321098700 + 10 * 100);
    // The accumulated double no longer converts to the exact sum, so a total built from doubles
    // would fail the checks below.
    QVERIFY(Money::fromDouble(emDouble) != exato);
    Janela k(g);
    QVERIFY(k.mostra());
    child<QTabWidget>(k.w, "PageControl1")->setCurrentIndex(1);
    QCOMPARE(k.w.total(), exato);
    QCOMPARE(k.w.lembrete()->total(), exato);
    QCOMPARE(text(k.w, "Panel9"), QStringLiteral("Total: 98.765.432.109,97"));
    QVERIFY(semSobras(f));
}

void TestReceber::pageChanges()
{
    FinanceFixture f;
    entradasDeFiltro(f);
    Janela j(f);
    QVERIFY(j.mostra());
    click(j.w, "rbPaga");
    // "Pesquisar" shows the search page with "Todos": no filter, the total.
    typeDate(j.w, "MaskEdit1", "01/01/2026");
    click(j.w, "localizar");
    QCOMPARE(child<QTabWidget>(j.w, "PageControl1")->currentIndex(), 1);
    // Pesquisar drops the Paga filter set on the first page: all 8 rows.
    QCOMPARE(j.w.tabela()->recordCount(), 8);
    QCOMPARE(text(j.w, "Panel9"), QStringLiteral("Total: 363,60"));
    QCOMPARE(child<MaskedEdit>(j.w, "MaskEdit1")->maskedText(), QStringLiteral("  /  /    "));
    // No key preview there: Enter in "De:" goes to "A:", Esc in "A:" back.
    typeDate(j.w, "MaskEdit1", "01032026");
    key(Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), edit(j.w, "MaskEdit2"));
    QTest::keyClicks(QApplication::focusWidget(), "31032026");
    key(Qt::Key_Return);
    // The March range keeps codes 1, 2, 3 and 6, summing to 121,20. Code 4 is in April, 7 and 8 in
    // February, and 5 has no date.
    QCOMPARE(sorted(codes(j.w.tabela())), (QList<int>{1, 2, 3, 6}));
    QCOMPARE(text(j.w, "Panel9"), QStringLiteral("Total: 121,20"));
    // After filtering, the focus stays in A:.
    QCOMPARE(QApplication::focusWidget(), edit(j.w, "MaskEdit2"));
    key(Qt::Key_Escape);
    QCOMPARE(QApplication::focusWidget(), edit(j.w, "MaskEdit1"));
    QVERIFY(j.w.isVisible()); // Esc did not close the window
    // Back: "Todas", and Enter and Esc move the focus again.
    child<QTabWidget>(j.w, "PageControl1")->setCurrentIndex(0);
    // Returning to the first page resets it to Todas, with every row.
    QCOMPARE(j.w.tabela()->recordCount(), 8);
    QVERIFY(child<QRadioButton>(j.w, "rbTodas")->isChecked());
    QVERIFY(child<QLabel>(j.w, "L_todas")->isVisible());
    edit(j.w, "EditCod_Cliente")->setFocus();
    // Enter in the code box moves to the emission date; Esc moves back.
    key(Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), edit(j.w, "EditData_Emissao"));
    key(Qt::Key_Escape);
    QCOMPARE(QApplication::focusWidget(), edit(j.w, "EditCod_Cliente"));
    QVERIFY(f.dialogs.boxes().isEmpty());
    QVERIFY(semSobras(f));
}

void TestReceber::reminder()
{
    FinanceFixture f;
    conta(f, kTabela, {1, "HOJE", kHoje, QVariant(), 100, "CRED 1"});
    conta(f, kTabela, {2, "HOJE PAGA", kHoje, kHoje, 200});
    conta(f, kTabela, {3, "ONTEM", kHoje.addDays(-1), QVariant(), 300});
    conta(f, kTabela, {4, "AMANHA", kHoje.addDays(1), QVariant(), 400});
    conta(f, kTabela, {5, "HOJE PAGA 1950", kHoje, QDate(1950, 1, 1), 500});
    conta(f, kTabela, {6, "SEM DATA", QVariant(), QVariant(), 600});
    Janela j(f);
    QVERIFY(j.mostra());
    auto *painel = child<QWidget>(j.w, "Paviso");
    // The reminder panel shows on opening.
    QVERIFY(painel->isVisible());
    QCOMPARE(text(j.w, "TituloAviso"), QStringLiteral("Contas à Receber Hoje"));
    QCOMPARE(text(j.w, "Ldata_dia"), QStringLiteral("16/03/2026"));
    auto *grade = child<QTableView>(j.w, "DBGrid3");
    // Only rows due today and still open appear: a blank payment date, or one before the 1990 cut
    // such as code 5. Yesterday's, tomorrow's, today's paid and undated rows stay out.
    QCOMPARE(column(grade, 0), (QStringList{"HOJE", "HOJE PAGA 1950"}));
    // The creditor column is empty where no creditor was given.
    QCOMPARE(column(grade, 1), (QStringList{"CRED 1", ""}));
    QCOMPARE(column(grade, 2), (QStringList{"16/03/2026", "16/03/2026"}));
    QCOMPARE(column(grade, 3), (QStringList{"100,00", "500,00"}));
    // 100,00 + 500,00.
    QCOMPARE(text(j.w, "Ltotal_aviso"), QStringLiteral("Total: 600,00"));
    // It lies over the cheque group, whose boxes the keyboard does not reach meanwhile.
    QVERIFY(!child<QWidget>(j.w, "GroupBox2")->isVisible());
    click(j.w, "BtnFecharLembrete");
    QVERIFY(!painel->isVisible());
    // The cheque group beneath is reachable once the reminder is closed.
    QVERIFY(child<QWidget>(j.w, "GroupBox2")->isVisible());
    // Label9 brings the reminder back.
    clickLabel(j.w, "Label9");
    QVERIFY(painel->isVisible());
    QVERIFY(f.dialogs.boxes().isEmpty());
    QVERIFY(semSobras(f));
}

void TestReceber::pickListsOff()
{
    FinanceFixture f;
    // The list files alone do nothing without "lista_saida.txt"...
    writeFile(f.programDir.filePath("lista_receber.txt"), "ANA\nBRUNO\n");
    // ...and the lists are the program's own files: the data folder's are not read.
    writeFile(f.store.folder() + "/lista_saida.txt", "");
    writeFile(f.store.folder() + "/receber_credor.txt", "LOJA A\n");
    Janela j(f);
    QVERIFY(j.mostra());
    // Both save-to-list buttons are hidden, and neither combo gets a list.
    QVERIFY(!child<QPushButton>(j.w, "bt_salvar")->isVisible());
    QVERIFY(!child<QPushButton>(j.w, "BsalvarCredor")->isVisible());
    QCOMPARE(child<QComboBox>(j.w, "DBComNome")->count(), 0);
    QCOMPARE(child<QComboBox>(j.w, "DBComCredor")->count(), 0);
    QVERIFY(f.dialogs.boxes().isEmpty());
    QVERIFY(semSobras(f));
}

void TestReceber::pickLists()
{
    FinanceFixture f;
    const QString pasta = f.programDir.path();
    // lista_saida.txt, even empty, is what switches the pick lists on.
    writeFile(pasta + "/lista_saida.txt", "");
    // Lists written by earlier installations are Latin-1.
    writeFile(pasta + "/lista_receber.txt", QByteArray("ANA\r\nJO\xc3O\r\n"));
    {
        // A list file missing: the file's error, once, and the other list is not loaded.
        Janela j(f);
        QVERIFY(j.mostra());
        // A single error box naming the missing creditor file.
        QCOMPARE(f.dialogs.boxes().size(), 1);
        QCOMPARE(f.dialogs.boxes().first().function, QStringLiteral("error"));
        QVERIFY(f.dialogs.lastText().contains(QStringLiteral("receber_credor.txt")));
        // The name list, present on disk, is not loaded either.
        QCOMPARE(child<QComboBox>(j.w, "DBComNome")->count(), 0);
        // Activating the form again does not repeat the error.
        j.w.FormActivate();
        QCOMPARE(f.dialogs.boxes().size(), 1);
    }
    f.dialogs.clear();
    writeFile(pasta + "/receber_credor.txt", "LOJA A\nLOJA B\n");
    Janela j(f);
    QVERIFY(j.mostra());
    auto *nome = child<QComboBox>(j.w, "DBComNome");
    auto *credor = child<QComboBox>(j.w, "DBComCredor");
    // CRLF line ends are dropped, and the Latin-1 bytes come back as the name compared here.
    QCOMPARE(ListaNomes::itens(nome), (QStringList{"ANA", "JOÃO"}));
    QCOMPARE(ListaNomes::itens(credor), (QStringList{"LOJA A", "LOJA B"}));
    // Nothing chosen or typed yet, so the name's save button is off.
    QVERIFY(!child<QPushButton>(j.w, "bt_salvar")->isEnabled());
    click(j.w, "btnnovo");
    // A name chosen in the list (the arrow keys walk it) is there already.
    nome->setFocus(Qt::TabFocusReason);
    // Down walks the list, and the chosen item is written into the row's Fantasia at once.
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    QCOMPARE(nome->currentText(), QStringLiteral("JOÃO"));
    QCOMPARE(j.w.tabela()->value(F::Fantasia).toString(), QStringLiteral("JOÃO"));
    QVERIFY(child<QPushButton>(j.w, "bt_salvar")->isEnabled());
    click(j.w, "bt_salvar");
    // A name already in the list is refused with a message, and the button is turned off.
    QCOMPARE(f.dialogs.lastText(), QStringLiteral("Entrada já está incluso na lista!"));
    QVERIFY(!child<QPushButton>(j.w, "bt_salvar")->isEnabled());
    // A name typed, even one equal to an entry, is asked about and added at the end.
    typeCombo(j.w, "DBComNome", "carla");
    f.dialogs.answerYes();
    click(j.w, "bt_salvar");
    QCOMPARE(f.dialogs.boxes().last().text,
             QStringLiteral("Deseja salvar essa saída para inclusão posterior?"));
    QCOMPARE(f.dialogs.boxes().last().caption, QStringLiteral("Registro"));
    QCOMPARE(readFile(pasta + "/lista_receber.txt"), QByteArray("ANA\nJOÃO\nCARLA\n"));
    QCOMPARE(ListaNomes::itens(nome), (QStringList{"ANA", "JOÃO", "CARLA"}));
    QCOMPARE(nome->currentText(), QStringLiteral("CARLA"));
    // The creditor's button disables both; No keeps the list as it was.
    typeCombo(j.w, "DBComCredor", "loja c");
    QVERIFY(child<QPushButton>(j.w, "BsalvarCredor")->isEnabled());
    // Typing turns the name button back on, so the creditor's click below has to turn it off.
    typeCombo(j.w, "DBComNome", "x");
    QVERIFY(child<QPushButton>(j.w, "bt_salvar")->isEnabled());
    f.dialogs.answerNo();
    click(j.w, "BsalvarCredor");
    QVERIFY(!child<QPushButton>(j.w, "bt_salvar")->isEnabled());
    QVERIFY(!child<QPushButton>(j.w, "BsalvarCredor")->isEnabled());
    QCOMPARE(readFile(pasta + "/receber_credor.txt"), QByteArray("LOJA A\nLOJA B\n"));
    // The typed creditor stays in the combo, in capitals, though it was not added.
    QCOMPARE(credor->currentText(), QStringLiteral("LOJA C"));
    QVERIFY(semSobras(f));
}

void TestReceber::listReport()
{
    FinanceFixture f;
    entradasDeFiltro(f);
    // previews counts the report previews and holds the last document for inspection.
    PreviewRecorder previews(f.ctx);
    Janela j(f);
    QVERIFY(j.mostra());
    child<QTabWidget>(j.w, "PageControl1")->setCurrentIndex(1);
    // The report prints what the view holds: the paid codes 2 and 7.
    click(j.w, "BtPago");
    click(j.w, "BtImprimir");
    QCOMPARE(previews.count(), 1);
    const Document &d = previews.last();
    QCOMPARE(d.page.size(), QSizeF(279.4, 215.9)); // Letter, landscape
    QCOMPARE(d.texts("lblTitulo"), QStringList{"Entradas"});
    QCOMPARE(d.texts("titEmissao") + d.texts("titCodigo") + d.texts("titEntrada") +
                 d.texts("titNome") + d.texts("titFormaPagamento") + d.texts("titVencimento") +
                 d.texts("titValor"),
             (QStringList{"Emissão", "Codigo", "Entrada", "Nome", "Forma Pagamento", "Vencimento",
                          "Valor"}));
    // Codes are zero-padded to six digits, and names print as stored, so josé keeps its small
    // letters.
    QCOMPARE(d.texts("fldCodigo"), (QStringList{"000002", "000007"}));
    QCOMPARE(d.texts("fldEntrada"), (QStringList{"ANA", "josé"}));
    QCOMPARE(d.texts("fldFormaPagamento"), (QStringList{"CARTAO", "PIX"}));
    QCOMPARE(d.texts("fldValor"), (QStringList{"20,20", "70,70"}));
    QCOMPARE(d.texts("lblTotal"), QStringList{"TOTAL"});
    // 20,20 + 70,70.
    QCOMPARE(d.texts("sumValor"), QStringList{"90,90"});
    QVERIFY(!d.find("regraNome").isEmpty());
    // Printed even when empty.
    f.dialogs.answer(QStringLiteral("NINGUEM"));
    click(j.w, "BtEntradaGeral");
    click(j.w, "BtImprimir");
    QCOMPARE(previews.count(), 2);
    // An empty view still gives one page, with a zero sum.
    QCOMPARE(previews.last().pageCount(), 1);
    QCOMPARE(previews.last().texts("sumValor"), QStringList{"0,00"});
    QVERIFY(semSobras(f));
}

void TestReceber::receipt()
{
    FinanceFixture f;
    conta(f, kTabela, {1, "ANA", kHoje, QVariant(), 150.75});
    Janela j(f);
    QVERIFY(j.mostra());
    bool visto = false;
    // whenOpen runs these checks once the receipt form opens, then closes the form so the click
    // can return.
    whenOpen<TForm1>(&j.w, [&](TForm1 *r) {
        QCOMPARE(child<QTabWidget>(*r, "PageControl1")->currentWidget()->objectName(),
                 QStringLiteral("TabSheet1"));
        QVERIFY(!child<QPushButton>(*r, "BtLocalizarCliente")->isEnabled());
        // Nothing of the entry is handed over.
        QCOMPARE(r->Trecibo()->state(), Table::State::Browse);
        visto = true;
        r->close();
    });
    click(j.w, "Recibo");
    // Fails if the receipt form never opened.
    QVERIFY(visto);
    QVERIFY(f.dialogs.boxes().isEmpty());
    QVERIFY(semSobras(f));
}

void TestReceber::leavingAsks()
{
    FinanceFixture f;
    Janela j(f);
    QVERIFY(j.mostra());
    click(j.w, "btnnovo");
    QTest::keyClicks(QApplication::focusWidget(), "pendente");
    // Cancel on the save question keeps the window open.
    f.dialogs.answerCancel();
    j.w.close();
    QVERIFY(j.w.isVisible());
    QCOMPARE(f.dialogs.lastText(), QStringLiteral("Deseja salvar as alterações?"));
    // Sim saves, with the window's rules: the amount is missing, so it stays open.
    f.dialogs.answerYes();
    j.w.close();
    QVERIFY(j.w.isVisible());
    QCOMPARE(f.dialogs.lastText(), QStringLiteral("Preencha o valor da entrada!"));
    // No discards the pending insert: the window closes, nothing is written and the table is
    // closed.
    f.dialogs.answerNo();
    j.w.close();
    QVERIFY(!j.w.isVisible());
    QCOMPARE(f.count(kTabela), 0);
    QVERIFY(!j.w.tabela()->isOpen());
    QVERIFY(semSobras(f));
}

void TestReceber::keyboardOnly()
{
    FinanceFixture f;
    conta(f, kTabela, {1, "VELHA", QDate(2026, 1, 5), QDate(2026, 1, 5), 10});
    Janela j(f);
    QVERIFY(j.mostra());
    // Insert: a new entry, the focus in its name.
    key(Qt::Key_Insert);
    QCOMPARE(QApplication::focusWidget(), child<QComboBox>(j.w, "DBComNome"));
    QTest::keyClicks(QApplication::focusWidget(), "mensalidade");
    // Enter goes on (the pick lists' buttons are off without their files).
    key(Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), child<QComboBox>(j.w, "DBComCredor"));
    QTest::keyClicks(QApplication::focusWidget(), "joana");
    key(Qt::Key_Return);
    // Enter from the creditor skips the emission date and lands on the due date.
    QCOMPARE(QApplication::focusWidget(), edit(j.w, "EditData_Vencimento"));
    // Home puts the cursor at the start of the mask, so eight digits fill it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
    QTest::keyClicks(QApplication::focusWidget(), "20032026");
    key(Qt::Key_Return);
    // DBEdit4 holds the payment date; passed over blank, the entry stays open.
    QCOMPARE(QApplication::focusWidget(), edit(j.w, "DBEdit4"));
    key(Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), edit(j.w, "EditValor_Titulo"));
    QTest::keyClicks(QApplication::focusWidget(), "250,50");
    // The G mnemonic presses Gravar.
    QVERIFY(mnemonic(j.w, Qt::Key_G, "btngravar"));
    // Only the success box: no validation failed.
    QCOMPARE(f.dialogs.texts(), QStringList{"Despesa Salva com sucesso!"});
    // The new row takes code 2, one above the seeded 1.
    QCOMPARE(f.count(kTabela), 2);
    QCOMPARE(f.sql("select Fantasia from tbreceber where Codigo = 2").toString(),
             QStringLiteral("MENSALIDADE"));
    QCOMPARE(f.sql("select Nome from tbreceber where Codigo = 2").toString(),
             QStringLiteral("JOANA"));
    QCOMPARE(f.sql("select DataVencimento from tbreceber where Codigo = 2").toString(),
             QStringLiteral("2026-03-20"));
    QCOMPARE(f.sql("select Valordocumento from tbreceber where Codigo = 2").toDouble(), 250.5);
    // The filter: F2 to the search box, Tab through the grid to "De:", dates into "De:" and
    // "A:", and Enter filters on the range.
    key(Qt::Key_F2);
    QCOMPARE(QApplication::focusWidget(), edit(j.w, "Edit1"));
    key(Qt::Key_Tab);
    // Tab passes through the grid before reaching De:.
    QCOMPARE(QApplication::focusWidget(), child<QTableView>(j.w, "DBGrid1"));
    key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), edit(j.w, "MaskEdit3"));
    QTest::keyClicks(QApplication::focusWidget(), "01032026");
    key(Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), edit(j.w, "MaskEdit5"));
    QTest::keyClicks(QApplication::focusWidget(), "31032026");
    key(Qt::Key_Return);
    // The March range keeps only the new entry; VELHA is due in January.
    QCOMPARE(codes(j.w.tabela()), QList<int>{2});
    // Enter went on to the radio buttons: Space chooses "Não Paga", the arrows "Paga" and
    // "Todas".
    QCOMPARE(QApplication::focusWidget(), child<QRadioButton>(j.w, "rbNaoPaga"));
    // Space on Não Paga keeps code 2, which is open.
    key(Qt::Key_Space);
    QCOMPARE(codes(j.w.tabela()), QList<int>{2}); // open, due in March
    key(Qt::Key_Right);
    QVERIFY(child<QRadioButton>(j.w, "rbPaga")->isChecked());
    // The new entry is open, so Paga within the range shows nothing.
    QCOMPARE(j.w.tabela()->recordCount(), 0); // paid, due in March
    key(Qt::Key_Right);
    QVERIFY(child<QRadioButton>(j.w, "rbTodas")->isChecked());
    // Todas clears the range, so both rows show.
    QCOMPARE(j.w.tabela()->recordCount(), 2);
    // PgUp and PgDn walk the rows; F2 goes to the search box.
    key(Qt::Key_PageDown);
    // With two rows, PgDn reaches row 1 and PgUp returns to row 0.
    QCOMPARE(j.w.tabela()->recNo(), 1);
    key(Qt::Key_PageUp);
    QCOMPARE(j.w.tabela()->recNo(), 0);
    key(Qt::Key_F2);
    QCOMPARE(QApplication::focusWidget(), edit(j.w, "Edit1"));
    // Still only the one box, from the save.
    QCOMPARE(f.dialogs.boxes().size(), 1);
    QVERIFY(semSobras(f));
}

// QTEST_MAIN builds the QApplication the window tests need and runs each private slot as a test.
QTEST_MAIN(TestReceber)
#include "test_receber.moc"

/*
 * Drives the receipt and promissory-note window TForm1 through Qt Test, pressing keys, clicking
 * and typing as an operator would. Each test slot builds its own FinanceFixture and seeds rows
 * straight into its store: cadastro holds receipts, Db_Nota holds notes, and empresa and tbCliente
 * hold company and customer data. It then opens the window on the fixture's context and checks
 * widget text, the state of the window's tables, the stored rows and the dialog boxes recorded by
 * the fixture. Dialog answers are queued on f.dialogs before the action that raises the box. The
 * fixture clock fixes the day written as the date of issue.
 */
#include "FinanceFixture.h"

#include "Extens.h"
#include "FinanceWindows.h"
#include "Formats.h"
#include "ReciboDeConta.h"
#include "ReportPreviewer.h"
#include "TF_PesquisaClienteRec.h"
#include "TForm1.h"
#include "Table.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

// The receipts and promissory-notes window, driven as the operator drives it.
namespace
{

// Shown when the number field of an empty register is entered, and again as the error when a
// receipt without a number is saved (receiptNeedsItsNumber).
const QString kNumeroRecibo =
    QStringLiteral("Para inserir o numéro do recibo automaticamente clique no botão NOVO RECIBO!");
const QString kValorRecibo = QStringLiteral(
    "Coloque o valor do recibo! não coloque ponto ex: para 1.000,00 coloque 1000,00");
// Words expected for the amount 1.555,20. The amount, noteAmount, amountLeftAgain and keyboard
// tests all share them, so a change in how amounts are spelled out shows up in every one of them.
const QString kPalavras1555 =
    QStringLiteral("Um Mil, e Quinhentos e Cinqüenta e Cinco Reais, e Vinte Centavos.");
// Date of issue the window writes for the fixture clock's day. Every test that leaves the clock
// alone compares the date field or the stored date against this text.
const QString kHoje = QStringLiteral("16 de março de 2026");

// Shorthand for the line edit with this object name; the tests look up every field by object name.
QLineEdit *edit(QWidget &w, const char *name)
{
    return child<QLineEdit>(w, name);
}

// A click on the caption of a group box (where its title is drawn).
void clickTitle(QGroupBox *g)
{
    // The y coordinate is half of contentsRect().top(), which lands in the band above the contents
    // where the title is drawn. For example, a contents top of 20 gives a click at (12, 10), a
    // little way into the caption.
    QTest::mouseClick(g, Qt::LeftButton, {}, QPoint(12, g->contentsRect().top() / 2));
}

// Reads a field of the table's current record as text, so money fields compare as the formatted
// string, such as "1.555,20", and not as a number.
QString value(Table *t, const QString &field)
{
    return t->value(field).toString();
}

// Collects one column's text from every row, in model order. A comparison against it therefore
// checks both which rows a filter keeps and the order they are sorted in.
QStringList column(QTableView *view, int col)
{
    QStringList out;
    for (int r = 0; r < view->model()->rowCount(); ++r)
        out << view->model()->index(r, col).data().toString();
    return out;
}

// Inserts a receipt row straight into the store, without going through the window. Codigo and Reci
// are inserted after the extra fields, so they win over any key of the same name in mais.
qint64 recibo(FinanceFixture &f, int codigo, const QString &reci, const QVariantMap &mais = {})
{
    QVariantMap v = mais;
    v.insert(QStringLiteral("Codigo"), codigo);
    v.insert(QStringLiteral("Reci"), reci);
    return f.store.insert(QStringLiteral("cadastro"), v);
}

// Same as recibo for the note table, with the issuer in Emitente.
qint64 nota(FinanceFixture &f, int codigo, const QString &emitente, const QVariantMap &mais = {})
{
    QVariantMap v = mais;
    v.insert(QStringLiteral("Codigo"), codigo);
    v.insert(QStringLiteral("Emitente"), emitente);
    return f.store.insert(QStringLiteral("Db_Nota"), v);
}

} // namespace

// Each private slot is one test case run by QTEST_MAIN. A slot whose name ends in _data supplies
// the rows for the slot of the same name without the suffix.
class TestRecibos : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once before every other slot. dateInPortugueseWhateverTheLocale reinstalls this locale
    // after changing the default one.
    void initTestCase() { Formats::installBrazilianLocale(); }
    void receiptNumbering_data();
    void receiptNumbering();
    void noteNumberingLeavesNoEmptyNote();
    void anotherTerminalsNumberIsNotStoredAgain();
    void amount_data();
    void amount();
    void noteAmount_data();
    void noteAmount();
    void amountLeftAgain();
    void dateInPortugueseWhateverTheLocale();
    void lettersAreNeverStored();
    void shortcutSaveWritesTheWords();
    void saveCancelDelete();
    void receiptNeedsItsNumber();
    void importIssuer();
    void importIssuerFromTheMenu();
    void importWithoutCompanyData();
    void customerLookup();
    void receiptSearches();
    void findByNumber();
    void noteSearch();
    void printing();
    void leavingAsks();
    void leavingWithAnAmountBeingTyped();
    void keyboardOnlyReceipt();
    void keyboardOnlyNote();
    void openers();
    void receiptFromReceivables();
};

// The next receipt number is the highest stored Codigo plus one. It is neither the row count plus
// one nor the first free number. For example, {1, 7} gives 8, not 3 or 2, and an empty register
// gives 1.
void TestRecibos::receiptNumbering_data()
{
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<int>("expected");
    QTest::newRow("empty register") << QList<int>{} << 1;
    QTest::newRow("after 3, 1, 2") << QList<int>{3, 1, 2} << 4;
    QTest::newRow("gap kept") << QList<int>{1, 7} << 8;
}

void TestRecibos::receiptNumbering()
{
    QFETCH(QList<int>, codes);
    QFETCH(int, expected);
    // For the row {3, 1, 2} the loop stores the payers W, Y and X. Sorting by payer then puts code
    // 3 first, so a numbering that read the first or last grid row would not reach 4.
    FinanceFixture f;
    // Names run against the numbers, so the grid's order by payer is not the numbers' order.
    for (int c : codes)
        recibo(f, c, QString(QChar(u'Z' - c)));
    TForm1 w(f.ctx);
    QVERIFY(showActive(w));
    QCOMPARE(w.windowTitle(), QStringLiteral("Quilon Ordem de Serviço - RECIBO"));
    // Choosing the payer search and typing into its box sorts and filters the grid by payer before
    // Novo is pressed.
    click(w, "rbRecebemos");
    typeInto(edit(w, "Edit1"), "A");

    click(w, "Btnovo");
    // The number is left-padded with zeros to six digits; for example, 4 shows as "000004".
    QCOMPARE(edit(w, "DB_ReciboNumero")->text(),
             QStringLiteral("%1").arg(expected, 6, 10, QLatin1Char('0')));
    // Novo moves the focus to the payer field, ready for typing.
    QCOMPARE(QApplication::focusWidget(), edit(w, "Recebemos"));
    QTest::keyClicks(edit(w, "Recebemos"), "maria");
    click(w, "gravar");
    QCOMPARE(f.count("cadastro"), codes.size() + 1);
    // The payer is stored in upper case even though it was typed in lower case.
    QCOMPARE(f.sql("select Reci from cadastro where Codigo = :c", {{"c", expected}}).toString(),
             QStringLiteral("MARIA"));
    // A second Novo counts the row just saved: the number is expected + 1.
    click(w, "Btnovo");
    QCOMPARE(edit(w, "DB_ReciboNumero")->text(),
             QStringLiteral("%1").arg(expected + 1, 6, 10, QLatin1Char('0')));
    QVERIFY(f.dialogs.boxes().isEmpty());
}

void TestRecibos::noteNumberingLeavesNoEmptyNote()
{
    FinanceFixture f;
    TForm1 w(f.ctx);
    // Opens the window on the note page instead of the receipt page.
    w.abrir(TForm1::Pagina::Nota, false);
    QVERIFY(showActive(w));
    QCOMPARE(child<QTabWidget>(w, "PageControl1")->currentWidget(), child<QWidget>(w, "TabSheet2"));
    click(w, "Bt_nota");
    // Note numbers are padded to five digits, and the field is read-only, so the operator can only
    // get a number from Novo.
    QCOMPARE(edit(w, "DBEdit10")->text(), QStringLiteral("00001"));
    QVERIFY(edit(w, "DBEdit10")->isReadOnly());
    QCOMPARE(QApplication::focusWidget(), edit(w, "DBEdit11"));
    // Novo again (by its key, the amount field keeps the focus): still the one note.
    QVERIFY(mnemonic(w, Qt::Key_N, "Bt_nota"));
    QCOMPARE(edit(w, "DBEdit10")->text(), QStringLiteral("00001"));
    typeInto(edit(w, "DBEdit18"), "ana");
    click(w, "bnota_Gravar");
    // Novo was pressed twice, yet only one note exists: the second press kept the same number and
    // did not post an empty note.
    QCOMPARE(f.count("Db_Nota"), 1);
    QCOMPARE(f.sql("select Codigo from Db_Nota").toInt(), 1);
    QCOMPARE(f.sql("select Emitente from Db_Nota").toString(), QStringLiteral("ANA"));

    // After a save, the next Novo takes the next number, 2.
    click(w, "Bt_nota");
    QCOMPARE(edit(w, "DBEdit10")->text(), QStringLiteral("00002"));
    QVERIFY(mnemonic(w, Qt::Key_N, "Bt_nota"));
    QCOMPARE(edit(w, "DBEdit10")->text(), QStringLiteral("00002"));
    // Leaving with nothing but the number: "Não" leaves no empty note behind.
    f.dialogs.answerNo();
    w.close();
    QVERIFY(!w.isVisible());
    QCOMPARE(f.dialogs.lastText(), QStringLiteral("Deseja salvar as alterações?"));
    QCOMPARE(f.count("Db_Nota"), 1);
    QVERIFY(f.dialogs.unexpected().isEmpty());
}

void TestRecibos::anotherTerminalsNumberIsNotStoredAgain()
{
    FinanceFixture f;
    // A second Database opened with the store's own options acts as another terminal writing to
    // the same tables.
    Database outro(f.store.db().options()); // another terminal on the same store
    outro.open();
    // Appends and posts an otherwise empty row whose Codigo is numbered by the table on the other
    // connection, and returns the number that row got. Called after the window has already shown
    // 000001, so both sides claim number 1.
    auto outroGuarda = [&outro](const char *tabela) {
        Table t(outro, QString::fromLatin1(tabela));
        t.setNumberedField(QStringLiteral("Codigo"));
        t.open();
        t.append();
        t.post();
        return t.value(QStringLiteral("Codigo")).toInt();
    };
    TForm1 w(f.ctx);
    QVERIFY(showActive(w));
    click(w, "rbRecebemos");
    click(w, "Btnovo");
    QCOMPARE(edit(w, "DB_ReciboNumero")->text(), QStringLiteral("000001"));
    // The other terminal really took 1. The window's save below must therefore move its receipt to
    // the next free number instead of writing 1 a second time.
    QCOMPARE(outroGuarda("cadastro"), 1);
    typeInto(edit(w, "Recebemos"), "maria");
    click(w, "gravar");
    // Stored with the next number, and the window shows the one stored.
    QCOMPARE(f.sql("select count(*) from cadastro where Codigo = 2 and Reci = 'MARIA'").toInt(),
             1);
    QCOMPARE(edit(w, "DB_ReciboNumero")->text(), QStringLiteral("000002"));

    w.abrir(TForm1::Pagina::Nota, false);
    click(w, "Bt_nota");
    QCOMPARE(edit(w, "DBEdit10")->text(), QStringLiteral("00001"));
    // The note page is tested the same way: the other terminal takes note 1, and the window must
    // store its note as 2 and show that number.
    QCOMPARE(outroGuarda("Db_Nota"), 1);
    typeInto(edit(w, "DBEdit18"), "ana");
    click(w, "bnota_Gravar");
    QCOMPARE(f.sql("select count(*) from Db_Nota where Codigo = 2 and Emitente = 'ANA'").toInt(),
             1);
    QCOMPARE(edit(w, "DBEdit10")->text(), QStringLiteral("00002"));
    // Other boxes may appear, but none of them may be an error.
    for (const ScriptedDialogs::Box &b : f.dialogs.boxes())
        QVERIFY2(b.function != QLatin1String("error"), qPrintable(b.text));
}

void TestRecibos::amount_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("words");
    // The box column holds the dialog function expected for the row, for example "message", or ""
    // when no box should appear.
    QTest::addColumn<QString>("box"); // function of the box shown, "" for none
    const QString fora = Extens::mensagemForaDoIntervalo();
    // A comma is the decimal mark and a single decimal digit is padded: "1555,2" becomes 1.555,20,
    // with the thousands point inserted.
    QTest::newRow("1555,2") << "1555,2"
                            << "1.555,20" << kPalavras1555 << "";
    QTest::newRow("thousands point") << "1.555,20"
                                     << "1.555,20" << kPalavras1555 << "";
    // A leading "R$" and the thousands points are stripped before the amount is read.
    QTest::newRow("R$ and points") << "R$ 21.000,50"
                                   << "21.000,50"
                                   << "Vinte e Um Mil Reais, e Cinqüenta Centavos."
                                   << "";
    QTest::newRow("one centavo") << "0,01"
                                 << "0,01"
                                 << "Um Centavo."
                                 << "";
    // The largest amount that is spelled out. The rows below show that a million and a negative
    // amount are formatted but given no words, and raise the out-of-range message instead.
    QTest::newRow("largest") << "999999,99"
                             << "999.999,99"
                             << "Novecentos e Noventa e Nove Mil, e Novecentos e Noventa e Nove "
                                "Reais, e Noventa e Nove Centavos."
                             << "";
    QTest::newRow("a million") << "1000000"
                               << "1.000.000,00"
                               << ""
                               << "message";
    QTest::newRow("negative") << "-5"
                              << "-5,00"
                              << ""
                              << "message";
    // Zero is formatted, gets empty words, and raises no box.
    QTest::newRow("zero") << "0"
                          << "0,00"
                          << ""
                          << "";
}

void TestRecibos::amount()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, words);
    QFETCH(QString, box);
    FinanceFixture f;
    // The seeded receipt has its own amount, words and date, so the checks prove that leaving the
    // amount field replaces them, with empty words for out-of-range amounts.
    recibo(
        f, 1, "ANA",
        {{"Valor2", "10,00"}, {"Importancia", "Dez Reais."}, {"Dia mes", "01 de janeiro de 2026"}});
    TForm1 w(f.ctx);
    QVERIFY(showActive(w));
    typeInto(edit(w, "labelededit1"), typed);
    // The amount is written out only when the focus leaves the field, which the Tab here does.
    key(nullptr, Qt::Key_Tab);

    // The focus moves on to the address field even when the amount is out of range.
    QCOMPARE(QApplication::focusWidget(), edit(w, "Recebemos_Endereco"));
    QCOMPARE(edit(w, "labelededit1")->text(), shown);
    QCOMPARE(edit(w, "importancia")->text(), words);
    QCOMPARE(edit(w, "LabeledEdit6")->text(), kHoje);
    // The table's record buffer holds the same formatted text and words as the widgets, so a save
    // writes what is shown.
    QCOMPARE(value(w.Trecibo(), "Valor2"), shown);
    QCOMPARE(value(w.Trecibo(), "Importancia"), words);
    // Exactly one box when the row names one, and its text is the shared out-of-range message.
    QCOMPARE(f.dialogs.boxes().size(), box.isEmpty() ? 0 : 1);
    if (!box.isEmpty()) {
        QCOMPARE(f.dialogs.boxes().first().function, box);
        QCOMPARE(f.dialogs.lastText(), Extens::mensagemForaDoIntervalo());
    }
    // What was written is what is stored.
    click(w, "gravar");
    QCOMPARE(f.sql("select Valor2 from cadastro").toString(), shown);
    QCOMPARE(f.sql("select Importancia from cadastro").toString(), words);
    // The column name contains a space, so it has to be quoted in the SQL.
    QCOMPARE(f.sql("select \"Dia mes\" from cadastro").toString(), kHoje);
}

// The note amount is stricter than the receipt amount: letters or a lone point as the decimal mark
// raise an error, and an empty amount raises a message asking for it.
void TestRecibos::noteAmount_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("box");
    QTest::newRow("1555,2") << "1555,2" << true << "1.555,20"
                            << "";
    QTest::newRow("thousands point") << "1.555,20" << true << "1.555,20"
                                     << "";
    QTest::newRow("letters") << "12x" << false << "12x"
                             << "error";
    // "2.5" is rejected and left as typed, even though "1.555,20" passes with its point.
    QTest::newRow("point as decimal mark") << "2.5" << false << "2.5"
                                           << "error";
    QTest::newRow("empty") << "" << false << ""
                           << "message";
}

void TestRecibos::noteAmount()
{
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QFETCH(QString, shown);
    QFETCH(QString, box);
    FinanceFixture f;
    nota(
        f, 1, "ANA",
        {{"Valor", "10,00"}, {"Importancia", "Dez Reais."}, {"DataeMes", "01 de janeiro de 2026"}});
    TForm1 w(f.ctx);
    w.abrir(TForm1::Pagina::Nota, false);
    QVERIFY(showActive(w));
    typeInto(edit(w, "DBEdit11"), typed);
    key(nullptr, Qt::Key_Tab);

    QCOMPARE(edit(w, "DBEdit11")->text(), shown);
    // An accepted amount moves the focus to the day combo box; a rejected one keeps the focus in
    // the amount field.
    QCOMPARE(QApplication::focusWidget(),
             accepted ? static_cast<QWidget *>(child<QComboBox>(w, "DBComboBox1"))
                      : static_cast<QWidget *>(edit(w, "DBEdit11")));
    // A rejected amount leaves the seeded words and date of the note untouched.
    QCOMPARE(value(w.TBnota_promissoria(), "Importancia"),
             accepted ? kPalavras1555 : QStringLiteral("Dez Reais."));
    QCOMPARE(value(w.TBnota_promissoria(), "DataeMes"),
             accepted ? kHoje : QStringLiteral("01 de janeiro de 2026"));
    // DBEdit13 shows the note's Importancia field, whatever ended up there.
    QCOMPARE(edit(w, "DBEdit13")->text(), value(w.TBnota_promissoria(), "Importancia"));
    QCOMPARE(f.dialogs.boxes().size(), box.isEmpty() ? 0 : 1);
    if (box == QLatin1String("error"))
        QVERIFY(f.dialogs.lastText().contains(QStringLiteral("não é um número válido")));
    else if (box == QLatin1String("message"))
        QCOMPARE(f.dialogs.lastText(), QStringLiteral("Coloque o valor da nota promissória!"));
}

// Leaving an already formatted amount without changing it must not count as a new entry. The date
// of issue therefore stays the one first written, even after the clock moves on a day.
void TestRecibos::amountLeftAgain()
{
    FinanceFixture f;
    TForm1 w(f.ctx);
    QVERIFY(showActive(w));
    click(w, "Btnovo");
    QLineEdit *valor = edit(w, "labelededit1");
    typeInto(valor, "1555,2");
    key(nullptr, Qt::Key_Tab);
    QCOMPARE(valor->text(), QStringLiteral("1.555,20"));

    // Back into the rewritten amount and out again, the next day: accepted, and the words
    // and the date of issue stand as they were written.
    f.clock.set(QDateTime(QDate(2026, 3, 17), QTime(8, 0)));
    // Shift+Tab goes back into the amount field, and the Tab after it leaves the field again with
    // its text unchanged.
    key(nullptr, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), valor);
    key(nullptr, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), edit(w, "Recebemos_Endereco"));
    QCOMPARE(valor->text(), QStringLiteral("1.555,20"));
    QCOMPARE(edit(w, "importancia")->text(), kPalavras1555);
    QCOMPARE(edit(w, "LabeledEdit6")->text(), kHoje);
    QVERIFY(f.dialogs.boxes().isEmpty());

    // The rewritten text typed again is read like any other amount.
    typeInto(valor, "1.555,20");
    key(nullptr, Qt::Key_Tab);
    QVERIFY(f.dialogs.boxes().isEmpty());
    QCOMPARE(valor->text(), QStringLiteral("1.555,20"));
    QCOMPARE(edit(w, "importancia")->text(), kPalavras1555);
    // Retyping the same text counts as a fresh entry: the words stay the same, but the date
    // follows the clock, now one day later.
    QCOMPARE(edit(w, "LabeledEdit6")->text(), QStringLiteral("17 de março de 2026"));
}

void TestRecibos::dateInPortugueseWhateverTheLocale()
{
    FinanceFixture f;
    f.clock.set(QDateTime(QDate(2026, 2, 5), QTime(8, 0)));
    // An English default locale would use a point as the decimal mark and English month names if
    // the window followed the default locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    TForm1 w(f.ctx);
    QVERIFY(showActive(w));
    click(w, "Btnovo");
    typeInto(edit(w, "labelededit1"), "1.234,5");
    key(nullptr, Qt::Key_Tab);
    // Both texts are read before the locale is restored, and the locale is restored before
    // comparing. A failing QCOMPARE returns from the test at once and would otherwise leave the
    // English locale in place for the tests that follow.
    const QString valor = edit(w, "labelededit1")->text();
    const QString data = edit(w, "LabeledEdit6")->text();
    Formats::installBrazilianLocale();
    QCOMPARE(valor, QStringLiteral("1.234,50"));
    QCOMPARE(data, QStringLiteral("05 de fevereiro de 2026"));
}

void TestRecibos::lettersAreNeverStored()
{
    FinanceFixture f;
    // The seeded receipt gives the grid a row to click and makes the starting count 1.
    recibo(f, 1, "ANA", {{"Emitente", "ALFA"}});
    TForm1 w(f.ctx);
    QVERIFY(showActive(w));
    click(w, "Btnovo");
    typeInto(edit(w, "Recebemos"), "beto");
    typeInto(edit(w, "labelededit1"), "12a");
    key(nullptr, Qt::Key_Tab);
    // One error box, quoting the text that failed; the focus stays in the amount field.
    QCOMPARE(f.dialogs.boxes().size(), 1);
    QCOMPARE(f.dialogs.boxes().first().function, QStringLiteral("error"));
    QVERIFY(f.dialogs.lastText().contains(QLatin1String("\"12a\"")));
    QCOMPARE(QApplication::focusWidget(), edit(w, "labelededit1"));
    // A rejected amount writes neither words nor a date.
    QCOMPARE(edit(w, "importancia")->text(), QString());
    QCOMPARE(edit(w, "LabeledEdit6")->text(), QString());

    // Neither Gravar, nor a grid click, nor a search, nor the navigator stores it.
    click(w, "gravar");
    QCOMPARE(f.count("cadastro"), 1);
    // Each of the following ways of moving off the record (grid click, issuer search, navigator)
    // would normally post it; the count must stay at 1 after each one.
    clickRow(child<QTableView>(w, "DBGrid3"), 0);
    QCOMPARE(f.count("cadastro"), 1);
    typeInto(edit(w, "Edit3"), "A");
    QCOMPARE(f.count("cadastro"), 1);
    click(w, "btnAnteriorRecibo");
    QCOMPARE(f.count("cadastro"), 1);
    // The receipt is still being inserted, with its payer kept. Every box raised along the way
    // names the bad amount.
    QCOMPARE(w.Trecibo()->state(), Table::State::Insert);
    QCOMPARE(edit(w, "Recebemos")->text(), QStringLiteral("BETO"));
    for (const auto &b : f.dialogs.boxes())
        QVERIFY2(b.text.contains(QLatin1String("\"12a\"")), qPrintable(b.text));

    // Corrected, it goes in.
    typeInto(edit(w, "labelededit1"), "12");
    click(w, "gravar");
    QCOMPARE(f.count("cadastro"), 2);
    QCOMPARE(f.sql("select Importancia from cadastro where Codigo = 2").toString(),
             QStringLiteral("Doze Reais."));
}

void TestRecibos::shortcutSaveWritesTheWords()
{
    FinanceFixture f;
    TForm1 w(f.ctx);
    QVERIFY(showActive(w));
    click(w, "Btnovo");
    typeInto(edit(w, "labelededit1"), "250");
    // Alt+G leaves the focus where it is: the amount is still written out first.
    QVERIFY(mnemonic(w, Qt::Key_G, "gravar"));
    QCOMPARE(f.count("cadastro"), 1);
    QCOMPARE(f.sql("select Valor2 from cadastro").toString(), QStringLiteral("250,00"));
    QCOMPARE(f.sql("select Importancia from cadastro").toString(),
             QStringLiteral("Duzentos e Cinqüenta Reais."));
    QCOMPARE(f.sql("select \"Dia mes\" from cadastro").toString(), kHoje);
    QVERIFY(f.dialogs.boxes().isEmpty());
}

void TestRecibos::saveCancelDelete()
{
    FinanceFixture f;
    recibo(f, 1, "ANA", {{"Referente", "ALUGUEL"}});
    recibo(f, 2, "BETO");
    TForm1 w(f.ctx);
    QVERIFY(showActive(w));
    auto *gravar = child<QPushButton>(w, "gravar");
    auto *cancelar = child<QPushButton>(w, "btncancelar");
    // In browse state both buttons are disabled. Typing into a field starts an edit and enables
    // them.
    QVERIFY(!gravar->isEnabled());
    QVERIFY(!cancelar->isEnabled());

    typeInto(edit(w, "Referente"), "CONDOMINIO");
    QVERIFY(gravar->isEnabled());
    QVERIFY(cancelar->isEnabled());
    // Cancel puts back the stored value and disables the buttons again; the row itself was never
    // changed.
    click(w, "btncancelar");
    QVERIFY(!gravar->isEnabled());
    QVERIFY(!cancelar->isEnabled());
    QCOMPARE(edit(w, "Referente")->text(), QStringLiteral("ALUGUEL"));
    QCOMPARE(f.sql("select Referente from cadastro where Codigo = 1").toString(),
             QStringLiteral("ALUGUEL"));

    // Novo followed by Cancel discards the new receipt, so the count stays at 2.
    click(w, "Btnovo");
    QVERIFY(gravar->isEnabled());
    click(w, "btncancelar");
    QCOMPARE(f.count("cadastro"), 2);

    // The delete confirmation is refused first, so nothing is deleted.
    f.dialogs.answerNo();
    click(w, "Apagar");
    QCOMPARE(f.dialogs.lastText(), QStringLiteral("DESEJA EXCLUIR ESTE REGISTRO?"));
    QCOMPARE(f.dialogs.boxes().last().caption, QStringLiteral("Exclusão"));
    QCOMPARE(f.count("cadastro"), 2);
    f.dialogs.answerYes();
    // The current payer is captured before deleting, to check that exactly that row is gone.
    const QString atual = value(w.Trecibo(), "Reci");
    click(w, "Apagar");
    QCOMPARE(f.count("cadastro"), 1);
    QCOMPARE(f.sql("select count(*) from cadastro where Reci = :r", {{"r", atual}}).toInt(), 0);

    // The note page deletes its own rows.
    nota(f, 1, "ANA");
    w.TBnota_promissoria()->refresh();
    f.dialogs.answerYes();
    // Index 1 is the note page. Its delete button removes the note and leaves the receipts alone.
    child<QTabWidget>(w, "PageControl1")->setCurrentIndex(1);
    click(w, "Bt_notaApaga");
    QCOMPARE(f.count("Db_Nota"), 0);
    QCOMPARE(f.count("cadastro"), 1);
    QVERIFY(f.dialogs.unexpected().isEmpty());
}

void TestRecibos::receiptNeedsItsNumber()
{
    FinanceFixture f;
    TForm1 w(f.ctx);
    QVERIFY(showActive(w));
    // Entering the number field of an empty register says how numbers are made.
    QTest::mouseClick(edit(w, "DB_ReciboNumero"), Qt::LeftButton);
    QCOMPARE(f.dialogs.lastText(), kNumeroRecibo);
    // Typing starts a receipt without a number, which no save takes.
    typeInto(edit(w, "Recebemos"), "jose");
    QCOMPARE(w.Trecibo()->state(), Table::State::Insert);
    // Clearing the recorded boxes makes the checks below count only what the save raises.
    f.dialogs.clear();
    click(w, "gravar");
    QCOMPARE(f.dialogs.boxes().size(), 1);
    QCOMPARE(f.dialogs.boxes().first().function, QStringLiteral("error"));
    QCOMPARE(f.dialogs.lastText(), kNumeroRecibo);
    QCOMPARE(f.count("cadastro"), 0);
    // Novo gives this receipt its number rather than starting another.
    click(w, "Btnovo");
    QCOMPARE(edit(w, "DB_ReciboNumero")->text(), QStringLiteral("000001"));
    QCOMPARE(edit(w, "Recebemos")->text(), QStringLiteral("JOSE"));
    click(w, "gravar");
    QCOMPARE(f.count("cadastro"), 1);
    QCOMPARE(f.sql("select Codigo from cadastro where Reci = 'JOSE'").toInt(), 1);
}

void TestRecibos::importIssuer()
{
    FinanceFixture f;
    f.store.insert("empresa", {{"Empresa", "LOJA QUILON"},
                               {"Cidade", "CAMPINAS"},
                               {"Uf", "SP"},
                               {"End", "AV. BRASIL, 500"},
                               {"Cnpj", "12.345.678/0001-95"},
                               {"IE", "123.456"}});
    recibo(f, 1, "ANA");
    TForm1 w(f.ctx);
    QVERIFY(showActive(w));
    QCOMPARE(child<QGroupBox>(w, "GroupDadosEmitente")->toolTip(),
             QStringLiteral("Tecle Ctrl+E para importar dados do cadastro da sua empresa!"));
    // Ctrl+E is pressed from an ordinary field of the receipt page. It puts the receipt into edit
    // and copies the company's name, city, state, address and registration numbers into the issuer
    // fields.
    edit(w, "Referente")->setFocus(Qt::TabFocusReason);
    key(nullptr, Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(w.Trecibo()->state(), Table::State::Edit);
    QCOMPARE(edit(w, "Emitente_Baixo")->text(), QStringLiteral("LOJA QUILON"));
    QCOMPARE(edit(w, "DBEdit4")->text(), QStringLiteral("CAMPINAS"));
    QCOMPARE(edit(w, "DBEdit5")->text(), QStringLiteral("SP"));
    QCOMPARE(edit(w, "DBEdit3")->text(), QStringLiteral("AV. BRASIL, 500"));
    QCOMPARE(edit(w, "CpfEmitente")->text(), QStringLiteral("12.345.678/0001-95"));
    QCOMPARE(edit(w, "RgEmitente")->text(), QStringLiteral("123.456"));
    // The import counts as a change, so the save button is enabled.
    QVERIFY(child<QPushButton>(w, "gravar")->isEnabled());
    click(w, "gravar");
    QCOMPARE(f.sql("select Emitente from cadastro").toString(), QStringLiteral("LOJA QUILON"));

    // On the note page Ctrl+E leaves the receipt alone.
    child<QTabWidget>(w, "PageControl1")->setCurrentIndex(1);
    edit(w, "DBEdit18")->setFocus(Qt::TabFocusReason);
    key(nullptr, Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(w.Trecibo()->state(), Table::State::Browse);
    QCOMPARE(w.TBnota_promissoria()->state(), Table::State::Browse);
    QVERIFY(f.dialogs.boxes().isEmpty());
}

void TestRecibos::importIssuerFromTheMenu()
{
    FinanceFixture f;
    f.store.insert("empresa", {{"Empresa", "LOJA QUILON"}, {"Cidade", "SANTOS"}});
    recibo(f, 1, "ANA");
    TForm1 w(f.ctx);
    QVERIFY(showActive(w));
    QStringList entradas;
    // The zero timer fires once the context menu's own event loop is running. It records the
    // entries and clicks the first one. If no popup is open it does nothing, and the entries
    // comparison below then fails.
    QTimer::singleShot(0, [&entradas] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *a : menu->actions())
            entradas << a->text();
        QTest::mouseClick(menu, Qt::LeftButton, {},
                          menu->actionGeometry(menu->actions().first()).center());
    });
    auto *grupo = child<QGroupBox>(w, "GroupDadosEmitente");
    // A point inside the group box, near its bottom edge, so the event targets the group and not
    // one of its child fields.
    const QPoint p(20, grupo->height() - 5);
    // sendEvent delivers the event synchronously, so the menu's handling, including the click from
    // the timer, is done before the checks below.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, p, grupo->mapToGlobal(p));
    QApplication::sendEvent(grupo, &menu);
    // The menu has exactly this one entry, and choosing it imports just as Ctrl+E does.
    QCOMPARE(entradas, QStringList{QStringLiteral("Importar Dados Empresa (Ctrl+E)")});
    QCOMPARE(edit(w, "Emitente_Baixo")->text(), QStringLiteral("LOJA QUILON"));
    QCOMPARE(edit(w, "DBEdit4")->text(), QStringLiteral("SANTOS"));
}

void TestRecibos::importWithoutCompanyData()
{
    FinanceFixture f;
    recibo(f, 1, "ANA", {{"Emitente", "EU MESMO"}});
    TForm1 w(f.ctx);
    QVERIFY(showActive(w));
    edit(w, "Referente")->setFocus(Qt::TabFocusReason);
    // No empresa row exists, so the import has nothing to copy.
    key(nullptr, Qt::Key_E, Qt::ControlModifier);
    // Nothing to import: said so, and what the receipt holds is kept.
    QCOMPARE(f.dialogs.boxes().size(), 1);
    QVERIFY(f.dialogs.lastText().contains(QLatin1String("Dados da Empresa")));
    QCOMPARE(w.Trecibo()->state(), Table::State::Browse);
    QCOMPARE(edit(w, "Emitente_Baixo")->text(), QStringLiteral("EU MESMO"));
}

void TestRecibos::customerLookup()
{
    FinanceFixture f;
    // Seeds a customer row with the given code and name and any extra columns.
    auto cliente = [&f](int codigo, const QString &nome, const QVariantMap &mais) {
        QVariantMap v = mais;
        v.insert("Codigo", codigo);
        v.insert("Nome", nome);
        f.store.insert("tbCliente", v);
    };
    cliente(1, "ANA SOUZA", {{"Endereco", "RUA A"}, {"Cidade", "SANTOS"}, {"UF", "SP"}});
    // The name contains an apostrophe, to check that the lookup's filter takes it as plain text.
    cliente(2, "D'AVILA JOSE",
            {{"Endereco", "RUA B, 2"},
             {"CIC", "111.222.333-44"},
             {"Cidade", "RECIFE"},
             {"UF", "PE"},
             {"RG", "99"}});
    cliente(3, "ZECA", {});
    // The receipt starts with a city and state of its own, so the checks can see them replaced by
    // the customer's.
    recibo(f, 1, "ANTIGO", {{"Cidade", "CAMPINAS"}, {"UF", "SP"}});
    TForm1 w(f.ctx);
    w.abrir(TForm1::Pagina::Recibo, true);
    QVERIFY(showActive(w));

    bool closedTable = false;
    QString caption;
    // QCOMPARE and QVERIFY inside the lambda can only return from the lambda itself. The caption
    // and the closed-table flag are therefore carried out in captured variables and checked after
    // the click.
    whenOpen<TF_PesquisaClienteRec>(&w, [&](TF_PesquisaClienteRec *d) {
        caption = d->windowTitle();
        auto *grade = child<QTableView>(*d, "DBGrid1");
        // The third column of the lookup grid shows the CIC.
        QCOMPARE(grade->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("CIC"));
        // The lookup upper-cases what is typed and moves the current row to the first match, the
        // second customer in name order.
        typeInto(child<QLineEdit>(*d, "Edit1"), "d'a");
        QCOMPARE(child<QLineEdit>(*d, "Edit1")->text(), QStringLiteral("D'A"));
        QCOMPARE(grade->currentIndex().row(), 1);
        clickRow(grade, 1, 1);
        // Choosing a customer closes the lookup's customer table.
        closedTable = !d->clientes()->isOpen();
    });
    click(w, "BtLocalizarCliente");
    QCOMPARE(caption, QStringLiteral("Pesquisar Cliente"));
    QVERIFY(closedTable);
    QVERIFY(showActive(w));
    QCOMPARE(edit(w, "Recebemos")->text(), QStringLiteral("D'AVILA JOSE"));
    QCOMPARE(edit(w, "Recebemos_Endereco")->text(), QStringLiteral("RUA B, 2"));
    QCOMPARE(edit(w, "CPFpagador")->text(), QStringLiteral("111.222.333-44"));
    // The customer's city and state replace the receipt's.
    QCOMPARE(edit(w, "DBEdit4")->text(), QStringLiteral("RECIFE"));
    QCOMPARE(edit(w, "DBEdit5")->text(), QStringLiteral("PE"));
    // Codigo2 holds the chosen customer's code.
    QCOMPARE(w.Trecibo()->value("Codigo2").toInt(), 2);
    // The focus goes to Referente, the next thing to fill in after the payer.
    QCOMPARE(w.focusWidget(), edit(w, "Referente"));
    click(w, "gravar");
    QCOMPARE(f.sql("select Reci from cadastro").toString(), QStringLiteral("D'AVILA JOSE"));
    QCOMPARE(f.sql("select Codigo2 from cadastro").toInt(), 2);
    QVERIFY(f.dialogs.boxes().isEmpty());
}

void TestRecibos::receiptSearches()
{
    FinanceFixture f;
    recibo(f, 1, "CARLOS", {{"Emitente", "ZETA LTDA"}});
    recibo(f, 2, "ANA", {{"Emitente", "O'NEIL 100% CIA"}});
    recibo(f, 3, "BETO", {{"Emitente", "ALFA"}});
    TForm1 w(f.ctx);
    QVERIFY(showActive(w));
    // Until a search is chosen the issuer's search, its grid and the standard print show.
    QVERIFY(edit(w, "Edit3")->isVisible());
    QVERIFY(child<QTableView>(w, "DBGrid3")->isVisible());
    QVERIFY(!edit(w, "Edit1")->isVisible());
    QVERIFY(!child<QTableView>(w, "DBGrid1")->isVisible());
    QVERIFY(child<QPushButton>(w, "via2")->isVisible());
    QVERIFY(!child<QPushButton>(w, "SpeedButton1")->isVisible());

    // The apostrophe and the percent sign are matched literally. The current record moves to
    // receipt 2, and the issuer grid lists every issuer sorted by name.
    typeInto(edit(w, "Edit3"), "O'NEIL 100%");
    QCOMPARE(edit(w, "DB_ReciboNumero")->text(), QStringLiteral("000002"));
    QCOMPARE(column(child<QTableView>(w, "DBGrid3"), 1),
             (QStringList{"ALFA", "O'NEIL 100% CIA", "ZETA LTDA"}));
    // Text that closes a quoted SQL literal and appends a statement is only searched for; all
    // three rows remain.
    typeInto(edit(w, "Edit3"), "x'); delete from cadastro; --");
    QCOMPARE(f.count("cadastro"), 3);

    click(w, "rbRecebemos");
    QVERIFY(edit(w, "Edit1")->isVisible());
    QVERIFY(!edit(w, "Edit3")->isVisible());
    // The payer search is a prefix match: "BE" moves to the receipt whose payer starts with it,
    // the second row of the payer-sorted grid.
    typeInto(edit(w, "Edit1"), "BE");
    QCOMPARE(edit(w, "Recebemos")->text(), QStringLiteral("BETO"));
    QCOMPARE(column(child<QTableView>(w, "DBGrid1"), 1), (QStringList{"ANA", "BETO", "CARLOS"}));
    QCOMPARE(child<QTableView>(w, "DBGrid1")->currentIndex().row(), 1);
    click(w, "rbEmitente");
    QVERIFY(edit(w, "Edit3")->isVisible());
    QVERIFY(!child<QTableView>(w, "DBGrid1")->isVisible());
    QVERIFY(f.dialogs.boxes().isEmpty());
}

void TestRecibos::findByNumber()
{
    FinanceFixture f;
    for (int c : {1, 2, 3})
        recibo(f, c, QStringLiteral("R%1").arg(c));
    for (int c : {1, 2})
        nota(f, c, c == 1 ? "ANA" : "BETO");
    TForm1 w(f.ctx);
    QVERIFY(showActive(w));
    auto *grupo = child<QGroupBox>(w, "GroupReciboNumero");
    QCOMPARE(grupo->title(), QStringLiteral("RECIBO Nº"));

    // The queued answer feeds the input box raised by clicking the group's title. The receipt with
    // that number becomes current.
    f.dialogs.answer(QStringLiteral("2"));
    clickTitle(grupo);
    QCOMPARE(f.dialogs.boxes().last().caption, QStringLiteral("Procura"));
    QCOMPARE(f.dialogs.lastText(), QStringLiteral("Entre com o Codigo do Recibo!"));
    QCOMPARE(edit(w, "DB_ReciboNumero")->text(), QStringLiteral("000002"));
    // An unknown number reports "not found" and keeps the current receipt.
    f.dialogs.answer(QStringLiteral("9"));
    clickTitle(grupo);
    QCOMPARE(f.dialogs.lastText(), QStringLiteral("Recibo não encontrado"));
    QCOMPARE(edit(w, "DB_ReciboNumero")->text(), QStringLiteral("000002"));
    // A null QVariant cancels the input box. No further message appears and the record stays where
    // it was.
    f.dialogs.answer(QVariant()); // Cancel
    clickTitle(grupo);
    QCOMPARE(edit(w, "DB_ReciboNumero")->text(), QStringLiteral("000002"));
    // Four boxes in all: three prompts plus the one "not found" message.
    QCOMPARE(f.dialogs.boxes().size(), 4);

    child<QTabWidget>(w, "PageControl1")->setCurrentIndex(1);
    // A name filter does not hide a number from the search.
    typeInto(edit(w, "Edit2"), "ANA");
    QCOMPARE(child<QTableView>(w, "DBGrid2")->model()->rowCount(), 1);
    f.dialogs.answer(QStringLiteral("2"));
    clickTitle(child<QGroupBox>(w, "GroupNotaNumero"));
    QCOMPARE(f.dialogs.lastText(), QStringLiteral("Entre com o Codigo da Nota!"));
    QCOMPARE(edit(w, "DBEdit10")->text(), QStringLiteral("00002"));
    QCOMPARE(edit(w, "DBEdit18")->text(), QStringLiteral("BETO"));
    // A non-numeric answer gets the same "not found" message as an unknown number.
    f.dialogs.answer(QStringLiteral("abc"));
    clickTitle(child<QGroupBox>(w, "GroupNotaNumero"));
    QCOMPARE(f.dialogs.lastText(), QStringLiteral("Nota Promissoria não encontrada"));
    QVERIFY(f.dialogs.unexpected().isEmpty());
}

void TestRecibos::noteSearch()
{
    FinanceFixture f;
    // The names include an apostrophe, *, % and look-alikes such as AXB and 5X LTDA. The filter
    // must treat these characters as plain text.
    const QStringList nomes = {"ABC", "XYZ", "ABD", "O'BRIEN", "A*B", "AXB", "50% LTDA", "5X LTDA"};
    for (int i = 0; i < nomes.size(); ++i)
        nota(f, i + 1, nomes[i]);
    TForm1 w(f.ctx);
    w.abrir(TForm1::Pagina::Nota, false);
    QVERIFY(showActive(w));
    auto *grade = child<QTableView>(w, "DBGrid2");
    QCOMPARE(grade->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nº"));
    QCOMPARE(grade->model()->headerData(1, Qt::Horizontal).toString(),
             QStringLiteral("Emitente da Nota"));

    struct Caso {
        QString typed;
        QStringList shown;
    };
    // Each case lists exactly the issuers the grid must show. The match is a case-insensitive
    // prefix: "ab" finds ABC and ABD, and "A*" finds only A*B, not ABC or AXB. An empty filter
    // shows every note in the order inserted.
    const QList<Caso> casos = {{"ab", {"ABC", "ABD"}}, {"O'", {"O'BRIEN"}}, {"A*", {"A*B"}},
                               {"50%", {"50% LTDA"}},  {"Q", {}},           {"", nomes}};
    for (const Caso &c : casos) {
        typeInto(edit(w, "Edit2"), c.typed);
        QCOMPARE(column(grade, 1), c.shown);
        // The first shown note becomes the current record.
        if (!c.shown.isEmpty())
            QCOMPARE(edit(w, "DBEdit18")->text(), c.shown.first());
    }
    typeInto(edit(w, "Edit2"), "AB");
    QCOMPARE(column(grade, 1), (QStringList{"ABC", "ABD"}));
    auto *desfazer = child<QRadioButton>(w, "rbDesfazerFiltro");
    // This radio button removes the filter and shows every note again.
    click(w, "rbDesfazerFiltro");
    QCOMPARE(column(grade, 1), nomes);
    QVERIFY(desfazer->isChecked());
    // Leaving the button unchecks it.
    desfazer->setFocus(Qt::TabFocusReason);
    key(nullptr, Qt::Key_Tab);
    QVERIFY(!desfazer->isChecked());
    QCOMPARE(f.count("Db_Nota"), nomes.size());
    QVERIFY(f.dialogs.boxes().isEmpty());
}

void TestRecibos::printing()
{
    FinanceFixture f;
    // Records each report preview the window opens, in place of showing it, so that labels can be
    // read by object name.
    PreviewRecorder previews(f.ctx);
    TForm1 w(f.ctx);
    QVERIFY(showActive(w));
    click(w, "Btnovo");
    typeInto(edit(w, "Recebemos"), "maria");
    typeInto(edit(w, "CPFpagador"), "123");
    typeInto(edit(w, "labelededit1"), "1555,2");
    typeInto(edit(w, "Referente"), "conserto");
    typeInto(edit(w, "DBEdit4"), "Campinas");
    typeInto(edit(w, "DBEdit5"), "sp");
    typeInto(edit(w, "Emitente_Baixo"), "Loja");

    // The personalised layout swaps the print buttons: its own button is shown and the standard
    // via2 button is hidden.
    click(w, "rbPersonalizada");
    QVERIFY(child<QPushButton>(w, "SpeedButton1")->isVisible());
    QVERIFY(!child<QPushButton>(w, "via2")->isVisible());
    click(w, "SpeedButton1");
    QCOMPARE(previews.count(), 1);
    // The number carries the "Nº " prefix and the amount is framed in asterisks. The place line
    // joins the city, the state in upper case and the date of issue.
    QCOMPARE(previews.last().texts("Lnrecibo"), QStringList{QStringLiteral("Nº 000001")});
    QCOMPARE(previews.last().texts("lvalor"), QStringList{QStringLiteral("***1.555,20***")});
    QCOMPARE(previews.last().texts("Ldata").join(' '), QStringLiteral("Campinas - SP, ") + kHoje);
    QVERIFY(previews.last().texts("QRLabel4").join(' ').contains(QLatin1String("MARIA")));

    // The standard layout prints the payer in upper case and the bare six-digit number.
    click(w, "rbPadrao");
    QVERIFY(child<QPushButton>(w, "via2")->isVisible());
    click(w, "via2");
    QCOMPARE(previews.count(), 2);
    QCOMPARE(previews.last().title, QStringLiteral("Recibo"));
    QCOMPARE(previews.last().texts("Recebemos"), QStringList{QStringLiteral("MARIA")});
    QCOMPARE(previews.last().texts("RCodido"), QStringList{QStringLiteral("000001")});
    // Printing stores nothing.
    QCOMPARE(f.count("cadastro"), 0);
    // Printing neither saves the receipt nor ends its insert.
    QCOMPARE(w.Trecibo()->state(), Table::State::Insert);

    child<QTabWidget>(w, "PageControl1")->setCurrentIndex(1);
    click(w, "Bt_nota");
    // The Tab after the amount lands on the day combo box. Each further Tab moves to the month and
    // then the year.
    QTest::keyClicks(edit(w, "DBEdit11"), "21000,5");
    key(nullptr, Qt::Key_Tab);
    auto *dia = child<QComboBox>(w, "DBComboBox1");
    QCOMPARE(QApplication::focusWidget(), dia);
    QTest::keyClicks(dia, "05");
    key(nullptr, Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), "Mar");
    key(nullptr, Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), "2027");
    typeInto(edit(w, "DBEdit6"), "jose");
    click(w, "BmsXPButton7");
    QCOMPARE(previews.count(), 3);
    QCOMPARE(previews.last().title, QStringLiteral("notaPromissoria"));
    QCOMPARE(previews.last().texts("numero_nota"), QStringList{QStringLiteral("Nº 00001")});
    // The due date spells out the month in full with a capital letter, although only "Mar" was
    // typed.
    QCOMPARE(previews.last().texts("QRLabel50").join(' '),
             QStringLiteral("Vencimento, 05 de Março de 2027"));
    QCOMPARE(previews.last().texts("QRLabel40"), QStringList{QStringLiteral("***21.000,50***")});
    QCOMPARE(previews.last().texts("QRLabel39"), QStringList{QStringLiteral("JOSE")});
    // The note's record holds the day as a number, the month in full and the year, yet nothing has
    // been stored.
    QCOMPARE(w.TBnota_promissoria()->value("Dia").toInt(), 5);
    QCOMPARE(w.TBnota_promissoria()->value("Mes").toString(), QStringLiteral("Março"));
    QCOMPARE(w.TBnota_promissoria()->value("Ano").toInt(), 2027);
    QCOMPARE(f.count("Db_Nota"), 0);
    QVERIFY(f.dialogs.boxes().isEmpty());
}

void TestRecibos::leavingAsks()
{
    FinanceFixture f;
    recibo(f, 1, "ANA", {{"Referente", "ALUGUEL"}});
    {
        TForm1 w(f.ctx);
        QVERIFY(showActive(w));
        typeInto(edit(w, "Referente"), "LUZ");
        // Cancel on the save question keeps the window open and the receipt in edit.
        f.dialogs.answerCancel();
        w.close();
        QVERIFY(w.isVisible());
        QCOMPARE(f.dialogs.boxes().last().function, QStringLiteral("yesNoCancel"));
        QCOMPARE(f.dialogs.lastText(), QStringLiteral("Deseja salvar as alterações?"));
        QCOMPARE(w.Trecibo()->state(), Table::State::Edit);
        // "Não" closes the window and discards the change.
        f.dialogs.answerNo();
        w.close();
        QVERIFY(!w.isVisible());
        QCOMPARE(f.sql("select Referente from cadastro").toString(), QStringLiteral("ALUGUEL"));
    }
    {
        TForm1 w(f.ctx);
        QVERIFY(showActive(w));
        typeInto(edit(w, "Referente"), "LUZ");
        // "Sim" closes the window and stores the change.
        f.dialogs.answerYes();
        w.close();
        QVERIFY(!w.isVisible());
        QCOMPARE(f.sql("select Referente from cadastro").toString(), QStringLiteral("LUZ"));
    }
    {
        // Esc moves back a control; it never closes the window over a change.
        TForm1 w(f.ctx);
        QVERIFY(showActive(w));
        typeInto(edit(w, "Referente"), "AGUA");
        // Esc moves the focus back one control, here from Referente to the address field.
        key(nullptr, Qt::Key_Escape);
        QVERIFY(w.isVisible());
        QCOMPARE(QApplication::focusWidget(), edit(w, "Recebemos_Endereco"));
        // A "Não" is queued so that the close at the end of this block discards the change.
        f.dialogs.answerNo();
        w.close();
    }
    QVERIFY(f.dialogs.unexpected().isEmpty());
}

void TestRecibos::leavingWithAnAmountBeingTyped()
{
    FinanceFixture f;
    {
        TForm1 w(f.ctx);
        QVERIFY(showActive(w));
        click(w, "Btnovo");
        // The amount is typed, but the focus never leaves the field. Saving on close must still
        // format it and write its words.
        typeInto(edit(w, "labelededit1"), "100");
        f.dialogs.answerYes();
        w.close();
        QVERIFY(!w.isVisible());
        QCOMPARE(f.sql("select Importancia from cadastro").toString(),
                 QStringLiteral("Cem Reais."));
        QCOMPARE(f.sql("select Valor2 from cadastro").toString(), QStringLiteral("100,00"));
    }
    {
        TForm1 w(f.ctx);
        QVERIFY(showActive(w));
        click(w, "Btnovo");
        // Text that cannot be read as an amount makes the "Sim" on close fail with an error
        // quoting it. The window stays open and only the first block's row exists.
        typeInto(edit(w, "labelededit1"), "cem");
        f.dialogs.clear();
        f.dialogs.answerYes();
        w.close();
        // "Sim" cannot save an amount that does not read: said why, and the window stays.
        QVERIFY(w.isVisible());
        QCOMPARE(f.dialogs.boxes().last().function, QStringLiteral("error"));
        QVERIFY(f.dialogs.lastText().contains(QLatin1String("\"cem\"")));
        QCOMPARE(f.count("cadastro"), 1);
        // "Não" then closes the window without storing anything.
        f.dialogs.answerNo();
        w.close();
        QVERIFY(!w.isVisible());
        QCOMPARE(f.count("cadastro"), 1);
    }
    QVERIFY(f.dialogs.unexpected().isEmpty());
}

void TestRecibos::keyboardOnlyReceipt()
{
    FinanceFixture f;
    f.store.insert("empresa", {{"Empresa", "LOJA QUILON"}, {"Cidade", "SANTOS"}, {"Uf", "SP"}});
    f.store.insert("tbCliente", {{"Codigo", 7}, {"Nome", "ANA SOUZA"}, {"Endereco", "RUA A"}});
    PreviewRecorder previews(f.ctx);
    TForm1 w(f.ctx);
    w.abrir(TForm1::Pagina::Recibo, true);
    QVERIFY(showActive(w));
    // Enter on "Novo Recibo", which has the focus when the window opens.
    QCOMPARE(QApplication::focusWidget(), child<QPushButton>(w, "Btnovo"));
    key(nullptr, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), edit(w, "Recebemos"));
    // Back to the customer search and Enter: the lookup, driven by its keys too.
    key(nullptr, Qt::Key_Escape);
    QCOMPARE(QApplication::focusWidget(), child<QPushButton>(w, "BtLocalizarCliente"));
    // Inside the lookup, the first Enter moves from the name box to the list and the second
    // chooses the customer.
    whenOpen<TF_PesquisaClienteRec>(&w, [](TF_PesquisaClienteRec *d) {
        QTest::keyClicks(QApplication::focusWidget(), "ana");
        key(nullptr, Qt::Key_Return); // to the list
        key(nullptr, Qt::Key_Return); // chooses
    });
    key(nullptr, Qt::Key_Return);
    QVERIFY(showActive(w));
    QCOMPARE(edit(w, "Recebemos")->text(), QStringLiteral("ANA SOUZA"));
    QCOMPARE(QApplication::focusWidget(), edit(w, "Referente"));
    QTest::keyClicks(QApplication::focusWidget(), "conserto");
    // Back to the amount with Esc, as the window allows.
    key(nullptr, Qt::Key_Escape);
    key(nullptr, Qt::Key_Escape);
    QCOMPARE(QApplication::focusWidget(), edit(w, "labelededit1"));
    QTest::keyClicks(QApplication::focusWidget(), "1.555,2");
    // Enter leaves the amount like Tab does, formatting it and moving to the address field.
    key(nullptr, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), edit(w, "Recebemos_Endereco"));
    // Ctrl+E imports the company as issuer, and Alt+G saves without leaving the keyboard.
    key(nullptr, Qt::Key_E, Qt::ControlModifier);
    QVERIFY(mnemonic(w, Qt::Key_G, "gravar"));
    QCOMPARE(f.count("cadastro"), 1);
    QCOMPARE(f.sql("select Reci from cadastro").toString(), QStringLiteral("ANA SOUZA"));
    QCOMPARE(f.sql("select Referente from cadastro").toString(), QStringLiteral("conserto"));
    QCOMPARE(f.sql("select Importancia from cadastro").toString(), kPalavras1555);
    QCOMPARE(f.sql("select Emitente from cadastro").toString(), QStringLiteral("LOJA QUILON"));
    // The chosen customer's code is stored with the receipt.
    QCOMPARE(f.sql("select Codigo2 from cadastro").toInt(), 7);
    QVERIFY(mnemonic(w, Qt::Key_I, "via2"));
    QCOMPARE(previews.count(), 1);
    QCOMPARE(previews.last().texts("QRLabel10"), QStringList{QStringLiteral("***1.555,20***")});
    QCOMPARE(previews.last().texts("QRLabel13").join(' '), QStringLiteral("SANTOS - SP, ") + kHoje);
    QVERIFY(f.dialogs.boxes().isEmpty());
}

void TestRecibos::keyboardOnlyNote()
{
    FinanceFixture f;
    PreviewRecorder previews(f.ctx);
    TForm1 w(f.ctx);
    w.abrir(TForm1::Pagina::Nota, false);
    QVERIFY(showActive(w));
    QCOMPARE(QApplication::focusWidget(), child<QPushButton>(w, "Bt_nota"));
    key(nullptr, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), edit(w, "DBEdit11"));
    // Each pair is a field's object name and the text typed into it, in the order Enter visits the
    // fields.
    const QList<QPair<const char *, QString>> passos = {{"DBEdit11", "300"},
                                                        {"DBComboBox1", "10"},
                                                        {"DBComboBox2", "Abr"},
                                                        {"DBComboBox3", "2027"},
                                                        {"Aos", "dez de abril de 2027"},
                                                        {"DBEdit6", "jose"},
                                                        {"DBEdit8", "123"},
                                                        {"DBEdit15", "Santos"},
                                                        {"DBEdit16", "sp"},
                                                        {"DBEdit18", "ana"},
                                                        {"DBEdit19", "456"},
                                                        {"DBEdit20", "789"},
                                                        {"DBEdit21", "Rua B"}};
    for (const auto &[campo, texto] : passos) {
        // The focus is checked before typing, so a change in Enter's order fails at the field
        // where it goes wrong.
        QCOMPARE(QApplication::focusWidget()->objectName(), QString::fromLatin1(campo));
        QTest::keyClicks(QApplication::focusWidget(), texto);
        key(nullptr, Qt::Key_Return);
    }
    // The last Enter lands in the memo, where the remarks are typed.
    QCOMPARE(QApplication::focusWidget(), child<QPlainTextEdit>(w, "DBMemo1"));
    QTest::keyClicks(QApplication::focusWidget(), "sem protesto");
    QVERIFY(mnemonic(w, Qt::Key_G, "bnota_Gravar"));
    QCOMPARE(f.count("Db_Nota"), 1);
    QCOMPARE(f.sql("select Valor from Db_Nota").toString(), QStringLiteral("300,00"));
    QCOMPARE(f.sql("select Importancia from Db_Nota").toString(),
             QStringLiteral("Trezentos Reais."));
    QCOMPARE(f.sql("select Dia from Db_Nota").toInt(), 10);
    // "Abr" typed into the month combo box is stored as the full month name.
    QCOMPARE(f.sql("select Mes from Db_Nota").toString(), QStringLiteral("Abril"));
    QCOMPARE(f.sql("select Ano from Db_Nota").toInt(), 2027);
    QCOMPARE(f.sql("select Pagarei from Db_Nota").toString(), QStringLiteral("JOSE"));
    QCOMPARE(f.sql("select Emitente from Db_Nota").toString(), QStringLiteral("ANA"));
    // The column name ends in a colon, so it has to be quoted in the SQL.
    QCOMPARE(f.sql("select \"Obs:\" from Db_Nota").toString(), QStringLiteral("sem protesto"));
    QCOMPARE(f.sql("select DataeMes from Db_Nota").toString(), kHoje);
    QVERIFY(mnemonic(w, Qt::Key_I, "BmsXPButton7"));
    QCOMPARE(previews.count(), 1);
    // The place line of the note joins the city as typed with the state in upper case.
    QCOMPARE(previews.last().texts("QRLabel54"), QStringList{QStringLiteral("Santos - SP")});
    QVERIFY(f.dialogs.boxes().isEmpty());
}

void TestRecibos::openers()
{
    FinanceFixture f;
    recibo(f, 1, "ANA");
    // An opener, the page it must show, and whether the customer search button must be enabled.
    struct Caso {
        std::function<void(AppContext &, QWidget *)> abre;
        const char *pagina;
        bool busca;
    };
    const QList<Caso> casos = {
        {&FinanceWindows::abrirEmitirRecibo, "TabSheet1", true},
        {&FinanceWindows::abrirEmitirNP, "TabSheet2", false},
        {[](AppContext &c, QWidget *p) { abrirReciboDeConta(c, p); }, "TabSheet1", false}};
    for (const Caso &c : casos) {
        bool visto = false;
        // The check runs on whichever TForm1 the opener shows. The window is closed from inside,
        // and visto proves the callback ran.
        whenOpen<TForm1>(nullptr, [&](TForm1 *w) {
            QCOMPARE(child<QTabWidget>(*w, "PageControl1")->currentWidget()->objectName(),
                     QString::fromLatin1(c.pagina));
            QCOMPARE(child<QPushButton>(*w, "BtLocalizarCliente")->isEnabled(), c.busca);
            QVERIFY(w->Trecibo()->isOpen() && w->TBnota_promissoria()->isOpen() &&
                    w->TEmpresa()->isOpen());
            // Every opener leaves the receipt table browsing, with all three of the window's
            // tables open.
            QCOMPARE(w->Trecibo()->state(), Table::State::Browse);
            visto = true;
            w->close();
        });
        c.abre(f.ctx, nullptr);
        QVERIFY(visto);
    }
    QVERIFY(f.dialogs.boxes().isEmpty());
}

void TestRecibos::receiptFromReceivables()
{
    FinanceFixture f;
    // The existing receipt 4 makes the prefilled receipt number 5.
    recibo(f, 4, "ANA");
    DadosRecibo dados;
    dados.pagador = QStringLiteral("joão da silva");
    dados.referente = QStringLiteral("PARCELA 1/3");
    dados.valor = Money::fromUnits(1507500); // 150,75
    dados.codigoCliente = 12;
    bool visto = false;
    whenOpen<TForm1>(nullptr, [&](TForm1 *w) {
        // The data passed in becomes a receipt being inserted: the payer is upper-cased, the
        // amount formatted and its words and date written. The customer search is disabled.
        QCOMPARE(w->Trecibo()->state(), Table::State::Insert);
        QCOMPARE(edit(*w, "DB_ReciboNumero")->text(), QStringLiteral("000005"));
        QCOMPARE(edit(*w, "Recebemos")->text(), QStringLiteral("JOÃO DA SILVA"));
        QCOMPARE(edit(*w, "Referente")->text(), QStringLiteral("PARCELA 1/3"));
        QCOMPARE(edit(*w, "labelededit1")->text(), QStringLiteral("150,75"));
        QCOMPARE(edit(*w, "importancia")->text(),
                 QStringLiteral("Cento e Cinqüenta Reais, e Setenta e Cinco Centavos."));
        QCOMPARE(edit(*w, "LabeledEdit6")->text(), kHoje);
        QVERIFY(!child<QPushButton>(*w, "BtLocalizarCliente")->isEnabled());
        visto = true;
        // Nothing is stored until saved: closing asks.
        f.dialogs.answerYes();
        w->close();
    });
    abrirReciboDeConta(f.ctx, nullptr, dados);
    QVERIFY(visto);
    QCOMPARE(f.count("cadastro"), 2);
    QCOMPARE(f.sql("select Codigo2 from cadastro where Codigo = 5").toInt(), 12);
    QCOMPARE(f.sql("select Valor2 from cadastro where Codigo = 5").toString(),
             QStringLiteral("150,75"));
    // The save question was the only box shown.
    QCOMPARE(f.dialogs.texts(), QStringList{QStringLiteral("Deseja salvar as alterações?")});
}

// QTEST_MAIN supplies main() and the application object. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestRecibos)
#include "test_recibos.moc"

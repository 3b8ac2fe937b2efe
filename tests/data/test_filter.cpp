/*
 * Tests Table filters in two forms. Text filters are parsed by the store, with day-first dates,
 * comma or point decimals, a final star for a prefix, and brackets for field names with spaces.
 * FilterTerm lists bind their values as given. A refused filter must leave the previous one in
 * force, sums must be exact Money over the filtered view and refuse overflow, and a filtered view
 * must keep its index order. Tests that only read share the fixture built once in initTestCase;
 * tests that write use their own TempStore.
 */
#include "Money.h"
#include "StoreError.h"
#include "Table.h"
#include "TempStore.h"

#include <QDate>
#include <QTest>

// Registers FilterTerm with Qt's meta-type system, which QTest needs for the QList<FilterTerm>
// data columns.
Q_DECLARE_METATYPE(FilterTerm)

// Filters on a small fixture of payables and orders.
class TestFilter : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void filters_data();
    void filters();
    void filteringOnOffKeepsExpression();
    void malformedTextsAreRefused_data();
    void malformedTextsAreRefused();
    void typedTextIsNeverSpliced();
    void termsBindValuesAsTheyStand_data();
    void termsBindValuesAsTheyStand();
    void badTermsAreRefused();
    void sumIsExactOverTheView();
    void sumKeptWithTheRowsFollowsWrites();
    void orderWhateverTheIndexHolds_data();
    void orderWhateverTheIndexHolds();

private:
    // Built once in initTestCase and read by the tests that do not write, so the fixture's counts
    // stay fixed for them.
    std::unique_ptr<TempStore> m_store;
};

void TestFilter::initTestCase()
{
    m_store = std::make_unique<TempStore>();
    // due and paid are QVariant so a null can stand for a blank date.
    auto pagar = [this](int code, QVariant due, QVariant paid, double value, const char *ref) {
        m_store->insert(QStringLiteral("tbpagar.DB"), {{QStringLiteral("Codigo"), code},
                                                       {QStringLiteral("DataVencimento"), due},
                                                       {QStringLiteral("DataPagamento"), paid},
                                                       {QStringLiteral("Valordocumento"), value},
                                                       {QStringLiteral("Fantasia"), QString::fromUtf8(ref)}});
    };
    // Codes 1 to 4. Only code 3 is paid, and code 4 has neither date.
    pagar(1, QDate(2026, 12, 16), QVariant(), 100, "ALUGUEL");
    pagar(2, QDate(2026, 12, 10), QVariant(), 50.5, "LUZ");
    pagar(3, QDate(2026, 12, 16), QDate(2026, 12, 15), 30, "ÁGUA");
    pagar(4, QVariant(), QVariant(), 0, "SEM DATA");
    // Only MODELO is set, so Nome and Nº Controle stay blank on all four rows.
    for (const char *m : {"EM ABERTO", "EM ATENDIMENTO", "ENTREGUE", "PENDENTE"})
        m_store->insert(QStringLiteral("tbControle.DB"), {{QStringLiteral("MODELO"), QString::fromUtf8(m)}});
}

void TestFilter::filters_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("count");
    const QString p = QStringLiteral("tbpagar.DB");
    const QString c = QStringLiteral("tbControle.DB");
    // Blank dates count as lower than any date, so the three unpaid rows, codes 1, 2 and 4, pass.
    QTest::newRow("open items") << p << "DataPagamento < '01/01/1990'" << 3;
    QTest::newRow("settled items") << p << "DataPagamento > '01/01/1990'" << 1;
    QTest::newRow("due today and open") << p << "DataVencimento = '16/12/2026' and DataPagamento < '01/01/1990'" << 1;
    QTest::newRow("overdue and open") << p << "DataVencimento < '16/12/2026' and DataPagamento < '01/01/1990'" << 2;
    QTest::newRow("blank date not after") << p << "DataVencimento >= '01/01/1900'" << 3;
    // Both decimal marks are read. 50,5 keeps codes 1 (100) and 2 (50.5), and 50.4 keeps the same
    // two.
    QTest::newRow("number") << p << "Valordocumento >= 50,5" << 2;
    QTest::newRow("number with point") << p << "Valordocumento > 50.4" << 2;
    QTest::newRow("upper case keywords") << p << "Codigo > 1 AND Codigo <= 3" << 2;
    QTest::newRow("or and parentheses") << p << "(Codigo = 1 or Codigo = 4) and Valordocumento < 1" << 1;
    QTest::newRow("not equal includes blank") << p << "Fantasia <> 'LUZ'" << 3;
    QTest::newRow("accented literal") << p << "Fantasia = 'ÁGUA'" << 1;
    QTest::newRow("field in any case") << p << "fantasia = 'LUZ'" << 1;
    // A final star asks for a prefix, matching EM ABERTO and EM ATENDIMENTO. Without it, 'EM' must
    // be the whole value.
    QTest::newRow("prefix") << c << "MODELO = 'EM*'" << 2;
    QTest::newRow("prefix is case sensitive") << c << "MODELO = 'em*'" << 0;
    QTest::newRow("whole value") << c << "MODELO = 'EM'" << 0;
    // Unset text counts as equal to the empty literal, so all four rows have Nome = ''.
    QTest::newRow("blank text") << c << "Nome = ''" << 4;
    QTest::newRow("blank date") << p << "DataPagamento = ''" << 3;
    QTest::newRow("not blank date") << p << "DataVencimento <> ''" << 3;
    QTest::newRow("bracketed name") << c << "[Nº Controle] = 0" << 0;
    // A doubled quote inside a literal stands for one quote.
    QTest::newRow("quote inside literal") << c << "MODELO = 'D''ÁGUA'" << 0;
    QTest::newRow("empty text") << c << "" << 4;
    // Text compares in the views' order: accents and case together, the exact text last.
    QTest::newRow("text before, accents folded") << p << "Fantasia < 'B'" << 2;
    QTest::newRow("text after, case folded") << p << "Fantasia > 'luz'" << 1;
    QTest::newRow("text at or after, exact ties") << p << "Fantasia >= 'LUZ'" << 2;
    QTest::newRow("text after a tie") << p << "Fantasia > 'LUZ'" << 1;
    // "EM ATENDIMENTO" ties with 'em atendimento' when folded and is lower by exact text, so it
    // and EM ABERTO come before it. In the between row, "entregue" is after "entrega" ('u' comes
    // after 'a'), leaving only the two EM rows.
    QTest::newRow("text before, not indexed") << c << "MODELO < 'em atendimento'" << 2;
    QTest::newRow("text at or after, not indexed") << c << "MODELO >= 'em atendimento'" << 2;
    QTest::newRow("text between, not indexed") << c << "MODELO > 'EM' and MODELO < 'entrega'" << 2;
}

void TestFilter::filters()
{
    QFETCH(QString, table);
    QFETCH(QString, filter);
    QFETCH(int, count);
    Table t(m_store->db(), table);
    t.open();
    // setFilter alone changes nothing until setFiltered(true).
    t.setFilter(filter);
    t.setFiltered(true);
    QCOMPARE(t.recordCount(), count);
}

void TestFilter::filteringOnOffKeepsExpression()
{
    Table t(m_store->db(), QStringLiteral("tbControle.DB"));
    t.open();
    t.setFilter(QStringLiteral("MODELO = 'EM*'"));
    QCOMPARE(t.recordCount(), 4);   // not yet filtering
    t.setFiltered(true);
    QCOMPARE(t.recordCount(), 2);
    t.setFiltered(false);
    QCOMPARE(t.recordCount(), 4);
    // Turning filtering off keeps the text, and turning it on again applies it unchanged.
    QCOMPARE(t.filter(), QStringLiteral("MODELO = 'EM*'"));
    t.setFiltered(true);
    QCOMPARE(t.recordCount(), 2);
}

void TestFilter::malformedTextsAreRefused_data()
{
    QTest::addColumn<QString>("filter");
    QTest::newRow("unknown field") << "Inexistente = 1";
    QTest::newRow("bad date") << "DataVencimento = '32/12/2026'";
    QTest::newRow("no operator") << "Codigo 1";
    QTest::newRow("open quote") << "Fantasia = 'LUZ";
    QTest::newRow("text in number") << "Codigo = 'x'";
    QTest::newRow("trailing garbage") << "Codigo = 1 Codigo";
}

void TestFilter::malformedTextsAreRefused()
{
    QFETCH(QString, filter);
    Table t(m_store->db(), QStringLiteral("tbpagar.DB"));
    t.open();
    t.setFilter(QStringLiteral("Codigo = 1"));
    // A valid filter is in force first, so the test can tell that a refused text leaves it in
    // place.
    t.setFiltered(true);
    QVERIFY_THROWS_EXCEPTION(StoreError, t.setFilter(filter));
    // The previous expression stays in force.
    QCOMPARE(t.filter(), QStringLiteral("Codigo = 1"));
    QCOMPARE(t.recordCount(), 1);
}

void TestFilter::typedTextIsNeverSpliced()
{
    Table t(m_store->db(), QStringLiteral("tbpagar.DB"));
    t.open();
    // Parsed, the literal is x' OR 1=1 -- followed by a final star, so it asks for names beginning
    // with that text. None do, and the plain count shows the table still has four rows.
    t.setFilter(QStringLiteral("Fantasia = 'x'' OR 1=1 --*'"));
    t.setFiltered(true);
    QCOMPARE(t.recordCount(), 0);
    QCOMPARE(m_store->scalar(QStringLiteral("select count(*) from tbpagar")).toInt(), 4);
}

namespace
{

// Payables whose names hold what an operator might type into a filter prompt.
void nomesDificeis(TempStore &s)
{
    // Codes run from 1 to 8 in this order, and the expected lists in termsBindValuesAsTheyStand
    // refer to them.
    const QList<std::tuple<const char *, QVariant, double>> rows = {
        {"D'ÁGUA", QDate(2026, 12, 16), 10},
        {"AB*", QVariant(), 20},
        {"AB", QDate(1950, 5, 1), 30},
        {"ABC", QDate(1989, 12, 31), 40},
        {"50%", QDate(1995, 1, 1), 50},
        {"50", QVariant(), 60},
        {"", QVariant(), 70},
        {"x' OR 1=1 --", QVariant(), 80}};
    int codigo = 0;
    for (const auto &[nome, pago, valor] : rows) {
        QVariantMap v{{QStringLiteral("Codigo"), ++codigo},
                      {QStringLiteral("DataPagamento"), pago},
                      {QStringLiteral("Valordocumento"), valor}};
        // The empty name leaves Fantasia unset on code 7.
        if (*nome)
            v.insert(QStringLiteral("Fantasia"), QString::fromUtf8(nome));
        s.insert(QStringLiteral("tbpagar.DB"), v);
    }
}

} // namespace

void TestFilter::termsBindValuesAsTheyStand_data()
{
    QTest::addColumn<QList<FilterTerm>>("terms");
    QTest::addColumn<QList<int>>("codes");
    const QString f = QStringLiteral("Fantasia");
    const QString p = QStringLiteral("DataPagamento");
    QTest::newRow("apostrophe") << QList<FilterTerm>{{f, "=", QStringLiteral("D'ÁGUA")}}
                                << QList<int>{1};
    // A term's value is matched as given: a star or percent in it is a plain character, so = 'AB*'
    // finds only code 2.
    QTest::newRow("final star is no pattern")
        << QList<FilterTerm>{{f, "=", QStringLiteral("AB*")}} << QList<int>{2};
    QTest::newRow("percent is no pattern")
        << QList<FilterTerm>{{f, "=", QStringLiteral("50%")}} << QList<int>{5};
    QTest::newRow("injection") << QList<FilterTerm>{{f, "=", QStringLiteral("x' OR 1=1 --")}}
                               << QList<int>{8};
    QTest::newRow("case counts") << QList<FilterTerm>{{f, "=", QStringLiteral("ab")}}
                                 << QList<int>{};
    // A null QString with = finds the row whose Fantasia was never set.
    QTest::newRow("empty text is blank") << QList<FilterTerm>{{f, "=", QString()}} << QList<int>{7};
    const QString &inicio = FilterTerm::startsWith;
    QTest::newRow("begins with") << QList<FilterTerm>{{f, inicio, QStringLiteral("AB")}}
                                 << QList<int>{2, 3, 4};
    QTest::newRow("begins with a star")
        << QList<FilterTerm>{{f, inicio, QStringLiteral("AB*")}} << QList<int>{2};
    QTest::newRow("begins with a percent")
        << QList<FilterTerm>{{f, inicio, QStringLiteral("50%")}} << QList<int>{5};
    QTest::newRow("begins with an apostrophe")
        << QList<FilterTerm>{{f, inicio, QStringLiteral("D'Á")}} << QList<int>{1};
    // The folded key finds "D'ÁGUA" for "D'A"; the text as typed does not begin so.
    QTest::newRow("begins with, accents count")
        << QList<FilterTerm>{{f, inicio, QStringLiteral("D'A")}} << QList<int>{};
    QTest::newRow("begins with, case counts")
        << QList<FilterTerm>{{f, inicio, QStringLiteral("ab")}} << QList<int>{};
    QTest::newRow("begins with an injection")
        << QList<FilterTerm>{{f, inicio, QStringLiteral("x' OR 1=1 --")}} << QList<int>{8};
    // An empty prefix keeps all eight rows, the blank one included.
    QTest::newRow("begins with nothing")
        << QList<FilterTerm>{{f, inicio, QString()}} << QList<int>{1, 2, 3, 4, 5, 6, 7, 8};
    // A blank date is earlier than any date.
    QTest::newRow("open before 1990")
        << QList<FilterTerm>{{p, "<", QDate(1990, 1, 1)}} << QList<int>{2, 3, 4, 6, 7, 8};
    QTest::newRow("settled after 1990")
        << QList<FilterTerm>{{p, ">", QDate(1990, 1, 1)}} << QList<int>{1, 5};
    QTest::newRow("settled after 1900")
        << QList<FilterTerm>{{p, ">", QDate(1900, 1, 1)}} << QList<int>{1, 3, 4, 5};
    // A date given as text is read day first, so 31/12/1989 includes code 4 itself.
    QTest::newRow("date as typed")
        << QList<FilterTerm>{{p, ">=", QStringLiteral("31/12/1989")}} << QList<int>{1, 4, 5};
    // Terms are joined by and. Fantasia >= 'AB' drops 5 and 6 (digits sort first) and 7 (blank).
    // Paid before 1990 drops 1. A value above 25 drops 2. Codes 3, 4 and 8 remain.
    QTest::newRow("and") << QList<FilterTerm>{{f, ">=", QStringLiteral("AB")},
                                              {p, "<", QDate(1990, 1, 1)},
                                              {"Valordocumento", ">", 25}}
                         << QList<int>{3, 4, 8};
}

void TestFilter::termsBindValuesAsTheyStand()
{
    QFETCH(QList<FilterTerm>, terms);
    QFETCH(QList<int>, codes);
    // Each data row gets a fresh store, so no write can carry over between rows.
    TempStore s;
    nomesDificeis(s);
    Table t(s.db(), QStringLiteral("tbpagar"));
    // ByCodigo puts the rows in code order, the order the expected lists are written in.
    t.setIndexName(QStringLiteral("ByCodigo"));
    t.open();
    t.setFilter(terms);
    t.setFiltered(true);
    QList<int> got;
    for (t.first(); !t.eof(); t.next())
        got << t.value(QStringLiteral("Codigo")).toInt();
    QCOMPARE(got, codes);
    // The count of eight, read outside the view, shows no term changed the table.
    QCOMPARE(s.scalar(QStringLiteral("select count(*) from tbpagar")).toInt(), 8);
}

void TestFilter::badTermsAreRefused()
{
    TempStore s;
    nomesDificeis(s);
    Table t(s.db(), QStringLiteral("tbpagar"));
    t.open();
    t.setFilter(QList<FilterTerm>{{"Fantasia", "=", QStringLiteral("AB")}});
    t.setFiltered(true);
    // Refused in turn: 31 February, a one-digit year, the LIKE operator, an unknown field, and
    // text given for a number.
    const QList<QList<FilterTerm>> bad = {{{"DataPagamento", "<", QStringLiteral("31/02/2026")}},
                                          {{"DataPagamento", "<", QStringLiteral("12/03/2")}},
                                          {{"Fantasia", "LIKE", QStringLiteral("A%")}},
                                          {{"Inexistente", "=", 1}},
                                          {{"Valordocumento", ">", QStringLiteral("dez")}}};
    for (const auto &terms : bad) {
        QVERIFY_THROWS_EXCEPTION(StoreError, t.setFilter(terms));
        // Each refusal leaves the AB filter in force, still showing its single row.
        QCOMPARE(t.recordCount(), 1); // the previous filter stays
    }
}

void TestFilter::sumIsExactOverTheView()
{
    TempStore s;
    // Tenths that doubles cannot hold: added as doubles they drift from 0,60.
    for (double v : {0.1, 0.2, 0.3, -0.05, 0.05})
        s.insert(QStringLiteral("tbpagar.DB"), {{QStringLiteral("Valordocumento"), v}});
    // This row has no value. The X filter below shows the sum treats it as nothing.
    s.insert(QStringLiteral("tbpagar.DB"), {{QStringLiteral("Fantasia"), QStringLiteral("X")}});
    Table t(s.db(), QStringLiteral("tbpagar"));
    t.open();
    QVERIFY(0.1 + 0.2 + 0.3 != 0.6);
    // 0.1 + 0.2 + 0.3 - 0.05 + 0.05 = 0.60, which is 6000 units of a ten-thousandth. Above 0.15
    // only 0.2 and 0.3 remain, giving 5000. The lowercase name shows the field is found in any
    // case.
    QCOMPARE(t.sum(QStringLiteral("Valordocumento")), Money::fromUnits(6000));
    t.setFilter(QList<FilterTerm>{{"Valordocumento", ">", 0.15}});
    t.setFiltered(true);
    QCOMPARE(t.sum(QStringLiteral("valordocumento")), Money::fromUnits(5000));
    t.setFilter(QList<FilterTerm>{{"Fantasia", "=", QStringLiteral("X")}});
    // A view holding only the valueless row and an empty view both sum to Money(). A text field
    // cannot be summed.
    QCOMPARE(t.sum(QStringLiteral("Valordocumento")), Money());
    t.setFilter(QList<FilterTerm>{{"Fantasia", "=", QStringLiteral("Y")}});
    QCOMPARE(t.sum(QStringLiteral("Valordocumento")), Money());
    QVERIFY_THROWS_EXCEPTION(StoreError, t.sum(QStringLiteral("Fantasia")));
    // Beyond what Money holds: refused, never wrapped.
    s.insert(QStringLiteral("tbpagar.DB"), {{QStringLiteral("Valordocumento"), 1e15}});
    // Dropping the filter brings the 1e15 row into the view.
    t.setFiltered(false);
    QVERIFY_THROWS_EXCEPTION(MoneyOverflow, t.sum(QStringLiteral("Valordocumento")));
}

void TestFilter::sumKeptWithTheRowsFollowsWrites()
{
    TempStore s;
    for (double v : {0.1, 0.2, 0.3})
        s.insert(QStringLiteral("tbpagar.DB"), {{QStringLiteral("Valordocumento"), v}});
    Table t(s.db(), QStringLiteral("tbpagar"));
    // The summed field is named before open, so the sum is kept together with the view's rows.
    t.setSummedField(QStringLiteral("valordocumento"));
    t.setIndexName(QStringLiteral("Bydataven"));
    t.open();
    QCOMPARE(t.sum(QStringLiteral("Valordocumento")), Money::fromUnits(6000));
    t.setFilter(QList<FilterTerm>{{"Valordocumento", ">", 0.15}});
    t.setFiltered(true);
    QCOMPARE(t.sum(QStringLiteral("Valordocumento")), Money::fromUnits(5000));
    // Written by another view: the view's own reading is stale, the sum is not.
    Table outra(s.db(), QStringLiteral("tbpagar"));
    outra.open();
    outra.append();
    outra.setValue(QStringLiteral("Valordocumento"), 1.25);
    outra.post();
    // Worked: 0.2 + 0.3 + 1.25 = 1.75, which is 17500 units, because the new row passes the > 0.15
    // filter. t was never refreshed, yet its sum includes the row.
    QCOMPARE(t.sum(QStringLiteral("Valordocumento")), Money::fromUnits(17500));
    // Written, and deleted, by this view.
    t.append();
    t.setValue(QStringLiteral("Valordocumento"), 2);
    t.post();
    // Adding 2 gives 3.75, which is 37500.
    QCOMPARE(t.sum(QStringLiteral("Valordocumento")), Money::fromUnits(37500));
    t.first();
    // The data does not pin which row comes first, so the removed amount is read before remove and
    // then subtracted.
    const Money removida = t.money(QStringLiteral("Valordocumento"));
    QVERIFY(!removida.isZero());
    t.remove();
    QCOMPARE(t.sum(QStringLiteral("Valordocumento")), Money::fromUnits(37500) - removida);
    // Read again with the rows, beyond the range: refused.
    s.insert(QStringLiteral("tbpagar.DB"), {{QStringLiteral("Valordocumento"), 1e15}});
    // The refresh reads the rows again, and the sum with them.
    t.refresh();
    QVERIFY_THROWS_EXCEPTION(MoneyOverflow, t.sum(QStringLiteral("Valordocumento")));
}

void TestFilter::orderWhateverTheIndexHolds_data()
{
    QTest::addColumn<QString>("index");
    QTest::addColumn<QList<FilterTerm>>("terms");
    QTest::addColumn<QList<int>>("codes");
    // Unpaid are codes 1, 2, 4 and 5. By due date the blank of 5 comes first, then 01/03 (2),
    // 01/04 (4) and 01/05 (1). With Nome = 'X', code 3 at 02/03 takes the place of code 4.
    const QString pago = QStringLiteral("DataPagamento");
    // Held by the due-date index: it is walked in order.
    QTest::newRow("due date, payment filter")
        << "Bydataven" << QList<FilterTerm>{{pago, "<", QDate(1990, 1, 1)}}
        << QList<int>{5, 2, 4, 1};
    // Not held: the rows are sorted instead, to the same order.
    QTest::newRow("due date, name filter")
        << "Bydataven" << QList<FilterTerm>{{"Nome", "=", QStringLiteral("X")}}
        << QList<int>{5, 2, 3, 1};
    // Folded names order Ana, Bia, CARLA, Érico, which gives codes 4, 2, 5, 1. bruno is paid, so
    // it is left out.
    QTest::newRow("name order, payment filter")
        << "byfantasia" << QList<FilterTerm>{{pago, "<", QDate(1990, 1, 1)}}
        << QList<int>{4, 2, 5, 1};
    // Code 5 has no due date, and a blank is not after 2026, so it drops out.
    QTest::newRow("code order, due-date filter")
        << "ByCodigo" << QList<FilterTerm>{{"DataVencimento", ">", QDate(2026, 1, 1)}}
        << QList<int>{1, 2, 3, 4};
}

void TestFilter::orderWhateverTheIndexHolds()
{
    QFETCH(QString, index);
    QFETCH(QList<FilterTerm>, terms);
    QFETCH(QList<int>, codes);
    TempStore s;
    // Inserted out of every order; names with accents and case that sort folded.
    const QList<std::tuple<int, const char *, QVariant, QVariant, const char *>> rows = {
        {3, "bruno", QDate(2026, 3, 2), QDate(2026, 3, 2), "X"},
        {1, "Érico", QDate(2026, 5, 1), QVariant(), "X"},
        {4, "Ana", QDate(2026, 4, 1), QVariant(), "Y"},
        {2, "Bia", QDate(2026, 3, 1), QVariant(), "X"},
        {5, "CARLA", QVariant(), QVariant(), "X"}};
    for (const auto &[codigo, fantasia, venc, pago, nome] : rows)
        s.insert(QStringLiteral("tbpagar.DB"),
                 {{QStringLiteral("Codigo"), codigo},
                  {QStringLiteral("Fantasia"), QString::fromUtf8(fantasia)},
                  {QStringLiteral("DataVencimento"), venc},
                  {QStringLiteral("DataPagamento"), pago},
                  {QStringLiteral("Nome"), QString::fromUtf8(nome)}});
    Table t(s.db(), QStringLiteral("tbpagar"));
    // Index, summed field and filter are all set before open, so the first read already applies
    // them.
    t.setIndexName(index);
    t.setSummedField(QStringLiteral("Valordocumento"));
    t.setFilter(terms);
    t.setFiltered(true);
    t.open();
    QList<int> got;
    for (int i = 0; i < t.recordCount(); ++i)
        got << t.valueAt(i, QStringLiteral("Codigo")).toInt();
    QCOMPARE(got, codes);
}

QTEST_GUILESS_MAIN(TestFilter)
#include "test_filter.moc"

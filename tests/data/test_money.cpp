/*
 * Exercises the fixed-point Money type and the Typed text readers with Qt Test data-driven pairs,
 * where each _data slot fills rows and its partner fetches one row at a time. Money holds a signed
 * count of units with four decimals, so 12,5 is 125000 units. The tests cover reading text with a
 * comma decimal mark, printing back with two decimals, throwing instead of overflowing, and
 * multiplying by quantities. Typed results carry ok, value, error and blank, and the tests check
 * these fields together.
 */
#include "Money.h"
#include "StoreError.h"
#include "Typed.h"

#include <QTest>

#include <cmath>

class TestMoney : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void parse_data();
    void parse();
    void typedNumbers_data();
    void typedNumbers();
    void quantities_data();
    void quantities();
    void typedDates();
    void neverWraps();
    void format_data();
    void format();
    void noDriftOverManyLines();
    void quantityTimesPrice_data();
    void quantityTimesPrice();
};

void TestMoney::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("units");
    QTest::addColumn<bool>("ok");
    QTest::newRow("comma") << "12,5" << qint64(125000) << true;
    QTest::newRow("thousands") << "1.234,56" << qint64(12345600) << true;
    // A point is only a thousands separator, so the group after it must have three digits and 12.5
    // is refused instead of meaning twelve and a half.
    QTest::newRow("point is no decimal mark") << "12.5" << qint64(0) << false;
    QTest::newRow("point thousands") << "1.234" << qint64(12340000) << true;
    // Three digits follow the point here, yet the row expects the text refused.
    QTest::newRow("point after zero") << "0.125" << qint64(0) << false;
    QTest::newRow("two commas") << "1,2,3" << qint64(0) << false;
    QTest::newRow("groups of three only") << "1.23,4" << qint64(0) << false;
    QTest::newRow("currency") << "R$ 10,00" << qint64(100000) << true;
    QTest::newRow("negative") << "-5" << qint64(-50000) << true;
    // 0,00005 is half a unit, and the row expects it rounded to 1 unit rather than dropped.
    QTest::newRow("rounds fifth decimal") << "0,00005" << qint64(1) << true;
    QTest::newRow("letters") << "12a" << qint64(0) << false;
    QTest::newRow("empty") << "" << qint64(0) << false;
}

void TestMoney::parse()
{
    QFETCH(QString, text);
    QFETCH(qint64, units);
    QFETCH(bool, ok);
    const auto m = Money::parse(text);
    QCOMPARE(m.has_value(), ok);
    // Failing rows only check that no value came back, so units is read just for ok rows.
    if (ok)
        QCOMPARE(m->units(), units);
}

void TestMoney::typedNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");
    QTest::newRow("thousands point") << "1.500" << true << 1500.0;
    QTest::newRow("one thousand") << "1.000" << true << 1000.0;
    QTest::newRow("millions") << "1.234.567,89" << true << 1234567.89;
    QTest::newRow("decimal comma") << "2,5" << true << 2.5;
    QTest::newRow("leading zero") << "01" << true << 1.0;
    QTest::newRow("comma first") << ",5" << true << 0.5;
    QTest::newRow("negative") << "-3,75" << true << -3.75;
    QTest::newRow("currency") << "R$ 1.234,56" << true << 1234.56;
    QTest::newRow("point as decimal refused") << "2.5" << false << 0.0;
    QTest::newRow("two-digit group refused") << "1.50" << false << 0.0;
    QTest::newRow("four-digit group refused") << "1.5000" << false << 0.0;
    QTest::newRow("first group too long") << "1234.567" << false << 0.0;
    QTest::newRow("point after comma") << "1,5.0" << false << 0.0;
    QTest::newRow("two commas") << "1,2,3" << false << 0.0;
    QTest::newRow("letters") << "12a" << false << 0.0;
    QTest::newRow("sign alone") << "-" << false << 0.0;
    QTest::newRow("inner sign") << "1-2" << false << 0.0;
}

void TestMoney::typedNumbers()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, value);
    const auto n = Typed::number(text);
    QCOMPARE(n.ok(), ok);
    // An error text is present exactly when the read fails, so ok and an empty error must agree.
    QCOMPARE(n.error.isEmpty(), ok);
    if (ok)
        QCOMPARE(*n.value, value);
    else
        QVERIFY2(n.error.contains(QStringLiteral("vírgula")), qPrintable(n.error));
    // The same text reads the same as money wherever it fits four decimals.
    const auto m = Typed::money(text);
    QCOMPARE(m.ok(), ok);
    if (ok)
        QCOMPARE(m.value->toDouble(), value);
    // Whitespace-only text is flagged blank rather than treated as an error, so an empty field can
    // be told apart from a bad one.
    QVERIFY(Typed::number(QStringLiteral("  ")).blank);
}

void TestMoney::quantities_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("why");
    QTest::newRow("usual") << "01" << true << 1.0 << "";
    QTest::newRow("fifteen hundred") << "1.500" << true << 1500.0 << "";
    QTest::newRow("kilos") << "1,255" << true << 1.255 << "";
    // 999.999 is the largest accepted quantity, and the 1.000.000 row is one past it.
    QTest::newRow("limit") << "999.999" << true << 999999.0 << "";
    QTest::newRow("barcode read into it") << "7891234567895" << false << 0.0 << "limite";
    QTest::newRow("one over") << "1.000.000" << false << 0.0 << "limite";
    QTest::newRow("zero") << "0" << false << 0.0 << "maior que zero";
    QTest::newRow("negative") << "-2" << false << 0.0 << "maior que zero";
    // Three decimals pass (1,255 kilos), a fourth significant digit is refused, and trailing zeros
    // beyond it are ignored, as the last row shows.
    QTest::newRow("four decimals") << "1,2345" << false << 0.0 << "casas decimais";
    QTest::newRow("trailing zeros do not count") << "1,5000" << true << 1.5 << "";
}

void TestMoney::quantities()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, value);
    QFETCH(QString, why);
    const auto q = Typed::quantity(text);
    QCOMPARE(q.ok(), ok);
    if (ok)
        QCOMPARE(*q.value, value);
    else
        QVERIFY2(q.error.contains(why), qPrintable(q.error));
}

void TestMoney::typedDates()
{
    QCOMPARE(*Typed::date(QStringLiteral("05/03/2024")).value, QDate(2024, 3, 5));
    // Spaces inside the fields, as a date mask leaves them, are tolerated.
    QCOMPARE(*Typed::date(QStringLiteral("5 /3 /2024")).value, QDate(2024, 3, 5));
    QVERIFY(Typed::date(QStringLiteral("  /  /    ")).blank);
    // An impossible day, a two-digit year, a missing field and letters all fail with the same
    // message and are not taken as blank.
    for (const char *bad : {"31/02/2024", "12/05/24", "1//2024", "aa/bb/cccc"}) {
        const auto d = Typed::date(QString::fromLatin1(bad));
        QVERIFY2(!d && !d.blank && d.error.contains(QStringLiteral("data válida")), bad);
    }
    QCOMPARE(*Typed::time(QStringLiteral("9:30")).value, QTime(9, 30));
    QVERIFY(!Typed::time(QStringLiteral("25:00")));
}

void TestMoney::neverWraps()
{
    const Money max = Money::fromUnits(Money::MaxUnits);
    // Going past MaxUnits either way throws MoneyOverflow instead of wrapping the qint64.
    QVERIFY_THROWS_EXCEPTION(MoneyOverflow, max + Money::fromUnits(1));
    QVERIFY_THROWS_EXCEPTION(MoneyOverflow, -max - Money::fromUnits(1));
    QCOMPARE(max - max, Money());
    // The barcode-in-quantity slip: 13 digits times a price of 1.299,00.
    const Money preco = *Money::parse(QStringLiteral("1.299,00"));
    // 1.299,00 is 12990000 units, and times about 7.9e12 that is far beyond what a qint64 holds,
    // so times throws.
    QVERIFY_THROWS_EXCEPTION(MoneyOverflow, preco.times(7891234567895.0));
    QVERIFY_THROWS_EXCEPTION(MoneyOverflow, Money::fromDouble(1e300));
    // NaN has no unit count, so fromDouble refuses it like an out-of-range value.
    QVERIFY_THROWS_EXCEPTION(MoneyOverflow, Money::fromDouble(std::nan("")));
    Money soma = max - Money::fromUnits(5);
    QVERIFY_THROWS_EXCEPTION(MoneyOverflow, soma += Money::fromUnits(6));
    QCOMPARE(soma, max - Money::fromUnits(5));   // a refused sum leaves the total as it was
    // A typed amount beyond what a shop can mean is refused with the limit.
    const auto grande = Typed::money(QStringLiteral("99.999.999.999,00"));
    QVERIFY(!grande && grande.error.contains(QLatin1String("limite")));
    // Nothing is derived from a text that is no amount.
    QVERIFY_THROWS_EXCEPTION(StoreError, Money::fromVariant(QStringLiteral("1,2,3")));
    // Blank text converts to zero Money, while malformed text throws.
    QCOMPARE(Money::fromVariant(QStringLiteral("  ")), Money());
}

void TestMoney::format_data()
{
    QTest::addColumn<qint64>("units");
    QTest::addColumn<QString>("text");
    QTest::newRow("thousands") << qint64(12345600) << "1.234,56";
    QTest::newRow("zero") << qint64(0) << "0,00";
    QTest::newRow("negative") << qint64(-50000) << "-5,00";
    // toString keeps two decimals, so 125 units (0,0125) shows as 0,01.
    QTest::newRow("half cent rounds up") << qint64(125) << "0,01";
    QTest::newRow("millions") << qint64(12345678900000) << "1.234.567.890,00";
}

void TestMoney::format()
{
    QFETCH(qint64, units);
    QFETCH(QString, text);
    QCOMPARE(Money::fromUnits(units).toString(), text);
}

void TestMoney::noDriftOverManyLines()
{
    Money total;
    double naive = 0;
    // 0.1 is inexact in binary: the double sum drifts, while each fromDouble(0.1) rounds to
    // exactly 1000 units.
    for (int i = 0; i < 900; ++i) {
        total += Money::fromDouble(0.1);
        naive += 0.1;
    }
    // 900 × 1000 units = 900000 units, which is 90,0000.
    QCOMPARE(total, Money::fromUnits(900000));
    QCOMPARE(total.toString(), QStringLiteral("90,00"));
    QVERIFY(naive != 90.0);   // why the fixed point exists
}

void TestMoney::quantityTimesPrice_data()
{
    QTest::addColumn<double>("qty");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("total");
    QTest::newRow("2,5 x 4") << 2.5 << "4,00" << "10,00";
    QTest::newRow("3 x 0,1") << 3.0 << "0,10" << "0,30";
    // 0,333 × 3 = 0,999, which shows rounded as 1,00.
    QTest::newRow("0,333 x 3") << 0.333 << "3,00" << "1,00";
    // 1,15 × 1,15 = 1,3225, that is 13225 units, which shows as 1,32.
    QTest::newRow("1,15 x 1,15") << 1.15 << "1,15" << "1,32";
}

void TestMoney::quantityTimesPrice()
{
    QFETCH(double, qty);
    QFETCH(QString, price);
    QFETCH(QString, total);
    // parse is dereferenced without a check, so every price row must be readable text.
    QCOMPARE(Money::parse(price)->times(qty).toString(), total);
}

QTEST_GUILESS_MAIN(TestMoney)
#include "test_money.moc"

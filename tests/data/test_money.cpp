#include "Money.h"

#include <QTest>

class TestMoney : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void parse_data();
    void parse();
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
    QTest::newRow("point decimal") << "12.5" << qint64(125000) << true;
    QTest::newRow("point thousands") << "1.234" << qint64(12340000) << true;
    QTest::newRow("point after zero") << "0.125" << qint64(1250) << true;
    QTest::newRow("currency") << "R$ 10,00" << qint64(100000) << true;
    QTest::newRow("negative") << "-5" << qint64(-50000) << true;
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
    if (ok)
        QCOMPARE(m->units(), units);
}

void TestMoney::format_data()
{
    QTest::addColumn<qint64>("units");
    QTest::addColumn<QString>("text");
    QTest::newRow("thousands") << qint64(12345600) << "1.234,56";
    QTest::newRow("zero") << qint64(0) << "0,00";
    QTest::newRow("negative") << qint64(-50000) << "-5,00";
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
    for (int i = 0; i < 900; ++i) {
        total += Money::fromDouble(0.1);
        naive += 0.1;
    }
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
    QTest::newRow("0,333 x 3") << 0.333 << "3,00" << "1,00";
    QTest::newRow("1,15 x 1,15") << 1.15 << "1,15" << "1,32";
}

void TestMoney::quantityTimesPrice()
{
    QFETCH(double, qty);
    QFETCH(QString, price);
    QFETCH(QString, total);
    QCOMPARE(Money::parse(price)->times(qty).toString(), total);
}

QTEST_GUILESS_MAIN(TestMoney)
#include "test_money.moc"

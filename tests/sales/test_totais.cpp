// The order's totals as a pure function of its items' values and its discount.
#include "TotaisVenda.h"

#include "StoreError.h"

#include <QTest>

using TotaisVenda::Item;

namespace
{
// Reads the digits with QByteArray::toLongLong, which gives 0 for text it cannot parse, so a
// mistyped amount in a row turns into zero instead of failing at build time.
Money m(const char *units)
{
    return Money::fromUnits(QByteArray(units).toLongLong());
}
} // namespace

// Registers Item, the item list and the optional discount as meta-types so QTest::addColumn and
// QFETCH can carry them through the data rows.
Q_DECLARE_METATYPE(Item)
Q_DECLARE_METATYPE(QList<Item>)
Q_DECLARE_METATYPE(std::optional<Money>)

class TestTotais : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void calcula_data();
    void calcula();
    void linha_data();
    void linha();
    void foraDoAlcance();
};

// Each row gives the items, the optional discount, and the expected subtotal and total, all
// compared exactly in units.
void TestTotais::calcula_data()
{
    QTest::addColumn<QList<Item>>("itens");
    QTest::addColumn<std::optional<Money>>("desconto");
    QTest::addColumn<Money>("subtotal");
    QTest::addColumn<Money>("total");

    const std::optional<Money> semDesconto;
    // Amounts in ten-thousandths of a real.
    QTest::newRow("sem itens") << QList<Item>{} << semDesconto << m("0") << m("0");
    QTest::newRow("uma linha") << QList<Item>{{2.0, m("40000")}} << semDesconto << m("80000")
                               << m("80000");
    // Worked sum: 2 x 40000 = 80000, 1 x 125000 = 125000 and 3 x 9900 = 29700, which add up to
    // 234700.
    QTest::newRow("linhas somadas")
        << QList<Item>{{2.0, m("40000")}, {1.0, m("125000")}, {3.0, m("9900")}} << semDesconto
        << m("234700") << m("234700");
    // 2.5 x 33333 = 83332.5, and the expected 83333 shows that a half unit rounds up.
    QTest::newRow("quantidade fracionária")
        << QList<Item>{{2.5, m("33333")}} << semDesconto << m("83333") << m("83333");
    // Each line is rounded before it is added: 3 x 0,16665 is 0,5001, not 0,5000.
    QTest::newRow("arredonda por linha")
        << QList<Item>{{0.5, m("3333")}, {0.5, m("3333")}, {0.5, m("3333")}} << semDesconto
        << m("5001") << m("5001");
    // A line that lacks a quantity or a price adds nothing, and the remaining lines are still
    // summed.
    QTest::newRow("linha sem quantidade")
        << QList<Item>{{std::nullopt, m("40000")}, {1.0, m("10000")}} << semDesconto << m("10000")
        << m("10000");
    QTest::newRow("linha sem preço") << QList<Item>{{5.0, std::nullopt}, {1.0, m("10000")}}
                                     << semDesconto << m("10000") << m("10000");
    // A default-built Item has both fields empty, so the order is worth zero.
    QTest::newRow("linha vazia do pedido novo")
        << QList<Item>{{}} << semDesconto << m("0") << m("0");
    QTest::newRow("desconto") << QList<Item>{{2.0, m("40000")}} << std::optional<Money>(m("15000"))
                              << m("80000") << m("65000");
    QTest::newRow("desconto zero") << QList<Item>{{2.0, m("40000")}} << std::optional<Money>(m("0"))
                                   << m("80000") << m("80000");
    // The total is the subtotal minus the discount with no floor at zero: 10000 - 25000 = -15000.
    QTest::newRow("desconto maior que o pedido")
        << QList<Item>{{1.0, m("10000")}} << std::optional<Money>(m("25000")) << m("10000")
        << m("-15000");
    // A negative quantity subtracts: -10000 + 20000 = 10000.
    QTest::newRow("quantidade negativa (devolução)")
        << QList<Item>{{-1.0, m("10000")}, {2.0, m("10000")}} << semDesconto << m("10000")
        << m("10000");
}

void TestTotais::calcula()
{
    QFETCH(QList<Item>, itens);
    QFETCH(std::optional<Money>, desconto);
    QFETCH(Money, subtotal);
    QFETCH(Money, total);
    const TotaisVenda::Totais t = TotaisVenda::calcula(itens, desconto);
    QCOMPARE(t.subtotal.units(), subtotal.units());
    QCOMPARE(t.total.units(), total.units());
}

// 3 x 12345 = 37035; 0.5 x 3 = 1.5 rounds to 2 and -0.5 x 3 = -1.5 rounds to -2, so halves round
// away from zero. A missing field gives no value at all, not zero.
void TestTotais::linha_data()
{
    QTest::addColumn<Item>("item");
    QTest::addColumn<bool>("temValor");
    QTest::addColumn<Money>("valor");

    QTest::newRow("inteira") << Item{3.0, m("12345")} << true << m("37035");
    QTest::newRow("meio para cima") << Item{0.5, m("3")} << true << m("2");
    QTest::newRow("meio para cima, negativa") << Item{-0.5, m("3")} << true << m("-2");
    QTest::newRow("sem quantidade") << Item{std::nullopt, m("12345")} << false << m("0");
    QTest::newRow("sem preço") << Item{3.0, std::nullopt} << false << m("0");
}

void TestTotais::linha()
{
    QFETCH(Item, item);
    QFETCH(bool, temValor);
    QFETCH(Money, valor);
    const std::optional<Money> v = TotaisVenda::linha(item);
    QCOMPARE(v.has_value(), temValor);
    // The amount is compared only when a value is expected, because dereferencing an empty
    // optional is undefined.
    if (temValor)
        QCOMPARE(v->units(), valor.units());
}

void TestTotais::foraDoAlcance()
{
    // A total the store cannot hold exactly is refused, never wrapped.
    const Money quaseMaximo = Money::fromUnits(Money::MaxUnits - 1);
    // (MaxUnits - 1) + 10 overflows only in the sum of the lines, while 2 x (MaxUnits - 1)
    // overflows inside a single line, so both places must throw MoneyOverflow.
    QVERIFY_THROWS_EXCEPTION(MoneyOverflow,
                             TotaisVenda::calcula({{1.0, quaseMaximo}, {1.0, m("10")}}, {}));
    QVERIFY_THROWS_EXCEPTION(MoneyOverflow, TotaisVenda::calcula({{2.0, quaseMaximo}}, {}));
}

// No QApplication is created, which is enough here because only the pure functions are called.
QTEST_APPLESS_MAIN(TestTotais)
#include "test_totais.moc"

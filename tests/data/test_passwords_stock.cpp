/*
 * Tests two pieces: password checking, and product stock balances under two forms of counting
 * entries. Each case fills a fresh TempStore with product, replenishment and sale rows, then
 * compares StockBalance::balance, AtualizaRidovid on one open Table row, and refreshAll over the
 * whole catalogue. Sales are built by the sale helper: one tbControle.DB header and item lines in
 * tbItem.db pointing back to it through Link. The blank-and-zero cases come from a static table,
 * and both update paths must give the numbers that table holds.
 */
#include "Passwords.h"
#include "StockBalance.h"
#include "StoreError.h"
#include "Table.h"
#include "TempStore.h"

#include <QTest>

class TestPasswordsStock : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void passwords_data();
    void passwords();
    void freshSaltEachTime();
    void balances();
    void atualizaRidovidWritesTheRow();
    void atualizaRidovidRefusedLeavesTheRow();
    void refreshAllMatchesOneByOne();
    void blankAndZeroCodes_data();
    void blankAndZeroCodes();
};

void TestPasswordsStock::passwords_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("match");
    // Hashed once and shared by four rows, so every row checks against the same salted value.
    const QString h = Passwords::hash(QStringLiteral("abc123"));
    QTest::newRow("hash, right") << h << "abc123" << true;
    QTest::newRow("hash, wrong") << h << "abc124" << false;
    QTest::newRow("hash, empty typed") << h << "" << false;
    // Typing the stored hash itself must fail, so a hashed value is never compared as plain text.
    QTest::newRow("hash typed as text") << h << h << false;
    // A stored value that is not a hash is compared directly with the typed text, case-sensitively
    // and in full.
    QTest::newRow("legacy plain, right") << "senha" << "senha" << true;
    QTest::newRow("legacy plain, case differs") << "senha" << "SENHA" << false;
    // Fifteen characters of plain text are still taken as legacy plain text, not as a hash.
    QTest::newRow("legacy plain 15 chars") << "abcdefghijklmno" << "abcdefghijklmno" << true;
    QTest::newRow("legacy plain, prefix") << "senha" << "sen" << false;
    // An empty stored value refuses every input, the empty input included.
    QTest::newRow("empty stored never matches") << "" << "" << false;
}

void TestPasswordsStock::passwords()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, match);
    // check takes the typed text first and the stored value second.
    QCOMPARE(Passwords::check(typed, stored), match);
}

void TestPasswordsStock::freshSaltEachTime()
{
    // Hashing the same text twice must give two different strings, which shows a new salt is drawn
    // on each call.
    const QString a = Passwords::hash(QStringLiteral("x"));
    const QString b = Passwords::hash(QStringLiteral("x"));
    QVERIFY(a != b);
    QVERIFY(Passwords::isHashed(a));
    QVERIFY(a.size() <= 128);   // fits SENHA
    // The typed text must not show up in the hash in front of a '$' separator.
    QVERIFY(!a.contains(QStringLiteral("x$")));
}

namespace {
// Inserts one order header with the given Status and MODELO, then one tbItem.db line for each
// (code, quantity) pair, each linked to the header through the key that insert returned.
void sale(TempStore &s, const QString &status, const QString &modelo,
          QList<QPair<QVariant, double>> lines)
{
    const qint64 k = s.insert(QStringLiteral("tbControle.DB"), {{QStringLiteral("Status"), status}, {QStringLiteral("MODELO"), modelo}});
    for (auto [code, qtd] : lines)
        s.insert(QStringLiteral("tbItem.db"), {{QStringLiteral("Link"), k}, {QStringLiteral("Codigo"), code}, {QStringLiteral("QTD"), qtd}});
}

// A null QVariant, stored as a code with no value.
const QVariant kBlank;

// A product row and its balance in each form.
struct ProductCase
{
    // The stored Codigo, which may be kBlank or 0.0.
    QVariant code;
    // The product's own Qtd column.
    double qtd;
    // Expected RidovidAtual under the Product form and under the Replenishment form.
    double byProduct, byReplenishment;
};
struct Line
{
    QVariant code;
    double qtd;
};
// A blank code equals no code, 0 included: its sums are empty, and blank lines count nowhere.
struct CodesCase
{
    // Used as the QTest row name.
    const char *name;
    QList<ProductCase> products;
    // Lists for replenishment rows, delivered sales and quotes, which do not count.
    QList<Line> replenishments, sold, quoted;
};
const QList<CodesCase> &codesCases()
{
    // Traced for "code 0 beside blank lines": product 0 gives Qtd 7 − sold 1 = 6, or
    // replenishments 2 − 1 = 1; product 1 gives 10 − 2 = 8, or 4 − 2 = 2. The blank product gets 0
    // in both forms despite its Qtd 5, and the blank lines add nothing to any product.
    static const QList<CodesCase> cases = {
        {"blank product, blank lines only",
         {{kBlank, 5, 0, 0}, {0.0, 7, 7, 0}},
         {{kBlank, 3}},
         {{kBlank, 6}},
         {}},
        {"code 0 beside blank lines",
         {{kBlank, 5, 0, 0}, {0.0, 7, 6, 1}, {1.0, 10, 8, 2}},
         {{kBlank, 3}, {0.0, 2}, {1.0, 4}},
         {{kBlank, 6}, {0.0, 1}, {1.0, 2}},
         {{0.0, 50}, {kBlank, 50}}},
        {"code 0 without blanks",
         {{0.0, 7, 6, -1}},
         {},
         {{0.0, 1}},
         {{0.0, 50}}},
        {"two blank products",
         {{kBlank, 5, 0, 0}, {kBlank, 9, 0, 0}, {3.0, 1, -1, 1}},
         {{3.0, 3}, {kBlank, 4}},
         {{3.0, 2}, {kBlank, 1}},
         {}},
    };
    // Built once and kept for the whole run, so the _data function and the test function index the
    // same list.
    return cases;
}
} // namespace

void TestPasswordsStock::balances()
{
    // Product 1: Qtd 10 and replenishments 4 + 6; sold 3 (delivered), 1 (cancelled, still
    // counts) and 1 + 1 (two lines of one order); the quote's 2 does not count.
    const double productForm = 10.0 - 3 - 1 - 2;
    // Also 4, reached another way: replenishments 4 + 6 = 10, minus the same 6 sold. The
    // replenishment with Status "FINALIZADA" counts just as the one without a status does.
    const double replenishmentForm = productForm;
    TempStore s;
    s.insert(QStringLiteral("TbProduto.DB"), {{QStringLiteral("Codigo"), 1}, {QStringLiteral("Qtd"), 10}});
    s.insert(QStringLiteral("TbProduto.DB"), {{QStringLiteral("Codigo"), 2}, {QStringLiteral("Qtd"), 0}});
    // A 13-digit code is too large for a 32-bit int, so it is stored and passed as a double.
    s.insert(QStringLiteral("TbProduto.DB"), {{QStringLiteral("Codigo"), 7891234567895.0}, {QStringLiteral("Qtd"), 10}});
    s.insert(QStringLiteral("tbreposicao.DB"), {{QStringLiteral("Codigo"), 1}, {QStringLiteral("Qtd"), 4}, {QStringLiteral("Status"), QStringLiteral("FINALIZADA")}});
    s.insert(QStringLiteral("tbreposicao.DB"), {{QStringLiteral("Codigo"), 1}, {QStringLiteral("Qtd"), 6}});
    sale(s, QStringLiteral("Pedido de Venda"), QStringLiteral("ENTREGUE"), {{1, 3}});
    sale(s, QStringLiteral("Orçamento"), QStringLiteral("EM ABERTO"), {{1, 2}});
    sale(s, QStringLiteral("Pedido de Venda"), QStringLiteral("CANCELADO"), {{1, 1}});
    sale(s, QStringLiteral("Pedido de Venda"), QStringLiteral("EM ABERTO"), {{1, 1}, {1, 1}, {2, 4}});
    // A line whose header has no Status: product 2's expected −4 shows these 9 units are not
    // counted.
    sale(s, QString(), QString(), {{2, 9}});

    using StockBalance::EntryForm;
    QCOMPARE(StockBalance::balance(s.db(), 1, EntryForm::Product), productForm);
    QCOMPARE(StockBalance::balance(s.db(), 1, EntryForm::Replenishment), replenishmentForm);
    // Product 2 has Qtd 0 and sells 4 in an open order, giving 0 − 4.
    QCOMPARE(StockBalance::balance(s.db(), 2, EntryForm::Product), -4.0);   // sold without entries
    QCOMPARE(StockBalance::balance(s.db(), 7891234567895.0, EntryForm::Product), 10.0);
    // No replenishment rows exist for this code, so this form starts from 0 and ignores Qtd 10.
    QCOMPARE(StockBalance::balance(s.db(), 7891234567895.0, EntryForm::Replenishment), 0.0);
    // A code with no product row gives 0, and no error is expected.
    QCOMPARE(StockBalance::balance(s.db(), 999, EntryForm::Product), 0.0);
}

void TestPasswordsStock::atualizaRidovidWritesTheRow()
{
    TempStore s;
    s.insert(QStringLiteral("TbProduto.DB"), {{QStringLiteral("Codigo"), 5}, {QStringLiteral("Qtd"), 10}});
    sale(s, QStringLiteral("Pedido de Venda"), QStringLiteral("EM ABERTO"), {{5, 3}});
    Table p(s.db(), QStringLiteral("TbProduto.DB"));
    p.open();
    // Expected result: Qtd 10 minus the 3 sold, so 7.
    StockBalance::AtualizaRidovid(p, StockBalance::EntryForm::Product);
    // Back in Browse state, so the new value has been posted and the row is no longer in edit.
    QCOMPARE(p.state(), Table::State::Browse);
    // Read straight from the database with SQL, so the check sees what was stored and not only the
    // table's buffer.
    QCOMPARE(s.scalar(QStringLiteral("select RidovidAtual from tbproduto")).toDouble(), 7.0);
}

void TestPasswordsStock::atualizaRidovidRefusedLeavesTheRow()
{
    TempStore s;
    s.insert(QStringLiteral("TbProduto.DB"), {{QStringLiteral("Codigo"), 5},
                                              {QStringLiteral("Qtd"), 10},
                                              {QStringLiteral("RidovidAtual"), 99}});
    Table p(s.db(), QStringLiteral("TbProduto.DB"));
    // The check throws on every row, so any attempt to post the new balance is refused.
    p.addCheck([](const Table &) { throw StoreError(QStringLiteral("recusado")); });
    p.open();
    QVERIFY_THROWS_EXCEPTION(StoreError,
                             StockBalance::AtualizaRidovid(p, StockBalance::EntryForm::Product));
    // Out of edit with the row as stored: the next move posts nothing.
    QCOMPARE(p.state(), Table::State::Browse);
    // The buffer shows the old 99 again: the edit was cancelled, not left pending.
    QCOMPARE(p.value(QStringLiteral("RidovidAtual")).toDouble(), 99.0);
    QCOMPARE(s.scalar(QStringLiteral("select RidovidAtual from tbproduto")).toDouble(), 99.0);
}

void TestPasswordsStock::refreshAllMatchesOneByOne()
{
    TempStore s;
    for (int code = 1; code <= 40; ++code) {
        // Qtd cycles through 0–6, so some products start at zero.
        s.insert(QStringLiteral("TbProduto.DB"), {{QStringLiteral("Codigo"), code}, {QStringLiteral("Qtd"), code % 7}});
        // Codes divisible by 3 get no replenishment row. The others get code % 5 + 0.5, so code 4
        // gets 4.5.
        if (code % 3)
            s.insert(QStringLiteral("tbreposicao.DB"), {{QStringLiteral("Codigo"), code}, {QStringLiteral("Qtd"), code % 5 + 0.5}});
    }
    // Every fourth sale (i % 4 == 0) is a quote. Each sale has two lines: code i % 40 + 1 at 1.5
    // and code (i * 7) % 40 + 1 at 2, so i = 5 touches codes 6 and 36.
    for (int i = 0; i < 30; ++i)
        sale(s, i % 4 ? QStringLiteral("Pedido de Venda") : QStringLiteral("Orçamento"), QString(), {{double(i % 40 + 1), 1.5}, {double((i * 7) % 40 + 1), 2}});

    for (auto form : {StockBalance::EntryForm::Product, StockBalance::EntryForm::Replenishment}) {
        QList<double> oneByOne;
        Table p(s.db(), QStringLiteral("TbProduto.DB"));
        // Both passes walk the byCodigo index, so the two lists line up product by product.
        p.setIndexName(QStringLiteral("byCodigo"));
        p.open();
        for (p.first(); !p.eof(); p.next()) {
            StockBalance::AtualizaRidovid(p, form);
            oneByOne << p.value(QStringLiteral("RidovidAtual")).toDouble();
        }
        // Clears the values from the one-by-one pass, so the catalogue pass cannot pass on values
        // left behind.
        s.db().exec(QStringLiteral("update tbproduto set \"RidovidAtual\" = null"));
        int lastTotal = 0;
        // The progress callback's second argument is the total count. After the run it must equal
        // the 40 products.
        StockBalance::refreshAll(s.db(), form, [&](int, int total) { lastTotal = total; });
        QCOMPARE(lastTotal, 40);
        QList<double> setWise;
        // Read back through the table that was already open, so refreshAll's writes must be
        // visible to it.
        for (p.first(); !p.eof(); p.next())
            setWise << p.value(QStringLiteral("RidovidAtual")).toDouble();
        QCOMPARE(setWise, oneByOne);
    }
}

void TestPasswordsStock::blankAndZeroCodes_data()
{
    QTest::addColumn<int>("index");
    // One data row per case, named after the case, carrying only its index into codesCases.
    for (int i = 0; i < codesCases().size(); ++i)
        QTest::newRow(codesCases()[i].name) << i;
}

void TestPasswordsStock::blankAndZeroCodes()
{
    QFETCH(int, index);
    const CodesCase &c = codesCases()[index];
    TempStore s;
    for (const ProductCase &p : c.products)
        s.insert(QStringLiteral("TbProduto.DB"),
                 {{QStringLiteral("Codigo"), p.code}, {QStringLiteral("Qtd"), p.qtd}});
    for (const Line &r : c.replenishments)
        s.insert(QStringLiteral("tbreposicao.DB"),
                 {{QStringLiteral("Codigo"), r.code}, {QStringLiteral("Qtd"), r.qtd}});
    for (const Line &l : c.sold)
        sale(s, QStringLiteral("Pedido de Venda"), QStringLiteral("ENTREGUE"), {{l.code, l.qtd}});
    for (const Line &l : c.quoted)
        sale(s, QStringLiteral("Orçamento"), QString(), {{l.code, l.qtd}});

    using StockBalance::EntryForm;
    for (auto form : {EntryForm::Product, EntryForm::Replenishment}) {
        const char *formName = form == EntryForm::Product ? "product" : "replenishment";
        Table p(s.db(), QStringLiteral("TbProduto.DB"));
        p.open();   // in row order, the order of the cases
        QList<double> oneByOne, setWise;
        // Clears what the previous form's refreshAll wrote, so this form's one-by-one values are
        // its own.
        s.db().exec(QStringLiteral("update tbproduto set \"RidovidAtual\" = null"));
        for (p.first(); !p.eof(); p.next()) {
            StockBalance::AtualizaRidovid(p, form);
            oneByOne << p.value(QStringLiteral("RidovidAtual")).toDouble();
        }
        s.db().exec(QStringLiteral("update tbproduto set \"RidovidAtual\" = null"));
        StockBalance::refreshAll(s.db(), form);
        for (p.first(); !p.eof(); p.next())
            setWise << p.value(QStringLiteral("RidovidAtual")).toDouble();
        QCOMPARE(oneByOne.size(), c.products.size());
        for (int i = 0; i < c.products.size(); ++i) {
            const double want = form == EntryForm::Product ? c.products[i].byProduct
                                                           : c.products[i].byReplenishment;
            const QByteArray where =
                QByteArray(formName) + " form, product row " + QByteArray::number(i);
            // Exact comparison holds because every expected value is a small whole number.
            QVERIFY2(oneByOne[i] == want,
                     (where + ": one by one gave " + QByteArray::number(oneByOne[i])).constData());
            const QByteArray setWiseText = QByteArray::number(setWise[i]);
            QVERIFY2(setWise[i] == want,
                     (where + ": whole catalogue gave " + setWiseText).constData());
        }
    }
}

QTEST_GUILESS_MAIN(TestPasswordsStock)
#include "test_passwords_stock.moc"

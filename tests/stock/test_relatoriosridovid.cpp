/*
 * Drives the best-seller report window TFRelatoriosRidovid against a seeded store and checks the
 * preview it hands to the PreviewRecorder. Each test builds a fresh StockFixture, seeds the same
 * orders through vendas, opens the window and clicks a button. The recorder then holds the
 * laid-out Document, whose named text fields and sheet are compared. The fixture's dialog log
 * shows whether any box came up, so tests check that it is empty before reading a report. One test
 * reaches the window through the supervisor's main menu action instead.
 */
#include "MenuDoSupervisor.h"
#include "StockFixture.h"

#include "FeatureWindows.h"
#include "Money.h"
#include "Query.h"
#include "ReportPreviewer.h"
#include "TFLogin.h"
#include "TFRelatoriosRidovid.h"
#include "TFormMenu.h"
#include "WindowRegistry.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

// The best-seller reports: what each counts, which orders count, the N rule, the laid-out
// list, the keyboard, and the main window's entry "Relatórios Zoziru".
namespace
{

// One item of an order: the product code, its description, the quantity, and the line's value as
// they go into tbItem.
struct Linha {
    double codigo;
    QString conteudo;
    double qtd;
    double valor;
};

// Inserts one tbControle row with the given Status, then one tbItem row per line, each linked to
// it through Link by the key that insert returns; an empty list leaves an order with no items.
void pedido(StockFixture &f, const QString &status, const QList<Linha> &linhas)
{
    const qint64 chave = f.store.insert("tbControle", {{"Status", status}});
    for (const Linha &l : linhas)
        f.store.insert("tbItem", {{"Link", chave},
                                  {"Codigo", l.codigo},
                                  {"Conteúdo", l.conteudo},
                                  {"QTD", l.qtd},
                                  {"Valor", l.valor}});
}

// A 13-digit code; it is below 2^53, so the double holds it exactly and the report can print it
// digit for digit.
const double kParafuso = 7891234567895;
const double kCabo = 123;
const double kLampada = 456;

// Sales, and orders of other kinds that must not count.
void vendas(StockFixture &f)
{
    // Three sales: PARAFUSO is sold 3+3+1 = 7 units over three lines under two descriptions, CABO
    // 10 in one line, and LAMPADA 1+2 = 3 at two prices. The quote, the service order and the
    // order with no Status add 100, 50 and 70 units that the reports must leave out.
    const QString venda = QStringLiteral("Pedido de Venda");
    pedido(f, venda, {{kParafuso, "PARAFUSO", 3, 0.1}, {kCabo, "CABO", 10, 1234567.8}});
    pedido(f, venda, {{kParafuso, "PARAFUSO", 3, 0.1}, {kLampada, "LAMPADA", 1, 7.5}});
    pedido(f, venda, {{kParafuso, "PARAFUSO D'AGUA", 1, 0.2}, {kLampada, "LAMPADA", 2, 9}});
    pedido(f, QStringLiteral("Orçamento"), {{kLampada, "LAMPADA", 100, 7.5}});
    pedido(f, QStringLiteral("Ordem de Serviço"), {{kParafuso, "PARAFUSO", 50, 0.1}});
    pedido(f, QString(), {{kCabo, "CABO", 70, 1}});
}

// Reads the four printed columns of row i; QStringList::value gives an empty string for a row past
// the end, so a short report shows up as a mismatch, not a crash.
QStringList linha(const Document &doc, int i)
{
    return {doc.texts("codigo").value(i), doc.texts("Descricao").value(i),
            doc.texts("QtdVendida").value(i), doc.texts("ValorTotal").value(i)};
}

using Menu = MenuDoSupervisor;

} // namespace

class TestRelatoriosRidovid : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The expected texts use Brazilian number formatting, e.g. 1234567.8 printed as 1.234.567,80.
    void initTestCase() { Formats::installBrazilianLocale(); }
    void bestSellers();
    void soldInAtLeastNLines_data();
    void soldInAtLeastNLines();
    void emptyNumberAsksForOne();
    void refusedQueryIsSaid_data();
    void refusedQueryIsSaid();
    void keyboardOnly();
    void mainWindowOpensIt();
};

void TestRelatoriosRidovid::bestSellers()
{
    StockFixture f;
    vendas(f);
    PreviewRecorder recorder(f.ctx);
    TFRelatoriosRidovid w(f.ctx);
    QVERIFY(Gui::showActive(w));
    QCOMPARE(w.windowTitle(), QStringLiteral("FRelatoriosRidovid"));
    // The N box starts at 0.
    QCOMPARE(Gui::text(w, "EditQtd"), QStringLiteral("0"));
    click(w, "BtnMaisVendidos");
    // A refused query is said in a box: the box names why there is no report.
    QVERIFY2(f.dialogs.boxes().isEmpty(), qPrintable(f.dialogs.texts().join('\n')));
    QCOMPARE(recorder.count(), 1);
    const Document &doc = recorder.last();
    QCOMPARE(doc.title, QStringLiteral("Relatório Produtos - Mais Vendidos"));
    QVERIFY(!doc.page.landscape);
    QCOMPARE(doc.texts("Titulo"), QStringList{"Relatório Produtos - Mais Vendidos"});
    QCOMPARE(doc.texts("CabCodigo") + doc.texts("CabDescricao") + doc.texts("CabQtdVendida") +
                 doc.texts("CabValorTotal"),
             (QStringList{"Codigo", "Descrição", "Qtd. Vendida", "Valor Total"}));
    // Quantities summed by code, most sold first; the greatest description; values exact.
    QCOMPARE(doc.texts("codigo").size(), 3);
    // Trace: CABO with 10 units, PARAFUSO with 7 and LAMPADA with 3 set the order. Codes are
    // zero-padded to 13 digits (123 becomes 0000000000123). "PARAFUSO D'AGUA" sorts after
    // "PARAFUSO", so it is the name shown. Its value is the plain sum of line values, 0,1+0,1+0,2
    // = 0,40, not quantity times price; LAMPADA gives 7,5+9 = 16,50.
    QCOMPARE(linha(doc, 0), (QStringList{"0000000000123", "CABO", "10", "1.234.567,80"}));
    QCOMPARE(linha(doc, 1), (QStringList{"7891234567895", "PARAFUSO D'AGUA", "7", "0,40"}));
    QCOMPARE(linha(doc, 2), (QStringList{"0000000000456", "LAMPADA", "3", "16,50"}));
    QCOMPARE(doc.sheet.titles,
             (QStringList{"Codigo", "Descrição", "Qtd. Vendida", "Valor Total"}));
    QCOMPARE(doc.sheet.values.size(), 3);
    // The sheet keeps the value as Money, not as text: the 0,40 of PARAFUSO is 4000 units.
    QCOMPARE(doc.sheet.values.at(1).at(3).value<Money>(), Money::fromUnits(4000));
    // The query stays open as long as the window does; reject closes it.
    QVERIFY(w.consulta()->isOpen());
    w.reject();
    QVERIFY(!w.consulta()->isOpen());
}

void TestRelatoriosRidovid::soldInAtLeastNLines_data()
{
    QTest::addColumn<QString>("n");
    QTest::addColumn<QList<QStringList>>("linhas");
    // In this report QtdVendida counts lines, and rows are grouped by code, description and unit
    // price. PARAFUSO at 0,10 has two lines of 3 units each, so it shows 2. LAMPADA at 7,50 and at
    // 9,00 make two rows of 1.
    const QStringList parafuso{"7891234567895", "PARAFUSO", "2", "0,10"};
    const QStringList lampada75{"0000000000456", "LAMPADA", "1", "7,50"};
    const QStringList lampada9{"0000000000456", "LAMPADA", "1", "9,00"};
    const QStringList cabo{"0000000000123", "CABO", "1", "1.234.567,80"};
    const QStringList dagua{"7891234567895", "PARAFUSO D'AGUA", "1", "0,20"};
    // Ties keep code order; the quote, the service order and the blank kind never count.
    QTest::newRow("0 lists every group")
        << "0" << QList<QStringList>{parafuso, cabo, lampada75, lampada9, dagua};
    QTest::newRow("1") << "1" << QList<QStringList>{parafuso, cabo, lampada75, lampada9, dagua};
    QTest::newRow("2 lines of 3 units count 2") << "2" << QList<QStringList>{parafuso};
    // Compared as strings, "10" would fall below "2" and let PARAFUSO through; as numbers, no
    // group reaches 10.
    QTest::newRow("10 is more than 2, as numbers") << "10" << QList<QStringList>{};
    // "02" is read as 2, and the title prints it as 2 through toInt.
    QTest::newRow("leading zero") << "02" << QList<QStringList>{parafuso};
}

void TestRelatoriosRidovid::soldInAtLeastNLines()
{
    QFETCH(QString, n);
    QFETCH(QList<QStringList>, linhas);
    StockFixture f;
    vendas(f);
    PreviewRecorder recorder(f.ctx);
    TFRelatoriosRidovid w(f.ctx);
    QVERIFY(Gui::showActive(w));
    Gui::typeInto(w, "EditQtd", n);
    click(w, "BtnQtdMaior");
    QVERIFY2(f.dialogs.boxes().isEmpty(), qPrintable(f.dialogs.texts().join('\n')));
    QCOMPARE(recorder.count(), 1);
    const Document &doc = recorder.last();
    // The title carries N as a number, so "02" yields a title ending in 2.
    const QString titulo =
        QStringLiteral("Relatório Produtos Vendidos - Qtd. Maiores Que: ") + QString::number(n.toInt());
    QCOMPARE(doc.title, titulo);
    QCOMPARE(doc.texts("Titulo"), QStringList{titulo});
    // This report shows the unit price where the best-seller report shows the total value.
    QCOMPARE(doc.texts("CabValorTotal"), QStringList{"Preço Unitário"});
    QCOMPARE(doc.sheet.titles.last(), QStringLiteral("Preço Unitário"));
    QList<QStringList> vistas;
    for (int i = 0; i < doc.texts("codigo").size(); ++i)
        vistas << linha(doc, i);
    QCOMPARE(vistas, linhas);
}

void TestRelatoriosRidovid::emptyNumberAsksForOne()
{
    StockFixture f;
    vendas(f);
    PreviewRecorder recorder(f.ctx);
    TFRelatoriosRidovid w(f.ctx);
    QVERIFY(Gui::showActive(w));
    Gui::typeInto(w, "EditQtd", QString());
    click(w, "BtnQtdMaior");
    // An empty box does not run the query: there is one message and no report.
    QCOMPARE(f.dialogs.texts(), QStringList{"Coloque um valor de referencia!"});
    QCOMPARE(recorder.count(), 0);
    // Only digits go in: no sign, letter, quote or decimal.
    Gui::typeInto(w, "EditQtd", QStringLiteral("-1' or 1=1,5"));
    // Trace: of "-1' or 1=1,5" only the digits 1, 1, 1 and 5 are kept.
    QCOMPARE(Gui::text(w, "EditQtd"), QStringLiteral("1115"));
}

void TestRelatoriosRidovid::refusedQueryIsSaid_data()
{
    QTest::addColumn<QString>("botao");
    QTest::newRow("Mais Vendidos") << "BtnMaisVendidos";
    QTest::newRow("Qtd Maior ou Igual") << "BtnQtdMaior";
}

// A query the store refuses gives no report, and the operator is told so in one error box,
// with the store's reason; the window stays usable.
void TestRelatoriosRidovid::refusedQueryIsSaid()
{
    QFETCH(QString, botao);
    StockFixture f;
    vendas(f);
    // Dropping the item table makes the query behind either button fail in the store.
    f.store.db().exec(QStringLiteral("DROP TABLE tbitem"));
    PreviewRecorder recorder(f.ctx);
    TFRelatoriosRidovid w(f.ctx);
    QVERIFY(Gui::showActive(w));
    click(w, botao.toLatin1().constData());
    QCOMPARE(recorder.count(), 0);
    QCOMPARE(f.dialogs.boxes().size(), 1);
    QVERIFY2(f.dialogs.lastText().startsWith(QStringLiteral("Erro na consulta: ")),
             qPrintable(f.dialogs.lastText()));
    QVERIFY2(f.dialogs.lastText().contains(QStringLiteral("tbitem"), Qt::CaseInsensitive),
             qPrintable(f.dialogs.lastText()));
    QVERIFY(w.isVisible() && w.isEnabled());
    // Each new try is said again.
    click(w, botao.toLatin1().constData());
    // A second click raises a second box, so each failure is reported on its own.
    QCOMPARE(f.dialogs.boxes().size(), 2);
    QCOMPARE(recorder.count(), 0);
}

void TestRelatoriosRidovid::keyboardOnly()
{
    StockFixture f;
    vendas(f);
    PreviewRecorder recorder(f.ctx);
    TFRelatoriosRidovid w(f.ctx);
    QVERIFY(Gui::showActive(w));
    // Focus starts on the best-seller button, so Space runs it.
    QCOMPARE(Gui::focusedName(), QStringLiteral("BtnMaisVendidos"));
    Gui::key(Qt::Key_Space);
    QVERIFY2(f.dialogs.boxes().isEmpty(), qPrintable(f.dialogs.texts().join('\n')));
    QCOMPARE(recorder.count(), 1);
    QCOMPARE(recorder.last().texts("codigo").size(), 3);
    Gui::key(Qt::Key_Tab);
    QCOMPARE(Gui::focusedName(), QStringLiteral("EditQtd"));
    // The number is selected on entry: typing replaces it.
    Gui::processEvents();
    Gui::typeText(QStringLiteral("2"));
    QCOMPARE(Gui::text(w, "EditQtd"), QStringLiteral("2"));
    // Return in the number box moves focus to BtQtdMaior instead of running the report; the second
    // Return runs it.
    Gui::key(Qt::Key_Return);
    QCOMPARE(Gui::focusedName(), QStringLiteral("BtnQtdMaior"));
    Gui::key(Qt::Key_Return);
    QVERIFY2(f.dialogs.boxes().isEmpty(), qPrintable(f.dialogs.texts().join('\n')));
    QCOMPARE(recorder.count(), 2);
    // With N = 2, only PARAFUSO, sold in two lines, remains.
    QCOMPARE(recorder.last().texts("Descricao"), QStringList{"PARAFUSO"});
    QCOMPARE(recorder.last().texts("QtdVendida"), QStringList{"2"});
}

void TestRelatoriosRidovid::mainWindowOpensIt()
{
    StockFixture f;
    vendas(f);
    PreviewRecorder recorder(f.ctx);
    Menu m(f);
    QVERIFY(m.ativar());
    bool aberta = false;
    // Set before the menu action fires, so the handler catches the window as it opens; it runs the
    // best-seller report, marks aberta and closes the window.
    Gui::whenOpen<TFRelatoriosRidovid>(&m.w, [&](TFRelatoriosRidovid *j) {
        click(*j, "BtnMaisVendidos");
        aberta = true;
        j->close();
    });
    child<QAction>(m.w, "RelatoriosZoziru1")->trigger();
    QVERIFY(aberta);
    QVERIFY2(f.dialogs.boxes().isEmpty(), qPrintable(f.dialogs.texts().join('\n')));
    QCOMPARE(recorder.count(), 1);
    QCOMPARE(recorder.last().title, QStringLiteral("Relatório Produtos - Mais Vendidos"));
    // The main window is still shown and usable after the report window closes.
    QVERIFY(m.w.isVisible() && m.w.isEnabled());
}

QTEST_MAIN(TestRelatoriosRidovid)
#include "test_relatoriosridovid.moc"

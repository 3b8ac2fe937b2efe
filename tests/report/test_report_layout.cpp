/*
 * Tests Report::layout, which turns bands over the rows of a Query or Table into a Document: pages
 * of items positioned in millimetres, plus sheet titles and values for export. Each case fills a
 * TempStore, points a report at a view of it, adds bands and elements and lays out at a fixed
 * time. The checks then read positions, texts and page counts by element name through find, first,
 * texts and pageOf. The geometry checks assume the defaults seen here: 10 mm margins on A4 and
 * letter, and none on custom paper. Expected texts rely on the Brazilian formats that initTestCase
 * installs once.
 */
#include "Formats.h"
#include "Query.h"
#include "Report.h"
#include "Table.h"
#include "TempStore.h"

#include <QBuffer>
#include <QImage>
#include <QTest>

// Layout of banded reports over store rows: pages, bands, columns, sums, wrapping.
class TestReportLayout : public QObject
{
    Q_OBJECT

    const QDateTime m_now{QDate(2026, 12, 16), QTime(9, 30, 15)};

    // Products 1..n; every seventh has a long name, models cycle through A, B, C in runs.
    static void addProducts(TempStore &s, int n)
    {
        // The model changes in runs of five: i from 1 to 5 gives A, 6 to 10 gives B, 11 to 15
        // gives C, and 16 to 20 gives A again. Stock is i mod 4, so 0 to 3, and VrCompra is 1.25
        // times i.
        for (int i = 1; i <= n; ++i)
            s.insert(QStringLiteral("TbProduto"),
                     {{"Codigo", 7890000000000.0 + i},
                      {"Produto", i % 7 == 0 ? QStringLiteral("PRODUTO DE NOME MUITO COMPRIDO "
                                                              "%1")
                                                   .arg(i)
                                             : QStringLiteral("PRODUTO %1").arg(i)},
                      {"Modelo", QString(QChar('A' + (i - 1) / 5 % 3))},
                      {"VrCompra", 1.25 * i},
                      {"RidovidAtual", double(i % 4)}});
    }

    // The lowest y, in mm, that content may reach: 297 - 10 = 287 on A4 with the default margins.
    static double contentBottom(const Document &d)
    {
        return d.page.size().height() - d.page.margins.bottom();
    }

private Q_SLOTS:
    // Installed once for all cases. The sums and masks below expect a decimal comma and a
    // thousands point.
    void initTestCase() { Formats::installBrazilianLocale(); }
    void multiPageList();
    void followsTheViewAsItStands();
    void linesAreNeverSplit();
    void pageNumbersInLinesThatMove();
    void twoColumns();
    void customPaperWithoutMargins();
    void landscapeAndLetter();
    void wrappingAndAutomaticWidth();
    void groupFootersAndSubDetail();
    void emptySet();
    void picturesAndPageElements();
    void displayMasks_data();
    void displayMasks();
};

void TestReportLayout::multiPageList()
{
    TempStore s;
    const int n = 120;
    addProducts(s, n);
    Table t(s.db(), QStringLiteral("TbProduto"));
    t.open();
    t.setIndexName(QStringLiteral("byCodigo"));
    // The table is left on row 7 so the test can check that layout walks all the rows and then
    // puts the cursor back where it was.
    t.moveTo(7);
    const QVariant before = t.value(QStringLiteral("Codigo"));

    // Band heights in mm. They are used both to build the report and to predict the page count.
    const double titleH = 20, headerH = 6, lineH = 5, footerH = 8, summaryH = 15;
    Report r(QStringLiteral("Relatório Ridovid"));
    r.setDataSet(&t);
    ReportBand &title = r.addBand(BandType::Title, titleH);
    title.addText(QStringLiteral("Titulo"), QStringLiteral("Relatório Ridovid")).bold().pt(14);
    ReportBand &head = r.addBand(BandType::ColumnHeader, headerH);
    head.addText(QStringLiteral("hCodigo"), QStringLiteral("Codigo")).at(0, 0).bold();
    head.addText(QStringLiteral("hProduto"), QStringLiteral("Produto")).at(35, 0).bold();
    ReportBand &det = r.addBand(BandType::Detail, lineH);
    det.addField(QStringLiteral("Codigo"), QStringLiteral("Codigo"))
        .geometry(0, 0, 32, 4)
        .mask(QStringLiteral("0000000000000"));
    det.addField(QStringLiteral("Produto"), QStringLiteral("Produto")).geometry(35, 0, 80, 4);
    // A computed field: purchase money times stock, evaluated on each row as that row is printed.
    det.addField(QStringLiteral("Total"),
                 [](const DataSet &d) {
                     return QVariant::fromValue(
                         d.money(QStringLiteral("VrCompra"))
                             .times(d.value(QStringLiteral("RidovidAtual")).toDouble()));
                 })
        .geometry(150, 0, 30, 4)
        .mask(QStringLiteral("R$ #####0.00"))
        .right();
    int refreshed = 0;
    // Prints how many beforeDetail calls have happened so far. The sequence 1 to n proves each row
    // is refreshed once, before its fields are read.
    det.addField(QStringLiteral("Ordem"), [&](const DataSet &) { return refreshed; }).at(185, 0);
    r.beforeDetail = [&](DataSet &) { ++refreshed; };
    ReportBand &sum = r.addBand(BandType::Summary, summaryH);
    sum.addSum(QStringLiteral("SomaCompra"), QStringLiteral("VrCompra"))
        .at(100, 0)
        .mask(QStringLiteral("###,###,##0.00"));
    // The same expression as the Total field, summed over all rows.
    sum.addSum(QStringLiteral("SomaTotal"),
               [](const DataSet &d) {
                   return QVariant::fromValue(
                       d.money(QStringLiteral("VrCompra"))
                           .times(d.value(QStringLiteral("RidovidAtual")).toDouble()));
               })
        .at(150, 0)
        .mask(QStringLiteral("R$ #####0.00"));
    // Sits on the summary band's second line, 5 mm below the first.
    sum.addSum(QStringLiteral("SomaEstoque"), QStringLiteral("RidovidAtual"))
        .at(150, 5)
        .mask(QStringLiteral("00"));
    sum.addCount(QStringLiteral("Linhas")).at(10, 0);
    ReportBand &foot = r.addBand(BandType::PageFooter, footerH);
    foot.addPageNumber(QStringLiteral("Pagina"), QStringLiteral("Pagina ")).at(150, 2);
    foot.addPageCount(QStringLiteral("Paginas"), QStringLiteral("de ")).at(175, 2);
    // Shows the time passed to layout(), not the machine clock.
    foot.addSysData(QStringLiteral("Data"), ElementKind::SysDateTime).at(0, 2);

    const Document d = r.layout(m_now);

    // Pages from the geometry: the first page also holds the title; the summary goes
    // under the last line, or to a page of its own when it does not fit there.
    const double area = 297 - 20 - footerH;
    // Worked example for n = 120: the area is 297 - 20 - 8 = 269 mm. The first page holds int((269
    // - 20 - 6) / 5) = 48 lines, and later pages hold int((269 - 6) / 5) = 52.
    const int firstPage = int((area - titleH - headerH) / lineH);
    const int otherPages = int((area - headerH) / lineH);
    int pages = 1;
    double used = titleH + headerH + n * lineH;
    // The 72 remaining lines need ceil(72 / 52) = 2 more pages, three in all. The last page uses 6
    // + 20 * 5 = 106 mm, and 106 + 15 still fits in 269, so the summary adds no page.
    if (n > firstPage) {
        const int rest = n - firstPage;
        pages += (rest + otherPages - 1) / otherPages;
        used = headerH + (rest - (pages - 2) * otherPages) * lineH;
    }
    if (used + summaryH > area)
        ++pages;
    QCOMPARE(d.pageCount(), pages);
    QCOMPARE(d.title, QStringLiteral("Relatório Ridovid"));

    // Title on the first page only; headings and footers on every page.
    QCOMPARE(d.find(QStringLiteral("Titulo")).size(), 1);
    QCOMPARE(d.pageOf(QStringLiteral("Titulo")), 1);
    for (const DocPage &p : d.pages) {
        QCOMPARE(p.find(QStringLiteral("hCodigo")).size(), 1);
        const DocItem *hd = p.first(QStringLiteral("hCodigo"));
        // Headings sit under the 20 mm title on page 1, at top 30, and at the 10 mm top margin on
        // every other page.
        QCOMPARE(hd->rect.top(), p.number == 1 ? 10 + titleH : 10.0);
        const DocItem *pg = p.first(QStringLiteral("Pagina"));
        QVERIFY(pg);
        QCOMPARE(pg->text, QStringLiteral("Pagina %1").arg(p.number));
        QCOMPARE(p.first(QStringLiteral("Paginas"))->text, QStringLiteral("de %1").arg(pages));
        // The footer band starts 8 mm above the bottom margin and the number is 2 mm into it: 297
        // - 10 - 8 + 2 = 281.
        QCOMPARE(pg->rect.top(), 297 - 10 - footerH + 2);
        QCOMPARE(p.first(QStringLiteral("Data"))->text, QStringLiteral("16/12/2026 09:30:15"));
        // Lines stop above the page footer.
        for (const DocItem *it : p.find(QStringLiteral("Codigo")))
            QVERIFY(it->rect.top() + lineH <= contentBottom(d) - footerH + 1e-6);
    }
    // These are the 48 and 52 lines derived above for n = 120.
    QCOMPARE(d.pages[0].find(QStringLiteral("Codigo")).size(), firstPage);
    QCOMPARE(d.pages[1].find(QStringLiteral("Codigo")).size(), otherPages);

    // Every row once, in the view's order, each after its own refresh.
    QStringList expected, order;
    Money total, totalValue;
    double stock = 0;
    for (int i = 1; i <= n; ++i) {
        // The code is 789 followed by i in ten zero-padded digits; i = 7 gives 7890000000007,
        // which matches the 13-digit mask.
        expected << QStringLiteral("789%1").arg(i, 10, 10, QChar('0'));
        order << QString::number(i);
        // Totals are accumulated in Money, the type the computed fields return.
        total += Money::fromDouble(1.25 * i);
        totalValue += Money::fromDouble(1.25 * i).times(i % 4);
        stock += i % 4;
    }
    QCOMPARE(d.texts(QStringLiteral("Codigo")), expected);
    QCOMPARE(d.texts(QStringLiteral("Ordem")), order);
    QCOMPARE(refreshed, n);

    // Summary after the last line, on the last page.
    QCOMPARE(d.pageOf(QStringLiteral("Linhas")), pages);
    // The last page may hold only the summary, so the position check runs only when that page also
    // has lines.
    const DocPage &last = d.pages.last();
    const auto lines = last.find(QStringLiteral("Codigo"));
    if (!lines.isEmpty())
        QVERIFY(last.first(QStringLiteral("Linhas"))->rect.top() >=
                lines.last()->rect.top() + lineH - 1e-6);
    QCOMPARE(d.texts(QStringLiteral("Linhas")), QStringList{QString::number(n)});
    QCOMPARE(d.texts(QStringLiteral("SomaCompra")),
             QStringList{Formats::formatMoney(total, QStringLiteral("###,###,##0.00"))});
    // The purchase sum is 1.25 * 7260 = 9075, which the mask shows with a thousands point.
    QVERIFY(d.texts(QStringLiteral("SomaCompra")).first().contains('.')); // thousands point
    QCOMPARE(d.texts(QStringLiteral("SomaTotal")),
             QStringList{QStringLiteral("R$ ") + totalValue.toString(2, false)});
    // Stock is i mod 4 summed over 120 rows: 30 runs of 0 + 1 + 2 + 3, which is 180.
    QCOMPARE(d.texts(QStringLiteral("SomaEstoque")), QStringList{QString::number(stock, 'f', 0)});

    // Spreadsheet rows follow the detail fields, titled by the headings above them.
    QCOMPARE(d.sheet.titles.mid(0, 2), (QStringList{"Codigo", "Produto"}));
    // One sheet row per detail line, 120 here.
    QCOMPARE(d.sheet.values.size(), n);

    // The view is left on the row it was on.
    QCOMPARE(t.recNo(), 7);
    QCOMPARE(t.value(QStringLiteral("Codigo")), before);
}

// The rows printed are the view's rows: its order, its key range and its filter.
void TestReportLayout::followsTheViewAsItStands()
{
    TempStore s;
    addProducts(s, 40);
    Table t(s.db(), QStringLiteral("TbProduto"));
    t.open();
    t.setIndexName(QStringLiteral("byCodigo"));
    // A key range on byCodigo: codes ending in 10 up to 30, inclusive.
    t.setRange({7890000000000.0 + 10}, {7890000000000.0 + 30});
    // The filter keeps stock of 2 or 3, so i mod 4 must be 2 or 3: 10, 11, 14, 15 and so on up to
    // 30.
    t.setFilter(QStringLiteral("RidovidAtual >= 2"));
    t.setFiltered(true);
    Report r(QStringLiteral("Lista"));
    r.setDataSet(&t);
    r.addBand(BandType::Detail, 5)
        .addField(QStringLiteral("Codigo"), QStringLiteral("Codigo"))
        .mask(QStringLiteral("0"));
    r.addBand(BandType::Summary, 5).addCount(QStringLiteral("N"));
    QStringList expected;
    for (int i = 10; i <= 30; ++i)
        if (i % 4 >= 2)
            expected << QString::number(7890000000000LL + i);
    QCOMPARE(r.layout(m_now).texts(QStringLiteral("Codigo")), expected);

    // Dropping the range and switching the index lays the same report out again over all 40 rows
    // in name order, still filtered.
    t.cancelRange();
    t.setIndexName(QStringLiteral("ByProduto"));
    Document d = r.layout(m_now);
    QStringList names;
    for (int i = 1; i <= 40; ++i)
        if (i % 4 >= 2)
            names << QStringLiteral("%1").arg(i);
    const QStringList codes = d.texts(QStringLiteral("Codigo"));
    QCOMPARE(codes.size(), names.size());
    QCOMPARE(d.texts(QStringLiteral("N")), QStringList{QString::number(names.size())});
    // In name order, "PRODUTO 10" comes before "PRODUTO 2".
    QVERIFY(codes.indexOf(QStringLiteral("7890000000010")) <
            codes.indexOf(QStringLiteral("7890000000002")));
}

void TestReportLayout::linesAreNeverSplit()
{
    TempStore s;
    addProducts(s, 90);
    // Only Codigo and Produto are selected, because the detail uses no other column.
    Query q(s.db(), QStringLiteral("select Codigo, Produto from tbproduto order by Codigo"));
    q.open();
    Report r(QStringLiteral("Lista"));
    r.setDataSet(&q);
    ReportBand &det = r.addBand(BandType::Detail, 5);
    det.addField(QStringLiteral("Codigo"), QStringLiteral("Codigo"))
        .geometry(0, 0, 30, 4)
        .mask(QStringLiteral("0000000000000"));
    // A 35 mm stretching name wraps onto more lines and makes its line taller than 5 mm. Every
    // seventh product has a long name.
    det.addField(QStringLiteral("Produto"), QStringLiteral("Produto"))
        .geometry(40, 0, 35, 4)
        .stretch();
    det.addBox(QStringLiteral("Moldura"), 0, 0, 190, 5);
    // The limit below subtracts this footer's 10 mm.
    r.addBand(BandType::PageFooter, 10).addPageNumber(QStringLiteral("Pagina")).at(0, 0);

    const Document d = r.layout(m_now);
    QVERIFY(d.pageCount() >= 2);
    // Content may end 10 mm above the bottom margin, where the footer band begins.
    const double limit = contentBottom(d) - 10;
    int rows = 0, wrapped = 0;
    for (const DocPage &p : d.pages) {
        const auto codes = p.find(QStringLiteral("Codigo"));
        const auto names = p.find(QStringLiteral("Produto"));
        // A line's code and name are always on the same page.
        QCOMPARE(codes.size(), names.size());
        // Items are paired by index, which relies on find returning both fields in the same line
        // order.
        for (int i = 0; i < names.size(); ++i) {
            QCOMPARE(names[i]->rect.top(), codes[i]->rect.top());
            QVERIFY(names[i]->rect.bottom() <= limit + 1e-6);
            if (names[i]->lines.size() > 1) {
                ++wrapped;
                // The next line starts under every line of a wrapped name.
                if (i + 1 < codes.size())
                    QVERIFY(codes[i + 1]->rect.top() >= names[i]->rect.bottom() - 1e-6);
            }
            // Every word of the name is shown across the lines.
            QCOMPARE(names[i]->lines.join(' '), names[i]->text);
        }
        rows += int(codes.size());
    }
    QCOMPARE(rows, 90);
    // The 90 rows include 12 long names (7, 14, ..., 84), and at least 10 of them must wrap.
    QVERIFY(wrapped >= 10);
}

// A line that does not fit goes whole to the next page: it shows that page's number, the
// page count is filled in there, and nothing of it stays on the page it left.
void TestReportLayout::pageNumbersInLinesThatMove()
{
    TempStore s;
    addProducts(s, 130);
    // 130 codes at 5 mm per line, with a 10 mm footer, fill three A4 pages.
    Query q(s.db(), QStringLiteral("select Codigo from tbproduto order by Codigo"));
    q.open();
    Report r(QStringLiteral("Lista"));
    r.setDataSet(&q);
    ReportBand &det = r.addBand(BandType::Detail, 5);
    det.addField(QStringLiteral("Codigo"), QStringLiteral("Codigo"))
        .geometry(0, 0, 30, 4)
        .mask(QStringLiteral("0000000000000"));
    // The page number and page count sit inside the detail line itself, so each line has to be
    // rebuilt on the page where it finally lands.
    det.addPageNumber(QStringLiteral("Pagina"), QStringLiteral("Pág. ")).at(40, 0);
    det.addPageCount(QStringLiteral("Paginas"), QStringLiteral("de ")).at(60, 0);
    r.addBand(BandType::PageFooter, 10).addText(QStringLiteral("Rodape"), QStringLiteral("fim"));

    const Document d = r.layout(m_now);
    QCOMPARE(d.pageCount(), 3);
    int rows = 0;
    for (const DocPage &p : d.pages) {
        const auto codes = p.find(QStringLiteral("Codigo"));
        QVERIFY(!codes.isEmpty());
        // Three items per line and one footer: no half-built line left behind.
        QCOMPARE(p.items.size(), codes.size() * 3 + 1);
        const QString number = QStringLiteral("Pág. %1").arg(p.number);
        for (const DocItem *n : p.find(QStringLiteral("Pagina")))
            QCOMPARE(n->text, number);
        // The page count is known only once layout ends, so it is checked in the rendered lines.
        for (const DocItem *c : p.find(QStringLiteral("Paginas")))
            QCOMPARE(c->lines, QStringList{QStringLiteral("de 3")});
        // The first line of a page starts at the top of the content.
        QCOMPARE(codes.first()->rect.top(), d.page.margins.top());
        rows += int(codes.size());
    }
    QCOMPARE(rows, 130);
    // Page 2 starts with the row right after page 1's last one, so no row is lost or repeated when
    // a line moves.
    QCOMPARE(d.pages[1].first(QStringLiteral("Codigo"))->text,
             QStringLiteral("%1").arg(7890000000000LL + d.pages[0].find("Codigo").size() + 1));
}

void TestReportLayout::twoColumns()
{
    TempStore s;
    addProducts(s, 250);
    Query q(s.db(), QStringLiteral("select Codigo, VrCompra from tbproduto order by Codigo"));
    q.open();
    Report r(QStringLiteral("Entradas"));
    r.setDataSet(&q);
    // Two columns with a 10 mm gap, sharing the 190 mm content width.
    r.setPage(PageSetup::a4().withColumns(2, 10));
    r.addBand(BandType::Title, 15)
        .addText(QStringLiteral("Titulo"), QStringLiteral("Entradas"))
        .at(80, 0);
    r.addBand(BandType::ColumnHeader, 5)
        .addText(QStringLiteral("hValor"), QStringLiteral("Valor"))
        .at(50, 0);
    ReportBand &det = r.addBand(BandType::Detail, 4);
    det.addField(QStringLiteral("Codigo"), QStringLiteral("Codigo"))
        .at(0, 0)
        .mask(QStringLiteral("0000000000000"));
    det.addField(QStringLiteral("Valor"), QStringLiteral("VrCompra"))
        .geometry(50, 0, 30, 4)
        .right()
        .mask(QStringLiteral("###,##0.00"));
    r.addBand(BandType::Summary, 6)
        .addSum(QStringLiteral("Total"), QStringLiteral("VrCompra"))
        .at(50, 0)
        .mask(QStringLiteral("###,##0.00"));

    const Document d = r.layout(m_now);
    // Each column is (190 - 10) / 2 = 90 mm wide, so the second one starts at 10 + 90 + 10 = 110
    // mm.
    const double colW = (190 - 10) / 2.0;
    const double col2 = 10 + colW + 10;
    QCOMPARE(d.pages[0].find(QStringLiteral("hValor")).size(), 2); // one per column
    const auto p1 = d.pages[0].find(QStringLiteral("Codigo"));
    int inFirst = 0;
    // Codes at x 10 belong to the first column; the first code anywhere else begins the second.
    while (inFirst < p1.size() && qFuzzyCompare(p1[inFirst]->rect.left(), 10.0))
        ++inFirst;
    QVERIFY(inFirst > 0 && inFirst < p1.size());
    // The second column starts at the same height as the first, beside it.
    QCOMPARE(p1[inFirst]->rect.left(), col2);
    QCOMPARE(p1[inFirst]->rect.top(), p1[0]->rect.top());
    // Both columns on page 1 hold the same number of lines.
    QCOMPARE(p1.size(), 2 * inFirst);
    // Page 1 lines begin under the 15 mm title and the 5 mm heading: 10 + 15 + 5 = 30.
    QCOMPARE(p1[0]->rect.top(), 10 + 15 + 5.0);
    // Second page: no title, headings at the top of both columns, lines go on in order.
    QVERIFY(d.pageCount() >= 2);
    QCOMPARE(d.pages[1].find(QStringLiteral("Titulo")).size(), 0);
    QCOMPARE(d.pages[1].find(QStringLiteral("hValor")).size(), 2);
    const auto p2 = d.pages[1].find(QStringLiteral("Codigo"));
    // Page 2 continues with the next row; if page 1 held 120 codes, page 2 would start at code
    // 121.
    QCOMPARE(p2[0]->text, QStringLiteral("789%1").arg(p1.size() + 1, 10, 10, QChar('0')));
    // Only the heading sits above the lines here, with no title: 10 + 5 = 15 mm.
    QCOMPARE(p2[0]->rect.top(), 15.0);
    // Right-aligned values stay inside their column.
    for (const DocItem *v : d.find(QStringLiteral("Valor")))
        QVERIFY(v->rect.right() <= 200 + 1e-6);
    // All 250 rows appear across the pages and columns.
    QCOMPARE(d.texts(QStringLiteral("Codigo")).size(), 250);
}

void TestReportLayout::customPaperWithoutMargins()
{
    TempStore s;
    addProducts(s, 60);
    Query q(s.db(), QStringLiteral("select Produto, VrCompra from tbproduto order by Codigo"));
    q.open();
    Report r(QStringLiteral("Impressão para Impressoras Não Fiscal!"));
    r.setDataSet(&q);
    // Custom paper has no margins, so items start at the paper's edge.
    r.setPage(PageSetup::custom(69.6, 184.4));
    r.addBand(BandType::Title, 12)
        .addText(QStringLiteral("Empresa"), QStringLiteral("LOJA"))
        .bold();
    ReportBand &det = r.addBand(BandType::Detail, 4);
    det.addField(QStringLiteral("Produto"), QStringLiteral("Produto"))
        .geometry(0, 0, 45, 3.5)
        .pt(7);
    // 45 + 24.6 = 69.6 mm, so the price ends at the paper's right edge.
    det.addField(QStringLiteral("Valor"), QStringLiteral("VrCompra"))
        .geometry(45, 0, 24.6, 3.5)
        .pt(7)
        .right()
        .mask(QStringLiteral("###,##0.00"));
    r.addBand(BandType::Summary, 6)
        .addSum(QStringLiteral("Total"), QStringLiteral("VrCompra"))
        .geometry(30, 0, 39.6, 5)
        .right()
        .mask(QStringLiteral("###,##0.00"));

    const Document d = r.layout(m_now);
    QCOMPARE(d.paperSize(), QSizeF(69.6, 184.4));
    const DocItem *company = d.pages[0].first(QStringLiteral("Empresa"));
    // With zero margins, the title sits at the paper's corner.
    QCOMPARE(company->rect.topLeft(), QPointF(0, 0));
    QCOMPARE(d.pages[0].first(QStringLiteral("Produto"))->rect.top(), 12.0);
    // Lines under the 12 mm title: (184.4 - 12) / 4 = 43.1, so 43 whole lines.
    const int perFirst = int((184.4 - 12) / 4);
    QCOMPARE(d.pages[0].find(QStringLiteral("Produto")).size(), perFirst);
    for (const DocPage &p : d.pages)
        for (const DocItem &it : p.items)
            QVERIFY(it.rect.right() <= 69.6 + 1e-6 && it.rect.bottom() <= 184.4 + 1e-6);
    // Later pages have no title, so their lines start at 0.
    QCOMPARE(d.pages[1].first(QStringLiteral("Produto"))->rect.top(), 0.0);
}

void TestReportLayout::landscapeAndLetter()
{
    Report r(QStringLiteral("Entradas"));
    // Landscape letter is 279.4 by 215.9 mm.
    r.setPage(PageSetup::letter(true));
    r.addBand(BandType::Title, 10)
        .addText(QStringLiteral("T"), QStringLiteral("Entradas"))
        .at(0, 0);
    r.addBand(BandType::PageFooter, 5).addPageNumber(QStringLiteral("P")).at(0, 0);
    Document d = r.layout(m_now);
    QCOMPARE(d.paperSize(), QSizeF(279.4, 215.9));
    // Footer top: 215.9 minus the 10 mm margin minus the 5 mm band, which is 200.9 mm.
    QCOMPARE(d.pages[0].first(QStringLiteral("P"))->rect.top(), 215.9 - 10 - 5);

    r.setPage(PageSetup::a4(true));
    d = r.layout(m_now);
    QCOMPARE(d.paperSize(), QSizeF(297, 210));
    // The same rule on landscape A4 gives 210 - 10 - 5 = 195.
    QCOMPARE(d.pages[0].first(QStringLiteral("P"))->rect.top(), 210 - 10 - 5.0);
}

void TestReportLayout::wrappingAndAutomaticWidth()
{
    Report r(QStringLiteral("Recibo"));
    ReportBand &b = r.addBand(BandType::Title, 40);
    const QString paragraph = QStringLiteral(
        "E, para maior clareza firmo o presente recibo para que produza o seu efeito, dando "
        "plena, rasa e irrevogável quitação, pelo valor recebido. Declaro ainda que nada mais "
        "tenho a reclamar do pagador quanto ao valor aqui descrito, seja a que título for, "
        "em juízo ou fora dele, por mim, meus herdeiros ou sucessores, agora ou no futuro.");
    // Height 0 without stretch keeps one line of the wrapped paragraph.
    b.addText(QStringLiteral("Umalinha"), paragraph).geometry(10, 0, 60, 0);
    // 9.5 mm fits two lines at the default size, and the item keeps that height.
    b.addText(QStringLiteral("Duaslinhas"), paragraph).geometry(10, 10, 60, 9.5);
    // Height 0 with stretch keeps every line and grows the item to fit them.
    b.addText(QStringLiteral("Todas"), paragraph).geometry(10, 20, 60, 0).stretch();
    // at() gives no width, so the width is measured from the text at 18 pt.
    b.addText(QStringLiteral("Curto"), QStringLiteral("RECIBO")).at(100, 0).pt(18).underline();
    b.addText(QStringLiteral("Longo"), QStringLiteral("RECIBO DE PAGAMENTO")).at(100, 10).pt(18);
    // An empty text with a fixed slot, filled in afterwards through setText.
    b.addText(QStringLiteral("Slot"), QString()).geometry(100, 20, 34.1, 0);
    r.addBand(BandType::Summary, 5).addText(QStringLiteral("Depois"), QStringLiteral("x"));
    QVERIFY(r.setText(QStringLiteral("Slot"), QStringLiteral("Nº 000123")));
    // setText returns false for a name that no element has.
    QVERIFY(!r.setText(QStringLiteral("NaoExiste"), QStringLiteral("x")));

    const Document d = r.layout(m_now);
    const DocPage &p = d.pages[0];
    QCOMPARE(p.first(QStringLiteral("Umalinha"))->lines.size(), 1);
    const DocItem *two = p.first(QStringLiteral("Duaslinhas"));
    QCOMPARE(two->lines.size(), 2);
    QCOMPARE(two->rect.height(), 9.5);
    const DocItem *all = p.first(QStringLiteral("Todas"));
    QVERIFY(all->lines.size() > 2);
    QCOMPARE(all->lines.join(' '), paragraph);
    // Both items wrap the same paragraph at the same width, so the fixed one shows the first two
    // lines of the stretched one.
    QCOMPARE(two->lines, all->lines.mid(0, 2));
    // The stretched text pushes the band, and what follows it, down.
    const DocItem *after = p.first(QStringLiteral("Depois"));
    QVERIFY(after->rect.top() >= all->rect.bottom() - 1e-6);
    // The title band ends at 10 + 40 = 50 mm, and the stretched text runs past it.
    QVERIFY(all->rect.bottom() > 10 + 40);

    const DocItem *shortText = p.first(QStringLiteral("Curto"));
    const DocItem *longText = p.first(QStringLiteral("Longo"));
    QVERIFY(shortText->rect.width() > 10);
    // The longer caption measures more than twice as wide, which shows that the width follows the
    // text.
    QVERIFY(longText->rect.width() > 2 * shortText->rect.width());
    QVERIFY(shortText->font.underline && shortText->font.size == 18);
    QCOMPARE(p.first(QStringLiteral("Slot"))->text, QStringLiteral("Nº 000123"));
}

void TestReportLayout::groupFootersAndSubDetail()
{
    TempStore s;
    addProducts(s, 15); // models A (1-5), B (6-10), C (11-15)
    Query q(s.db(), QStringLiteral("select Modelo, Codigo, VrCompra from tbproduto "
                                   "order by Modelo, Codigo"));
    q.open();
    Report r(QStringLiteral("Grupos"));
    r.setDataSet(&q);
    r.addBand(BandType::Detail, 5)
        .addField(QStringLiteral("Codigo"), QStringLiteral("Codigo"))
        .at(0, 0)
        .mask(QStringLiteral("0"));
    // Prints whenever Modelo changes and after the last row. The query orders by Modelo, so each
    // model forms one run.
    ReportBand &g = r.addBand(BandType::GroupFooter, 6).setGroupField(QStringLiteral("Modelo"));
    g.addField(QStringLiteral("gModelo"), QStringLiteral("Modelo")).at(0, 0);
    g.addSum(QStringLiteral("gSoma"), QStringLiteral("VrCompra"))
        .at(50, 0)
        .mask(QStringLiteral("#####0.00"))
        .resetAfterPrint();
    g.addCount(QStringLiteral("gLinhas")).at(80, 0).resetAfterPrint();
    // Without a group field, this footer prints once, after the last line.
    r.addBand(BandType::GroupFooter, 6).addText(QStringLiteral("FimLinhas"), QStringLiteral("fim"));
    r.addBand(BandType::Summary, 6)
        .addSum(QStringLiteral("Soma"), QStringLiteral("VrCompra"))
        .mask(QStringLiteral("#####0.00"));

    Document d = r.layout(m_now);
    QCOMPARE(d.texts(QStringLiteral("gModelo")), (QStringList{"A", "B", "C"}));
    QCOMPARE(d.texts(QStringLiteral("gSoma")),
             (QStringList{"18,75", "50,00", "81,25"})); // 1,25 x (1+..+5), (6+..+10), ...
    QCOMPARE(d.texts(QStringLiteral("gLinhas")), (QStringList{"5", "5", "5"}));
    // 18.75 + 50 + 81.25 = 150, a grand total that the group resets do not touch.
    QCOMPARE(d.texts(QStringLiteral("Soma")), QStringList{"150,00"});
    // Each group footer follows its group's last line; the keyless one follows the last line.
    const auto codes = d.pages[0].find(QStringLiteral("Codigo"));
    const auto footers = d.pages[0].find(QStringLiteral("gModelo"));
    // The first footer sits right under the fifth line, 5 mm being the detail height.
    QCOMPARE(footers[0]->rect.top(), codes[4]->rect.top() + 5);
    QVERIFY(footers[1]->rect.top() > codes[9]->rect.top());
    QVERIFY(footers[1]->rect.top() < codes[10]->rect.top());
    QVERIFY(d.pages[0].first(QStringLiteral("FimLinhas"))->rect.top() > footers[2]->rect.top());

    // Orders with their items: the item band prints the linked rows after each order.
    const qint64 a =
        s.insert(QStringLiteral("tbControle"), {{"Nº Controle", 1.0}, {"Nome", "ANA"}});
    const qint64 b =
        s.insert(QStringLiteral("tbControle"), {{"Nº Controle", 2.0}, {"Nome", "BIA"}});
    Q_UNUSED(a);
    Q_UNUSED(b);
    // ANA gets three items worth 10, 20 and 30; BIA gets one worth 7.5.
    for (int i = 1; i <= 3; ++i)
        s.insert(
            QStringLiteral("tbItem"),
            {{"Link", 1}, {"Conteúdo", QStringLiteral("ITEM A%1").arg(i)}, {"Total", 10.0 * i}});
    s.insert(QStringLiteral("tbItem"), {{"Link", 2}, {"Conteúdo", "ITEM B1"}, {"Total", 7.5}});
    // Orders are walked through the bycontrole index, so ANA comes before BIA.
    Table orders(s.db(), QStringLiteral("tbControle"));
    orders.open();
    orders.setIndexName(QStringLiteral("bycontrole"));
    Table items(s.db(), QStringLiteral("tbItem"));
    items.open();
    // Items follow the current order: each move on orders shows only the items whose Link equals
    // its Nº Controle.
    items.setMaster(&orders, QStringLiteral("Nº Controle"), QStringLiteral("Link"));
    Report o(QStringLiteral("Pedidos"));
    o.setDataSet(&orders);
    o.addBand(BandType::Detail, 6).addField(QStringLiteral("Nome"), QStringLiteral("Nome"));
    // The sub-detail band prints the linked items after each order line.
    ReportBand &sub = o.addBand(BandType::SubDetail, 5).setDataSet(&items);
    sub.addField(QStringLiteral("Item"), QStringLiteral("Conteúdo")).at(10, 0);
    sub.addField(QStringLiteral("Valor"), QStringLiteral("Total")).at(80, 0);
    // Summed from the items set across all orders: 10 + 20 + 30 + 7.5 = 67.5.
    o.addBand(BandType::Summary, 6)
        .addSum(QStringLiteral("Itens"), QStringLiteral("Total"))
        .from(&items)
        .mask(QStringLiteral("R$ ###,##0.00"));
    d = o.layout(m_now);
    QCOMPARE(d.texts(QStringLiteral("Nome")), (QStringList{"ANA", "BIA"}));
    QCOMPARE(d.texts(QStringLiteral("Item")),
             (QStringList{"ITEM A1", "ITEM A2", "ITEM A3", "ITEM B1"}));
    // A money field without a mask shows as currency.
    QCOMPARE(d.texts(QStringLiteral("Valor")).first(), QStringLiteral("R$ 10,00"));
    QCOMPARE(d.texts(QStringLiteral("Itens")), QStringList{"R$ 67,50"});
    const auto names = d.pages[0].find(QStringLiteral("Nome"));
    const auto its = d.pages[0].find(QStringLiteral("Item"));
    // ANA's third item comes before BIA's line, and BIA's item comes after it.
    QVERIFY(its[2]->rect.top() < names[1]->rect.top());
    QVERIFY(its[3]->rect.top() > names[1]->rect.top());
}

void TestReportLayout::emptySet()
{
    TempStore s;
    // The product table has no rows, so the query opens empty.
    Query q(s.db(), QStringLiteral("select Codigo, VrCompra from tbproduto"));
    q.open();
    Report r(QStringLiteral("Vazio"));
    r.setDataSet(&q);
    r.addBand(BandType::Title, 10).addText(QStringLiteral("T"), QStringLiteral("SAÍDAS"));
    r.addBand(BandType::Detail, 5).addField(QStringLiteral("Codigo"), QStringLiteral("Codigo"));
    ReportBand &sum = r.addBand(BandType::Summary, 5);
    sum.addText(QStringLiteral("Rotulo"), QStringLiteral("TOTAL"));
    sum.addSum(QStringLiteral("Soma"), QStringLiteral("VrCompra"))
        .at(50, 0)
        .mask(QStringLiteral("###,##0.00"));
    sum.addCount(QStringLiteral("N")).at(90, 0);
    Document d = r.layout(m_now);
    // An empty set still gives one page, with the title, the summary and zero totals.
    QCOMPARE(d.pageCount(), 1);
    QCOMPARE(d.find(QStringLiteral("Codigo")).size(), 0);
    QCOMPARE(d.texts(QStringLiteral("Soma")), QStringList{"0,00"});
    QCOMPARE(d.texts(QStringLiteral("N")), QStringList{"0"});
    // With this turned off, an empty set yields no pages at all.
    r.setPrintIfEmpty(false);
    d = r.layout(m_now);
    QCOMPARE(d.pageCount(), 0);
}

void TestReportLayout::picturesAndPageElements()
{
    TempStore s;
    // A 40 by 20 red PNG, stored as a blob in a one-row table.
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    QVERIFY(logo.save(&buf, "PNG"));
    s.insert(QStringLiteral("logo"), {{"Logo", png}});
    // Opened before the products are added. The picture reads the current row of this table
    // through from().
    Table t(s.db(), QStringLiteral("logo"));
    t.open();
    // 120 products make the list run past one page, so the page elements can be checked on several
    // pages.
    addProducts(s, 120);
    Query q(s.db(), QStringLiteral("select Codigo from tbproduto order by Codigo"));
    q.open();

    QImage background(10, 10, QImage::Format_RGB32);
    background.fill(Qt::blue);
    Report r(QStringLiteral("Recibo"));
    r.setDataSet(&q);
    ReportBand &title = r.addBand(BandType::Title, 60);
    title.addPicture(QStringLiteral("Logo"), QStringLiteral("Logo"))
        .from(&t)
        .geometry(69.8, 0, 63.8, 57.4);
    // A fixed image carried in the element itself rather than read from the store.
    title.addPicture(QStringLiteral("Fundo"), background).geometry(0, 0, 50, 30).keepAspect();
    r.addBand(BandType::Detail, 6).addField(QStringLiteral("Codigo"), QStringLiteral("Codigo"));
    // Elements on the paper itself: above the top margin, on every page.
    r.pageBand()
        .addSysData(QStringLiteral("QRSysData1"), ElementKind::SysDateTime)
        .at(10.6, 4.2)
        .pt(10);

    const Document d = r.layout(m_now);
    QVERIFY(d.pageCount() >= 2);
    const DocItem *pic = d.pages[0].first(QStringLiteral("Logo"));
    QCOMPARE(pic->kind, DocItem::Picture);
    // The image keeps the stored PNG's own 40 by 20 size; it is not scaled to the rectangle.
    QCOMPARE(pic->image.size(), QSize(40, 20));
    QCOMPARE(pic->image.pixelColor(5, 5), QColor(Qt::red));
    // The picture is offset by the margins: 69.8 + 10 = 79.8 across and 0 + 10 down.
    QCOMPARE(pic->rect, QRectF(79.8, 10, 63.8, 57.4));
    const DocItem *fixed = d.pages[0].first(QStringLiteral("Fundo"));
    QCOMPARE(fixed->image.pixelColor(1, 1), QColor(Qt::blue));
    QVERIFY(fixed->keepAspect);
    for (const DocPage &p : d.pages) {
        const DocItem *sys = p.first(QStringLiteral("QRSysData1"));
        QVERIFY(sys);
        // Page elements use paper coordinates and ignore the margins, so 4.2 mm lies above the 10
        // mm top margin.
        QCOMPARE(sys->rect.topLeft(), QPointF(10.6, 4.2));
        QCOMPARE(sys->text, QStringLiteral("16/12/2026 09:30:15"));
    }
}

void TestReportLayout::displayMasks_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("text");
    // Each row gives a value, a mask and the Brazilian text expected for them.
    QTest::newRow("two decimals") << QVariant(1234.5) << "#####0.00"
                                  << "1234,50";
    QTest::newRow("thousands") << QVariant(1234567.891) << "###,###,##0.00"
                               << "1.234.567,89";
    // 99.995 rounds up to 100,00 under a two-decimal mask.
    QTest::newRow("money prefix") << QVariant::fromValue(Money::fromDouble(99.995))
                                  << "R$ #####0.00"
                                  << "R$ 100,00";
    QTest::newRow("order number") << QVariant(42.0) << "00000"
                                  << "00042";
    QTest::newRow("product code") << QVariant(7891234567895.0) << "0000000000000"
                                  << "7891234567895";
    // An int fills the zero placeholders the same way a double does.
    QTest::newRow("stock as int") << QVariant(5) << "00"
                                  << "05";
    QTest::newRow("negative") << QVariant(-3.5) << "###,##0.00"
                              << "-3,50";
    // An empty mask falls back to the default format for the value's type.
    QTest::newRow("date") << QVariant(QDate(2026, 3, 5)) << ""
                          << "05/03/2026";
    QTest::newRow("plain number") << QVariant(2.5) << ""
                                  << "2,5";
}

// Values go through the Brazilian masks whatever the machine's locale.
void TestReportLayout::displayMasks()
{
    QFETCH(QVariant, value);
    QFETCH(QString, mask);
    QFETCH(QString, text);
    // Saved so the default can be put back. The US locale proves that the masks ignore the default
    // locale.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    Report r(QStringLiteral("Mascaras"));
    r.addBand(BandType::Title, 5).addField(QStringLiteral("V"), [&](const DataSet &) {
        return value;
    });
    // A computed field needs a row: use a one-row query.
    TempStore s;
    s.insert(QStringLiteral("TbProduto"), {{"Codigo", 1.0}});
    Query q(s.db(), QStringLiteral("select Codigo from tbproduto"));
    q.open();
    r.setDataSet(&q);
    // element() finds the field by name, so each row's mask is set after the band is built.
    r.element(QStringLiteral("V"))->mask(mask);
    const Document d = r.layout(m_now);
    // Restored before comparing, because a failing QCOMPARE returns early and would leave the
    // changed default for the later rows.
    QLocale::setDefault(saved);
    QCOMPARE(d.texts(QStringLiteral("V")), QStringList{text});
}

QTEST_MAIN(TestReportLayout)
#include "test_report_layout.moc"

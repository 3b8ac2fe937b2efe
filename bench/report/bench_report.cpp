// Laying out and rendering a 10,000-line list report, over a query and over a table view,
// against the same rows drawn straight onto the PDF writer.
#include "PeakMemory.h"

#include "Database.h"
#include "Formats.h"
#include "Query.h"
#include "Report.h"
#include "ReportPainter.h"
#include "Table.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace
{

// Rows inserted and so lines listed; the report spans as many pages as they need.
constexpr int kLines = 10000;

// dir is declared before db, so the database is destroyed before its folder is removed.
struct Store {
    QTemporaryDir dir;
    std::unique_ptr<Database> db;

    Store()
    {
        DatabaseOptions o;
        o.dataFolder = dir.path();
        db = std::make_unique<Database>(o);
        db->open();
        Transaction t(*db);
        QSqlQuery q(db->connection());
        q.prepare(QStringLiteral("insert into tbproduto (Codigo, Produto, Referencia, VrCompra, "
                                 "VrVenda, RidovidAtual, Data) values (?, ?, ?, ?, ?, ?, ?)"));
        for (int i = 1; i <= kLines; ++i) {
            // Codigo values are 13-digit numbers stepping by 7, printed through the 13-zero mask.
            q.bindValue(0, 7890000000000.0 + i * 7);
            q.bindValue(1, QStringLiteral("PRODUTO %1 TAMANHO %2").arg(i).arg(i % 40));
            q.bindValue(2, QStringLiteral("REF-%1").arg(i % 997));
            // Costs repeat every 500 rows and stock every 25; for example i = 10 gives cost 1.5 +
            // 10 × 0.37 = 5.20 and stock 10.
            q.bindValue(3, 1.5 + (i % 500) * 0.37);
            q.bindValue(4, 3.0 + (i % 500) * 0.61);
            q.bindValue(5, double(i % 25));
            q.bindValue(6, QDate(2026, 1, 1).addDays(i % 300).toString(Qt::ISODate));
            if (!q.exec())
                qFatal("%s", qPrintable(q.lastError().text()));
        }
        t.commit();
    }
};

// Built on first call; main calls it before the benchmarks, so inserting rows is never timed.
Store &store()
{
    static Store s;
    return s;
}

// The stock list: title, headings, one line per product, sums, page footer.
void declare(Report &r, DataSet *ds)
{
    r.setTitle(QStringLiteral("Relatório Ridovid"));
    r.setDataSet(ds);
    // The title band also carries the column headings at y = 8, at the same x positions in
    // millimetres that drawListStraight uses.
    ReportBand &t = r.addBand(BandType::Title, 14);
    t.addText(QStringLiteral("Titulo"), QStringLiteral("Relatório Ridovid")).bold().pt(14);
    t.addText(QStringLiteral("h1"), QStringLiteral("Codigo")).at(0, 8).bold().pt(8);
    t.addText(QStringLiteral("h2"), QStringLiteral("Produto")).at(32, 8).bold().pt(8);
    t.addText(QStringLiteral("h3"), QStringLiteral("Preço Compra")).at(110, 8).bold().pt(8);
    t.addText(QStringLiteral("h4"), QStringLiteral("Ridovid Atual")).at(135, 8).bold().pt(8);
    t.addText(QStringLiteral("h5"), QStringLiteral("Total Ridovid R$")).at(160, 8).bold().pt(8);
    // Each detail line is 4.5 high, the same step the floor advances per row.
    ReportBand &d = r.addBand(BandType::Detail, 4.5);
    d.addField(QStringLiteral("Codigo"), QStringLiteral("Codigo"))
        .geometry(0, 0, 30)
        .mask(QStringLiteral("0000000000000"))
        .pt(9);
    d.addField(QStringLiteral("Produto"), QStringLiteral("Produto")).geometry(32, 0, 75).pt(9);
    d.addField(QStringLiteral("VrCompra"), QStringLiteral("VrCompra"))
        .geometry(110, 0, 22)
        .right()
        .mask(QStringLiteral("#####0.00"))
        .pt(9);
    d.addField(QStringLiteral("Estoque"), QStringLiteral("RidovidAtual"))
        .geometry(135, 0, 15)
        .mask(QStringLiteral("00"))
        .pt(9);
    // Shared by the line field and the summary sum: cost times stock, e.g. 5.20 × 10 = 52.00.
    auto total = [](const DataSet &s) {
        return QVariant::fromValue(s.money(QStringLiteral("VrCompra"))
                                       .times(s.value(QStringLiteral("RidovidAtual")).toDouble()));
    };
    d.addField(QStringLiteral("Total"), total)
        .geometry(160, 0, 30)
        .right()
        .mask(QStringLiteral("R$ #####0.00"))
        .pt(9);
    // Sums of stock and of line totals, with a rule between them, 12 high; the floor reserves the
    // same 12 before drawing its sums.
    ReportBand &s = r.addBand(BandType::Summary, 12);
    s.addSum(QStringLiteral("TotalItens"), QStringLiteral("RidovidAtual"))
        .at(135, 1)
        .mask(QStringLiteral("00"));
    s.addHLine(QStringLiteral("Linha"), 100, 6, 90);
    s.addSum(QStringLiteral("Total"), total)
        .geometry(160, 7, 30)
        .right()
        .mask(QStringLiteral("R$ #####0.00"));
    r.addBand(BandType::PageFooter, 6)
        .addPageNumber(QStringLiteral("Pagina"), QStringLiteral("Pagina "))
        .at(170, 1);
}

// Runs the operation once per iteration, timing it and keeping the largest growth of memory.
template <typename Op> void measure(benchmark::State &state, Op op)
{
    // Keeps the largest memory growth over all iterations; each iteration's growth is read with
    // the timer paused.
    PeakMemory mem;
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        mem.start();
        state.ResumeTiming();
        op();
        state.PauseTiming();
        peak = std::max(peak, mem.growthMiB());
        state.ResumeTiming();
    }
    state.counters["mem_MiB"] = peak;
}

// A fixed time keeps every layout identical across iterations.
const QDateTime kNow(QDate(2026, 12, 16), QTime(9, 0));

void BM_Layout10k_Query(benchmark::State &state)
{
    Query q(*store().db, QStringLiteral("select * from tbproduto order by Codigo"));
    q.open();
    Report r;
    declare(r, &q);
    int pages = 0;
    // Times layout alone, without rendering.
    measure(state, [&] { pages = r.layout(kNow).pageCount(); });
    state.counters["pages"] = pages;
}
BENCHMARK(BM_Layout10k_Query)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Every iteration lays out and writes the PDF to the same path, so the size counter reflects the
// last file written.
void layoutAndPdf(benchmark::State &state, DataSet &ds)
{
    Report r;
    declare(r, &ds);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lista.pdf"));
    int pages = 0;
    measure(state, [&] {
        const Document doc = r.layout(kNow);
        pages = doc.pageCount();
        if (!ReportPainter::savePdf(doc, path))
            state.SkipWithError("PDF não gravado");
    });
    state.counters["pages"] = pages;
    state.counters["pdf_KiB"] = double(QFileInfo(path).size()) / 1024.0;
}

void BM_LayoutAndPdf10k_Query(benchmark::State &state)
{
    Query q(*store().db, QStringLiteral("select * from tbproduto order by Codigo"));
    q.open();
    layoutAndPdf(state, q);
}
BENCHMARK(BM_LayoutAndPdf10k_Query)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_LayoutAndPdf10k_Table(benchmark::State &state)
{
    Table t(*store().db, QStringLiteral("TbProduto"));
    t.open();
    // The byCodigo index puts the table's rows in the same order as the query's "order by Codigo".
    t.setIndexName(QStringLiteral("byCodigo"));
    layoutAndPdf(state, t);
}
BENCHMARK(BM_LayoutAndPdf10k_Table)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The floor: the same list (title, headings, lines, sums, page numbers, same fonts and
// places) read with a plain query and drawn straight onto the PDF writer, page by page.
void drawListStraight(const QString &path, int &pages)
{
    const PageSetup setup;
    QPdfWriter w(path);
    // At 1200 dpi, px = 1200 / 25.4 ≈ 47.24 device units per millimetre, which turns every
    // position below from millimetres.
    w.setResolution(1200);
    w.setPageLayout(ReportPainter::pageLayout(setup));
    QPainter p(&w);
    const double px = w.resolution() / 25.4;
    auto font = [&](double pt, bool bold) {
        FontSpec s;
        s.size = pt;
        s.bold = bold;
        QFont f = s.toFont();
        // Since px × 25.4 equals the resolution, the point size is scaled by resolution /
        // logicalDpiY.
        f.setPointSizeF(pt * px * 25.4 / w.logicalDpiY());
        return f;
    };
    const QFont title = font(14, true), heading = font(8, true), line = font(9, false),
                sums = font(10, false);
    const QFontMetricsF lineFm(line, &w);
    const QRectF content = setup.contentRect();
    auto text = [&](const QFont &f, double xMm, double yMm, const QString &s) {
        p.setFont(f);
        // drawText positions the baseline, so the top-of-text y is pushed down by the ascent.
        p.drawText(QPointF(xMm * px, yMm * px + QFontMetricsF(f, &w).ascent()), s);
    };
    auto right = [&](double rightMm, double yMm, const QString &s) {
        // Right alignment subtracts the advance measured with the line font, so it is only correct
        // for text drawn in that font.
        p.drawText(QPointF(rightMm * px - lineFm.horizontalAdvance(s), yMm * px + lineFm.ascent()),
                   s);
    };
    // The bottom 6 mm are kept for the page footer.
    const double bottom = content.bottom() - 6;
    pages = 1;
    auto footer = [&] {
        text(line, content.left() + 170, bottom + 1, QStringLiteral("Pagina %1").arg(pages));
    };
    double y = content.top();
    text(title, content.left(), y, QStringLiteral("Relatório Ridovid"));
    const char *heads[] = {"Codigo", "Produto", "Preço Compra", "Ridovid Atual",
                           "Total Ridovid R$"};
    const double headX[] = {0, 32, 110, 135, 160};
    for (int i = 0; i < 5; ++i)
        text(heading, content.left() + headX[i], y + 8, QString::fromUtf8(heads[i]));
    y += 14;
    QSqlQuery q(store().db->connection());
    q.setForwardOnly(true);
    q.exec(QStringLiteral("select Codigo, Produto, VrCompra, RidovidAtual from tbproduto "
                          "order by Codigo"));
    double count = 0, total = 0;
    p.setFont(line);
    while (q.next()) {
        // A new page starts when the next 4.5 mm line would cross into the footer; the footer is
        // drawn with the current page number first, and the font is set again on the new page.
        if (y + 4.5 > bottom) {
            footer();
            w.newPage();
            ++pages;
            y = content.top();
            p.setFont(line);
        }
        const double cost = q.value(2).toDouble(), stock = q.value(3).toDouble();
        const double x = content.left();
        p.drawText(QPointF(x * px, y * px + lineFm.ascent()),
                   Formats::formatFloat(q.value(0).toDouble(), QStringLiteral("0000000000000")));
        p.drawText(QPointF((x + 32) * px, y * px + lineFm.ascent()), q.value(1).toString());
        right(x + 132, y, Formats::formatFloat(cost, QStringLiteral("#####0.00")));
        p.drawText(QPointF((x + 135) * px, y * px + lineFm.ascent()),
                   Formats::formatFloat(stock, QStringLiteral("00")));
        right(x + 190, y, Formats::formatFloat(cost * stock, QStringLiteral("R$ #####0.00")));
        count += stock;
        total += cost * stock;
        y += 4.5;
    }
    // The sums need 12 mm, matching the summary band's height, or they move to a new page.
    if (y + 12 > bottom) {
        footer();
        w.newPage();
        ++pages;
        y = content.top();
    }
    text(sums, content.left() + 135, y + 1, Formats::formatFloat(count, QStringLiteral("00")));
    // The pen is 0.2 mm wide in device units.
    p.setPen(QPen(Qt::black, 0.2 * px));
    p.drawLine(QPointF((content.left() + 100) * px, (y + 6) * px),
               QPointF((content.left() + 190) * px, (y + 6) * px));
    text(sums, content.left() + 160, y + 7,
         Formats::formatFloat(total, QStringLiteral("R$ #####0.00")));
    footer();
    p.end();
}

// Both floors draw the same list from the same query, so they share this.
void pdfFloor(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lista.pdf"));
    int pages = 0;
    measure(state, [&] { drawListStraight(path, pages); });
    state.counters["pages"] = pages;
    state.counters["pdf_KiB"] = double(QFileInfo(path).size()) / 1024.0;
}

void BM_LayoutAndPdf10k_Query_Floor(benchmark::State &state)
{
    pdfFloor(state);
}
BENCHMARK(BM_LayoutAndPdf10k_Query_Floor)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

void BM_LayoutAndPdf10k_Table_Floor(benchmark::State &state)
{
    pdfFloor(state);
}
BENCHMARK(BM_LayoutAndPdf10k_Table_Floor)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    // Offscreen is only a default; a platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Formats::installBrazilianLocale();
    // Rows are inserted before any benchmark starts.
    store();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Laying out and rendering a 10,000-line list report, over a query and over a table view.
#include "Database.h"
#include "Formats.h"
#include "Query.h"
#include "Report.h"
#include "ReportPainter.h"
#include "Table.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace
{

constexpr int kLines = 10000;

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
        Query q(*db, QStringLiteral("insert into tbproduto (Codigo, Produto, Referencia, VrCompra, "
                                    "VrVenda, RidovidAtual, Data) values (:c, :p, :r, :vc, :vv, "
                                    ":e, :d)"));
        for (int i = 1; i <= kLines; ++i) {
            q.bind(QStringLiteral("c"), 7890000000000.0 + i * 7);
            q.bind(QStringLiteral("p"), QStringLiteral("PRODUTO %1 TAMANHO %2").arg(i).arg(i % 40));
            q.bind(QStringLiteral("r"), QStringLiteral("REF-%1").arg(i % 997));
            q.bind(QStringLiteral("vc"), 1.5 + (i % 500) * 0.37);
            q.bind(QStringLiteral("vv"), 3.0 + (i % 500) * 0.61);
            q.bind(QStringLiteral("e"), double(i % 25));
            q.bind(QStringLiteral("d"), QDate(2026, 1, 1).addDays(i % 300));
            q.exec();
        }
        t.commit();
    }
};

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
    ReportBand &t = r.addBand(BandType::Title, 14);
    t.addText(QStringLiteral("Titulo"), QStringLiteral("Relatório Ridovid")).bold().pt(14);
    t.addText(QStringLiteral("h1"), QStringLiteral("Codigo")).at(0, 8).bold().pt(8);
    t.addText(QStringLiteral("h2"), QStringLiteral("Produto")).at(32, 8).bold().pt(8);
    t.addText(QStringLiteral("h3"), QStringLiteral("Preço Compra")).at(110, 8).bold().pt(8);
    t.addText(QStringLiteral("h4"), QStringLiteral("Ridovid Atual")).at(135, 8).bold().pt(8);
    t.addText(QStringLiteral("h5"), QStringLiteral("Total Ridovid R$")).at(160, 8).bold().pt(8);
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
    auto total = [](const DataSet &s) {
        return QVariant::fromValue(s.money(QStringLiteral("VrCompra"))
                                       .times(s.value(QStringLiteral("RidovidAtual")).toDouble()));
    };
    d.addField(QStringLiteral("Total"), total)
        .geometry(160, 0, 30)
        .right()
        .mask(QStringLiteral("R$ #####0.00"))
        .pt(9);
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

void reportPeak(benchmark::State &state, const Document &doc)
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    state.counters["pages"] = doc.pageCount();
    state.counters["peak_rss_MB"] = double(u.ru_maxrss) / 1024.0;
}

void BM_Layout10k_Query(benchmark::State &state)
{
    Query q(*store().db, QStringLiteral("select * from tbproduto order by Codigo"));
    q.open();
    Report r;
    declare(r, &q);
    Document doc;
    for (auto _ : state) {
        doc = r.layout(QDateTime(QDate(2026, 12, 16), QTime(9, 0)));
        benchmark::DoNotOptimize(doc.pages.size());
    }
    reportPeak(state, doc);
}
BENCHMARK(BM_Layout10k_Query)->Unit(benchmark::kMillisecond);

void layoutAndPdf(benchmark::State &state, DataSet &ds)
{
    Report r;
    declare(r, &ds);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lista.pdf"));
    Document doc;
    for (auto _ : state) {
        doc = r.layout(QDateTime(QDate(2026, 12, 16), QTime(9, 0)));
        if (!ReportPainter::savePdf(doc, path))
            state.SkipWithError("PDF não gravado");
    }
    reportPeak(state, doc);
    state.counters["pdf_KB"] = double(QFileInfo(path).size()) / 1024.0;
}

void BM_LayoutAndPdf10k_Query(benchmark::State &state)
{
    Query q(*store().db, QStringLiteral("select * from tbproduto order by Codigo"));
    q.open();
    layoutAndPdf(state, q);
}
BENCHMARK(BM_LayoutAndPdf10k_Query)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LayoutAndPdf10k_Table(benchmark::State &state)
{
    Table t(*store().db, QStringLiteral("TbProduto"));
    t.open();
    t.setIndexName(QStringLiteral("byCodigo"));
    layoutAndPdf(state, t);
}
BENCHMARK(BM_LayoutAndPdf10k_Table)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Formats::installBrazilianLocale();
    store();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The product registry on a shop-size store, through the window as the operator triggers it:
// one navigation step with its stock refresh, the "Ridovid" button (every product's stock
// refreshed, then the stock report laid out) and the main menu's "Relatório Ridovid". Each has
// a _Floor partner: the raw SQL of the same work on the same store.
#include "../data/BenchDialogs.h"
#include "../data/PeakMemory.h"
#include "../data/ShopData.h"

#include "AppContext.h"
#include "Database.h"
#include "Formats.h"
#include "ReportPreviewer.h"
#include "TFormEntrada.h"
#include "Table.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace
{

// A copy of the shop-size store of this generator's version: the refreshes write stock, and
// every run starts from the same rows.
Database &store()
{
    static QTemporaryDir work;
    static Database *db = [] {
        copyShopStore(work.path());
        auto *d = new Database(DatabaseOptions{QStringLiteral("sqlite"), work.path()});
        d->open();
        return d;
    }();
    return *db;
}

struct Window {
    BenchDialogs dialogs{true}; // an operator clicking OK and Yes
    SystemClock clock;
    Session session;
    AppContext ctx{store(), dialogs, clock, session, QString(), nullptr};
    TFormEntrada w{ctx};
    QAbstractButton *button(const char *name) { return w.findChild<QAbstractButton *>(name); }
};

void exec(QSqlQuery &q)
{
    if (!q.exec())
        throw std::runtime_error(q.lastError().text().toStdString());
}

// The raw SQL of refreshing every product's stock: both sums grouped by code, and each
// product's balance stored, in one transaction; then the product rows the report prints.
int refreshAllFloor(Database &db)
{
    QSqlDatabase c = db.connection();
    QSqlQuery q(c);
    q.setForwardOnly(true);
    Transaction tx(db);
    q.prepare(QStringLiteral(
        "WITH e(k, n) AS MATERIALIZED "
        "(SELECT Codigo, SUM(Qtd) FROM tbreposicao GROUP BY Codigo), "
        "s(k, n) AS MATERIALIZED (SELECT Codigo, SUM(QTD) FROM tbitem WHERE +Link IN "
        "(SELECT Chave FROM tbcontrole WHERE Status = 'Pedido de Venda') GROUP BY Codigo) "
        "UPDATE tbproduto SET RidovidAtual = "
        "IFNULL((SELECT n FROM e WHERE e.k = tbproduto.Codigo), 0) - "
        "IFNULL((SELECT n FROM s WHERE s.k = tbproduto.Codigo), 0)"));
    exec(q);
    tx.commit();
    q.prepare(QStringLiteral(
        "SELECT Codigo, Produto, VrCompra, RidovidAtual FROM tbproduto ORDER BY Codigo"));
    exec(q);
    int rows = 0;
    while (q.next())
        ++rows;
    return rows;
}

// One navigation step: post, move, the product's stock recomputed from its replenishments
// and sales and stored, the code lock.
void BM_NavigationStep(benchmark::State &state)
{
    Window win;
    win.w.abrirCadastro();
    QAbstractButton *next = win.button("nbNext");
    QAbstractButton *first = win.button("nbFirst");
    Table &t = win.w.tabelaEntrada();
    PeakMemory memory;
    memory.start();
    for (auto _ : state) {
        if (t.recNo() >= t.recordCount() - 1)
            first->click();
        else
            next->click();
    }
    state.counters["mem_MiB"] = memory.growthMiB();
    if (!win.dialogs.errors.isEmpty() || t.isEditing())
        state.SkipWithError("navigation failed");
}
BENCHMARK(BM_NavigationStep)->Unit(benchmark::kMillisecond)->UseRealTime();

// The raw SQL of one step: the two sums of one product and its balance stored.
void BM_NavigationStep_Floor(benchmark::State &state)
{
    Database &db = store();
    QSqlDatabase c = db.connection();
    QSqlQuery codes(c), in(c), out(c), upd(c);
    codes.setForwardOnly(true);
    codes.prepare(QStringLiteral("SELECT Chave, Codigo FROM tbproduto ORDER BY Chave"));
    exec(codes);
    QList<QPair<qint64, double>> rows;
    while (codes.next())
        rows.append({codes.value(0).toLongLong(), codes.value(1).toDouble()});
    in.prepare(QStringLiteral("SELECT SUM(Qtd) FROM tbreposicao WHERE Codigo = ?"));
    out.prepare(QStringLiteral("SELECT SUM(i.QTD) FROM tbitem i JOIN tbcontrole c ON "
                               "c.Chave = i.Link WHERE i.Codigo = ? AND "
                               "c.Status = 'Pedido de Venda'"));
    upd.prepare(QStringLiteral("UPDATE tbproduto SET RidovidAtual = ? WHERE Chave = ?"));
    PeakMemory memory;
    memory.start();
    int i = 0;
    for (auto _ : state) {
        const auto &[key, code] = rows[i++ % rows.size()];
        in.bindValue(0, code);
        out.bindValue(0, code);
        exec(in);
        exec(out);
        const double b = (in.next() ? in.value(0).toDouble() : 0) -
                         (out.next() ? out.value(0).toDouble() : 0);
        in.finish();
        out.finish();
        upd.bindValue(0, b);
        upd.bindValue(1, key);
        exec(upd);
    }
    state.counters["mem_MiB"] = memory.growthMiB();
}
BENCHMARK(BM_NavigationStep_Floor)->Unit(benchmark::kMillisecond)->UseRealTime();

// "Ridovid": the refresh of every product with its progress bar, the re-read, and the stock
// report laid out, the preview recorded.
void BM_Ridovid(benchmark::State &state)
{
    Window win;
    win.w.abrirCadastro();
    PreviewRecorder recorder(win.ctx);
    PeakMemory memory;
    memory.start();
    for (auto _ : state) {
        win.button("SpeedButton2")->click();
        benchmark::DoNotOptimize(recorder.count());
        state.PauseTiming();
        recorder.clear(); // the operator closes the preview
        state.ResumeTiming();
    }
    state.counters["mem_MiB"] = memory.growthMiB();
    if (!win.dialogs.errors.isEmpty())
        state.SkipWithError("the refresh failed");
    state.counters["products"] = win.w.tabelaEntrada().recordCount();
}
BENCHMARK(BM_Ridovid)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_Ridovid_Floor(benchmark::State &state)
{
    PeakMemory memory;
    memory.start();
    int rows = 0;
    for (auto _ : state)
        rows = refreshAllFloor(store());
    state.counters["mem_MiB"] = memory.growthMiB();
    state.counters["products"] = rows;
}
BENCHMARK(BM_Ridovid_Floor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The main menu's "Relatório Ridovid": the registry created without being shown, every
// product's stock as it stands at print time, the report laid out over all products in code
// order.
void BM_RelatorioRidovid(benchmark::State &state)
{
    PeakMemory memory;
    memory.start();
    int pages = 0;
    for (auto _ : state) {
        Window win;
        PreviewRecorder recorder(win.ctx);
        if (!win.w.relatorioRidovid() || recorder.count() != 1) {
            state.SkipWithError("the report failed");
            break;
        }
        pages = recorder.last().pageCount();
    }
    state.counters["mem_MiB"] = memory.growthMiB();
    state.counters["report_pages"] = pages;
}
BENCHMARK(BM_RelatorioRidovid)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_RelatorioRidovid_Floor(benchmark::State &state)
{
    PeakMemory memory;
    memory.start();
    int rows = 0;
    for (auto _ : state)
        rows = refreshAllFloor(store());
    state.counters["mem_MiB"] = memory.growthMiB();
    state.counters["products"] = rows;
}
BENCHMARK(BM_RelatorioRidovid_Floor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Formats::installBrazilianLocale();
    store(); // copied once, outside the timings
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The table layer against the raw engine on a shop-size store. The benchmarks work on a copy
// of the generated store, so every run starts from the same data and writes none back.
#include "PeakMemory.h"
#include "ShopData.h"

#include "Database.h"
#include "PedidoVenda.h"
#include "Query.h"
#include "StockBalance.h"
#include "Table.h"

#include <QCoreApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <map>

#include <benchmark/benchmark.h>

namespace
{

// Set by main before the first call to store().
QTemporaryDir *g_work = nullptr;

// The shop-size store on each engine, made once per run.
Database &store(const QString &engine)
{
    // One open Database per engine, made on first use and kept open for the whole process. Every
    // benchmark on that engine shares it, so rows written by one are seen by those that follow.
    static std::map<QString, Database *> stores;
    Database *&db = stores[engine];
    if (!db) {
        // On SQLite the copy goes into a subfolder named after the engine; on a server, into the
        // database quilon_bench_store.
        db = new Database(workingShopStore(engine, g_work->filePath(engine),
                                           QStringLiteral("quilon_bench_store")));
        db->open();
    }
    return *db;
}

using Bench = void (*)(benchmark::State &, const QString &);

// Memory growth over the whole loop of a benchmark, as the counter mem_MiB.
class LoopMemory
{
public:
    // Measures from construction to the end of the enclosing function, so any setup done before it
    // is built is left out of mem_MiB.
    explicit LoopMemory(benchmark::State &state) : m_state(state) { m_mem.start(); }
    ~LoopMemory() { m_state.counters["mem_MiB"] = m_mem.growthMiB(); }

private:
    benchmark::State &m_state;
    PeakMemory m_mem;
};

void BM_OpenView100k(benchmark::State &state, const QString &engine)
{
    Database &db = store(engine);
    LoopMemory mem(state);
    for (auto _ : state) {
        Table t(db, QStringLiteral("tbCliente.DB"));
        t.setIndexName(QStringLiteral("byNome"));
        t.open();
        benchmark::DoNotOptimize(t.value(QStringLiteral("Nome")));
        // 100000 is the default number of customers generated.
        if (t.recordCount() != 100000)
            state.SkipWithError("unexpected row count");
    }
}

void BM_OpenView100k_Floor(benchmark::State &state, const QString &engine)
{
    Database &db = store(engine);
    LoopMemory mem(state);
    for (auto _ : state) {
        QSqlQuery q(db.connection());
        q.setForwardOnly(true);
        // Forward-only lets the driver skip keeping rows it has passed. The order is the folded
        // name, then the name, then rowid, and every row is stepped through.
        q.exec(QStringLiteral("SELECT rowid FROM tbcliente ORDER BY \"Nome__ptbr\", \"Nome\", rowid"));
        int n = 0;
        while (q.next())
            ++n;
        benchmark::DoNotOptimize(n);
    }
}

void BM_NearestKey(benchmark::State &state, const QString &engine)
{
    Database &db = store(engine);
    LoopMemory mem(state);
    Table t(db, QStringLiteral("tbCliente.DB"));
    t.setIndexName(QStringLiteral("byNome"));
    t.open();
    // The eight prefixes repeat in a cycle; they include an accented one and "Z", which no
    // generated first name starts with.
    const QStringList prefixes = {"AN", "JO", "MARIA S", "ÉR", "CARLOS O", "PAULO SILVA 12",
                                  "Z",  "BRU"};
    int i = 0;
    for (auto _ : state) {
        t.findNearest({prefixes[i++ % prefixes.size()]});
        benchmark::DoNotOptimize(t.recNo());
    }
}

void BM_NearestKey_Floor(benchmark::State &state, const QString &engine)
{
    Database &db = store(engine);
    LoopMemory mem(state);
    const QStringList prefixes = {"AN", "JO", "MARIA S", "ÉR", "CARLOS O", "PAULO SILVA 12",
                                  "Z",  "BRU"};
    QSqlQuery q(db.connection());
    // The row-value comparison followed by LIMIT 1 finds the first row at or after the prefix in
    // the same order as the view.
    q.prepare(QStringLiteral("SELECT rowid FROM tbcliente WHERE (\"Nome__ptbr\", \"Nome\") >= (?, ?) "
                             "ORDER BY \"Nome__ptbr\", \"Nome\", rowid LIMIT 1"));
    int i = 0;
    for (auto _ : state) {
        const QString prefix = prefixes[i++ % prefixes.size()];
        // The folded form and the raw prefix fill the two ordering columns.
        q.bindValue(0, ptFold(prefix));
        q.bindValue(1, prefix);
        q.exec();
        if (q.next())
            benchmark::DoNotOptimize(q.value(0));
    }
}

void BM_FilterSwitch(benchmark::State &state, const QString &engine)
{
    Database &db = store(engine);
    LoopMemory mem(state);
    Table t(db, QStringLiteral("tbControle.DB"));
    t.setIndexName(QStringLiteral("bycontrole"));
    t.open();
    // These use the table layer's filter syntax, a wildcard and day/month/year dates; the floor
    // gives the same conditions in SQL with ISO dates.
    const QStringList filters = {"MODELO = 'EM*'", "Data >= '01/06/2025' and Data <= '31/12/2025'",
                                 "Status = 'Pedido de Venda'"};
    int i = 0;
    for (auto _ : state) {
        t.setFilter(filters[i++ % filters.size()]);
        t.setFiltered(true);
        benchmark::DoNotOptimize(t.recordCount());
        t.setFiltered(false);
        benchmark::DoNotOptimize(t.recordCount());
    }
    state.SetLabel("one filter on and off over 100,000 orders");
}

void BM_FilterSwitch_Floor(benchmark::State &state, const QString &engine)
{
    Database &db = store(engine);
    LoopMemory mem(state);
    const QStringList wheres = {"substr(\"MODELO\",1,2) = 'EM'",
                                "\"Data\" >= '2025-06-01' and \"Data\" <= '2025-12-31'",
                                "\"Status\" = 'Pedido de Venda'"};
    int i = 0;
    for (auto _ : state) {
        // Each iteration runs one filtered query and then the unfiltered 1=1, as the table layer's
        // on and off does.
        for (const QString &w : {wheres[i++ % wheres.size()], QStringLiteral("1=1")}) {
            QSqlQuery q(db.connection());
            q.setForwardOnly(true);
            q.exec(QStringLiteral(
                       "SELECT rowid FROM tbcontrole WHERE %1 ORDER BY \"Nº Controle\", rowid")
                       .arg(w));
            int n = 0;
            while (q.next())
                ++n;
            benchmark::DoNotOptimize(n);
        }
    }
}

void BM_StockBalanceOne(benchmark::State &state, const QString &engine)
{
    Database &db = store(engine);
    LoopMemory mem(state);
    // Seed 1 draws products from 0 to 9999, the default product count.
    QRandomGenerator rng(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(StockBalance::balance(db, productCode(int(rng.bounded(10000))),
                                                       StockBalance::EntryForm::Replenishment));
}

void BM_AtualizaRidovidNavigation(benchmark::State &state, const QString &engine)
{
    Database &db = store(engine);
    LoopMemory mem(state);
    Table p(db, QStringLiteral("TbProduto.DB"));
    p.setIndexName(QStringLiteral("byCodigo"));
    p.open();
    for (auto _ : state) {
        p.next();
        // Wrapping back to the first product at the end keeps the walk going over all 10000
        // products.
        if (p.eof())
            p.first();
        StockBalance::AtualizaRidovid(p, StockBalance::EntryForm::Replenishment);
    }
    state.SetLabel("move to the next product and refresh its stock");
}

void BM_RefreshWholeCatalogue(benchmark::State &state, const QString &engine)
{
    Database &db = store(engine);
    LoopMemory mem(state);
    for (auto _ : state)
        StockBalance::refreshAll(db, StockBalance::EntryForm::Replenishment);
    state.SetLabel("10,000 products against 1,000,000 item rows");
}

constexpr int kLines = 300;

// A scanned item added to an open sale of 300 lines as the sales window stores it: the item
// row and the order's recomputed totals in one transaction, committed.
void BM_AddItemAndTotals(benchmark::State &state, const QString &engine)
{
    Database &db = store(engine);
    PedidoVenda pedido(db);
    // Setup opens a new order and adds 300 lines using products 0 to 299; each timed iteration
    // then adds one more line of product 1, so the order keeps growing as it runs.
    pedido.abre();
    pedido.novo(QDate(2026, 3, 10));
    for (int i = 0; i < kLines; ++i) {
        pedido.produtos().locate(QStringLiteral("Codigo"), productCode(i));
        pedido.incluiItem(2.5, 1);
    }
    pedido.produtos().locate(QStringLiteral("Codigo"), productCode(1));
    LoopMemory mem(state);
    for (auto _ : state)
        pedido.incluiItem(2.5, 1);
    state.SetLabel("one item row and its order's totals stored in one transaction");
}

// The same in plain SQL: insert the row, read the order's lines, store the totals, commit.
void BM_AddItemAndTotals_Floor(benchmark::State &state, const QString &engine)
{
    Database &db = store(engine);
    QSqlDatabase c = db.connection();
    // Any failed statement ends the process with the database's error.
    auto must = [](QSqlQuery &q) {
        if (!q.exec())
            qFatal("%s", qPrintable(q.lastError().text()));
    };
    QSqlQuery order(c);
    // The new order takes the highest order number plus one, and the returned rowid identifies it
    // in the statements that follow.
    order.prepare(QStringLiteral("INSERT INTO tbcontrole (\"Nº Controle\", \"Status\", \"MODELO\") "
                                 "VALUES ((SELECT MAX(\"Nº Controle\") + 1 FROM tbcontrole), "
                                 "'Pedido de Venda', 'EM ABERTO') RETURNING rowid"));
    must(order);
    order.next();
    const qint64 key = order.value(0).toLongLong();
    order.finish();
    QSqlQuery add(c), lines(c), totals(c);
    add.prepare(QStringLiteral("INSERT INTO tbitem (\"Link\", \"Codigo\", \"Conteúdo\", \"Punitario\", "
                               "\"QTD\", \"Valor\") VALUES (?, ?, 'PRODUTO', 2.5, 1, 2.5)"));
    lines.prepare(QStringLiteral("SELECT \"QTD\", \"Punitario\" FROM tbitem WHERE \"Link\" = ?"));
    totals.prepare(QStringLiteral("UPDATE tbcontrole SET \"Pago\" = ?, \"Valor\" = ? WHERE \"Chave\" = ?"));
    auto addItem = [&](int product) {
        // Insert, re-sum and update share one transaction, so every added item ends in exactly one
        // commit.
        c.transaction();
        add.bindValue(0, key);
        add.bindValue(1, productCode(product));
        must(add);
        lines.bindValue(0, key);
        must(lines);
        // The total is summed again over every line of the order: the first timed call sums 301
        // lines at 2.5 * 1 each, giving 752.5.
        double sum = 0;
        while (lines.next())
            sum += lines.value(0).toDouble() * lines.value(1).toDouble();
        lines.finish();
        totals.bindValue(0, sum);
        totals.bindValue(1, sum);
        totals.bindValue(2, key);
        must(totals);
        c.commit();
    };
    // Fills the order to 300 lines before timing starts, as BM_AddItemAndTotals does.
    for (int i = 0; i < kLines; ++i)
        addItem(i);
    LoopMemory mem(state);
    for (auto _ : state)
        addItem(1);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir work(QDir::temp().filePath(QStringLiteral("quilon-bench-store-XXXXXX")));
    g_work = &work;
    // Decided before registration, so a benchmark is registered only for an engine that is
    // available.
    const QStringList engines = benchEngines();
    struct Entry {
        const char *name;
        Bench run;
        benchmark::TimeUnit unit;
        int iterations;
    };
    // An iteration count of 0 leaves the number of runs to the library; any other value fixes it.
    const Entry entries[] = {
        {"BM_OpenView100k", BM_OpenView100k, benchmark::kMillisecond, 0},
        {"BM_OpenView100k_Floor", BM_OpenView100k_Floor, benchmark::kMillisecond, 0},
        {"BM_NearestKey", BM_NearestKey, benchmark::kMicrosecond, 0},
        {"BM_NearestKey_Floor", BM_NearestKey_Floor, benchmark::kMicrosecond, 0},
        {"BM_FilterSwitch", BM_FilterSwitch, benchmark::kMillisecond, 0},
        {"BM_FilterSwitch_Floor", BM_FilterSwitch_Floor, benchmark::kMillisecond, 0},
        {"BM_StockBalanceOne", BM_StockBalanceOne, benchmark::kMicrosecond, 0},
        {"BM_AtualizaRidovidNavigation", BM_AtualizaRidovidNavigation, benchmark::kMicrosecond,
         0},
        {"BM_RefreshWholeCatalogue", BM_RefreshWholeCatalogue, benchmark::kMillisecond, 3},
        {"BM_AddItemAndTotals", BM_AddItemAndTotals, benchmark::kMicrosecond, 100},
        {"BM_AddItemAndTotals_Floor", BM_AddItemAndTotals_Floor, benchmark::kMicrosecond, 100},
    };
    // Each operation on each engine, its floor beside it: "BM_NearestKey/postgresql".
    for (const QString &engine : engines) {
        // Opening the store here does the build or copy before registration, so no benchmark's
        // time includes it.
        store(engine);
        for (const Entry &e : entries) {
            const std::string name = (QLatin1String(e.name) + '/' + engine).toStdString();
            auto *b = benchmark::RegisterBenchmark(
                name.c_str(), [run = e.run, engine](benchmark::State &s) { run(s, engine); });
            // Real time rather than CPU time, since much of the work can happen in a database
            // server outside this process.
            b->Unit(e.unit)->UseRealTime();
            if (e.iterations)
                b->Iterations(e.iterations);
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

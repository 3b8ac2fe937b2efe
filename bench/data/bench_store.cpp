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

#include <benchmark/benchmark.h>

namespace
{

QTemporaryDir *g_work = nullptr;

Database &store()
{
    static Database *db = [] {
        copyShopStore(g_work->path());
        auto *d = new Database(DatabaseOptions{QStringLiteral("sqlite"), g_work->path()});
        d->open();
        return d;
    }();
    return *db;
}

// Memory growth over the whole loop of a benchmark, as the counter mem_MiB.
class LoopMemory
{
public:
    explicit LoopMemory(benchmark::State &state) : m_state(state) { m_mem.start(); }
    ~LoopMemory() { m_state.counters["mem_MiB"] = m_mem.growthMiB(); }

private:
    benchmark::State &m_state;
    PeakMemory m_mem;
};

void BM_OpenView100k(benchmark::State &state)
{
    Database &db = store();
    LoopMemory mem(state);
    for (auto _ : state) {
        Table t(db, QStringLiteral("tbCliente.DB"));
        t.setIndexName(QStringLiteral("byNome"));
        t.open();
        benchmark::DoNotOptimize(t.value(QStringLiteral("Nome")));
        if (t.recordCount() != 100000)
            state.SkipWithError("unexpected row count");
    }
}
BENCHMARK(BM_OpenView100k)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenView100k_Floor(benchmark::State &state)
{
    Database &db = store();
    LoopMemory mem(state);
    for (auto _ : state) {
        QSqlQuery q(db.connection());
        q.setForwardOnly(true);
        q.exec(QStringLiteral("SELECT rowid FROM tbcliente ORDER BY \"Nome__ptbr\", Nome, rowid"));
        int n = 0;
        while (q.next())
            ++n;
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_OpenView100k_Floor)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_NearestKey(benchmark::State &state)
{
    Database &db = store();
    LoopMemory mem(state);
    Table t(db, QStringLiteral("tbCliente.DB"));
    t.setIndexName(QStringLiteral("byNome"));
    t.open();
    const QStringList prefixes = {"AN", "JO", "MARIA S", "ÉR", "CARLOS O", "PAULO SILVA 12",
                                  "Z",  "BRU"};
    int i = 0;
    for (auto _ : state) {
        t.findNearest({prefixes[i++ % prefixes.size()]});
        benchmark::DoNotOptimize(t.recNo());
    }
}
BENCHMARK(BM_NearestKey)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_NearestKey_Floor(benchmark::State &state)
{
    Database &db = store();
    LoopMemory mem(state);
    const QStringList prefixes = {"AN", "JO", "MARIA S", "ÉR", "CARLOS O", "PAULO SILVA 12",
                                  "Z",  "BRU"};
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("SELECT rowid FROM tbcliente WHERE (\"Nome__ptbr\", Nome) >= (?, ?) "
                             "ORDER BY \"Nome__ptbr\", Nome, rowid LIMIT 1"));
    int i = 0;
    for (auto _ : state) {
        const QString prefix = prefixes[i++ % prefixes.size()];
        q.bindValue(0, ptFold(prefix));
        q.bindValue(1, prefix);
        q.exec();
        if (q.next())
            benchmark::DoNotOptimize(q.value(0));
    }
}
BENCHMARK(BM_NearestKey_Floor)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_FilterSwitch(benchmark::State &state)
{
    Database &db = store();
    LoopMemory mem(state);
    Table t(db, QStringLiteral("tbControle.DB"));
    t.setIndexName(QStringLiteral("bycontrole"));
    t.open();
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
BENCHMARK(BM_FilterSwitch)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FilterSwitch_Floor(benchmark::State &state)
{
    Database &db = store();
    LoopMemory mem(state);
    const QStringList wheres = {"substr(MODELO,1,2) = 'EM'",
                                "Data >= '2025-06-01' and Data <= '2025-12-31'",
                                "Status = 'Pedido de Venda'"};
    int i = 0;
    for (auto _ : state) {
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
BENCHMARK(BM_FilterSwitch_Floor)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StockBalanceOne(benchmark::State &state)
{
    Database &db = store();
    LoopMemory mem(state);
    QRandomGenerator rng(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(StockBalance::balance(db, productCode(int(rng.bounded(10000))),
                                                       StockBalance::EntryForm::Replenishment));
}
BENCHMARK(BM_StockBalanceOne)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_AtualizaRidovidNavigation(benchmark::State &state)
{
    Database &db = store();
    LoopMemory mem(state);
    Table p(db, QStringLiteral("TbProduto.DB"));
    p.setIndexName(QStringLiteral("byCodigo"));
    p.open();
    for (auto _ : state) {
        p.next();
        if (p.eof())
            p.first();
        StockBalance::AtualizaRidovid(p, StockBalance::EntryForm::Replenishment);
    }
    state.SetLabel("move to the next product and refresh its stock");
}
BENCHMARK(BM_AtualizaRidovidNavigation)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_RefreshWholeCatalogue(benchmark::State &state)
{
    Database &db = store();
    LoopMemory mem(state);
    for (auto _ : state)
        StockBalance::refreshAll(db, StockBalance::EntryForm::Replenishment);
    state.SetLabel("10,000 products against 1,000,000 item rows");
}
BENCHMARK(BM_RefreshWholeCatalogue)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

constexpr int kLines = 300;

// A scanned item added to an open sale of 300 lines as the sales window stores it: the item
// row and the order's recomputed totals in one transaction, committed.
void BM_AddItemAndTotals(benchmark::State &state)
{
    Database &db = store();
    PedidoVenda pedido(db);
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
BENCHMARK(BM_AddItemAndTotals)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(100);

// The same in plain SQL: insert the row, read the order's lines, store the totals, commit.
void BM_AddItemAndTotals_Floor(benchmark::State &state)
{
    Database &db = store();
    QSqlDatabase c = db.connection();
    auto must = [](QSqlQuery &q) {
        if (!q.exec())
            qFatal("%s", qPrintable(q.lastError().text()));
    };
    QSqlQuery order(c);
    order.prepare(QStringLiteral("INSERT INTO tbcontrole (\"Nº Controle\", Status, MODELO) "
                                 "VALUES ((SELECT MAX(\"Nº Controle\") + 1 FROM tbcontrole), "
                                 "'Pedido de Venda', 'EM ABERTO')"));
    must(order);
    const qint64 key = order.lastInsertId().toLongLong();
    QSqlQuery add(c), lines(c), totals(c);
    add.prepare(QStringLiteral("INSERT INTO tbitem (Link, Codigo, \"Conteúdo\", Punitario, QTD, "
                               "Valor) VALUES (?, ?, 'PRODUTO', 2.5, 1, 2.5)"));
    lines.prepare(QStringLiteral("SELECT QTD, Punitario FROM tbitem WHERE Link = ?"));
    totals.prepare(QStringLiteral("UPDATE tbcontrole SET Pago = ?, Valor = ? WHERE Chave = ?"));
    auto addItem = [&](int product) {
        c.transaction();
        add.bindValue(0, key);
        add.bindValue(1, productCode(product));
        must(add);
        lines.bindValue(0, key);
        must(lines);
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
    for (int i = 0; i < kLines; ++i)
        addItem(i);
    LoopMemory mem(state);
    for (auto _ : state)
        addItem(1);
}
BENCHMARK(BM_AddItemAndTotals_Floor)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(100);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir work(QDir::temp().filePath(QStringLiteral("quilon-bench-store-XXXXXX")));
    g_work = &work;
    store();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

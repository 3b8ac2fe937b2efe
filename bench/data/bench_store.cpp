// The table layer against the raw engine on a shop-size store.
#include "ShopData.h"

#include "Database.h"
#include "Query.h"
#include "StockBalance.h"
#include "Table.h"

#include <QCoreApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QStandardPaths>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

Database &store()
{
    static Database *db = [] {
        const QString folder = QDir::temp().filePath(QStringLiteral("quilon-bench-store"));
        const bool fresh = !QFile::exists(QDir(folder).filePath(Database::fileName()));
        auto *d = new Database(DatabaseOptions{QStringLiteral("sqlite"), folder});
        d->open();
        if (fresh)
            generateShop(*d);
        return d;
    }();
    return *db;
}

double rssMb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;
}

void BM_OpenView100k(benchmark::State &state)
{
    Database &db = store();
    for (auto _ : state) {
        Table t(db, QStringLiteral("tbCliente.DB"));
        t.setIndexName(QStringLiteral("byNome"));
        t.open();
        benchmark::DoNotOptimize(t.value(QStringLiteral("Nome")));
        if (t.recordCount() != 100000)
            state.SkipWithError("unexpected row count");
    }
    state.counters["peak_rss_MB"] = rssMb();
}
BENCHMARK(BM_OpenView100k)->Unit(benchmark::kMillisecond);

void BM_OpenView100k_RawFloor(benchmark::State &state)
{
    Database &db = store();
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
BENCHMARK(BM_OpenView100k_RawFloor)->Unit(benchmark::kMillisecond);

void BM_NearestKey(benchmark::State &state)
{
    Database &db = store();
    Table t(db, QStringLiteral("tbCliente.DB"));
    t.setIndexName(QStringLiteral("byNome"));
    t.open();
    const QStringList prefixes = {"AN", "JO", "MARIA S", "ÉR", "CARLOS O", "PAULO SILVA 12", "Z", "BRU"};
    int i = 0;
    for (auto _ : state) {
        t.findNearest({prefixes[i++ % prefixes.size()]});
        benchmark::DoNotOptimize(t.recNo());
    }
}
BENCHMARK(BM_NearestKey)->Unit(benchmark::kMicrosecond);

void BM_NearestKey_RawFloor(benchmark::State &state)
{
    Database &db = store();
    const QStringList prefixes = {"AN", "JO", "MARIA S", "ÉR", "CARLOS O", "PAULO SILVA 12", "Z", "BRU"};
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
BENCHMARK(BM_NearestKey_RawFloor)->Unit(benchmark::kMicrosecond);

void BM_FilterSwitch(benchmark::State &state)
{
    Database &db = store();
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
BENCHMARK(BM_FilterSwitch)->Unit(benchmark::kMillisecond);

void BM_FilterSwitch_RawFloor(benchmark::State &state)
{
    Database &db = store();
    const QStringList wheres = {"substr(MODELO,1,2) = 'EM'", "Data >= '2025-06-01' and Data <= '2025-12-31'",
                                "Status = 'Pedido de Venda'"};
    int i = 0;
    for (auto _ : state) {
        for (const QString &w : {wheres[i++ % wheres.size()], QStringLiteral("1=1")}) {
            QSqlQuery q(db.connection());
            q.setForwardOnly(true);
            q.exec(QStringLiteral("SELECT rowid FROM tbcontrole WHERE %1 ORDER BY \"Nº Controle\", rowid").arg(w));
            int n = 0;
            while (q.next())
                ++n;
            benchmark::DoNotOptimize(n);
        }
    }
}
BENCHMARK(BM_FilterSwitch_RawFloor)->Unit(benchmark::kMillisecond);

void BM_StockBalanceOne(benchmark::State &state)
{
    Database &db = store();
    QRandomGenerator rng(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(StockBalance::balance(db, productCode(int(rng.bounded(10000))),
                                                       StockBalance::EntryForm::Replenishment));
}
BENCHMARK(BM_StockBalanceOne)->Unit(benchmark::kMicrosecond);

void BM_AtualizaRidovidNavigation(benchmark::State &state)
{
    Database &db = store();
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
BENCHMARK(BM_AtualizaRidovidNavigation)->Unit(benchmark::kMicrosecond);

void BM_RefreshWholeCatalogue(benchmark::State &state)
{
    Database &db = store();
    for (auto _ : state)
        StockBalance::refreshAll(db, StockBalance::EntryForm::Replenishment);
    state.SetLabel("10,000 products against 1,000,000 item rows");
}
BENCHMARK(BM_RefreshWholeCatalogue)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AddItemAndTotals(benchmark::State &state)
{
    Database &db = store();
    // An order of 300 lines to add to.
    const qint64 order = [&db] {
        Table c(db, QStringLiteral("tbControle.DB"));
        c.open();
        c.append();
        c.setValue(QStringLiteral("Nº Controle"), double(db.nextCode(QStringLiteral("tbcontrole"), QStringLiteral("Nº Controle"))));
        c.setValue(QStringLiteral("Status"), QStringLiteral("Pedido de Venda"));
        c.post();
        return c.value(QStringLiteral("Chave")).toLongLong();
    }();
    Table master(db, QStringLiteral("tbControle.DB"));
    master.open();
    master.locate(QStringLiteral("Chave"), order);
    Table items(db, QStringLiteral("tbItem.db"));
    items.setIndexName(QStringLiteral("byLink"));
    items.setMaster(&master, QStringLiteral("Chave"), QStringLiteral("Link"));
    items.open();
    for (int i = 0; i < 300; ++i) {
        items.append();
        items.setValue(QStringLiteral("Codigo"), productCode(i));
        items.setValue(QStringLiteral("QTD"), 1);
        items.setValue(QStringLiteral("Punitario"), 2.5);
        items.setValue(QStringLiteral("Valor"), 2.5);
        items.post();
    }
    Query sum(db, QStringLiteral("select sum(Valor) as Soma from tbitem where Link = :k"));
    sum.bind(QStringLiteral("k"), order);
    for (auto _ : state) {
        items.append();
        items.setValue(QStringLiteral("Codigo"), productCode(1));
        items.setValue(QStringLiteral("QTD"), 1);
        items.setValue(QStringLiteral("Punitario"), 2.5);
        items.setValue(QStringLiteral("Valor"), 2.5);
        items.post();
        sum.open();
        master.edit();
        master.setValue(QStringLiteral("Pago"), sum.money(QStringLiteral("Soma")).toDouble());
        master.setValue(QStringLiteral("Valor"), sum.money(QStringLiteral("Soma")).toDouble());
        master.post();
    }
    state.SetLabel("one item row stored and its order's totals recomputed and stored");
}
BENCHMARK(BM_AddItemAndTotals)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    store();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

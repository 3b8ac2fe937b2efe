// Importing an older installation at shop size: 100,000 orders and 1,000,000 item rows from
// Paradox files, written once with pxlib and kept in the temporary folder. The floor reads the
// same files through the table reader without storing them.

#include "Database.h"
#include "EscritorParadox.h"
#include "ImportacaoAnterior.h"
#include "PeakMemory.h"
#include "TabelaParadox.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace
{

constexpr int kPedidos = 100000;
constexpr int kItens = 1000000;
// Bump whenever the generated files change.
constexpr int kVersao = 1;

QString pastaParadox()
{
    const QString nome =
        QStringLiteral("quilon-paradox-v%1-%2-%3").arg(kVersao).arg(kPedidos).arg(kItens);
    const QString pasta = QDir::temp().filePath(nome);
    if (QFile::exists(QDir(pasta).filePath(QStringLiteral("complete"))))
        return pasta;
    QDir(pasta).removeRecursively();
    QDir().mkpath(pasta);
    {
        EscritorParadox c(QDir(pasta).filePath(QStringLiteral("tbControle.DB")),
                          {pxAuto("Chave"), pxDate("Data"), pxAlpha("Nome", 50), pxMoney("Valor"),
                           pxMoney("Pago"), pxNumber("N\xBA Controle"), pxAlpha("Status", 100),
                           pxNumber("Valor2"), pxLong("Codigo"), pxAlpha("MODELO", 100)});
        for (int i = 1; i <= kPedidos; ++i)
            c.linha({i, QDate(2015, 1, 1).addDays(i % 3000),
                     QStringLiteral("CLIENTE %1 DA SILVA").arg(i % 5000), 100.5 + i % 97,
                     100.5 + i % 97, i, QStringLiteral("Pedido de Venda"), 0.0, i % 5000 + 1,
                     QStringLiteral("FINALIZADO")});
    }
    {
        EscritorParadox t(QDir(pasta).filePath(QStringLiteral("tbItem.db")),
                          {pxAuto("Chave"), pxMoney("Valor"), pxAlpha("Conte\xFA" "do", 255),
                           pxLong("Link"), pxMoney("Punitario"), pxNumber("QTD"),
                           pxNumber("Codigo")});
        for (int i = 1; i <= kItens; ++i)
            t.linha({i, 10.25 * (i % 7 + 1), QStringLiteral("PRODUTO %1").arg(i % 10000),
                     (i - 1) / (kItens / kPedidos) + 1, 10.25, double(i % 7 + 1),
                     7890000000000.0 + i % 10000});
    }
    QFile m(QDir(pasta).filePath(QStringLiteral("complete")));
    m.open(QIODevice::WriteOnly);
    return pasta;
}

void BM_Importar(benchmark::State &state)
{
    const QString origem = pastaParadox();
    PeakMemory memoria;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dados;
        Database db(DatabaseOptions{QStringLiteral("sqlite"), dados.path()});
        db.open();
        memoria.start();
        state.ResumeTiming();
        const ResumoImportacao r = ImportacaoAnterior(db, {}).importar(origem);
        state.PauseTiming();
        state.counters["mem_MiB"] = memoria.growthMiB();
        if (r.tabelas.size() != 2 || r.tabelas[1].importados != kItens)
            state.SkipWithError("not every row was imported");
        db.closeAllConnections();
        state.ResumeTiming();
    }
    state.counters["rows"] = kPedidos + kItens;
}
BENCHMARK(BM_Importar)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

// The same files read row by row, nothing stored.
void BM_Importar_Floor(benchmark::State &state)
{
    const QString origem = pastaParadox();
    PeakMemory memoria;
    for (auto _ : state) {
        memoria.start();
        qint64 n = 0;
        for (const char *nome : {"tbControle.DB", "tbItem.db"}) {
            TabelaParadox t(QDir(origem).filePath(QLatin1String(nome)));
            t.abrir();
            QVariantList valores;
            for (int i = 0; i < t.registros(); ++i) {
                t.ler(i, valores);
                ++n;
            }
        }
        state.counters["mem_MiB"] = memoria.growthMiB();
        benchmark::DoNotOptimize(n);
    }
    state.counters["rows"] = kPedidos + kItens;
}
BENCHMARK(BM_Importar_Floor)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

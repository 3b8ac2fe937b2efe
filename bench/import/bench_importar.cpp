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
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace
{

// kItens / kPedidos is 10 items per order.
constexpr int kPedidos = 100000;
constexpr int kItens = 1000000;
// Bump whenever the generated files change.
constexpr int kVersao = 2;

// Reuses the folder when its "complete" marker exists; otherwise it wipes the folder, writes both
// tables and creates the marker last, so an interrupted write is redone. The name carries kVersao
// and both counts, so changing any of them picks a new folder.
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
        c.blocosProprios(QDir(pasta).filePath(QStringLiteral("tbControle.DB")));
        // Orders cycle through 3000 days and 5000 client names, and Codigo runs from 1 to 5000.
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
        t.blocosProprios(QDir(pasta).filePath(QStringLiteral("tbItem.db")));
        // Link = (i - 1) / 10 + 1 gives items 1–10 to order 1, 11–20 to order 2, and so on up to
        // item 1,000,000 for order 100,000, so each order has exactly 10 items; Valor is 10.25
        // times QTD, with QTD from 1 to 7.
        for (int i = 1; i <= kItens; ++i)
            t.linha({i, 10.25 * (i % 7 + 1), QStringLiteral("PRODUTO %1").arg(i % 10000),
                     (i - 1) / (kItens / kPedidos) + 1, 10.25, double(i % 7 + 1),
                     7890000000000.0 + i % 10000});
    }
    // The marker is created empty, after both writers' scopes have closed, so it exists only once
    // both files are finished.
    QFile m(QDir(pasta).filePath(QStringLiteral("complete")));
    m.open(QIODevice::WriteOnly);
    return pasta;
}

// One fresh temporary store per iteration; opening it and starting the memory meter are untimed,
// so only importar is measured.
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
        // Treats the second summary entry as the item table and fails the run unless all 1,000,000
        // items arrived.
        if (r.tabelas.size() != 2 || r.tabelas[1].importados != kItens)
            state.SkipWithError("not every row was imported");
        // Connections are closed before dados goes out of scope and removes the folder.
        db.closeAllConnections();
        state.ResumeTiming();
    }
    state.counters["rows"] = kPedidos + kItens;
}
// A single iteration in wall time, since one full import takes seconds.
BENCHMARK(BM_Importar)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

// The raw equivalent: the same files' data blocks read in the order they were written, values
// taken with pxlib, stored with one prepared INSERT per table in one transaction; no check,
// conversion or summary. (pxlib's own record reader alone takes longer than the import.)
void BM_Importar_Floor(benchmark::State &state)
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
        QSqlDatabase c = db.connection();
        c.transaction();
        qint64 n = 0;
        // Each file is inserted into the table named by the lowercased part before the dot, e.g.
        // "tbControle.DB" into "tbcontrole".
        for (const char *nome : {"tbControle.DB", "tbItem.db"}) {
            pxdoc_t *px = PX_new();
            const QByteArray arquivo = QFile::encodeName(QDir(origem).filePath(QLatin1String(nome)));
            PX_open_file(px, arquivo.constData());
            const int campos = PX_get_num_fields(px);
            const pxfield_t *f = PX_get_fields(px);
            QStringList colunas, marcas;
            for (int i = 0; i < campos; ++i) {
                // Column names are quoted because field names may contain spaces or non-ASCII
                // characters.
                colunas << u'"' + QString::fromLatin1(f[i].px_fname) + u'"';
                marcas << QStringLiteral("?");
            }
            QSqlQuery q(c);
            q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(QString::fromLatin1(nome).section(u'.', 0, 0).toLower(),
                               colunas.join(u','), marcas.join(u',')));
            const int tamanho = PX_get_recordsize(px);
            const int registros = PX_get_num_records(px);
            // Blocks are px_maxtablesize KiB each, with a 6-byte header and then whole records:
            // for example a 4 KiB block of 100-byte records holds (4096 − 6) / 100 = 40. Reading
            // blocks in file order assumes each one is full and in sequence.
            const qint64 tamanhoBloco = px->px_head->px_maxtablesize * 1024;
            const int porBloco = int((tamanhoBloco - 6) / tamanho);
            QFile blocos(QFile::decodeName(arquivo));
            blocos.open(QIODevice::ReadOnly);
            // Data blocks start right after the file header.
            blocos.seek(px->px_head->px_headersize);
            QByteArray bloco(tamanhoBloco, '\0');
            for (int r = 0; r < registros; ++r) {
                // A new block is read each time r crosses a multiple of porBloco; record r then
                // sits at 6 + (r mod porBloco) × tamanho within it.
                if (r % porBloco == 0)
                    blocos.read(bloco.data(), tamanhoBloco);
                char *d = bloco.data() + 6 + (r % porBloco) * tamanho;
                for (int i = 0; i < campos; ++i) {
                    QVariant v;
                    switch (f[i].px_ftype) {
                    case pxfAlpha: {
                        // Alpha fields fill their full width or stop at the first NUL.
                        const qsizetype t = qstrnlen(d, size_t(f[i].px_flen));
                        v = QString::fromLatin1(d, t);
                        break;
                    }
                    case pxfNumber:
                    case pxfCurrency: {
                        double x = 0;
                        // The value is bound only when pxlib reports one present; otherwise NULL
                        // is bound.
                        if (PX_get_data_double(px, d, f[i].px_flen, &x) > 0)
                            v = x;
                        break;
                    }
                    // Dates are stored as their raw integer, with no conversion to dates.
                    default: { // date, long, autoinc
                        long x = 0;
                        if (PX_get_data_long(px, d, f[i].px_flen, &x) > 0)
                            v = qint64(x);
                        break;
                    }
                    }
                    q.bindValue(i, v);
                    d += f[i].px_flen;
                }
                if (!q.exec())
                    state.SkipWithError(qPrintable(q.lastError().text()));
                ++n;
            }
            PX_close(px);
            PX_delete(px);
        }
        // One commit for both tables.
        c.commit();
        state.PauseTiming();
        state.counters["mem_MiB"] = memoria.growthMiB();
        if (n != kPedidos + kItens)
            state.SkipWithError("not every row was stored");
        db.closeAllConnections();
        state.ResumeTiming();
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

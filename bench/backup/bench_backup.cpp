// The archiver against a plain zlib loop over the same 16384-byte pieces, on 100 MB of
// generated table data at level 1: throughput of both, their ratio, and the peak memory.

#include "TBackupFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace
{

constexpr qint64 DataSize = 100LL << 20;
constexpr int Piece = 16384;

QTemporaryDir *g_dir = nullptr;

QString dataFile()
{
    return g_dir->filePath(QStringLiteral("tabelas/quilon.sqlite"));
}

// 4 KiB pages as a table file has them: a small header, rows of text, numbers and dates packed
// from the end of the page, and the free space between them left as zeros.
void generate()
{
    static const char *names[] = {
        "CABO USB 2M",      "MOUSE OPTICO",   "TECLADO ABNT2", "PENDRIVE 32GB",  "FONE DE OUVIDO",
        "CARREGADOR TURBO", "ADAPTADOR HDMI", "PILHA AA",      "LAMPADA LED 9W", "EXTENSAO 3M"};
    static const char *people[] = {"ANA SILVA",   "JOAO SANTOS",   "MARIA OLIVEIRA", "JOSE SOUZA",
                                   "CARLOS LIMA", "PAULO PEREIRA", "LUCAS ARAUJO"};
    QDir().mkpath(QFileInfo(dataFile()).absolutePath());
    QFile f(dataFile());
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    QRandomGenerator g(20261216);
    QByteArray page(4096, 0);
    for (qint64 done = 0; done < DataSize; done += page.size()) {
        page.fill(0);
        page[0] = 0x0D;
        int end = page.size();
        const int fill = 2000 + int(g.bounded(2000));
        while (end > page.size() - fill) {
            char row[160];
            const int n = std::snprintf(
                row, sizeof row, "%013u%s|%s|%02u/%02u/2026|%u,%02u|%u",
                unsigned(7890000000000ULL % 1000000000 + g.bounded(100000)), names[g.bounded(10)],
                people[g.bounded(7)], unsigned(g.bounded(28) + 1), unsigned(g.bounded(12) + 1),
                unsigned(g.bounded(5000)), unsigned(g.bounded(100)), unsigned(g.bounded(1000)));
            end -= n;
            std::memcpy(page.data() + end, row, size_t(n));
        }
        qToBigEndian<quint32>(quint32(done / 4096), page.data() + 4);
        f.write(page);
    }
}

// The loop every backup tool would write: read a piece, compress it, store it.
qint64 plainPack(const QString &in, const QString &out, bool freshState)
{
    QFile src(in), dst(out);
    src.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    dst.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered);
    std::unique_ptr<char[]> input(new char[Piece]), output(new char[4 + Piece]);
    z_stream z{};
    deflateInit(&z, 1);
    qint64 written = 0;
    for (;;) {
        const qint64 n = src.read(input.get(), Piece);
        if (n <= 0)
            break;
        if (freshState) {
            deflateEnd(&z);
            deflateInit(&z, 1);
        } else {
            deflateReset(&z);
        }
        z.next_in = reinterpret_cast<Bytef *>(input.get());
        z.avail_in = uInt(n);
        z.next_out = reinterpret_cast<Bytef *>(output.get() + 4);
        z.avail_out = Piece;
        qint32 k;
        if (deflate(&z, Z_FINISH) == Z_STREAM_END) {
            k = qint32(Piece - z.avail_out);
        } else {
            k = -qint32(n);
            std::memcpy(output.get() + 4, input.get(), size_t(n));
        }
        qToLittleEndian(k, output.get());
        written += dst.write(output.get(), 4 + qAbs(k));
    }
    deflateEnd(&z);
    return written;
}

void plainUnpack(const QString &in, const QString &out)
{
    QFile src(in), dst(out);
    src.open(QIODevice::ReadOnly);
    dst.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered);
    std::unique_ptr<char[]> input(new char[Piece]), output(new char[Piece]);
    z_stream z{};
    inflateInit(&z);
    char len[4];
    while (src.read(len, 4) == 4) {
        const qint32 k = qFromLittleEndian<qint32>(len);
        src.read(input.get(), qAbs(k));
        if (k < 0) {
            dst.write(input.get(), -k);
            continue;
        }
        inflateReset(&z);
        z.next_in = reinterpret_cast<Bytef *>(input.get());
        z.avail_in = uInt(k);
        z.next_out = reinterpret_cast<Bytef *>(output.get());
        z.avail_out = Piece;
        inflate(&z, Z_FINISH);
        dst.write(output.get(), Piece - z.avail_out);
    }
    inflateEnd(&z);
}

TBackupFile &archiver()
{
    static TBackupFile a;
    a.setCompressionLevel(TBackupFile::clFastest);
    a.setSaveFileID(true);
    a.setBackupTitle(QStringLiteral("Back-up"));
    return a;
}

void BM_PlainZlibPack(benchmark::State &state)
{
    qint64 out = 0;
    for (auto _ : state)
        out = plainPack(dataFile(), g_dir->filePath(QStringLiteral("plain.pieces")), false);
    state.SetBytesProcessed(state.iterations() * DataSize);
    state.counters["compressed"] = double(out) / double(DataSize);
}

void BM_PlainZlibPackFreshState(benchmark::State &state)
{
    for (auto _ : state)
        plainPack(dataFile(), g_dir->filePath(QStringLiteral("fresh.pieces")), true);
    state.SetBytesProcessed(state.iterations() * DataSize);
}

void BM_ArchiverPack(benchmark::State &state)
{
    const QString archive = g_dir->filePath(QStringLiteral("copia.bck"));
    for (auto _ : state)
        if (!archiver().backup({QFileInfo(dataFile()).absolutePath() + QStringLiteral("/*.*")},
                               archive))
            state.SkipWithError("backup failed");
    state.SetBytesProcessed(state.iterations() * DataSize);
    state.counters["compressed"] = double(QFileInfo(archive).size()) / double(DataSize);
}

void BM_PlainZlibUnpack(benchmark::State &state)
{
    plainPack(dataFile(), g_dir->filePath(QStringLiteral("plain.pieces")), false);
    for (auto _ : state)
        plainUnpack(g_dir->filePath(QStringLiteral("plain.pieces")),
                    g_dir->filePath(QStringLiteral("plain.out")));
    state.SetBytesProcessed(state.iterations() * DataSize);
}

void BM_ArchiverUnpack(benchmark::State &state)
{
    const QString archive = g_dir->filePath(QStringLiteral("copia.bck"));
    archiver().backup({QFileInfo(dataFile()).absolutePath() + QStringLiteral("/*.*")}, archive);
    for (auto _ : state)
        if (!archiver().restore(archive, g_dir->filePath(QStringLiteral("volta"))))
            state.SkipWithError("restore failed");
    state.SetBytesProcessed(state.iterations() * DataSize);
}

BENCHMARK(BM_PlainZlibPack)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlainZlibPackFreshState)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ArchiverPack)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlainZlibUnpack)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ArchiverUnpack)->Unit(benchmark::kMillisecond)->Iterations(3);

// Keeps each run's wall and processor time per iteration for the ratios printed at the end.
class Recorder : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, std::pair<double, double>> times;
    Recorder() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular) {}
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs) {
            std::string name = r.benchmark_name();
            name = name.substr(0, name.find('/'));
            times[name] = {r.GetAdjustedRealTime(), r.GetAdjustedCPUTime()};
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // the archiver lets the event loop run between pieces
    // Memory-backed files where there are, so that the figures measure the code, not the disk.
    QString base = qEnvironmentVariable("QUILON_BENCH_DIR");
    if (base.isEmpty())
        base = QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm")
                                                                  : QDir::tempPath();
    QTemporaryDir dir(base + QStringLiteral("/quilon-bench-XXXXXX"));
    g_dir = &dir;
    generate();
    std::printf("100 MB of generated table pages in %s\n", qPrintable(dir.path()));
    benchmark::Initialize(&argc, argv);
    Recorder rec;
    benchmark::RunSpecifiedBenchmarks(&rec);
    std::printf("\n");
    auto ratio = [&](const char *what, const char *archiverRun, const char *plainRun) {
        const auto a = rec.times[archiverRun], p = rec.times[plainRun];
        if (a.first > 0 && p.first > 0 && a.second > 0)
            std::printf("%s: archiver %.0f MB/s, plain zlib loop %.0f MB/s (wall); archiver at "
                        "%.1f%% of the plain loop (wall), %.1f%% (processor)\n",
                        what, 100.0 / a.first * 1000.0, 100.0 / p.first * 1000.0,
                        100.0 * p.first / a.first, 100.0 * p.second / a.second);
    };
    ratio("pack", "BM_ArchiverPack", "BM_PlainZlibPack");
    ratio("unpack", "BM_ArchiverUnpack", "BM_PlainZlibUnpack");
    const double reset = rec.times["BM_PlainZlibPack"].second,
                 fresh = rec.times["BM_PlainZlibPackFreshState"].second;
    if (reset > 0 && fresh > 0)
        std::printf("a new deflate state per piece takes %.1fx the processor time of a reset one\n",
                    fresh / reset);
    struct rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    std::printf("peak memory (ru_maxrss): %.1f MB\n", double(ru.ru_maxrss) / 1024.0);
    benchmark::Shutdown();
    return 0;
}

// The archiver against a plain zlib loop over the same 16384-byte pieces at level 1, on the
// shop-size store (which compresses as a real store does) and on incompressible bytes:
// wall-clock MiB/s of both, the compressed share, and each operation's memory growth.

#include "PeakMemory.h"
#include "ShopData.h"
#include "TBackupFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <memory>

namespace
{

// Size of each piece plainPack reads and compresses; plainUnpack's buffers rely on no stored piece
// payload exceeding this many bytes.
constexpr int Piece = 16384;
// A double so that byte counts divided by it keep their fraction: 1 << 20 is 1048576 bytes.
constexpr double MiB = 1 << 20;
// 64 MiB, which prepare writes as 64 blocks of 1 MiB, so the file comes out at exactly this size.
constexpr qint64 RandomSize = 64LL << 20;

// Set by main to a directory that lives until main returns; every data, archive and piece path
// below is built under it, so it must be set before prepare or any benchmark runs.
QTemporaryDir *g_dir = nullptr;

// Each data set is a folder holding one file, backed up as the backup window does it.
enum Data { Store, Random };

// Each data set has its own folder, so the backup's wildcard over it picks up that data set's file
// and nothing else.
QString folder(Data d)
{
    return g_dir->filePath(d == Store ? QStringLiteral("loja") : QStringLiteral("aleatorio"));
}

// dataSize reads this path, so for Store it has to name the file that copyShopStore puts into the
// folder.
QString dataFile(Data d)
{
    return QDir(folder(d)).filePath(d == Store ? QStringLiteral("quilon.sqlite")
                                               : QStringLiteral("aleatorio.bin"));
}

// Read from disk on each call; every throughput and ratio below divides by it.
qint64 dataSize(Data d)
{
    return QFileInfo(dataFile(d)).size();
}

// Builds both data sets once, before any benchmark: a copy of the generated shop store, and a file
// of random bytes.
void prepare()
{
    copyShopStore(folder(Store));
    QDir().mkpath(folder(Random));
    QFile f(dataFile(Random));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(f.fileName()));
    // A fixed seed gives the same random bytes on every run, so figures from different runs
    // compare.
    QRandomGenerator g(20261216);
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (qint64 done = 0; done < RandomSize; done += block.size()) {
        // block.size() / 4 is 262144 words of 4 bytes, which covers all 1048576 bytes of the
        // block.
        g.fillRange(reinterpret_cast<quint32 *>(block.data()), block.size() / 4);
        f.write(block);
    }
}

// The loop every backup tool would write: read a piece, compress it, store it.
qint64 plainPack(const QString &in, const QString &out, bool freshState)
{
    QFile src(in), dst(out);
    src.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    dst.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered);
    // The output buffer has 4 spare bytes in front for the length header written before each
    // piece's payload.
    std::unique_ptr<char[]> input(new char[Piece]), output(new char[4 + Piece]);
    z_stream z{};
    // Level 1 is zlib's fastest setting.
    deflateInit(&z, 1);
    qint64 written = 0;
    for (;;) {
        // Reads up to one piece; the last piece may be shorter, and a result of 0 or less ends the
        // loop at end of file or on a read error.
        const qint64 n = src.read(input.get(), Piece);
        if (n <= 0)
            break;
        // Each piece is its own complete zlib stream, so any piece can be inflated alone. With
        // freshState the state is freed and allocated again for every piece, which adds allocation
        // to the timing; otherwise deflateReset clears it and keeps the memory.
        if (freshState) {
            deflateEnd(&z);
            deflateInit(&z, 1);
        } else {
            deflateReset(&z);
        }
        z.next_in = reinterpret_cast<Bytef *>(input.get());
        z.avail_in = uInt(n);
        z.next_out = reinterpret_cast<Bytef *>(output.get() + 4);
        // Compressed output may take no more room than a full piece; data that does not fit there
        // keeps deflate from returning Z_STREAM_END.
        z.avail_out = Piece;
        qint32 k;
        // The header is positive for a compressed length and negative for a piece stored raw. A
        // 16384-byte random piece that will not fit gets k = -16384 and is copied unchanged, so
        // 16388 bytes are written for it.
        if (deflate(&z, Z_FINISH) == Z_STREAM_END) {
            k = qint32(Piece - z.avail_out);
        } else {
            k = -qint32(n);
            std::memcpy(output.get() + 4, input.get(), size_t(n));
        }
        qToLittleEndian(k, output.get());
        // The return value counts headers plus payloads, which is the size of the pieces file;
        // BM_Pack_Floor divides this by the data size.
        written += dst.write(output.get(), 4 + qAbs(k));
    }
    // Frees the state left by the last deflateInit.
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
    // One 4-byte header per piece; the loop ends once fewer than 4 bytes remain.
    while (src.read(len, 4) == 4) {
        const qint32 k = qFromLittleEndian<qint32>(len);
        // The payload is |k| bytes, at most Piece, so it fits the input buffer.
        src.read(input.get(), qAbs(k));
        if (k < 0) {
            dst.write(input.get(), -k);
            continue;
        }
        // Each piece was written as a separate stream, so the inflate state is cleared before each
        // one.
        inflateReset(&z);
        z.next_in = reinterpret_cast<Bytef *>(input.get());
        z.avail_in = uInt(k);
        z.next_out = reinterpret_cast<Bytef *>(output.get());
        // A piece never decompresses to more than Piece bytes, the size it had before packing.
        z.avail_out = Piece;
        inflate(&z, Z_FINISH);
        dst.write(output.get(), Piece - z.avail_out);
    }
    inflateEnd(&z);
}

// A single archiver is shared by every pack and unpack benchmark; its settings are applied again
// on each call, so all of them back up the same way.
TBackupFile &archiver()
{
    static TBackupFile a;
    a.setCompressionLevel(TBackupFile::clFastest);
    a.setSaveFileID(true);
    a.setBackupTitle(QStringLiteral("Back-up"));
    return a;
}

// The wildcard only matches names that contain a dot, and both data files have one.
QString pattern(Data d)
{
    return folder(d) + QStringLiteral("/*.*");
}

// BM_Pack writes this archive and BM_Unpack restores from it.
QString archive(Data d)
{
    return g_dir->filePath(d == Store ? QStringLiteral("loja.bck") : QStringLiteral("aleat.bck"));
}

// Written by plainPack and read back by plainUnpack.
QString pieces(Data d)
{
    return g_dir->filePath(d == Store ? QStringLiteral("loja.pieces")
                                      : QStringLiteral("aleat.pieces"));
}

// Times each run by the wall clock, keeps the largest memory growth of a run, and reports the
// data's size over the wall time as MiB_s.
template <typename Op> void run(benchmark::State &state, Data d, Op op)
{
    // start() is called inside the loop, so the growth it reports is for one operation, not for
    // the runs before it.
    PeakMemory mem;
    double peak = 0, seconds = 0;
    for (auto _ : state) {
        mem.start();
        const auto t0 = std::chrono::steady_clock::now();
        // A failed operation marks the benchmark as failed and ends its loop.
        if (!op()) {
            state.SkipWithError("operation failed");
            break;
        }
        const double s =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        // The benchmarks are registered with manual time, so this wall time is what gets reported
        // as the iteration's time.
        state.SetIterationTime(s);
        seconds += s;
        peak = std::max(peak, mem.growthMiB());
    }
    // The guard skips the rate when no run finished. Example: 64 MiB of data over 2 runs taking
    // 1.6 s in all gives 64 * 2 / 1.6 = 80 MiB_s.
    if (seconds > 0)
        state.counters["MiB_s"] = double(dataSize(d)) * double(state.iterations()) / MiB / seconds;
    state.counters["mem_MiB"] = peak;
    state.counters["data_MiB"] = double(dataSize(d)) / MiB;
}

// compressed is the archive's size left by the last run over the data's size; it comes out close
// to 1 or above for random bytes.
void BM_Pack(benchmark::State &state, Data d)
{
    run(state, d, [d] { return archiver().backup({pattern(d)}, archive(d)); });
    state.counters["compressed"] = double(QFileInfo(archive(d)).size()) / double(dataSize(d));
}

// out keeps the size written by the last run, so compressed matches the archive ratio that BM_Pack
// reports.
void BM_Pack_Floor(benchmark::State &state, Data d)
{
    qint64 out = 0;
    run(state, d, [&] {
        out = plainPack(dataFile(d), pieces(d), false);
        // Only an empty or unreadable source leaves nothing written.
        return out > 0;
    });
    state.counters["compressed"] = double(out) / double(dataSize(d));
}

void BM_Unpack(benchmark::State &state, Data d)
{
    // The archive is made once, outside the timed loop, and every restore reads it; the backup's
    // result is not checked, so a missing archive shows up as a failed restore.
    archiver().backup({pattern(d)}, archive(d));
    const QString target = g_dir->filePath(QStringLiteral("volta"));
    // Each run restores into the same folder, which is removed after the loop.
    run(state, d, [&] { return archiver().restore(archive(d), target); });
    QDir(target).removeRecursively();
}

void BM_Unpack_Floor(benchmark::State &state, Data d)
{
    // The pieces are packed once, outside the loop; each run must rebuild a file exactly the size
    // of the original.
    plainPack(dataFile(d), pieces(d), false);
    const QString out = g_dir->filePath(QStringLiteral("plain.out"));
    run(state, d, [&] {
        plainUnpack(pieces(d), out);
        return QFileInfo(out).size() == dataSize(d);
    });
    QFile::remove(out);
}

// BENCHMARK_CAPTURE passes the data set as an extra argument and adds it to the name, as in
// BM_Pack/Store. Manual time makes run's wall-clock figure the reported one, and the iteration
// count is fixed.
#define QUILON_BACKUP_BENCH(fn, data, iterations)                                                  \
    BENCHMARK_CAPTURE(fn, data, data)                                                              \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->UseManualTime()                                                                          \
        ->Iterations(iterations)

// Two runs each; the shop store's four benchmarks are registered before the random bytes' four.
QUILON_BACKUP_BENCH(BM_Pack, Store, 2);
QUILON_BACKUP_BENCH(BM_Pack_Floor, Store, 2);
QUILON_BACKUP_BENCH(BM_Unpack, Store, 2);
QUILON_BACKUP_BENCH(BM_Unpack_Floor, Store, 2);
QUILON_BACKUP_BENCH(BM_Pack, Random, 2);
QUILON_BACKUP_BENCH(BM_Pack_Floor, Random, 2);
QUILON_BACKUP_BENCH(BM_Unpack, Random, 2);
QUILON_BACKUP_BENCH(BM_Unpack_Floor, Random, 2);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // the archiver lets the event loop run between pieces
    // Memory-backed files where there are, so that the figures measure the code, not the disk.
    QString base = qEnvironmentVariable("QUILON_BENCH_DIR");
    // QUILON_BENCH_DIR takes precedence; without it /dev/shm is used when writable, otherwise the
    // system temp folder.
    if (base.isEmpty())
        base = QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm")
                                                                  : QDir::tempPath();
    // The directory and everything in it, data sets and archives alike, is deleted when main
    // returns.
    QTemporaryDir dir(base + QStringLiteral("/quilon-bench-XXXXXX"));
    g_dir = &dir;
    // Strips the benchmark library's own flags from argc and argv before the data is prepared.
    benchmark::Initialize(&argc, argv);
    // The data has to exist before any benchmark runs, because each one reads it and divides by
    // its size.
    prepare();
    std::printf("shop-size store (%.0f MiB) and incompressible bytes (%.0f MiB) in %s\n",
                double(dataSize(Store)) / MiB, double(dataSize(Random)) / MiB,
                qPrintable(dir.path()));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

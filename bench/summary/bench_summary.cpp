// Reads the JSON files written by the bench binaries (--benchmark_out) and prints one table:
// each operation's wall-clock figure, the floor measured beside it in the same run (the
// benchmark of the same name with _Floor after its first part), their ratio, and the
// operation's memory growth and throughput when it reports them.
//
//     quilon_bench_summary results/bench_store.json results/bench_report.json ...

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QStringList>
#include <QTextStream>

#include <optional>

namespace
{

// One benchmark entry as the table needs it. ns is real_time scaled to nanoseconds, so an
// operation and its floor compare even when reported in different units. mem and rate stay empty
// unless the entry carries mem_MiB or MiB_s.
struct Result {
    QString name; // without the run options (iterations:3, real_time...)
    double ns = 0;
    QString unit;
    double shown = 0; // the time in its own unit
    std::optional<double> mem, rate;
    QString error;
};

// The name as the benchmark declares it, without the options google-benchmark appends.
QString plainName(const QString &name)
{
    // Dropping the option parts turns "Store_Insert/1000/iterations:3/real_time" into
    // "Store_Insert/1000", so names match whatever options each benchmark ran with.
    QStringList parts = name.split('/');
    parts.removeIf([](const QString &p) {
        return p.startsWith(QLatin1String("iterations:")) || p == QLatin1String("real_time") ||
               p == QLatin1String("manual_time") || p.startsWith(QLatin1String("min_time:")) ||
               p.startsWith(QLatin1String("repeats:"));
    });
    return parts.join('/');
}

// Puts _Floor after the first part only: "Store_Insert/1000" gives "Store_Insert_Floor/1000", and
// a name without '/' just gets the suffix.
QString floorName(const QString &name)
{
    const qsizetype slash = name.indexOf('/');
    return slash < 0 ? name + QLatin1String("_Floor")
                     : name.left(slash) + QLatin1String("_Floor") + name.mid(slash);
}

bool isFloor(const QString &name)
{
    // Only the first part counts, so an argument ending in _Floor does not make an entry a floor.
    return name.section('/', 0, 0).endsWith(QLatin1String("_Floor"));
}

// Factor from the entry's unit to nanoseconds, so 2.5 ms gives 2.5e6; any unlisted unit, ns
// included, counts as nanoseconds.
double toNs(const QString &unit)
{
    if (unit == QLatin1String("s"))
        return 1e9;
    if (unit == QLatin1String("ms"))
        return 1e6;
    if (unit == QLatin1String("us"))
        return 1e3;
    return 1;
}

// Fails, with the reason in why, when the file cannot be opened or its top level is not a JSON
// object; a document without a benchmarks array gives an empty list.
std::optional<QList<Result>> read(const QString &path, QString &why)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        why = f.errorString();
        return std::nullopt;
    }
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &err);
    if (!doc.isObject()) {
        why = err.errorString();
        return std::nullopt;
    }
    QList<Result> out;
    const QJsonArray runs = doc.object().value(QLatin1String("benchmarks")).toArray();
    // With repetitions the mean stands for the runs; otherwise each run is its own figure.
    bool aggregates = false;
    // The whole file is scanned first because one aggregate anywhere means only the mean entries
    // are kept.
    for (const QJsonValue &v : runs)
        aggregates = aggregates || v.toObject().value(QLatin1String("run_type")).toString() ==
                                       QLatin1String("aggregate");
    for (const QJsonValue &v : runs) {
        const QJsonObject o = v.toObject();
        if (aggregates &&
            o.value(QLatin1String("aggregate_name")).toString() != QLatin1String("mean"))
            continue;
        Result r;
        // Aggregates take run_name, which lacks the suffix google-benchmark appends to an
        // aggregate's name.
        r.name = plainName(
            o.value(aggregates ? QLatin1String("run_name") : QLatin1String("name")).toString());
        r.unit = o.value(QLatin1String("time_unit")).toString(QStringLiteral("ns"));
        r.shown = o.value(QLatin1String("real_time")).toDouble();
        r.ns = r.shown * toNs(r.unit);
        if (o.contains(QLatin1String("mem_MiB")))
            r.mem = o.value(QLatin1String("mem_MiB")).toDouble();
        if (o.contains(QLatin1String("MiB_s")))
            r.rate = o.value(QLatin1String("MiB_s")).toDouble();
        // The message replaces the time in figure() and keeps the entry out of any ratio.
        if (o.value(QLatin1String("error_occurred")).toBool())
            r.error = o.value(QLatin1String("error_message")).toString();
        out.append(r);
    }
    return out;
}

// Fewer decimals as the number grows: 3.456 shows as "3.46", 42.31 as "42.3" and 512.7 as "513".
QString figure(const Result &r)
{
    if (!r.error.isEmpty())
        return QStringLiteral("erro: ") + r.error;
    const int decimals = r.shown < 10 ? 2 : (r.shown < 100 ? 1 : 0);
    return QStringLiteral("%1 %2").arg(r.shown, 0, 'f', decimals).arg(r.unit);
}

} // namespace

// Builds every row first, so column widths are known before printing. Exits with 2 without
// arguments, with 1 when any file could not be read, and with 0 otherwise.
int main(int argc, char **argv)
{
    QTextStream out(stdout);
    if (argc < 2) {
        out << "usage: quilon_bench_summary result.json...\n";
        return 2;
    }
    struct Row {
        QString op, fig, floor, ratio, mem, rate;
    };
    QList<Row> rows;
    int failed = 0;
    for (int i = 1; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        QString why;
        const auto results = read(path, why);
        // Each file opens with a heading row holding its base name ("bench_store" for
        // results/bench_store.json) and no leading blanks. Operation rows start with two spaces,
        // which is how the later loops tell the two apart.
        rows.append({QFileInfo(path).completeBaseName(), {}, {}, {}, {}, {}});
        if (!results) {
            rows.last().fig = QStringLiteral("(no results: %1)").arg(why);
            ++failed;
            continue;
        }
        for (const Result &r : *results) {
            const Result *floor = nullptr;
            // When several entries share the floor's name, the last one is taken.
            for (const Result &f : *results)
                if (f.name == floorName(r.name))
                    floor = &f;
            // A floor whose operation is in the same file is skipped, since it shows in that
            // operation's Floor column: "Store_Insert_Floor/1000" looks for "Store_Insert/1000".
            if (isFloor(r.name)) {
                // A floor is shown beside its operation; one without an operation stands alone.
                const QString rest =
                    r.name.contains('/') ? '/' + r.name.section('/', 1) : QString();
                // chopped(6) removes the six characters of "_Floor".
                const QString base = r.name.section('/', 0, 0).chopped(6) + rest;
                bool paired = false;
                for (const Result &o : *results)
                    paired = paired || o.name == base;
                if (paired)
                    continue;
            }
            Row row{QStringLiteral("  ") + r.name, figure(r), {}, {}, {}, {}};
            if (floor) {
                row.floor = figure(*floor);
                // The ns values make 30 us over 10000 ns give 3.00; a zero floor gives no ratio.
                if (r.error.isEmpty() && floor->error.isEmpty() && floor->ns > 0)
                    row.ratio = QString::number(r.ns / floor->ns, 'f', 2);
            }
            if (r.mem)
                row.mem = QString::number(*r.mem, 'f', 1);
            if (r.rate)
                row.rate = QString::number(*r.rate, 'f', 1);
            rows.append(row);
        }
    }
    const Row head{QStringLiteral("Operation"), QStringLiteral("Figure"),  QStringLiteral("Floor"),
                   QStringLiteral("Ratio"),     QStringLiteral("mem_MiB"), QStringLiteral("MiB_s")};
    int w[6] = {};
    auto widen = [&w](const Row &r) {
        const QString *c[6] = {&r.op, &r.fig, &r.floor, &r.ratio, &r.mem, &r.rate};
        for (int k = 0; k < 6; ++k)
            w[k] = std::max(w[k], int(c[k]->size()));
    };
    // Headings stay out of the widths, so a long file name or failure message does not stretch the
    // columns.
    widen(head);
    for (const Row &r : rows)
        if (r.op.startsWith(' ')) // binary names head their groups on a line of their own
            widen(r);
    auto print = [&](const Row &r) {
        out << r.op.leftJustified(w[0]) << "  " << r.fig.rightJustified(w[1]) << "  "
            << r.floor.rightJustified(w[2]) << "  " << r.ratio.rightJustified(w[3]) << "  "
            << r.mem.rightJustified(w[4]) << "  " << r.rate.rightJustified(w[5]) << '\n';
    };
    out << '\n'
        << "Wall-clock time per operation; Floor is the plain-library equivalent measured in the "
           "same run; Ratio = Figure / Floor.\n";
    print(head);
    // The 10 covers the five two-space gaps between the six columns.
    out << QString(w[0] + w[1] + w[2] + w[3] + w[4] + w[5] + 10, '-') << '\n';
    for (const Row &r : rows) {
        if (!r.op.startsWith(' ')) {
            // A heading prints on its own line, followed by the reason when the file could not be
            // read.
            out << r.op << (r.fig.isEmpty() ? QString() : QStringLiteral("  ") + r.fig) << '\n';
            continue;
        }
        print(r);
    }
    return failed ? 1 : 0;
}

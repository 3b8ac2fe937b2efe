// The product registry on a shop-size store: the whole-catalogue refresh ("Ridovid") and one
// navigation step, both through the window as the operator triggers them.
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

#include <benchmark/benchmark.h>

namespace
{

// Boxes answered at once, as an operator clicking OK and Yes.
class QuietDialogs : public Dialogs
{
public:
    void message(const QString &, const QString &, Kind, QWidget *) override {}
    void showError(const QString &text, QWidget *) override { errors << text; }
    bool question(const QString &, const QString &, QWidget *) override { return true; }
    bool prompt(const QString &, const QString &, QString &, bool, QWidget *) override
    {
        return false;
    }
    QString openFile(const QString &, const QString &, const QString &, QWidget *) override
    {
        return {};
    }
    QString saveFile(const QString &, const QString &, const QString &, QWidget *) override
    {
        return {};
    }
    QStringList errors;
};

Database &store()
{
    static Database *db = [] {
        const QString folder = QDir::temp().filePath(QStringLiteral("quilon-bench-stock"));
        const bool fresh = !QFile::exists(QDir(folder).filePath(Database::fileName()));
        auto *d = new Database(DatabaseOptions{QStringLiteral("sqlite"), folder});
        d->open();
        if (fresh)
            generateShop(*d);
        return d;
    }();
    return *db;
}

struct Window {
    QuietDialogs dialogs;
    SystemClock clock;
    Session session;
    AppContext ctx{store(), dialogs, clock, session, QString(), nullptr};
    TFormEntrada w{ctx};
    QAbstractButton *button(const char *name) { return w.findChild<QAbstractButton *>(name); }
};

// "Ridovid": the refresh of every product with its progress bar, the re-read, and the stock
// report laid out (each line refreshing its product again), the preview recorded.
void BM_Ridovid_WholeCatalogue(benchmark::State &state)
{
    Window win;
    win.w.abrirCadastro();
    PreviewRecorder recorder(win.ctx);
    for (auto _ : state) {
        win.button("SpeedButton2")->click();
        benchmark::DoNotOptimize(recorder.count());
    }
    if (!win.dialogs.errors.isEmpty() || recorder.count() != int(state.iterations()))
        state.SkipWithError("the refresh failed");
    else
        state.counters["report_pages"] = recorder.last().pageCount();
    state.counters["products"] = win.w.tabelaEntrada().recordCount();
}
BENCHMARK(BM_Ridovid_WholeCatalogue)->Unit(benchmark::kMillisecond)->Iterations(3);

// The refresh alone (WhileAtualiza and the re-read), without the report.
void BM_Ridovid_RefreshOnly(benchmark::State &state)
{
    Window win;
    win.w.abrirCadastro();
    for (auto _ : state) {
        win.w.WhileAtualiza();
        win.w.tabelaEntrada().refresh();
    }
}
BENCHMARK(BM_Ridovid_RefreshOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

// One click on the navigator's "next": post, move, the product's stock recomputed from its
// replenishments and sales and stored, the code lock.
void BM_NavigationStep(benchmark::State &state)
{
    Window win;
    win.w.abrirCadastro();
    QAbstractButton *next = win.button("nbNext");
    QAbstractButton *first = win.button("nbFirst");
    Table &t = win.w.tabelaEntrada();
    for (auto _ : state) {
        if (t.recNo() >= t.recordCount() - 1)
            first->click();
        else
            next->click();
    }
    if (!win.dialogs.errors.isEmpty() || t.isEditing())
        state.SkipWithError("navigation failed");
}
BENCHMARK(BM_NavigationStep)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Formats::installBrazilianLocale();
    store(); // generated once, outside the timings
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

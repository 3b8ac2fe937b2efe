// The receivables and payables windows over 200,000 rows each: opening each window, and each
// of its filters with the total it shows, through the real window with its events processed;
// beside each filter, the raw SQL sum of the same rows (the floor).
#include "AppContext.h"
#include "Database.h"
#include "Formats.h"
#include "MaskedEdit.h"
#include "Money.h"
#include "StoreError.h"
#include "Table.h"
#include "Tfpagar.h"
#include "Tfreceber.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>

#include <benchmark/benchmark.h>

#include <functional>

namespace
{

// Rows generated per table; loja() regenerates a table whenever its row count differs from this,
// so changing it rebuilds the kept store on the next run.
constexpr int kLinhas = 200000;
// The fixed clock's day; the literal dates in the floor conditions below (kMarco and the overdue
// cutoff) are written to agree with it, so the two must change together.
const QDate kHoje(2026, 3, 16);
// These three are the answers Respostas::prompt gives, and the floor conditions use the same
// values ("CONTA 17" in kConta, the creditor and the form), so window and floor select the same
// rows.
const QString kNome = QStringLiteral("CONTA 17");
const QString kCredor = QStringLiteral("CREDOR 17");
const QString kForma = QStringLiteral("PIX");

// Every prompt is answered with a name that exists; a benchmark has no operator.
class Respostas : public Dialogs
{
public:
    // Counts every message and error box the windows raise during a run.
    int caixas = 0;
    void message(const QString &, const QString &, Kind, QWidget *) override { ++caixas; }
    // The error text also goes to the log, so a filter that fails still shows up in the benchmark
    // output and does not just time an error box.
    void showError(const QString &t, QWidget *) override
    {
        ++caixas;
        qWarning("%s", qPrintable(t));
    }
    // Every confirmation is declined.
    bool question(const QString &, const QString &, QWidget *) override { return false; }
    // The answer is chosen by the label: one containing "credor" gets kCredor, one containing
    // "Forma" gets kForma, anything else gets kNome; the matching is case-sensitive and the prompt
    // always counts as accepted.
    bool prompt(const QString &, const QString &label, QString &value, bool, QWidget *) override
    {
        value = label.contains(QLatin1String("credor"))  ? kCredor
                : label.contains(QLatin1String("Forma")) ? kForma
                                                         : kNome;
        return true;
    }
    // Both file dialogs answer with an empty path, as if cancelled.
    QString openFile(const QString &, const QString &, const QString &, QWidget *) override
    {
        return {};
    }
    QString saveFile(const QString &, const QString &, const QString &, QWidget *) override
    {
        return {};
    }
};

// Fills one table with kLinhas rows through a single prepared INSERT inside one transaction; with
// its fixed seed it produces the same rows on every generation.
void gera(Database &db, const QString &tabela)
{
    // Each table has its own fixed seed, so payables and receivables differ from each other but
    // never between runs.
    QRandomGenerator rng(tabela == QLatin1String("tbpagar") ? 20260316 : 20260317);
    static const char *const formas[] = {"DINHEIRO", "CARTAO", "PIX", "CHEQUE"};
    Transaction tx(db);
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("INSERT INTO %1 (Codigo, Fantasia, Nome, Emitente, DataEmissao, "
                             "DataVencimento, DataPagamento, Valordocumento) "
                             "VALUES (?,?,?,?,?,?,?,?)")
                  .arg(tabela));
    const QDate inicio(2020, 1, 1);
    for (int i = 0; i < kLinhas; ++i) {
        // Due dates are spread over 2900 days from inicio.
        const QDate vencimento = inicio.addDays(rng.bounded(2900));
        QVariant pagamento;
        // For p from 0 to 99: 48 rows in 100 are paid 0 to 9 days after falling due, the row with
        // p == 48 gets a payment date older than kAberta's cutoff (so it counts as open), and the
        // other 51 leave pagamento unset, which binds as NULL.
        const int p = rng.bounded(100);
        if (p < 48)
            pagamento = vencimento.addDays(rng.bounded(10)).toString(Qt::ISODate);
        else if (p == 48)
            pagamento = QDate(1950, 1, 1).toString(Qt::ISODate);
        q.addBindValue(i + 1);
        // 500 account names over 200,000 rows give about 400 rows for "CONTA 17"; 3000 creditors
        // give about 67 rows for "CREDOR 17".
        q.addBindValue(QStringLiteral("CONTA %1").arg(rng.bounded(500)));
        q.addBindValue(QStringLiteral("CREDOR %1").arg(rng.bounded(3000)));
        // Emitente holds the payment form, one of four, which is what the "Formas de Pagamento"
        // floor condition matches.
        q.addBindValue(QString::fromLatin1(formas[rng.bounded(4)]));
        q.addBindValue(vencimento.addDays(-10).toString(Qt::ISODate));
        q.addBindValue(vencimento.toString(Qt::ISODate));
        q.addBindValue(pagamento);
        // Amounts are drawn in cents from 1 to 4,999,999, so from 0.01 to 49,999.99.
        q.addBindValue(double(rng.bounded(1, 5000000)) / 100.0);
        // A failed insert throws before commit, so the table is not reported as complete.
        if (!q.exec())
            throw StoreError(q.lastError().text());
    }
    tx.commit();
}

// Everything a window needs: ctx is built from the members above it, which works only because
// members are initialised in declaration order.
struct Loja {
    Database db;
    Respostas dialogs;
    // A fixed clock keeps date-relative filters ("Vencidas", "Mes Atual") reading the same rows on
    // every run.
    FixedClock clock{QDateTime(kHoje, QTime(10, 0))};
    Session session;
    AppContext ctx{db, dialogs, clock, session, QString(), nullptr};

    explicit Loja(const QString &folder) : db(DatabaseOptions{QStringLiteral("sqlite"), folder}) {}
};

// Returns -1 when the count query fails, which never equals kLinhas, so a missing or unreadable
// table is regenerated.
int linhas(Database &db, const QString &tabela)
{
    QSqlQuery q(db.connection());
    return q.exec(QStringLiteral("SELECT count(*) FROM ") + tabela) && q.next() ? q.value(0).toInt()
                                                                                : -1;
}

// Built on first call and never deleted, so windows holding its ctx stay valid for the whole
// program.
Loja &loja()
{
    static Loja *l = [] {
        // Generated once and kept, as a shop's store is: written long before it is read.
        const QString folder = QDir::temp().filePath(QStringLiteral("quilon-bench-contas"));
        auto *nova = new Loja(folder);
        nova->db.open();
        for (const QString t : {QStringLiteral("tbreceber"), QStringLiteral("tbpagar")}) {
            // A table that already has kLinhas rows is reused; any other count is wiped and
            // regenerated.
            if (linhas(nova->db, t) == kLinhas)
                continue;
            nova->db.exec(QStringLiteral("DELETE FROM ") + t);
            gera(nova->db, t);
        }
        // SQLite's TRUNCATE checkpoint moves the write-ahead log into the database file and
        // empties it, so the timed reads start without a pending log.
        nova->db.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        return nova;
    }();
    return *l;
}

// One pass of pending events, so repaints and queued work a click triggers are counted in the
// timed part.
void processa()
{
    QApplication::processEvents();
}

// One window per type, opened, sized, shown and exposed on first call and kept for every filter
// benchmark of that type; the filters share its state, so their registration order matters.
template <class W> W &janela()
{
    static W *w = [] {
        auto *nova = new W(loja().ctx);
        nova->abrir();
        nova->resize(1366, 700);
        nova->show();
        // Waits until the offscreen window is exposed and aborts otherwise, so no benchmark times
        // a window that never painted.
        if (!QTest::qWaitForWindowExposed(nova))
            qFatal("window not shown");
        processa();
        return nova;
    }();
    return *w;
}

// Finds the button by object name anywhere under w and aborts when it is missing, so a renamed
// control fails loudly instead of timing nothing.
void clica(QWidget &w, const char *nome)
{
    auto *b = w.findChild<QAbstractButton *>(QLatin1String(nome));
    if (!b)
        qFatal("no control %s", nome);
    b->click();
}

// Sets the two masked date edits, found by object name, to stored text in day/month/year form.
void poeDatas(QWidget &w, const char *de, const char *ate, const QString &d1, const QString &d2)
{
    w.findChild<MaskedEdit *>(QLatin1String(de))->setStoredText(d1);
    w.findChild<MaskedEdit *>(QLatin1String(ate))->setStoredText(d2);
}

// Each iteration builds, opens and shows a fresh window and lets its events run; reading the
// counter and tearing the window down happen with the timer paused, so only opening is measured.
template <class W> void abre(benchmark::State &state)
{
    Loja &l = loja();
    for (auto _ : state) {
        auto w = std::make_unique<W>(l.ctx);
        w->abrir();
        w->resize(1366, 700);
        w->show();
        processa();
        state.PauseTiming();
        state.counters["linhas"] = w->tabela()->recordCount();
        w->hide();
        w.reset();
        processa();
        state.ResumeTiming();
    }
}

// One filter as a user applies it, paired with the SQL that selects the same rows.
struct Filtro {
    QString nome;
    std::function<void(QWidget &)> aplica;
    bool totaliza;    // the window totals by itself
    QString condicao; // the same rows in SQL, for the floor
};

// Before each timed run, and untimed, the shared window is narrowed to Codigo = 1, so the filter
// must reload its rows rather than find them already shown; windows that do not total by
// themselves get totalizarExecute, so every timing includes the total.
template <class W> void filtra(benchmark::State &state, const Filtro &f)
{
    W &w = janela<W>();
    for (auto _ : state) {
        // Each time from another view, so that every filter reads its rows again.
        state.PauseTiming();
        w.tabela()->setFilter(QList<FilterTerm>{{QStringLiteral("Codigo"), "=", 1}});
        w.tabela()->setFiltered(true);
        processa();
        state.ResumeTiming();
        f.aplica(w);
        if (!f.totaliza)
            w.totalizarExecute();
        processa();
    }
    // Counters come from the last iteration; "total" is meant to be compared with the matching
    // floor's total.
    state.counters["linhas"] = w.tabela()->recordCount();
    state.counters["total"] = w.total().toDouble();
}

// The floor: a bare SUM over the same condition, with no window involved; an empty match yields
// SQL NULL, which reads back as 0.
void piso(benchmark::State &state, const QString &tabela, const QString &condicao)
{
    Loja &l = loja();
    double soma = 0;
    for (auto _ : state) {
        QSqlQuery q(l.db.connection());
        // Forward-only keeps the query from caching rows it has already passed.
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT SUM(Valordocumento) FROM %1 WHERE %2")
                        .arg(tabela, condicao)) ||
            !q.next())
            state.SkipWithError("floor query failed");
        soma = q.value(0).toDouble();
    }
    state.counters["total"] = soma;
}

// Open means no payment date or one before this cutoff, which takes in the one row in 100 that
// gera gives an old payment date.
const QString kAberta = QStringLiteral("(DataPagamento IS NULL OR DataPagamento < '1990-01-01')");
const QString kPaga = QStringLiteral("DataPagamento > '1990-01-01'");
// A name sought as an index on it is sought: by its sort key, then the exact text.
const QString kConta = QStringLiteral("\"Fantasia__ptbr\" = 'conta 17' AND Fantasia = 'CONTA 17'");
// ISO date strings compare as text in date order, so this string range is a date range.
const QString kMarco =
    QStringLiteral("DataVencimento >= '2026-03-01' AND DataVencimento <= '2026-03-31'");

// The receivables filters, in the order they run on the one shared window.
QList<Filtro> filtrosReceber()
{
    // Switches PageControl1 to page i; only "Pago (Pesquisa)" calls it, and the filters after it
    // rely on that page still being current.
    auto pagina = [](QWidget &w, int i) {
        w.findChild<QTabWidget *>(QStringLiteral("PageControl1"))->setCurrentIndex(i);
    };
    // The radio buttons leave totalling to totalizarExecute. The "Entrada" cutoffs are older than
    // kPaga's, so gera's old payment date counts as paid under "Entrada (Pago)" but as open under
    // kAberta.
    return {
        {"Nao Paga", [](QWidget &w) { clica(w, "rbNaoPaga"); }, false, kAberta},
        {"Paga", [](QWidget &w) { clica(w, "rbPaga"); }, false, kPaga},
        {"Todas", [](QWidget &w) { clica(w, "rbTodas"); }, false, "1=1"},
        {"Pago (Pesquisa)",
         [pagina](QWidget &w) {
             pagina(w, 1);
             clica(w, "BtPago");
         },
         true, kPaga},
        {"Nao Pago (Pesquisa)", [](QWidget &w) { clica(w, "BtNaoPago"); }, true, kAberta},
        {"Entrada (Geral)", [](QWidget &w) { clica(w, "BtEntradaGeral"); }, true, kConta},
        {"Entrada (Pago)", [](QWidget &w) { clica(w, "BtEntradaPago"); }, true,
         kConta + " AND DataPagamento > '1900-01-01'"},
        {"Entrada (Nao Pago)", [](QWidget &w) { clica(w, "BtEntradaNaoPago"); }, true,
         kConta + " AND (DataPagamento IS NULL OR DataPagamento < '1900-01-01')"},
        {"Formas de Pagamento", [](QWidget &w) { clica(w, "BtFormasPagamento"); }, true,
         "Emitente = 'PIX'"},
        {"Periodo (Enter)",
         [](QWidget &w) {
             // Fills the period in day/month/year form, then calls the Enter handler of the second
             // date directly to run the period filter.
             poeDatas(w, "MaskEdit1", "MaskEdit2", "01/03/2026", "31/03/2026");
             static_cast<Tfreceber &>(w).MaskEdit2Enter();
         },
         true, kMarco},
        {"Todos", [](QWidget &w) { clica(w, "BtTodos"); }, true, "1=1"},
    };
}

// The payables filters, registered in this order on the shared window.
QList<Filtro> filtrosPagar()
{
    auto pagina = [](QWidget &w, int i) {
        w.findChild<QTabWidget *>(QStringLiteral("PageControl1"))->setCurrentIndex(i);
    };
    // Only "Ok (periodo)" leaves totalling to totalizarExecute. The "Contas" cutoffs, like the
    // receivables ones, count gera's old payment date as paid. "Vencidas" means due before kHoje
    // and still open.
    return {
        {"Nao Paga", [](QWidget &w) { clica(w, "rbNaoPaga"); }, true, kAberta},
        {"Paga", [](QWidget &w) { clica(w, "rbPaga"); }, true, kPaga},
        {"Todas", [](QWidget &w) { clica(w, "rbTodas"); }, true, "1=1"},
        {"Vencidas", [](QWidget &w) { clica(w, "rbVencidas"); }, true,
         "DataVencimento < '2026-03-16' AND " + kAberta},
        {"Mes Atual", [](QWidget &w) { clica(w, "rbMesAtual"); }, true, kMarco + " AND " + kAberta},
        {"Ok (periodo)", [](QWidget &w) { clica(w, "Button1"); }, false, kMarco},
        {"Pago (Pesquisa)",
         [pagina](QWidget &w) {
             pagina(w, 1);
             clica(w, "BtPago");
         },
         true, kPaga},
        {"Nao Pago (Pesquisa)", [](QWidget &w) { clica(w, "BtNaoPago"); }, true, kAberta},
        {"Contas (Geral)", [](QWidget &w) { clica(w, "BtContasGeral"); }, true, kConta},
        {"Contas (Paga)", [](QWidget &w) { clica(w, "BtContasPaga"); }, true,
         kConta + " AND DataPagamento > '1930-01-01'"},
        {"Contas (Nao Paga)", [](QWidget &w) { clica(w, "BtContasNaoPaga"); }, true,
         kConta + " AND (DataPagamento IS NULL OR DataPagamento < '1930-01-01')"},
        {"Credor (Geral)", [](QWidget &w) { clica(w, "BtCredorGeral"); }, true,
         "Nome = 'CREDOR 17'"},
        {"Vencidas (Pesquisa)", [](QWidget &w) { clica(w, "BtVencidas"); }, true,
         "DataVencimento < '2026-03-16' AND " + kAberta},
        {"Todos", [](QWidget &w) { clica(w, "BtTodos"); }, true, "1=1"},
    };
}

} // namespace

int main(int argc, char **argv)
{
    // Set before QApplication is built, so the windows run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Installed before any window exists, so every window formats and reads text the same way.
    Formats::installBrazilianLocale();
    benchmark::Initialize(&argc, argv);

    // A program that has been running: Qt's first window and the store's first reads are
    // behind it.
    janela<Tfreceber>();
    // Building both kept windows before registering means the first-window and first-read costs
    // fall outside every benchmark.
    janela<Tfpagar>();

    // Opening is timed on fresh windows, separately from the kept ones the filters use.
    benchmark::RegisterBenchmark("Receber/Abrir", abre<Tfreceber>)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Pagar/Abrir", abre<Tfpagar>)->Unit(benchmark::kMillisecond);
    // Each filter gets two benchmarks side by side: through the window and its SQL floor. The
    // lambda copies f because the list is a temporary.
    for (const Filtro &f : filtrosReceber()) {
        benchmark::RegisterBenchmark(qPrintable("Receber/" + f.nome), [f](benchmark::State &s) {
            filtra<Tfreceber>(s, f);
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(qPrintable("Receber_Floor/" + f.nome),
                                     [f](benchmark::State &s) { piso(s, "tbreceber", f.condicao); })
            ->Unit(benchmark::kMillisecond);
    }
    // In this order: "Ok" filters on the dates "Mês Atual" filled in before it.
    for (const Filtro &f : filtrosPagar()) {
        benchmark::RegisterBenchmark(qPrintable("Pagar/" + f.nome), [f](benchmark::State &s) {
            filtra<Tfpagar>(s, f);
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(qPrintable("Pagar_Floor/" + f.nome),
                                     [f](benchmark::State &s) { piso(s, "tbpagar", f.condicao); })
            ->Unit(benchmark::kMillisecond);
    }
    // Runs the benchmarks in registration order, which the shared-window filters depend on.
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

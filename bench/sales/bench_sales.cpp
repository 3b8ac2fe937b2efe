// A barcode scan in the real sales window on a shop-size store, as the operator feels it: the
// reader types thirteen digits and Enter into the code field of an order of 300 lines, and the
// scan ends when the window has handled every event and painted what changed (the grid with
// its new line, the totals). The partner BM_Leitura_Floor runs the raw SQL of adding that line
// to the same order: product look-up, item row, totals stored.
#include "BenchDialogs.h"
#include "PeakMemory.h"
#include "ShopData.h"

#include "AppContext.h"
#include "Database.h"
#include "Formats.h"
#include "StoreError.h"
#include "TFormControle.h"
#include "Table.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

#include <map>

#include <benchmark/benchmark.h>

namespace
{

constexpr int kLinhas = 300;

// Counts the paints of a widget, so that a scan is known to have reached the screen.
class ContaPinturas : public QObject
{
public:
    int pinturas = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++pinturas;
        return false;
    }
};

struct Loja {
    Database db;
    BenchDialogs dialogs;
    FixedClock clock{QDateTime(QDate(2026, 3, 10), QTime(10, 0))};
    Session session;
    AppContext ctx{db, dialogs, clock, session, QString(), nullptr};
    qint64 chavePedido = 0;
    std::unique_ptr<TFormControle> janela;
    QLineEdit *codigo = nullptr;
    QPushButton *remover = nullptr;
    ContaPinturas grade;
    ContaPinturas totais;

    explicit Loja(const DatabaseOptions &options) : db(options) {}
};

// An open sale of 300 lines, the highest number, so that the window opens on it.
qint64 pedidoDeTrezentasLinhas(Database &db)
{
    Transaction tx(db);
    QSqlQuery q(db.connection());
    if (!q.exec(QStringLiteral("SELECT MAX(\"Nº Controle\") FROM tbcontrole")))
        throw StoreError(q.lastError().text());
    q.next();
    const double numero = q.value(0).toDouble() + 1;
    q.prepare(QStringLiteral(
        "INSERT INTO tbcontrole (\"Data\", \"Nome\", \"Nº Controle\", \"MODELO\", \"Status\", "
        "\"Valor2\", \"FormaDePagamento\") VALUES ('2026-03-10', 'CLIENTE BANCADA', ?, "
        "'EM ABERTO', 'Pedido de Venda', 0, 'DINHEIRO') RETURNING rowid"));
    q.addBindValue(numero);
    if (!q.exec() || !q.next())
        throw StoreError(q.lastError().text());
    const qint64 chave = q.value(0).toLongLong();
    q.finish();
    q.prepare(
        QStringLiteral("INSERT INTO tbitem (\"Valor\", \"Conteúdo\", \"Link\", \"Punitario\", "
                       "\"QTD\", \"Codigo\") VALUES (?, ?, ?, ?, 1, ?)"));
    for (int i = 0; i < kLinhas; ++i) {
        const double preco = 1 + (i % 97) / 4.0;
        q.addBindValue(preco);
        q.addBindValue(QStringLiteral("ITEM %1").arg(i));
        q.addBindValue(chave);
        q.addBindValue(preco);
        q.addBindValue(productCode(i % 1000));
        if (!q.exec())
            throw StoreError(q.lastError().text());
    }
    tx.commit();
    return chave;
}

// Everything the window has to do now: posted events, timers due, and the paint they ask for.
void ateOcioso()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

// The shop-size store and its sales window on each engine, made once per run; only the window
// being measured is shown.
Loja &loja(const QString &engine)
{
    static std::map<QString, Loja *> lojas;
    Loja *&l = lojas[engine];
    if (l)
        return *l;
    for (auto &[outro, aberta] : lojas)
        if (aberta)
            aberta->janela->hide();
    l = [&engine] {
        const QString folder =
            QDir::temp().filePath(QStringLiteral("quilon-bench-sales-") + engine);
        QDir(folder).removeRecursively();
        auto *nova = new Loja(
            workingShopStore(engine, folder, QStringLiteral("quilon_bench_sales")));
        nova->db.open();
        nova->chavePedido = pedidoDeTrezentasLinhas(nova->db);
        nova->janela = std::make_unique<TFormControle>(nova->ctx);
        nova->janela->show();
        if (!QTest::qWaitForWindowExposed(nova->janela.get()))
            qFatal("the sales window was not shown");
        nova->janela->activateWindow();
        nova->codigo = nova->janela->findChild<QLineEdit *>(QStringLiteral("EditCodigoBarra"));
        nova->remover = nova->janela->findChild<QPushButton *>(QStringLiteral("BtnRemoverProduto"));
        auto *grade = nova->janela->findChild<QTableView *>(QStringLiteral("DBGrid1"));
        grade->viewport()->installEventFilter(&nova->grade);
        nova->janela->findChild<QLineEdit *>(QStringLiteral("DBEditTotal"))
            ->installEventFilter(&nova->totais);
        nova->codigo->setFocus();
        ateOcioso();
        return nova;
    }();
    return *l;
}

QString codigoDeProduto(int i)
{
    return QString::number(productCode(i % 10000), 'f', 0);
}

// Back to 300 lines, outside the timing.
void removeUltima(benchmark::State &state, Loja &l)
{
    state.PauseTiming();
    l.remover->click();
    l.codigo->setFocus();
    ateOcioso();
    state.ResumeTiming();
}

void BM_Leitura(benchmark::State &state, const QString &engine)
{
    Loja &l = loja(engine);
    PeakMemory memoria;
    memoria.start();
    const int pinturasGrade = l.grade.pinturas;
    const int pinturasTotais = l.totais.pinturas;
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString codigo = codigoDeProduto(++i * 17);
        state.ResumeTiming();
        for (QChar c : codigo) {
            QTest::keyClick(l.codigo, c.toLatin1());
            ateOcioso(); // a reader's keys come a few ms apart: each one is handled and painted
        }
        QTest::keyClick(l.codigo, Qt::Key_Return);
        ateOcioso();

        if (l.janela->tabelaItem().recordCount() != state.range(0) + 1) {
            state.SkipWithError("the scan did not add its line");
            break;
        }
        removeUltima(state, l);
    }
    state.counters["mem_MiB"] = memoria.growthMiB();
    state.counters["caixas"] = l.dialogs.boxes;
    // Paints per scan of the grid and of the total: the scan reached the screen.
    state.counters["pinturas_grade"] =
        benchmark::Counter(l.grade.pinturas - pinturasGrade, benchmark::Counter::kAvgIterations);
    state.counters["pinturas_total"] =
        benchmark::Counter(l.totais.pinturas - pinturasTotais, benchmark::Counter::kAvgIterations);
    if (l.grade.pinturas == pinturasGrade || l.dialogs.boxes != 0)
        state.SkipWithError("the scan was not painted, or raised a box");
}

// The raw SQL of the same scan: the product by its code, the item row, the order's sum and
// total stored, in one transaction.
void BM_Leitura_Floor(benchmark::State &state, const QString &engine)
{
    Loja &l = loja(engine);
    QSqlDatabase c = l.db.connection();
    QSqlQuery produto(c), item(c), totais(c), apaga(c);
    produto.prepare(
        QStringLiteral("SELECT \"Produto\", \"VrVenda\" FROM tbproduto WHERE \"Codigo\" = ? "
                       "LIMIT 1"));
    item.prepare(
        QStringLiteral("INSERT INTO tbitem (\"Codigo\", \"Conteúdo\", \"Punitario\", \"QTD\", "
                       "\"Valor\", \"Link\") VALUES (?, ?, ?, 1, ?, ?) RETURNING rowid"));
    totais.prepare(QStringLiteral(
        "UPDATE tbcontrole SET \"Pago\" = t.s, \"Valor\" = t.s - COALESCE(\"Valor2\", 0) "
        "FROM (SELECT ROUND(SUM(ROUND(CAST(\"QTD\" * \"Punitario\" AS NUMERIC), 4)), 4) AS s "
        "FROM tbitem "
        "WHERE \"Link\" = ?) AS t WHERE \"Chave\" = ?"));
    apaga.prepare(QStringLiteral("DELETE FROM tbitem WHERE rowid = ?"));
    PeakMemory memoria;
    memoria.start();
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const double codigo = codigoDeProduto(++i * 17).toDouble();
        state.ResumeTiming();
        Transaction tx(l.db);
        produto.addBindValue(codigo);
        if (!produto.exec() || !produto.next()) {
            state.SkipWithError("no product");
            break;
        }
        item.addBindValue(codigo);
        item.addBindValue(produto.value(0));
        item.addBindValue(produto.value(1));
        item.addBindValue(produto.value(1));
        item.addBindValue(l.chavePedido);
        totais.addBindValue(l.chavePedido);
        totais.addBindValue(l.chavePedido);
        if (!item.exec() || !item.next() || !totais.exec()) {
            state.SkipWithError(qPrintable(item.lastError().text() + totais.lastError().text()));
            break;
        }
        const QVariant linha = item.value(0);
        item.finish();
        tx.commit();
        state.PauseTiming();
        apaga.addBindValue(linha);
        apaga.exec();
        state.ResumeTiming();
    }
    state.counters["mem_MiB"] = memoria.growthMiB();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Formats::installBrazilianLocale();
    benchmark::Initialize(&argc, argv);
    const QStringList engines = benchEngines();
    // "BM_Leitura/postgresql/300" beside "BM_Leitura_Floor/postgresql/300".
    for (const QString &engine : engines)
        for (auto [nome, corre] : {std::pair{"BM_Leitura", &BM_Leitura},
                                   std::pair{"BM_Leitura_Floor", &BM_Leitura_Floor}}) {
            const std::string n = (QLatin1String(nome) + '/' + engine).toStdString();
            benchmark::RegisterBenchmark(n.c_str(),
                                         [corre, engine](benchmark::State &s) { corre(s, engine); })
                ->Arg(kLinhas)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

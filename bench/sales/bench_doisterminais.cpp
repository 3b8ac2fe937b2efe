// Two terminals selling at once on the shop-size store: each is a process of its own running
// the sales window's order document (terminal_venda), creating orders of one scanned line and
// finishing them (receivable included). Measured: orders stored per second by both together,
// wall-clock, with the boxes the operators saw and the numbers stored twice, which must both
// be 0. The partner _Floor writes the same rows in plain SQL from two connections at once,
// each order one transaction that takes its number under the same lock.
#include "ShopData.h"

#include "Database.h"
#include "StoreError.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <map>

namespace
{

// Each iteration has both terminals sell this many, so one iteration stores 400 orders.
constexpr int kPedidos = 200; // per terminal

// Points at the temporary folder made in main; it must be set before any benchmark calls lojaDe.
QTemporaryDir *g_work = nullptr;

// Builds the working shop store for an engine once, under the temporary folder, and returns the
// cached options afterwards, so both benchmarks of an engine write into the same store.
DatabaseOptions lojaDe(const QString &engine)
{
    static std::map<QString, DatabaseOptions> lojas;
    auto it = lojas.find(engine);
    if (it != lojas.end())
        return it->second;
    return lojas[engine] = workingShopStore(engine, g_work->filePath(engine),
                                            QStringLiteral("quilon_bench_terminais"));
}

// Reads the first column of the first row of a one-value query; a failed query or an empty result
// throws StoreError.
qint64 numero(Database &db, const QString &sql)
{
    QSqlQuery q(db.connection());
    if (!q.exec(sql) || !q.next())
        throw StoreError(q.lastError().text());
    return q.value(0).toLongLong();
}

// Numbers stored twice, and finished sales without exactly one receivable; every order the
// terminals were to sell must be there, finished.
void conta(benchmark::State &state, Database &db, qint64 esperados)
{
    // The LIKE also matches the "BANCADA CRU" orders of the _Floor benchmark, which is why the
    // expected count is kept across both benchmarks of the engine.
    const qint64 vendidos = numero(db, QStringLiteral(
        "SELECT count(*) FROM tbcontrole WHERE \"Nome\" LIKE 'BANCADA %' AND "
        "\"MODELO\" = 'FINALIZADO'"));
    if (vendidos != esperados) {
        state.SkipWithError(qPrintable(QStringLiteral("%1 orders finished, %2 expected")
                                           .arg(vendidos)
                                           .arg(esperados)));
        // On a wrong count the duplicate and receivable counters are left unset.
        return;
    }
    // Over the whole table, rows minus distinct numbers: numbers 1, 2, 2, 3, 4 give 5 - 4 = 1.
    const qint64 repetidos = numero(db, QStringLiteral(
        "SELECT count(*) - count(DISTINCT \"Nº Controle\") FROM tbcontrole"));
    // Counts benchmark orders with no receivable or with two or more.
    const qint64 semConta = numero(
        db, QStringLiteral("SELECT count(*) FROM tbcontrole c WHERE c.\"Nome\" LIKE 'BANCADA %' "
                           "AND (SELECT count(*) FROM tbreceber r WHERE r.\"ChavePedido\" = "
                           "c.\"Chave\") <> 1"));
    state.counters["repetidos"] = double(repetidos);
    state.counters["sem_conta"] = double(semConta);
    if (repetidos || semConta)
        state.SkipWithError("a number stored twice, or a sale without its one receivable");
}

// Orders of the benchmark in the store so far, plus those of this run.
qint64 esperados(const DatabaseOptions &o, qint64 destaRodada)
{
    // Running total per engine: two iterations of 400 orders give 800 after the first benchmark
    // and 1600 after its _Floor partner.
    static std::map<QString, qint64> antes;
    return antes[o.engine] += destaRodada;
}

void BM_DoisTerminais(benchmark::State &state, const QString &engine)
{
    const DatabaseOptions o = lojaDe(engine);
    int caixas = 0;
    int rodada = 0;
    for (auto _ : state) {
        // Both terminals are started before either is waited on, so they sell at the same time.
        QProcess a, b;
        QList<QProcess *> terminais{&a, &b};
        for (QProcess *t : terminais) {
            // rodada grows once per terminal, so every terminal of a run stores its orders under a
            // name of its own.
            QStringList args{QStringLiteral("--motor"),   o.engine,
                             QStringLiteral("--dados"),   o.dataFolder,
                             QStringLiteral("--produto"), QString::number(productCode(7), 'f', 0),
                             QStringLiteral("--pedidos"), QString::number(kPedidos),
                             QStringLiteral("--nome"),
                             QStringLiteral("BANCADA %1").arg(++rodada)};
            // Only engines with a server get the server argument.
            if (!o.server.isEmpty())
                args << QStringLiteral("--servidor") << o.server;
            t->start(QStringLiteral(QUILON_TERMINAL), args);
        }
        for (QProcess *t : terminais) {
            // Each terminal gets up to 600000 ms, ten minutes, to end normally with exit code 0.
            if (!t->waitForFinished(600000) || t->exitStatus() != QProcess::NormalExit ||
                t->exitCode() != 0) {
                state.SkipWithError("a terminal did not end well");
                return;
            }
            // The box count is read from the last output line, its first seven characters dropped;
            // a non-number there reads as 0.
            const QList<QByteArray> linhas = t->readAllStandardOutput().trimmed().split('\n');
            caixas += linhas.isEmpty() ? 1 : linhas.last().mid(7).toInt();
        }
    }
    // kIsRate divides by the measured time, giving orders per second for both terminals together.
    state.counters["pedidos_s"] = benchmark::Counter(2.0 * kPedidos * double(state.iterations()),
                                                     benchmark::Counter::kIsRate);
    state.counters["caixas"] = caixas;
    Database db(o);
    // The check runs once after all iterations, against everything stored so far.
    conta(state, db, esperados(o, 2 * kPedidos * state.iterations()));
    // Any box seen by an operator fails the run even when the rows are right.
    if (caixas)
        state.SkipWithError("the operators saw boxes");
}

// One terminal's orders in plain SQL on its own connection: per order one transaction that
// takes the next number under the lock, stores the order, its line, its totals and its
// receivable.
void vendeCru(const DatabaseOptions &o, const QString &nome, QString *erro)
{
    // A fresh name per call keeps the two threads on separate connections, as Qt needs one
    // connection per thread.
    const QString conexao = QUuid::createUuid().toString();
    {
        QSqlDatabase c = QSqlDatabase::addDatabase(
            o.engine == QLatin1String("sqlite") ? QStringLiteral("QSQLITE")
                                                : QStringLiteral("QPSQL"),
            conexao);
        const bool sqlite = o.engine == QLatin1String("sqlite");
        if (sqlite) {
            c.setDatabaseName(QDir(o.dataFolder).filePath(Database::fileName()));
            // A writer that finds the other one holding the lock waits up to 30 s instead of
            // failing at once.
            c.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=30000"));
        } else {
            // Drops the "dbname=" prefix: "dbname=x" becomes "x".
            c.setDatabaseName(o.server.mid(QStringLiteral("dbname=").size()));
        }
        if (!c.open()) {
            *erro = c.lastError().text();
            return;
        }
        QSqlQuery begin(c), trava(c), pedido(c), item(c), totais(c), conta(c), commit(c);
        // On SQLite BEGIN IMMEDIATE already takes the write lock, so this is a no-op there; on
        // PostgreSQL the advisory lock holds until the transaction ends, serializing the two
        // writers.
        trava.prepare(sqlite ? QStringLiteral("SELECT 1")
                             : QStringLiteral("SELECT pg_advisory_xact_lock(4242)"));
        // The order's number is MAX + 1 taken inside the locked transaction, so two terminals
        // cannot read the same maximum.
        pedido.prepare(QStringLiteral(
            "INSERT INTO tbcontrole (\"Data\", \"Nome\", \"Nº Controle\", \"MODELO\", \"Status\", "
            "\"Valor2\") VALUES ('2024-03-15', ?, (SELECT COALESCE(MAX(\"Nº Controle\"), 0) + 1 "
            "FROM tbcontrole), 'FINALIZADO', 'Pedido de Venda', 0) RETURNING rowid"));
        item.prepare(QStringLiteral("INSERT INTO tbitem (\"Link\", \"Codigo\", \"Conteúdo\", "
                                    "\"Punitario\", \"QTD\", \"Valor\") VALUES (?, ?, "
                                    "'PRODUTO', 4, 1, 4)"));
        totais.prepare(QStringLiteral("UPDATE tbcontrole SET \"Pago\" = 4, \"Valor\" = 4 "
                                      "WHERE \"Chave\" = ?"));
        conta.prepare(QStringLiteral(
            "INSERT INTO tbreceber (\"ChavePedido\", \"Codigo\", \"Nome\", \"Valordocumento\") "
            "SELECT \"Chave\", \"Nº Controle\", 'Pedido de Venda', 4 FROM tbcontrole "
            "WHERE \"Chave\" = ?"));
        // Stops at the first failed order.
        for (int i = 0; i < kPedidos && erro->isEmpty(); ++i) {
            bool ok = begin.exec(sqlite ? QStringLiteral("BEGIN IMMEDIATE")
                                        : QStringLiteral("BEGIN")) &&
                      trava.exec();
            pedido.addBindValue(nome);
            ok = ok && pedido.exec() && pedido.next();
            // A failed insert leaves the key null; the later statements are then not run.
            const QVariant chave = ok ? pedido.value(0) : QVariant();
            // Releases the insert's result so the prepared statement can run again on the next
            // order.
            pedido.finish();
            item.addBindValue(chave);
            item.addBindValue(productCode(7));
            totais.addBindValue(chave);
            conta.addBindValue(chave);
            // Short-circuits, so COMMIT runs only when every statement of the order succeeded.
            ok = ok && item.exec() && totais.exec() && conta.exec() &&
                 commit.exec(QStringLiteral("COMMIT"));
            // Every query's last error is joined, since only one of them failed.
            if (!ok)
                *erro = pedido.lastError().text() + item.lastError().text() +
                        totais.lastError().text() + conta.lastError().text() +
                        commit.lastError().text() + begin.lastError().text();
        }
    }
    // Removing the connection after its scope avoids Qt's warning about a connection still in use.
    QSqlDatabase::removeDatabase(conexao);
}

void BM_DoisTerminais_Floor(benchmark::State &state, const QString &engine)
{
    const DatabaseOptions o = lojaDe(engine);
    int rodada = 0;
    for (auto _ : state) {
        QString erroA, erroB;
        // Two increments per iteration: names 1 and 2, then 3 and 4.
        const QString a = QStringLiteral("BANCADA CRU %1").arg(++rodada);
        const QString b = QStringLiteral("BANCADA CRU %1").arg(++rodada);
        // The lambdas hold references to the names and error strings, which stay alive because
        // both threads are waited on below.
        QThread *ta = QThread::create([&] { vendeCru(o, a, &erroA); });
        QThread *tb = QThread::create([&] { vendeCru(o, b, &erroB); });
        ta->start();
        tb->start();
        ta->wait();
        tb->wait();
        delete ta;
        delete tb;
        // Either thread's error ends the benchmark with both texts joined.
        if (!erroA.isEmpty() || !erroB.isEmpty()) {
            state.SkipWithError(qPrintable(erroA + erroB));
            return;
        }
    }
    state.counters["pedidos_s"] = benchmark::Counter(2.0 * kPedidos * double(state.iterations()),
                                                     benchmark::Counter::kIsRate);
    Database db(o);
    conta(state, db, esperados(o, 2 * kPedidos * state.iterations()));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The terminal processes are started later and inherit this variable.
    qputenv("QT_QPA_PLATFORM", "offscreen"); // the terminals run without a screen
    benchmark::Initialize(&argc, argv);
    // The XXXXXX becomes a unique suffix; the folder and every store in it are removed when main
    // returns.
    QTemporaryDir work(QDir::temp().filePath(QStringLiteral("quilon-bench-terminais-XXXXXX")));
    g_work = &work;
    const QStringList engines = benchEngines();
    // "BM_DoisTerminais/postgresql" beside "BM_DoisTerminais_Floor/postgresql".
    for (const QString &engine : engines)
        for (auto [nome, corre] : {std::pair{"BM_DoisTerminais", &BM_DoisTerminais},
                                   std::pair{"BM_DoisTerminais_Floor", &BM_DoisTerminais_Floor}}) {
            // The name reads, for example, "BM_DoisTerminais/sqlite".
            const std::string n = (QLatin1String(nome) + '/' + engine).toStdString();
            // Two fixed iterations; real time is used because the work runs in child processes and
            // threads, not in this thread's CPU time.
            benchmark::RegisterBenchmark(n.c_str(),
                                         [corre, engine](benchmark::State &s) { corre(s, engine); })
                ->Iterations(2)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// A keystroke in the price query's name entry on a shop of 10,000 and of 100,000 products,
// through the real window with its events processed: the nearest row, the prefix filter and
// the grid shown, then the stock of the row found recomputed and stored by a click on it.
// The floor is the raw SQL of the same work: the products beginning with the letter read by
// their name index, the two stock sums of the first and its update.
#include "BenchDialogs.h"
#include "ShopData.h"

#include "AppContext.h"
#include "Database.h"
#include "Engine.h"
#include "Formats.h"
#include "ProductCodeReceiver.h"
#include "Schema.h"
#include "StoreError.h"
#include "TFormConsultaPreco.h"
#include "Table.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

#include <benchmark/benchmark.h>

#include <map>

namespace
{

struct Recebe : ProductCodeReceiver {
    void receiveProductCode(const QString &) override {}
};

struct Loja {
    Database db;
    BenchDialogs dialogs;
    FixedClock clock{QDateTime(QDate(2026, 3, 10), QTime(10, 0))};
    Session session;
    AppContext ctx{db, dialogs, clock, session, QString(), nullptr};
    Recebe venda;
    std::unique_ptr<TFormConsultaPreco> janela;
    QLineEdit *nome = nullptr;
    QTableView *grade = nullptr;

    explicit Loja(const QString &folder) : db(DatabaseOptions{QStringLiteral("sqlite"), folder})
    {
    }
};

Loja &loja(int produtos)
{
    static std::map<int, std::unique_ptr<Loja>> lojas;
    auto &l = lojas[produtos];
    if (!l) {
        const QString folder =
            QDir::temp().filePath(QStringLiteral("quilon-bench-consulta-%1").arg(produtos));
        QDir(folder).removeRecursively();
        l = std::make_unique<Loja>(folder);
        l->db.open();
        ShopSize size;
        size.products = produtos;
        generateShop(l->db, size);
        l->janela = std::make_unique<TFormConsultaPreco>(l->ctx, l->venda);
        if (!l->janela->abrir())
            qFatal("the query window did not open");
        l->janela->show();
        if (!QTest::qWaitForWindowActive(l->janela.get()))
            qFatal("the query window did not become active");
        l->nome = l->janela->findChild<QLineEdit *>(QStringLiteral("EditNome"));
        l->grade = l->janela->findChild<QTableView *>(QStringLiteral("DBGrid1"));
        QApplication::processEvents();
    }
    return *l;
}

// First letters of the generated goods, some shared by three of the twelve.
const QStringList kLetras{"C", "M", "T", "P", "F", "A", "L", "E"};

void BM_ConsultaPreco_Tecla(benchmark::State &state)
{
    Loja &l = loja(int(state.range(0)));
    int i = 0;
    qint64 linhas = 0;
    for (auto _ : state) {
        // The entry empty again: every product shown, as when the window opens.
        l.nome->clear();
        QApplication::processEvents();
        const QString letra = kLetras[i++ % kLetras.size()];
        QElapsedTimer relogio;
        relogio.start();
        QTest::keyClicks(l.nome, letra);
        QApplication::processEvents();
        const QRect primeira = l.grade->visualRect(l.grade->model()->index(0, 1));
        QTest::mouseClick(l.grade->viewport(), Qt::LeftButton, {}, primeira.center());
        QApplication::processEvents();
        state.SetIterationTime(double(relogio.nsecsElapsed()) / 1e9);
        linhas += l.janela->tabelaProduto().recordCount();
        if (!l.janela->tabelaProduto().value(QStringLiteral("Produto")).toString().startsWith(
                letra))
            state.SkipWithError("the grid is not on a product of that letter");
    }
    state.counters["linhas"] = benchmark::Counter(double(linhas), benchmark::Counter::kAvgIterations);
    state.counters["caixas"] = l.dialogs.boxes;
}
BENCHMARK(BM_ConsultaPreco_Tecla)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The same work in raw SQL: the rows of the letter in name order through the name's index,
// then the first one's entries and sales summed and its stock stored.
void BM_ConsultaPreco_Tecla_Floor(benchmark::State &state)
{
    Loja &l = loja(int(state.range(0)));
    QSqlDatabase c = l.db.connection();
    const QString chave = Engine::quote(sortKeyColumn(QStringLiteral("Produto")));
    const QString prefixo =
        QStringLiteral("SELECT rowid FROM tbproduto WHERE %1 >= ? AND %1 < ? AND "
                       "substr(\"Produto\", 1, 1) = ? ORDER BY %1, \"Produto\", rowid")
            .arg(chave);
    QSqlQuery entrada(c), saida(c), grava(c), codigo(c);
    entrada.prepare(QStringLiteral("SELECT SUM(\"Qtd\") FROM tbproduto WHERE \"Codigo\" = ?"));
    saida.prepare(QStringLiteral(
        "SELECT SUM(i.\"QTD\") FROM tbitem i JOIN tbcontrole c ON c.\"Chave\" = i.\"Link\" "
        "WHERE i.\"Codigo\" = ? AND c.\"Status\" = 'Pedido de Venda'"));
    grava.prepare(QStringLiteral("UPDATE tbproduto SET \"RidovidAtual\" = ? WHERE rowid = ?"));
    codigo.prepare(QStringLiteral("SELECT \"Codigo\" FROM tbproduto WHERE rowid = ?"));
    int i = 0;
    qint64 linhas = 0;
    for (auto _ : state) {
        const QString letra = kLetras[i++ % kLetras.size()];
        QElapsedTimer relogio;
        relogio.start();
        const QString baixo = ptFold(letra);
        const QString alto = QString(QChar(baixo.at(0).unicode() + 1));
        QVector<qint64> ids;
        l.db.engine().selectIntegers(c, prefixo, {baixo, alto, letra}, 1,
                                     [&ids](const qint64 *row) { ids.push_back(row[0]); });
        codigo.addBindValue(ids.first());
        codigo.exec();
        codigo.next();
        const QVariant cod = codigo.value(0);
        entrada.addBindValue(cod);
        saida.addBindValue(cod);
        if (!entrada.exec() || !entrada.next() || !saida.exec() || !saida.next())
            state.SkipWithError("sums failed");
        grava.addBindValue(entrada.value(0).toDouble() - saida.value(0).toDouble());
        grava.addBindValue(ids.first());
        if (!grava.exec())
            state.SkipWithError("update failed");
        state.SetIterationTime(double(relogio.nsecsElapsed()) / 1e9);
        linhas += ids.size();
    }
    state.counters["linhas"] = benchmark::Counter(double(linhas), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ConsultaPreco_Tecla_Floor)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Formats::installBrazilianLocale();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// A barcode scan in the sales window on a shop-size store: the product looked up, the item
// row stored and the order's totals recomputed and stored, on an order of 300 lines with a
// million item rows in the store.
#include "ShopData.h"

#include "AppContext.h"
#include "Database.h"
#include "Formats.h"
#include "Query.h"
#include "StoreError.h"
#include "TFormControle.h"
#include "Table.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

#include <benchmark/benchmark.h>

namespace
{

constexpr int kLinhas = 300;

// Boxes nobody answers: a benchmark runs alone.
class Silencio : public Dialogs
{
public:
    int caixas = 0;
    void message(const QString &, const QString &, Kind, QWidget *) override { ++caixas; }
    void showError(const QString &, QWidget *) override { ++caixas; }
    bool question(const QString &, const QString &, QWidget *) override
    {
        ++caixas;
        return false;
    }
    bool prompt(const QString &, const QString &, QString &, bool, QWidget *) override
    {
        ++caixas;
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
};

struct Loja {
    Database db;
    Silencio dialogs;
    FixedClock clock{QDateTime(QDate(2026, 3, 10), QTime(10, 0))};
    Session session;
    AppContext ctx{db, dialogs, clock, session, QString(), nullptr};
    std::unique_ptr<TFormControle> janela;
    QLineEdit *codigo = nullptr;
    QPushButton *remover = nullptr;

    explicit Loja(const QString &folder)
        : db(DatabaseOptions{QStringLiteral("sqlite"), folder})
    {
    }
};

// An open sale of 300 lines, the highest number, so that the window opens on it.
void pedidoDeTrezentasLinhas(Database &db)
{
    Transaction tx(db);
    QSqlQuery q(db.connection());
    q.exec(QStringLiteral("SELECT MAX(\"Nº Controle\") FROM tbcontrole"));
    q.next();
    const double numero = q.value(0).toDouble() + 1;
    q.prepare(QStringLiteral("INSERT INTO tbcontrole (Data, Nome, \"Nº Controle\", MODELO, Status, "
                             "Valor2, FormaDePagamento) VALUES ('2026-03-10', 'CLIENTE BANCADA', "
                             "?, 'EM ABERTO', 'Pedido de Venda', 0, 'DINHEIRO')"));
    q.addBindValue(numero);
    if (!q.exec())
        throw StoreError(QStringLiteral("pedido"));
    const qint64 chave = q.lastInsertId().toLongLong();
    q.prepare(
        QStringLiteral("INSERT INTO tbitem (Valor, \"Conteúdo\", Link, Punitario, QTD, Codigo) "
                       "VALUES (?, ?, ?, ?, 1, ?)"));
    for (int i = 0; i < kLinhas; ++i) {
        const double preco = 1 + (i % 97) / 4.0;
        q.addBindValue(preco);
        q.addBindValue(QStringLiteral("ITEM %1").arg(i));
        q.addBindValue(chave);
        q.addBindValue(preco);
        q.addBindValue(productCode(i % 1000));
        if (!q.exec())
            throw StoreError(QStringLiteral("item"));
    }
    tx.commit();
}

Loja &loja()
{
    static Loja *l = [] {
        const QString folder = QDir::temp().filePath(QStringLiteral("quilon-bench-sales"));
        QDir(folder).removeRecursively();
        auto *nova = new Loja(folder);
        nova->db.open();
        generateShop(nova->db);
        pedidoDeTrezentasLinhas(nova->db);
        nova->janela = std::make_unique<TFormControle>(nova->ctx);
        nova->janela->show();
        if (!QTest::qWaitForWindowActive(nova->janela.get()))
            qFatal("the sales window did not become active");
        nova->codigo = nova->janela->findChild<QLineEdit *>(QStringLiteral("EditCodigoBarra"));
        nova->remover = nova->janela->findChild<QPushButton *>(QStringLiteral("BtnRemoverProduto"));
        nova->codigo->setFocus();
        QApplication::processEvents();
        return nova;
    }();
    return *l;
}

QString codigoDeProduto(int i)
{
    return QString::number(productCode(i % 10000), 'f', 0);
}

void confere(benchmark::State &state, Loja &l)
{
    state.counters["linhas"] = l.janela->tabelaItem().recordCount();
    state.counters["caixas"] = l.dialogs.caixas;
    if (l.janela->tabelaItem().recordCount() != kLinhas)
        state.SkipWithError("the order did not keep its 300 lines");
}

// What the cashier waits for after the reader's Enter: look-up, item stored, totals stored.
void BM_LeituraEnter(benchmark::State &state)
{
    Loja &l = loja();
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        l.codigo->setText(codigoDeProduto(++i * 31));
        state.ResumeTiming();
        QTest::keyClick(l.codigo, Qt::Key_Return);
        state.PauseTiming();
        l.remover->click(); // back to 300 lines
        state.ResumeTiming();
    }
    confere(state, l);
}
BENCHMARK(BM_LeituraEnter)->Unit(benchmark::kMillisecond);

// The whole scan as the reader types it: thirteen digits, each of which recomputes the totals,
// then Enter.
void BM_LeituraCompleta(benchmark::State &state)
{
    Loja &l = loja();
    int i = 0;
    for (auto _ : state) {
        QTest::keyClicks(l.codigo, codigoDeProduto(++i * 17));
        QTest::keyClick(l.codigo, Qt::Key_Return);
        state.PauseTiming();
        l.remover->click();
        state.ResumeTiming();
    }
    confere(state, l);
}
BENCHMARK(BM_LeituraCompleta)->Unit(benchmark::kMillisecond);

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

// Two terminals at once on one store, each a process of its own running the sales window's
// order document: no number is stored twice, no operator sees an error, and every finished
// sale has exactly one receivable, also when both terminals finish the same orders. The
// terminals take the store the test's own store was opened with (engine, folder, server).
#include "Database.h"
#include "PedidoVenda.h"
#include "Table.h"
#include "TempStore.h"

#include <QDate>
#include <QProcess>
#include <QTest>

namespace
{

const double kProduto = 7891000100103.0;

class Terminal
{
public:
    Terminal(const DatabaseOptions &o, const QStringList &args)
    {
        QStringList all{QStringLiteral("--motor"),   o.engine,
                        QStringLiteral("--dados"),   o.dataFolder,
                        QStringLiteral("--produto"), QString::number(kProduto, 'f', 0)};
        if (!o.server.isEmpty())
            all << QStringLiteral("--servidor") << o.server;
        m_process.start(QStringLiteral(QUILON_TERMINAL), all + args);
    }
    // The boxes the operator saw, once the terminal is done; empty with a note on failure.
    QStringList caixas(QString &falha)
    {
        if (!m_process.waitForFinished(240000) || m_process.exitCode() != 0) {
            falha = QStringLiteral("o terminal não terminou bem: ") +
                    QString::fromUtf8(m_process.readAllStandardError());
            return {};
        }
        const QStringList linhas = QString::fromUtf8(m_process.readAllStandardOutput())
                                       .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (linhas.isEmpty() || !linhas.last().startsWith(QLatin1String("caixas "))) {
            falha = QStringLiteral("o terminal não deu seu relatório");
            return {};
        }
        return linhas.mid(0, linhas.size() - 1);
    }

private:
    QProcess m_process;
};

int contaDe(TempStore &s, const char *sql)
{
    return s.scalar(QString::fromUtf8(sql)).toInt();
}

} // namespace

class TestDoisTerminais : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void quinhentosPedidosEmCadaTerminal();
    void osDoisFinalizamOsMesmosPedidos();
};

void TestDoisTerminais::quinhentosPedidosEmCadaTerminal()
{
    TempStore s;
    s.insert(QStringLiteral("TbProduto"), {{QStringLiteral("Codigo"), kProduto},
                                           {QStringLiteral("Produto"), QStringLiteral("CABO")},
                                           {QStringLiteral("VrVenda"), 4.0}});
    const DatabaseOptions o = s.db().options();
    Terminal a(o, {QStringLiteral("--pedidos"), QStringLiteral("500"), QStringLiteral("--nome"),
                   QStringLiteral("TERMINAL A")});
    Terminal b(o, {QStringLiteral("--pedidos"), QStringLiteral("500"), QStringLiteral("--nome"),
                   QStringLiteral("TERMINAL B")});
    QString falha;
    const QStringList caixas = a.caixas(falha) + b.caixas(falha);
    QVERIFY2(falha.isEmpty(), qPrintable(falha));
    QVERIFY2(caixas.isEmpty(), qPrintable(caixas.mid(0, 10).join(QLatin1Char('\n'))));

    QCOMPARE(contaDe(s, "SELECT count(*) FROM tbcontrole"), 1000);
    QCOMPARE(contaDe(s, "SELECT count(DISTINCT [Nº Controle]) FROM tbcontrole"), 1000);
    QCOMPARE(contaDe(s, "SELECT max([Nº Controle]) FROM tbcontrole"), 1000);
    QCOMPARE(contaDe(s, "SELECT count(*) FROM tbcontrole WHERE MODELO = 'FINALIZADO'"), 1000);
    QCOMPARE(contaDe(s, "SELECT count(*) FROM tbcontrole c WHERE (SELECT count(*) FROM "
                        "tbreceber r WHERE r.ChavePedido = c.Chave) <> 1"),
             0);
    QCOMPARE(contaDe(s, "SELECT count(*) FROM tbreceber"), 1000);
    // Each receivable carries its own order's number and total.
    QCOMPARE(contaDe(s, "SELECT count(*) FROM tbreceber r, tbcontrole c WHERE r.ChavePedido = "
                        "c.Chave AND r.Codigo = c.[Nº Controle] AND r.Valordocumento = 4"),
             1000);
}

void TestDoisTerminais::osDoisFinalizamOsMesmosPedidos()
{
    TempStore s;
    s.insert(QStringLiteral("TbProduto"), {{QStringLiteral("Codigo"), kProduto},
                                           {QStringLiteral("Produto"), QStringLiteral("CABO")},
                                           {QStringLiteral("VrVenda"), 4.0}});
    {
        // 200 open sales of one line each, made as the sales window makes them.
        PedidoVenda pedido(s.db());
        pedido.abre();
        for (int i = 0; i < 200; ++i) {
            pedido.novo(QDate(2024, 3, 15));
            pedido.escreve(QStringLiteral("Status"), PedidoVenda::Venda);
            pedido.escreve(QStringLiteral("Nome"), QStringLiteral("CLIENTE %1").arg(i));
            QVERIFY(pedido.produtos().locate(QStringLiteral("Codigo"), kProduto));
            pedido.incluiItem(QStringLiteral("4,00"), QStringLiteral("01"));
        }
    }
    const DatabaseOptions o = s.db().options();
    Terminal a(o, {QStringLiteral("--finaliza-abertos")});
    Terminal b(o, {QStringLiteral("--finaliza-abertos")});
    QString falha;
    const QStringList caixas = a.caixas(falha) + b.caixas(falha);
    QVERIFY2(falha.isEmpty(), qPrintable(falha));
    // The terminal that comes second to an order hears it was done, never an error.
    for (const QString &c : caixas)
        QVERIFY2(c.startsWith(QStringLiteral("caixa message: Já finalizado!")) ||
                     c.startsWith(QLatin1String("caixa message: Essa Venda ja foi inclusa")),
                 qPrintable(c));
    QCOMPARE(contaDe(s, "SELECT count(*) FROM tbcontrole WHERE MODELO = 'FINALIZADO'"), 200);
    QCOMPARE(contaDe(s, "SELECT count(*) FROM tbreceber"), 200);
    QCOMPARE(contaDe(s, "SELECT count(DISTINCT ChavePedido) FROM tbreceber"), 200);
}

QTEST_GUILESS_MAIN(TestDoisTerminais)
#include "test_doisterminais.moc"

#include "Query.h"
#include "StoreError.h"
#include "Table.h"
#include "TempStore.h"

#include <QDate>
#include <QTest>

class TestQuery : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void selects_data();
    void selects();
    void namedParametersAndDates();
    void resultTypes();
    void execTouchesViews();
    void errors();
    void reuseAndBlankValues();

private:
    std::unique_ptr<TempStore> m_store;
};

void TestQuery::initTestCase()
{
    m_store = std::make_unique<TempStore>();
    TempStore &s = *m_store;
    const qint64 a = s.insert(QStringLiteral("tbControle.DB"), {{QStringLiteral("Nº Controle"), 1}, {QStringLiteral("Status"), QStringLiteral("Pedido de Venda")}, {QStringLiteral("Enviado"), QStringLiteral("ANA")}, {QStringLiteral("Data"), QDate(2026, 1, 5)}, {QStringLiteral("Valor"), 30}});
    const qint64 b = s.insert(QStringLiteral("tbControle.DB"), {{QStringLiteral("Nº Controle"), 2}, {QStringLiteral("Status"), QStringLiteral("Orçamento")}, {QStringLiteral("Enviado"), QStringLiteral("BIA")}, {QStringLiteral("Data"), QDate(2026, 2, 5)}, {QStringLiteral("Valor"), 12.5}});
    const qint64 c = s.insert(QStringLiteral("tbControle.DB"), {{QStringLiteral("Nº Controle"), 3}, {QStringLiteral("Status"), QStringLiteral("Pedido de Venda")}, {QStringLiteral("Enviado"), QStringLiteral("ANA")}, {QStringLiteral("Data"), QDate(2026, 3, 5)}, {QStringLiteral("Valor"), 0.1}});
    for (auto [link, code, qtd, name] : {std::tuple{a, 10, 2.0, "CABO"}, {a, 20, 1.0, "MOUSE"}, {b, 10, 5.0, "CABO"}, {c, 10, 3.0, "CABO"}})
        s.insert(QStringLiteral("tbItem.db"), {{QStringLiteral("Link"), link}, {QStringLiteral("Codigo"), code}, {QStringLiteral("QTD"), qtd}, {QStringLiteral("Conteúdo"), QString::fromUtf8(name)}});
}

void TestQuery::selects_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariantList>("expected");
    QTest::newRow("alias and sum") << "select SUM(QTD) as Soma from tbitem" << "soma" << QVariantList{11.0};
    QTest::newRow("count") << "SELECT COUNT(*) AS N FROM \"tbControle.DB\"" << "N" << QVariantList{3};
    QTest::newRow("max odd field") << "select max([Nº Controle]) as M from TbControle" << "M" << QVariantList{3.0};
    QTest::newRow("bare .DB name") << "select Nome from tbControle.DB where [Nº Controle] = 1" << "Nome" << QVariantList{QVariant()};
    QTest::newRow("join in where") << "select i.Codigo, sum(i.qtd) as Soma from tbitem i, tbcontrole c where c.chave = i.link and c.status = 'Pedido de Venda' group by i.Codigo order by i.Codigo" << "Soma" << QVariantList{5.0, 1.0};
    QTest::newRow("double-quoted string") << "select Enviado from tbcontrole where Status = \"Orçamento\"" << "Enviado" << QVariantList{QStringLiteral("BIA")};
    QTest::newRow("order desc") << "select [nº controle] as n from tbcontrole order by [Nº Controle] desc" << "n" << QVariantList{3.0, 2.0, 1.0};
    QTest::newRow("like") << "select Conteúdo from tbitem where CONTEÚDO like 'MOU%'" << "conteúdo" << QVariantList{QStringLiteral("MOUSE")};
    QTest::newRow("group by salesperson") << "select Enviado, sum(Valor) as Total from tbcontrole where Status = 'Pedido de Venda' group by Enviado" << "Total" << QVariantList{30.1};
}

void TestQuery::selects()
{
    QFETCH(QString, sql);
    QFETCH(QString, column);
    QFETCH(QVariantList, expected);
    Query q(m_store->db(), sql);
    q.open();
    QCOMPARE(q.recordCount(), expected.size());
    int i = 0;
    for (q.first(); !q.eof(); q.next(), ++i) {
        const QVariant v = q.value(column);
        if (expected[i].isNull())
            QVERIFY(v.isNull());
        else if (expected[i].typeId() == QMetaType::Double)
            QCOMPARE(Money::fromVariant(v), Money::fromVariant(expected[i]));
        else
            QCOMPARE(v.toString(), expected[i].toString());
    }
}

void TestQuery::namedParametersAndDates()
{
    Query q(m_store->db(), QStringLiteral("select [Nº Controle] from tbcontrole where Data between :ini and :fim and Enviado = :vNome order by Data"));
    q.bind(QStringLiteral("ini"), QDate(2026, 1, 1));
    q.bind(QStringLiteral(":fim"), QDate(2026, 3, 5));
    q.bind(QStringLiteral("vNome"), QStringLiteral("ANA"));
    q.open();
    QCOMPARE(q.recordCount(), 2);
    q.last();
    QCOMPARE(q.value(QStringLiteral("Nº Controle")).toInt(), 3);
    // A typed value with quotes stays a value.
    q.bind(QStringLiteral("vNome"), QStringLiteral("ANA' OR '1'='1"));
    q.open();
    QCOMPARE(q.recordCount(), 0);
}

void TestQuery::resultTypes()
{
    Query q(m_store->db(), QStringLiteral("select Data, Valor from tbcontrole order by data"));
    q.open();
    QCOMPARE(q.value(QStringLiteral("Data")).toDate(), QDate(2026, 1, 5));
    QCOMPARE(q.fieldDef(QStringLiteral("data"))->type, FieldType::Date);
    q.last();
    QCOMPARE(q.money(QStringLiteral("Valor")), Money::fromUnits(1000));
}

void TestQuery::execTouchesViews()
{
    TempStore s;
    s.insert(QStringLiteral("tbCliente.DB"), {{QStringLiteral("Nome"), QStringLiteral("ANA")}});
    Table t(s.db(), QStringLiteral("tbCliente.DB"));
    t.open();
    QCOMPARE(t.value(QStringLiteral("Nome")).toString(), QStringLiteral("ANA"));
    Query u(s.db(), QStringLiteral("update tbcliente set Nome = :n"));
    u.bind(QStringLiteral("n"), QStringLiteral("BIA"));
    QCOMPARE(u.exec(), 1);
    QCOMPARE(t.value(QStringLiteral("Nome")).toString(), QStringLiteral("BIA"));
}

void TestQuery::errors()
{
    Query bad(m_store->db(), QStringLiteral("select from where"));
    QVERIFY_THROWS_EXCEPTION(StoreError, bad.open());
    Query q(m_store->db(), QStringLiteral("select Nome from tbcontrole"));
    q.open();
    QVERIFY_THROWS_EXCEPTION(StoreError, q.value(QStringLiteral("Valor")));
}

void TestQuery::reuseAndBlankValues()
{
    TempStore s;
    Query q(s.db(), QStringLiteral("insert into tbcliente (Nome, Codigo) values (:n, 1)"));
    q.bind(QStringLiteral("n"), QString());
    q.exec();
    q.setSql(QStringLiteral("select count(*) as n from tbcliente where Nome is null"));
    q.open();   // the earlier parameter is gone with the earlier statement
    QCOMPARE(q.value(QStringLiteral("n")).toInt(), 1);
    s.insert(QStringLiteral("tbControle.DB"), {{QStringLiteral("MODELO"), QStringLiteral("Nome")}});
    q.setSql(QStringLiteral("select count(*) as n from tbcontrole where MODELO = \"Nome\""));
    q.open();
    QCOMPARE(q.value(QStringLiteral("n")).toInt(), 1);
}

QTEST_GUILESS_MAIN(TestQuery)
#include "test_query.moc"

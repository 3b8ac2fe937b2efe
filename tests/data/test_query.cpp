/*
 * Tests Query, which runs SQL written in the style of the old tables against the store. The cases
 * cover table names given with or without ".DB" and in any case, bracketed field names with
 * accents, double-quoted strings, and named parameters written with or without the colon. Further
 * cases cover text bound to date fields, Query::rewrite's output, and text sort order.
 * initTestCase fills one shared store with three tbControle orders and four tbItem lines, used by
 * the read-only cases. Cases that write or need other rows build their own TempStore.
 */
#include "Query.h"
#include "StoreError.h"
#include "Table.h"
#include "TempStore.h"

#include <QDate>
#include <QTime>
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
    void datesBoundAsText_data();
    void datesBoundAsText();
    void textBindsOfOtherFieldsStayText();
    void functionNamesAreLeftAlone_data();
    void functionNamesAreLeftAlone();
    void textOrdersAsTheViews_data();
    void textOrdersAsTheViews();

private:
    // The shared store from initTestCase, kept for the whole run.
    std::unique_ptr<TempStore> m_store;
};

void TestQuery::initTestCase()
{
    m_store = std::make_unique<TempStore>();
    TempStore &s = *m_store;
    const qint64 a = s.insert(QStringLiteral("tbControle.DB"),
                              {{QStringLiteral("Nº Controle"), 1},
                               {QStringLiteral("Status"), QStringLiteral("Pedido de Venda")},
                               {QStringLiteral("Enviado"), QStringLiteral("ANA")},
                               {QStringLiteral("Data"), QDate(2026, 1, 5)},
                               {QStringLiteral("Valor"), 30},
                               {QStringLiteral("Horadaentrega"), QTime(14, 30)}});
    // Order 2 is the only quote. Order 1 alone has a delivery time.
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
    // 2 + 1 + 5 + 3 = 11. The column is asked for as "soma", so result names are matched without
    // case.
    QTest::newRow("alias and sum") << "select SUM(QTD) as Soma from tbitem" << "soma" << QVariantList{11.0};
    QTest::newRow("count") << "SELECT COUNT(*) AS N FROM \"tbControle.DB\"" << "N" << QVariantList{3};
    QTest::newRow("max odd field") << "select max([Nº Controle]) as M from TbControle" << "M" << QVariantList{3.0};
    // The column exists but these rows hold no value in it, so a null is expected.
    QTest::newRow("bare .DB name") << "select Nome from tbControle.DB where [Nº Controle] = 1" << "Nome" << QVariantList{QVariant()};
    // Orders 1 and 3 are sales: code 10 sums 2 + 3 = 5, code 20 sums 1, listed by code.
    QTest::newRow("join in where") << "select i.Codigo, sum(i.qtd) as Soma from tbitem i, tbcontrole c where c.chave = i.link and c.status = 'Pedido de Venda' group by i.Codigo order by i.Codigo" << "Soma" << QVariantList{5.0, 1.0};
    QTest::newRow("double-quoted string") << "select Enviado from tbcontrole where Status = \"Orçamento\"" << "Enviado" << QVariantList{QStringLiteral("BIA")};
    QTest::newRow("order desc") << "select [nº controle] as n from tbcontrole order by [Nº Controle] desc" << "n" << QVariantList{3.0, 2.0, 1.0};
    QTest::newRow("like") << "select Conteúdo from tbitem where CONTEÚDO like 'MOU%'" << "conteúdo" << QVariantList{QStringLiteral("MOUSE")};
    // ANA's two sales: 30 + 0.1 = 30.1.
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
        // Null expected means the value must be null. Doubles are compared as Money, so
        // floating-point rounding such as 30.1 cannot fail the check. Anything else is compared as
        // text.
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
    // Names are accepted with or without the leading colon.
    q.bind(QStringLiteral(":fim"), QDate(2026, 3, 5));
    q.bind(QStringLiteral("vNome"), QStringLiteral("ANA"));
    q.open();
    // ANA's orders of 5 January and 5 March, the end date included.
    QCOMPARE(q.recordCount(), 2);
    q.last();
    QCOMPARE(q.value(QStringLiteral("Nº Controle")).toInt(), 3);
    // A typed value with quotes stays a value.
    q.bind(QStringLiteral("vNome"), QStringLiteral("ANA' OR '1'='1"));
    // Rebound and reopened: the quote characters arrive as part of the value, so no name matches.
    q.open();
    QCOMPARE(q.recordCount(), 0);
}

void TestQuery::resultTypes()
{
    Query q(m_store->db(), QStringLiteral("select Data, Valor from tbcontrole order by data"));
    q.open();
    QCOMPARE(q.value(QStringLiteral("Data")).toDate(), QDate(2026, 1, 5));
    // Field lookup ignores case and reports the column as a date.
    QCOMPARE(q.fieldDef(QStringLiteral("data"))->type, FieldType::Date);
    q.last();
    // The last row by date has Valor 0.1, which the test expects to equal 1000 money units.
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
    // exec returns the number of rows changed, and the Table already open sees the new name
    // without being reopened.
    QCOMPARE(u.exec(), 1);
    QCOMPARE(t.value(QStringLiteral("Nome")).toString(), QStringLiteral("BIA"));
}

void TestQuery::errors()
{
    Query bad(m_store->db(), QStringLiteral("select from where"));
    QVERIFY_THROWS_EXCEPTION(StoreError, bad.open());
    Query q(m_store->db(), QStringLiteral("select Nome from tbcontrole"));
    q.open();
    // Valor exists in the table but not in this result, so reading it throws.
    QVERIFY_THROWS_EXCEPTION(StoreError, q.value(QStringLiteral("Valor")));
}

void TestQuery::reuseAndBlankValues()
{
    TempStore s;
    Query q(s.db(), QStringLiteral("insert into tbcliente (Nome, Codigo) values (:n, 1)"));
    // An empty QString is stored as null, as the count that follows shows.
    q.bind(QStringLiteral("n"), QString());
    q.exec();
    q.setSql(QStringLiteral("select count(*) as n from tbcliente where Nome is null"));
    q.open();   // the earlier parameter is gone with the earlier statement
    QCOMPARE(q.value(QStringLiteral("n")).toInt(), 1);
    s.insert(QStringLiteral("tbControle.DB"), {{QStringLiteral("MODELO"), QStringLiteral("Nome")}});
    // "Nome" in double quotes is a string literal here, not the Nome column. It matches the row
    // whose MODELO holds that text.
    q.setSql(QStringLiteral("select count(*) as n from tbcontrole where MODELO = \"Nome\""));
    q.open();
    QCOMPARE(q.value(QStringLiteral("n")).toInt(), 1);
}

void TestQuery::datesBoundAsText_data()
{
    // Orders dated 05/01/2026, 05/02/2026 and 05/03/2026; the first delivers at 14:30.
    QTest::addColumn<QString>("where");
    QTest::addColumn<QVariantMap>("binds");
    QTest::addColumn<int>("count");
    // Day comes first, so 05/01/2026 is 5 January, order 1.
    QTest::newRow("equal") << "Data = :d" << QVariantMap{{"d", "05/01/2026"}} << 1;
    QTest::newRow("without zeros") << "Data = :d" << QVariantMap{{"d", "5/2/2026"}} << 1;
    QTest::newRow("ISO") << "Data = :d" << QVariantMap{{"d", "2026-03-05"}} << 1;
    // 5 February and later: orders 2 and 3.
    QTest::newRow("parameter first") << ":d <= Data" << QVariantMap{{"d", "05/02/2026"}} << 2;
    QTest::newRow("not equal") << "Data <> :d" << QVariantMap{{"d", "05/01/2026"}} << 2;
    QTest::newRow("between") << "Data between :a and :b"
                             << QVariantMap{{"a", "01/01/2026"}, {"b", "05/02/2026"}} << 2;
    QTest::newRow("not between") << "Data not between :a and :b"
                                 << QVariantMap{{"a", "01/01/2026"}, {"b", "05/02/2026"}} << 1;
    QTest::newRow("in a list") << "Data in (:a, :b)"
                               << QVariantMap{{"a", "05/01/2026"}, {"b", "05/03/2026"}} << 2;
    QTest::newRow("qualified field") << "c.Data > :d" << QVariantMap{{"d", "05/02/2026"}} << 1;
    // ANA's orders on or after 6 January: only order 3.
    QTest::newRow("with another condition") << "Enviado = :v and Data >= :d"
                                            << QVariantMap{{"v", "ANA"}, {"d", "06/01/2026"}} << 1;
    // A time bound as text matches order 1's 14:30.
    QTest::newRow("time") << "Horadaentrega = :h" << QVariantMap{{"h", "14:30"}} << 1;
}

void TestQuery::datesBoundAsText()
{
    QFETCH(QString, where);
    QFETCH(QVariantMap, binds);
    QFETCH(int, count);
    Query q(m_store->db(),
            QStringLiteral("select count(*) as n from tbcontrole c where ") + where);
    for (auto it = binds.begin(); it != binds.end(); ++it)
        q.bind(it.key(), it.value());
    q.open();
    QCOMPARE(q.value(QStringLiteral("n")).toInt(), count);
}

void TestQuery::textBindsOfOtherFieldsStayText()
{
    TempStore s;
    // Stored through a column list, changed through SET: the date fields hold dates.
    Query ins(s.db(), QStringLiteral("insert into tbreceber (Codigo, DataVencimento, Nome) "
                                     "values (:c, :venc, :nome)"));
    ins.bind(QStringLiteral("c"), 1);
    ins.bind(QStringLiteral("venc"), QStringLiteral("05/03/2024"));
    // The same text bound to a text column is stored unchanged.
    ins.bind(QStringLiteral("nome"), QStringLiteral("05/03/2024"));   // text stays text
    ins.exec();
    Query upd(s.db(), QStringLiteral("update tbreceber set DataPagamento = :p where Codigo = :c"));
    upd.bind(QStringLiteral("p"), QStringLiteral("06/03/2024"));
    upd.bind(QStringLiteral("c"), 1);
    QCOMPARE(upd.exec(), 1);
    Table t(s.db(), QStringLiteral("tbreceber.DB"));
    t.open();
    QCOMPARE(t.value(QStringLiteral("DataVencimento")).toDate(), QDate(2024, 3, 5));
    QCOMPARE(t.value(QStringLiteral("DataPagamento")).toDate(), QDate(2024, 3, 6));
    QCOMPARE(t.value(QStringLiteral("Nome")).toString(), QStringLiteral("05/03/2024"));
    // A text field that holds a date as text is compared as text.
    s.insert(QStringLiteral("cadastro.DB"),
             {{QStringLiteral("Dia mes"), QStringLiteral("05/03/2024")}});
    // Dia mes is a text field, so the bound text is compared as text and not turned into a date.
    QCOMPARE(s.scalar(QStringLiteral("select count(*) from cadastro where [Dia mes] = :d"),
                      {{QStringLiteral("d"), QStringLiteral("05/03/2024")}}).toInt(), 1);
    // A date that does not exist is refused, not compared.
    Query bad(s.db(), QStringLiteral("select count(*) from tbreceber where DataVencimento = :d"));
    // February has no 31st, so open throws instead of comparing.
    bad.bind(QStringLiteral("d"), QStringLiteral("31/02/2024"));
    QVERIFY_THROWS_EXCEPTION(StoreError, bad.open());
}

void TestQuery::functionNamesAreLeftAlone_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<double>("value");
    // Only added when the store is not on a server.
    if (!TempStore::onServer()) // total() is SQLite's own
        QTest::newRow("total, named like a field")
            << "select total(QTD) as s from tbitem"
            << "select total(\"QTD\") as s from \"tbitem\"" << 11.0;
    QTest::newRow("sum of a quoted field") << "select sum(\"QTD\") as s from tbItem.db"
                                           << "select sum(\"QTD\") as s from \"tbitem\"" << 11.0;
    QTest::newRow("count") << "select count(*) as s from tbitem"
                           << "select count(*) as s from \"tbitem\"" << 4.0;
    // No row has a Total, so the sum is null and reads as 0.
    QTest::newRow("the field itself")
        << "select sum(Total) as s from tbitem where Total is null"
        << "select sum(\"Total\") as s from \"tbitem\" where \"Total\" is null" << 0.0;
    QTest::newRow("max of a field") << "select max(Codigo) as s from tbitem"
                                    << "select max(\"Codigo\") as s from \"tbitem\"" << 20.0;
}

void TestQuery::functionNamesAreLeftAlone()
{
    QFETCH(QString, sql);
    QFETCH(QString, sent);
    QFETCH(double, value);
    QCOMPARE(Query::rewrite(sql), sent);
    Query q(m_store->db(), sql);
    q.open();
    QCOMPARE(q.value(QStringLiteral("s")).toDouble(), value);
    // The column list after a table name is not a call.
    QCOMPARE(Query::rewrite(QStringLiteral("insert into tbitem(QTD) values (1)")),
             QStringLiteral("insert into \"tbitem\"(\"QTD\") values (1)"));
    // A table with a field of its own name: where a table goes, the table (a server keeps
    // the case of a quoted name).
    QCOMPARE(Query::rewrite(QStringLiteral("select Empresa from Empresa")),
             QStringLiteral("select \"Empresa\" from \"empresa\""));
    QCOMPARE(Query::rewrite(QStringLiteral("update Logo set Logo = null")),
             QStringLiteral("update \"logo\" set \"Logo\" = null"));
}

void TestQuery::textOrdersAsTheViews_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("expected");
    // Case and accents are ignored first, so "bruno" falls between "ávila" and "Érico". Where two
    // names differ only in those, the capital or unaccented one comes first, as in "Avila" before
    // "ávila".
    const QStringList order = {"ALICE", "Álvaro", "Avila", "ávila", "bruno", "Érico", "Zuleica"};
    QStringList reversed = order;
    std::reverse(reversed.begin(), reversed.end());
    QTest::newRow("indexed field") << "select Nome from tbcliente order by Nome" << order;
    QTest::newRow("descending") << "select Nome from tbcliente order by Nome desc" << reversed;
    QTest::newRow("qualified") << "select c.Nome from tbcliente c order by c.Nome asc" << order;
    // Cidade holds the same names and is renamed Nome, so the same order is expected from a field
    // without an index.
    QTest::newRow("field not indexed")
        << "select Cidade as Nome from tbcliente order by Cidade, Codigo" << order;
    QTest::newRow("with a limit") << "select Nome from tbcliente order by Nome limit 2"
                                  << order.mid(0, 2);
    // The inner query keeps the first three, ALICE, Álvaro and Avila, and the outer query reverses
    // them.
    QTest::newRow("in a subquery") << "select Nome from (select Nome from tbcliente order by Nome "
                                      "limit 3) as t order by Nome desc"
                                   << QStringList({"Avila", "Álvaro", "ALICE"});
}

void TestQuery::textOrdersAsTheViews()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, expected);
    TempStore s;
    int code = 0;
    // Inserted out of order, with Codigo counting up from 1 in insertion order.
    for (const char *n : {"Zuleica", "ávila", "bruno", "Álvaro", "Érico", "ALICE", "Avila"})
        s.insert(QStringLiteral("tbCliente.DB"), {{QStringLiteral("Nome"), QString::fromUtf8(n)},
                                                  {QStringLiteral("Cidade"), QString::fromUtf8(n)},
                                                  {QStringLiteral("Codigo"), ++code}});
    Query q(s.db(), sql);
    q.open();
    QStringList got;
    for (q.first(); !q.eof(); q.next())
        got << q.value(QStringLiteral("Nome")).toString();
    QCOMPARE(got, expected);
    // The result has one column named Nome, also when it was selected as c.Nome or as an alias.
    QCOMPARE(q.fieldNames(), QStringList({"Nome"}));
}

QTEST_GUILESS_MAIN(TestQuery)
#include "test_query.moc"

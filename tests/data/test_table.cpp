/*
 * Exercises the Table view over a store that TempStore builds fresh for each test. The tests cover
 * table and field names resolved without regard to case, cursor movement with its bof/eof flags,
 * index order with case- and accent-blind text keys, searches and ranges, and the rule that any
 * move posts a pending edit or insert. Each test inserts rows through the TempStore, opens Table
 * views on its connection, drives them, and checks both what the view returns and what a raw SQL
 * query sees. Refusals arrive as StoreError, and the tests check that a refused post keeps the
 * view in its edit state with typed values intact.
 */
#include "StoreError.h"
#include "Table.h"
#include "TempStore.h"

#include <QDate>
#include <QSignalSpy>
#include <QTest>

// QtTest runs each private slot below as one test, in declaration order; a slot whose name ends in
// _data supplies the rows that its namesake runs once each, fetched with QFETCH.
class TestTable : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void namesResolveWithoutCase_data();
    void namesResolveWithoutCase();
    void everyTableIsCreated();
    void oddFieldNamesReadWriteAndIndex();
    void navigationAndFlags();
    void bookmarks();
    void indexOrderAndPortugueseSort();
    void findKeyAndNearest();
    void rangeIncludesBothEnds();
    void locateOptions();
    void postOnMoveAndDropWhenUnchanged();
    void editOnEmptyStartsInsert();
    void typedTextStoredAsShown_data();
    void typedTextStoredAsShown();
    void checksRunOnEveryPost();
    void readOnlyStoreSaysSo();
    void refusedPostsStayInEdit_data();
    void refusedPostsStayInEdit();
    void blankValues();
    void memoGraphicAndTime();
    void masterDetail();
    void calculatedFields();
    void nextCode();
    void eventsAndAbortingHooks();
    void closeAllConnections();
    void otherViewsSeeWrites();
    void loopThatEditsRowsOutOfTheView();
    void detailOfAMasterBeingTyped();
    void detailPostedBeforeMasterMoves();
    void editKeepsOtherViewsChanges();
    void postOnARowDeletedElsewhere();
    void rollbackResyncsViews();
    void failingNewRecordHookLeavesBrowse();
    void compositeRange();
    void textKeysInPortugueseOrder_data();
    void textKeysInPortugueseOrder();
    void postedRowsTakeTheirPlaceInOrder();
};

// Each row pairs one spelling of a table name with the SQL name it must resolve to. Case differs
// between rows, and any ".DB" or ".db" suffix is absent from the expected name.
void TestTable::namesResolveWithoutCase_data()
{
    QTest::addColumn<QString>("spelling");
    QTest::addColumn<QString>("sqlName");
    QTest::newRow("file name") << "tbControle.DB" << "tbcontrole";
    QTest::newRow("lower") << "tbcontrole" << "tbcontrole";
    QTest::newRow("capitalised") << "Tbcontrole" << "tbcontrole";
    QTest::newRow("mixed") << "TbControle" << "tbcontrole";
    QTest::newRow("lower extension") << "tbitem.db" << "tbitem";
    QTest::newRow("users") << "usuarios.db" << "usuarios";
}

void TestTable::namesResolveWithoutCase()
{
    QFETCH(QString, spelling);
    QFETCH(QString, sqlName);
    // Resolution goes through the shared Schema singleton, so this part needs no store; a null
    // result fails the test before sqlName is read.
    const TableDef *t = Schema::instance().table(spelling);
    QVERIFY(t);
    QCOMPARE(t->sqlName, sqlName);

    // Only tbcontrole gets a row, so the view checks below run just for the spellings that resolve
    // to it; the tbitem and usuarios rows only test the schema lookup.
    TempStore s;
    s.insert(QStringLiteral("tbControle.DB"), {{QStringLiteral("Nome"), QStringLiteral("ANA")}});
    if (sqlName == QLatin1String("tbcontrole")) {
        Table view(s.db(), spelling);
        view.open();
        QCOMPARE(view.recordCount(), 1);
        // The field was inserted as "Nome" and is read back as "NOME", so field lookup also
        // ignores case.
        QCOMPARE(view.value(QStringLiteral("NOME")).toString(), QStringLiteral("ANA"));
        // An index named in upper case is reported back in its lower-case schema spelling.
        view.setIndexName(QStringLiteral("BYCONTROLE"));
        QCOMPARE(view.indexName(), QStringLiteral("bycontrole"));
    }
}

// Every schema table except usuarios must open empty on a fresh store and expose exactly as many
// field names as its definition lists; usuarios is skipped, so neither its emptiness nor its field
// count is checked here.
void TestTable::everyTableIsCreated()
{
    TempStore s;
    for (const TableDef &t : Schema::instance().tables()) {
        if (t.sqlName == QLatin1String("usuarios"))
            continue;
        Table view(s.db(), t.fileName);
        view.open();
        QVERIFY2(view.isEmpty(), qPrintable(t.fileName));
        QCOMPARE(view.fieldNames().size(), t.fields.size());
    }
    if (TempStore::onServer())
        return; // what follows is the SQLite file's
    QVERIFY(QFile::exists(s.db().databaseFile()));
    QCOMPARE(s.scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
}

void TestTable::oddFieldNamesReadWriteAndIndex()
{
    TempStore s;
    // The control number is written as "Nº Controle" here and as "nº controle" on the next line;
    // both spellings must reach the same column.
    s.insert(QStringLiteral("tbControle.DB"), {{QStringLiteral("Nº Controle"), 2}, {QStringLiteral("Negociação"), QStringLiteral("à vista")}});
    s.insert(QStringLiteral("tbControle.DB"), {{QStringLiteral("nº controle"), 1}});
    s.insert(QStringLiteral("tbItem.db"), {{QStringLiteral("Conteúdo"), QStringLiteral("CABO")}});
    s.insert(QStringLiteral("Db_Nota.DB"), {{QStringLiteral("Obs:"), QStringLiteral("rodapé")}});

    Table c(s.db(), QStringLiteral("tbcontrole"));
    // Ordering by a field name rather than an index name must still pick the matching index, which
    // the next check expects to be bycontrole.
    c.setIndexFieldNames(QStringLiteral("Nº Controle"));
    c.open();
    QCOMPARE(c.indexName(), QStringLiteral("bycontrole"));
    // Row 1 was inserted second, yet under that index it comes first; last() then lands on row 2,
    // the only row with a Negociação value.
    QCOMPARE(c.value(QStringLiteral("Nº Controle")).toInt(), 1);
    c.last();
    // An all-capitals spelling that includes accented letters still finds the field, so the case
    // folding covers accented characters as well.
    QCOMPARE(c.value(QStringLiteral("NEGOCIAÇÃO")).toString(), QStringLiteral("à vista"));

    Table i(s.db(), QStringLiteral("tbitem"));
    i.open();
    QCOMPARE(i.value(QStringLiteral("conteúdo")).toString(), QStringLiteral("CABO"));
    Table n(s.db(), QStringLiteral("db_nota"));
    n.open();
    QCOMPARE(n.value(QStringLiteral("obs:")).toString(), QStringLiteral("rodapé"));
    // A filter names a field with a colon by putting it in square brackets.
    n.setFilter(QStringLiteral("[Obs:] = 'rodapé'"));
    n.setFiltered(true);
    QCOMPARE(n.recordCount(), 1);

    // Asking for a field the table does not have throws StoreError instead of returning an empty
    // value.
    QVERIFY_THROWS_EXCEPTION(StoreError, c.value(QStringLiteral("NaoExiste")));
}

void TestTable::navigationAndFlags()
{
    TempStore s;
    Table t(s.db(), QStringLiteral("tbCliente.DB"));
    t.open();
    // On an empty view the cursor is at both ends at once.
    QVERIFY(t.eof());
    QVERIFY(t.bof());
    for (int i = 1; i <= 3; ++i)
        s.insert(QStringLiteral("tbCliente.DB"), {{QStringLiteral("Codigo"), i}});
    // The three rows are written directly through the store after open(), and refresh() makes the
    // view read them.
    t.refresh();
    QCOMPARE(t.recordCount(), 3);
    t.first();
    QVERIFY(t.bof());
    QVERIFY(!t.eof());
    QStringList seen;
    while (!t.eof()) {
        seen << t.value(QStringLiteral("Codigo")).toString();
        t.next();
    }
    QCOMPARE(seen, QStringList({"1", "2", "3"}));
    // Calling next() on the last row sets eof without moving, so after the loop the zero-based
    // position is still 2, the third row.
    QCOMPARE(t.recNo(), 2);   // stays on the last row
    t.prior();
    QCOMPARE(t.value(QStringLiteral("Codigo")).toInt(), 2);
    QVERIFY(!t.bof());
    t.first();
    // Calling prior() on the first row does not move; it only raises bof, so the value is still 1.
    t.prior();
    QVERIFY(t.bof());
    QCOMPARE(t.value(QStringLiteral("Codigo")).toInt(), 1);
    t.last();
    // After last(), eof is already true while the current row is the last one, unlike after
    // first(), where eof is false.
    QVERIFY(t.eof());
    QCOMPARE(t.value(QStringLiteral("Codigo")).toInt(), 3);
}

void TestTable::bookmarks()
{
    TempStore s;
    for (int i = 1; i <= 5; ++i)
        s.insert(QStringLiteral("tbCliente.DB"), {{QStringLiteral("Codigo"), i}});
    Table t(s.db(), QStringLiteral("tbCliente.DB"));
    t.open();
    // moveTo takes a zero-based position, so 3 is the fourth row, whose Codigo is 4.
    t.moveTo(3);
    const auto b = t.bookmark();
    t.first();
    // The bookmark must survive both a move and a change of index order, since gotoBookmark has to
    // find the same row in the new order.
    t.setIndexName(QStringLiteral("byNome"));
    QVERIFY(t.gotoBookmark(b));
    QCOMPARE(t.value(QStringLiteral("Codigo")).toInt(), 4);
    // After the bookmarked row is removed, the bookmark reports itself invalid and going to it
    // returns false instead of throwing.
    t.remove();
    QVERIFY(!t.bookmarkValid(b));
    QVERIFY(!t.gotoBookmark(b));
}

void TestTable::indexOrderAndPortugueseSort()
{
    TempStore s;
    // The names mix upper and lower case with accented and plain first letters, so only an order
    // that compares letters without case or accent gives the expected list.
    const QStringList names = {"Zuleica", "ávila", "Avila", "bruno", "Álvaro", "ALICE", "Érico", "eduardo"};
    for (const QString &n : names)
        s.insert(QStringLiteral("tbCliente.DB"), {{QStringLiteral("Nome"), n}});
    Table t(s.db(), QStringLiteral("tbCliente.DB"));
    // The index is chosen before open(), so the first read already comes back in name order.
    t.setIndexName(QStringLiteral("bynome"));
    t.open();
    QStringList got;
    for (t.first(); !t.eof(); t.next())
        got << t.value(QStringLiteral("Nome")).toString();
    // Accented and plain letters together, case ignored; exact text breaks ties.
    QCOMPARE(got, QStringList({"ALICE", "Álvaro", "Avila", "ávila", "bruno", "eduardo", "Érico", "Zuleica"}));
}

void TestTable::findKeyAndNearest()
{
    TempStore s;
    // Keys are inserted out of order; "CABO" is a prefix of "CABO USB", which makes the prefix
    // searches below distinguishable.
    for (const char *n : {"CABO USB", "CABO", "ADAPTADOR", "MOUSE"})
        s.insert(QStringLiteral("TbProduto.DB"), {{QStringLiteral("Produto"), QString::fromUtf8(n)}});
    Table t(s.db(), QStringLiteral("TbProduto.DB"));
    t.setIndexName(QStringLiteral("ByProduto"));
    t.open();
    QVERIFY(t.findKey({QStringLiteral("CABO")}));
    QCOMPARE(t.value(QStringLiteral("Produto")).toString(), QStringLiteral("CABO"));
    t.last();
    // findKey needs the whole key, so the prefix "CAB" finds nothing and returns false.
    QVERIFY(!t.findKey({QStringLiteral("CAB")}));
    QCOMPARE(t.value(QStringLiteral("Produto")).toString(), QStringLiteral("MOUSE"));   // not moved
    // findNearest lands on the first key at or after the one given, comparing without case: "cab"
    // sorts just before "CABO", so the cursor goes there.
    t.findNearest({QStringLiteral("cab")});
    QCOMPARE(t.value(QStringLiteral("Produto")).toString(), QStringLiteral("CABO"));
    t.findNearest({QStringLiteral("CABO U")});
    QCOMPARE(t.value(QStringLiteral("Produto")).toString(), QStringLiteral("CABO USB"));
    // A key beyond every row leaves the cursor on the last row, and an empty key on the first.
    t.findNearest({QStringLiteral("ZZZ")});
    QCOMPARE(t.value(QStringLiteral("Produto")).toString(), QStringLiteral("MOUSE"));
    t.findNearest({QString()});
    QCOMPARE(t.value(QStringLiteral("Produto")).toString(), QStringLiteral("ADAPTADOR"));

    Table none(s.db(), QStringLiteral("TbProduto.DB"));
    none.open();
    // This view was opened with no index set, so a key search has nothing to search by and throws.
    QVERIFY_THROWS_EXCEPTION(StoreError, none.findKey({1}));
}

void TestTable::rangeIncludesBothEnds()
{
    TempStore s;
    for (int d = 1; d <= 10; ++d)
        s.insert(QStringLiteral("tbControle.DB"), {{QStringLiteral("Data"), QDate(2026, 3, d)}});
    // An insert with no values leaves Data blank, which gives an eleventh row.
    s.insert(QStringLiteral("tbControle.DB"), {});   // blank date
    Table t(s.db(), QStringLiteral("tbControle.DB"));
    t.setIndexName(QStringLiteral("byData"));
    t.open();
    QCOMPARE(t.recordCount(), 11);
    // Under byData the blank date comes before every real date, so it is the first row.
    QVERIFY(t.value(QStringLiteral("Data")).isNull());   // blank sorts first
    // The lower bound is given as day/month/year text and the upper one as a QDate, and both ends
    // are included: days 3, 4 and 5 give three rows.
    t.setRange({QStringLiteral("03/03/2026")}, {QDate(2026, 3, 5)});
    QCOMPARE(t.recordCount(), 3);
    QCOMPARE(t.value(QStringLiteral("Data")).toDate(), QDate(2026, 3, 3));
    t.last();
    QCOMPARE(t.value(QStringLiteral("Data")).toDate(), QDate(2026, 3, 5));
    // Cancelling the range brings back all eleven rows, the blank one among them.
    t.cancelRange();
    QCOMPARE(t.recordCount(), 11);
}

void TestTable::locateOptions()
{
    TempStore s;
    s.insert(QStringLiteral("tbCliente.DB"),
             {{QStringLiteral("Nome"), QStringLiteral("João da Silva")},
              {QStringLiteral("Codigo"), 1},
              {QStringLiteral("Cidade"), QStringLiteral("São Paulo")}});
    s.insert(QStringLiteral("tbCliente.DB"),
             {{QStringLiteral("Nome"), QStringLiteral("MARIA")},
              {QStringLiteral("Codigo"), 2},
              {QStringLiteral("Cidade"), QStringLiteral("SANTOS")}});
    Table t(s.db(), QStringLiteral("tbCliente.DB"));
    t.open();
    // Nome has a stored key (it is indexed), Cidade has not.
    struct Case { QString field, value; bool ci, partial, found; int code; };
    // The cases show that an exact match respects case and accents, that the case-insensitive flag
    // also ignores accents ("JOAO DA" matches an accented name), and that a partial match is a
    // prefix match, which still respects case unless the first flag is set.
    const QList<Case> cases = {
        {"Nome", "MARIA", false, false, true, 2},
        {"Nome", "maria", false, false, false, 0},
        {"Nome", "maria", true, false, true, 2},
        {"Nome", "João", false, false, false, 0},
        {"Nome", "João", false, true, true, 1},
        {"Nome", "JOAO DA", true, true, true, 1},
        {"Nome", "joão da silva", true, false, true, 1},
        {"Cidade", "sao paulo", true, false, true, 1},
        {"Cidade", "SÃO", false, true, false, 0},
        {"Cidade", "SÃO", true, true, true, 1},
        {"Cidade", "santos", false, false, false, 0},
        {"Cidade", "Santos", true, false, true, 2},
    };
    for (const Case &c : cases) {
        // Each case starts from the first row, so no result can depend on where the previous case
        // left the cursor.
        t.first();
        const bool found = t.locate(c.field, c.value, {c.ci, c.partial});
        QVERIFY2(found == c.found, qPrintable(c.field + ' ' + c.value));
        if (found)
            QCOMPARE(t.value(QStringLiteral("Codigo")).toInt(), c.code);
    }
    // Several fields are named in one semicolon-separated string, with one value each in the same
    // order; the options default to exact matching.
    QVERIFY(t.locate(QStringLiteral("Codigo;Nome"), {2, QStringLiteral("MARIA")}));
}

void TestTable::postOnMoveAndDropWhenUnchanged()
{
    TempStore s;
    for (int i = 1; i <= 3; ++i)
        s.insert(QStringLiteral("tbCliente.DB"), {{QStringLiteral("Codigo"), i}});
    Table t(s.db(), QStringLiteral("tbCliente.DB"));
    t.open();
    // A change is posted by every kind of move.
    const QList<std::function<void(Table &)>> moves = {
        [](Table &v) { v.next(); },
        [](Table &v) { v.refresh(); },
        [](Table &v) { v.setIndexName(QStringLiteral("byNome")); },
        [](Table &v) { v.setFilter(QStringLiteral("Codigo > 0")); v.setFiltered(true); },
        [](Table &v) { v.setRange({1}, {3}); },
        [](Table &v) { v.last(); },
    };
    int n = 0;
    for (const auto &move : moves) {
        // Before each move the view is reset to the byCodigo order with no filter or range and put
        // on the first row, so the row being edited is always the one with Codigo 1, which the SQL
        // check below reads.
        t.setFiltered(false);
        t.setIndexName(QStringLiteral("byCodigo"));
        t.cancelRange();
        t.first();
        t.edit();
        // The counter gives every pass a different name, so a pass cannot succeed because an
        // earlier pass already wrote the same value.
        const QString name = QStringLiteral("NOME %1").arg(++n);
        t.setValue(QStringLiteral("Nome"), name);
        // Each move, from next() to changing the filter or range, must post the pending edit and
        // return the view to Browse.
        move(t);
        QCOMPARE(t.state(), Table::State::Browse);
        QCOMPARE(s.scalar(QStringLiteral("select Nome from tbcliente where Codigo = 1")).toString(), name);
    }
    // An insert with nothing typed is dropped by a move.
    t.first();
    // An insert with no values typed counts as unchanged, so the move that follows drops it and
    // the row count stays at three.
    t.insert();
    t.next();
    QCOMPARE(t.state(), Table::State::Browse);
    QCOMPARE(s.scalar(QStringLiteral("select count(*) from tbcliente")).toInt(), 3);
    // Cancel drops typed changes.
    t.edit();
    t.setValue(QStringLiteral("Nome"), QStringLiteral("DESCARTADO"));
    t.cancel();
    QVERIFY(s.scalar(QStringLiteral("select count(*) from tbcliente where Nome = 'DESCARTADO'")).toInt() == 0);
}

void TestTable::editOnEmptyStartsInsert()
{
    TempStore s;
    Table t(s.db(), QStringLiteral("tbtecnicos.db"));
    t.open();
    // Calling edit() on an empty view has no row to edit, so it starts an insert instead.
    t.edit();
    QCOMPARE(t.state(), Table::State::Insert);
    t.setValue(QStringLiteral("Codigo"), 1);
    t.post();
    QCOMPARE(t.recordCount(), 1);
    // Chave was never set, yet after the post it holds a positive number, which the store
    // supplied.
    QVERIFY(t.value(QStringLiteral("Chave")).toLongLong() > 0);
}

void TestTable::refusedPostsStayInEdit_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    // Each row names a field and a value that must make the post fail: text wider than UF, letters
    // in a number, a day the month does not have, a number above the 32-bit signed maximum of
    // 2147483647, and text with a point where a decimal part would be.
    QTest::newRow("too wide") << "UF" << QVariant(QStringLiteral("SPX"));
    QTest::newRow("text in a number") << "Codigo" << QVariant(QStringLiteral("12a"));
    QTest::newRow("bad date") << "Data" << QVariant(QStringLiteral("31/02/2026"));
    QTest::newRow("beyond a Long") << "Codigo" << QVariant(5000000000.0);
    QTest::newRow("point as decimal") << "Codigo" << QVariant(QStringLiteral("2.5"));
}

void TestTable::typedTextStoredAsShown_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("stored");
    // Typed text is read with "." as the thousands separator and "," as the decimal mark: "1.500"
    // is 1500, "2,5" is 2.5, and "1.299,00" is 1299.
    QTest::newRow("quantity 1.500") << "tbItem.db" << "QTD" << "1.500" << 1500.0;
    QTest::newRow("quantity 1.000") << "tbItem.db" << "QTD" << "1.000" << 1000.0;
    QTest::newRow("quantity 2,5") << "tbItem.db" << "QTD" << "2,5" << 2.5;
    QTest::newRow("money grouped") << "tbItem.db" << "Punitario" << "1.299,00" << 1299.0;
    QTest::newRow("money plain") << "tbItem.db" << "Punitario" << "3000" << 3000.0;
    QTest::newRow("long grouped") << "tbCliente.DB" << "Codigo" << "1.200" << 1200.0;
}

void TestTable::typedTextStoredAsShown()
{
    QFETCH(QString, table);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(double, stored);
    TempStore s;
    Table t(s.db(), table);
    t.open();
    t.insert();
    t.setValue(field, typed);
    t.post();
    // The value is checked twice, once through the view and once through raw SQL, so a conversion
    // that happened only in the view cannot pass.
    QCOMPARE(t.value(field).toDouble(), stored);
    // The column and table are quoted using the schema's own spellings from def(), since the field
    // name in the test row may differ in case.
    const QString sql = QStringLiteral("select \"%1\" from \"%2\"")
                            .arg(t.def().field(field)->name, t.def().sqlName);
    QCOMPARE(s.scalar(sql).toDouble(), stored);
}

void TestTable::checksRunOnEveryPost()
{
    TempStore s;
    for (int i = 1; i <= 3; ++i)
        s.insert(QStringLiteral("tbtecnicos.db"),
                 {{QStringLiteral("Codigo"), i}, {QStringLiteral("Nome_OS"), QStringLiteral("V%1").arg(i)}});
    Table t(s.db(), QStringLiteral("tbtecnicos.db"));
    t.setIndexName(QStringLiteral("byCodigo"));
    t.open();
    // Nome_OS becomes required; the test expects a value of only spaces to count as missing, with
    // the given message.
    t.requireFields({QStringLiteral("Nome_OS")}, QStringLiteral("FALTA O NOME"));
    int extra = 0;
    // The extra check counts its calls and refuses any Codigo above 100; it receives the whole
    // view so it can read any field.
    t.addCheck([&extra](const Table &v) {
        ++extra;
        if (v.value(QStringLiteral("Codigo")).toInt() > 100)
            throw StoreError(QStringLiteral("CODIGO ALTO"));
    });
    // Every path here either posts the pending append directly or makes a move that must post it
    // first, so each one has to throw the required-field message.
    const QList<QPair<const char *, std::function<void(Table &)>>> paths = {
        {"post", [](Table &v) { v.post(); }},
        {"next", [](Table &v) { v.next(); }},
        {"first", [](Table &v) { v.first(); }},
        {"moveTo", [](Table &v) { v.moveTo(0); }},
        {"refresh", [](Table &v) { v.refresh(); }},
        {"order", [](Table &v) { v.setIndexFieldNames(QStringLiteral("Nome")); }},
        {"search", [](Table &v) { v.findNearest({2}); }},
        {"filter", [](Table &v) { v.setFilter(QStringLiteral("Codigo > 0")); v.setFiltered(true); }},
        {"range", [](Table &v) { v.setRange({1}, {3}); }},
        {"insert", [](Table &v) { v.insert(); }},
    };
    for (const auto &[name, path] : paths) {
        // Filter, range and index are reset and the cursor put on the last row before each append,
        // so every path starts from the same state.
        t.setFiltered(false);
        t.cancelRange();
        t.setIndexName(QStringLiteral("byCodigo"));
        t.last();
        t.append();
        t.setValue(QStringLiteral("Codigo"), 9);
        t.setValue(QStringLiteral("Nome"), QStringLiteral("SEM APELIDO"));
        t.setValue(QStringLiteral("Nome_OS"), QStringLiteral("   "));
        try {
            path(t);
            // Reaching this line means the path did not post, or posted without checking, so the
            // test fails with the path's name.
            QFAIL(name);
        } catch (const StoreError &e) {
            QCOMPARE(e.message(), QStringLiteral("FALTA O NOME"));
        }
        // A refused post leaves the insert open with the typed values kept, and cancel() then
        // discards it before the next path.
        QVERIFY2(t.state() == Table::State::Insert, name);
        QCOMPARE(t.value(QStringLiteral("Nome")).toString(), QStringLiteral("SEM APELIDO"));
        t.cancel();
    }
    // No refused append reached the store, so the three original rows are still all there is.
    QCOMPARE(s.scalar(QStringLiteral("select count(*) from tbtecnicos")).toInt(), 3);
    // Checks see the values as read and run on edits too; the first refusal stops the post.
    t.first();
    t.edit();
    // The text "1.000" is read as 1000, which is above 100, so the extra check refuses the post
    // that next() tries, and the row stays in Edit.
    t.setValue(QStringLiteral("Codigo"), QStringLiteral("1.000"));
    QVERIFY_THROWS_EXCEPTION(StoreError, t.next());
    QCOMPARE(t.state(), Table::State::Edit);
    t.setValue(QStringLiteral("Codigo"), QStringLiteral("7"));
    const int before = extra;
    // With Codigo 7 the post succeeds, and the extra check has run exactly once for it.
    t.next();
    QCOMPARE(extra, before + 1);
    QCOMPARE(s.scalar(QStringLiteral("select count(*) from tbtecnicos where Codigo = 7")).toInt(), 1);
    // After the post and move the view is in Browse, where the old value of a field equals its
    // current value.
    QCOMPARE(t.oldValue(QStringLiteral("Codigo")).toInt(), t.value(QStringLiteral("Codigo")).toInt());
}

void TestTable::readOnlyStoreSaysSo()
{
    TempStore s;
    s.insert(QStringLiteral("tbCliente.DB"), {{QStringLiteral("Codigo"), 1}});
    // What a data folder the operator cannot write to looks like to the store.
    s.db().exec(TempStore::onServer()
                    ? QStringLiteral("SET default_transaction_read_only = on")
                    : QStringLiteral("PRAGMA query_only = ON"));
    Table t(s.db(), QStringLiteral("tbCliente.DB"));
    t.open();
    t.edit();
    t.setValue(QStringLiteral("Nome"), QStringLiteral("ANA"));
    try {
        t.post();
        QFAIL("a read-only store took a write");
    } catch (const StoreError &e) {
        // On a server, the data folder has nothing to do with it.
        QVERIFY2(e.message().contains(QLatin1String("somente para leitura")) &&
                     e.message().contains(s.folder()) != TempStore::onServer(),
                 qPrintable(e.message()));
    }
    // The refused write leaves the row in Edit with the typed name still pending.
    QCOMPARE(t.state(), Table::State::Edit);
}

void TestTable::refusedPostsStayInEdit()
{
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    TempStore s;
    Table t(s.db(), QStringLiteral("tbCliente.DB"));
    t.open();
    t.insert();
    t.setValue(QStringLiteral("Nome"), QStringLiteral("ANA"));
    t.setValue(field, value);
    try {
        t.post();
        QFAIL("post should be refused");
    } catch (const StoreError &e) {
        // The error names the field in the schema's spelling, which def() supplies, so the user
        // can tell which value was refused.
        QVERIFY2(e.message().contains(t.def().field(field)->name), qPrintable(e.message()));
    }
    QCOMPARE(t.state(), Table::State::Insert);
    QCOMPARE(t.value(QStringLiteral("Nome")).toString(), QStringLiteral("ANA"));
    // Neither the refused post nor anything before it wrote a row.
    QCOMPARE(s.scalar(QStringLiteral("select count(*) from tbcliente")).toInt(), 0);
    // Moving tries to post again and is refused again.
    QVERIFY_THROWS_EXCEPTION(StoreError, t.next());
    t.cancel();
    QCOMPARE(t.state(), Table::State::Browse);
}

void TestTable::blankValues()
{
    TempStore s;
    // A null string and a date made only of spaces and slashes are both stored as blank;
    // Valordocumento is the one real value.
    s.insert(QStringLiteral("tbreceber.DB"), {{QStringLiteral("Nome"), QString()}, {QStringLiteral("DataPagamento"), QStringLiteral("  /  /    ")}, {QStringLiteral("Valordocumento"), 10.5}});
    Table t(s.db(), QStringLiteral("tbreceber.DB"));
    t.open();
    QVERIFY(t.value(QStringLiteral("Nome")).isNull());
    QVERIFY(t.value(QStringLiteral("DataPagamento")).isNull());
    // DataVencimento was never given a value, so it reads as null too.
    QVERIFY(t.value(QStringLiteral("DataVencimento")).isNull());
    QCOMPARE(t.value(QStringLiteral("Valordocumento")).toDouble(), 10.5);
    // The date made of separators is stored as SQL NULL, not as text.
    QVERIFY(s.scalar(QStringLiteral("select DataPagamento from tbreceber")).isNull());
}

void TestTable::memoGraphicAndTime()
{
    TempStore s;
    // The 3 MiB buffer is filled with i*7 mod 256; because 7 and 256 share no factor, the pattern
    // runs through all 256 byte values, zero among them.
    QByteArray picture(3 * 1024 * 1024, Qt::Uninitialized);
    for (int i = 0; i < picture.size(); ++i)
        picture[i] = char(i * 7 % 256);   // includes zero bytes
    // The memo holds 100000 copies of a non-ASCII character, so the round trip checks both the
    // length and the text encoding.
    const QString notes = QString(100000, QChar(0x00E7));   // "ççç...", far past any row size
    s.insert(QStringLiteral("logo.db"), {{QStringLiteral("Logo"), picture}});
    s.insert(QStringLiteral("tbCliente.DB"), {{QStringLiteral("Obs"), notes}});
    s.insert(QStringLiteral("tbControle.DB"), {{QStringLiteral("Horadaentrega"), QStringLiteral("14:30")}});
    Table logo(s.db(), QStringLiteral("logo.db"));
    logo.open();
    QCOMPARE(logo.value(QStringLiteral("Logo")).toByteArray(), picture);
    Table c(s.db(), QStringLiteral("tbCliente.DB"));
    c.open();
    QCOMPARE(c.value(QStringLiteral("Obs")).toString(), notes);
    Table o(s.db(), QStringLiteral("tbControle.DB"));
    o.open();
    // Time text "14:30" is stored so that it reads back as a QTime.
    QCOMPARE(o.value(QStringLiteral("Horadaentrega")).toTime(), QTime(14, 30));
    o.edit();
    o.setValue(QStringLiteral("Horadaentrega"), QStringLiteral("25:99"));
    // A time with hour 25 and minute 99 is refused when posted.
    QVERIFY_THROWS_EXCEPTION(StoreError, o.post());
}

void TestTable::masterDetail()
{
    TempStore s;
    // insert() returns the new row's key, which the item rows use as their Link to point at a
    // master row.
    const qint64 a = s.insert(QStringLiteral("tbControle.DB"), {{QStringLiteral("Nº Controle"), 1}});
    const qint64 b = s.insert(QStringLiteral("tbControle.DB"), {{QStringLiteral("Nº Controle"), 2}});
    for (int i = 0; i < 3; ++i)
        s.insert(QStringLiteral("tbItem.db"), {{QStringLiteral("Link"), a}, {QStringLiteral("QTD"), i}});
    s.insert(QStringLiteral("tbItem.db"), {{QStringLiteral("Link"), b}});

    Table master(s.db(), QStringLiteral("tbControle.DB"));
    master.setIndexName(QStringLiteral("bycontrole"));
    master.open();
    Table items(s.db(), QStringLiteral("tbItem.db"));
    items.setIndexName(QStringLiteral("byLink"));
    // The detail view shows only items whose Link equals the master's current Chave; the master's
    // first row, under bycontrole, has key a and three items.
    items.setMaster(&master, QStringLiteral("Chave"), QStringLiteral("Link"));
    items.open();
    QCOMPARE(items.recordCount(), 3);
    master.next();
    QCOMPARE(items.recordCount(), 1);
    // The appended item gets no Link from the test, yet after the post its Link is b, the current
    // master's key, so the view fills it in.
    items.append();
    items.setValue(QStringLiteral("QTD"), 7);
    items.post();
    QCOMPARE(items.recordCount(), 2);
    QCOMPARE(items.value(QStringLiteral("Link")).toLongLong(), b);
    // A pending item change is posted when the master moves.
    items.edit();
    items.setValue(QStringLiteral("QTD"), 9);
    // Moving the master first posts the detail's pending edit, then refilters the items to the new
    // master's three rows; the SQL checks that the edit reached master b's item.
    master.first();
    QCOMPARE(items.recordCount(), 3);
    QCOMPARE(s.scalar(QStringLiteral("select count(*) from tbitem where Link = :l and QTD = 9"), {{"l", b}}).toInt(), 1);
    // A master row being inserted has no items.
    master.insert();
    QCOMPARE(items.recordCount(), 0);
    master.cancel();
    QCOMPARE(items.recordCount(), 3);
}

void TestTable::calculatedFields()
{
    TempStore s;
    s.insert(QStringLiteral("tbItem.db"), {{QStringLiteral("QTD"), 2.5}, {QStringLiteral("Punitario"), 4}});
    s.insert(QStringLiteral("tbItem.db"), {{QStringLiteral("QTD"), 3}, {QStringLiteral("Punitario"), 0.1}});
    Table t(s.db(), QStringLiteral("tbItem.db"));
    // The calculated field computes the unit price as money times the quantity, and it is read
    // under any case of its name.
    t.addCalculatedField(QStringLiteral("subtotal"), [](const Table::Row &r) {
        return r.money(QStringLiteral("Punitario")).times(r.value(QStringLiteral("QTD")).toDouble()).toDouble();
    });
    t.open();
    // First row: 4 × 2.5 = 10. Second row, read by position without moving: 0.1 × 3 = 0.3.
    QCOMPARE(t.value(QStringLiteral("SubTotal")).toDouble(), 10.0);
    QCOMPARE(t.valueAt(1, QStringLiteral("subtotal")).toDouble(), 0.3);
    t.edit();
    // The calculated value follows the uncommitted edit, so a quantity of 1 gives 4 × 1 = 4.
    t.setValue(QStringLiteral("QTD"), 1);
    QCOMPARE(t.value(QStringLiteral("subtotal")).toDouble(), 4.0);
    t.cancel();
    QVERIFY(t.fieldNames().contains(QStringLiteral("subtotal")));
}

void TestTable::nextCode()
{
    TempStore s;
    // With no rows, the next code is 1 for any table or field spelling.
    QCOMPARE(s.db().nextCode(QStringLiteral("tbCliente.DB"), QStringLiteral("Codigo")), 1);
    QCOMPARE(s.db().nextCode(QStringLiteral("tbcontrole"), QStringLiteral("Nº Controle")), 1);
    // Codes 4 and 6 leave 5 unused, but the next code is still the highest plus one, 8, so gaps
    // are never filled.
    for (int c : {1, 2, 3, 4, 6, 7})
        s.insert(QStringLiteral("tbCliente.DB"), {{QStringLiteral("Codigo"), c}});
    QCOMPARE(s.db().nextCode(QStringLiteral("tbcliente"), QStringLiteral("codigo")), 8);
    s.insert(QStringLiteral("tbControle.DB"), {{QStringLiteral("Nº Controle"), 41}});
    // The table and field are named in other cases than at insert, and the highest code 41 gives
    // 42.
    QCOMPARE(s.db().nextCode(QStringLiteral("TbControle"), QStringLiteral("nº controle")), 42);
}

void TestTable::eventsAndAbortingHooks()
{
    TempStore s;
    Table t(s.db(), QStringLiteral("tbCliente.DB"));
    QSignalSpy posted(&t, &Table::afterPost);
    // afterScroll is connected through DataSet, the type that declares it in this spy.
    QSignalSpy scrolled(&t, &DataSet::afterScroll);
    QSignalSpy deleted(&t, &Table::afterDelete);
    // onNewRecord sets defaults as each insert starts; beforePost refuses rows with no Nome.
    t.onNewRecord = [](Table &v) { v.setValue(QStringLiteral("UF"), QStringLiteral("SP")); };
    t.beforePost = [](Table &v) {
        if (v.value(QStringLiteral("Nome")).isNull())
            throw StoreError(QStringLiteral("nome vazio"));
    };
    t.open();
    t.insert();
    QCOMPARE(t.value(QStringLiteral("UF")).toString(), QStringLiteral("SP"));
    // Values set by onNewRecord do not mark the row as modified, so an insert with only defaults
    // is still unchanged.
    QVERIFY(!t.modified());   // defaults alone are not a change
    t.setValue(QStringLiteral("Codigo"), 1);
    // A throwing beforePost stops the post: the row stays in Insert and afterPost is not emitted.
    QVERIFY_THROWS_EXCEPTION(StoreError, t.post());
    QCOMPARE(t.state(), Table::State::Insert);
    QCOMPARE(posted.count(), 0);
    t.setValue(QStringLiteral("Nome"), QStringLiteral("ANA"));
    t.post();
    QCOMPARE(posted.count(), 1);
    QVERIFY(scrolled.count() >= 1);
    // A throwing beforeDelete stops the removal, so the row is still there; setting the hook to
    // nullptr removes it.
    t.beforeDelete = [](Table &) { throw StoreError(QStringLiteral("não")); };
    QVERIFY_THROWS_EXCEPTION(StoreError, t.remove());
    QCOMPARE(t.recordCount(), 1);
    t.beforeDelete = nullptr;
    t.remove();
    QCOMPARE(deleted.count(), 1);
    QVERIFY(t.isEmpty());
}

void TestTable::closeAllConnections()
{
    TempStore s;
    s.insert(QStringLiteral("tbCliente.DB"), {{QStringLiteral("Codigo"), 1}});
    Table t(s.db(), QStringLiteral("tbCliente.DB"));
    t.open();
    // Closing every connection also closes the views that use it.
    s.db().closeAllConnections();
    QVERIFY(!t.isOpen());
    QVERIFY(!s.db().isOpen());
    // After the close, the SQLite write-ahead log file must be either gone or empty.
    QVERIFY(!QFile::exists(s.db().databaseFile() + QStringLiteral("-wal"))
            || QFileInfo(s.db().databaseFile() + QStringLiteral("-wal")).size() == 0);
    // open() reconnects the store when needed, and the store keeps its data folder.
    t.open();   // reopens on demand
    QCOMPARE(t.recordCount(), 1);
    QCOMPARE(s.db().dataFolder(), s.folder());
}

void TestTable::otherViewsSeeWrites()
{
    TempStore s;
    s.insert(QStringLiteral("TbProduto.DB"), {{QStringLiteral("Codigo"), 1}, {QStringLiteral("Qtd"), 5}});
    Table a(s.db(), QStringLiteral("TbProduto.DB"));
    // Two views of one table, named in different spellings, on the same connection.
    Table b(s.db(), QStringLiteral("tbproduto"));
    a.open();
    b.open();
    QCOMPARE(b.value(QStringLiteral("Qtd")).toDouble(), 5.0);
    a.edit();
    a.setValue(QStringLiteral("Qtd"), 8);
    a.post();
    // A post through one view is seen through the other without a refresh.
    QCOMPARE(b.value(QStringLiteral("Qtd")).toDouble(), 8.0);
}

void TestTable::loopThatEditsRowsOutOfTheView()
{
    TempStore s;
    for (int i = 1; i <= 5; ++i)
        s.insert(QStringLiteral("tbreceber.DB"), {{QStringLiteral("Codigo"), i}});
    Table t(s.db(), QStringLiteral("tbreceber.DB"));
    t.setIndexName(QStringLiteral("ByCodigo"));
    // The filter keeps rows whose DataPagamento is before 1990, and all five rows, whose dates are
    // blank, pass it, as the visit count of 5 requires.
    t.setFilter(QStringLiteral("DataPagamento < '01/01/1990'"));
    t.setFiltered(true);
    t.open();
    int visits = 0;
    // Each next() posts the new date, which takes the row out of the filtered view; the loop must
    // still visit the following row rather than skip one, so all five are visited.
    for (t.first(); !t.eof(); t.next()) {
        ++visits;
        t.edit();
        t.setValue(QStringLiteral("DataPagamento"), QDate(2026, 12, 16));
    }
    QCOMPARE(visits, 5);
    QCOMPARE(s.scalar(QStringLiteral("select count(*) from tbreceber where DataPagamento is null")).toInt(), 0);
    // Once every row has a date, none passes the filter, so the view ends empty.
    QVERIFY(t.isEmpty());
}

void TestTable::detailOfAMasterBeingTyped()
{
    TempStore s;
    Table c(s.db(), QStringLiteral("tbControle.DB"));
    c.open();
    Table it(s.db(), QStringLiteral("tbItem.db"));
    it.setMaster(&c, QStringLiteral("Chave"), QStringLiteral("Link"));
    it.open();
    c.append();
    c.setValue(QStringLiteral("Nome"), QStringLiteral("ANA"));
    // Appending an item while the master is still in Insert posts the master first, so it has a
    // Chave the item can use as its Link.
    it.append();   // the order is posted first so that the item has its Link
    QCOMPARE(c.state(), Table::State::Browse);
    it.setValue(QStringLiteral("QTD"), 1);
    it.post();
    QCOMPARE(s.scalar(QStringLiteral("select count(*) from tbitem where Link is null")).toInt(), 0);
    QCOMPARE(it.value(QStringLiteral("Link")), c.value(QStringLiteral("Chave")));

    TempStore empty;
    Table emptyMaster(empty.db(), QStringLiteral("tbControle.DB"));
    emptyMaster.open();
    Table emptyItems(empty.db(), QStringLiteral("tbItem.db"));
    emptyItems.setMaster(&emptyMaster, QStringLiteral("Chave"), QStringLiteral("Link"));
    emptyItems.open();
    // When the master view has no rows there is no key to link to, so appending an item throws and
    // the detail view stays in Browse.
    QVERIFY_THROWS_EXCEPTION(StoreError, emptyItems.append());
    QCOMPARE(emptyItems.state(), Table::State::Browse);
}

void TestTable::detailPostedBeforeMasterMoves()
{
    TempStore s;
    const qint64 a = s.insert(QStringLiteral("tbControle.DB"), {{QStringLiteral("Nome"), QStringLiteral("A")}});
    s.insert(QStringLiteral("tbControle.DB"), {{QStringLiteral("Nome"), QStringLiteral("B")}});
    s.insert(QStringLiteral("tbItem.db"), {{QStringLiteral("Link"), a}});
    Table c(s.db(), QStringLiteral("tbControle.DB"));
    c.open();
    Table it(s.db(), QStringLiteral("tbItem.db"));
    it.setMaster(&c, QStringLiteral("Chave"), QStringLiteral("Link"));
    it.open();
    it.edit();
    // Sixty characters are wider than Produto holds, so posting this edit will be refused.
    it.setValue(QStringLiteral("Produto"), QString(60, 'X'));   // wider than the field
    // Before the master moves it posts the detail's pending edit; when that post is refused, the
    // master move is abandoned and the item stays in Edit.
    QVERIFY_THROWS_EXCEPTION(StoreError, c.next());
    QCOMPARE(c.value(QStringLiteral("Nome")).toString(), QStringLiteral("A"));   // did not move
    QCOMPARE(it.state(), Table::State::Edit);
    it.setValue(QStringLiteral("Produto"), QStringLiteral("CABO"));
    // With a value that fits, the detail post succeeds and the master can move.
    c.next();
    QCOMPARE(c.value(QStringLiteral("Nome")).toString(), QStringLiteral("B"));
    QCOMPARE(s.scalar(QStringLiteral("select Produto from tbitem")).toString(), QStringLiteral("CABO"));
}

void TestTable::editKeepsOtherViewsChanges()
{
    TempStore s;
    s.insert(QStringLiteral("TbProduto.DB"), {{QStringLiteral("Codigo"), 1}, {QStringLiteral("Qtd"), 10}});
    // A second connection stands for another terminal.
    Database other(s.options());
    other.open();
    Table a(s.db(), QStringLiteral("TbProduto.DB"));
    a.open();
    QCOMPARE(a.value(QStringLiteral("Qtd")).toDouble(), 10.0);
    // View b on the other connection changes Qtd from 10 to 25 while view a still shows 10.
    Table b(other, QStringLiteral("TbProduto.DB"));
    b.open();
    b.edit();
    b.setValue(QStringLiteral("Qtd"), 25);
    b.post();
    // View a edits a different field; its post must not write back the Qtd of 10 it read earlier,
    // so the stored Qtd stays 25.
    a.edit();
    a.setValue(QStringLiteral("RidovidAtual"), 3);
    a.post();
    QCOMPARE(s.scalar(QStringLiteral("select Qtd from tbproduto")).toDouble(), 25.0);
    // A direct SQL update is seen by view a without a refresh.
    s.db().exec(QStringLiteral("update tbproduto set \"Qtd\" = 30"));
    QCOMPARE(a.value(QStringLiteral("Qtd")).toDouble(), 30.0);
}

void TestTable::postOnARowDeletedElsewhere()
{
    TempStore s;
    s.insert(QStringLiteral("tbCliente.DB"), {{QStringLiteral("Codigo"), 1}});
    Table a(s.db(), QStringLiteral("tbCliente.DB"));
    Table b(s.db(), QStringLiteral("tbCliente.DB"));
    a.open();
    b.open();
    a.edit();
    a.setValue(QStringLiteral("Nome"), QStringLiteral("ANA"));
    // The other view deletes the row that a has pending; a's post then finds no row and throws,
    // staying in Edit.
    b.remove();
    QVERIFY_THROWS_EXCEPTION(StoreError, a.post());
    QCOMPARE(a.state(), Table::State::Edit);
    a.cancel();
    // After cancel and refresh, view a shows that the table is empty.
    a.refresh();
    QVERIFY(a.isEmpty());
}

void TestTable::rollbackResyncsViews()
{
    TempStore s;
    s.insert(QStringLiteral("tbCliente.DB"), {{QStringLiteral("Codigo"), 1}});
    Table t(s.db(), QStringLiteral("tbCliente.DB"));
    t.open();
    {
        // Transaction covers the statements made inside its scope, and leaving the scope without
        // commit() rolls them back.
        Transaction tx(s.db());
        t.append();
        t.setValue(QStringLiteral("Codigo"), 2);
        t.post();
        t.first();
        t.remove();
        // Inside the transaction the view holds one row, Codigo 2, after adding it and removing
        // Codigo 1.
        QCOMPARE(t.recordCount(), 1);
    }   // never committed
    // After the rollback the view resyncs to the stored rows: one row again, with Codigo 1.
    QCOMPARE(t.recordCount(), 1);
    QCOMPARE(t.value(QStringLiteral("Codigo")).toInt(), 1);
    QCOMPARE(s.scalar(QStringLiteral("select count(*) from tbcliente")).toInt(), 1);

    // A transaction cut by closing the store does not commit quietly.
    s.db().begin();
    t.append();
    t.setValue(QStringLiteral("Codigo"), 3);
    t.post();
    // Closing every connection cuts the open transaction, so commit() throws and the row with
    // Codigo 3 is not stored.
    s.db().closeAllConnections();
    QVERIFY_THROWS_EXCEPTION(StoreError, s.db().commit());
    QCOMPARE(s.scalar(QStringLiteral("select count(*) from tbcliente")).toInt(), 1);
    // Nesting works again afterwards.
    {
        // A new Transaction after the failed commit must start and commit normally, giving two
        // rows (1 and 4).
        Transaction tx(s.db());
        s.insert(QStringLiteral("tbCliente.DB"), {{QStringLiteral("Codigo"), 4}});
        tx.commit();
    }
    QCOMPARE(s.scalar(QStringLiteral("select count(*) from tbcliente")).toInt(), 2);
}

void TestTable::failingNewRecordHookLeavesBrowse()
{
    TempStore s;
    Table t(s.db(), QStringLiteral("tbCliente.DB"));
    t.onNewRecord = [](Table &) { throw StoreError(QStringLiteral("não")); };
    t.open();
    // A throwing onNewRecord cancels the insert, so the view stays in Browse.
    QVERIFY_THROWS_EXCEPTION(StoreError, t.insert());
    QCOMPARE(t.state(), Table::State::Browse);
    // setValue outside an edit or insert throws.
    QVERIFY_THROWS_EXCEPTION(StoreError, t.setValue(QStringLiteral("Nome"), QStringLiteral("X")));
}

void TestTable::compositeRange()
{
    TempStore s;
    for (auto [name, code] : {std::pair{"A", 1}, {"B", 20}, {"C", 9}, {"C", 10}, {"D", 2}})
        s.insert(QStringLiteral("tbCliente.DB"), {{QStringLiteral("Nome"), QString::fromLatin1(name)}, {QStringLiteral("Codigo"), code}});
    Table t(s.db(), QStringLiteral("tbCliente.DB"));
    // The order uses both fields, and a range compares the fields in turn: Nome first, then
    // Codigo.
    t.setIndexFieldNames(QStringLiteral("Nome;Codigo"));
    t.open();
    // From (A,1) to (C,9): A1, B20 and C9 are inside; C10 is past the upper end because 10 > 9,
    // and D2 is past it because D > C, so three rows.
    t.setRange({QStringLiteral("A"), 1}, {QStringLiteral("C"), 9});
    QCOMPARE(t.recordCount(), 3);
}

void TestTable::postedRowsTakeTheirPlaceInOrder()
{
    TempStore s;
    for (const char *n : {"BRUNO", "DANIEL", "FABIO", "HUGO"})
        s.insert(QStringLiteral("tbCliente.DB"), {{QStringLiteral("Nome"), QString::fromLatin1(n)}, {QStringLiteral("UF"), QStringLiteral("SP")}});
    Table t(s.db(), QStringLiteral("tbCliente.DB"));
    t.setIndexName(QStringLiteral("byNome"));
    t.setFilter(QStringLiteral("UF = 'SP'"));
    t.setFiltered(true);
    t.open();
    // The lambda reads every row by position through valueAt, so listing the view does not move
    // the cursor.
    auto names = [&t] {
        QStringList out;
        for (int i = 0; i < t.recordCount(); ++i)
            out << t.valueAt(i, QStringLiteral("Nome")).toString();
        return out;
    };
    t.append();
    t.setValue(QStringLiteral("Nome"), QStringLiteral("CARLA"));
    t.setValue(QStringLiteral("UF"), QStringLiteral("SP"));
    // The posted row takes its place in name order, between the second and third names, and the
    // cursor stays on it.
    t.post();
    QCOMPARE(names(), QStringList({"BRUNO", "CARLA", "DANIEL", "FABIO", "HUGO"}));
    QCOMPARE(t.value(QStringLiteral("Nome")).toString(), QStringLiteral("CARLA"));
    t.edit();
    t.setValue(QStringLiteral("Nome"), QStringLiteral("GABI"));
    // After renaming, the row moves to the zero-based position 3 in the new order, and the cursor
    // follows it.
    t.post();
    QCOMPARE(names(), QStringList({"BRUNO", "DANIEL", "FABIO", "GABI", "HUGO"}));
    QCOMPARE(t.recNo(), 3);
    t.edit();
    t.setValue(QStringLiteral("UF"), QStringLiteral("RJ"));   // leaves the view
    // Changing UF to RJ takes the row out of the UF = 'SP' filter; the view drops it and the
    // cursor goes to the row that now holds its place, HUGO.
    t.post();
    QCOMPARE(names(), QStringList({"BRUNO", "DANIEL", "FABIO", "HUGO"}));
    QCOMPARE(t.value(QStringLiteral("Nome")).toString(), QStringLiteral("HUGO"));
    // The refresh also reads four rows, since the filter still excludes RJ.
    t.refresh();
    QCOMPARE(t.recordCount(), 4);

    // Ordered by the number the store gives each row: a new row goes last, as a refresh or
    // naming the index again would put it.
    Table f(s.db(), QStringLiteral("tbfornecedor.db"));
    f.setIndexName(QStringLiteral("byChave"));
    f.open();
    for (const char *n : {"ALFA", "BETA", "GAMA"}) {
        f.append();
        f.setValue(QStringLiteral("Nome"), QString::fromLatin1(n));
        f.post();
        // Under byChave each new row has the highest key, so after each post the cursor is on the
        // last position.
        QCOMPARE(f.recNo(), f.recordCount() - 1);
    }
    QStringList fornecedores;
    for (int i = 0; i < f.recordCount(); ++i)
        fornecedores << f.valueAt(i, QStringLiteral("Nome")).toString();
    QCOMPARE(fornecedores, QStringList({"ALFA", "BETA", "GAMA"}));
    // Naming the same index again rereads the rows, and GAMA is still last.
    f.setIndexName(QStringLiteral("byChave"));
    f.last();
    QCOMPARE(f.value(QStringLiteral("Nome")).toString(), QStringLiteral("GAMA"));
}

void TestTable::textKeysInPortugueseOrder_data()
{
    // Nome has a stored key (it is indexed), Cidade has not: both order the same way.
    QTest::addColumn<QString>("field");
    QTest::newRow("indexed") << "Nome";
    QTest::newRow("not indexed") << "Cidade";
}

void TestTable::textKeysInPortugueseOrder()
{
    QFETCH(QString, field);
    TempStore s;
    // The values differ only in case and accents, or as a one-letter prefix, so ties and prefixes
    // decide their order.
    for (const char *n : {"bruno", "ávila", "B", "Érico", "ALICE", "Avila", "Álvaro", "b"})
        s.insert(QStringLiteral("tbCliente.DB"), {{field, QString::fromUtf8(n)}});
    Table t(s.db(), QStringLiteral("tbCliente.DB"));
    t.setIndexFieldNames(field);
    t.open();
    auto values = [&] {
        QStringList out;
        for (int i = 0; i < t.recordCount(); ++i)
            out << t.valueAt(i, field).toString();
        return out;
    };
    // Letters are compared without case or accent, and exact text breaks ties: "B" before "b",
    // "Avila" before "ávila", and "bruno" after both single letters.
    QCOMPARE(values(),
             QStringList({"ALICE", "Álvaro", "Avila", "ávila", "B", "b", "bruno", "Érico"}));
    // "AV" sorts after Álvaro, whose second letter l comes before v, so the nearest key is Avila.
    t.findNearest({QStringLiteral("AV")});
    QCOMPARE(t.value(field).toString(), QStringLiteral("Avila"));
    t.findNearest({QStringLiteral("b")});
    QCOMPARE(t.value(field).toString(), QStringLiteral("b"));   // "B" sorts before "b"
    // No key starts with c, so the nearest is the next one in order, Érico.
    t.findNearest({QStringLiteral("c")});
    QCOMPARE(t.value(field).toString(), QStringLiteral("Érico"));
    // findKey needs the exact text: "ávila" is found at position 3, while "AVILA" matches no row.
    QVERIFY(t.findKey({QStringLiteral("ávila")}));
    QCOMPARE(t.recNo(), 3);
    QVERIFY(!t.findKey({QStringLiteral("AVILA")}));
    // Both ends are included: the upper bound "b" takes in "B" and "b" but not "bruno", which
    // sorts after it.
    t.setRange({QStringLiteral("a")}, {QStringLiteral("b")});
    QCOMPARE(values(), QStringList({"ALICE", "Álvaro", "Avila", "ávila", "B", "b"}));
    // The lower bound "Avila" leaves out ALICE and Álvaro, and takes in ávila, which sorts after
    // Avila.
    t.setRange({QStringLiteral("Avila")}, {QStringLiteral("bruno")});
    QCOMPARE(values(), QStringList({"Avila", "ávila", "B", "b", "bruno"}));
}

// Runs the tests with a core application object and no GUI.
QTEST_GUILESS_MAIN(TestTable)
#include "test_table.moc"

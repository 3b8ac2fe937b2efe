/*
 * Runs the same checks against whichever engine TempStore opens. The Portuguese order of ptCompare
 * must match what table views, SQL statements, key searches, ranges and prefix filters give, and
 * money, blank dates and row identity must keep their meaning. The server-only tests skip on
 * SQLite through TempStore::onServer(). They use a separate admin session to create and drop
 * databases, and to end the store's own session inside a transaction, at commit, or between
 * actions. The anonymous-namespace helpers read back a view's column, find and end the backend
 * process, and count customers with plain SQL that goes around any Table.
 */
#include "Query.h"
#include "StoreError.h"
#include "Table.h"
#include "TempStore.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QMutex>
#include <QThread>

#include <atomic>

// What must hold on every engine the store runs on (this test runs on SQLite and, as
// test_engines_pg, on PostgreSQL), and what only a server engine has: its schema made once by
// terminals starting together, and a connection that can be lost.
class TestEngines : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void portugueseOrderIsTheSameOnEveryEngine_data();
    void portugueseOrderIsTheSameOnEveryEngine();
    void valuesKeepTheirMeaning();
    void unreachableServerIsAConnectionError();
    void schemaMadeOnceByTerminalsStartingTogether();
    void laterOpenAddsWhatIsMissing();
    void connectionLostInATransaction();
    void connectionLostAtCommit();
    void connectionLostBetweenActions();
    void serverHooks();
};

namespace
{

// Accents, case, ç, ñ, spaces, digits, hyphen and apostrophe.
const QStringList kTrickyNames = {
    "Álvaro", "alvaro", "ALVARO", "Alvaro", "Ana", "ana maria", "Ana Maria", "Anamaria",
    "Ana-Maria", "Cecília", "cecilia", "Çecilia", "Conceição", "Conceicao", "João", "Joao",
    "João 2", "João 10", "Érica", "Erica", "erica", "Zé", "ze", "Ñandu", "Nandu", "Ömer",
    "Omer", " Espaço", "1 Loja", "10 Loja", "2 Loja", "Über", "Uber", "Ýgor", "Ygor",
    "d'Ávila", "D'Avila"};

// Folded first (accents and case), ties by the exact text in code-point order.
const QStringList kInPortugueseOrder = {
    " Espaço", "1 Loja", "10 Loja", "2 Loja", "ALVARO", "Alvaro", "alvaro", "Álvaro", "Ana",
    "Ana Maria", "ana maria", "Ana-Maria", "Anamaria", "Cecília", "cecilia", "Çecilia",
    "Conceicao", "Conceição", "D'Avila", "d'Ávila", "Erica", "erica", "Érica", "Joao", "João",
    "João 10", "João 2", "Nandu", "Ñandu", "Omer", "Ömer", "Uber", "Über", "Ygor", "Ýgor", "Zé",
    "ze"};

// Reads one field from every record by position, in the view's current order. A null value comes
// back as an empty string, which is how the blank rows appear as QString() in the expected lists.
QStringList column(Table &t, const QString &field)
{
    QStringList out;
    for (int i = 0; i < t.recordCount(); ++i)
        out << t.valueAt(i, field).toString();
    return out;
}

// Asks the server for the process id of the session behind the store's connection, so a test can
// end exactly that session and later tell whether a new one replaced it. Gives -1 if the query
// fails or returns no row.
qint64 backendPid(Database &db)
{
    QSqlQuery q(db.connection());
    if (!q.exec(QStringLiteral("SELECT pg_backend_pid()")) || !q.next())
        return -1;
    return q.value(0).toLongLong();
}

// Another session ends this one's backend, as a server restart or a network failure would,
// and waits until it is gone.
void killBackend(qint64 pid)
{
    // The second argument of pg_terminate_backend is a timeout in milliseconds, so the call waits
    // up to ten seconds for the backend to exit. It runs on the admin session, not on the
    // connection being ended.
    TempStore::onServerAdmin(QStringLiteral("SELECT pg_terminate_backend(%1, 10000)").arg(pid));
}

qint64 customers(TempStore &s)
{
    // Counts with plain SQL through the store rather than through a Table, so the result is what
    // the server holds, whatever rows a view still has in memory.
    return s.scalar(QStringLiteral("select count(*) as n from tbcliente")).toLongLong();
}

} // namespace

void TestEngines::portugueseOrderIsTheSameOnEveryEngine_data()
{
    // Nome has a stored key (it is indexed), Cidade has not.
    QTest::addColumn<QString>("field");
    // Each row runs the test once with that field, so the indexed Nome and the unindexed Cidade
    // must give the same order.
    QTest::newRow("indexed") << "Nome";
    QTest::newRow("not indexed") << "Cidade";
}

void TestEngines::portugueseOrderIsTheSameOnEveryEngine()
{
    QFETCH(QString, field);
    // Checks the comparison function on its own first, so a failure here points at ptCompare
    // rather than at an engine.
    QStringList sorted = kTrickyNames;
    std::sort(sorted.begin(), sorted.end(),
              [](const QString &a, const QString &b) { return ptCompare(a, b) < 0; });
    QCOMPARE(sorted, kInPortugueseOrder);

    TempStore s;
    int code = 0;
    // Codes follow kTrickyNames' order starting at 1, so "Conceição", the 13th name, gets code 13,
    // which findKey checks below.
    for (const QString &n : kTrickyNames)
        s.insert(QStringLiteral("tbCliente.DB"), {{QStringLiteral("Codigo"), ++code}, {field, n}});
    // Code 38 leaves the field unset, giving the single blank row that the expected lists start
    // with.
    s.insert(QStringLiteral("tbCliente.DB"), {{QStringLiteral("Codigo"), ++code}});
    Table t(s.db(), QStringLiteral("tbCliente.DB"));
    t.setIndexFieldNames(field);
    t.open();
    // The blank first, as the view orders it.
    QCOMPARE(column(t, field), QStringList{QString()} + kInPortugueseOrder);

    // A statement of the program orders the same way, blanks first going up, last going down.
    Query q(s.db(), QStringLiteral("select %1 from tbCliente order by %1").arg(field));
    q.open();
    QStringList got;
    for (int i = 0; i < q.recordCount(); ++i)
        got << q.valueAt(i, field).toString();
    QCOMPARE(got, QStringList{QString()} + kInPortugueseOrder);
    // Descending rows are prepended so the list ends up ascending and compares to the same
    // expectation. That only holds if the blank came last going down.
    q.setSql(QStringLiteral("select %1 from tbCliente order by %1 desc").arg(field));
    q.open();
    got.clear();
    for (int i = 0; i < q.recordCount(); ++i)
        got.prepend(q.valueAt(i, field).toString());
    QCOMPARE(got, QStringList{QString()} + kInPortugueseOrder);

    // Key searches and ranges compare the same way.
    t.findNearest({QStringLiteral("ana m")});
    QCOMPARE(t.value(field).toString(), QStringLiteral("Ana Maria"));
    QVERIFY(t.findKey({QStringLiteral("Conceição")}));
    // Code 13 shows the key matched the accented spelling and not "Conceicao", which has code 14.
    QCOMPARE(t.value(QStringLiteral("Codigo")).toInt(), 13);
    // The range includes both ends. "João 10" falls inside because digits compare as text, and "1"
    // sorts before "2".
    t.setRange({QStringLiteral("Joao")}, {QStringLiteral("João 2")});
    QCOMPARE(column(t, field), QStringList({"Joao", "João", "João 10", "João 2"}));
    // cancelRange comes before the filter so the range no longer narrows what the filter sees.
    t.cancelRange();
    t.setFilter({FilterTerm{field, FilterTerm::startsWith, QStringLiteral("Jo")}});
    t.setFiltered(true);
    QCOMPARE(column(t, field), QStringList({"Joao", "João", "João 10", "João 2"}));
    // The prefix is matched on the text as typed, so "Ál" takes "Álvaro" but not "alvaro",
    // "ALVARO" or "Alvaro". The filter is replaced while filtering stays on, and the view follows
    // at once.
    t.setFilter({FilterTerm{field, FilterTerm::startsWith, QStringLiteral("Ál")}});
    QCOMPARE(column(t, field), QStringList({"Álvaro"}));
}

void TestEngines::valuesKeepTheirMeaning()
{
    TempStore s;
    Table t(s.db(), QStringLiteral("tbreceber"));
    t.open();
    t.append();
    t.setValue(QStringLiteral("Nome"), QStringLiteral("ANA"));
    // The money arrives as Brazilian text, with a point for thousands and a comma for decimals, so
    // it means 1234.5678.
    t.setValue(QStringLiteral("ValorChequeTerc"), QStringLiteral("1.234,5678"));
    t.setValue(QStringLiteral("DataVencimento"), QDate(2024, 2, 29));
    t.post();
    t.append();
    t.setValue(QStringLiteral("Nome"), QStringLiteral("BIA"));
    t.setValue(QStringLiteral("ValorChequeTerc"), 0.1);
    t.post();
    t.append();
    t.setValue(QStringLiteral("Nome"), QStringLiteral("CAIO"));
    t.setValue(QStringLiteral("ValorChequeTerc"), 0.2);
    t.post();
    // Money exact to the ten-thousandth, a blank date NULL and lower than every date.
    QCOMPARE(t.sum(QStringLiteral("ValorChequeTerc")), Money::fromUnits(12348678));
    // BIA and CAIO have no due date, so both must come before ANA's 29/02/2024. That puts ANA at
    // position 2, and the leap day must come back from storage intact.
    t.setIndexFieldNames(QStringLiteral("DataVencimento"));
    QCOMPARE(column(t, QStringLiteral("Nome")).first(), QStringLiteral("BIA"));
    QVERIFY(t.valueAt(0, QStringLiteral("DataVencimento")).isNull());
    QCOMPARE(t.valueAt(2, QStringLiteral("DataVencimento")).toDate(), QDate(2024, 2, 29));
    // The date in a text filter is read day first. All three rows pass: the two blanks count as
    // lower than 01/03/2024, and so does 29/02/2024.
    t.setFilter(QStringLiteral("DataVencimento < '01/03/2024'"));
    t.setFiltered(true);
    QCOMPARE(column(t, QStringLiteral("Nome")), QStringList({"BIA", "CAIO", "ANA"}));
    // Each row has its own identity, kept as the row is edited.
    t.setFiltered(false);
    QVERIFY(t.locate(QStringLiteral("Nome"), QVariant(QStringLiteral("CAIO"))));
    const qint64 id = t.bookmark();
    t.edit();
    t.setValue(QStringLiteral("Nome"), QStringLiteral("CAIO LUIZ"));
    t.post();
    QCOMPARE(t.bookmark(), id);
    // A count of 3 after the edit shows the post changed the existing row rather than adding one.
    QCOMPARE(s.scalar(QStringLiteral("select count(*) as n from tbreceber")).toInt(), 3);
}

void TestEngines::unreachableServerIsAConnectionError()
{
    QTemporaryDir dir;
    DatabaseOptions o;
    // Forces the server engine even when the rest of the suite runs on SQLite. Nothing listens on
    // port 1, and connect_timeout bounds the wait to five seconds.
    o.engine = QStringLiteral("postgresql");
    o.dataFolder = dir.path();
    o.server = QStringLiteral("host=127.0.0.1 port=1 dbname=quilon connect_timeout=5");
    Database db(o);
    try {
        db.open();
        QFAIL("opened a store on a server that is not there");
    } catch (const ConnectionError &e) {
        QVERIFY2(e.message().startsWith(QStringLiteral("Não foi possível conectar ao servidor "
                                                       "de banco de dados")),
                 qPrintable(e.message()));
    }
    // A failed open must not leave the Database marked open.
    QVERIFY(!db.isOpen());
}

void TestEngines::schemaMadeOnceByTerminalsStartingTogether()
{
    if (!TempStore::onServer())
        QSKIP("SQLite: the file's own write lock serialises the first start");
    TempStore s;
    // An empty database on the same server, opened by four terminals at once.
    const QString name = QStringLiteral("quilon_test_together_%1").arg(QCoreApplication::applicationPid());
    TempStore::onServerAdmin(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name));
    // template0 gives a database with none of the store's objects, so each terminal's open finds
    // the schema missing.
    TempStore::onServerAdmin(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0").arg(name));
    DatabaseOptions o = s.options();
    o.server = QStringLiteral("dbname=") + name;
    // Each thread counts itself in and spins until all four have, so the four opens start as close
    // together as the scheduler allows. errors is shared by every thread and written only under
    // lock; o is only read.
    std::atomic<int> ready = 0;
    QStringList errors;
    QMutex lock;
    QList<QThread *> threads;
    for (int i = 0; i < 4; ++i)
        threads << QThread::create([&] {
            ++ready;
            while (ready < 4)
                QThread::yieldCurrentThread();
            try {
                Database db(o);
                db.open();
            } catch (const StoreError &e) {
                QMutexLocker l(&lock);
                errors << e.message();
            }
        });
    for (QThread *t : threads)
        t->start();
    // Every thread is joined before errors is read and before the thread objects are deleted.
    for (QThread *t : threads) {
        t->wait();
        delete t;
    }
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
    {
        Database db(o);
        db.open();
        Table t(db, QStringLiteral("tbCliente.DB"));
        t.open();
        // Appending a row checks that the schema the four terminals made is usable, not just
        // present.
        t.append();
        t.setValue(QStringLiteral("Nome"), QStringLiteral("ANA"));
        t.post();
        QCOMPARE(t.recordCount(), 1);
    }
    TempStore::onServerAdmin(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(name));
}

void TestEngines::laterOpenAddsWhatIsMissing()
{
    if (!TempStore::onServer())
        QSKIP("SQLite's conversions of an earlier file are tested with the store file");
    TempStore s;
    s.insert(QStringLiteral("tbCliente.DB"), {{QStringLiteral("Codigo"), 1},
                                               {QStringLiteral("Nome"), QStringLiteral("Érica")}});
    // Removes an index, the Nome__ptbr column and the tbitem table, then reopens with the same
    // options, as a later start of the program would, and expects each one back.
    s.db().exec(QStringLiteral("DROP INDEX tbcliente_ix0"));
    s.db().exec(QStringLiteral("ALTER TABLE tbcliente DROP COLUMN \"Nome__ptbr\""));
    s.db().exec(QStringLiteral("DROP TABLE tbitem"));
    s.db().closeAllConnections();
    Database again(s.options());
    again.open();
    QSqlQuery q(again.connection());
    QVERIFY(q.exec(QStringLiteral("SELECT \"Nome__ptbr\" FROM tbcliente")) && q.next());
    // The restored column is filled for rows already there: "Érica" gets "erica", with its accent
    // and case folded.
    QCOMPARE(q.value(0).toString(), QStringLiteral("erica"));
    QVERIFY(q.exec(QStringLiteral("SELECT 1 FROM pg_indexes WHERE indexname = 'tbcliente_ix0'")));
    QVERIFY(q.next());
    // Succeeds only if tbitem was created again.
    QVERIFY(q.exec(QStringLiteral("SELECT count(*) FROM tbitem")));
}

void TestEngines::connectionLostInATransaction()
{
    if (!TempStore::onServer())
        QSKIP("an SQLite file has no connection to lose");
    TempStore s;
    s.insert(QStringLiteral("tbCliente.DB"), {{QStringLiteral("Codigo"), 1}});
    Table t(s.db(), QStringLiteral("tbCliente.DB"));
    t.open();
    try {
        // The Transaction lives inside the try, so it is destroyed while the ConnectionError
        // leaves the block.
        Transaction tx(s.db());
        t.append();
        t.setValue(QStringLiteral("Codigo"), 2);
        t.post();
        // The session ends after code 2 was posted inside the transaction, so the server discards
        // that row along with the session.
        killBackend(backendPid(s.db()));
        t.append();
        t.setValue(QStringLiteral("Codigo"), 3);
        t.post();
        tx.commit();
        QFAIL("a transaction of a lost connection was committed");
    } catch (const ConnectionError &e) {
        // The message must be the store's own connection-lost text.
        QCOMPARE(e.message(), Database::connectionLostMessage());
    }
    // Nothing of the failed action was stored; the row being typed is still there, and
    // saving it again connects again.
    QCOMPARE(customers(s), 1);
    QVERIFY(t.isEditing());
    // This post reconnects. The view then holds 1 and 3, because code 2 went with the lost
    // transaction.
    t.post();
    QCOMPARE(customers(s), 2);
    QCOMPARE(column(t, QStringLiteral("Codigo")), QStringList({"1", "3"}));
}

void TestEngines::connectionLostAtCommit()
{
    if (!TempStore::onServer())
        QSKIP("an SQLite file has no connection to lose");
    TempStore s;
    Table t(s.db(), QStringLiteral("tbCliente.DB"));
    t.open();
    try {
        Transaction tx(s.db());
        t.append();
        t.setValue(QStringLiteral("Codigo"), 1);
        t.post();
        // The session ends after the last post and before commit, so the commit itself meets the
        // lost connection and must throw rather than report success.
        killBackend(backendPid(s.db()));
        tx.commit();
        QFAIL("a transaction of a lost connection was reported committed");
    } catch (const ConnectionError &e) {
        QCOMPARE(e.message(), Database::connectionLostMessage());
    }
    QCOMPARE(customers(s), 0);
    // After refresh the view matches the store: the row posted in the lost transaction is not
    // kept.
    t.refresh();
    QCOMPARE(t.recordCount(), 0);
}

void TestEngines::connectionLostBetweenActions()
{
    if (!TempStore::onServer())
        QSKIP("an SQLite file has no connection to lose");
    TempStore s;
    s.insert(QStringLiteral("tbCliente.DB"), {{QStringLiteral("Codigo"), 1}});
    const qint64 before = backendPid(s.db());
    // Ended with no transaction open and no action running.
    killBackend(before);
    // Between two actions nothing was in flight: the next one just connects again.
    Table t(s.db(), QStringLiteral("tbCliente.DB"));
    t.open();
    QCOMPARE(t.recordCount(), 1);
    // A different process id shows a new session replaced the one that was ended.
    QVERIFY(backendPid(s.db()) != before);
    // The same when the next action is a transaction.
    killBackend(backendPid(s.db()));
    {
        Transaction tx(s.db());
        t.append();
        t.setValue(QStringLiteral("Codigo"), 2);
        t.post();
        // The whole transaction runs on the new session and commits, so both rows are stored.
        tx.commit();
    }
    QCOMPARE(customers(s), 2);
}

void TestEngines::serverHooks()
{
    if (!TempStore::onServer())
        QSKIP("SQLite's write lock does what these do on a server");
    TempStore s;
    // Two Database objects on the same options give two separate sessions, a and b.
    Database other(s.options()); // another terminal
    QSqlDatabase a = s.db().connection();
    QSqlDatabase b = other.connection();
    const Engine &engine = s.db().engine();
    const TableDef &clientes = *Schema::instance().table(QStringLiteral("tbcliente"));
    auto run = [](QSqlDatabase &db, const QString &sql) {
        QSqlQuery q(db);
        return q.exec(sql);
    };
    // With a 200 ms lock_timeout, b's attempts on a lock that a holds fail quickly with an error
    // instead of waiting. The throw checks below rely on this.
    QVERIFY(run(b, QStringLiteral("SET lock_timeout = '200ms'")));

    // Rows copied in with their numbers: the next number follows the highest.
    QVERIFY(run(a, QStringLiteral("INSERT INTO tbcliente (\"Chave\", \"Codigo\") VALUES (50, 7)")));
    engine.resetIdentity(a, clientes);
    QCOMPARE(s.insert(QStringLiteral("tbcliente"), {{QStringLiteral("Codigo"), 8}}), qint64(51));

    // A row lock holds the other terminal until the transaction ends.
    QVERIFY(run(a, QStringLiteral("BEGIN")));
    engine.lockRow(a, clientes, QStringLiteral("Codigo"), 7);
    QVERIFY(run(b, QStringLiteral("BEGIN")));
    QVERIFY_THROWS_EXCEPTION(StoreError,
                             engine.lockRow(b, clientes, QStringLiteral("Codigo"), 7));
    // After a failed statement PostgreSQL refuses further commands in that transaction, so b rolls
    // back before each new attempt.
    QVERIFY(run(b, QStringLiteral("ROLLBACK")));
    QVERIFY(run(b, QStringLiteral("BEGIN")));
    engine.lockRow(b, clientes, QStringLiteral("Codigo"), 8); // another row is free
    QVERIFY(run(b, QStringLiteral("ROLLBACK")));

    // So does the lock on a numbering, and only on that one.
    engine.lockNumbering(a, QStringLiteral("tbcontrole:Nº Controle"));
    QVERIFY(run(b, QStringLiteral("BEGIN")));
    QVERIFY_THROWS_EXCEPTION(StoreError,
                             engine.lockNumbering(b, QStringLiteral("tbcontrole:Nº Controle")));
    QVERIFY(run(b, QStringLiteral("ROLLBACK")));
    QVERIFY(run(b, QStringLiteral("BEGIN")));
    engine.lockNumbering(b, QStringLiteral("tbreceber:DocParcela"));
    QVERIFY(run(b, QStringLiteral("ROLLBACK")));
    // Committing a releases every lock it held, so b can now take the same numbering.
    QVERIFY(run(a, QStringLiteral("COMMIT")));
    QVERIFY(run(b, QStringLiteral("BEGIN")));
    engine.lockNumbering(b, QStringLiteral("tbcontrole:Nº Controle")); // free again
    QVERIFY(run(b, QStringLiteral("ROLLBACK")));

    // A snapshot sees one state of the store, whatever is committed meanwhile.
    engine.beginSnapshot(a);
    QSqlQuery count(a);
    QVERIFY(count.exec(QStringLiteral("SELECT count(*) FROM tbcliente")) && count.next());
    QCOMPARE(count.value(0).toInt(), 2);
    // b commits row 9 outside any transaction, yet a's next count still sees 2.
    QVERIFY(run(b, QStringLiteral("INSERT INTO tbcliente (\"Codigo\") VALUES (9)")));
    QVERIFY(count.exec(QStringLiteral("SELECT count(*) FROM tbcliente")) && count.next());
    QCOMPARE(count.value(0).toInt(), 2);
    // Writes are refused inside the snapshot, so a's insert fails.
    QVERIFY(!run(a, QStringLiteral("INSERT INTO tbcliente (\"Codigo\") VALUES (10)")));
    QVERIFY(run(a, QStringLiteral("ROLLBACK")));
    // The rollback ends the snapshot. The 3 rows are 7, 8 and b's 9, with nothing from a's refused
    // insert.
    QCOMPARE(customers(s), 3);
}

QTEST_GUILESS_MAIN(TestEngines)
#include "test_engines.moc"

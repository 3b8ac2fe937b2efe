// The store file as other programs see it: the standard sqlite3 program opens, checks and
// edits it, and the Portuguese order lives in the file itself.
#include "Database.h"
#include "Query.h"
#include "StoreError.h"
#include "Table.h"
#include "TempStore.h"

#include <QDir>
#include <QProcess>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTest>
#include <QUuid>

#include <algorithm>

#include <sqlite3.h>

namespace {

// Outcome of one run of the sqlite3 program. A timeout or a crash leaves exitCode at -1, so every
// check that wants exit code 0 fails in those cases too.
struct ToolRun
{
    int exitCode = -1;
    QString out, err;
};

// The standard sqlite3 program, nothing registered: what a support person has at hand.
ToolRun sqliteTool(const QString &file, const QString &sql)
{
    QProcess p;
    // The -bail flag makes the tool stop at the first failing statement and exit nonzero. The
    // whole SQL goes as one argument, so several statements separated by semicolons run in order
    // in a single run.
    p.start(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), file, sql});
    ToolRun r;
    // The wait lasts at most 60 seconds. If the tool has not finished by then, the default ToolRun
    // comes back, with exit code -1 and empty output.
    if (!p.waitForFinished(60000))
        return r;
    // The exit code means something only after a normal exit, so a crash is also reported as -1.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    // Trimming drops the trailing newline, so a one-line result such as "ok" or "2" compares equal
    // to the plain text.
    r.out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    r.err = QString::fromUtf8(p.readAllStandardError()).trimmed();
    return r;
}

// Reaches the raw sqlite3 handle behind a Qt SQLite connection. The driver's handle() is a
// QVariant that holds a sqlite3 pointer, and data() points at that pointer, which is why the
// result is dereferenced twice. The connection must be open and use the QSQLITE driver.
sqlite3 *handleOf(QSqlDatabase db)
{
    const QVariant v = db.driver()->handle();
    return *static_cast<sqlite3 *const *>(v.data());
}

// SQLite collation callback. The first argument is the user data, which is registered as nullptr
// and ignored. The two texts are not null-terminated, so their byte lengths bound them. They are
// decoded as UTF-8 because the collation is registered with SQLITE_UTF8, and the sign of ptCompare
// gives the order.
int byPtCompare(void *, int la, const void *a, int lb, const void *b)
{
    return ptCompare(QString::fromUtf8(static_cast<const char *>(a), la),
                     QString::fromUtf8(static_cast<const char *>(b), lb));
}

// The tables as the previous version made them: text columns declared with a collation
// that only that program registered.
QStringList previousVersionSchema()
{
    QStringList out;
    // For each schema table this emits one CREATE TABLE, followed by that table's non-primary
    // indexes.
    for (const TableDef &t : Schema::instance().tables()) {
        QStringList cols;
        for (const FieldDef &f : t.fields) {
            QString type;
            // Only Alpha and Memo columns carry COLLATE PTBR. Any index over them therefore needs
            // that collation registered before it can be read or checked.
            switch (f.type) {
            case FieldType::AutoInc:
                type = QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
                break;
            case FieldType::Long: type = QStringLiteral("INTEGER"); break;
            case FieldType::Number:
            case FieldType::Money: type = QStringLiteral("REAL"); break;
            case FieldType::Alpha:
            case FieldType::Memo: type = QStringLiteral("TEXT COLLATE PTBR"); break;
            case FieldType::Date:
            case FieldType::Time: type = QStringLiteral("TEXT"); break;
            case FieldType::Graphic: type = QStringLiteral("BLOB"); break;
            }
            cols << Engine::quote(f.name) + ' ' + type;
        }
        out << QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)")
                   .arg(Engine::quote(t.sqlName), cols.join(QStringLiteral(", ")));
        // The counter advances only for non-primary indexes. For example, indexes declared as
        // primary, then A, then B get the names _ix0 for A and _ix1 for B.
        int n = 0;
        for (const IndexDef &ix : t.indexes) {
            if (ix.primary)
                continue;
            QStringList f;
            for (const QString &name : ix.fields)
                f << Engine::quote(name);
            const QString name = t.sqlName + QStringLiteral("_ix") + QString::number(n++);
            out << QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                       .arg(Engine::quote(name), Engine::quote(t.sqlName),
                            f.join(QStringLiteral(", ")));
        }
    }
    return out;
}

// Runs statements on the file through a connection of its own, with the old collation;
// returns the first column of the last statement's rows.
QStringList onOldConnection(const QString &file, const QStringList &statements)
{
    QStringList rows;
    // A fresh UUID as the connection name means this connection cannot collide with any other
    // named connection in the process.
    const QString name = QUuid::createUuid().toString();
    {
        // The QSqlDatabase and QSqlQuery live inside this block so that both are destroyed before
        // removeDatabase. Otherwise Qt would find the connection still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        if (!db.open())
            qFatal("cannot open %s", qPrintable(file));
        // PTBR is registered on this handle before anything runs. Without it, CREATE TABLE with
        // COLLATE PTBR and any sort on those columns fail with "no such collation sequence".
        sqlite3_create_collation(handleOf(db), "PTBR", SQLITE_UTF8, nullptr, byPtCompare);
        QSqlQuery q(db);
        // A failing statement ends the whole test process through qFatal, because the later checks
        // would mean nothing on a half-built file.
        for (const QString &sql : statements)
            if (!q.exec(sql))
                qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        // The same query object runs every statement and each exec replaces the previous result,
        // so only the last statement's rows are read.
        while (q.next())
            rows << q.value(0).toString();
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}

// Returns the first column of the first row. If the query fails or returns no row, the result is
// an invalid QVariant.
QVariant scalarOn(Database &db, const QString &sql)
{
    QSqlQuery q(db.connection());
    if (!q.exec(sql) || !q.next())
        return QVariant();
    return q.value(0);
}

// Returns the first column of every row as text. On failure it returns a single entry, "error: "
// plus the driver message, so the QCOMPARE shows the error instead of a bare mismatch.
QStringList column(Database &db, const QString &sql)
{
    QStringList out;
    QSqlQuery q(db.connection());
    if (!q.exec(sql))
        return {QStringLiteral("error: ") + q.lastError().text()};
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// Texts that tell a code-point order from a UTF-16 one, accents and case from letters.
QStringList trickyNames()
{
    return {QStringLiteral("Zuleica"), QStringLiteral("ávila"), QStringLiteral("Avila"),
            QStringLiteral("AVILA"), QStringLiteral("avila"), QStringLiteral("bruno"),
            QStringLiteral("Álvaro"), QStringLiteral("ALICE"), QStringLiteral("Érico"),
            QStringLiteral("eduardo"), QStringLiteral("Ærø"), QStringLiteral("Ñandu"),
            QStringLiteral("nandu"), QStringLiteral("Ÿvon"), QStringLiteral("yvon"),
            QStringLiteral("ÿ"), QStringLiteral("çedilha"), QStringLiteral("Cedilha"),
            QStringLiteral("straße"), QStringLiteral("STRASSE"), QStringLiteral("sinal \u00BA"),
            QStringLiteral("wide \uFF5A"), QStringLiteral("wide \U0001F600"),
            QStringLiteral("123"), QStringLiteral("(x)"), QStringLiteral("João da Silva"),
            QStringLiteral("JOAO DA SILVA"), QStringLiteral("Ôlá ÕÜÏ")};
}

} // namespace

class TestStoreFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void standardToolChecksCountsAndInserts();
    void foldTable_data();
    void foldTable();
    void storedKeyIsTheFold();
    void storedOrderAgreesWithCompare_data();
    void storedOrderAgreesWithCompare();
    void orderedViewsUseTheirIndex();
    void keysStayOutOfSight();
    void convertsAStoreWrittenBefore();
    void conversionIsAllOrNothing();
};

void TestStoreFile::initTestCase()
{
    // A failure in initTestCase stops QTest from running any test function. Without the tool,
    // every sqliteTool call would only return -1.
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty(),
             "the sqlite3 program is missing (scripts/install-deps.sh installs it)");
}

void TestStoreFile::standardToolChecksCountsAndInserts()
{
    TempStore s;
    s.insert(QStringLiteral("USUARIOS.DB"),
             {{QStringLiteral("LOGIN"), QStringLiteral("SUP")},
              {QStringLiteral("NOME"), QStringLiteral("SUPERVISÃO")}});
    s.insert(QStringLiteral("USUARIOS.DB"), {{QStringLiteral("LOGIN"), QStringLiteral("ANA")}});
    for (const char *n : {"Zuleica", "Érico", "bruno"})
        s.insert(QStringLiteral("tbCliente.DB"), {{QStringLiteral("Nome"), QString::fromUtf8(n)}});
    // The file path is read first, and then every connection is closed, so the tool sees the
    // committed file with no lock held by the program.
    const QString file = s.db().databaseFile();
    s.db().closeAllConnections();

    // integrity_check also walks every index, so an "ok" shows the plain tool can read and verify
    // the whole file without anything registered.
    ToolRun r = sqliteTool(file, QStringLiteral("PRAGMA integrity_check;"));
    QVERIFY2(r.exitCode == 0 && r.out == QLatin1String("ok"), qPrintable(r.out + r.err));
    r = sqliteTool(file, QStringLiteral("SELECT count(*) FROM usuarios;"));
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QCOMPARE(r.out, QStringLiteral("2"));
    // A repair by hand: rows typed into the tool, with and without a column list.
    r = sqliteTool(file, QStringLiteral(
        "INSERT INTO usuarios (STATUS, LOGIN, NOME) VALUES ('S', 'BIA', 'Beatriz');"
        "INSERT INTO tbcliente (Nome, Codigo) VALUES ('ávila', 9);"
        "UPDATE tbcliente SET Nome = 'ÉRICA' WHERE Nome = 'Érico';"
        "INSERT INTO tb_mensagems VALUES ('rodapé', NULL);"
        "PRAGMA integrity_check;"));
    QVERIFY2(r.exitCode == 0 && r.out == QLatin1String("ok"), qPrintable(r.out + r.err));
    QCOMPARE(sqliteTool(file, QStringLiteral("SELECT count(*) FROM usuarios;")).out,
             QStringLiteral("3"));

    // The program sorts what the tool wrote where it belongs.
    Table t(s.db(), QStringLiteral("tbCliente.DB"));
    // The rows the tool wrote must fall into the program's byNome order, with 'ávila' first and
    // 'ÉRICA' between 'bruno' and 'Zuleica'.
    t.setIndexName(QStringLiteral("byNome"));
    t.open();
    QStringList names;
    for (t.first(); !t.eof(); t.next())
        names << t.value(QStringLiteral("Nome")).toString();
    QCOMPARE(names, QStringList({"ávila", "bruno", "ÉRICA", "Zuleica"}));
    // Searching for 'AVILA' must land on the row the tool wrote as 'ávila', which is identified by
    // its Codigo 9.
    QVERIFY(t.locate(QStringLiteral("Nome"), QStringLiteral("AVILA"), {true, false}));
    QCOMPARE(t.value(QStringLiteral("Codigo")).toInt(), 9);
    QCOMPARE(s.scalar(QStringLiteral("select Mensagem1 from tb_mensagems")).toString(),
             QStringLiteral("rodapé"));
}

// Each accented vowel and ç, ñ, ý, ÿ, Ÿ folds to its plain lowercase letter, and ASCII is only
// lowercased. Other letters such as Æ, Ø, ß and Œ stay exactly as they are, not even lowercased.
void TestStoreFile::foldTable_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folded");
    QTest::newRow("a") << QStringLiteral("àáâãäåÀÁÂÃÄÅ") << QStringLiteral("aaaaaaaaaaaa");
    QTest::newRow("c") << QStringLiteral("çÇ") << QStringLiteral("cc");
    QTest::newRow("e") << QStringLiteral("èéêëÈÉÊË") << QStringLiteral("eeeeeeee");
    QTest::newRow("i") << QStringLiteral("ìíîïÌÍÎÏ") << QStringLiteral("iiiiiiii");
    QTest::newRow("n") << QStringLiteral("ñÑ") << QStringLiteral("nn");
    QTest::newRow("o") << QStringLiteral("òóôõöÒÓÔÕÖ") << QStringLiteral("oooooooooo");
    QTest::newRow("u") << QStringLiteral("ùúûüÙÚÛÜ") << QStringLiteral("uuuuuuuu");
    QTest::newRow("y") << QStringLiteral("ýÿÝŸ") << QStringLiteral("yyyy");
    QTest::newRow("ascii") << QStringLiteral("AZaz09 -_/") << QStringLiteral("azaz09 -_/");
    QTest::newRow("other letters stay") << QStringLiteral("ÆØßŒ\u00BA")
                                        << QStringLiteral("ÆØßŒ\u00BA");
    // The emoji's surrogate pair must pass through unchanged while the letters on both sides of it
    // still fold.
    QTest::newRow("beyond the BMP") << QStringLiteral("A\U0001F600É")
                                    << QStringLiteral("a\U0001F600e");
}

void TestStoreFile::foldTable()
{
    QFETCH(QString, text);
    QFETCH(QString, folded);
    QCOMPARE(ptFold(text), folded);
}

// The stored key Reci__ptbr and the SQL function ptfold are each compared with the C++ ptFold for
// every inserted text.
void TestStoreFile::storedKeyIsTheFold()
{
    // The key the file computes is the one the program computes, letter by letter.
    TempStore s;
    QStringList texts = trickyNames();
    texts << QStringLiteral("àáâãäåÀÁÂÃÄÅçÇèéêëÈÉÊËìíîïÌÍÎÏñÑòóôõöÒÓÔÕÖùúûüÙÚÛÜýÿÝŸ")
          << QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    for (const QString &text : std::as_const(texts))
        s.insert(QStringLiteral("cadastro.DB"), {{QStringLiteral("Reci"), text}});
    QSqlQuery q(s.db().connection());
    // Reci__ptbr is not a schema field, so it is reached here only through raw SQL.
    QVERIFY(q.exec(QStringLiteral(
        "SELECT \"Reci\", \"Reci__ptbr\", ptfold(\"Reci\") FROM cadastro")));
    int n = 0;
    while (q.next()) {
        QCOMPARE(q.value(1).toString(), ptFold(q.value(0).toString()));
        QCOMPARE(q.value(2).toString(), q.value(1).toString());   // the fold of unkeyed text
        ++n;
    }
    // The row count must equal the number of texts inserted, so no inserted text goes unchecked.
    QCOMPARE(n, texts.size());
}

void TestStoreFile::storedOrderAgreesWithCompare_data()
{
    QTest::addColumn<QString>("field");
    QTest::newRow("indexed, with a stored key") << "Nome";
    QTest::newRow("not indexed") << "Cidade";
}

void TestStoreFile::storedOrderAgreesWithCompare()
{
    QFETCH(QString, field);
    // This guards the premise of the two data rows: Nome has a stored sort key and Cidade has
    // none, so both the stored-key path and the computed-order path are tested.
    QVERIFY(Schema::instance().table(QStringLiteral("tbcliente"))->field(field)->sortKey
            == (field == QLatin1String("Nome")));
    TempStore s;
    QStringList names = trickyNames();
    // The two identical 'Avila' rows make ptCompare return 0. Their order must then come from the
    // identity that insert returns, lower identity first.
    names << QStringLiteral("Avila");   // a tie, broken by the row identity
    QList<QPair<QString, qint64>> expected;
    for (const QString &n : std::as_const(names))
        expected.append({n, s.insert(QStringLiteral("tbCliente.DB"), {{field, n}})});
    // The expected order sorts by ptCompare first and by identity on ties. For example, the first
    // 'Avila', inserted with identity k, precedes the last one, inserted with an identity greater
    // than k.
    std::sort(expected.begin(), expected.end(), [](const auto &a, const auto &b) {
        const int c = ptCompare(a.first, b.first);
        return c != 0 ? c < 0 : a.second < b.second;
    });
    QStringList want;
    for (const auto &e : std::as_const(expected))
        want << e.first;

    // Rows are read by position through valueAt, up to recordCount, so the check covers the view's
    // positional access.
    auto names_ = [&field](Table &t) {
        QStringList out;
        for (int i = 0; i < t.recordCount(); ++i)
            out << t.valueAt(i, field).toString();
        return out;
    };
    Table read(s.db(), QStringLiteral("tbCliente.DB"));
    read.setIndexFieldNames(field);
    read.open();
    QCOMPARE(names_(read), want);

    // Rows posted into an open view take the place the store would give them.
    TempStore other;
    Table typed(other.db(), QStringLiteral("tbCliente.DB"));
    typed.setIndexFieldNames(field);
    typed.open();
    // The list is reversed and then rotated by 7 (29 names here), so the posting order is neither
    // the list order nor its reverse.
    QStringList shuffled = names;
    std::reverse(shuffled.begin(), shuffled.end());
    std::rotate(shuffled.begin(), shuffled.begin() + 7, shuffled.end());
    for (const QString &n : std::as_const(shuffled)) {
        typed.append();
        typed.setValue(field, n);
        typed.post();
    }
    // "placed" is the order the open view keeps after posting. Refreshing rereads it from the
    // store, and the two must match.
    const QStringList placed = names_(typed);
    typed.refresh();
    QCOMPARE(placed, names_(typed));
    // std::sort may leave equal elements in any order. The only tied entries are the two identical
    // 'Avila' strings, so that cannot change this list.
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end(),
              [](const QString &a, const QString &b) { return ptCompare(a, b) < 0; });
    QCOMPARE(placed, sorted);
}

void TestStoreFile::orderedViewsUseTheirIndex()
{
    TempStore s;
    int codigo = 0; // customer codes are unique
    for (const QString &n : trickyNames())
        s.insert(QStringLiteral("tbCliente.DB"),
                 {{QStringLiteral("Nome"), n}, {QStringLiteral("Codigo"), ++codigo}});
    // Tracing is set on the store's own connection handle, so only statements sent through that
    // connection are recorded.
    sqlite3 *h = handleOf(s.db().connection());
    QStringList statements;
    // With SQLITE_TRACE_STMT, the last callback argument is the statement's SQL text, still
    // holding its ? placeholders. The lambda captures nothing, so it converts to the plain
    // function pointer SQLite expects, and the list travels as the context pointer.
    sqlite3_trace_v2(
        h, SQLITE_TRACE_STMT,
        [](unsigned, void *ctx, void *, void *x) {
            auto *list = static_cast<QStringList *>(ctx);
            list->append(QString::fromUtf8(static_cast<const char *>(x)));
            return 0;
        },
        &statements);

    Table t(s.db(), QStringLiteral("tbCliente.DB"));
    t.setIndexName(QStringLiteral("byNome"));
    t.open();
    t.findNearest({QStringLiteral("er")});
    QCOMPARE(t.value(QStringLiteral("Nome")).toString(), QStringLiteral("Érico"));
    QVERIFY(t.findKey({QStringLiteral("Avila")}));
    QVERIFY(t.locate(QStringLiteral("Nome"), QStringLiteral("AVILA")));
    t.setRange({QStringLiteral("a")}, {QStringLiteral("c")});
    QVERIFY(t.recordCount() > 0);
    t.cancelRange();
    // Tracing stops before the plans are prepared. Otherwise the EXPLAIN statements would be
    // appended to the list while the loop below walks it.
    sqlite3_trace_v2(h, 0, nullptr, nullptr);

    int checked = 0;
    for (const QString &sql : std::as_const(statements)) {
        if (!sql.contains(QLatin1String("ORDER BY")))
            continue;
        sqlite3_stmt *st = nullptr;
        // EXPLAIN QUERY PLAN accepts the SQL with its placeholders unbound.
        const QByteArray explain = "EXPLAIN QUERY PLAN " + sql.toUtf8();
        QCOMPARE(sqlite3_prepare_v2(h, explain.constData(), -1, &st, nullptr), SQLITE_OK);
        QStringList plan;
        while (sqlite3_step(st) == SQLITE_ROW)
            plan << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 3)));
        sqlite3_finalize(st);
        const QString text = plan.join(QStringLiteral(" | "));
        const QString where = sql + '\n' + text;
        // "USE TEMP B-TREE FOR ORDER BY" would mean SQLite sorts the rows itself instead of
        // reading them in index order.
        QVERIFY2(!text.contains(QLatin1String("TEMP B-TREE")), qPrintable(where));
        QVERIFY2(text.contains(QLatin1String("INDEX tbcliente_ix2")), qPrintable(where));
        ++checked;
    }
    // At least six ordered statements must have been seen, so the loop cannot pass by checking too
    // few.
    QVERIFY2(checked >= 6, qPrintable(statements.join('\n')));
}

void TestStoreFile::keysStayOutOfSight()
{
    TempStore s;
    s.insert(QStringLiteral("tbCliente.DB"), {{QStringLiteral("Nome"), QStringLiteral("Ana")}});
    const TableDef &def = *Schema::instance().table(QStringLiteral("tbCliente.DB"));
    Table t(s.db(), QStringLiteral("tbCliente.DB"));
    t.open();
    // The hidden key columns must not show up in Table's field list, nor in Query's even with
    // select *. Query's names must equal the schema's fields, in schema order.
    QCOMPARE(t.fieldNames().size(), def.fields.size());
    Query q(s.db(), QStringLiteral("select * from tbcliente"));
    q.open();
    QStringList want;
    for (const FieldDef &f : def.fields)
        want << f.name;
    QCOMPARE(q.fieldNames(), want);
    QCOMPARE(q.value(QStringLiteral("Nome")).toString(), QStringLiteral("Ana"));
}

void TestStoreFile::convertsAStoreWrittenBefore()
{
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(Database::fileName());
    QStringList old = previousVersionSchema();
    // Chave 4 is left as a gap, and the tbcontrole row with Chave 3 is deleted. The highest
    // remaining Chave there is 2, while the identity 3 has already been given.
    old << QStringLiteral("INSERT INTO tbcliente (Chave, Nome, Codigo, Obs) VALUES "
                          "(1, 'Zuleica', 1, 'nota'), (2, 'ávila', 2, NULL), "
                          "(3, 'Avila', 3, NULL), (5, 'ALICE', 5, NULL)")
        << QStringLiteral("INSERT INTO tbcontrole (\"Nº Controle\", \"Negociação\") VALUES "
                          "(1, 'à vista'), (2, NULL), (3, NULL)")
        << QStringLiteral("DELETE FROM tbcontrole WHERE \"Nº Controle\" = 3")
        << QStringLiteral("INSERT INTO checkbox (rowid, \"01\", \"15\") "
                          "VALUES (7, 'True', 'False')")
        << QStringLiteral("INSERT INTO usuarios (LOGIN, SENHA) VALUES ('SUP', 'x')");
    onOldConnection(file, old);
    // Without PTBR the plain tool cannot check the indexes on the old text columns, so its exit
    // code is nonzero.
    QVERIFY(sqliteTool(file, QStringLiteral("PRAGMA integrity_check;")).exitCode != 0);

    DatabaseOptions o;
    o.dataFolder = dir.path();
    Database db(o);
    db.open();
    QCOMPARE(scalarOn(db, QStringLiteral("SELECT count(*) FROM sqlite_master "
                                         "WHERE instr(sql, 'COLLATE PTBR') > 0")).toInt(), 0);
    // ESCAPE '!' makes each underscore literal, so the pattern matches only names that end in
    // "__old". A bare _ would match any character.
    QCOMPARE(scalarOn(db, QStringLiteral("SELECT count(*) FROM sqlite_master "
                                         "WHERE name LIKE '%!_!_old' ESCAPE '!'")).toInt(), 0);
    // Every row kept, with its identity.
    QCOMPARE(column(db, QStringLiteral("SELECT Chave || ':' || Nome || ':' || Codigo || ':' || "
                                       "ifnull(Obs, '') FROM tbcliente ORDER BY Chave")),
             QStringList({"1:Zuleica:1:nota", "2:ávila:2:", "3:Avila:3:", "5:ALICE:5:"}));
    QCOMPARE(column(db, QStringLiteral(
                            "SELECT rowid || ':' || \"01\" || ':' || \"15\" FROM checkbox")),
             QStringList({"7:True:False"}));
    QCOMPARE(column(db, QStringLiteral("SELECT \"Negociação\" FROM tbcontrole WHERE Chave = 1")),
             QStringList({"à vista"}));
    QCOMPARE(scalarOn(db, QStringLiteral("SELECT count(*) FROM usuarios")).toInt(), 1);
    // A row identity once given is not given again.
    Table c(db, QStringLiteral("tbControle.DB"));
    c.open();
    c.append();
    c.setValue(QStringLiteral("Nº Controle"), 4);
    c.post();
    // The post gets 4, not 3: identity 3, given once to the deleted row, is not handed out again
    // after the conversion.
    QCOMPARE(c.value(QStringLiteral("Chave")).toInt(), 4);

    Table t(db, QStringLiteral("tbCliente.DB"));
    t.setIndexName(QStringLiteral("byNome"));
    t.open();
    QStringList names;
    for (t.first(); !t.eof(); t.next())
        names << t.value(QStringLiteral("Nome")).toString();
    // The unaccented 'Avila' comes before 'ávila' even though its Chave is higher, so this order
    // comes from the comparison itself, not from a tie broken by identity.
    QCOMPARE(names, QStringList({"ALICE", "Avila", "ávila", "Zuleica"}));

    // Converted once: opening again leaves the file as it is.
    const int version = scalarOn(db, QStringLiteral("PRAGMA schema_version")).toInt();
    db.closeAllConnections();
    ToolRun r = sqliteTool(file, QStringLiteral("PRAGMA integrity_check;"));
    QVERIFY2(r.exitCode == 0 && r.out == QLatin1String("ok"), qPrintable(r.out + r.err));
    Database again(o);
    again.open();
    QCOMPARE(scalarOn(again, QStringLiteral("PRAGMA schema_version")).toInt(), version);
}

void TestStoreFile::conversionIsAllOrNothing()
{
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(Database::fileName());
    QStringList old = previousVersionSchema();
    // The last table holds a column this program does not know: the conversion stops there.
    old << QStringLiteral("ALTER TABLE checkbox ADD COLUMN \"99\" TEXT")
        << QStringLiteral("INSERT INTO tbcliente (Nome) VALUES ('ávila'), ('Avila')");
    onOldConnection(file, old);
    // The .schema text is taken before the failed open, so the later comparison shows the schema
    // is byte for byte the same.
    const QString before = sqliteTool(file, QStringLiteral(".schema")).out;
    QVERIFY(before.contains(QLatin1String("COLLATE PTBR")));

    DatabaseOptions o;
    o.dataFolder = dir.path();
    {
        Database db(o);
        try {
            db.open();
            QFAIL("the store should not open");
        } catch (const StoreError &e) {
            // The error must name the unknown column "99".
            QVERIFY2(e.message().contains(QLatin1String("\"99\"")), qPrintable(e.message()));
        }
        QVERIFY(!db.isOpen());
    }
    QCOMPARE(sqliteTool(file, QStringLiteral(".schema")).out, before);
    // The untouched file still sorts under the old collation, which shows its rows and indexes
    // survived the refused open.
    QCOMPARE(onOldConnection(file, {QStringLiteral("SELECT Nome FROM tbcliente ORDER BY Nome")}),
             QStringList({"Avila", "ávila"}));
}

QTEST_GUILESS_MAIN(TestStoreFile)
#include "test_store_file.moc"

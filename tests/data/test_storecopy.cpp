// Copying a whole store to another: identities and values kept, one transaction on the
// target (refused when it holds rows unless replacing), the source read in one snapshot, the
// counts checked before the commit.

#include "Database.h"
#include "Money.h"
#include "StoreCopy.h"
#include "StoreRows.h"
#include "Table.h"
#include "TempStore.h"

#include <QSqlQuery>
#include <QTest>

using namespace StoreRows;

namespace
{

// This is 2^40 = 1099511627776, beyond 32 bits, so an identity narrowed to int would change.
const qint64 kGrande = qint64(1) << 40;

// All 256 byte values appear three times, 768 bytes in all, including zeros, so a blob read as
// text or cut at a zero byte would differ.
QByteArray everyByte()
{
    QByteArray b;
    for (int r = 0; r < 3; ++r)
        for (int i = 0; i < 256; ++i)
            b.append(char(i));
    return b;
}

// A store with what tends to go wrong in a copy: accents and the odd field names, blank and
// real dates, a time, money to the ten-thousandth (and negative), a memo over lines,
// pictures with every byte value, identities with a gap and a very large one, tables with no
// counter of their own.
void lojaDificil(Database &db)
{
    put(db, "tbControle", {{"Chave", 1},
                           {"Nome", QStringLiteral("JOÃO D'ÁVILA ÇÉ")},
                           {"Data", QDate(2026, 2, 28)},
                           {"Valor", Money::fromUnits(12345678912).toDouble()},
                           {"Pago", Money::fromUnits(-1).toDouble()},
                           {"Nº Controle", 7},
                           {"Negociação", QStringLiteral("à vista; 10% \"desconto\"")},
                           {"Horadaentrega", QTime(23, 59, 58)},
                           {"Mensagem01", QStringLiteral("linha 1\nlinha 2\tção")}});
    // This row has no Data, so its date must stay null after the copy.
    put(db, "tbControle", {{"Chave", 2}, {"Nome", QStringLiteral("SEM DATA")}});
    put(db, "tbControle", {{"Chave", 1000000}, {"Nome", QStringLiteral("DEPOIS DO BURACO")}});
    put(db, "tbControle", {{"Chave", kGrande}, {"Nome", QStringLiteral("GRANDE")},
                           {"Valor", 0.0001}});
    // The tbItem rows get Chave 3, 6, … 21, Link 1 to 7 and VrUnit i × 10001 units (1.0001 for i =
    // 1). Inicio is set only when i is odd and left null when i is even.
    for (int i = 1; i <= 7; ++i)
        put(db, "tbItem", {{"Chave", i * 3},
                           {"Link", i},
                           {"VrUnit", Money::fromUnits(i * 10001).toDouble()},
                           {"QTD", 1.5 * i},
                           {"Inicio", i % 2 ? QVariant(QDate(2025, 12, i)) : QVariant()}});
    put(db, "logo.db", {{"Chave", 5}, {"Logo", everyByte()}, {"LogoCaminho", "C:\\fotos"}});
    // No identity is given for these two rows, so the store assigns it.
    put(db, "tb_mensagems", {{"Mensagem1", QStringLiteral("Ótimo dia")}});
    put(db, "tb_mensagems", {{"Mensagem2", QStringLiteral("segunda")}});
    put(db, "Checkbox", {{"01", "S"}, {"14", "N"}});
    put(db, "USUARIOS", {{"ID", 3}, {"LOGIN", "SUP"}, {"DT_INC", QDate(2000, 1, 1)}});
}

int pagina()
{
    // With pages of 3 rows, tbItem's 7 rows are copied as pages of 3, 3 and 1.
    return 3; // small pages: rows cross page borders
}

} // namespace

class TestStoreCopy : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip();
    void nonEmptyTargetRefusedOrReplaced();
    void failureLeavesTargetAsItWas_data();
    void failureLeavesTargetAsItWas();
    void rowCountMismatchRollsBack();
    void sourceReadInOneSnapshot();
};

void TestStoreCopy::roundTrip()
{
    TempStore origem, destino;
    lojaDificil(origem.db());
    QList<StoreCopy::Progress> vistos;
    StoreCopy copia(origem.db(), destino.db());
    copia.setPageRows(pagina());
    copia.setProgress([&](const StoreCopy::Progress &p) { vistos << p; });
    // run returns one TableResult per schema table. The progress callback receives every report as
    // it is made.
    const QList<StoreCopy::TableResult> feito = copia.run();

    QCOMPARE(everything(destino.db()), everything(origem.db()));
    const Rows controle = rows(destino.db(), "tbControle");
    // The copied identities, including the gap and the 2^40 value, must come back exactly.
    QCOMPARE(controle.keys(), (QList<qint64>{1, 2, 1000000, kGrande}));
    QCOMPARE(value(controle, 1, "tbControle", "Nome").toString(),
             QStringLiteral("JOÃO D'ÁVILA ÇÉ"));
    QCOMPARE(Money::fromVariant(value(controle, 1, "tbControle", "Valor")).units(),
             12345678912);
    QCOMPARE(Money::fromVariant(value(controle, 1, "tbControle", "Pago")).units(), -1);
    // The 0.0001 stored as a double must read back as exactly 1 unit.
    QCOMPARE(Money::fromVariant(value(controle, kGrande, "tbControle", "Valor")).units(), 1);
    QCOMPARE(value(controle, 1, "tbControle", "Data").toDate(), QDate(2026, 2, 28));
    QVERIFY(value(controle, 2, "tbControle", "Data").isNull());
    QCOMPARE(value(controle, 1, "tbControle", "Horadaentrega").toTime(), QTime(23, 59, 58));
    QCOMPARE(value(controle, 1, "tbControle", "Mensagem01").toString(),
             QStringLiteral("linha 1\nlinha 2\tção"));
    QCOMPARE(value(rows(destino.db(), "logo.db"), 5, "logo.db", "Logo").toByteArray(),
             everyByte());
    QCOMPARE(rows(destino.db(), "tb_mensagems").size(), 2);

    // Every table reported, each ending at its count.
    QCOMPARE(feito.size(), Schema::instance().tables().size());
    for (const StoreCopy::TableResult &r : feito)
        QCOMPARE(r.rows, qint64(rows(origem.db(), r.table).size()));
    // The first report comes for the first schema table at 0 rows, before any row of it is copied.
    QCOMPARE(vistos.first().table, Schema::instance().tables().first().fileName);
    QCOMPARE(vistos.first().rows, qint64(0));
    QCOMPARE(vistos.last().tableIndex, vistos.last().tableCount - 1);
    qint64 maiorItem = 0;
    // Every tbItem report must carry tableRows 7, and the highest rows value seen must reach 7
    // after the pages of 3.
    for (const StoreCopy::Progress &p : vistos) {
        if (p.table != QLatin1String("tbItem.db"))
            continue;
        QCOMPARE(p.tableRows, qint64(7));
        maiorItem = std::max(maiorItem, p.rows);
    }
    QCOMPARE(maiorItem, qint64(7));

    // New rows go on from the highest identity, in the tables with a counter and without.
    Table t(destino.db(), QStringLiteral("tbControle"));
    t.open();
    t.append();
    t.setValue(QStringLiteral("Nome"), QStringLiteral("NOVO"));
    t.post();
    // The new row's Chave continues from the highest copied identity, 2^40 + 1.
    QCOMPARE(t.value(QStringLiteral("Chave")).toLongLong(), kGrande + 1);
    const qint64 maiorMsg = rows(destino.db(), "tb_mensagems").lastKey();
    // put returns the new row's identity, which must follow the highest key already in
    // tb_mensagems.
    QCOMPARE(put(destino.db(), "tb_mensagems", {{"Mensagem1", "x"}}), maiorMsg + 1);
}

void TestStoreCopy::nonEmptyTargetRefusedOrReplaced()
{
    TempStore origem, destino;
    lojaDificil(origem.db());
    put(destino.db(), "tbCliente", {{"Chave", 5000000}, {"Nome", QStringLiteral("ANTIGO")}});
    put(destino.db(), "tbControle", {{"Chave", kGrande * 2}, {"Nome", QStringLiteral("ANTIGO")}});
    const Store antes = everything(destino.db());
    // Tables are named in their file form, with the .DB suffix.
    QCOMPARE(StoreCopy::nonEmptyTables(destino.db()),
             (QStringList{"tbControle.DB", "tbCliente.DB"}));

    StoreCopy copia(origem.db(), destino.db());
    copia.setPageRows(pagina());
    try {
        copia.run();
        QFAIL("a target with rows was written over");
    } catch (const TargetNotEmpty &e) {
        // The refusal lists the same tables that nonEmptyTables reports, and the target must stay
        // unchanged afterward.
        QCOMPARE(e.tables(), (QStringList{"tbControle.DB", "tbCliente.DB"}));
        QVERIFY2(e.message().contains(QStringLiteral("já contém dados")), qPrintable(e.message()));
    }
    QCOMPARE(everything(destino.db()), antes);

    copia.setReplace(true);
    copia.run();
    QCOMPARE(everything(destino.db()), everything(origem.db()));
    // The old rows' identities are gone with them: counting goes on from the copied rows.
    QCOMPARE(put(destino.db(), "tbCliente", {{"Nome", "NOVO"}}), 1);
    Table t(destino.db(), QStringLiteral("tbControle"));
    t.open();
    t.append();
    t.setValue(QStringLiteral("Nome"), QStringLiteral("NOVO"));
    t.post();
    // The new Chave is 2^40 + 1, not 2^41 + 1, because the old row's higher identity went with it.
    QCOMPARE(t.value(QStringLiteral("Chave")).toLongLong(), kGrande + 1);
}

void TestStoreCopy::failureLeavesTargetAsItWas_data()
{
    QTest::addColumn<bool>("targetHasRows");
    QTest::addColumn<QString>("how");
    // Four cases: an empty or pre-filled target, each stopped either by a throw from the progress
    // callback or by a trigger that refuses a row.
    for (bool cheio : {false, true}) {
        const char *alvo = cheio ? "replaced target" : "empty target";
        QTest::newRow(qPrintable(QStringLiteral("%1, stopped by progress").arg(alvo)))
            << cheio << "progress";
        QTest::newRow(qPrintable(QStringLiteral("%1, store refuses a row").arg(alvo)))
            << cheio << "store";
    }
}

void TestStoreCopy::failureLeavesTargetAsItWas()
{
    QFETCH(bool, targetHasRows);
    QFETCH(QString, how);
    TempStore origem, destino;
    lojaDificil(origem.db());
    if (targetHasRows) {
        put(destino.db(), "tbItem", {{"Chave", 99}, {"Link", 1}});
        put(destino.db(), "tbControle", {{"Chave", 8}, {"Nome", "FICA"}});
    }
    if (how == QLatin1String("store"))
        destino.failWrites(QStringLiteral("recusa"), QStringLiteral("BEFORE INSERT ON tbitem"),
                           QStringLiteral("disco cheio"), QStringLiteral("NEW.\"Link\" = 5"));
    const Store antes = everything(destino.db());
    StoreCopy copia(origem.db(), destino.db());
    copia.setPageRows(pagina());
    copia.setReplace(true);
    int tabelasVistas = 0;
    copia.setProgress([&](const StoreCopy::Progress &p) {
        // Records one plus the index of the last table reported.
        tabelasVistas = p.tableIndex + 1;
        // Midway: the first tables are in, tbItem half written.
        if (how == QLatin1String("progress") && p.table == QLatin1String("tbItem.db") &&
            p.rows > 0)
            throw StoreError(QStringLiteral("parado"));
    });
    try {
        copia.run();
        QFAIL("the copy went through");
    } catch (const StoreError &e) {
        if (how == QLatin1String("store"))
            QVERIFY2(e.message().contains(QStringLiteral("tbItem.db")) &&
                         e.message().contains(QStringLiteral("disco cheio")),
                     qPrintable(e.message()));
    }
    // Both ways of failing must stop in the second table, tbItem.
    QCOMPARE(tabelasVistas, 2);
    // Whatever was replaced and whatever was partly written must be rolled back, leaving the
    // target exactly as before.
    QCOMPARE(everything(destino.db()), antes);
    // Nothing holds the target: it takes writes at once.
    put(destino.db(), "tbCliente", {{"Nome", "DEPOIS"}});
}

void TestStoreCopy::rowCountMismatchRollsBack()
{
    TempStore origem, destino;
    lojaDificil(origem.db());
    put(origem.db(), "tbCliente", {{"Codigo", 1}, {"Nome", "ANA"}});
    put(origem.db(), "tbCliente", {{"Codigo", 2}, {"Nome", "BIA"}});
    if (destino.db().engine().driverName() != QLatin1String("QSQLITE"))
        QSKIP("the lost row is made with an SQLite trigger");
    // A target that loses a row without a word.
    QSqlQuery q(destino.db().connection());
    // The trigger deletes the Codigo 2 row right after it is inserted, so the target ends with 1
    // row while the source has 2.
    QVERIFY(q.exec(QStringLiteral("CREATE TRIGGER perde AFTER INSERT ON tbcliente WHEN "
                                  "NEW.Codigo = 2 BEGIN DELETE FROM tbcliente WHERE Chave = "
                                  "NEW.Chave; END")));
    StoreCopy copia(origem.db(), destino.db());
    try {
        copia.run();
        QFAIL("a copy that lost a row was committed");
    } catch (const StoreError &e) {
        // The message gives all three counts: 2 rows in the source, 2 read and 1 in the target.
        QCOMPARE(e.message(), QStringLiteral("A cópia da tabela tbCliente.DB não confere: 2 "
                                             "linhas na origem, 2 lidas e 1 no destino. Nada foi "
                                             "gravado no destino."));
    }
    // The target has no rows in any table, including the tables copied before tbCliente, so the
    // whole copy was rolled back.
    QVERIFY(StoreCopy::nonEmptyTables(destino.db()).isEmpty());
}

void TestStoreCopy::sourceReadInOneSnapshot()
{
    TempStore origem, destino;
    lojaDificil(origem.db());
    put(origem.db(), "tbCliente", {{"Codigo", 1}, {"Nome", "ANA"}});
    // Another terminal on the same store (the same server schema on PostgreSQL) writes while
    // the copy runs.
    Database terminal(origem.options());
    terminal.open();
    StoreCopy copia(origem.db(), destino.db());
    bool escreveu = false;
    copia.setProgress([&](const StoreCopy::Progress &p) {
        // The other connection writes once, at the first report with tableIndex 1, while the copy
        // is under way.
        if (p.tableIndex == 1 && !escreveu) {
            put(terminal, "tbCliente", {{"Codigo", 2}, {"Nome", "BIA"}});
            // Its own identity: rows put with theirs leave the server's counter behind.
            put(terminal, "tbControle", {{"Chave", 3}, {"Nome", "TARDE"}});
            escreveu = true;
        }
    });
    copia.run();
    QVERIFY(escreveu);
    // The target holds the tables as they were when the copy began: 1 tbCliente row and 4
    // tbControle rows. The source now shows 2 and 5, which proves the concurrent writes were
    // committed.
    QCOMPARE(rows(destino.db(), "tbCliente").size(), 1);
    QCOMPARE(rows(destino.db(), "tbControle").size(), 4);
    QCOMPARE(rows(origem.db(), "tbCliente").size(), 2);
    QCOMPARE(rows(origem.db(), "tbControle").size(), 5);
}

QTEST_MAIN(TestStoreCopy)
#include "test_storecopy.moc"

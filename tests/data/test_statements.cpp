// Statements kept prepared per connection: the same SQL is reused with new values, the same
// SQL asked for inside its own use gets one of its own, and a connection closed (or lost, on a
// server) takes its statements with it, so the next use prepares again on the new one.
#include "Database.h"
#include "StoreError.h"
#include "TempStore.h"

#include <QSqlQuery>
#include <QTest>

class TestStatements : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void reusedWithNewValues();
    void sameSqlInsideItsOwnUse();
    void closedConnectionPreparesAgain();
    void badSqlIsRefused();
};

namespace
{

const QString kPorCodigo =
    QStringLiteral("SELECT \"Nome\" FROM tbcliente WHERE \"Codigo\" = ? ORDER BY \"Nome\"");

QString nomeDe(Database &db, int codigo)
{
    Statement q(db, kPorCodigo);
    q->bindValue(0, codigo);
    if (!q->exec())
        db.fail(q->lastError().text()); // as the table layer does: a lost connection says so
    return q->next() ? q->value(0).toString() : QString();
}

void clientes(TempStore &s)
{
    s.insert(QStringLiteral("tbCliente"), {{QStringLiteral("Codigo"), 1},
                                           {QStringLiteral("Nome"), QStringLiteral("ANA")}});
    s.insert(QStringLiteral("tbCliente"), {{QStringLiteral("Codigo"), 2},
                                           {QStringLiteral("Nome"), QStringLiteral("JOÃO")}});
}

} // namespace

void TestStatements::reusedWithNewValues()
{
    TempStore s;
    clientes(s);
    const QSqlQuery *primeira = nullptr;
    {
        Statement q(s.db(), kPorCodigo);
        primeira = &q.query();
    }
    QCOMPARE(nomeDe(s.db(), 1), QStringLiteral("ANA"));
    QCOMPARE(nomeDe(s.db(), 2), QStringLiteral("JOÃO"));
    QCOMPARE(nomeDe(s.db(), 3), QString());
    // The statement prepared first is the one lent again.
    Statement q(s.db(), kPorCodigo);
    QCOMPARE(&q.query(), primeira);
    // A row written since is seen: the kept statement reads the store as it is now.
    s.insert(QStringLiteral("tbCliente"), {{QStringLiteral("Codigo"), 3},
                                           {QStringLiteral("Nome"), QStringLiteral("ÉRICO")}});
    q->bindValue(0, 3);
    QVERIFY(q->exec());
    QVERIFY(q->next());
    QCOMPARE(q->value(0).toString(), QStringLiteral("ÉRICO"));
}

void TestStatements::sameSqlInsideItsOwnUse()
{
    TempStore s;
    clientes(s);
    Statement fora(s.db(), kPorCodigo);
    fora->bindValue(0, 1);
    QVERIFY(fora->exec());
    // Asked for again while the first is still being read: the first keeps its rows.
    QCOMPARE(nomeDe(s.db(), 2), QStringLiteral("JOÃO"));
    QVERIFY(fora->next());
    QCOMPARE(fora->value(0).toString(), QStringLiteral("ANA"));
}

void TestStatements::closedConnectionPreparesAgain()
{
    TempStore s;
    clientes(s);
    QCOMPARE(nomeDe(s.db(), 1), QStringLiteral("ANA"));
    s.db().closeAllConnections();
    QCOMPARE(nomeDe(s.db(), 2), QStringLiteral("JOÃO"));

    if (!TempStore::onServer())
        return;
    // The server ends this terminal's session: the next action reports the loss, and the one
    // after that works on a new connection with its statements prepared again.
    QVariant pid;
    {
        QSqlQuery q(s.db().connection());
        QVERIFY(q.exec(QStringLiteral("SELECT pg_backend_pid()")) && q.next());
        pid = q.value(0);
    }
    {
        Database outro(s.options());
        QSqlQuery q(outro.connection());
        QVERIFY(q.exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid.toInt())));
    }
    QVERIFY_THROWS_EXCEPTION(ConnectionError, nomeDe(s.db(), 1));
    QCOMPARE(nomeDe(s.db(), 1), QStringLiteral("ANA"));
}

void TestStatements::badSqlIsRefused()
{
    TempStore s;
    bool recusado = false;
    try {
        Statement q(s.db(), QStringLiteral("SELECT 1 FROM tbnenhuma WHERE \"Codigo\" = ?"),
                    QStringLiteral("Erro na consulta: %1"));
        // SQLite refuses at prepare; a server may refuse only when it runs.
        q->bindValue(0, 1);
        recusado = !q->exec();
    } catch (const StoreError &e) {
        recusado = e.message().startsWith(QStringLiteral("Erro na consulta: "));
    }
    QVERIFY(recusado);
    // The refusal left nothing behind: good SQL still runs.
    clientes(s);
    QCOMPARE(nomeDe(s.db(), 1), QStringLiteral("ANA"));
}

QTEST_GUILESS_MAIN(TestStatements)
#include "test_statements.moc"

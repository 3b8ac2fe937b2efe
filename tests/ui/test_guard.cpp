/*
 * Checks guarded(), which runs an action and reports through a dialogs object, giving true when
 * the action ends normally. The expectations show a StoreError turning into one error box with its
 * message and a false result, an Abort ending the action with false and no box, and any other
 * exception passing through uncaught, again with no box. ScriptedDialogs records the boxes, so
 * their texts and functions can be compared.
 */
#include "Guard.h"
#include "ScriptedDialogs.h"
#include "StoreError.h"

#include <QTest>

#include <stdexcept>

class TestGuard : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void actions_data();
    void actions();
    void otherFaultsPass();
};

void TestGuard::actions_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("ranToEnd");
    QTest::addColumn<QStringList>("errors");

    QTest::newRow("runs to its end") << "nada" << true << QStringList();
    QTest::newRow("error of the store")
        << "erro" << false << QStringList{QStringLiteral("Disco cheio")};
    QTest::newRow("silent end") << "abort" << false << QStringList();
}

void TestGuard::actions()
{
    QFETCH(QString, what);
    QFETCH(bool, ranToEnd);
    QFETCH(QStringList, errors);

    ScriptedDialogs dialogs;
    bool after = false;
    const bool r = guarded(dialogs, nullptr, [&] {
        if (what == QLatin1String("erro"))
            throw StoreError(QStringLiteral("Disco cheio"));
        if (what == QLatin1String("abort"))
            throw Abort();
        after = true;
    });
    QCOMPARE(r, ranToEnd);
    // after records whether the action's code past the throws ran.
    QCOMPARE(after, ranToEnd);
    QCOMPARE(dialogs.texts(), errors);
    for (const auto &box : dialogs.boxes())
        QCOMPARE(box.function, QStringLiteral("error"));
}

void TestGuard::otherFaultsPass()
{
    // Only the store's errors and the silent end are the guard's; a fault of the program is not
    // hidden in a box.
    ScriptedDialogs dialogs;
    QVERIFY_THROWS_EXCEPTION(std::logic_error,
                             guarded(dialogs, nullptr, [] { throw std::logic_error("defeito"); }));
    QVERIFY(dialogs.boxes().isEmpty());
}

QTEST_MAIN(TestGuard)
#include "test_guard.moc"

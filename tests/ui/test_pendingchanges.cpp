/*
 * Tests what mayLeave does when a window is left with unsaved changes. It is given two open
 * tables, and a new record is typed into only one of them. Each data row scripts the answer to the
 * yes/no/cancel box and then checks four things: whether mayLeave let the window go, how many rows
 * reached tbtecnicos, whether the table is still editing, and which boxes appeared. Before
 * anything is typed, the same call must succeed without asking anything.
 */
#include "PendingChanges.h"
#include "ScriptedDialogs.h"
#include "Table.h"
#include "TempStore.h"

#include <QTest>

// Leaving a window with a change not saved: Sim saves, Não drops, Cancelar stays.
class TestPendingChanges : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void answers_data();
    void answers();
};

void TestPendingChanges::answers_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("shortName");   // blank: the save is refused
    QTest::addColumn<bool>("leaves");
    // Expected row count in tbtecnicos after the answer: 1 only when the save actually went
    // through.
    QTest::addColumn<int>("stored");
    QTest::addColumn<bool>("stillEditing");
    QTest::newRow("sim") << "sim" << "ANA" << true << 1 << false;
    // Sim with a blank Nome_OS: the save fails, so leaving is refused, nothing is stored and the
    // record stays open.
    QTest::newRow("sim, save refused") << "sim" << "" << false << 0 << true;
    QTest::newRow("não") << "nao" << "ANA" << true << 0 << false;
    QTest::newRow("cancelar") << "cancelar" << "ANA" << false << 0 << true;
}

void TestPendingChanges::answers()
{
    QFETCH(QString, answer);
    QFETCH(QString, shortName);
    QFETCH(bool, leaves);
    QFETCH(int, stored);
    QFETCH(bool, stillEditing);
    TempStore s;
    ScriptedDialogs dialogs;
    Table t(s.db(), QStringLiteral("tbtecnicos.db"));
    t.open();
    // Makes Nome_OS required, with "SEM APELIDO" as its failure text; the refused-save row expects
    // that text as the last box shown.
    t.requireFields({QStringLiteral("Nome_OS")}, QStringLiteral("SEM APELIDO"));
    Table other(s.db(), QStringLiteral("tbCliente.DB"));
    other.open();

    // Nothing typed: nothing asked.
    QVERIFY(mayLeave(dialogs, nullptr, {&t, &other}));
    QVERIFY(dialogs.boxes().isEmpty());

    t.append();
    t.setValue(QStringLiteral("Nome"), QStringLiteral("ANA MARIA"));
    t.setValue(QStringLiteral("Nome_OS"), shortName);
    // The answer is queued before mayLeave because mayLeave is the call that raises the box and
    // consumes it.
    if (answer == QLatin1String("sim"))
        dialogs.answerYes();
    else if (answer == QLatin1String("nao"))
        dialogs.answerNo();
    else
        dialogs.answerCancel();
    QCOMPARE(mayLeave(dialogs, nullptr, {&t, &other}), leaves);
    QCOMPARE(dialogs.boxes().first().function, QStringLiteral("yesNoCancel"));
    QCOMPARE(dialogs.boxes().first().text, QStringLiteral("Deseja salvar as alterações?"));
    QCOMPARE(s.scalar(QStringLiteral("select count(*) from tbtecnicos")).toInt(), stored);
    QCOMPARE(t.isEditing(), stillEditing);
    // A kept record must still hold what was typed, not a cleared buffer.
    if (stillEditing)
        QCOMPARE(t.value(QStringLiteral("Nome")).toString(), QStringLiteral("ANA MARIA"));
    // Only the refused save adds a second box, the required-field message; every other case shows
    // just the question.
    if (!shortName.isEmpty() || answer != QLatin1String("sim"))
        QCOMPARE(dialogs.boxes().size(), 1);
    else
        QCOMPARE(dialogs.lastText(), QStringLiteral("SEM APELIDO"));
}

QTEST_MAIN(TestPendingChanges)
#include "test_pendingchanges.moc"

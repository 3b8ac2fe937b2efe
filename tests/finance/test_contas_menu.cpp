/*
 * Opens the receivables, payables and cash-flow windows through the main window held by
 * MenuDoSupervisor, and checks the payables reminders of the main window against the payables
 * window's own. Each test stores its tbreceber or tbpagar rows through conta before Menu is built,
 * then activates it and clicks a button or triggers an action. The checks on an opened window run
 * in a callback given to whenOpen before the click. A flag set inside that callback is tested
 * afterwards, so a window that never opened fails the test.
 */
#include "MenuDoSupervisor.h"
#include "ContasTeste.h"

#include "FeatureWindows.h"
#include "Formats.h"
#include "TFLogin.h"
#include "TFFluxo.h"
#include "TFormMenu.h"
#include "Tfpagar.h"
#include "Tfreceber.h"
#include "WindowRegistry.h"

#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

// The receivables and payables windows from the real main window, with the windows this
// program registers (FeatureWindows), and the main window's due-date reminders against the
// payables window's own.
using namespace ContasTeste;

namespace
{


using Menu = MenuDoSupervisor;

// Rows of a reminder grid as "name value", sorted: the two windows keep different orders.
QStringList linhas(QTableView *grade, int colunaValor)
{
    QStringList out;
    // Each line joins column 0 with the value cell, parsed by Money::parse and written back
    // through Formats::number, so both grids compare in one number format. A cell that does not
    // parse counts as Money().
    for (int r = 0; r < grade->model()->rowCount(); ++r)
        out << grade->model()->index(r, 0).data().toString() + ' ' +
                   Formats::number(
                       Money::parse(grade->model()->index(r, colunaValor).data().toString())
                           .value_or(Money()));
    out.sort();
    return out;
}

} // namespace

// Lets QTest::addColumn and QFETCH carry a QList<Conta> as one column of test data.
Q_DECLARE_METATYPE(QList<ContasTeste::Conta>)

class TestContasMenu : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Installed once before every slot, so money texts compare in the Brazilian form, with comma
    // decimals and point thousands, as in "Total: 1.341,66".
    void initTestCase() { Formats::installBrazilianLocale(); }
    void bothWindowsOpenFromTheMainWindow();
    void cashFlowOpensFromTheMainWindow();
    void remindersAgree_data();
    void remindersAgree();
};

void TestContasMenu::bothWindowsOpenFromTheMainWindow()
{
    FinanceFixture f;
    // One open row per table, due in five days, so each window's table opens with exactly one
    // record.
    conta(f, QStringLiteral("tbreceber"), {1, "ENTRADA", kHoje.addDays(5), QVariant(), 10});
    conta(f, QStringLiteral("tbpagar"), {1, "SAIDA", kHoje.addDays(5), QVariant(), 20});
    Menu m(f);
    QVERIFY(m.ativar());
    QVERIFY(m.registro.contains(QStringLiteral("ContasReceber")));
    QVERIFY(m.registro.contains(QStringLiteral("ContasPagar")));

    bool receber = false;
    whenOpen<Tfreceber>(&m.w, [&](Tfreceber *j) {
        QCOMPARE(j->windowTitle(), QStringLiteral("Entradas do Caixa"));
        QCOMPARE(child<QTabWidget>(*j, "PageControl1")->currentIndex(), 0);
        QVERIFY(child<QPushButton>(*j, "btnnovo")->isVisible());
        QVERIFY(child<QPushButton>(*j, "Recibo")->isEnabled());
        QVERIFY(child<QLineEdit>(*j, "EditValor_Titulo")->isEnabled());
        QCOMPARE(j->tabela()->recordCount(), 1);
        // A new entry saved from here is stored.
        click(*j, "btnnovo");
        // Types into whichever widget btnnovo left with focus, so this depends on the new-entry
        // step moving focus to an editable field.
        QTest::keyClicks(QApplication::focusWidget(), "venda balcao");
        typeInto(child<QLineEdit>(*j, "EditValor_Titulo"), "35");
        click(*j, "btngravar");
        receber = true;
        j->close();
    });
    QTest::mouseClick(m.botao("btnContasReceber"), Qt::LeftButton);
    QVERIFY(receber);
    // Two rows: the seeded one plus the entry saved inside the callback.
    QCOMPARE(f.count(QStringLiteral("tbreceber")), 2);

    bool pagar = false;
    whenOpen<Tfpagar>(&m.w, [&](Tfpagar *j) {
        QCOMPARE(j->windowTitle(), QStringLiteral("Saídas do Caixa"));
        QCOMPARE(child<QTabWidget>(*j, "PageControl1")->currentIndex(), 0);
        QVERIFY(child<QPushButton>(*j, "btnnovo")->isVisible());
        QVERIFY(child<QLineEdit>(*j, "DBEdit3")->isEnabled());
        QCOMPARE(j->tabela()->recordCount(), 1);
        pagar = true;
        j->close();
    });
    QTest::mouseClick(m.botao("btnContasPagar"), Qt::LeftButton);
    QVERIFY(pagar);
    // Back on the main window, which works on.
    QVERIFY(m.w.isVisible() && m.w.isEnabled());
    // The one box of the whole test comes from btngravar in the receivables window; opening and
    // closing the payables window shows none.
    QCOMPARE(f.dialogs.texts(), QStringList{"Despesa Salva com sucesso!"});
    QVERIFY(semSobras(f));
}

void TestContasMenu::cashFlowOpensFromTheMainWindow()
{
    FinanceFixture f;
    // Both rows are due and settled today, 10,50 in and 20 out, so the window shows entries of
    // 10,50 and a balance of 10,50 − 20 = −9,50.
    conta(f, QStringLiteral("tbreceber"), {1, "RECEBIDA HOJE", kHoje, kHoje, 10.5});
    conta(f, QStringLiteral("tbpagar"), {1, "PAGA HOJE", kHoje, kHoje, 20});
    Menu m(f);
    QVERIFY(m.ativar());
    // The button and the menu entry open it the same way.
    int aberturas = 0;
    auto confere = [&](TFFluxo *j) {
        QCOMPARE(j->windowTitle(), QStringLiteral("FLUXO DE CAIXA"));
        QCOMPARE(child<QTabWidget>(*j, "PageControl1")->currentIndex(), 0);
        QCOMPARE(Gui::text(*j, "labelentrada"), QStringLiteral("Total das Entradas: 10,50"));
        QCOMPARE(Gui::text(*j, "labelsaldo"), QStringLiteral("Saldo: -9,50"));
        ++aberturas;
        j->close();
    };
    // The same check is armed once for each route, so aberturas reaches 2 only if both the button
    // and the FluxodeCaixa1 action open a window.
    whenOpen<TFFluxo>(&m.w, confere);
    QTest::mouseClick(m.botao("btnFluxoCaixa"), Qt::LeftButton);
    whenOpen<TFFluxo>(&m.w, confere);
    m.w.findChild<QAction *>(QStringLiteral("FluxodeCaixa1"))->trigger();
    QCOMPARE(aberturas, 2);
    QVERIFY(m.w.isVisible() && m.w.isEnabled());
    QVERIFY(f.dialogs.boxes().isEmpty());
}

void TestContasMenu::remindersAgree_data()
{
    QTest::addColumn<QList<Conta>>("contas");
    QTest::addColumn<bool>("painel");
    QTest::addColumn<QString>("total");
    // Unpaid rows due yesterday and tomorrow leave nothing due today, so the panel stays hidden
    // with a zero total.
    QTest::newRow("none due today") << QList<Conta>{{1, "ONTEM", kHoje.addDays(-1), QVariant(), 5},
                                                    {2, "AMANHA", kHoje.addDays(1), QVariant(), 6}}
                                    << false << "Total: 0,00";
    // The total 100,10 + 1.234,56 + 7 = 1.341,66 counts rows 1, 2 and 4. The row paid in 1950
    // still counts, while the row paid today, the one due yesterday and the one with no due date
    // do not.
    QTest::newRow("due today, open and paid")
        << QList<Conta>{{1, "LUZ", kHoje, QVariant(), 100.1},
                        {2, "AGUA", kHoje, QVariant(), 1234.56},
                        {3, "PAGA HOJE", kHoje, kHoje, 50},
                        {4, "PAGA EM 1950", kHoje, QDate(1950, 1, 1), 7},
                        {5, "ONTEM", kHoje.addDays(-1), QVariant(), 9},
                        {6, "SEM DATA", QVariant(), QVariant(), 11}}
        << true << "Total: 1.341,66";
    // Two rows are due today but their amounts cancel, and the panel stays hidden, so due rows
    // alone do not show it.
    QTest::newRow("due today summing to zero")
        << QList<Conta>{{1, "MAIS", kHoje, QVariant(), 10}, {2, "MENOS", kHoje, QVariant(), -10}}
        << false << "Total: 0,00";
}

void TestContasMenu::remindersAgree()
{
    QFETCH(QList<Conta>, contas);
    QFETCH(bool, painel);
    QFETCH(QString, total);
    FinanceFixture f;
    for (const Conta &c : contas)
        conta(f, QStringLiteral("tbpagar"), c);
    Menu m(f);
    // The overdue box of the main window, when there are overdue bills.
    QVERIFY(m.ativar());
    auto *avisoMenu = child<QWidget>(m.w, "Paviso");
    QCOMPARE(!avisoMenu->isHidden(), painel);
    QCOMPARE(text(m.w, "Ltotal_aviso"), total);
    // Column 3 holds the amount in both reminder grids. The main window's lines are read before
    // the payables window opens and are compared inside it.
    const QStringList menu = linhas(child<QTableView>(m.w, "DBGrid1"), 3);

    bool visto = false;
    whenOpen<Tfpagar>(&m.w, [&](Tfpagar *j) {
        QCOMPARE(!child<QWidget>(*j, "Paviso")->isHidden(), painel);
        QCOMPARE(text(*j, "Ltotal_aviso"), total);
        QCOMPARE(linhas(child<QTableView>(*j, "DBGrid3"), 3), menu);
        visto = true;
        j->close();
    });
    QTest::mouseClick(m.botao("btnContasPagar"), Qt::LeftButton);
    QVERIFY(visto);
    // In the due-today case the three lines are rows 1, 2 and 4.
    if (painel)
        QCOMPARE(menu.size(), 3);
    QVERIFY(semSobras(f));
}

QTEST_MAIN(TestContasMenu)
#include "test_contas_menu.moc"

/*
 * Checks KeyNavigation on a real dialog: how Enter and Esc move focus through the controls, where
 * they keep their usual meaning, per-widget Enter handlers and the restriction to a list, the
 * window-wide ignoring of keys, and the sorting of focus events into the operator entering or
 * leaving a control. Window builds the dialog, shows it and waits until it is active. Each key
 * press goes to whichever widget holds focus at that moment, so every check sees focus where the
 * previous key left it. Each test builds its own Window, so installs and options never carry over.
 */
#include "KeyNavigation.h"
#include "MaskedEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

namespace
{

// A data-entry window: controls in tab order, one disabled and one hidden among them.
struct Window {
    // The dialog is the parent of every control below and deletes them with it; being declared
    // first, it exists before they are made.
    QDialog dialog;
    // Qt's default tab order is the order in which widgets are created, here the declaration order
    // of these members, so moving one changes the order Enter is expected to follow.
    QLineEdit *nome = new QLineEdit(&dialog);
    MaskedEdit *fone = new MaskedEdit(QStringLiteral("!\\(99\\)0000-0000;1;_"), &dialog);
    QComboBox *situacao = new QComboBox(&dialog);
    QCheckBox *ativo = new QCheckBox(QStringLiteral("Ativo"), &dialog);
    QLineEdit *desligado = new QLineEdit(&dialog);
    QLineEdit *oculto = new QLineEdit(&dialog);
    QLineEdit *cidade = new QLineEdit(&dialog);
    QPlainTextEdit *obs = new QPlainTextEdit(&dialog);
    QTableWidget *grade = new QTableWidget(3, 2, &dialog);
    QPushButton *gravar = new QPushButton(QStringLiteral("Gravar"), &dialog);
    // Counts clicks on gravar, to tell whether Enter pressed it.
    int gravados = 0;

    Window()
    {
        auto *layout = new QVBoxLayout(&dialog);
        // The casts give the list one element type, QWidget *, so it can be a braced initializer
        // list.
        for (QWidget *w : {static_cast<QWidget *>(nome), static_cast<QWidget *>(fone),
                           static_cast<QWidget *>(situacao), static_cast<QWidget *>(ativo),
                           static_cast<QWidget *>(desligado), static_cast<QWidget *>(oculto),
                           static_cast<QWidget *>(cidade), static_cast<QWidget *>(obs),
                           static_cast<QWidget *>(grade), static_cast<QWidget *>(gravar)})
            layout->addWidget(w);
        situacao->addItems({QStringLiteral("Ativo"), QStringLiteral("Inativo")});
        // An editable combo box would normally take Enter to add its text as an item;
        // enterMovesThroughTheControls checks that this does not happen.
        situacao->setEditable(true); // free text allowed, as in the suppliers' lists
        // desligado and oculto sit between ativo and cidade in tab order, so navigation can be
        // seen skipping a disabled and a hidden control.
        desligado->setEnabled(false);
        oculto->hide();
        // Without autoDefault the button does not become the dialog's default just by taking
        // focus, so only the tests that call setDefault give Enter a default button.
        gravar->setAutoDefault(false);
        QObject::connect(gravar, &QPushButton::clicked, [this] { ++gravados; });
        dialog.show();
        dialog.activateWindow();
        // Waiting for activation lets focus and key events reach the dialog's widgets.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
    }
    void focus(QWidget *w)
    {
        w->setFocus();
        // Records a failure if the widget did not take focus, since every later key press follows
        // the focus widget.
        QVERIFY(w->hasFocus());
    }
};

void press(Qt::Key key)
{
    // Sends to the current focus widget rather than a fixed one, so consecutive presses follow the
    // focus as it moves.
    QTest::keyClick(QApplication::focusWidget(), key);
}

} // namespace

class TestKeyNavigation : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void enterMovesThroughTheControls();
    void enterKeepsItsMeaningInMemosGridsAndButtons();
    void escMovesBackOnlyWhereAsked();
    void handlersAndRestriction();
    void windowIgnoresItsKeys();
    void operatorFocus_data();
    void operatorFocus();
};

void TestKeyNavigation::enterMovesThroughTheControls()
{
    Window w;
    KeyNavigation::install(&w.dialog);
    w.focus(w.nome);
    QTest::keyClicks(w.nome, QStringLiteral("ANA"));
    press(Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.fone);
    press(Qt::Key_Enter); // the keypad key too
    QVERIFY(w.situacao->hasFocus());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Outro"));
    press(Qt::Key_Return);
    QCOMPARE(w.situacao->count(), 2); // Enter moved on without adding an item
    QCOMPARE(QApplication::focusWidget(), w.ativo);
    // Focus goes from ativo past desligado (disabled) and oculto (hidden) straight to cidade.
    press(Qt::Key_Return); // skips the disabled and the hidden boxes
    QCOMPARE(QApplication::focusWidget(), w.cidade);
    QVERIFY(w.dialog.isVisible()); // Enter never reached the dialog's default button
    QCOMPARE(w.nome->text(), QStringLiteral("ANA"));
}

void TestKeyNavigation::enterKeepsItsMeaningInMemosGridsAndButtons()
{
    Window w;
    KeyNavigation::install(&w.dialog);
    w.focus(w.obs);
    QTest::keyClicks(w.obs, QStringLiteral("linha 1"));
    // In a plain-text memo Return inserts a line break and keeps focus.
    press(Qt::Key_Return);
    QTest::keyClicks(w.obs, QStringLiteral("linha 2"));
    QCOMPARE(QApplication::focusWidget(), w.obs);
    QCOMPARE(w.obs->toPlainText(), QStringLiteral("linha 1\nlinha 2"));

    w.focus(w.grade);
    press(Qt::Key_Return);
    // Focus may move into the grid's cell editor, so a focused child also counts as staying in the
    // grid.
    QVERIFY(w.grade->hasFocus() || w.grade->isAncestorOf(QApplication::focusWidget()));

    w.focus(w.gravar);
    // On a focused button Return clicks it exactly once and focus stays there.
    press(Qt::Key_Return);
    QCOMPARE(w.gravados, 1);
    QCOMPARE(QApplication::focusWidget(), w.gravar);
}

void TestKeyNavigation::escMovesBackOnlyWhereAsked()
{
    {
        Window w;
        // With EscMovesBack, Esc walks backward through the same order, skipping desligado and
        // oculto, and the dialog stays open.
        KeyNavigation::install(&w.dialog,
                               KeyNavigation::EnterMovesNext | KeyNavigation::EscMovesBack);
        w.focus(w.cidade);
        press(Qt::Key_Escape);
        QCOMPARE(QApplication::focusWidget(), w.ativo);
        press(Qt::Key_Escape);
        QCOMPARE(QApplication::focusWidget(), w.situacao);
        QVERIFY(w.dialog.isVisible());
    }
    {
        Window w;
        KeyNavigation::install(&w.dialog);
        w.focus(w.cidade);
        press(Qt::Key_Escape);
        // Without the option Esc keeps its usual meaning: the dialog is closed.
        QVERIFY(!w.dialog.isVisible());
    }
}

void TestKeyNavigation::handlersAndRestriction()
{
    Window w;
    auto *nav = KeyNavigation::install(&w.dialog);
    int searches = 0;
    // The handler's result decides: false lets Enter move on as usual, true keeps focus where it
    // is.
    nav->onEnter(w.cidade, [&] {
        ++searches;
        return !w.cidade->text().isEmpty(); // handled only when something was typed
    });
    w.focus(w.cidade);
    // cidade is empty, so the handler returns false and focus goes on to obs.
    press(Qt::Key_Return);
    QCOMPARE(searches, 1);
    QCOMPARE(QApplication::focusWidget(), w.obs);
    w.focus(w.cidade);
    QTest::keyClicks(w.cidade, QStringLiteral("X"));
    // Now the handler returns true and focus stays on cidade.
    press(Qt::Key_Return);
    QCOMPARE(searches, 2);
    QCOMPARE(QApplication::focusWidget(), w.cidade);

    // Only the listed boxes move: elsewhere Enter is left to the window.
    nav->restrictTo({w.nome, w.fone});
    w.focus(w.nome);
    press(Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.fone);
    // ativo is not in the list, so Return leaves focus on it.
    w.focus(w.ativo);
    press(Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.ativo);
}

void TestKeyNavigation::windowIgnoresItsKeys()
{
    {
        Window w;
        // Called without a key list, the dialog ignores Esc; the two-argument call below names the
        // keys itself.
        KeyNavigation::windowIgnores(&w.dialog);
        w.focus(w.cidade);
        press(Qt::Key_Escape);
        QVERIFY(w.dialog.isVisible());

        // A control that takes Esc itself still gets it: the grid drops the cell's typing.
        w.grade->setItem(0, 0, new QTableWidgetItem(QStringLiteral("antes")));
        w.focus(w.grade);
        w.grade->setCurrentCell(0, 0);
        // editItem opens the cell editor and focuses it; the test fails if that editor is not a
        // QLineEdit.
        w.grade->editItem(w.grade->item(0, 0));
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor);
        QTest::keyClicks(editor, QStringLiteral("depois"));
        press(Qt::Key_Escape);
        // Esc reached the editor, which dropped 'depois', while the dialog stayed open.
        QCOMPARE(w.grade->item(0, 0)->text(), QStringLiteral("antes"));
        QVERIFY(w.dialog.isVisible());
    }
    {
        // Enter among the ignored keys presses no default button.
        Window w;
        w.gravar->setDefault(true);
        // With Return among the ignored keys, the default button set just above is not pressed.
        KeyNavigation::windowIgnores(&w.dialog, {Qt::Key_Escape, Qt::Key_Return});
        w.focus(w.ativo);
        press(Qt::Key_Return);
        QCOMPARE(w.gravados, 0);
        QVERIFY(w.dialog.isVisible());
    }
    {
        // Without it the dialog acts on both keys.
        Window w;
        w.gravar->setDefault(true);
        w.focus(w.ativo);
        press(Qt::Key_Return);
        QCOMPARE(w.gravados, 1);
        w.focus(w.cidade);
        press(Qt::Key_Escape);
        QVERIFY(!w.dialog.isVisible());
    }
}

void TestKeyNavigation::operatorFocus_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("reason");
    QTest::addColumn<bool>("entered");
    QTest::addColumn<bool>("left");

    // Each row pairs an event type with a focus reason; entered and left are the expected results
    // of operatorEntered and operatorLeft.
    const int in = QEvent::FocusIn;
    const int out = QEvent::FocusOut;
    QTest::newRow("Tab em") << in << int(Qt::TabFocusReason) << true << false;
    QTest::newRow("Shift+Tab em") << in << int(Qt::BacktabFocusReason) << true << false;
    QTest::newRow("clique em") << in << int(Qt::MouseFocusReason) << true << false;
    QTest::newRow("código em") << in << int(Qt::OtherFocusReason) << true << false;
    QTest::newRow("Tab sai") << out << int(Qt::TabFocusReason) << false << true;
    QTest::newRow("clique sai") << out << int(Qt::MouseFocusReason) << false << true;
    // Focus coming back from or going to another window, a popup or the menu bar counts as neither
    // entering nor leaving.
    QTest::newRow("volta de caixa") << in << int(Qt::ActiveWindowFocusReason) << false << false;
    QTest::newRow("ida a caixa") << out << int(Qt::ActiveWindowFocusReason) << false << false;
    QTest::newRow("volta de menu") << in << int(Qt::PopupFocusReason) << false << false;
    QTest::newRow("ida a menu") << out << int(Qt::PopupFocusReason) << false << false;
    QTest::newRow("barra de menus") << out << int(Qt::MenuBarFocusReason) << false << false;
}

void TestKeyNavigation::operatorFocus()
{
    QFETCH(int, type);
    QFETCH(int, reason);
    QFETCH(bool, entered);
    QFETCH(bool, left);
    // A constructed focus event is enough, since it is only passed to the two functions and never
    // sent, so no widget takes focus.
    const QFocusEvent e{QEvent::Type(type), Qt::FocusReason(reason)};
    QCOMPARE(KeyNavigation::operatorEntered(&e), entered);
    QCOMPARE(KeyNavigation::operatorLeft(&e), left);
    // Any other event is no focus move at all.
    const QEvent other(QEvent::KeyPress);
    QVERIFY(!KeyNavigation::operatorEntered(&other));
    QVERIFY(!KeyNavigation::operatorLeft(&other));
}

QTEST_MAIN(TestKeyNavigation)
#include "test_keynavigation.moc"

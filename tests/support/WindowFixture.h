#pragma once

#include "AppContext.h"
#include "Clock.h"
#include "ScriptedDialogs.h"
#include "Session.h"
#include "TempStore.h"

#include <QApplication>
#include <QDateTime>
#include <QKeySequence>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

class QTableView;

// What every window test stands on: a fresh store, scripted boxes, a fixed clock, a session
// logged in, a program folder with settings of its own, and the AppContext over them, as
// main() gives it to a window. A folder's fixture (ShellFixture, JanelaVenda, ...) adds its
// rows and its window on top.
//
// Boxes: a question, prompt or file dialog with no answer queued fails the test at once, and
// an answer queued but never asked for fails it when the fixture goes (or earlier, by
// QVERIFY2(f.semSurpresas(), qPrintable(f.surpresas())) at the end of the test).
class WindowFixture
{
public:
    static inline const QDateTime kAgora{QDate(2026, 12, 16), QTime(9, 0)};

    // login: who is logged in ("SUP", the supervisor, unless said); empty: nobody yet.
    // dataSubfolder: where in the store's temporary folder the tables live (none: its root).
    explicit WindowFixture(const QDateTime &agora = kAgora,
                           const QString &login = QStringLiteral("SUP"),
                           const QString &dataSubfolder = QString());
    virtual ~WindowFixture();
    WindowFixture(const WindowFixture &) = delete;
    WindowFixture &operator=(const WindowFixture &) = delete;

    QTemporaryDir programDir; // the program's own folder (CONFIG.INI, the automatic backup)
    TempStore store;
    ScriptedDialogs dialogs;
    FixedClock clock;
    Session session;
    QSettings settings; // quilon.ini in programDir
    AppContext ctx;

    // The store as it is now.
    QVariant sql(const QString &text, const QVariantMap &binds = {});
    // The first column of every row, as text (portable where SQLite's group_concat is not).
    QStringList column(const QString &text, const QVariantMap &binds = {});
    int count(const QString &table);

    // No box came that nobody expected, and no queued answer was left unused.
    bool semSurpresas() const;
    // What went wrong of the above, for the failure message; empty when nothing.
    QString surpresas() const;
    // Fails the running test, unless it failed already, when there were surprises; the
    // destructor calls it, so a fixture that goes within its test (a local, or one reset in
    // cleanup()) reports them there. Outside a test it can only warn. Returns semSurpresas().
    bool checkSurprises(const char *file, int line) const;
};

// Driving a window by its controls' names, as the operator does. A control that is not there
// ends the run naming it; a control the operator could not use fails the test.
namespace Gui
{

[[noreturn]] void missingControl(const QObject &in, const char *name, const char *type);

template <class T = QWidget> T *child(QWidget &window, const char *name)
{
    if (T *c = window.findChild<T *>(QLatin1String(name)))
        return c;
    missingControl(window, name, T::staticMetaObject.className());
}
template <class T = QWidget> T *child(QWidget *window, const char *name)
{
    return child<T>(*window, name);
}

// Shows the window and makes it active, so that focus and keys reach its controls.
bool showActive(QWidget &window);
void processEvents();

// The control with the keyboard focus (nullptr when none).
QWidget *focused();
QString focusedName();

// Keys where the focus is (or on `to`; an open menu first), as the operator presses them. A button
// pressed by its Alt shortcut clicks a moment later; the key returns after the click.
void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier);
void key(QWidget *to, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier);
// A key sequence such as "Ctrl+G", "Alt+N" or "Shift+Tab", key by key.
void keys(const QKeySequence &sequence, QWidget *to = nullptr);
// Text typed where the focus is (or into `to`), character by character.
void typeText(const QString &text, QWidget *to = nullptr);

// Focuses the control, selects what it holds and types over it; empty text clears it.
void typeInto(QWidget *control, const QString &text);
void typeInto(QWidget &window, const char *name, const QString &text);

// A mouse click on the control: on the mark of a check box or radio button, in the middle
// of anything else. Fails the test when the control is hidden, or disabled unless the test
// means to show that clicking it does nothing.
void click(QWidget *control, bool evenDisabled = false);
void click(QWidget &window, const char *name, bool evenDisabled = false);

// A button's Alt shortcut (its underlined letter) pressed where the focus is; true when it
// clicked that button.
bool mnemonic(QWidget &window, Qt::Key k, const char *button);

// A click in the middle of a grid's cell.
void clickRow(QTableView *view, int row, int col = 0);

// What a control shows: the text of an edit, label, button or memo, a combo's current text.
QString text(QWidget *control);
QString text(QWidget &window, const char *name);

// Acts on the next modal window of class T once it is up and active (the code under test
// opens it and waits in its event loop).
template <class T> void whenOpen(QObject *owner, std::function<void(T *)> action);
void whenOpenWidget(QObject *owner, std::function<QWidget *()> find,
                    std::function<void(QWidget *)> action, bool activate);

template <class T> void whenOpen(QObject *owner, std::function<void(T *)> action)
{
    whenOpenWidget(
        owner,
        [] { return static_cast<QWidget *>(qobject_cast<T *>(QApplication::activeModalWidget())); },
        [action](QWidget *w) { action(static_cast<T *>(w)); }, true);
}

} // namespace Gui

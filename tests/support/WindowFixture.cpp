/*
 * Sets up the world a window test runs in and drives Qt widgets the way an operator would. The
 * WindowFixture members are built in the order the header declares them. The temporary program
 * folder therefore exists before the settings file path is taken from it. The context comes last,
 * over the store's database, the scripted dialogs, the clock, the session and those settings. When
 * the fixture is destroyed it checks the scripted dialogs and fails the running test over boxes
 * nobody expected or answers never used. The Gui functions find controls by object name, send keys
 * to the best target they can find, and wait for an Alt-shortcut click to land before returning.
 */
#include "WindowFixture.h"
#include "Query.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTextEdit>

WindowFixture::WindowFixture(const QDateTime &agora, const QString &login,
                             const QString &dataSubfolder)
    : store(dataSubfolder), clock(agora),
      settings(programDir.filePath(QStringLiteral("quilon.ini")), QSettings::IniFormat),
      ctx{store.db(), dialogs, clock, session, programDir.path(), &settings}
{
    // An empty login leaves the session logged out, which is the "nobody yet" fixture that
    // contextOverItsOwnPieces builds.
    if (!login.isEmpty())
        session.logIn(login);
}

WindowFixture::~WindowFixture()
{
    // A fixture destroyed in cleanup() still runs inside the test function that just ended, so its
    // leftovers fail that function. respostaSobrandoNoCleanup in the demo relies on this.
    checkSurprises(__FILE__, __LINE__);
}

QVariant WindowFixture::sql(const QString &text, const QVariantMap &binds)
{
    return store.scalar(text, binds);
}

QStringList WindowFixture::column(const QString &text, const QVariantMap &binds)
{
    // Each bind is applied by name before open(); only the first field is read, by the name
    // fieldNames() gives it.
    Query q(store.db(), text);
    for (auto it = binds.begin(); it != binds.end(); ++it)
        q.bind(it.key(), it.value());
    q.open();
    QStringList out;
    for (int i = 0; i < q.recordCount(); ++i)
        out << q.valueAt(i, q.fieldNames().value(0)).toString();
    return out;
}

int WindowFixture::count(const QString &table)
{
    // The table name is joined into the SQL text rather than bound. For example,
    // count("tbCliente") runs "select count(*) from tbCliente".
    return sql(QStringLiteral("select count(*) from ") + table).toInt();
}

bool WindowFixture::semSurpresas() const
{
    // Both halves are needed. unexpected() lists boxes shown with no answer queued, and
    // pendingAnswers() tells whether queued answers remain.
    return dialogs.unexpected().isEmpty() && !dialogs.pendingAnswers();
}

QString WindowFixture::surpresas() const
{
    QStringList out;
    for (const QString &u : dialogs.unexpected())
        out << QStringLiteral("caixa inesperada: ") + u;
    for (const QVariant &a : dialogs.unusedAnswers()) {
        // An invalid variant prints as (cancela), a bool as Sim or Não, and anything else in
        // quotes. A queued "copia.bck" never asked for thus becomes: resposta não usada:
        // "copia.bck".
        const QString v = !a.isValid()                           ? QStringLiteral("(cancela)")
                          : a.metaType().id() == QMetaType::Bool ? (a.toBool() ? "Sim" : "Não")
                                                                 : '"' + a.toString() + '"';
        out << QStringLiteral("resposta não usada: ") + v;
    }
    return out.join(QLatin1Char('\n'));
}

bool WindowFixture::checkSurprises(const char *file, int line) const
{
    if (semSurpresas())
        return true;
    const QString s = surpresas();
    // The warning is always written, so surprises still show when no test function is running or
    // the test already failed.
    qWarning("%s", qPrintable(s));
    // An unexpected box failed the test when it came; only leftovers are new here.
    if (QTest::currentTestFunction() && !QTest::currentTestFailed())
        QTest::qFail(qPrintable(s), file, line);
    return false;
}

namespace Gui
{

void missingControl(const QObject &in, const char *name, const char *type)
{
    const QString where =
        in.objectName().isEmpty() ? QLatin1String(in.metaObject()->className()) : in.objectName();
    // qFatal ends the whole process, which is why child() needs no return after calling this. An
    // unnamed window is named by its class, for example QWidget.
    qFatal("%s: nenhum controle %s chamado \"%s\"", qPrintable(where), type, name);
}

bool showActive(QWidget &window)
{
    window.show();
    // Both the application's active window and the window's own activation are requested. The
    // result is false when it did not become active in time, so callers wrap it in QVERIFY.
    QApplication::setActiveWindow(&window);
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

void processEvents()
{
    QApplication::processEvents();
}

QWidget *focused()
{
    return QApplication::focusWidget();
}

QString focusedName()
{
    QWidget *f = focused();
    return f ? f->objectName() : QString();
}

namespace
{

// The order is the given widget, then a popup, then the focus widget, then a modal dialog, then
// the active window. A modal with no focused child therefore still gets the keys before the window
// under it. nullptr comes back only when none exists.
QWidget *target(QWidget *to)
{
    if (to)
        return to;
    // An open menu takes the keys before the control that has the focus.
    if (QWidget *p = QApplication::activePopupWidget())
        return p;
    if (QWidget *f = QApplication::focusWidget())
        return f;
    if (QWidget *m = QApplication::activeModalWidget())
        return m;
    return QApplication::activeWindow();
}

// A button pressed by its shortcut (animateClick) is down until its click a moment later.
QAbstractButton *buttonDown()
{
    // Only visible windows and visible buttons are searched. The first pressed button found is the
    // one returned.
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        for (QAbstractButton *b : top->findChildren<QAbstractButton *>())
            if (b->isDown() && b->isVisible())
                return b;
    }
    return nullptr;
}

void awaitClick()
{
    // QPointer becomes null if the click deletes the button, for example by closing its dialog,
    // and that also ends the wait. After 2000 ms the wait gives up without failing the test.
    QPointer<QAbstractButton> b = buttonDown();
    if (!b)
        return;
    QTest::qWaitFor([&b] { return !b || !b->isDown(); }, 2000);
}

} // namespace

void key(Qt::Key k, Qt::KeyboardModifiers mods)
{
    key(nullptr, k, mods);
}

void key(QWidget *to, Qt::Key k, Qt::KeyboardModifiers mods)
{
    QWidget *w = target(to);
    if (!w) {
        QTest::qFail("tecla sem janela ativa", __FILE__, __LINE__);
        return;
    }
    QTest::keyClick(w, k, mods);
    // Only Alt presses wait, because a mnemonic animates the button and clicks later.
    // altShortcutReturnsAfterTheClick checks the click right after this returns.
    if (mods & Qt::AltModifier)
        awaitClick();
}

void keys(const QKeySequence &sequence, QWidget *to)
{
    // Each combination of the sequence is pressed in turn, so "Ctrl+K, Ctrl+S" gives two presses
    // and "Shift+Tab" gives one.
    for (int i = 0; i < sequence.count(); ++i) {
        const QKeyCombination c = sequence[i];
        key(to, c.key(), c.keyboardModifiers());
    }
}

void typeText(const QString &text, QWidget *to)
{
    for (const QChar c : text) {
        // The target is looked up again for every character. If a character moves the focus, the
        // rest of the text follows it.
        QWidget *w = target(to);
        if (!w) {
            QTest::qFail("texto sem janela ativa", __FILE__, __LINE__);
            return;
        }
        if (c.unicode() < 128)
            QTest::keyClick(w, c.toLatin1());
        else // accented letters come as text, with no key of their own
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void typeInto(QWidget *control, const QString &text)
{
    if (!control->isVisible() || !control->isEnabled()) {
        QTest::qFail(qPrintable(QStringLiteral("%1 não recebe texto (oculto ou desabilitado)")
                                    .arg(control->objectName())),
                     __FILE__, __LINE__);
        return;
    }
    control->setFocus(Qt::TabFocusReason);
    // The focus proxy, or an editable combo's line edit, is where the text really lands.
    QWidget *into = control->focusProxy() ? control->focusProxy() : control;
    if (auto *combo = qobject_cast<QComboBox *>(control); combo && combo->lineEdit())
        into = combo->lineEdit();
    // Selecting everything first makes the typed text replace the old value, and the Backspace for
    // empty text erases that whole selection.
    if (auto *e = qobject_cast<QLineEdit *>(into))
        e->selectAll();
    else if (auto *p = qobject_cast<QPlainTextEdit *>(into))
        p->selectAll();
    else if (auto *t = qobject_cast<QTextEdit *>(into))
        t->selectAll();
    if (text.isEmpty())
        QTest::keyClick(into, Qt::Key_Backspace);
    else
        typeText(text, into);
}

void typeInto(QWidget &window, const char *name, const QString &text)
{
    typeInto(child<QWidget>(window, name), text);
}

void click(QWidget *control, bool evenDisabled)
{
    if (!control->isVisible() || !(control->isEnabled() || evenDisabled)) {
        QTest::qFail(qPrintable(QStringLiteral("%1 não pode ser clicado (oculto ou desabilitado)")
                                    .arg(control->objectName())),
                     __FILE__, __LINE__);
        return;
    }
    // Radio buttons and check boxes take clicks on their mark, not on their whole width.
    const bool marca = qobject_cast<QRadioButton *>(control) || qobject_cast<QCheckBox *>(control);
    // An empty QPoint makes QTest click the centre. For a mark, the click is 8 pixels from the
    // left edge, halfway down.
    QTest::mouseClick(control, Qt::LeftButton, {},
                      marca ? QPoint(8, control->height() / 2) : QPoint());
}

void click(QWidget &window, const char *name, bool evenDisabled)
{
    click(child<QWidget>(window, name), evenDisabled);
}

bool mnemonic(QWidget &window, Qt::Key k, const char *button)
{
    auto *b = child<QAbstractButton>(window, button);
    // The spy is attached before the key, so a click that comes while key() waits is counted.
    // Exactly one click gives true; none or two give false.
    QSignalSpy clicked(b, &QAbstractButton::clicked);
    key(k, Qt::AltModifier);
    return clicked.size() == 1;
}

void clickRow(QTableView *view, int row, int col)
{
    // visualRect is in viewport coordinates, so the click goes to the viewport rather than to the
    // view itself.
    const QRect r = view->visualRect(view->model()->index(row, col));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
}

QString text(QWidget *control)
{
    if (auto *e = qobject_cast<QLineEdit *>(control))
        return e->text();
    if (auto *l = qobject_cast<QLabel *>(control))
        return l->text();
    if (auto *c = qobject_cast<QComboBox *>(control))
        return c->currentText();
    if (auto *p = qobject_cast<QPlainTextEdit *>(control))
        return p->toPlainText();
    if (auto *t = qobject_cast<QTextEdit *>(control))
        return t->toPlainText();
    // Buttons come last and give their raw text, & included; btnGravar reads "&Gravar".
    if (auto *b = qobject_cast<QAbstractButton *>(control))
        return b->text();
    // Any other widget fails the test but returns an empty string, so the caller carries on.
    QTest::qFail(qPrintable(QStringLiteral("%1 não mostra texto").arg(control->objectName())),
                 __FILE__, __LINE__);
    return QString();
}

QString text(QWidget &window, const char *name)
{
    return text(child<QWidget>(window, name));
}

void whenOpenWidget(QObject *owner, std::function<QWidget *()> find,
                    std::function<void(QWidget *)> action, bool activate)
{
    // The timer is a child of owner, so it goes away with owner. It polls every 5 ms, and keeps
    // firing while the code under test waits inside the modal's event loop.
    auto *timer = new QTimer(owner);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, find, action, activate] {
        QWidget *w = find();
        if (!w || !w->isVisible())
            return;
        // Stopping the timer before the action means the action runs once, even if it opens an
        // event loop of its own.
        timer->stop();
        timer->deleteLater();
        if (activate) {
            QApplication::setActiveWindow(w);
            w->activateWindow();
            if (!QTest::qWaitForWindowActive(w))
                qWarning("janela não ficou ativa: %s", qPrintable(w->windowTitle()));
        }
        action(w);
    });
    timer->start();
}

} // namespace Gui

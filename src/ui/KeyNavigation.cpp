/*
 * Installed as an application-wide event filter, a KeyNavigation watches key presses sent to
 * widgets inside its window and turns Enter and Esc into moves along the tab order. Each press is
 * acted on once, on the focused control, after the restrictTo and exclude lists are checked;
 * handlers set by onEnter and onEsc run first and can keep the focus where it is. step repeats
 * Qt's focus-chain walk from any control, and focusNext and focusPrevious build on it. WindowKeys
 * and the focus-reason checks are separate static tools that share no state with the filter.
 */
#include "KeyNavigation.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QToolButton>
#include <QWidget>

namespace
{

// Follows focus proxies to the widget that really receives focus; a widget with no proxy is
// returned as it is.
QWidget *deepestProxy(QWidget *w)
{
    while (w->focusProxy())
        w = w->focusProxy();
    return w;
}

// Qt's own tab-order walk, from a given control rather than the window's focus.
QWidget *step(QWidget *from, bool forward)
{
    QWidget *window = from->window();
    QWidget *w = from;
    // The counter bounds a focus chain that loops without coming back to from; reaching from again
    // means no other control takes focus, and both cases give nullptr.
    for (int guard = 0; guard < 100000; ++guard) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == from)
            return nullptr;
        // Skips widgets of other windows and child windows such as dialogs that sit in the same
        // chain.
        if (w->window() != window || w->isWindow())
            continue;
        QWidget *target = deepestProxy(w);
        // Skips the starting control and any container holding it, which would otherwise take the
        // focus straight back.
        if (target == from || target->isAncestorOf(from))
            continue;
        // Compound controls (spin and combo boxes) are entered once, by their proxy.
        if (w->focusProxy() && (forward ? target->isAncestorOf(w) : w->isAncestorOf(target)))
            continue;
        // Focus policy and enabled state are read on the proxy target, while visibility is read on
        // the chain member itself.
        if (!target->isEnabled() || (target->focusPolicy() & Qt::TabFocus) != Qt::TabFocus)
            continue;
        if (!w->isVisibleTo(window) || !w->isEnabled())
            continue;
        return target;
    }
    return nullptr;
}

bool isEnterKey(const QKeyEvent *e)
{
    // The keypad Enter carries KeypadModifier, so it is masked out and both Enter keys count; any
    // other modifier, as in Shift+Enter, leaves the key alone.
    const auto mods = e->modifiers() & ~Qt::KeypadModifier;
    return (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && mods == Qt::NoModifier;
}

bool isEscKey(const QKeyEvent *e)
{
    return e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier;
}

// Takes the keys a window never acts on when they reach the window itself.
class WindowKeys : public QObject
{
public:
    // Parented to the window, so it is deleted with it.
    WindowKeys(QWidget *window, const QList<int> &keys) : QObject(window), m_keys(keys) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Returning true swallows the key; only presses delivered to the window itself match, so a
        // control that consumed the key first keeps it.
        return watched == parent() && event->type() == QEvent::KeyPress &&
               m_keys.contains(static_cast<QKeyEvent *>(event)->key());
    }

private:
    QList<int> m_keys;
};

bool operatorMoved(const QEvent *event, QEvent::Type type)
{
    if (event->type() != type)
        return false;
    // Window activation, a closing popup or the menu bar return focus without the operator moving;
    // every other reason, Tab and mouse included, counts as a move.
    switch (static_cast<const QFocusEvent *>(event)->reason()) {
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
        return false;
    default:
        return true;
    }
}

} // namespace

KeyNavigation *KeyNavigation::install(QWidget *window, Options options)
{
    // The window is the QObject parent and deletes it; the caller never does.
    return new KeyNavigation(window, options);
}

KeyNavigation::KeyNavigation(QWidget *window, Options options)
    : QObject(window), m_window(window), m_options(options)
{
    // Seen at application level so that the window gets keys before its controls.
    qApp->installEventFilter(this);
}

KeyNavigation::~KeyNavigation()
{
    // At shutdown the application object may already be gone, so removal is skipped.
    if (qApp)
        qApp->removeEventFilter(this);
}

void KeyNavigation::restrictTo(const QList<QWidget *> &controls)
{
    // Replaces any earlier list; an empty list lets every control take part again.
    m_only.clear();
    for (QWidget *w : controls)
        m_only << w;
}

void KeyNavigation::exclude(QWidget *control)
{
    // Exclusion wins over restrictTo and covers the control's children too.
    m_excluded << control;
}

void KeyNavigation::onEnter(QWidget *control, Handler handler)
{
    // One handler per control, a later call replacing it; the entry is removed when the control is
    // destroyed, so its pointer key cannot match a new widget at the same address.
    m_enterHandlers.insert(control, std::move(handler));
    connect(control, &QObject::destroyed, this,
            [this, control] { m_enterHandlers.remove(control); });
}

void KeyNavigation::onEsc(QWidget *control, Handler handler)
{
    m_escHandlers.insert(control, std::move(handler));
    connect(control, &QObject::destroyed, this, [this, control] { m_escHandlers.remove(control); });
}

bool KeyNavigation::focusNext(QWidget *from)
{
    QWidget *to = from ? step(from, true) : nullptr;
    if (!to)
        return false;
    // The target gets the same focus reason as a real Tab press.
    to->setFocus(Qt::TabFocusReason);
    return true;
}

bool KeyNavigation::focusPrevious(QWidget *from)
{
    QWidget *to = from ? step(from, false) : nullptr;
    if (!to)
        return false;
    to->setFocus(Qt::BacktabFocusReason);
    return true;
}

void KeyNavigation::windowIgnores(QWidget *window, const QList<int> &keys)
{
    window->installEventFilter(new WindowKeys(window, keys));
}

bool KeyNavigation::operatorEntered(const QEvent *event)
{
    return operatorMoved(event, QEvent::FocusIn);
}

bool KeyNavigation::operatorLeft(const QEvent *event)
{
    return operatorMoved(event, QEvent::FocusOut);
}

bool KeyNavigation::belongs(QWidget *w) const
{
    // False once the window is gone, since the QPointer then reads null.
    return m_window && w && (w == m_window || m_window->isAncestorOf(w));
}

bool KeyNavigation::takesPart(QWidget *w) const
{
    // Destroyed controls read as null and are skipped.
    auto within = [w](const QList<QPointer<QWidget>> &list) {
        for (const auto &p : list)
            if (p && (p == w || p->isAncestorOf(w)))
                return true;
        return false;
    };
    if (within(m_excluded))
        return false;
    return m_only.isEmpty() || within(m_only);
}

bool KeyNavigation::enterHasOwnMeaning(QWidget *w)
{
    // Any item-view ancestor up to the window counts, so an editor open inside a grid cell keeps
    // Enter.
    for (QWidget *p = w; p && !p->isWindow(); p = p->parentWidget())
        if (qobject_cast<QAbstractItemView *>(p))
            return true;
    if (auto *memo = qobject_cast<QPlainTextEdit *>(w))
        return !memo->isReadOnly();
    if (auto *text = qobject_cast<QTextEdit *>(w))
        return !text->isReadOnly();
    return false;
}

bool KeyNavigation::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sees every event in the application, so anything but a widget key press leaves at
    // once.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto *w = static_cast<QWidget *>(watched);
    if (!belongs(w))
        return false;
    // Act on the control the key was sent to, not again on its parents when it propagates.
    QWidget *focus = QApplication::focusWidget();
    const bool focusHere = focus && belongs(focus);
    // With focus in this window only the focused control acts, not its parents as the key
    // propagates; with focus elsewhere a widget acts only if it takes Tab focus.
    if (focusHere ? w != focus : (w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const bool enter = isEnterKey(key) && (m_options & EnterMovesNext);
    const bool esc = isEscKey(key) && (m_options & EscMovesBack);
    if ((!enter && !esc) || !takesPart(w))
        return false;

    // A handler set on a compound control (a combo box) serves its inner edit too.
    auto handlerFor = [this, w](const QHash<QWidget *, Handler> &handlers) {
        // Walks up from the control while inside the window; the nearest handler wins.
        for (QWidget *p = w; p && belongs(p); p = p->parentWidget())
            if (auto it = handlers.constFind(p); it != handlers.constEnd())
                return *it;
        return Handler();
    };
    if (enter) {
        // A handler returning false lets the default move go ahead.
        if (auto h = handlerFor(m_enterHandlers); h && h())
            return true;
        if (enterHasOwnMeaning(w))
            return false;
        auto *button = qobject_cast<QAbstractButton *>(w);
        // Check boxes and radio buttons move on rather than toggle; a disabled button still
        // swallows Enter.
        if (button && !qobject_cast<QCheckBox *>(w) && !qobject_cast<QRadioButton *>(w)) {
            if (button->isEnabled())
                button->click();
            return true;
        }
        // Enter is swallowed even when there is no next control.
        focusNext(w);
        return true;
    }
    if (auto h = handlerFor(m_escHandlers); h && h())
        return true;
    // Esc is swallowed even when no previous control exists.
    focusPrevious(w);
    return true;
}

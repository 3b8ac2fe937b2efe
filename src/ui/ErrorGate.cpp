/*
 * Counts operator actions with an application-wide event filter. admit refuses a text only when it
 * equals the last text shown and no action has started since it was shown. The filter is installed
 * on the first admit and removed when the gate is destroyed. Boxes are recognised by a dynamic
 * property on their top-level window, which markAsBox sets.
 */
#include "ErrorGate.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace
{

const char *const kBoxProperty = "quilonDialogBox";

// The property is read on the top-level window, so every child control of a marked box counts as
// inside it. An object that is not a widget never does.
bool insideBox(QObject *o)
{
    auto *w = qobject_cast<QWidget *>(o);
    return w && w->window() && w->window()->property(kBoxProperty).toBool();
}

// Plain typing: a character, or the keys that correct one, with no command modifier.
bool isTyping(const QKeyEvent *k)
{
    // Shift is not a command modifier, so capitals and shifted symbols are still typing.
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    switch (k->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return true;
    // Return, Escape and the Tab keys start a new action even inside the control being typed into.
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return false;
    default:
        return !k->text().isEmpty() && k->text().at(0).isPrint();
    }
}

} // namespace

ErrorGate::ErrorGate() = default;

ErrorGate::~ErrorGate()
{
    if (m_listening && qApp)
        qApp->removeEventFilter(this);
}

void ErrorGate::markAsBox(QWidget *box)
{
    if (box)
        box->setProperty(kBoxProperty, true);
}

void ErrorGate::listen()
{
    // Without an application object no actions are counted, so every admit compares against action
    // 0.
    if (m_listening || !qApp)
        return;
    qApp->installEventFilter(this);
    m_listening = true;
}

bool ErrorGate::admit(const QString &text)
{
    listen();
    // Since m_shownIn starts at the largest value, the first admit always passes. Only the last
    // shown text is remembered, so the sequence A, B, A within one action shows all three.
    if (m_shownIn == m_action && text == m_shownText)
        return false;
    m_shownIn = m_action;
    m_shownText = text;
    return true;
}

bool ErrorGate::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (watched->isWidgetType() && !insideBox(watched)) {
            ++m_action;
            m_typingInto = nullptr;
        }
        break;
    case QEvent::KeyPress: {
        if (!watched->isWidgetType() || insideBox(watched))
            break;
        // A key nobody took travels up to the window: count it once.
        auto *w = static_cast<QWidget *>(watched);
        // The same event object reaching an ancestor of the last target is treated as a redelivery
        // and is not counted again.
        const bool travelling = event == m_lastKey && m_lastKeyTarget &&
                                w->isAncestorOf(m_lastKeyTarget);
        m_lastKey = event;
        m_lastKeyTarget = w;
        if (travelling)
            break;
        const auto *k = static_cast<QKeyEvent *>(event);
        // Auto-repeat never starts an action.
        if (k->isAutoRepeat())
            break;
        if (isTyping(k) && m_typingInto == watched)
            break;
        ++m_action;
        // A typing key opens a run in its control, and any other key closes the run.
        m_typingInto = isTyping(k) ? watched : nullptr;
        break;
    }
    default:
        break;
    }
    // Returning false lets every event continue to its target.
    return false;
}

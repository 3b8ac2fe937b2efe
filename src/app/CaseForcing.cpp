/*
 * Gives a line edit two behaviours by attaching helper objects parented to it, so they are deleted
 * with it: a validator that rewrites the whole text to one case on each check, and an event filter
 * that turns Return or Enter into a move to the next focusable control.
 */
#include "CaseForcing.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QValidator>

namespace {
class CaseValidator : public QValidator
{
public:
    CaseValidator(bool upper, QObject *parent) : QValidator(parent), m_upper(upper) {}
    State validate(QString &input, int &) const override
    {
        // validate may rewrite the input; returning Acceptable means no keystroke is refused, so
        // typing "abc" shows "ABC".
        input = m_upper ? input.toUpper() : input.toLower();
        return Acceptable;
    }
    void fixup(QString &input) const override
    {
        input = m_upper ? input.toUpper() : input.toLower();
    }

private:
    bool m_upper;
};

class EnterToNext : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *obj, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        auto *w = static_cast<QWidget *>(obj);
        QWidget *next = w->nextInFocusChain();
        // Skips controls that are disabled, hidden or not reachable by Tab, and stops after a full
        // turn back to this edit.
        while (next && next != w && !(next->isEnabled() && next->isVisible()
                                      && (next->focusPolicy() & Qt::TabFocus)))
            next = next->nextInFocusChain();
        if (next && next != w)
            next->setFocus(Qt::TabFocusReason);
        // The key is consumed even when no other control was found, so it never reaches the
        // dialog.
        return true;
    }
};
} // namespace

void forceUpperCase(QLineEdit *edit)
{
    edit->setValidator(new CaseValidator(true, edit));
}

void forceLowerCase(QLineEdit *edit)
{
    edit->setValidator(new CaseValidator(false, edit));
}

void enterMovesFocus(QLineEdit *edit)
{
    edit->installEventFilter(new EnterToNext(edit));
}

/*
 * Wraps a QLineEdit's Qt input mask in an EditMask, through which every read and write of the text
 * passes while a mask is set; with no mask each call falls back to plain QLineEdit text. A blank
 * entry puts the cursor on its first position whether it is reached by keyboard or mouse.
 */
#include "MaskedEdit.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QTimer>

MaskedEdit::MaskedEdit(QWidget *parent) : QLineEdit(parent) {}

MaskedEdit::MaskedEdit(const QString &mask, QWidget *parent) : QLineEdit(parent)
{
    setEditMask(mask);
}

void MaskedEdit::setEditMask(const QString &mask)
{
    // Keeps the value across a change of mask: the raw text when there was no mask, otherwise the
    // stored text, shown again in the new mask's positions.
    const QString keep = m_mask.isEmpty() ? text() : storedText();
    m_mask = EditMask(mask);
    setInputMask(m_mask.qtInputMask());
    setStoredText(keep);
}

QString MaskedEdit::maskedText() const
{
    return m_mask.isEmpty() ? text() : m_mask.text(displayText());
}

QString MaskedEdit::storedText() const
{
    return m_mask.isEmpty() ? text() : m_mask.storedText(displayText());
}

void MaskedEdit::setStoredText(const QString &value)
{
    if (m_mask.isEmpty()) {
        setText(value);
        return;
    }
    // Qt reads blank characters in setText() as empty positions.
    setText(m_mask.displayFor(value));
}

bool MaskedEdit::isBlank() const
{
    return m_mask.isEmpty() ? text().isEmpty() : m_mask.isBlank(displayText());
}

bool MaskedEdit::isComplete() const
{
    return m_mask.isEmpty() || m_mask.isComplete(displayText());
}

void MaskedEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // An empty entry starts at its first position, wherever it was clicked.
    if (m_mask.isEmpty() || !isBlank())
        return;
    if (event->reason() == Qt::MouseFocusReason)
        QTimer::singleShot(0, this, [this] { setCursorPosition(0); });
    else if (!hasSelectedText())
        setCursorPosition(0);
}

void MaskedEdit::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    if (!m_mask.isEmpty() && isBlank())
        setCursorPosition(0);
}

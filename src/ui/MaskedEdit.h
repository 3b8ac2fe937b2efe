#pragma once

#include "EditMask.h"

#include <QLineEdit>

// A line edit with an entry mask in the original notation ("!99/99/0000;1;_").
// Use maskedText()/storedText() rather than QLineEdit::text(), which drops the blanks and
// so loses the positions of what was typed.
class MaskedEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit MaskedEdit(QWidget *parent = nullptr);
    explicit MaskedEdit(const QString &mask, QWidget *parent = nullptr);

    void setEditMask(const QString &mask);
    const EditMask &editMask() const { return m_mask; }

    // The original's Text: literals kept as the mask says, blanks as spaces; an untouched
    // date edit reads "  /  /    ".
    QString maskedText() const;
    // What a field keeps: trailing blanks trimmed, "" when nothing was typed.
    QString storedText() const;
    // Shows a stored value (or any text) in the mask's positions; "" clears.
    void setStoredText(const QString &text);

    bool isBlank() const;
    bool isComplete() const;

protected:
    void focusInEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    EditMask m_mask;
};

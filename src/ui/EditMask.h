#pragma once

#include <QChar>
#include <QString>
#include <QVector>

// An entry mask written in the original notation: "!\(99\)0000-0000;1;_".
//   0  a digit that must be typed          9  a digit that may be typed
//   L  a letter that must be typed         l  a letter that may be typed
//   A  a letter or digit, required         a  a letter or digit, optional
//   C  any character, required             c  any character, optional
//   #  a digit or sign, optional           _  a literal space
//   >  upper case from here                <  lower case from here   (<> neither)
//   \  the next character is a literal     !  (anywhere) blanks are trimmed at the left
//   every other character is a literal
// After the mask: ";1" keeps the literals in the stored text, ";0" drops them; then the
// character shown for a blank position (default "_").
class EditMask
{
public:
    EditMask() = default;
    explicit EditMask(const QString &mask);

    bool isEmpty() const { return m_slots.isEmpty(); }
    QString source() const { return m_source; }
    int length() const { return int(m_slots.size()); }
    bool keepsLiterals() const { return m_keepLiterals; }
    QChar blank() const { return m_blank; }

    // The same mask in QLineEdit::setInputMask notation.
    QString qtInputMask() const;

    // What the original's edit text property gives for a display text (one character per
    // position, blanks shown as blank()): literals kept or dropped, blanks as spaces.
    // An untouched date mask gives "  /  /    ".
    QString text(const QString &display) const;
    // The value a field keeps: text() with the blanks at the end trimmed (leading too with
    // "!" when literals are dropped); an entry with nothing typed is "".
    QString storedText(const QString &display) const;
    // The display text (one character per position, blanks as blank()) that shows a stored
    // value: by position when its literals sit where the mask has them, otherwise filling
    // the typed positions in order with the characters they accept.
    QString displayFor(const QString &stored) const;
    // Display text of an empty entry: "__/__/____".
    QString emptyDisplay() const { return displayFor(QString()); }

    // No position typed.
    bool isBlank(const QString &display) const;
    // Every required position typed.
    bool isComplete(const QString &display) const;

    // A character accepted at a position (case folded as the mask asks).
    bool accepts(int position, QChar c) const;

private:
    enum class Kind { Literal, Digit, Letter, AlphaNum, Any, DigitOrSign };
    enum class Case { None, Upper, Lower };
    struct Slot {
        Kind kind;
        bool required;
        QChar literal;
        Case caseMode;
    };
    bool isTyped(int position, QChar c) const;

    QString m_source;
    QVector<Slot> m_slots;
    bool m_keepLiterals = true;
    bool m_trimLeading = false;
    QChar m_blank = QLatin1Char('_');
};

/*
 * Parses an entry mask into one slot per display position plus three options: whether literals are
 * kept, the blank character, and leading trimming. The slots then drive every method. qtInputMask
 * translates them into Qt notation, and accepts and isTyped test a character at a position. text
 * and storedText read a display string back into a value, while displayFor builds a display string
 * from a value. isBlank and isComplete check an entry. A display string is read one character per
 * slot, and a position past its end counts as blank.
 */
#include "EditMask.h"

// With "!\(99\)0000-0000;1;_" the scan stops at the first bare ';', so the options are "1" and
// "_". An empty first option leaves literals kept, and any value other than "0" keeps them.
EditMask::EditMask(const QString &mask) : m_source(mask)
{
    // The mask ends at the first ';' that is not escaped; the options follow it.
    int end = int(mask.size());
    for (int i = 0; i < mask.size(); ++i) {
        if (mask[i] == '\\') {
            // The escaped character is skipped so that "\;" stays inside the mask instead of
            // ending it.
            ++i;
            continue;
        }
        if (mask[i] == ';') {
            end = i;
            break;
        }
    }
    if (end < mask.size()) {
        // The options are split on every ';', so the blank character can only be the first
        // character of the second option.
        const QStringList options = mask.mid(end + 1).split(';');
        if (!options.isEmpty() && !options[0].isEmpty())
            m_keepLiterals = options[0] != QLatin1String("0");
        if (options.size() > 1 && !options[1].isEmpty())
            m_blank = options[1][0];
    }
    // The case mode applies to every data slot added after it. The lambda reads it by reference,
    // so each slot takes the mode current at its position. Literals are always stored with
    // Case::None.
    Case caseMode = Case::None;
    for (int i = 0; i < end; ++i) {
        const QChar c = mask[i];
        auto add = [&](Kind kind, bool required) {
            m_slots.push_back({kind, required, QChar(), caseMode});
        };
        switch (c.unicode()) {
        case '!':
            // '!' adds no slot and may appear anywhere; it only sets the trimming flag.
            m_trimLeading = true;
            break;
        case '>':
            // Both "><" and "<>" switch case folding off, and the second character is consumed so
            // it does not start a new mode.
            if (i + 1 < end && mask[i + 1] == '<') {
                caseMode = Case::None;
                ++i;
            } else {
                caseMode = Case::Upper;
            }
            break;
        case '<':
            if (i + 1 < end && mask[i + 1] == '>') {
                caseMode = Case::None;
                ++i;
            } else {
                caseMode = Case::Lower;
            }
            break;
        case '\\':
            // A backslash at the very end of the mask adds nothing.
            if (i + 1 < end) {
                ++i;
                m_slots.push_back({Kind::Literal, false, mask[i], Case::None});
            }
            break;
        case '0':
            add(Kind::Digit, true);
            break;
        case '9':
            add(Kind::Digit, false);
            break;
        case 'L':
            add(Kind::Letter, true);
            break;
        case 'l':
            add(Kind::Letter, false);
            break;
        case 'A':
            add(Kind::AlphaNum, true);
            break;
        case 'a':
            add(Kind::AlphaNum, false);
            break;
        case 'C':
            add(Kind::Any, true);
            break;
        case 'c':
            add(Kind::Any, false);
            break;
        case '#':
            add(Kind::DigitOrSign, false);
            break;
        // '_' in the mask is a literal space. It is unrelated to the blank character shown for an
        // empty position.
        case '_':
            m_slots.push_back({Kind::Literal, false, QLatin1Char(' '), Case::None});
            break;
        default:
            m_slots.push_back({Kind::Literal, false, c, Case::None});
            break;
        }
    }
}

// A case switch is written only before a data slot whose mode differs from the last one written;
// Qt's '!' ends folding. The trimming and keep-literal options are not carried over. For example,
// "!\(99\)0000-0000;1;_" becomes "(00)9999-9999;_", because '(' and ')' are not special to Qt.
QString EditMask::qtInputMask() const
{
    if (isEmpty())
        return QString();
    static const QString special = QStringLiteral("AaNnXx90DdHhBb#><!\\[]{}");
    QString out;
    Case current = Case::None;
    for (const Slot &s : m_slots) {
        if (s.kind != Kind::Literal && s.caseMode != current) {
            out += s.caseMode == Case::Upper ? '>' : s.caseMode == Case::Lower ? '<' : '!';
            current = s.caseMode;
        }
        switch (s.kind) {
        case Kind::Literal:
            // Literals that Qt would read as mask characters are escaped so they still show as
            // themselves.
            if (special.contains(s.literal))
                out += '\\';
            out += s.literal;
            break;
        // Qt spells required and optional digits the other way round.
        case Kind::Digit:
            out += s.required ? '9' : '0';
            break;
        case Kind::Letter:
            out += s.required ? 'A' : 'a';
            break;
        case Kind::AlphaNum:
            out += s.required ? 'N' : 'n';
            break;
        case Kind::Any:
            out += s.required ? 'X' : 'x';
            break;
        case Kind::DigitOrSign:
            out += '#';
            break;
        }
    }
    // The blank character is appended so Qt shows the same filler as blank().
    return out + ';' + m_blank;
}

bool EditMask::accepts(int position, QChar c) const
{
    // A position outside the mask accepts nothing. A literal slot accepts only its own character,
    // and digits are ASCII '0' to '9' only.
    if (position < 0 || position >= m_slots.size())
        return false;
    const Slot &s = m_slots[position];
    switch (s.kind) {
    case Kind::Literal:
        return c == s.literal;
    case Kind::Digit:
        return c >= '0' && c <= '9';
    case Kind::Letter:
        return c.isLetter();
    case Kind::AlphaNum:
        return c.isLetterOrNumber();
    case Kind::Any:
        return c.isPrint();
    case Kind::DigitOrSign:
        return (c >= '0' && c <= '9') || c == '+' || c == '-';
    }
    return false;
}

bool EditMask::isTyped(int position, QChar c) const
{
    // The blank character and a space never count as typed, even in a 'C' slot that accepts a
    // space.
    return c != m_blank && c != ' ' && accepts(position, c);
}

// The method walks the slots, not the display. A short display is padded with blanks, and
// characters past the last slot are ignored. With "!99999;0;_" and the display "__123", the result
// is "  123", which trimming makes "123".
QString EditMask::text(const QString &display) const
{
    QString out;
    for (int i = 0; i < m_slots.size(); ++i) {
        const Slot &s = m_slots[i];
        if (s.kind == Kind::Literal) {
            if (m_keepLiterals)
                out += s.literal;
            continue;
        }
        const QChar c = i < display.size() ? display[i] : m_blank;
        out += isTyped(i, c) ? c : QLatin1Char(' ');
    }
    if (!m_keepLiterals) {
        // Without literals the original keeps only what was typed, trimmed on one side.
        if (m_trimLeading) {
            int lead = 0;
            while (lead < out.size() && out[lead] == ' ')
                ++lead;
            out.remove(0, lead);
        } else {
            while (!out.isEmpty() && out.back() == ' ')
                out.chop(1);
        }
    }
    return out;
}

// An entry with nothing typed is "" even when literals are kept, so an untouched date gives "" and
// not "  /  /    ". The display "12/__/____" gives "12/  /".
QString EditMask::storedText(const QString &display) const
{
    if (isBlank(display))
        return QString();
    QString out = text(display);
    while (!out.isEmpty() && out.back() == ' ')
        out.chop(1);
    if (m_trimLeading && !m_keepLiterals) {
        int lead = 0;
        while (lead < out.size() && out[lead] == ' ')
            ++lead;
        out.remove(0, lead);
    }
    return out;
}

QString EditMask::displayFor(const QString &stored) const
{
    auto fold = [](QChar c, Case mode) {
        return mode == Case::Upper ? c.toUpper() : mode == Case::Lower ? c.toLower() : c;
    };
    QString out;
    out.reserve(m_slots.size());
    for (const Slot &s : m_slots)
        out += s.kind == Kind::Literal ? s.literal : m_blank;
    if (stored.isEmpty())
        return out;

    // Positional placement needs kept literals, a value no longer than the mask, and each
    // character either matching its literal or being a space or an accepted character after case
    // folding.
    bool positional = m_keepLiterals && stored.size() <= m_slots.size();
    for (int i = 0; positional && i < stored.size(); ++i) {
        const Slot &s = m_slots[i];
        const QChar c = fold(stored[i], s.caseMode);
        if (s.kind == Kind::Literal ? c != s.literal : (c != ' ' && !accepts(i, c)))
            positional = false;
    }
    // For a date, "12/05/2024" is placed as it stands. A space leaves the blank character in
    // place.
    if (positional) {
        for (int i = 0; i < stored.size(); ++i) {
            const Slot &s = m_slots[i];
            if (s.kind != Kind::Literal && stored[i] != ' ')
                out[i] = fold(stored[i], s.caseMode);
        }
        return out;
    }

    // Fill the typed positions in order with the characters that fit them.
    QVector<int> dataSlots;
    for (int i = 0; i < m_slots.size(); ++i)
        if (m_slots[i].kind != Kind::Literal)
            dataSlots << i;
    QVector<QChar> chars;
    int next = 0;
    // Characters that the next data slot refuses are skipped. For example, "12052024" fails
    // positionally at '0' against '/', then fills the data slots to give "12/05/2024".
    for (QChar raw : stored) {
        if (next >= dataSlots.size())
            break;
        const int pos = dataSlots[next];
        const QChar c = fold(raw, m_slots[pos].caseMode);
        if (accepts(pos, c)) {
            chars << c;
            ++next;
        }
    }
    // With literals dropped and '!', the characters fill the last data slots. For example, "123"
    // in "!99999;0;_" shows as "__123".
    const bool rightAligned = !m_keepLiterals && m_trimLeading;
    const int offset = rightAligned ? int(dataSlots.size() - chars.size()) : 0;
    for (int k = 0; k < chars.size(); ++k)
        out[dataSlots[offset + k]] = chars[k];
    return out;
}

bool EditMask::isBlank(const QString &display) const
{
    // A missing display character counts as not typed, so an empty display is blank.
    for (int i = 0; i < m_slots.size(); ++i)
        if (m_slots[i].kind != Kind::Literal && i < display.size() && isTyped(i, display[i]))
            return false;
    return true;
}

bool EditMask::isComplete(const QString &display) const
{
    // Optional slots are never checked, so a mask with no required slot is complete even for an
    // empty display.
    for (int i = 0; i < m_slots.size(); ++i) {
        const Slot &s = m_slots[i];
        if (s.kind != Kind::Literal && s.required &&
            (i >= display.size() || !isTyped(i, display[i])))
            return false;
    }
    return true;
}

/*
 * Keeps widgets and the fields of a DataSet in step in both directions. A FieldBinder classifies
 * its control once, sets up masks, case forcing and length limits, sends the control's edit
 * signals to commit(), and sends the data set's scroll, reset, open and close signals (and, for a
 * Table, its state and field changes) to load(). Two flags keep the directions apart: m_loading
 * marks a value being shown so it is not taken as typed, and m_writing makes load() ignore the
 * table's echo of our own write. FormBinder creates the binders of one window, sends their store
 * errors to Dialogs and re-emits their edits with the field name.
 */
#include "Binders.h"
#include "CaseForcing.h"

#include "Dialogs.h"
#include "Formats.h"
#include "MaskedEdit.h"
#include "StoreError.h"
#include "Table.h"
#include "Typed.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QTextCursor>
#include <QValidator>

#include <stdexcept>

namespace
{


// Any mode other than Upper is treated as Lower; every caller checks for Normal first.
void forceCase(QLineEdit *le, CharCase mode)
{
    if (mode == CharCase::Upper)
        forceUpperCase(le);
    else
        forceLowerCase(le);
}

// A null definition (unknown field) counts as not numeric, so such a box gets no number validator.
bool isNumeric(const FieldDef *f)
{
    return f && (f->type == FieldType::Number || f->type == FieldType::Money ||
                 f->type == FieldType::Long);
}

// Names match after Schema::fold, which is how fieldChanged notifications and binderFor() find a
// field whatever spelling the caller used.
bool sameField(const QString &a, const QString &b)
{
    return Schema::fold(a) == Schema::fold(b);
}

} // namespace

// With no parent given, the binder becomes a child of its control and is destroyed with it.
FieldBinder::FieldBinder(DataSet *data, const QString &field, QWidget *control,
                         const BindOptions &options, QObject *parent)
    : QObject(parent ? parent : control), m_data(data), m_field(field), m_control(control),
      m_options(options)
{
    // A box the window's layout made read-only stays so.
    if (auto *le = qobject_cast<QLineEdit *>(control); le && le->isReadOnly())
        m_options.readOnly = true;
    if (auto *pe = qobject_cast<QPlainTextEdit *>(control); pe && pe->isReadOnly())
        m_options.readOnly = true;
    // The first matching cast decides the kind, so a MaskedEdit is handled as a LineEdit; any
    // other widget stays Unsupported and is neither filled nor written.
    if (qobject_cast<QLineEdit *>(control))
        m_kind = Kind::LineEdit;
    else if (qobject_cast<QComboBox *>(control))
        m_kind = Kind::Combo;
    else if (qobject_cast<QCheckBox *>(control))
        m_kind = Kind::Check;
    else if (qobject_cast<QPlainTextEdit *>(control))
        m_kind = Kind::Memo;
    else if (qobject_cast<QDateEdit *>(control))
        m_kind = Kind::DateEdit;
    else if (qobject_cast<QLabel *>(control))
        m_kind = Kind::Label;

    const FieldDef *def = fieldDef();
    switch (m_kind) {
    case Kind::LineEdit:
        setUpLineEdit();
        break;
    case Kind::Combo: {
        auto *cb = static_cast<QComboBox *>(control);
        // NoInsert keeps typed text from becoming a new list item; the typed text is committed on
        // every edit instead.
        if (cb->isEditable()) {
            cb->setInsertPolicy(QComboBox::NoInsert);
            QLineEdit *le = cb->lineEdit();
            if (m_options.charCase != CharCase::Normal)
                forceCase(le, m_options.charCase);
            // An explicit maxLength wins, then the size of an Alpha field, else no limit:
            // maxLength -1 on an Alpha field of size 40 allows 40 characters.
            const int max = m_options.maxLength > 0                  ? m_options.maxLength
                            : (def && def->type == FieldType::Alpha) ? def->size
                                                                     : -1;
            if (max > 0)
                le->setMaxLength(max);
            connect(le, &QLineEdit::textEdited, this, [this, cb] {
                if (!m_loading)
                    commit(cb->currentText());
            });
        }
        // A picked item commits its item data when it has any, else its text, so a list can store
        // one value while showing another.
        connect(cb, &QComboBox::activated, this, [this, cb](int i) {
            if (m_loading)
                return;
            const QVariant data = i >= 0 ? cb->itemData(i) : QVariant();
            commit(data.isValid() ? data : QVariant(cb->itemText(i)));
        });
        break;
    }
    case Kind::Check:
        // clicked is not emitted by setChecked(), so showing a value never reaches commit; the
        // check stores one of the two configured texts.
        connect(static_cast<QCheckBox *>(control), &QCheckBox::clicked, this, [this](bool on) {
            if (!m_loading)
                commit(on ? m_options.checkedValue : m_options.uncheckedValue);
        });
        break;
    case Kind::Memo: {
        auto *memo = static_cast<QPlainTextEdit *>(control);
        // textChanged also fires for setPlainText(), both from load() and from the case folding
        // below, hence the m_loading guard.
        connect(memo, &QPlainTextEdit::textChanged, this, [this, memo] {
            if (m_loading)
                return;
            QString text = memo->toPlainText();
            if (m_options.charCase != CharCase::Normal) {
                const QString folded =
                    m_options.charCase == CharCase::Upper ? text.toUpper() : text.toLower();
                if (folded != text) {
                    // Same length, so the cursor goes back where it was.
                    const int pos = memo->textCursor().position();
                    // Raised so the textChanged emitted by setPlainText() returns early instead of
                    // re-entering this handler.
                    m_loading = true;
                    memo->setPlainText(folded);
                    QTextCursor c = memo->textCursor();
                    c.setPosition(std::min(pos, int(folded.size())));
                    memo->setTextCursor(c);
                    m_loading = false;
                    text = folded;
                }
            }
            commit(text);
        });
        break;
    }
    case Kind::DateEdit: {
        auto *de = static_cast<QDateEdit *>(control);
        // A blank date is held as the minimum date, and a single space as special text makes that
        // date show as blank unless the form chose its own text.
        if (de->specialValueText().isEmpty())
            de->setSpecialValueText(QStringLiteral(" "));
        de->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        // Reaching the minimum date writes a null, clearing the field.
        connect(de, &QDateEdit::dateChanged, this, [this, de](const QDate &d) {
            if (!m_loading)
                commit(d == de->minimumDate() ? QVariant() : QVariant(d));
        });
        break;
    }
    case Kind::Label:
    case Kind::Unsupported:
        break;
    }
    // Focus changes drive both the refusal of unreadable text and the switch between edit and
    // display format.
    control->installEventFilter(this);

    // Every event that can change what the current row shows triggers a reload; with no data set
    // the control only ever shows an empty value.
    if (data) {
        connect(data, &DataSet::afterScroll, this, &FieldBinder::load);
        connect(data, &DataSet::rowsReset, this, &FieldBinder::load);
        connect(data, &DataSet::afterOpen, this, &FieldBinder::load);
        connect(data, &DataSet::afterClose, this, &FieldBinder::load);
        if (auto *t = qobject_cast<Table *>(data)) {
            connect(t, &Table::stateChanged, this, &FieldBinder::load);
            // Only a change to this binder's own field reloads it.
            connect(t, &Table::fieldChanged, this, [this](const QString &f) {
                if (sameField(f, m_field))
                    load();
            });
        }
    }
    // The first load also applies the read-only state.
    load();
}

FieldBinder::~FieldBinder() = default;

// Null when the data set is not a Table or has been destroyed, which makes editable() false.
Table *FieldBinder::table() const
{
    return qobject_cast<Table *>(m_data.data());
}

const FieldDef *FieldBinder::fieldDef() const
{
    return m_data ? m_data->fieldDef(m_field) : nullptr;
}

// Mask precedence: the editMask option, then a MaskedEdit's own mask, then the defaults for Date
// and Time fields; only an unmasked box gets a length limit and a number validator.
void FieldBinder::setUpLineEdit()
{
    auto *le = static_cast<QLineEdit *>(m_control.data());
    auto *masked = qobject_cast<MaskedEdit *>(le);
    const FieldDef *def = fieldDef();
    QString mask = m_options.editMask;
    if (mask.isEmpty() && masked && !masked->editMask().isEmpty())
        mask = masked->editMask().source();
    if (mask.isEmpty() && def && def->type == FieldType::Date)
        mask = QStringLiteral("!99/99/0000;1;_");
    if (mask.isEmpty() && def && def->type == FieldType::Time)
        mask = QStringLiteral("!90:00;1;_");
    if (!mask.isEmpty()) {
        // A MaskedEdit keeps its own mask handling; a plain QLineEdit gets the mask converted to a
        // Qt input mask.
        if (masked) {
            if (masked->editMask().source() != mask)
                masked->setEditMask(mask);
            m_mask = masked->editMask();
        } else {
            m_mask = EditMask(mask);
            le->setInputMask(m_mask.qtInputMask());
        }
    } else {
        const int max = m_options.maxLength > 0                  ? m_options.maxLength
                        : (def && def->type == FieldType::Alpha) ? def->size
                                                                 : -1;
        if (max > 0)
            le->setMaxLength(max);
        // Case forcing also installs a validator and would replace this one, so numbers get the
        // validator only without forced case. The pattern accepts sign, digits, dots and commas in
        // any order; parsing is left to Formats::fieldValue.
        if (isNumeric(def) && m_options.charCase == CharCase::Normal) {
            static const QRegularExpression number(QStringLiteral("[-+]?[0-9.,]*"));
            le->setValidator(new QRegularExpressionValidator(number, le));
        }
    }
    if (m_options.charCase != CharCase::Normal)
        forceCase(le, m_options.charCase);
    // textEdited is not emitted by setText(), so values shown by load() are not written back.
    connect(le, &QLineEdit::textEdited, this, [this] {
        if (!m_loading)
            commit(valueFromText(lineEditText()));
    });
}

QString FieldBinder::lineEditText() const
{
    auto *le = static_cast<QLineEdit *>(m_control.data());
    // With a mask, EditMask::storedText() derives the value from the text as displayed.
    return m_mask.isEmpty() ? le->text() : m_mask.storedText(le->displayText());
}

QVariant FieldBinder::valueFromText(const QString &text) const
{
    // An unfinished date stays as typed: the post refuses it, naming the field.
    return Formats::fieldValue(text, fieldDef());
}

// Null when the data set is closed, or when it is not editing and has no current row; while
// editing, the row is read even with a negative recNo. A StoreError on reading also shows as
// empty.
QVariant FieldBinder::currentValue() const
{
    if (!m_data || !m_data->isOpen())
        return QVariant();
    const Table *t = table();
    if (!(t && t->isEditing()) && m_data->recNo() < 0)
        return QVariant();
    try {
        return m_data->value(m_field);
    } catch (const StoreError &) {
        return QVariant();
    }
}

// Writable only with an open Table, a known field that is not AutoInc, a control that is not a
// label, and no read-only option.
bool FieldBinder::editable() const
{
    const Table *t = table();
    const FieldDef *def = fieldDef();
    return !m_options.readOnly && t && t->isOpen() && def && def->type != FieldType::AutoInc &&
           m_kind != Kind::Label;
}

void FieldBinder::setReadOnly(bool readOnly)
{
    m_options.readOnly = readOnly;
    applyReadOnly();
}

// Text controls follow editable() on every load. Combos and check boxes are disabled only by the
// explicit option, and m_disabledHere makes the binder re-enable only what it disabled itself, so
// a control the window disabled stays disabled.
void FieldBinder::applyReadOnly()
{
    if (!m_control)
        return;
    const bool ro = !editable();
    switch (m_kind) {
    case Kind::LineEdit:
        static_cast<QLineEdit *>(m_control.data())->setReadOnly(ro);
        break;
    case Kind::Memo:
        static_cast<QPlainTextEdit *>(m_control.data())->setReadOnly(ro);
        break;
    case Kind::DateEdit:
        static_cast<QDateEdit *>(m_control.data())->setReadOnly(ro);
        break;
    case Kind::Combo:
    case Kind::Check:
        // Only an explicit read-only disables them; a closed table just refuses the change.
        if (m_options.readOnly) {
            m_control->setEnabled(false);
            m_disabledHere = true;
        } else if (m_disabledHere) {
            m_control->setEnabled(true);
            m_disabledHere = false;
        }
        break;
    default:
        break;
    }
}

void FieldBinder::load()
{
    // While our own write travels through the table its notifications are ignored, so the control
    // being typed in is not rewritten and its cursor stays put.
    if (m_writing || !m_control)
        return;
    m_loading = true;
    showValue(currentValue());
    applyReadOnly();
    m_loading = false;
}

void FieldBinder::showValue(const QVariant &value)
{
    const FieldDef *def = fieldDef();
    switch (m_kind) {
    case Kind::LineEdit: {
        auto *le = static_cast<QLineEdit *>(m_control.data());
        // A masked box formats dates and times itself and fits the text into the mask; setText()
        // runs only when the display differs, so an unchanged value does not move the cursor.
        if (!m_mask.isEmpty()) {
            QString text;
            if (value.metaType().id() == QMetaType::QDate)
                text = Formats::date(value.toDate());
            else if (value.metaType().id() == QMetaType::QTime)
                text = Formats::time(value.toTime());
            else
                text = Formats::displayText(value, def, m_options.displayMask);
            const QString display = m_mask.displayFor(text);
            if (le->displayText() != display)
                le->setText(display);
        } else {
            // The eventFilter reloads on focus in and out, which swaps between these two texts.
            const QString text = le->hasFocus()
                                     ? Formats::editText(value, def, m_options.displayMask)
                                     : Formats::displayText(value, def, m_options.displayMask);
            if (le->text() != text)
                le->setText(text);
        }
        break;
    }
    case Kind::Combo: {
        auto *cb = static_cast<QComboBox *>(m_control.data());
        const QString text = Formats::displayText(value, def, m_options.displayMask);
        // Lookup by item data first, then by exact text; a null value or no match gives index -1,
        // clearing the selection.
        int index = value.isNull() ? -1 : cb->findData(value);
        if (index < 0 && !value.isNull())
            index = cb->findText(text, Qt::MatchExactly);
        if (cb->currentIndex() != index)
            cb->setCurrentIndex(index);
        if (cb->isEditable() && cb->currentText() != text)
            cb->setEditText(text);
        break;
    }
    case Kind::Check: {
        auto *check = static_cast<QCheckBox *>(m_control.data());
        // Checked only when the stored text equals checkedValue ignoring case; null and every
        // other text show unchecked.
        const bool on = !value.isNull() &&
                        value.toString().compare(m_options.checkedValue, Qt::CaseInsensitive) == 0;
        check->setChecked(on);
        break;
    }
    case Kind::Memo: {
        auto *memo = static_cast<QPlainTextEdit *>(m_control.data());
        const QString text = value.toString();
        if (memo->toPlainText() != text)
            memo->setPlainText(text);
        break;
    }
    case Kind::DateEdit: {
        auto *de = static_cast<QDateEdit *>(m_control.data());
        const QDate d = value.toDate();
        // An invalid or null date becomes the minimum date, which shows blank.
        de->setDate(d.isValid() ? d : de->minimumDate());
        break;
    }
    case Kind::Label:
        static_cast<QLabel *>(m_control.data())
            ->setText(Formats::displayText(value, def, m_options.displayMask));
        break;
    case Kind::Unsupported:
        break;
    }
}

// Nothing writable: the reload puts the stored value back into the control. Otherwise the table
// enters edit when needed and the value is written at once, with m_writing set so the resulting
// notifications do not reload the control.
void FieldBinder::commit(const QVariant &value)
{
    Table *t = table();
    if (!t || !editable()) {
        load(); // nothing to write to: show the value back
        return;
    }
    m_writing = true;
    try {
        if (!t->isEditing())
            t->edit();
        t->setValue(m_field, value);
    } catch (const StoreError &e) {
        // Cleared before loading, since load() returns early while m_writing is set; the control
        // then shows the value the store kept, and only then is the error reported.
        m_writing = false;
        load();
        report(e.message());
        return;
    }
    m_writing = false;
    // Emitted only after the value reached the row.
    Q_EMIT edited();
}

void FieldBinder::report(const QString &message)
{
    if (m_onError)
        m_onError(message);
    else
        qWarning("%s", qPrintable(message));
}

// Only a non-text field of a table in edit can be refused. A QString held for such a field is text
// the table could not convert; Typed::refusal gives the message, and empty means nothing to
// refuse.
QString FieldBinder::pendingRefusal() const
{
    const Table *t = table();
    const FieldDef *def = fieldDef();
    if (!t || !def || !t->isEditing() || def->type == FieldType::Alpha ||
        def->type == FieldType::Memo)
        return QString();
    // A text the table could not read is held as typed until the post refuses it.
    const QVariant v = t->value(m_field);
    if (v.metaType().id() != QMetaType::QString)
        return QString();
    return Typed::refusal(*def, v.toString());
}

bool FieldBinder::eventFilter(QObject *watched, QEvent *event)
{
    // Every path returns false, so the control still receives the event.
    if (watched != m_control)
        return false;
    if (event->type() == QEvent::FocusOut && !m_refusing &&
        (m_kind == Kind::LineEdit || m_kind == Kind::Combo)) {
        // Text that does not read is refused where it was typed, the moment the operator
        // leaves it; the focus comes back so it can be corrected. A box or another window
        // taking the focus is not the operator leaving.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        const QString why = (reason == Qt::ActiveWindowFocusReason ||
                             reason == Qt::PopupFocusReason)
                                ? QString()
                                : pendingRefusal();
        if (!why.isEmpty()) {
            // m_refusing stays true while the error box is up and focus is taken back, so the
            // focus-outs those cause do not raise a second refusal; it returns to false when this
            // scope ends.
            QScopedValueRollback<bool> refusing(m_refusing, true);
            report(why);
            // Focus is taken back only from a visible control, for example not while its window is
            // closing.
            if (m_control && m_control->isVisible())
                m_control->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    // Numbers show their edit text while focused and their display format otherwise.
    if (m_kind == Kind::LineEdit && m_mask.isEmpty() &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        load();
    }
    return false;
}

// The FormBinder is a child of the form and is destroyed with it.
FormBinder::FormBinder(DataSet *data, QWidget *form, Dialogs *dialogs)
    : QObject(form), m_data(data), m_form(form), m_dialogs(dialogs)
{
}

FieldBinder *FormBinder::bind(QWidget *control, const QString &field, const BindOptions &options)
{
    // Parented to the FormBinder, so every binder lives as long as the form.
    auto *b = new FieldBinder(m_data, field, control, options, this);
    if (m_dialogs) {
        Dialogs *dialogs = m_dialogs;
        QPointer<QWidget> form = m_form;
        // The form is held through a QPointer, so an error raised after the form is gone passes a
        // null parent instead of a dangling one.
        b->setErrorHandler(
            [dialogs, form](const QString &message) { dialogs->error(message, form); });
    }
    // The field name is re-emitted as it was given to bind(), not folded.
    connect(b, &FieldBinder::edited, this, [this, field] { Q_EMIT edited(field); });
    m_binders << b;
    return b;
}

FieldBinder *FormBinder::bind(const QString &objectName, const QString &field,
                              const BindOptions &options)
{
    // findChild() searches all descendants and takes the first with that objectName.
    QWidget *control = m_form ? m_form->findChild<QWidget *>(objectName) : nullptr;
    if (!control)
        throw std::invalid_argument("no control named " + objectName.toStdString());
    return bind(control, field, options);
}

FieldBinder *FormBinder::binderFor(QWidget *control) const
{
    // Linear search; when two binders share a control or a field, the first one bound is returned.
    for (FieldBinder *b : m_binders)
        if (b->control() == control)
            return b;
    return nullptr;
}

FieldBinder *FormBinder::binderFor(const QString &field) const
{
    for (FieldBinder *b : m_binders)
        if (sameField(b->field(), field))
            return b;
    return nullptr;
}

void FormBinder::setReadOnly(bool readOnly)
{
    // Overrides every binder's own read-only option, including one taken from a box that was
    // read-only when bound.
    for (FieldBinder *b : m_binders)
        b->setReadOnly(readOnly);
}

void FormBinder::load()
{
    for (FieldBinder *b : m_binders)
        b->load();
}

void showChecked(QRadioButton *button, bool checked)
{
    if (button->isChecked() == checked)
        return;
    // An auto-exclusive button that is checked cannot be unchecked by setChecked(false), so
    // exclusivity is turned off for the change and back on afterwards.
    button->setAutoExclusive(false);
    button->setChecked(checked);
    button->setAutoExclusive(true);
}

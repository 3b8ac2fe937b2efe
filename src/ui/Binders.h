#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>

#include "DataSet.h"
#include "EditMask.h"

class Dialogs;
class Table;
class QRadioButton;
class QWidget;
struct FieldDef;

enum class CharCase { Normal, Upper, Lower };

struct BindOptions {
    CharCase charCase = CharCase::Normal;
    // Characters the operator may type; -1 takes the width of an Alpha field.
    int maxLength = -1;
    bool readOnly = false;
    // Numbers: display mask of the unfocused control ("###,##0.00"), see Formats.
    QString displayMask;
    // Line edits: entry mask in the original notation ("!\(99\)0000-0000;1;_"). Date and
    // time fields get "!99/99/0000;1;_" and "!90:00;1;_" when none is given.
    QString editMask;
    // Check boxes: the stored texts of the two states (compared without regard to case).
    QString checkedValue = QStringLiteral("True");
    QString uncheckedValue = QStringLiteral("False");

    // Chained setters: BindOptions().upper().withEditMask("00000\\-999;1;_")
    BindOptions &upper()
    {
        charCase = CharCase::Upper;
        return *this;
    }
    BindOptions &lower()
    {
        charCase = CharCase::Lower;
        return *this;
    }
    BindOptions &maxChars(int n)
    {
        maxLength = n;
        return *this;
    }
    BindOptions &asReadOnly(bool on = true)
    {
        readOnly = on;
        return *this;
    }
    BindOptions &withDisplayMask(const QString &m)
    {
        displayMask = m;
        return *this;
    }
    BindOptions &withEditMask(const QString &m)
    {
        editMask = m;
        return *this;
    }
    BindOptions &withValues(const QString &checked, const QString &unchecked)
    {
        checkedValue = checked;
        uncheckedValue = unchecked;
        return *this;
    }
};

// Connects one control to one field of a data set, the way the original's data-aware
// controls worked:
// - shows the current row's value (display format when unfocused, plain when focused) on
//   every move, re-read, open, close, state change and change of the field by code;
// - the first change the operator makes puts the table into edit (insert on an empty
//   table), and every change is written to the row at once, so a post never misses it;
// - writing back never re-enters the control (no cursor jumps while typing);
// - forced case (memos too), maximum length, entry masks, read-only (a line edit or memo already
//   read-only when bound stays read-only; otherwise use setReadOnly() on the binder, which
//   also makes the control read-only while its table is closed).
// Controls: QLineEdit and MaskedEdit, QComboBox (editable or a list: the item whose data,
// else whose text, equals the value), QCheckBox, QPlainTextEdit, QDateEdit (a blank date
// is its minimum date shown as blank), QLabel (display only).
// A data set that is not a Table (a Query) is shown read-only.
class FieldBinder : public QObject
{
    Q_OBJECT
public:
    FieldBinder(DataSet *data, const QString &field, QWidget *control,
                const BindOptions &options = {}, QObject *parent = nullptr);
    ~FieldBinder() override;

    DataSet *dataSet() const { return m_data; }
    QString field() const { return m_field; }
    QWidget *control() const { return m_control; }
    const BindOptions &options() const { return m_options; }

    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_options.readOnly; }

    // Shows the data set's value now.
    void load();

    // Where errors of the store go (a refused edit); default: a warning on the console.
    using ErrorHandler = std::function<void(const QString &message)>;
    void setErrorHandler(ErrorHandler handler) { m_onError = std::move(handler); }

Q_SIGNALS:
    // The operator changed the value and it reached the row.
    void edited();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Kind { LineEdit, Combo, Check, Memo, DateEdit, Label, Unsupported };
    Table *table() const;
    const FieldDef *fieldDef() const;
    QVariant currentValue() const;
    bool editable() const;
    void applyReadOnly();
    void setUpLineEdit();
    void showValue(const QVariant &value);
    void commit(const QVariant &value);
    QVariant valueFromText(const QString &text) const;
    QString lineEditText() const;
    void report(const QString &message);
    QString pendingRefusal() const;

    QPointer<DataSet> m_data;
    QString m_field;
    QPointer<QWidget> m_control;
    BindOptions m_options;
    Kind m_kind = Kind::Unsupported;
    EditMask m_mask;        // line edits with an entry mask
    bool m_writing = false; // our own change travelling through the table
    bool m_loading = false; // a value being shown, not typed
    bool m_disabledHere = false;
    bool m_refusing = false;   // a refusal box is up: its focus changes are not the operator's
    ErrorHandler m_onError;
};

// Binds many controls of one window to one data set, by control or by objectName.
class FormBinder : public QObject
{
    Q_OBJECT
public:
    // dialogs (optional) shows the store's errors in the standard error box.
    FormBinder(DataSet *data, QWidget *form, Dialogs *dialogs = nullptr);

    FieldBinder *bind(QWidget *control, const QString &field, const BindOptions &options = {});
    // The child of the form with that objectName; throws std::invalid_argument when absent.
    FieldBinder *bind(const QString &objectName, const QString &field,
                      const BindOptions &options = {});

    FieldBinder *binderFor(QWidget *control) const;
    FieldBinder *binderFor(const QString &field) const;
    const QList<FieldBinder *> &binders() const { return m_binders; }

    void setReadOnly(bool readOnly);
    void load();

Q_SIGNALS:
    // Any bound control was changed by the operator.
    void edited(const QString &field);

private:
    QPointer<DataSet> m_data;
    QPointer<QWidget> m_form;
    Dialogs *m_dialogs;
    QList<FieldBinder *> m_binders;
};

// Shows a state in a radio button by code, as a binder would: checks it, or clears it even
// when it is the checked one of its exclusive group (which Qt alone refuses).
void showChecked(QRadioButton *button, bool checked);

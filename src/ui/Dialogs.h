#pragma once

#include <QString>
#include <QStringList>

#include "ErrorGate.h"

class QWidget;

// The one door to message boxes, questions, prompts and file dialogs. Windows never call
// QMessageBox, QInputDialog or QFileDialog themselves, so tests can answer for the operator.
class Dialogs
{
public:
    enum class Kind { Plain, Information, Warning, Error, Question };
    enum class Answer { Yes, No, Cancel };

    virtual ~Dialogs() = default;

    // A box with an OK button (ShowMessage, information and warning boxes).
    virtual void message(const QString &text, const QString &caption = QString(),
                         Kind kind = Kind::Plain, QWidget *parent = nullptr) = 0;
    // The application's standard error box (errors of the store and of loaders). One box per
    // operator action: the same text raised again within the action is not shown twice.
    void error(const QString &text, QWidget *parent = nullptr)
    {
        if (m_errors.admit(text))
            showError(text, parent);
    }
    // A Yes/No question; true for Yes.
    virtual bool question(const QString &text, const QString &caption = QString(),
                          QWidget *parent = nullptr) = 0;
    // An information box with OK and Cancel (the archiver's volume prompt); true for OK.
    // A gateway that has no such box asks it as a Yes/No question.
    virtual bool okCancel(const QString &text, const QString &caption = QString(),
                          QWidget *parent = nullptr)
    {
        return question(text, caption, parent);
    }
    // A question with "Sim", "Não" and "Cancelar" (leaving a window with a change not saved).
    // A gateway that has no such box asks it as a Yes/No question.
    virtual Answer yesNoCancel(const QString &text, const QString &caption = QString(),
                               QWidget *parent = nullptr)
    {
        return question(text, caption, parent) ? Answer::Yes : Answer::No;
    }
    // A one-line prompt; false when cancelled. `password` masks the typing.
    virtual bool prompt(const QString &caption, const QString &label, QString &value,
                        bool password = false, QWidget *parent = nullptr) = 0;
    // File dialogs; an empty string when cancelled. filter as in Qt ("Backup (*.bck)").
    virtual QString openFile(const QString &caption, const QString &dir = QString(),
                             const QString &filter = QString(), QWidget *parent = nullptr) = 0;
    virtual QString saveFile(const QString &caption, const QString &dir = QString(),
                             const QString &filter = QString(), QWidget *parent = nullptr) = 0;

    // Marks a window the gateway opened, so the operator's keys and clicks in it do not
    // count as new actions of the window beneath.
    static void markAsBox(QWidget *box) { ErrorGate::markAsBox(box); }

    void information(const QString &text, const QString &caption = QString(), QWidget *parent = nullptr)
    {
        message(text, caption, Kind::Information, parent);
    }
    void warning(const QString &text, const QString &caption = QString(), QWidget *parent = nullptr)
    {
        message(text, caption, Kind::Warning, parent);
    }

protected:
    virtual void showError(const QString &text, QWidget *parent) = 0;

private:
    ErrorGate m_errors;
};

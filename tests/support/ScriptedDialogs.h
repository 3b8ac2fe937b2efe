#pragma once

#include "Dialogs.h"

#include <QList>
#include <functional>
#include <QVariant>

// Dialogs for tests: records every box and answers from a queue. A box that finds no answer
// queued for it (a question, prompt or file dialog) fails the test that did not expect it;
// plain message boxes need no answer and are only recorded.
class ScriptedDialogs : public Dialogs
{
public:
    struct Box
    {
        QString function;   // "message", "error", "question", "okCancel", "prompt", "openFile",
                            // "saveFile"
        QString text;
        QString caption;
        Kind kind = Kind::Plain;
    };

    // Answers, consumed in order by question and okCancel (bool: Yes or OK), prompt (QString,
    // or an invalid QVariant for Cancel) and file dialogs (QString, empty for Cancel).
    void answer(const QVariant &a) { m_answers << a; }
    void answerYes() { answer(true); }
    void answerNo() { answer(false); }
    void answerCancel() { answer(QStringLiteral("cancelar")); }
    // The answer to a Sim/Não/Cancelar box named as a data table writes it: "sim", "nao",
    // anything else is Cancelar.
    void answerNamed(const QString &name)
    {
        if (name == QLatin1String("sim"))
            answerYes();
        else if (name == QLatin1String("nao"))
            answerNo();
        else
            answerCancel();
    }

    const QList<Box> &boxes() const { return m_boxes; }
    QStringList texts() const;
    QString lastText() const { return m_boxes.isEmpty() ? QString() : m_boxes.last().text; }
    void clear() { m_boxes.clear(); }
    // Boxes, answers and surprises all gone: a fixture shared by several tests starts each
    // anew (after checking the last).
    void reset()
    {
        m_boxes.clear();
        m_answers.clear();
        m_unexpected.clear();
    }
    bool pendingAnswers() const { return !m_answers.isEmpty(); }
    // Answers queued and never asked for.
    QList<QVariant> unusedAnswers() const { return m_answers; }
    // Set when a box came that had no answer waiting (WindowFixture::semSurpresas checks
    // both).
    QStringList unexpected() const { return m_unexpected; }

    // Runs when a box opens, so that a test can look at the window as the operator sees it.
    std::function<void(const Box &)> onBox;

    void message(const QString &text, const QString &caption, Kind kind, QWidget *) override;
    void showError(const QString &text, QWidget *) override;
    bool question(const QString &text, const QString &caption, QWidget *) override;
    bool okCancel(const QString &text, const QString &caption, QWidget *) override;
    Answer yesNoCancel(const QString &text, const QString &caption, QWidget *) override;
    bool prompt(const QString &caption, const QString &label, QString &value, bool password,
                QWidget *) override;
    QString openFile(const QString &caption, const QString &dir, const QString &filter,
                     QWidget *) override;
    QString saveFile(const QString &caption, const QString &dir, const QString &filter,
                     QWidget *) override;

private:
    QVariant take(const Box &box);
    QList<Box> m_boxes;
    QList<QVariant> m_answers;
    QStringList m_unexpected;
};

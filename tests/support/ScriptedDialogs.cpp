/*
 * Records each dialog the code under test opens and answers from the queue the test filled. Every
 * box goes into m_boxes and is passed to onBox. message and showError stop there. question,
 * okCancel, yesNoCancel, prompt and the file dialogs go through take, which pops the next queued
 * answer and turns a missing one into a test failure.
 */
#include "ScriptedDialogs.h"

#include <QTest>

QStringList ScriptedDialogs::texts() const
{
    QStringList out;
    for (const Box &b : m_boxes)
        out << b.text;
    return out;
}

QVariant ScriptedDialogs::take(const Box &box)
{
    m_boxes << box;
    // onBox runs before any answer is looked for, so a hook also sees a box that is about to fail
    // the test.
    if (onBox)
        onBox(box);
    if (m_answers.isEmpty()) {
        m_unexpected << box.function + QStringLiteral(": ") + box.text;
        // qFail marks the test failed but still returns here, so the caller gets an invalid
        // QVariant: question and okCancel give false, yesNoCancel gives Cancel, prompt gives false
        // and the file dialogs give an empty name.
        QTest::qFail(qPrintable(QStringLiteral("caixa inesperada: %1 \"%2\"")
                                    .arg(box.function, box.text)),
                     __FILE__, __LINE__);
        return QVariant();
    }
    return m_answers.takeFirst();
}

void ScriptedDialogs::message(const QString &text, const QString &caption, Kind kind, QWidget *)
{
    Box b{QStringLiteral("message"), text, caption, kind};
    m_boxes << b;
    if (onBox)
        onBox(b);
}

void ScriptedDialogs::showError(const QString &text, QWidget *)
{
    Box b{QStringLiteral("error"), text, QString(), Kind::Error};
    m_boxes << b;
    if (onBox)
        onBox(b);
}

bool ScriptedDialogs::question(const QString &text, const QString &caption, QWidget *)
{
    return take({QStringLiteral("question"), text, caption, Kind::Question}).toBool();
}

bool ScriptedDialogs::okCancel(const QString &text, const QString &caption, QWidget *)
{
    return take({QStringLiteral("okCancel"), text, caption, Kind::Information}).toBool();
}

Dialogs::Answer ScriptedDialogs::yesNoCancel(const QString &text, const QString &caption,
                                             QWidget *)
{
    // answerYes / answerNo / answerCancel
    const QVariant a = take({QStringLiteral("yesNoCancel"), text, caption, Kind::Question});
    // answerCancel queues the string "cancelar", so a string answer means Cancel, as a missing
    // answer does; true gives Yes and false gives No.
    if (a.metaType().id() == QMetaType::QString || !a.isValid())
        return Answer::Cancel;
    return a.toBool() ? Answer::Yes : Answer::No;
}

bool ScriptedDialogs::prompt(const QString &caption, const QString &label, QString &value,
                             bool, QWidget *)
{
    const QVariant a = take({QStringLiteral("prompt"), label, caption, Kind::Plain});
    if (!a.isValid())
        return false;
    value = a.toString();
    return true;
}

QString ScriptedDialogs::openFile(const QString &caption, const QString &, const QString &, QWidget *)
{
    // The caption is stored as both text and caption, so texts() lists file dialogs by their
    // caption.
    return take({QStringLiteral("openFile"), caption, caption, Kind::Plain}).toString();
}

QString ScriptedDialogs::saveFile(const QString &caption, const QString &, const QString &, QWidget *)
{
    return take({QStringLiteral("saveFile"), caption, caption, Kind::Plain}).toString();
}

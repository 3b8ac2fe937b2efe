#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

// Tells whether an error box should be shown: one box per operator action. An action starts
// with each mouse press and each key press that is not plain typing; a run of characters typed
// into one control is one action. Within an action the same text is shown once, so a store
// that cannot write (read-only folder, full disk) says so once per keystroke chain instead of
// once per recomputation, and a value refused by a control and again by the move it caused is
// reported once. Keys and clicks inside the boxes themselves are not the operator's actions.
class ErrorGate : public QObject
{
    Q_OBJECT
public:
    ErrorGate();
    ~ErrorGate() override;

    // True when the box for `text` is to be shown now (and remembers it).
    bool admit(const QString &text);

    static void markAsBox(QWidget *box);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void listen();

    quint64 m_action = 0;
    quint64 m_shownIn = quint64(-1);
    QString m_shownText;
    QPointer<QObject> m_typingInto;   // the control of the current typing run
    bool m_listening = false;
    const QEvent *m_lastKey = nullptr;
    QPointer<QWidget> m_lastKeyTarget;
};

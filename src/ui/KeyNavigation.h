#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QEvent;
class QWidget;

// The keyboard convention of the data-entry windows: the window sees keys before its
// controls; Enter moves the focus to the next control in tab order, and, where the window
// asks for it, Esc moves it to the previous one.
//
// Enter keeps its own meaning where it has one: in editable multi-line text (a new line),
// inside grids (the grid's own editing and choosing), and on push and tool buttons, which
// it clicks (as on the original's platform: Enter presses the focused button). Check boxes,
// radio buttons, combo boxes, line and masked edits move on.
class KeyNavigation : public QObject
{
    Q_OBJECT
public:
    enum Option { EnterMovesNext = 0x1, EscMovesBack = 0x2 };
    Q_DECLARE_FLAGS(Options, Option)

    // Installs the convention on a window; the object lives as long as the window.
    static KeyNavigation *install(QWidget *window, Options options = EnterMovesNext);

    KeyNavigation(QWidget *window, Options options);
    ~KeyNavigation() override;

    Options options() const { return m_options; }
    void setOptions(Options options) { m_options = options; }

    // Only these controls take part (the login dialog moves on Enter from its two boxes).
    void restrictTo(const QList<QWidget *> &controls);
    // A control that keeps Enter and Esc for itself.
    void exclude(QWidget *control);

    // Runs when Enter (Esc) is pressed in the control, before the focus moves; returning
    // true means the key was handled and the focus stays (Enter in a date performs "OK").
    using Handler = std::function<bool()>;
    void onEnter(QWidget *control, Handler handler);
    void onEsc(QWidget *control, Handler handler);

    // The next (previous) control that takes focus by Tab within the window; false when
    // there is none other.
    static bool focusNext(QWidget *from);
    static bool focusPrevious(QWidget *from);

    // Keys the window itself never acts on: Esc by default, so that a stray Esc does not
    // close it and drop what was typed. Seen on the window only, that is, once the focused
    // control has let the key pass.
    static void windowIgnores(QWidget *window, const QList<int> &keys = {Qt::Key_Escape});

    // Whether a focus event is the operator entering (leaving) a control. Going to a box, a
    // menu or another window and coming back is neither.
    static bool operatorEntered(const QEvent *event);
    static bool operatorLeft(const QEvent *event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool belongs(QWidget *w) const;
    bool takesPart(QWidget *w) const;
    static bool enterHasOwnMeaning(QWidget *w);

    QPointer<QWidget> m_window;
    Options m_options;
    QList<QPointer<QWidget>> m_only;
    QList<QPointer<QWidget>> m_excluded;
    QHash<QWidget *, Handler> m_enterHandlers;
    QHash<QWidget *, Handler> m_escHandlers;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(KeyNavigation::Options)

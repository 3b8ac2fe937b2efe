#pragma once

#include <QHash>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

struct AppContext;
class QWidget;

// How the main window reaches every other window. A window's folder registers an opener under
// a name of ShellActions.h; the opener prepares the window (tables, first page), runs it
// modally and returns when it closes. Windows kept for the whole run are created at start-up,
// in their order, through addStartupWindow, and found again with startupWindow.
class WindowRegistry
{
public:
    using Opener = std::function<void(AppContext &ctx, QWidget *parent)>;
    using Factory = std::function<QWidget *(AppContext &ctx)>;

    WindowRegistry();
    ~WindowRegistry();

    void add(const QString &action, Opener opener);
    bool contains(const QString &action) const { return m_openers.contains(action); }
    QStringList actions() const { return m_openers.keys(); }
    // Opens the window; an action nobody registered yet tells the operator so. Errors of the
    // store stop the action and appear in the standard error box.
    void open(const QString &action, AppContext &ctx, QWidget *parent);

    // Start-up windows: created hidden, in ascending order, and kept until the end.
    void addStartupWindow(int order, const QString &className, Factory create);
    void createStartupWindows(AppContext &ctx);
    QWidget *startupWindow(const QString &className) const;
    QStringList startupOrder() const; // class names in the order they were created
    void destroyStartupWindows();

    static QString notAvailableText();

private:
    struct Startup {
        int order;
        QString className;
        Factory create;
        QPointer<QWidget> widget;
    };
    QHash<QString, Opener> m_openers;
    std::vector<Startup> m_startup;
};

// Runs a window modally and returns when it closes: exec() for dialogs, an application-modal
// show with a local event loop for any other widget.
void runModal(QWidget *window);

/*
 * Keeps a hash from action names to openers and a list of start-up window factories. open looks
 * the name up, tells the operator when nothing usable is registered, and turns StoreError and
 * std::exception from the opener into error boxes. createStartupWindows sorts the list by order
 * and builds each missing window hidden; destroyStartupWindows deletes them in reverse and is also
 * run by the destructor. runModal makes a caller wait until a window hides or is destroyed.
 */
#include "WindowRegistry.h"

#include "AppContext.h"
#include "StoreError.h"

#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QWidget>

#include <algorithm>

WindowRegistry::WindowRegistry() = default;

WindowRegistry::~WindowRegistry()
{
    destroyStartupWindows();
}

QString WindowRegistry::notAvailableText()
{
    return QStringLiteral("Esta função ainda não está disponível.");
}

void WindowRegistry::add(const QString &action, Opener opener)
{
    // A second add under the same name replaces the earlier opener.
    m_openers.insert(action, std::move(opener));
}

void WindowRegistry::open(const QString &action, AppContext &ctx, QWidget *parent)
{
    const auto it = m_openers.constFind(action);
    // A name registered with an empty function counts as not available.
    if (it == m_openers.constEnd() || !*it) {
        ctx.dialogs.information(notAvailableText(), QString(), parent);
        return;
    }
    try {
        (*it)(ctx, parent);
    } catch (const StoreError &e) {
        ctx.dialogs.error(e.message(), parent);
    } catch (const std::exception &e) {
        ctx.dialogs.error(QString::fromLocal8Bit(e.what()), parent);
    }
}

void WindowRegistry::addStartupWindow(int order, const QString &className, Factory create)
{
    m_startup.push_back({order, className, std::move(create), nullptr});
}

void WindowRegistry::createStartupWindows(AppContext &ctx)
{
    // stable_sort keeps registration order among equal orders; e.g. (2,A), (1,B), (2,C) are
    // created as B, A, C.
    std::stable_sort(m_startup.begin(), m_startup.end(),
                     [](const Startup &a, const Startup &b) { return a.order < b.order; });
    for (Startup &s : m_startup) {
        // Windows already built or without a factory are skipped, so a second call creates nothing
        // twice.
        if (s.widget || !s.create)
            continue;
        try {
            // After a StoreError the widget stays null and the remaining windows are still
            // created.
            s.widget = s.create(ctx);
        } catch (const StoreError &e) {
            ctx.dialogs.error(e.message());
        }
        if (s.widget)
            s.widget->hide();
    }
}

QWidget *WindowRegistry::startupWindow(const QString &className) const
{
    for (const Startup &s : m_startup)
        if (s.className == className)
            return s.widget;
    return nullptr;
}

QStringList WindowRegistry::startupOrder() const
{
    QStringList out;
    for (const Startup &s : m_startup)
        if (s.widget)
            out << s.className;
    return out;
}

void WindowRegistry::destroyStartupWindows()
{
    // Reverse of creation order; the QPointer is null for a widget already deleted elsewhere, and
    // deleting null does nothing.
    for (auto it = m_startup.rbegin(); it != m_startup.rend(); ++it)
        delete it->widget.data();
    m_startup.clear();
}

namespace
{
// Ends a local event loop when the watched window hides or goes away.
class CloseWatcher : public QObject
{
public:
    explicit CloseWatcher(QEventLoop &loop) : m_loop(loop) {}
    bool eventFilter(QObject *, QEvent *e) override
    {
        // Any Hide ends the wait, not only a close; returning false lets the window still handle
        // the event.
        if (e->type() == QEvent::Hide)
            m_loop.quit();
        return false;
    }

private:
    QEventLoop &m_loop;
};
} // namespace

void runModal(QWidget *window)
{
    if (!window)
        return;
    if (auto *dlg = qobject_cast<QDialog *>(window)) {
        dlg->exec();
        return;
    }
    // The window may be deleted while the loop runs, so the filter is removed only if it still
    // exists.
    QPointer<QWidget> guard(window);
    QEventLoop loop;
    CloseWatcher watcher(loop);
    window->installEventFilter(&watcher);
    // Covers a window destroyed while the local loop is waiting.
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    loop.exec();
    if (guard)
        guard->removeEventFilter(&watcher);
}

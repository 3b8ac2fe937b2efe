#pragma once

#include "AppContext.h"
#include "Clock.h"
#include "ScriptedDialogs.h"
#include "Session.h"
#include "TempStore.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

// A fresh store, scripted boxes, a fixed clock and settings of their own, for one test.
struct FinanceFixture {
    TempStore store;
    ScriptedDialogs dialogs;
    FixedClock clock{QDateTime(QDate(2026, 3, 16), QTime(10, 0))};
    Session session;
    QTemporaryDir settingsDir;
    QSettings settings{settingsDir.filePath(QStringLiteral("quilon.ini")), QSettings::IniFormat};
    AppContext ctx{store.db(), dialogs, clock, session, settingsDir.path(), &settings};

    FinanceFixture() { session.logIn(QStringLiteral("SUP")); }

    QVariant sql(const QString &text, const QVariantMap &binds = {})
    {
        return store.scalar(text, binds);
    }
    int count(const QString &table)
    {
        return sql(QStringLiteral("select count(*) from ") + table).toInt();
    }
};

// Shows a window and makes it active, so that focus and typing reach its controls.
inline bool showActive(QWidget &w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
}

template <class T> T *child(QWidget &w, const char *name)
{
    T *c = w.findChild<T *>(QLatin1String(name));
    if (!c)
        qFatal("no control named %s", name);
    return c;
}

inline void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus(Qt::TabFocusReason);
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    else
        QTest::keyClicks(edit, text);
}

// Acts on the next modal window of class T as soon as it is up (the code under test opens
// it and waits in its event loop).
template <class T> void whenOpen(QObject *owner, std::function<void(T *)> action)
{
    auto *timer = new QTimer(owner);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action] {
        auto *w = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!w || !w->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        QApplication::setActiveWindow(w);
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w))
            qWarning("window not active: %s", qPrintable(w->windowTitle()));
        action(w);
    });
    timer->start();
}

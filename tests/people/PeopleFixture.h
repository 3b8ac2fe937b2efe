#pragma once

#include "AppContext.h"
#include "Clock.h"
#include "ScriptedDialogs.h"
#include "Session.h"
#include "TempStore.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

// A fresh store, scripted boxes, a fixed clock and settings of their own, for one test.
struct PeopleFixture {
    TempStore store;
    ScriptedDialogs dialogs;
    FixedClock clock{QDateTime(QDate(2026, 3, 16), QTime(10, 0))};
    Session session;
    QTemporaryDir settingsDir;
    QSettings settings{settingsDir.filePath(QStringLiteral("quilon.ini")), QSettings::IniFormat};
    AppContext ctx{store.db(), dialogs, clock, session, settingsDir.path(), &settings};

    PeopleFixture() { session.logIn(QStringLiteral("SUP")); }

    qint64 cliente(int codigo, const QString &nome, const QVariantMap &mais = {})
    {
        QVariantMap v = mais;
        v.insert(QStringLiteral("Codigo"), codigo);
        v.insert(QStringLiteral("Nome"), nome);
        return store.insert(QStringLiteral("tbCliente"), v);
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

#pragma once

#include "WindowFixture.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

using Gui::child;
using Gui::click;
using Gui::clickRow;
using Gui::showActive;
using Gui::typeInto;

// The base's store, boxes, clock and settings, with customers as a case needs them.
struct PeopleFixture : WindowFixture {
    PeopleFixture() : WindowFixture(QDateTime(QDate(2026, 3, 16), QTime(10, 0))) {}

    qint64 cliente(int codigo, const QString &nome, const QVariantMap &mais = {})
    {
        QVariantMap v = mais;
        v.insert(QStringLiteral("Codigo"), codigo);
        v.insert(QStringLiteral("Nome"), nome);
        return store.insert(QStringLiteral("tbCliente"), v);
    }
};

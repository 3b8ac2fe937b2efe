#pragma once

#include "WindowFixture.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

using Gui::child;
using Gui::click;
using Gui::clickRow;
using Gui::key;
using Gui::mnemonic;
using Gui::showActive;
using Gui::typeInto;
using Gui::whenOpen;

// The base's store, boxes, clock and settings on the day the finance tests are written for.
struct FinanceFixture : WindowFixture {
    explicit FinanceFixture(const QDateTime &agora = QDateTime(QDate(2026, 3, 16), QTime(10, 0)))
        : WindowFixture(agora)
    {
    }
};

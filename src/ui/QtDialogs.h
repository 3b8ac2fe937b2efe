#pragma once

#include "Dialogs.h"

// Dialogs on Qt's own message boxes, input dialogs and file dialogs.
class QtDialogs : public Dialogs
{
public:
    void message(const QString &text, const QString &caption, Kind kind, QWidget *parent) override;
    void error(const QString &text, QWidget *parent) override;
    bool question(const QString &text, const QString &caption, QWidget *parent) override;
    bool prompt(const QString &caption, const QString &label, QString &value, bool password,
                QWidget *parent) override;
    QString openFile(const QString &caption, const QString &dir, const QString &filter,
                     QWidget *parent) override;
    QString saveFile(const QString &caption, const QString &dir, const QString &filter,
                     QWidget *parent) override;
};

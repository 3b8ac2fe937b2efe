/*
 * Declares the Qt-based Dialogs implementation. Every public call overrides the Dialogs interface,
 * showError is protected, and one stored caption serves every message or input box that is given
 * an empty caption.
 */
#pragma once

#include "Dialogs.h"

// Dialogs on Qt's own message boxes, input dialogs and file dialogs.
class QtDialogs : public Dialogs
{
public:
    // The caption of boxes given none (the program's title).
    explicit QtDialogs(QString defaultCaption = QString()) : m_caption(std::move(defaultCaption)) {}

    void message(const QString &text, const QString &caption, Kind kind, QWidget *parent) override;
    bool question(const QString &text, const QString &caption, QWidget *parent) override;
    bool okCancel(const QString &text, const QString &caption, QWidget *parent) override;
    Answer yesNoCancel(const QString &text, const QString &caption, QWidget *parent) override;
    bool prompt(const QString &caption, const QString &label, QString &value, bool password,
                QWidget *parent) override;
    QString openFile(const QString &caption, const QString &dir, const QString &filter,
                     QWidget *parent) override;
    QString saveFile(const QString &caption, const QString &dir, const QString &filter,
                     QWidget *parent) override;

protected:
    void showError(const QString &text, QWidget *parent) override;

private:
    // Private helper used by each message and input box to pick its title.
    QString captionOr(const QString &caption) const;
    // Set only by the constructor and never changed afterwards.
    QString m_caption;
};

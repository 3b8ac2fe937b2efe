#pragma once

// Message boxes in a benchmark, where nobody answers: each is counted (a box during a timed
// operation means the operation failed), errors are kept to be reported, questions get the
// answer the benchmark sets.

#include "Dialogs.h"

#include <QStringList>

class BenchDialogs : public Dialogs
{
public:
    explicit BenchDialogs(bool answerYes = false) : m_yes(answerYes) {}

    int boxes = 0;
    QStringList errors;

    void message(const QString &, const QString &, Kind, QWidget *) override { ++boxes; }
    void showError(const QString &text, QWidget *) override
    {
        ++boxes;
        errors << text;
    }
    bool question(const QString &, const QString &, QWidget *) override
    {
        ++boxes;
        return m_yes;
    }
    bool prompt(const QString &, const QString &, QString &, bool, QWidget *) override
    {
        ++boxes;
        return false;
    }
    QString openFile(const QString &, const QString &, const QString &, QWidget *) override
    {
        return {};
    }
    QString saveFile(const QString &, const QString &, const QString &, QWidget *) override
    {
        return {};
    }

private:
    bool m_yes;
};

#pragma once

#include "Dialogs.h"

#include <functional>

// The sales window's boxes go through here: while a box is up the window knows it (the
// return from a box is no new activation, which would show the status message again, and
// again), and when it closes the window looks at the order in front of the operator again,
// whatever happened meanwhile.
class CaixasDaJanela : public Dialogs
{
public:
    CaixasDaJanela(Dialogs &real, std::function<void()> depois);

    bool aberta() const { return m_aberta; }

    void message(const QString &text, const QString &caption, Kind kind, QWidget *p) override;
    bool question(const QString &text, const QString &caption, QWidget *p) override;
    bool okCancel(const QString &text, const QString &caption, QWidget *p) override;
    Answer yesNoCancel(const QString &text, const QString &caption, QWidget *p) override;
    bool prompt(const QString &caption, const QString &label, QString &value, bool password,
                QWidget *p) override;
    QString openFile(const QString &caption, const QString &dir, const QString &filter,
                     QWidget *p) override;
    QString saveFile(const QString &caption, const QString &dir, const QString &filter,
                     QWidget *p) override;

protected:
    void showError(const QString &text, QWidget *p) override;

private:
    // Shows the box `caixa` opens, then looks at the order again.
    template <typename Caixa>
    auto mostra(QWidget *p, Caixa caixa) -> decltype(caixa());
    void olhaDeNovo(QWidget *p);

    Dialogs &m_real;
    std::function<void()> m_depois;
    bool m_aberta = false;
};

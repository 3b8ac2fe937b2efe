/*
 * Wraps a real set of dialogs so that each box opened through it marks the window as having a box
 * up, then runs the after-box callback to look at the order again. Every override forwards to the
 * wrapped dialog through one template, which returns the box's answer only after that callback has
 * run. A store error thrown by the callback is shown in a further box instead of reaching the
 * caller.
 */
#include "CaixasDaJanela.h"

#include "StoreError.h"

#include <QScopedValueRollback>

#include <type_traits>

CaixasDaJanela::CaixasDaJanela(Dialogs &real, std::function<void()> depois)
    : m_real(real), m_depois(std::move(depois))
{
}

template <typename Caixa>
auto CaixasDaJanela::mostra(QWidget *p, Caixa caixa) -> decltype(caixa())
{
    // Not from a destructor: looking again reads the store, which may refuse.
    if constexpr (std::is_void_v<decltype(caixa())>) {
        {
            // The rollback restores the earlier value rather than false, so a box opened while
            // another is up leaves the flag set.
            QScopedValueRollback<bool> aberta(m_aberta, true);
            caixa();
        }
        olhaDeNovo(p);
    } else {
        // The answer is taken inside a lambda so that the flag is already restored when the order
        // is looked at again.
        auto resposta = [&] {
            QScopedValueRollback<bool> aberta(m_aberta, true);
            return caixa();
        }();
        olhaDeNovo(p);
        return resposta;
    }
}

void CaixasDaJanela::olhaDeNovo(QWidget *p)
{
    // The box was seen and answered: a store that cannot be read now is said in a box of its
    // own, and what called the box goes on (a read it needs says so again).
    try {
        m_depois();
    } catch (const StoreError &e) {
        QScopedValueRollback<bool> aberta(m_aberta, true);
        // The error goes straight to the real dialogs rather than through this wrapper, so it does
        // not trigger another look and cannot loop. Exceptions other than StoreError pass through
        // to the caller.
        m_real.error(e.message(), p);
    }
}

void CaixasDaJanela::message(const QString &text, const QString &caption, Kind kind, QWidget *p)
{
    mostra(p, [&] { m_real.message(text, caption, kind, p); });
}

void CaixasDaJanela::showError(const QString &text, QWidget *p)
{
    mostra(p, [&] { m_real.error(text, p); });
}

bool CaixasDaJanela::question(const QString &text, const QString &caption, QWidget *p)
{
    return mostra(p, [&] { return m_real.question(text, caption, p); });
}

bool CaixasDaJanela::okCancel(const QString &text, const QString &caption, QWidget *p)
{
    return mostra(p, [&] { return m_real.okCancel(text, caption, p); });
}

Dialogs::Answer CaixasDaJanela::yesNoCancel(const QString &text, const QString &caption,
                                            QWidget *p)
{
    return mostra(p, [&] { return m_real.yesNoCancel(text, caption, p); });
}

bool CaixasDaJanela::prompt(const QString &caption, const QString &label, QString &value,
                            bool password, QWidget *p)
{
    return mostra(p, [&] { return m_real.prompt(caption, label, value, password, p); });
}

QString CaixasDaJanela::openFile(const QString &caption, const QString &dir, const QString &filter,
                                 QWidget *p)
{
    return mostra(p, [&] { return m_real.openFile(caption, dir, filter, p); });
}

QString CaixasDaJanela::saveFile(const QString &caption, const QString &dir, const QString &filter,
                                 QWidget *p)
{
    return mostra(p, [&] { return m_real.saveFile(caption, dir, filter, p); });
}

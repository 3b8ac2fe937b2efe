/*
 * Builds the filter terms for views of accounts receivable and payable: a due-date period, open or
 * paid rows by their payment date against a limit date, a name match, rows overdue or due today.
 * It also gives date and text helpers for the windows that set these filters, and reads a typed
 * period.
 */
#include "ContasFiltro.h"

#include "Fields.h"
#include "Typed.h"

namespace F = Fields::tbreceber; // tbpagar has the same fields

namespace ContasFiltro
{

QList<FilterTerm> periodo(const Periodo &p)
{
    return {{F::DataVencimento, QStringLiteral(">="), p.de},
            {F::DataVencimento, QStringLiteral("<="), p.ate}};
}

QList<FilterTerm> situacao(Situacao s, const QDate &limite, const std::optional<Periodo> &p)
{
    QList<FilterTerm> termos;
    if (p)
        termos << periodo(*p);
    // Open means a payment date before limite and paid means one after it; a date equal to limite
    // fits neither. Any other Situacao adds no payment term.
    if (s == Situacao::Abertas)
        termos << FilterTerm{F::DataPagamento, QStringLiteral("<"), limite};
    else if (s == Situacao::Pagas)
        termos << FilterTerm{F::DataPagamento, QStringLiteral(">"), limite};
    return termos;
}

QList<FilterTerm> porNome(const QString &campo, const QString &nome, Situacao s,
                          const QDate &limite, const std::optional<Periodo> &p)
{
    return QList<FilterTerm>{{campo, QStringLiteral("="), nome}} + situacao(s, limite, p);
}

QList<FilterTerm> vencidas(const QDate &hoje)
{
    // Both terms compare the payment date with Limite1990, not with a limit passed by the caller.
    return {{F::DataVencimento, QStringLiteral("<"), hoje},
            {F::DataPagamento, QStringLiteral("<"), Limite1990}};
}

QList<FilterTerm> venceHoje(const QDate &hoje)
{
    return {{F::DataVencimento, QStringLiteral("="), hoje},
            {F::DataPagamento, QStringLiteral("<"), Limite1990}};
}

Periodo mesAtual(const QDate &hoje)
{
    const QDate primeiro(hoje.year(), hoje.month(), 1);
    // A day in February of a leap year gives the 1st to the 29th.
    return {primeiro, primeiro.addDays(primeiro.daysInMonth() - 1)};
}

QDate mesSeguinte(const QDate &d)
{
    return d.addMonths(1); // Qt keeps the day, or takes the month's last one
}

QString maiusculasAZ(const QString &texto)
{
    QString r = texto;
    // Only a to z are raised, so accented letters such as "é" stay as typed.
    for (QChar &c : r)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - ('a' - 'A'));
    return r;
}

LeituraPeriodo lePeriodo(const QString &de, const QString &ate)
{
    LeituraPeriodo r;
    const auto d1 = Typed::date(de);
    const auto d2 = Typed::date(ate);
    // The first date that was typed but could not be read refuses the filter. A blank date passes,
    // and the period is set only when both dates were read.
    for (const auto *d : {&d1, &d2})
        if (!d->blank && !d->ok()) {
            r.recusa = QStringLiteral("Filtro não aplicado: %1").arg(d->error);
            return r;
        }
    if (d1.ok() && d2.ok())
        r.periodo = Periodo{*d1.value, *d2.value};
    return r;
}

} // namespace ContasFiltro

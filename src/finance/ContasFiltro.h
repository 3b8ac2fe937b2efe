#pragma once

#include "Filter.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// The filters of the receivables and payables windows (tbreceber, tbpagar) as conditions with
// bound values, and the dates they are built from.
namespace ContasFiltro
{

// An entry is open while DataPagamento is blank. The filters say "open" as DataPagamento
// earlier than a limit and "settled" as later than it; a blank date is earlier than any date.
// The windows use three limits.
inline const QDate Limite1990{1990, 1, 1}; // Não Paga, Paga, Pago, Não Pago, reminders
inline const QDate Limite1900{1900, 1, 1}; // Entrada (Pago), Entrada (Não Pago)
inline const QDate Limite1930{1930, 1, 1}; // Contas (Paga), Contas (Não Paga)

enum class Situacao { Todas, Abertas, Pagas };

// Due dates from `de` to `ate`, both included.
struct Periodo {
    QDate de, ate;
};

QList<FilterTerm> periodo(const Periodo &p);
// Open or settled entries (Todas: no condition), within the due dates when given.
QList<FilterTerm> situacao(Situacao s, const QDate &limite,
                           const std::optional<Periodo> &p = std::nullopt);
// Entries whose `campo` equals `nome` exactly, then as situacao().
QList<FilterTerm> porNome(const QString &campo, const QString &nome, Situacao s,
                          const QDate &limite, const std::optional<Periodo> &p = std::nullopt);
// Open entries due before today.
QList<FilterTerm> vencidas(const QDate &hoje);
// Open entries due today: the reminders of both windows and of the main window.
QList<FilterTerm> venceHoje(const QDate &hoje);

// The first and the last day of today's month.
Periodo mesAtual(const QDate &hoje);
// The same day of the next month, or its last day when that month is shorter
// (31/01 gives 28/02 or 29/02; 15/12/2009 gives 15/01/2010).
QDate mesSeguinte(const QDate &d);

// The letters a to z in capitals, every other character as typed: what the name filters
// compare (an accented small letter stays small).
QString maiusculasAZ(const QString &texto);

// A "De:" and "A:" pair as typed into masked date edits ("  /  /    " when untouched). The
// range holds only when both are filled in; a date filled in only in part, or that does not
// exist, is refused with the reason.
struct LeituraPeriodo {
    std::optional<Periodo> periodo;
    QString recusa; // empty when nothing was refused
};
LeituraPeriodo lePeriodo(const QString &de, const QString &ate);

} // namespace ContasFiltro

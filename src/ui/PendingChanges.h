#pragma once

#include <QList>

class Dialogs;
class QWidget;
class Table;

// Whether the operator may leave a window (Sair, the close button, Esc where it closes)
// whose tables hold a change not yet saved. Asks "Deseja salvar as alterações?" with Sim,
// Não and Cancelar: Sim saves them (a refused save shows why and keeps the window open),
// Não drops them, Cancelar stays. True when the window may close; nothing is asked when
// nothing was changed.
bool mayLeave(Dialogs &dialogs, QWidget *window, const QList<Table *> &tables);

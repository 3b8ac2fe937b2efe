#pragma once

#include "CupomTexto.h"

struct AppContext;
class Dialogs;
class QWidget;
class Table;

// The text receipt of the sales window (F12, Ctrl+Alt+C): the order shown, whatever its kind
// or progress, sent to the non-fiscal printer of CONFIG.INI as the main window read it at
// start.
namespace ImpressaoDireta
{

// The current order of `controle` with the rows of `itens` (its items, in the view's order).
CupomTexto::Pedido pedido(const Table &controle, const Table &itens, const QString &vendedor);

// Builds and sends the receipt; "Impressão Enviada Com Sucesso!" when every byte went, the
// error box with the system's reason otherwise.
void imprime(AppContext &ctx, Dialogs &dialogs, const Table &controle, const Table &itens,
             const QString &vendedor, QWidget *parent);

} // namespace ImpressaoDireta

#pragma once

struct AppContext;
class QWidget;

// How the main window opens this folder's windows: each call creates the window anew with
// its tables open, selects its page, runs it modally and destroys it when it closes.
namespace FinanceWindows
{

// "Emitir Recibo": TForm1 on the receipt page, the customer search enabled.
void abrirEmitirRecibo(AppContext &ctx, QWidget *parent);
// "Emitir NP": TForm1 on the promissory-note page.
void abrirEmitirNP(AppContext &ctx, QWidget *parent);
// "Contas à Receber": Tfreceber on its first page, new entry, amount and "Recibo" enabled.
void abrirContasReceber(AppContext &ctx, QWidget *parent);
// "Contas à Pagar": Tfpagar on its first page, new bill and amount enabled.
void abrirContasPagar(AppContext &ctx, QWidget *parent);
// "Fluxo de Caixa": TFFluxo on its first page, the period run once more.
void abrirFluxoCaixa(AppContext &ctx, QWidget *parent);

} // namespace FinanceWindows

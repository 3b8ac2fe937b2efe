#pragma once

struct AppContext;
class QWidget;

// How the main window opens this folder's windows: the window is created anew with its tables
// open, runs modally and is destroyed when it closes. Errors of the store are thrown as
// StoreError.
namespace SalesWindows
{

void abrirPedidoVenda(AppContext &ctx, QWidget *parent); // TFormControle

} // namespace SalesWindows

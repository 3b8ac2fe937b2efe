#pragma once

#include "CustomerHandover.h"

#include <functional>

struct AppContext;
class ProductCodeReceiver;
class QWidget;
class TFormControle;

// How the main window opens this folder's windows: the window is created anew with its tables
// open, runs modally and is destroyed when it closes. Errors of the store are thrown as
// StoreError.
namespace SalesWindows
{

using Opener = std::function<void(AppContext &, QWidget *)>;

// TFormControle with the customer registry's windows it hands over to (F3, "...", an
// unknown customer code); the executable passes the people folder's
// (PeopleWindows::janelasDeCliente()).
Opener pedidoVenda(CustomerWindows clientes);

// TFormControle without them: the customer lookup and registry open nothing.
void abrirPedidoVenda(AppContext &ctx, QWidget *parent);

// What the sales window opens from itself: the customer registry's windows it is given and
// the price and stock query (F2, F5 and its buttons).
void ligaJanelaDeVenda(TFormControle &janela, CustomerWindows clientes);

// TFormConsultaPreco over the sales window `receptor`, which receives the chosen code.
void abrirConsultaPreco(AppContext &ctx, ProductCodeReceiver &receptor, QWidget *parent);

// TFormConfig ("Impressora Não Fiscal"), on its first page.
void abrirImpressoraNaoFiscal(AppContext &ctx, QWidget *parent);

} // namespace SalesWindows

/*
 * Builds the openers the main window uses: each one creates its window on the stack, wires it and
 * runs it modally, so the window is destroyed when exec returns. ligaJanelaDeVenda hands the sales
 * window its customer windows and the price query opener.
 */
#include "SalesWindows.h"

#include "TFormConfig.h"
#include "TFormConsultaPreco.h"
#include "TFormControle.h"

namespace SalesWindows
{

Opener pedidoVenda(CustomerWindows clientes)
{
    return [clientes](AppContext &ctx, QWidget *parent) {
        TFormControle janela(ctx, parent);
        ligaJanelaDeVenda(janela, clientes);
        janela.exec();
    };
}

void abrirPedidoVenda(AppContext &ctx, QWidget *parent)
{
    pedidoVenda({})(ctx, parent);
}

void ligaJanelaDeVenda(TFormControle &janela, CustomerWindows clientes)
{
    janela.setCustomerWindows(std::move(clientes));
    janela.setPriceQueryOpener(&abrirConsultaPreco);
}

void abrirConsultaPreco(AppContext &ctx, ProductCodeReceiver &receptor, QWidget *parent)
{
    TFormConsultaPreco janela(ctx, receptor, parent);
    // The query window runs only when abrir returns true.
    if (janela.abrir())
        janela.exec();
}

void abrirImpressoraNaoFiscal(AppContext &ctx, QWidget *parent)
{
    TFormConfig janela(ctx, parent);
    janela.exec();
}

} // namespace SalesWindows

#include "SalesWindows.h"

#include "TFormConfig.h"
#include "TFormControle.h"

namespace SalesWindows
{

Opener pedidoVenda(CustomerWindows clientes)
{
    return [clientes](AppContext &ctx, QWidget *parent) {
        TFormControle janela(ctx, parent);
        janela.setCustomerWindows(clientes);
        janela.exec();
    };
}

void abrirPedidoVenda(AppContext &ctx, QWidget *parent)
{
    pedidoVenda({})(ctx, parent);
}

void abrirImpressoraNaoFiscal(AppContext &ctx, QWidget *parent)
{
    TFormConfig janela(ctx, parent);
    janela.exec();
}

} // namespace SalesWindows

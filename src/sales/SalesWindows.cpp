#include "SalesWindows.h"

#include "TFormControle.h"

namespace SalesWindows
{

void abrirPedidoVenda(AppContext &ctx, QWidget *parent)
{
    TFormControle janela(ctx, parent);
    janela.exec();
}

} // namespace SalesWindows

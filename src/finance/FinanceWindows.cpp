#include "FinanceWindows.h"

#include "ReciboDeConta.h"
#include "TForm1.h"

namespace FinanceWindows
{

void abrirEmitirRecibo(AppContext &ctx, QWidget *parent)
{
    TForm1 janela(ctx, parent);
    janela.abrir(TForm1::Pagina::Recibo, true);
    janela.exec();
}

void abrirEmitirNP(AppContext &ctx, QWidget *parent)
{
    TForm1 janela(ctx, parent);
    janela.abrir(TForm1::Pagina::Nota, false);
    janela.exec();
}

} // namespace FinanceWindows

void abrirReciboDeConta(AppContext &ctx, QWidget *parent, const DadosRecibo &dados)
{
    TForm1 janela(ctx, parent);
    janela.abrir(TForm1::Pagina::Recibo, false);
    if (!dados.vazio())
        janela.preencherRecibo(dados);
    janela.exec();
}

/*
 * Each function builds its window on the stack, prepares it with abrir() and runs it with exec().
 * The window is destroyed when the call returns.
 */
#include "FinanceWindows.h"

#include "ReciboDeConta.h"
#include "TFFluxo.h"
#include "TForm1.h"
#include "Tfpagar.h"
#include "Tfreceber.h"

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

void abrirContasReceber(AppContext &ctx, QWidget *parent)
{
    Tfreceber janela(ctx, parent);
    janela.abrir();
    janela.exec();
}

void abrirContasPagar(AppContext &ctx, QWidget *parent)
{
    Tfpagar janela(ctx, parent);
    janela.abrir();
    janela.exec();
}

void abrirFluxoCaixa(AppContext &ctx, QWidget *parent)
{
    TFFluxo janela(ctx, parent);
    janela.abrir();
    janela.exec();
}

} // namespace FinanceWindows

// Opens the receipt page and copies the given data into it only when that data is not empty.
void abrirReciboDeConta(AppContext &ctx, QWidget *parent, const DadosRecibo &dados)
{
    TForm1 janela(ctx, parent);
    janela.abrir(TForm1::Pagina::Recibo, false);
    if (!dados.vazio())
        janela.preencherRecibo(dados);
    janela.exec();
}

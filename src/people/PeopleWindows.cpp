/*
 * Each function builds its dialog on the stack and runs exec(), so the window is destroyed as soon
 * as exec returns.
 */
#include "PeopleWindows.h"

#include "TFCalculoComissao.h"
#include "TF_Pesquisa.h"
#include "TFormCadastro.h"
#include "TForm_Pesquisa.h"
#include "TForm_Tecnicos.h"

namespace PeopleWindows
{

void abrirCadastroCliente(AppContext &ctx, QWidget *parent)
{
    TFormCadastro janela(ctx, parent);
    janela.exec();
}

void abrirVendedores(AppContext &ctx, QWidget *parent)
{
    TForm_Tecnicos janela(ctx, parent);
    janela.exec();
}

void abrirPesquisaGeral(AppContext &ctx, QWidget *parent)
{
    TForm_Pesquisa janela(ctx, parent);
    janela.exec();
}

void abrirRelatorioComissao(AppContext &ctx, QWidget *parent)
{
    TFCalculoComissao janela(ctx, parent);
    janela.exec();
}

CustomerWindows janelasDeCliente()
{
    CustomerWindows janelas;
    // The receiver is set before exec, so a choice made in the dialog reaches it while the
    // reference is still valid.
    janelas.lookup = [](AppContext &ctx, CustomerReceiver &receiver, QWidget *parent) {
        TF_Pesquisa pesquisa(ctx, parent);
        pesquisa.setReceiver(&receiver);
        pesquisa.exec();
    };
    // The sales window reaches the customer registry through the same function the main window
    // uses.
    janelas.registry = &abrirCadastroCliente;
    return janelas;
}

} // namespace PeopleWindows

#include "PeopleWindows.h"

#include "TFormCadastro.h"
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

} // namespace PeopleWindows

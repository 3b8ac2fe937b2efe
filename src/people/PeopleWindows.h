#pragma once

#include "CustomerHandover.h"

struct AppContext;
class QWidget;

// How the main window opens this folder's windows: each call creates the window anew on its
// first page (its tables opened by its constructor), runs it modally and destroys it when
// it closes. Errors of the store are thrown as StoreError.
namespace PeopleWindows
{

void abrirCadastroCliente(AppContext &ctx, QWidget *parent); // TFormCadastro
void abrirVendedores(AppContext &ctx, QWidget *parent);      // TForm_Tecnicos
void abrirPesquisaGeral(AppContext &ctx, QWidget *parent);   // TForm_Pesquisa
void abrirRelatorioComissao(AppContext &ctx, QWidget *parent); // TFCalculoComissao

// The lookup dialog (TF_Pesquisa) and the registry as the sales window opens them.
CustomerWindows janelasDeCliente();

} // namespace PeopleWindows

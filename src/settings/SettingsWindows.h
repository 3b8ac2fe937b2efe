#pragma once

struct AppContext;
class QWidget;

// How the main window opens this folder's windows: each call creates the window anew with
// its tables open, runs it modally and destroys it when it closes.
namespace SettingsWindows
{

// "Configurações" → "Dados da Empresa": TF_Empresa over empresa.DB.
void abrirDadosEmpresa(AppContext &ctx, QWidget *parent);
// "&Cadastro" → "Empresa": TF_Empresa with logo.db open as well.
void abrirEmpresa(AppContext &ctx, QWidget *parent);
// "&Logo Marca": TF_LogoEmpresa (the main window switches the skin off around it).
void abrirLogoMarca(AppContext &ctx, QWidget *parent);
// "Utilitários" → "Maps Google": TF_GoMaps, centred on the screen.
void abrirMapsGoogle(AppContext &ctx, QWidget *parent);
// "Utilitários" → "Correios Encomenda": TFormRastrear, centred on the screen.
void abrirCorreiosEncomenda(AppContext &ctx, QWidget *parent);

} // namespace SettingsWindows

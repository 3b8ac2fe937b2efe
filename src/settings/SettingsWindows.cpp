/*
 * Opens each settings or utility window as a modal dialog on the stack, so the window, and the
 * tables it opens, exist only while exec runs. The two web windows and the logo window are first
 * moved so that their frame is centred on the primary screen's available area.
 */
#include "SettingsWindows.h"

#include "TF_Empresa.h"
#include "TF_GoMaps.h"
#include "TF_LogoEmpresa.h"
#include "TFormRastrear.h"

#include <QGuiApplication>
#include <QScreen>

namespace SettingsWindows
{

namespace
{
void centraNaTela(QWidget &janela)
{
    // With no primary screen, the window keeps the place Qt gives it.
    if (QScreen *tela = QGuiApplication::primaryScreen()) {
        QRect r = janela.frameGeometry();
        r.moveCenter(tela->availableGeometry().center());
        janela.move(r.topLeft());
    }
}
} // namespace

void abrirDadosEmpresa(AppContext &ctx, QWidget *parent)
{
    TF_Empresa janela(ctx, parent);
    janela.exec();
}

void abrirEmpresa(AppContext &ctx, QWidget *parent)
{
    TF_Empresa janela(ctx, parent, true);
    janela.exec();
}

void abrirLogoMarca(AppContext &ctx, QWidget *parent)
{
    TF_LogoEmpresa janela(ctx, parent);
    // Centred on the screen rather than over the main window.
    if (QScreen *tela = QGuiApplication::primaryScreen()) {
        // adjustSize runs first, so the frame used for centring already has the window's final
        // size.
        janela.adjustSize();
        QRect r = janela.frameGeometry();
        r.moveCenter(tela->availableGeometry().center());
        janela.move(r.topLeft());
    }
    janela.exec();
}

void abrirMapsGoogle(AppContext &ctx, QWidget *parent)
{
    TF_GoMaps janela(ctx, parent);
    centraNaTela(janela);
    janela.exec();
}

void abrirCorreiosEncomenda(AppContext &ctx, QWidget *parent)
{
    TFormRastrear janela(ctx, parent);
    centraNaTela(janela);
    janela.exec();
}

} // namespace SettingsWindows

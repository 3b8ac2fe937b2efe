#include "SettingsWindows.h"

#include "TF_Empresa.h"
#include "TF_LogoEmpresa.h"

#include <QGuiApplication>
#include <QScreen>

namespace SettingsWindows
{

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
        janela.adjustSize();
        QRect r = janela.frameGeometry();
        r.moveCenter(tela->availableGeometry().center());
        janela.move(r.topLeft());
    }
    janela.exec();
}

} // namespace SettingsWindows

#pragma once

#include <QIcon>
#include <QPixmap>

// The program's own glyphs: SVG files built into the program (icons.qrc), so they are sharp
// at any size and need no icon theme on the shop's machine.
namespace AppIcons
{

enum class Glyph {
    Vendedores,
    Cliente,
    Venda,
    Pesquisa,
    Recibo,
    Promissoria,
    Pagar,
    Receber,
    Fluxo,
    CodigoBarra,
    Sair,
    Cadeado,
    Chave,
    Usuarios,
    Relatorio,
    Produto,
    Ferramentas,
    Configuracoes,
    Mapa,
    Calculadora,
    Atualizar,
    Backup,
};

// The glyph's SVG among the program's resources (":/icons/venda.svg").
QString resourceOf(Glyph glyph);
QIcon icon(Glyph glyph);
QPixmap pixmap(Glyph glyph, int size, qreal devicePixelRatio = 1.0);
// The picture of the splash window and the designed background of the main window.
QPixmap splashPicture(const QSize &size);
QPixmap backgroundPicture(const QSize &size);

} // namespace AppIcons

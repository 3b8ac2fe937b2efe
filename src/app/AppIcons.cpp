/*
 * Turns the program's SVG glyphs into icons and pixmaps, and composes the splash and main-window
 * background pictures from the Venda glyph and the brand text. resourceOf maps each glyph to its
 * resource path and registers the resource bundle on its first call. draw renders that SVG into a
 * rectangle for the other functions. GlyphEngine lets a QIcon repaint the glyph at whatever size
 * and mode it is asked for, and pixmap renders it once at a chosen device pixel ratio.
 * splashPicture and backgroundPicture share drawBrand, which scales the text with the picture's
 * height.
 */
#include "AppIcons.h"

#include <QFont>
#include <QIconEngine>
#include <QLinearGradient>
#include <QPainter>
#include <QSvgRenderer>

// The resources live in a static library: nothing else would pull them into the program.
static void loadIconResources()
{
    // Q_INIT_RESOURCE has to be used outside any namespace, which is why it sits in this free
    // function and not inside AppIcons.
    Q_INIT_RESOURCE(icons);
}

namespace AppIcons
{

namespace
{

void draw(QPainter &p, const QRectF &rect, Glyph g)
{
    // A new renderer parses the SVG on every draw; nothing is cached between calls.
    QSvgRenderer svg(resourceOf(g));
    // save and restore keep the antialiasing hint from leaking into the caller's painter.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    svg.render(&p, rect);
    p.restore();
}

class GlyphEngine : public QIconEngine
{
public:
    explicit GlyphEngine(Glyph g) : m_glyph(g) {}
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        painter->save();
        // Only the disabled mode changes the drawing, to 35% opacity; the icon state is ignored.
        if (mode == QIcon::Disabled)
            painter->setOpacity(0.35);
        draw(*painter, rect, m_glyph);
        painter->restore();
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        // The transparent fill keeps the parts the SVG leaves empty see-through.
        QPixmap pm(size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        paint(&p, QRect(QPoint(0, 0), size), mode, state);
        return pm;
    }
    // The glyph is the engine's only state, so a copy is a new engine for the same glyph.
    QIconEngine *clone() const override { return new GlyphEngine(m_glyph); }

private:
    Glyph m_glyph;
};

} // namespace

QString resourceOf(Glyph glyph)
{
    // The function-local static runs loadIconResources once, on the first call. Every path to an
    // SVG comes from here, so the resources are registered before any render.
    static const bool loaded = (loadIconResources(), true);
    Q_UNUSED(loaded);
    switch (glyph) {
    case Glyph::Vendedores:
        return QStringLiteral(":/icons/vendedores.svg");
    case Glyph::Cliente:
        return QStringLiteral(":/icons/cliente.svg");
    case Glyph::Venda:
        return QStringLiteral(":/icons/venda.svg");
    case Glyph::Pesquisa:
        return QStringLiteral(":/icons/pesquisa.svg");
    case Glyph::Recibo:
        return QStringLiteral(":/icons/recibo.svg");
    case Glyph::Promissoria:
        return QStringLiteral(":/icons/promissoria.svg");
    case Glyph::Pagar:
        return QStringLiteral(":/icons/pagar.svg");
    case Glyph::Receber:
        return QStringLiteral(":/icons/receber.svg");
    case Glyph::Fluxo:
        return QStringLiteral(":/icons/fluxo.svg");
    case Glyph::CodigoBarra:
        return QStringLiteral(":/icons/codigo-barra.svg");
    case Glyph::Sair:
        return QStringLiteral(":/icons/sair.svg");
    case Glyph::Cadeado:
        return QStringLiteral(":/icons/cadeado.svg");
    case Glyph::Chave:
        return QStringLiteral(":/icons/chave.svg");
    case Glyph::Usuarios:
        return QStringLiteral(":/icons/usuarios.svg");
    case Glyph::Relatorio:
        return QStringLiteral(":/icons/relatorio.svg");
    case Glyph::Produto:
        return QStringLiteral(":/icons/produto.svg");
    case Glyph::Ferramentas:
        return QStringLiteral(":/icons/ferramentas.svg");
    case Glyph::Configuracoes:
        return QStringLiteral(":/icons/configuracoes.svg");
    case Glyph::Mapa:
        return QStringLiteral(":/icons/mapa.svg");
    case Glyph::Calculadora:
        return QStringLiteral(":/icons/calculadora.svg");
    case Glyph::Atualizar:
        return QStringLiteral(":/icons/atualizar.svg");
    case Glyph::Backup:
        return QStringLiteral(":/icons/backup.svg");
    }
    // Reached only with a Glyph value outside the listed cases.
    return QString();
}

QIcon icon(Glyph glyph)
{
    return QIcon(new GlyphEngine(glyph));
}

QPixmap pixmap(Glyph glyph, int size, qreal devicePixelRatio)
{
    // The buffer is in device pixels while drawing stays in logical ones: a size of 32 at ratio
    // 2.0 gives a 64×64 pixmap painted as 32×32.
    QPixmap pm(QSize(size, size) * devicePixelRatio);
    pm.setDevicePixelRatio(devicePixelRatio);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    draw(p, QRectF(0, 0, size, size), glyph);
    return pm;
}

namespace
{
// Font sizes of 30 and 13 pixels are multiplied by scale. The title's box loses 18% of its height
// at the bottom and the subtitle's box starts 36% down, so the two centred lines sit apart.
void drawBrand(QPainter &p, const QRectF &r, qreal scale, const QColor &ink)
{
    QFont title(QStringLiteral("DejaVu Sans"));
    title.setBold(true);
    title.setPixelSize(qRound(30 * scale));
    title.setLetterSpacing(QFont::PercentageSpacing, 104);
    QFont sub(QStringLiteral("DejaVu Sans"));
    sub.setPixelSize(qRound(13 * scale));
    sub.setLetterSpacing(QFont::PercentageSpacing, 130);
    p.setPen(ink);
    p.setFont(title);
    p.drawText(r.adjusted(0, 0, 0, -r.height() * 0.18), Qt::AlignCenter, QStringLiteral("QUILON"));
    p.setFont(sub);
    p.drawText(r.adjusted(0, r.height() * 0.36, 0, 0), Qt::AlignCenter,
               QStringLiteral("RIDOVID & ZOZIRU"));
}
} // namespace

QPixmap splashPicture(const QSize &size)
{
    // No transparent fill is needed because the gradient covers the whole pixmap.
    QPixmap pm(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, QColor(0x1f, 0x4e, 0x8c));
    g.setColorAt(1, QColor(0x2d, 0x7d, 0xd2));
    p.fillRect(pm.rect(), g);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 22));
    // Two translucent circles, one near the top-right corner and one centred on the bottom-left
    // edge, are partly clipped by the pixmap's bounds.
    p.drawEllipse(QPointF(size.width() * 0.85, size.height() * 0.1), size.height() * 0.7,
                  size.height() * 0.7);
    p.drawEllipse(QPointF(size.width() * 0.05, size.height() * 1.0), size.height() * 0.5,
                  size.height() * 0.5);
    // For a 360-pixel-high splash, the glyph is 120 pixels, centred, with its top at 36; the brand
    // scale is 360/180 = 2, so the title is 60 pixels.
    const int icon = size.height() / 3;
    p.drawPixmap(QRect(size.width() / 2 - icon / 2, size.height() / 10, icon, icon),
                 pixmap(Glyph::Venda, icon));
    drawBrand(p, QRectF(0, size.height() * 0.42, size.width(), size.height() * 0.5),
              size.height() / 180.0, Qt::white);
    return pm;
}

QPixmap backgroundPicture(const QSize &size)
{
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const int icon = size.height() / 2;
    // The opacity applies to the drawing that follows, making a faint glyph and a slightly
    // stronger brand, as a watermark.
    p.setOpacity(0.16);
    p.drawPixmap(QRect(size.width() / 2 - icon / 2, 0, icon, icon), pixmap(Glyph::Venda, icon));
    p.setOpacity(0.28);
    drawBrand(p, QRectF(0, size.height() * 0.5, size.width(), size.height() * 0.5),
              size.height() / 160.0, QColor(0x1f, 0x4e, 0x8c));
    return pm;
}

} // namespace AppIcons

#include "AppIcons.h"

#include <QFont>
#include <QIconEngine>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace AppIcons
{

namespace
{

QColor colorOf(Glyph g)
{
    switch (g) {
    case Glyph::Vendedores:
        return QColor(0x7b, 0x5e, 0xa7);
    case Glyph::Cliente:
        return QColor(0x2d, 0x7d, 0xd2);
    case Glyph::Venda:
        return QColor(0xf2, 0x8c, 0x28);
    case Glyph::Pesquisa:
        return QColor(0x0f, 0x9a, 0xa8);
    case Glyph::Recibo:
        return QColor(0x3f, 0x51, 0xb5);
    case Glyph::Promissoria:
        return QColor(0x5c, 0x6b, 0xc0);
    case Glyph::Pagar:
        return QColor(0xd6, 0x45, 0x45);
    case Glyph::Receber:
        return QColor(0x2e, 0x9e, 0x57);
    case Glyph::Fluxo:
        return QColor(0x00, 0x89, 0x7b);
    case Glyph::CodigoBarra:
        return QColor(0x45, 0x55, 0x6a);
    case Glyph::Sair:
        return QColor(0x8a, 0x2b, 0x2b);
    case Glyph::Cadeado:
        return QColor(0x2d, 0x7d, 0xd2);
    case Glyph::Chave:
        return QColor(0xc7, 0x8b, 0x12);
    case Glyph::Usuarios:
        return QColor(0x7b, 0x5e, 0xa7);
    case Glyph::Relatorio:
        return QColor(0x3f, 0x51, 0xb5);
    case Glyph::Produto:
        return QColor(0xa0, 0x6a, 0x2c);
    case Glyph::Ferramentas:
        return QColor(0x5a, 0x67, 0x78);
    case Glyph::Configuracoes:
        return QColor(0x5a, 0x67, 0x78);
    case Glyph::Mapa:
        return QColor(0x2e, 0x9e, 0x57);
    case Glyph::Calculadora:
        return QColor(0x45, 0x55, 0x6a);
    case Glyph::Atualizar:
        return QColor(0x0f, 0x9a, 0xa8);
    case Glyph::Backup:
        return QColor(0x2d, 0x7d, 0xd2);
    }
    return Qt::gray;
}

void person(QPainter &p, QPointF at, qreal s)
{
    p.drawEllipse(QPointF(at.x(), at.y() - 5 * s), 4.2 * s, 4.2 * s);
    QPainterPath body;
    body.moveTo(at.x() - 8 * s, at.y() + 9 * s);
    body.cubicTo(at.x() - 8 * s, at.y() + 1 * s, at.x() + 8 * s, at.y() + 1 * s, at.x() + 8 * s,
                 at.y() + 9 * s);
    body.closeSubpath();
    p.drawPath(body);
}

void text(QPainter &p, const QRectF &r, const QString &t, qreal px)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(qMax(1, qRound(px)));
    p.setFont(f);
    p.drawText(r, Qt::AlignCenter, t);
}

// Everything is drawn on a 48 by 48 grid.
void drawGlyph(QPainter &p, Glyph g)
{
    const QColor base = colorOf(g);
    QLinearGradient grad(0, 0, 0, 48);
    grad.setColorAt(0, base.lighter(118));
    grad.setColorAt(1, base.darker(108));
    p.setPen(Qt::NoPen);
    p.setBrush(grad);
    p.drawRoundedRect(QRectF(2, 2, 44, 44), 10, 10);

    const QColor ink(Qt::white);
    QPen pen(ink, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);

    switch (g) {
    case Glyph::Vendedores:
    case Glyph::Usuarios:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 170));
        person(p, QPointF(30, 24), 1.0);
        p.setBrush(ink);
        person(p, QPointF(19, 27), 1.15);
        break;
    case Glyph::Cliente:
        p.drawRoundedRect(QRectF(9, 12, 30, 24), 3, 3);
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        person(p, QPointF(18, 24), 0.7);
        p.setPen(QPen(ink, 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(26, 21), QPointF(34, 21));
        p.drawLine(QPointF(26, 27), QPointF(33, 27));
        break;
    case Glyph::Venda: {
        QPainterPath cart;
        cart.moveTo(8, 12);
        cart.lineTo(13, 12);
        cart.lineTo(17, 29);
        cart.lineTo(35, 29);
        cart.lineTo(39, 17);
        cart.lineTo(15, 17);
        p.drawPath(cart);
        p.setBrush(ink);
        p.drawEllipse(QPointF(19, 35), 2.5, 2.5);
        p.drawEllipse(QPointF(33, 35), 2.5, 2.5);
        break;
    }
    case Glyph::Pesquisa:
        p.setPen(QPen(ink, 3.5, Qt::SolidLine, Qt::RoundCap));
        p.drawEllipse(QPointF(21, 21), 9, 9);
        p.setPen(QPen(ink, 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(28, 28), QPointF(37, 37));
        break;
    case Glyph::Recibo:
    case Glyph::Promissoria:
    case Glyph::Relatorio: {
        QPainterPath paper;
        paper.moveTo(13, 8);
        paper.lineTo(35, 8);
        paper.lineTo(35, 40);
        for (int i = 0; i < 4; ++i) {
            paper.lineTo(35 - 2.75 - 5.5 * i, 37);
            paper.lineTo(35 - 5.5 * (i + 1), 40);
        }
        paper.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawPath(paper);
        p.setPen(base.darker(120));
        if (g == Glyph::Recibo)
            text(p, QRectF(13, 11, 22, 14), QStringLiteral("R$"), 11);
        else if (g == Glyph::Promissoria)
            text(p, QRectF(13, 11, 22, 14), QStringLiteral("NP"), 11);
        p.setPen(QPen(base.darker(110), 2, Qt::SolidLine, Qt::RoundCap));
        if (g == Glyph::Relatorio)
            p.drawLine(QPointF(17, 15), QPointF(31, 15));
        p.drawLine(QPointF(17, 28), QPointF(31, 28));
        p.drawLine(QPointF(17, 33), QPointF(27, 33));
        if (g == Glyph::Relatorio)
            p.drawLine(QPointF(17, 21), QPointF(31, 21));
        break;
    }
    case Glyph::Pagar:
    case Glyph::Receber: {
        p.setPen(QPen(ink, 2.5));
        p.drawEllipse(QPointF(21, 26), 12, 12);
        text(p, QRectF(9, 14, 24, 24), QStringLiteral("R$"), 11);
        p.setPen(QPen(ink, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        if (g == Glyph::Pagar) {
            p.drawLine(QPointF(31, 17), QPointF(40, 8));
            p.drawPolyline(QPolygonF({QPointF(33, 8), QPointF(40, 8), QPointF(40, 15)}));
        } else {
            p.drawLine(QPointF(40, 8), QPointF(31, 17));
            p.drawPolyline(QPolygonF({QPointF(31, 10), QPointF(31, 17), QPointF(38, 17)}));
        }
        break;
    }
    case Glyph::Fluxo:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 200));
        p.drawRect(QRectF(10, 26, 6, 12));
        p.drawRect(QRectF(20, 20, 6, 18));
        p.drawRect(QRectF(30, 14, 6, 24));
        p.setPen(QPen(ink, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(
            QPolygonF({QPointF(9, 20), QPointF(19, 14), QPointF(27, 16), QPointF(39, 8)}));
        break;
    case Glyph::CodigoBarra: {
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        const qreal widths[] = {2, 1, 1, 3, 1, 2, 1, 1, 3, 1, 2, 1, 1, 2};
        qreal x = 10;
        bool bar = true;
        for (qreal w : widths) {
            if (bar)
                p.drawRect(QRectF(x, 11, w * 1.4, 22));
            x += w * 1.4;
            bar = !bar;
            x += 0.6;
        }
        p.setPen(ink);
        text(p, QRectF(6, 33, 36, 8), QStringLiteral("789"), 7);
        break;
    }
    case Glyph::Sair:
        p.setPen(QPen(ink, 3.5, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(11, 12, 26, 26), 120 * 16, 300 * 16);
        p.drawLine(QPointF(24, 9), QPointF(24, 24));
        break;
    case Glyph::Cadeado:
        p.setPen(QPen(ink, 3.5, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(16, 9, 16, 18), 0, 180 * 16);
        p.drawLine(QPointF(16, 18), QPointF(16, 22));
        p.drawLine(QPointF(32, 18), QPointF(32, 22));
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawRoundedRect(QRectF(12, 21, 24, 18), 3, 3);
        p.setBrush(base);
        p.drawEllipse(QPointF(24, 29), 2.5, 2.5);
        p.drawRect(QRectF(23, 29, 2, 6));
        break;
    case Glyph::Chave:
        p.setPen(QPen(ink, 3.5, Qt::SolidLine, Qt::RoundCap));
        p.drawEllipse(QPointF(16, 24), 6, 6);
        p.drawLine(QPointF(22, 24), QPointF(39, 24));
        p.drawLine(QPointF(34, 24), QPointF(34, 30));
        p.drawLine(QPointF(39, 24), QPointF(39, 30));
        break;
    case Glyph::Produto: {
        QPainterPath box;
        box.moveTo(24, 9);
        box.lineTo(38, 16);
        box.lineTo(38, 32);
        box.lineTo(24, 39);
        box.lineTo(10, 32);
        box.lineTo(10, 16);
        box.closeSubpath();
        p.drawPath(box);
        p.drawPolyline(QPolygonF({QPointF(10, 16), QPointF(24, 23), QPointF(38, 16)}));
        p.drawLine(QPointF(24, 23), QPointF(24, 39));
        break;
    }
    case Glyph::Ferramentas:
    case Glyph::Configuracoes:
        p.setPen(QPen(ink, 4.5, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 8; ++i) {
            p.save();
            p.translate(24, 24);
            p.rotate(i * 45);
            p.drawLine(QPointF(0, -11), QPointF(0, -14));
            p.restore();
        }
        p.setPen(QPen(ink, 3.5));
        p.drawEllipse(QPointF(24, 24), 9, 9);
        p.drawEllipse(QPointF(24, 24), 3, 3);
        break;
    case Glyph::Mapa: {
        QPainterPath pin;
        pin.moveTo(24, 40);
        pin.cubicTo(14, 28, 12, 24, 12, 20);
        pin.arcTo(QRectF(12, 8, 24, 24), 180, -180);
        pin.cubicTo(36, 24, 34, 28, 24, 40);
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawPath(pin);
        p.setBrush(base);
        p.drawEllipse(QPointF(24, 20), 4.5, 4.5);
        break;
    }
    case Glyph::Calculadora:
        p.drawRoundedRect(QRectF(13, 8, 22, 32), 3, 3);
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawRect(QRectF(17, 12, 14, 6));
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                p.drawRect(QRectF(17 + c * 5, 22 + r * 5, 3, 3));
        break;
    case Glyph::Atualizar:
    case Glyph::Backup:
        p.setPen(QPen(ink, 3.5, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(11, 11, 26, 26), 40 * 16, 280 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawPolygon(QPolygonF({QPointF(36, 8), QPointF(38, 19), QPointF(28, 16)}));
        break;
    }
}

class GlyphEngine : public QIconEngine
{
public:
    explicit GlyphEngine(Glyph g) : m_glyph(g) {}
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->translate(rect.topLeft());
        painter->scale(rect.width() / 48.0, rect.height() / 48.0);
        if (mode == QIcon::Disabled)
            painter->setOpacity(0.35);
        drawGlyph(*painter, m_glyph);
        painter->restore();
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pm(size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        paint(&p, QRect(QPoint(0, 0), size), mode, state);
        return pm;
    }
    QIconEngine *clone() const override { return new GlyphEngine(m_glyph); }

private:
    Glyph m_glyph;
};

} // namespace

QIcon icon(Glyph glyph)
{
    return QIcon(new GlyphEngine(glyph));
}

QPixmap pixmap(Glyph glyph, int size, qreal devicePixelRatio)
{
    QPixmap pm(QSize(size, size) * devicePixelRatio);
    pm.setDevicePixelRatio(devicePixelRatio);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 48.0, size / 48.0);
    drawGlyph(p, glyph);
    return pm;
}

namespace
{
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
    QPixmap pm(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, QColor(0x1f, 0x4e, 0x8c));
    g.setColorAt(1, QColor(0x2d, 0x7d, 0xd2));
    p.fillRect(pm.rect(), g);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 22));
    p.drawEllipse(QPointF(size.width() * 0.85, size.height() * 0.1), size.height() * 0.7,
                  size.height() * 0.7);
    p.drawEllipse(QPointF(size.width() * 0.05, size.height() * 1.0), size.height() * 0.5,
                  size.height() * 0.5);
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
    p.setOpacity(0.16);
    p.drawPixmap(QRect(size.width() / 2 - icon / 2, 0, icon, icon), pixmap(Glyph::Venda, icon));
    p.setOpacity(0.28);
    drawBrand(p, QRectF(0, size.height() * 0.5, size.width(), size.height() * 0.5),
              size.height() / 160.0, QColor(0x1f, 0x4e, 0x8c));
    return pm;
}

} // namespace AppIcons

// Draws the fixed background pictures of the standard receipt and of the promissory note,
// and the foot of the payables list, at 300 dpi, into the folder given on the command line
// (the PNG files kept beside this source). Run by hand after changing a drawing:
//   cmake --build build --target quilon_finance_fundos
//   build/src/finance/quilon_finance_fundos src/finance/pictures

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace
{

constexpr double kDpi = 300.0;
constexpr double kPxPorMm = kDpi / 25.4;

const QColor kTinta(0x2f, 0x4b, 0x6e);
const QColor kFio(0x9f, 0xb3, 0xc8);
const QColor kFaixa(0xe9, 0xef, 0xf6);
const QColor kMarca(0xc6, 0xd3, 0xe1);
const QColor kOnda(0xd3, 0xde, 0xea);

// A white picture of that size in millimetres, with a painter working in millimetres.
struct Tela {
    QImage imagem;
    QPainter p;

    Tela(double larguraMm, double alturaMm)
        : imagem(int(std::lround(larguraMm * kPxPorMm)), int(std::lround(alturaMm * kPxPorMm)),
                 QImage::Format_RGB32)
    {
        const int dpm = int(std::lround(kDpi / 0.0254));
        imagem.setDotsPerMeterX(dpm);
        imagem.setDotsPerMeterY(dpm);
        imagem.fill(Qt::white);
        p.begin(&imagem);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.scale(imagem.width() / larguraMm, imagem.height() / alturaMm);
    }
};

QPen caneta(const QColor &cor, double mm)
{
    QPen pen(cor, mm);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// Outer frame, inner hairline, and a tinted head strip of that height inside both.
void moldura(QPainter &p, const QRectF &r, double faixa)
{
    const QRectF fora = r.adjusted(0.8, 0.8, -0.8, -0.8);
    const QRectF dentro = fora.adjusted(1.4, 1.4, -1.4, -1.4);
    QPainterPath area;
    area.addRoundedRect(dentro, 2.2, 2.2);
    p.save();
    p.setClipPath(area);
    p.fillRect(QRectF(dentro.left(), dentro.top(), dentro.width(), faixa), kFaixa);
    p.setPen(caneta(kFio, 0.2));
    p.drawLine(QPointF(dentro.left(), dentro.top() + faixa),
               QPointF(dentro.right(), dentro.top() + faixa));
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(caneta(kTinta, 0.6));
    p.drawRoundedRect(fora, 3.0, 3.0);
    p.setPen(caneta(kFio, 0.2));
    p.drawRoundedRect(dentro, 2.2, 2.2);
}

// A white box with a fine frame, for a number or an amount printed over it.
void caixa(QPainter &p, const QRectF &r)
{
    p.setBrush(Qt::white);
    p.setPen(caneta(kTinta, 0.25));
    p.drawRoundedRect(r, 1.2, 1.2);
    p.setBrush(Qt::NoBrush);
}

// Fine waves across a strip, the way bank paper is ruled.
void ondas(QPainter &p, const QRectF &r)
{
    p.save();
    p.setClipRect(r);
    p.setPen(caneta(kOnda, 0.15));
    for (int k = 0; k < 5; ++k) {
        QPainterPath onda;
        const double meio = r.top() + r.height() * (k + 1) / 6.0;
        for (double x = r.left(); x <= r.right() + 0.1; x += 0.5) {
            const double y = meio + 1.6 * std::sin((x - r.left()) / 6.0 + k * 0.9);
            if (x == r.left())
                onda.moveTo(x, y);
            else
                onda.lineTo(x, y);
        }
        p.drawPath(onda);
    }
    p.restore();
}

void marca(QPainter &p, const QRectF &r, const QString &texto, double pt)
{
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    f.setPointSizeF(pt * 25.4 / kDpi); // the painter works in millimetres
    f.setLetterSpacing(QFont::PercentageSpacing, 118);
    p.setFont(f);
    p.setPen(kMarca);
    p.drawText(r, Qt::AlignCenter, texto);
}

// Standard receipt: 178.1 x 101.9 mm, placed at 12.7, 29.6 on the page.
QImage recibo()
{
    const double w = 178.1, h = 101.9;
    Tela t(w, h);
    QPainter &p = t.p;
    moldura(p, QRectF(0, 0, w, h), 17.0);
    caixa(p, QRectF(8.6, 8.4, 50.0, 9.0));   // "Nº" and the number
    caixa(p, QRectF(122.9, 8.4, 48.2, 9.0)); // "R$" and the amount
    marca(p, QRectF(58.6, 4.0, 64.3, 14.0), QStringLiteral("RECIBO"), 22);
    // Above the issuer's lines.
    p.setPen(caneta(kFio, 0.2));
    p.drawLine(QPointF(6.0, 74.6), QPointF(w - 6.0, 74.6));
    p.end();
    return t.imagem;
}

// Promissory note: 186.5 x 91.3 mm, 2.1 mm inside the note's frame.
QImage nota()
{
    const double w = 186.5, h = 91.3;
    Tela t(w, h);
    QPainter &p = t.p;
    moldura(p, QRectF(0, 0, w, h), 19.0);
    ondas(p, QRectF(2.2, 2.2, w - 4.4, 19.0));
    caixa(p, QRectF(79.0, 10.9, 37.1, 8.2));  // the note's number
    caixa(p, QRectF(142.5, 10.9, 37.1, 8.2)); // the amount
    // Behind the amount in words.
    p.setPen(Qt::NoPen);
    p.setBrush(kFaixa);
    p.drawRoundedRect(QRectF(12.7, 43.6, 166.9, 10.6), 1.5, 1.5);
    p.end();
    return t.imagem;
}

// Foot of every page of the payables list: 190 x 14 mm.
QImage rodapeSaidas()
{
    const double w = 190.0, h = 14.0;
    Tela t(w, h);
    QPainter &p = t.p;
    ondas(p, QRectF(0, 1.0, w, h - 2.0));
    p.setPen(caneta(kTinta, 0.4));
    p.drawLine(QPointF(0, 0.6), QPointF(w, 0.6));
    p.setPen(caneta(kFio, 0.2));
    p.drawLine(QPointF(0, h - 0.6), QPointF(w, h - 0.6));
    marca(p, QRectF(0, 1.0, w, h - 2.0), QStringLiteral("QUILON  ·  CONTROLE DE SAÍDAS"), 16);
    p.end();
    return t.imagem;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QDir pasta(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
    const bool ok = recibo().save(pasta.filePath(QStringLiteral("recibo_padrao.png"))) &&
                    nota().save(pasta.filePath(QStringLiteral("nota_promissoria.png"))) &&
                    rodapeSaidas().save(pasta.filePath(QStringLiteral("rodape_saidas.png")));
    return ok ? 0 : 1;
}

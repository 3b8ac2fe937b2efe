/*
 * Lays out an EAN-13 symbol once, in millimetres, so that it can be drawn at any scale later.
 * `make` checks or completes the digits, lets zint encode them into vector rectangles and strings,
 * and rescales those from zint's units into the requested box, with bands for the name on top and
 * the digits below. `paint` only replays the stored bars and texts through a QPainter. A symbol
 * whose `error` is set carries no bars and draws nothing.
 */
#include "Ean13Symbol.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <zint.h>

namespace
{
const QString kSymbologyName = QStringLiteral("EAN13");
}

int ean13CheckDigit(const QString &d)
{
    // Weights alternate 1 and 3 from the left. For "123456789012" the weight-1 digits sum to 26
    // and the weight-3 digits to 22, so the sum is 26 + 66 = 92 and the check digit is (10 - 2) %
    // 10 = 8.
    if (d.size() != 12)
        return -1;
    int sum = 0;
    for (int i = 0; i < 12; ++i) {
        if (d[i] < '0' || d[i] > '9')
            return -1;
        const int v = d[i].unicode() - '0';
        sum += (i % 2 == 0) ? v : 3 * v;
    }
    // The outer % 10 turns a sum that is already a multiple of ten into 0 rather than 10.
    return (10 - sum % 10) % 10;
}

std::shared_ptr<const Ean13Symbol> Ean13Symbol::make(const QString &data, double w, double h,
                                                     bool showDigits, bool showName)
{
    auto s = std::make_shared<Ean13Symbol>();
    QString digits = data.trimmed();
    // Twelve valid digits get their check digit appended, so the test below sees 13 digits in both
    // accepted forms.
    if (digits.size() == 12 && ean13CheckDigit(digits) >= 0)
        digits += QString::number(ean13CheckDigit(digits));
    if (digits.size() != 13 || ean13CheckDigit(digits.left(12)) != digits.right(1).toInt() ||
        ean13CheckDigit(digits.left(12)) < 0) {
        // The error keeps the caller's text as given, not the trimmed one.
        s->error = QStringLiteral("Código EAN-13 inválido: %1").arg(data);
        return s;
    }
    s->code = digits;

    // The zint symbol is freed on both the failure path and the success path below.
    zint_symbol *z = ZBarcode_Create();
    z->symbology = BARCODE_EANX_CHK;
    z->show_hrt = showDigits ? 1 : 0;
    const QByteArray bytes = digits.toLatin1();
    int rc = ZBarcode_Encode(z, reinterpret_cast<const unsigned char *>(bytes.constData()),
                             bytes.size());
    // Codes below ZINT_ERROR are success or warnings; only then is the vector output built.
    if (rc < ZINT_ERROR)
        rc = ZBarcode_Buffer_Vector(z, 0);
    if (rc >= ZINT_ERROR || !z->vector) {
        s->error = QString::fromLatin1(z->errtxt);
        ZBarcode_Delete(z);
        return s;
    }

    // zint works in its own units: find the first bar, the module and the bar height.
    const zint_vector *v = z->vector;
    // The sentinels are replaced by the first rectangle's values; the shortest bar height counts
    // as the normal bar, and anything taller is a guard bar.
    double firstX = 1e9, lastX = -1e9, normalH = 1e9, maxH = 0;
    for (const zint_vector_rect *r = v->rectangles; r; r = r->next) {
        firstX = std::min<double>(firstX, r->x);
        lastX = std::max<double>(lastX, r->x + r->width);
        normalH = std::min<double>(normalH, r->height);
        maxH = std::max<double>(maxH, r->height);
    }
    // The bars are taken to span 95 modules from the left edge of the first bar to the right edge
    // of the last, which gives zint's unit per module.
    const double module = (lastX - firstX) / 95.0;
    // For a 38 mm wide box each module is 0.4 mm.
    const double mmPerModuleX = w / 95.0;

    // Vertically: the name on top, the bars, then the digits under the shortened bars.
    const double nameBand = showName ? h * 0.13 : 0;
    // With h = 20 and both bands shown: name band 2.6 mm, digit band 3 mm, guard extension 1.65 mm
    // and bar height 14.4 mm.
    const double textBand = showDigits ? h * 0.15 : 0;
    const double guardExtra = showDigits ? textBand * 0.55 : 0;
    const double barTop = nameBand;
    const double barH = h - nameBand - textBand;
    for (const zint_vector_rect *r = v->rectangles; r; r = r->next) {
        const double x = (r->x - firstX) / module * mmPerModuleX;
        const double bw = r->width / module * mmPerModuleX;
        // Guard bars reach down into the digit band, between the digit groups.
        const double bh = r->height > normalH + 0.01 ? barH + guardExtra : barH;
        // Without digits every bar, guard or not, fills the box below the name band.
        s->bars.append(QRectF(x, barTop, bw, showDigits ? bh : h - nameBand));
    }
    if (showDigits) {
        // A digit is 7 modules wide, so the font height is also capped by the module size and not
        // only by the band.
        const double fontH = std::min(textBand * 0.95, 7 * mmPerModuleX * 1.35);
        for (const zint_vector_string *t = v->strings; t; t = t->next) {
            Text tx;
            tx.text = QString::fromUtf8(reinterpret_cast<const char *>(t->text));
            // x uses the same mapping as the bars, so the leading digit, which lies left of the
            // first bar, gets a negative x.
            tx.baseline = QPointF((t->x - firstX) / module * mmPerModuleX, h - textBand * 0.08);
            tx.align = t->halign == 1 ? Qt::AlignLeft
                                      : (t->halign == 2 ? Qt::AlignRight : Qt::AlignHCenter);
            tx.heightMm = fontH;
            s->texts.append(tx);
        }
    }
    if (showName) {
        Text name;
        name.text = kSymbologyName;
        name.baseline = QPointF(w / 2, nameBand * 0.85);
        name.align = Qt::AlignHCenter;
        name.heightMm = nameBand * 0.9;
        s->texts.append(name);
    }
    ZBarcode_Delete(z);
    return s;
}

void Ean13Symbol::paint(QPainter &p, QPointF topLeft, double pxPerMm) const
{
    if (!isValid())
        return;
    // Pen, brush and font changes stay inside this call and are undone by restore().
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    for (const QRectF &b : bars)
        p.drawRect(QRectF(topLeft.x() + b.x() * pxPerMm, topLeft.y() + b.y() * pxPerMm,
                          b.width() * pxPerMm, b.height() * pxPerMm));
    p.setPen(Qt::black);
    for (const Text &t : texts) {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setHintingPreference(QFont::PreferNoHinting);
        // Point size so that the font's pixel height is heightMm on this device.
        const double px = t.heightMm * pxPerMm;
        // Points = pixels × 72 / dpi, scaled by 0.78 toward the glyph height. Three millimetres at
        // 10 px/mm is 30 px, which at 96 dpi gives 22.5 pt × 0.78 ≈ 17.6 pt. The floor of 0.5 pt
        // keeps tiny symbols drawable.
        f.setPointSizeF(std::max(0.5, px * 72.0 / p.device()->logicalDpiY() * 0.78));
        p.setFont(f);
        // Measured on the painter's device so that the alignment shift matches what drawText will
        // draw.
        QFontMetricsF fm(f, p.device());
        const double tw = fm.horizontalAdvance(t.text);
        double x = topLeft.x() + t.baseline.x() * pxPerMm;
        if (t.align & Qt::AlignRight)
            x -= tw;
        else if (t.align & Qt::AlignHCenter)
            x -= tw / 2;
        p.drawText(QPointF(x, topLeft.y() + t.baseline.y() * pxPerMm), t.text);
    }
    p.restore();
}

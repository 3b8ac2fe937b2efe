/*
 * Paints laid-out document pages onto any QPainter device, turning each item's millimetre
 * rectangle into device pixels, and uses that painting to write PDF files and to print. paintPage
 * walks a page's items in order and hands text to paintText. The two share a FontCache, so
 * consecutive text items with the same font and colour do not reset painter state. Line, box and
 * barcode items invalidate that cache because they set their own pen or font. savePdf and print
 * both apply a zero-margin page layout built from the document's PageSetup, begin a painter, and
 * paint every page, starting a new device page between pages.
 */
#include "ReportPainter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace ReportPainter
{
namespace
{

// The font and text colour last used on a page, kept while the items that follow share them.
struct FontCache {
    bool valid = false;
    FontSpec spec;
    QFont font;
    // Built with a default font only so the member has a value; it is replaced before first use,
    // when valid is set.
    QFontMetricsF fm{QFont()};
    bool penValid = false; // lines, boxes and barcodes set pens of their own
    QColor pen;
};

// The lines arrive already broken, so nothing is wrapped here; each is drawn one font height below
// the previous one, starting at the top of r.
void paintText(QPainter &p, const DocItem &it, const QRectF &r, double pxPerMm, FontCache &fc)
{
    if (it.fill.isValid())
        p.fillRect(r, it.fill);
    if (it.lines.isEmpty())
        return;
    // The spec size is in points of paper; scaling by pxPerMm keeps it true to zoom. For example,
    // 10 pt with pxPerMm 7.56 on a 96 dpi screen gives 10 × 7.56 × 25.4 / 96 = 20 pt.
    if (!fc.valid || !(fc.spec == it.font)) {
        fc.font = it.font.toFont();
        // Point size for this device, so the text keeps its size in millimetres.
        fc.font.setPointSizeF(
            std::max(0.1, it.font.size * pxPerMm * 25.4 / p.device()->logicalDpiY()));
        fc.fm = QFontMetricsF(fc.font, p.device());
        fc.spec = it.font;
        fc.valid = true;
        p.setFont(fc.font);
    }
    if (!fc.penValid || fc.pen != it.color) {
        p.setPen(it.color);
        fc.pen = it.color;
        fc.penValid = true;
    }
    const QFontMetricsF &fm = fc.fm;
    const double lh = fm.height();
    bool clipped = false;
    for (int i = 0; i < it.lines.size(); ++i) {
        const QString &line = it.lines[i];
        double x = r.left();
        // A left-aligned line that could not overflow even if every character were as wide as the
        // widest glyph is not measured; w then stays 0, which also keeps the clip test false.
        const bool measure = (it.align & (Qt::AlignRight | Qt::AlignHCenter)) ||
                             line.size() * fm.maxWidth() > r.width();
        const double w = measure ? fm.horizontalAdvance(line) : 0;
        if (it.align & Qt::AlignRight)
            x = r.right() - w;
        else if (it.align & Qt::AlignHCenter)
            x = r.left() + (r.width() - w) / 2;
        // The clip is set at most once per item, with one pixel of slack, at the first line that
        // overruns by more than half a pixel; the matching restore comes after the loop.
        if (w > r.width() + 0.5 && !clipped) {
            p.save();
            p.setClipRect(r.adjusted(-1, -1, 1, 1));
            clipped = true;
        }
        // The y coordinate is the baseline: the top plus the ascent, then one line height per
        // line.
        p.drawText(QPointF(x, r.top() + fm.ascent() + i * lh), line);
    }
    if (clipped)
        p.restore();
}

} // namespace

// Saving and restoring the painter around the page leaves the caller's painter settings untouched;
// origin shifts the page on the device.
void paintPage(QPainter &p, const DocPage &page, double pxPerMm, QPointF origin)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    auto dev = [&](const QRectF &mm) {
        return QRectF(origin.x() + mm.x() * pxPerMm, origin.y() + mm.y() * pxPerMm,
                      mm.width() * pxPerMm, mm.height() * pxPerMm);
    };
    FontCache fonts;
    for (const DocItem &it : page.items) {
        const QRectF r = dev(it.rect);
        switch (it.kind) {
        case DocItem::Text:
            paintText(p, it, r, pxPerMm, fonts);
            break;
        case DocItem::Line: {
            // The width is at least one device pixel, so 0.2 mm at 96 dpi (0.76 px) is drawn 1 px
            // wide.
            QPen pen(it.color, std::max(1.0, it.pen * pxPerMm));
            pen.setCapStyle(Qt::FlatCap);
            p.setPen(pen);
            fonts.penValid = false;
            // A line runs corner to corner of its rectangle, so horizontal and vertical lines have
            // a zero height or width.
            p.drawLine(r.topLeft(), r.bottomRight());
            break;
        }
        case DocItem::Box: {
            if (it.fill.isValid())
                p.fillRect(r, it.fill);
            QPen pen(it.color, std::max(1.0, it.pen * pxPerMm));
            pen.setJoinStyle(Qt::MiterJoin);
            p.setPen(pen);
            fonts.penValid = false;
            p.setBrush(Qt::NoBrush);
            p.drawRect(r);
            break;
        }
        case DocItem::Picture: {
            if (it.image.isNull())
                break;
            QRectF target = r;
            // The image is scaled to fit inside r and centred in it.
            if (it.keepAspect) {
                QSizeF s = QSizeF(it.image.size()).scaled(r.size(), Qt::KeepAspectRatio);
                target = QRectF(r.center() - QPointF(s.width() / 2, s.height() / 2), s);
            }
            p.drawImage(target, it.image);
            break;
        }
        case DocItem::Barcode:
            if (it.symbol)
                it.symbol->paint(p, r.topLeft(), pxPerMm);
            fonts.valid = false; // the symbol sets its own font and pen
            fonts.penValid = false;
            break;
        }
    }
    p.restore();
}

QPageLayout pageLayout(const PageSetup &setup)
{
    // ExactMatch keeps the given paper size instead of snapping to a nearby standard size.
    const QPageSize size(setup.paper, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return QPageLayout(size, setup.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

bool savePdf(const Document &doc, const QString &path, QString *error)
{
    QPdfWriter writer(path);
    writer.setResolution(1200);
    writer.setTitle(doc.title);
    writer.setCreator(QStringLiteral("Quilon"));
    writer.setPageLayout(pageLayout(doc.page));
    QPainter p;
    if (!p.begin(&writer)) {
        if (error)
            *error = QStringLiteral("Não foi possível gravar o arquivo %1.").arg(path);
        return false;
    }
    // At 1200 dpi this is about 47.24 pixels per millimetre.
    const double pxPerMm = writer.resolution() / 25.4;
    for (int i = 0; i < doc.pages.size(); ++i) {
        // The writer already has an open first page, so a new one is started only before the later
        // pages.
        if (i > 0)
            writer.newPage();
        paintPage(p, doc.pages[i], pxPerMm);
    }
    p.end();
    return true;
}

bool print(const Document &doc, QPrinter &printer, QString *error)
{
    printer.setDocName(doc.title);
    // Full-page mode puts the origin at the paper edge, matching the zero margins of the layout.
    printer.setFullPage(true);
    printer.setPageLayout(pageLayout(doc.page));
    QPainter p;
    if (!p.begin(&printer)) {
        if (error)
            *error = QStringLiteral("A impressora recusou o trabalho de impressão.");
        return false;
    }
    const double pxPerMm = printer.resolution() / 25.4;
    for (int i = 0; i < doc.pages.size(); ++i) {
        // If a new page cannot be started, printing stops; the printer state checked after end()
        // then decides the result.
        if (i > 0 && !printer.newPage())
            break;
        paintPage(p, doc.pages[i], pxPerMm);
    }
    p.end();
    if (printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted) {
        if (error)
            *error = QStringLiteral("A impressora recusou o trabalho de impressão.");
        return false;
    }
    return true;
}

} // namespace ReportPainter

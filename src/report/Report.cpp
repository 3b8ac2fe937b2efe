/*
 * Builds reports through chained setters on elements, bands and the report, then turns them into a
 * Document of positioned items. LayoutRun does the work: it walks the report's data set row by row
 * and places detail, sub-detail, group footer and summary bands down the columns and pages. Each
 * page gets its page band, title (first page only), column headers and page footers. Text is
 * measured at a fixed resolution and wrapped to fit, sums and counts build up per element, and the
 * detail fields are also collected as spreadsheet rows. Page-count texts are filled in once the
 * last page exists.
 */
#include "Report.h"

#include "AppContext.h"
#include "DataSet.h"
#include "Formats.h"
#include "Mask.h"
#include "ReportPreviewer.h"
#include "StoreError.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <unordered_map>
#include <utility>

// ---- Fonts, page set-up -------------------------------------------------------------------

QFont FontSpec::toFont() const
{
    QFont f(family);
    // A size of zero or less falls back to 10 pt.
    f.setPointSizeF(size > 0 ? size : 10);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

PageSetup PageSetup::a4(bool landscape)
{
    // Keeps the paper and margins that PageSetup starts with; only the orientation is set.
    PageSetup p;
    p.landscape = landscape;
    return p;
}

PageSetup PageSetup::letter(bool landscape)
{
    PageSetup p;
    // US Letter, 8.5 × 11 inches, given in millimetres.
    p.paper = QSizeF(215.9, 279.4);
    p.landscape = landscape;
    return p;
}

PageSetup PageSetup::custom(double widthMm, double heightMm)
{
    PageSetup p;
    p.paper = QSizeF(widthMm, heightMm);
    // A custom paper starts with no margins; withMargins can add them.
    p.margins = QMarginsF(0, 0, 0, 0);
    return p;
}

PageSetup &PageSetup::withMargins(double mm)
{
    margins = QMarginsF(mm, mm, mm, mm);
    return *this;
}

PageSetup &PageSetup::withColumns(int count, double spacingMm)
{
    // A count below 1 is stored as one column.
    columns = std::max(1, count);
    columnSpacing = spacingMm;
    return *this;
}

QRectF PageSetup::contentRect() const
{
    const QSizeF s = size();
    return QRectF(margins.left(), margins.top(), s.width() - margins.left() - margins.right(),
                  s.height() - margins.top() - margins.bottom());
}

double PageSetup::columnWidth() const
{
    const int n = std::max(1, columns);
    // Content 190 mm wide, 3 columns and 5 mm spacing: (190 - 10) / 3 = 60 mm per column.
    return (contentRect().width() - (n - 1) * columnSpacing) / n;
}

// ---- Elements and bands -------------------------------------------------------------------

ReportElement::ReportElement(ElementKind kind, const QString &name)
{
    d.kind = kind;
    d.name = name;
}

ReportElement &ReportElement::at(double x, double y)
{
    d.x = x;
    d.y = y;
    return *this;
}

ReportElement &ReportElement::size(double w, double h)
{
    d.w = w;
    d.h = h;
    return *this;
}

ReportElement &ReportElement::geometry(double x, double y, double w, double h)
{
    at(x, y);
    return size(w, h);
}

ReportElement &ReportElement::font(const FontSpec &f)
{
    d.font = f;
    return *this;
}

ReportElement &ReportElement::family(const QString &family)
{
    d.font.family = family;
    return *this;
}

ReportElement &ReportElement::pt(double size)
{
    d.font.size = size;
    return *this;
}

ReportElement &ReportElement::bold(bool on)
{
    d.font.bold = on;
    return *this;
}

ReportElement &ReportElement::italic(bool on)
{
    d.font.italic = on;
    return *this;
}

ReportElement &ReportElement::underline(bool on)
{
    d.font.underline = on;
    return *this;
}

ReportElement &ReportElement::align(Qt::Alignment a)
{
    d.align = a;
    return *this;
}

ReportElement &ReportElement::color(const QColor &c)
{
    d.color = c;
    return *this;
}

ReportElement &ReportElement::fill(const QColor &c)
{
    d.fill = c;
    return *this;
}

ReportElement &ReportElement::pen(double mm)
{
    d.pen = mm;
    return *this;
}

ReportElement &ReportElement::mask(const QString &mask)
{
    d.mask = mask;
    return *this;
}

ReportElement &ReportElement::from(DataSet *source)
{
    d.source = source;
    return *this;
}

ReportElement &ReportElement::stretch(bool on)
{
    d.stretch = on;
    return *this;
}

ReportElement &ReportElement::noWrap()
{
    d.wrap = false;
    return *this;
}

ReportElement &ReportElement::keepAspect(bool on)
{
    d.keepAspect = on;
    return *this;
}

ReportElement &ReportElement::resetAfterPrint(bool on)
{
    d.resetAfterPrint = on;
    return *this;
}

ReportElement &ReportElement::columnTitle(const QString &title)
{
    d.columnTitle = title;
    return *this;
}

ReportElement &ReportElement::showDigits(bool on)
{
    d.showDigits = on;
    return *this;
}

ReportElement &ReportElement::showName(bool on)
{
    d.showName = on;
    return *this;
}

ReportElement &ReportElement::setText(const QString &text)
{
    d.text = text;
    return *this;
}

ReportElement &ReportElement::setImage(const QImage &image)
{
    d.image = image;
    return *this;
}

ReportBand::ReportBand(BandType type, double heightMm) : m_type(type), m_height(heightMm) {}

ReportBand &ReportBand::setHeight(double mm)
{
    m_height = mm;
    return *this;
}

ReportBand &ReportBand::setDataSet(DataSet *ds)
{
    m_dataSet = ds;
    return *this;
}

ReportBand &ReportBand::setGroupField(const QString &field)
{
    m_groupField = field;
    return *this;
}

ReportElement &ReportBand::add(ElementKind kind, const QString &name)
{
    // Elements are held by unique_ptr, so the returned reference stays valid when later elements
    // are added.
    m_elements.push_back(std::make_unique<ReportElement>(kind, name));
    return *m_elements.back();
}

ReportElement &ReportBand::addText(const QString &name, const QString &text)
{
    return add(ElementKind::Text, name).setText(text);
}

ReportElement &ReportBand::addField(const QString &name, const QString &field)
{
    ReportElement &e = add(ElementKind::Field, name);
    e.d.field = field;
    return e;
}

ReportElement &ReportBand::addField(const QString &name, ReportElement::ValueFn fn)
{
    ReportElement &e = add(ElementKind::Field, name);
    e.d.fn = std::move(fn);
    return e;
}

ReportElement &ReportBand::addSum(const QString &name, const QString &field)
{
    ReportElement &e = add(ElementKind::Sum, name);
    e.d.field = field;
    return e;
}

ReportElement &ReportBand::addSum(const QString &name, ReportElement::ValueFn fn)
{
    ReportElement &e = add(ElementKind::Sum, name);
    e.d.fn = std::move(fn);
    return e;
}

ReportElement &ReportBand::addCount(const QString &name)
{
    return add(ElementKind::Count, name);
}

ReportElement &ReportBand::addSysData(const QString &name, ElementKind kind, const QString &prefix)
{
    // The prefix is kept as the element's text; textOf puts it before the system value.
    return add(kind, name).setText(prefix);
}

ReportElement &ReportBand::addPageNumber(const QString &name, const QString &prefix)
{
    return add(ElementKind::PageNumber, name).setText(prefix);
}

ReportElement &ReportBand::addPageCount(const QString &name, const QString &prefix)
{
    return add(ElementKind::PageCount, name).setText(prefix);
}

ReportElement &ReportBand::addPicture(const QString &name, const QString &field)
{
    ReportElement &e = add(ElementKind::Picture, name);
    e.d.field = field;
    return e;
}

ReportElement &ReportBand::addPicture(const QString &name, const QImage &image)
{
    return add(ElementKind::Picture, name).setImage(image);
}

ReportElement &ReportBand::addHLine(const QString &name, double x, double y, double width)
{
    // Zero height makes a horizontal line; addVLine uses zero width instead.
    return add(ElementKind::Line, name).geometry(x, y, width, 0);
}

ReportElement &ReportBand::addVLine(const QString &name, double x, double y, double height)
{
    return add(ElementKind::Line, name).geometry(x, y, 0, height);
}

ReportElement &ReportBand::addBox(const QString &name, double x, double y, double w, double h)
{
    return add(ElementKind::Box, name).geometry(x, y, w, h);
}

ReportElement &ReportBand::addEan13(const QString &name, const QString &code)
{
    return add(ElementKind::Ean13, name).setText(code);
}

ReportElement &ReportBand::addEan13Field(const QString &name, const QString &field)
{
    ReportElement &e = add(ElementKind::Ean13, name);
    e.d.field = field;
    return e;
}

ReportElement *ReportBand::element(const QString &name) const
{
    // With duplicate names the first element added wins.
    for (const auto &e : m_elements)
        if (e->name() == name)
            return e.get();
    return nullptr;
}

// ---- Report -------------------------------------------------------------------------------

Report::Report(const QString &title)
    : m_title(title), m_pageBand(std::make_unique<ReportBand>(BandType::Page, 0))
{
}

Report::~Report() = default;

ReportBand &Report::addBand(BandType type, double heightMm)
{
    // There is only one page band; asking for one returns it and ignores heightMm.
    if (type == BandType::Page)
        return *m_pageBand;
    m_bands.push_back(std::make_unique<ReportBand>(type, heightMm));
    return *m_bands.back();
}

ReportElement *Report::element(const QString &name) const
{
    // The page band is searched first, then the bands in the order they were added.
    if (ReportElement *e = m_pageBand->element(name))
        return e;
    for (const auto &b : m_bands)
        if (ReportElement *e = b->element(name))
            return e;
    return nullptr;
}

bool Report::setText(const QString &name, const QString &text)
{
    ReportElement *e = element(name);
    if (!e)
        return false;
    e->setText(text);
    return true;
}

void Report::preview(AppContext &ctx, QWidget *parent, const PreviewOptions &options) const
{
    Document doc;
    try {
        // A StoreError while reading data is shown to the operator, and no preview opens.
        doc = layout(ctx.clock.now());
    } catch (const StoreError &e) {
        ctx.dialogs.error(e.message(), parent);
        return;
    }
    ReportPreviewer::show(std::move(doc), options, ctx, parent);
}

// ---- Layout -------------------------------------------------------------------------------

namespace
{

constexpr double kMeasureDpi = 1200.0;
// At 1200 dpi one pixel is about 0.0212 mm.
constexpr double kPxToMm = 25.4 / kMeasureDpi;

// Text measurement at a fixed high resolution, in millimetres, so that the layout does
// not depend on the screen.
class Measurer
{
public:
    struct Metrics {
        FontSpec spec;
        QFontMetricsF fm;
        double lineHeight;               // mm
        // Filled lazily; -1 marks a character not measured yet.
        std::array<double, 256> advance; // per Latin-1 character, mm; < 0 not yet known

        double width(const QString &s) const { return fm.horizontalAdvance(s) * kPxToMm; }
        // Whether the text fits in `w` on one line. Short texts are checked on the sum of
        // their characters' advances first, which saves shaping most lines of a list.
        bool fits(const QString &s, double w)
        {
            double est = 0;
            for (QChar c : s) {
                const char16_t u = c.unicode();
                // Characters above Latin-1 and newlines skip the estimate, and the text is
                // measured whole.
                if (u > 255 || u == '\n') {
                    est = -1;
                    break;
                }
                if (advance[u] < 0)
                    advance[u] = fm.horizontalAdvance(c) * kPxToMm;
                est += advance[u];
            }
            // The sum of advances ignores kerning and shaping, so only estimates under 97 % of the
            // width are trusted. For w = 50 an estimate of 48 fits at once; 49 is measured
            // exactly. Empty text estimates 0 and fits.
            if (est >= 0 && est <= w * 0.97)
                return true;
            return width(s) <= w + 1e-6;
        }
    };

    Measurer() : m_device(1, 1, QImage::Format_Mono)
    {
        // 1200 / 0.0254 ≈ 47244 dots per metre, so metrics on this image come out in 1200-dpi
        // pixels.
        const int dpm = int(std::lround(kMeasureDpi / 0.0254));
        m_device.setDotsPerMeterX(dpm);
        m_device.setDotsPerMeterY(dpm);
    }

    Metrics &of(const FontSpec &spec)
    {
        // Linear search by font spec. Metrics live behind unique_ptr, so references handed out
        // earlier survive growth of the vector.
        for (const auto &m : m_fonts)
            if (m->spec == spec)
                return *m;
        QFontMetricsF fm(spec.toFont(), &m_device);
        auto m = std::make_unique<Metrics>(Metrics{spec, fm, fm.height() * kPxToMm, {}});
        m->advance.fill(-1);
        m_fonts.push_back(std::move(m));
        return *m_fonts.back();
    }

private:
    QImage m_device;
    std::vector<std::unique_ptr<Metrics>> m_fonts;
};

// Breaks text into lines no wider than `width`: at spaces, or inside a word too long
// for a line of its own.
QStringList wrapText(const QString &text, Measurer::Metrics &m, double width)
{
    QStringList out;
    // Most short single-line texts leave through this check without being split.
    if (!text.contains('\n') && m.fits(text, width))
        return QStringList{text};
    const QStringList paragraphs = text.split('\n');
    for (QString para : paragraphs) {
        // Removes the carriage return left by CR LF line ends.
        if (para.endsWith('\r'))
            para.chop(1);
        if (m.width(para) <= width + 1e-6) {
            out << para;
            continue;
        }
        QString line;
        const QStringList words = para.split(' ');
        for (int i = 0; i < words.size(); ++i) {
            QString word = words[i];
            // Words are added greedily while the joined line still fits.
            const QString candidate = line.isEmpty() ? word : line + ' ' + word;
            if (m.width(candidate) <= width + 1e-6) {
                line = candidate;
                continue;
            }
            if (!line.isEmpty()) {
                out << line;
                line.clear();
            }
            // A word wider than the line is cut where it overflows.
            while (m.width(word) > width + 1e-6 && word.size() > 1) {
                int n = 1;
                while (n < word.size() && m.width(word.left(n + 1)) <= width + 1e-6)
                    ++n;
                out << word.left(n);
                word = word.mid(n);
            }
            // The rest of a cut word starts the next line.
            line = word;
        }
        // An empty paragraph still adds an empty line, which keeps blank lines in the text.
        out << line;
    }
    return out;
}

struct Accumulator {
    qint64 units = 0;  // money values, exact
    double number = 0; // other numbers
    bool anyNumber = false;
    int count = 0;

    QVariant value() const
    {
        // With only money values (or nothing) the sum stays exact as Money; once any other number
        // shows up the result becomes a double, with the units divided by Money::Scale.
        if (!anyNumber)
            return QVariant::fromValue(Money::fromUnits(units));
        return number + double(units) / Money::Scale;
    }
};

QString codeText(const QVariant &v)
{
    // Product codes are stored as numbers and always shown with thirteen digits.
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return Formats::formatFloat(v.toDouble(), QStringLiteral("0000000000000"));
    default:
        // Non-numeric codes are used as stored text, trimmed.
        return v.toString().trimmed();
    }
}

class LayoutRun
{
public:
    LayoutRun(const Report &report, const QDateTime &now)
        : r(report), m_now(now), m_ds(report.dataSet())
    {
        const PageSetup &ps = r.page();
        m_content = ps.contentRect();
        m_colWidth = ps.columnWidth();
        for (const auto &b : r.bands()) {
            // Bands are grouped by type in the order added; the array has one slot per band type.
            // The page footer heights add up to the space kept free at the bottom of every page.
            m_byType[int(b->type())].push_back(b.get());
            if (b->type() == BandType::PageFooter)
                m_footerHeight += b->height();
        }
        m_doc.title = r.title();
        m_doc.page = ps;
    }

    Document run();

private:
    const std::vector<ReportBand *> &bands(BandType t) { return m_byType[int(t)]; }
    void newPage();
    void finishPage();
    void startColumn();
    bool flowing(BandType t) const
    {
        return t != BandType::Title && t != BandType::PageFooter && t != BandType::Page;
    }
    // Builds the items of one print of a band at `origin`; returns the band's height.
    double build(const ReportBand &band, DataSet *set, QPointF origin, QList<DocItem> &out,
                 QList<QPair<int, QString>> *pageCounts);
    // Builds a band onto the current page; returns its height.
    double place(const ReportBand &band, DataSet *set, QPointF origin);
    void placeFlowing(const ReportBand &band, DataSet *set);
    void placeFixed(const ReportBand &band, DataSet *set, QPointF origin);
    // Keeps where the page-count items of the current page are, to fill them in at the end.
    void noteCounts(const QList<QPair<int, QString>> &pageCounts);
    void afterPrint(const ReportBand &band);
    void accumulate(DataSet *set);
    DataSet *setOf(const ReportElement &e, DataSet *bandSet) const
    {
        // An element's own data set overrides the band's set.
        return e.data().source ? e.data().source : bandSet;
    }
    QVariant read(const ReportElement &e, DataSet *set) const;
    // The stored type of an element's field in a set, looked up once per layout.
    const FieldDef *defOf(const ReportElement &e, DataSet *set);
    QString textOf(const ReportElement &e, DataSet *set, QVariant *raw);
    void textItem(DocItem &it, const ReportElement::Data &d, const QString &text);
    void prepareSheet();
    void sheetRow();

    const Report &r;
    QDateTime m_now;
    DataSet *m_ds;
    Document m_doc;
    Measurer m_measure;
    QRectF m_content;
    double m_colWidth = 0;
    double m_footerHeight = 0;
    std::vector<ReportBand *> m_byType[8];

    int m_col = 0;
    // Measured downward from the top of the content area.
    double m_y = 0; // from the top of the content area
    double m_columnTop = 0;
    // True while no flowing band has been placed in the current column. A band that overflows a
    // fresh column is placed anyway, which avoids moving it forever.
    bool m_columnFresh = true;
    QList<QPair<int, QPair<int, QString>>> m_pageCounts; // page, item, prefix
    std::unordered_map<const ReportElement *, Accumulator> m_acc;
    std::vector<const ReportElement *> m_sheetCols;
    QHash<QString, std::shared_ptr<const Ean13Symbol>> m_symbols;
    // Null lookups are stored too, so a missing field is looked up only once.
    std::map<std::pair<const ReportElement *, const DataSet *>, const FieldDef *> m_defs;
    // Raw values of the detail fields of the row just laid out, for the spreadsheet.
    // (by spreadsheet column: one slot per field of m_sheetCols, found through m_sheetIndex).
    std::vector<QVariant> m_raw;
    std::unordered_map<const ReportElement *, size_t> m_sheetIndex;
    bool m_keepRaw = false;
};

const FieldDef *LayoutRun::defOf(const ReportElement &e, DataSet *set)
{
    const auto &d = e.data();
    // Computed values and elements without a field have no stored type.
    if (!set || d.fn || d.field.isEmpty())
        return nullptr;
    const auto key = std::make_pair(&e, static_cast<const DataSet *>(set));
    auto it = m_defs.find(key);
    if (it == m_defs.end())
        it = m_defs.emplace(key, set->fieldDef(d.field)).first;
    return it->second;
}

QVariant LayoutRun::read(const ReportElement &e, DataSet *set) const
{
    const auto &d = e.data();
    // A set with no current record yields an invalid value, as does a missing set.
    if (!set || set->recNo() < 0)
        return QVariant();
    if (d.fn)
        return d.fn(*set);
    if (d.field.isEmpty())
        return QVariant();
    return set->value(d.field);
}

void LayoutRun::accumulate(DataSet *set)
{
    // Only Sum and Count elements fed by this set are touched. Count goes up for every row,
    // including rows whose value is null; Sum skips null values.
    auto visit = [&](const ReportBand &band) {
        for (const auto &ep : band.elements()) {
            const ReportElement &e = *ep;
            const auto kind = e.data().kind;
            if (kind != ElementKind::Sum && kind != ElementKind::Count)
                continue;
            if ((e.data().source ? e.data().source : m_ds) != set)
                continue;
            Accumulator &a = m_acc[&e];
            ++a.count;
            if (kind == ElementKind::Count)
                continue;
            const QVariant v = read(e, set);
            if (!v.isValid() || v.isNull())
                continue;
            const FieldDef *def = defOf(e, set);
            // Money values, and numbers from a field stored as money, add exact units; every other
            // value adds to the double part.
            if (v.metaType() == QMetaType::fromType<Money>())
                a.units += v.value<Money>().units();
            else if (def && def->type == FieldType::Money)
                a.units += Money::fromVariant(v).units();
            else {
                a.number += v.toDouble();
                a.anyNumber = true;
            }
        }
    };
    // Totals in the page band are updated as well as those in the other bands.
    visit(const_cast<Report &>(r).pageBand());
    for (const auto &b : r.bands())
        visit(*b);
}

void LayoutRun::afterPrint(const ReportBand &band)
{
    // Resetting after print makes the next print start from zero, as group subtotals need; the
    // erased entry is recreated by the next accumulate.
    for (const auto &e : band.elements())
        if (e->data().resetAfterPrint)
            m_acc.erase(e.get());
}

QString LayoutRun::textOf(const ReportElement &e, DataSet *set, QVariant *raw)
{
    const auto &d = e.data();
    switch (d.kind) {
    case ElementKind::Text:
        return d.text;
    case ElementKind::Field: {
        const QVariant v = read(e, set);
        const FieldDef *def = defOf(e, set);
        const bool money = def && def->type == FieldType::Money;
        if (raw)
            *raw = money && !v.isNull() ? QVariant::fromValue(Money::fromVariant(v)) : v;
        return ReportFormat::display(v, d.mask, money);
    }
    case ElementKind::Sum: {
        auto it = m_acc.find(&e);
        // A Sum with no rows yet shows a zero Money amount.
        const QVariant v = it == m_acc.end() ? QVariant::fromValue(Money()) : it->second.value();
        return ReportFormat::display(v, d.mask);
    }
    case ElementKind::Count: {
        auto it = m_acc.find(&e);
        const int n = it == m_acc.end() ? 0 : it->second.count;
        return d.mask.isEmpty() ? QString::number(n) : Formats::formatFloat(n, d.mask);
    }
    case ElementKind::SysDate:
        return d.text + m_now.date().toString(QStringLiteral("dd/MM/yyyy"));
    case ElementKind::SysTime:
        return d.text + m_now.time().toString(QStringLiteral("hh:mm:ss"));
    case ElementKind::SysDateTime:
        return d.text + m_now.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    case ElementKind::PageNumber:
        // The page being built is always the last one, so its number is the current page count.
        return d.text + QString::number(m_doc.pages.size());
    case ElementKind::PageCount:
        return d.text; // completed once every page is known
    default:
        return QString();
    }
}

void LayoutRun::textItem(DocItem &it, const ReportElement::Data &d, const QString &text)
{
    Measurer::Metrics &m = m_measure.of(d.font);
    it.kind = DocItem::Text;
    it.text = text;
    it.font = d.font;
    it.align = d.align;
    it.color = d.color;
    it.fill = d.fill;
    const double lh = m.lineHeight;
    // With no width the text is not wrapped; the widest line sets the width.
    if (d.w <= 0) {
        // Automatic width: grows with the text.
        QStringList lines = text.split('\n');
        double width = 0;
        for (const QString &l : lines)
            width = std::max(width, m.width(l));
        if (d.h > 0 && !d.stretch) {
            // The 0.01 tolerance keeps rounding from dropping a line: h = 10 and line height 4.9
            // give floor(2.05) = 2 lines.
            const int fit = std::max(1, int(std::floor(d.h / lh + 0.01)));
            if (lines.size() > fit)
                lines = lines.mid(0, fit);
        }
        it.lines = lines;
        it.rect.setSize(QSizeF(width, d.h > 0 && !d.stretch ? d.h : lines.size() * lh));
        return;
    }
    QStringList lines = d.wrap ? wrapText(text, m, d.w) : text.split('\n');
    // With neither a height nor stretch, one line is shown.
    int maxLines = 1;
    if (d.stretch)
        maxLines = int(lines.size());
    else if (d.h > 0)
        maxLines = std::max(1, int(std::floor(d.h / lh + 0.01)));
    if (lines.size() > maxLines)
        lines = lines.mid(0, maxLines);
    it.lines = lines;
    // Stretch lets the rectangle grow past the set height to hold every line.
    double h = d.h > 0 ? d.h : lines.size() * lh;
    if (d.stretch)
        h = std::max(h, lines.size() * lh);
    it.rect.setSize(QSizeF(d.w, h));
}

double LayoutRun::build(const ReportBand &band, DataSet *set, QPointF origin, QList<DocItem> &out,
                        QList<QPair<int, QString>> *pageCounts)
{
    // Stretched elements can make one print of a band taller than its set height.
    double height = band.height();
    for (const auto &ep : band.elements()) {
        const ReportElement &e = *ep;
        const auto &d = e.data();
        DataSet *eset = setOf(e, set);
        DocItem it;
        it.name = d.name;
        it.color = d.color;
        it.pen = d.pen;
        it.fill = d.fill;
        it.align = d.align;
        switch (d.kind) {
        case ElementKind::Line:
            it.kind = DocItem::Line;
            it.rect = QRectF(0, 0, d.w, d.h);
            break;
        case ElementKind::Box:
            it.kind = DocItem::Box;
            it.rect = QRectF(0, 0, d.w, d.h);
            break;
        case ElementKind::Picture: {
            it.kind = DocItem::Picture;
            it.rect = QRectF(0, 0, d.w, d.h);
            it.keepAspect = d.keepAspect;
            // A fixed image takes precedence over the field. A QImage field value is used as is;
            // anything else is decoded from its bytes.
            if (!d.image.isNull()) {
                it.image = d.image;
            } else {
                const QVariant v = read(e, eset);
                if (v.metaType().id() == QMetaType::QImage)
                    it.image = v.value<QImage>();
                else if (!v.isNull())
                    it.image = QImage::fromData(v.toByteArray());
            }
            break;
        }
        case ElementKind::Ean13: {
            it.kind = DocItem::Barcode;
            it.rect = QRectF(0, 0, d.w, d.h);
            it.text = d.field.isEmpty() ? d.text.trimmed() : codeText(read(e, eset));
            // The key holds the code, the size and both flags, so identical barcodes share one
            // laid-out symbol.
            const QString key = QStringLiteral("%1|%2|%3|%4%5")
                                    .arg(it.text)
                                    .arg(d.w)
                                    .arg(d.h)
                                    .arg(d.showDigits)
                                    .arg(d.showName);
            auto found = m_symbols.find(key);
            if (found == m_symbols.end())
                found = m_symbols.insert(
                    key, Ean13Symbol::make(it.text, d.w, d.h, d.showDigits, d.showName));
            it.symbol = *found;
            break;
        }
        default: {
            QVariant *raw = nullptr;
            // Raw values are kept only for the report data set's detail fields that have a
            // spreadsheet column.
            if (m_keepRaw && d.kind == ElementKind::Field && !d.source) {
                const auto col = m_sheetIndex.find(&e);
                if (col != m_sheetIndex.end())
                    raw = &m_raw[col->second];
            }
            textItem(it, d, textOf(e, eset, raw));
            if (d.kind == ElementKind::PageCount && pageCounts)
                pageCounts->append({int(out.size()), d.text});
            break;
        }
        }
        it.rect.moveTopLeft(QPointF(d.x, d.y));
        if (d.stretch)
            height = std::max(height, it.rect.bottom());
        it.rect.translate(origin);
        out.append(std::move(it));
    }
    return height;
}

void LayoutRun::noteCounts(const QList<QPair<int, QString>> &pageCounts)
{
    for (const auto &pc : pageCounts)
        m_pageCounts.append({int(m_doc.pages.size()) - 1, pc});
}

double LayoutRun::place(const ReportBand &band, DataSet *set, QPointF origin)
{
    // Straight onto the current page: a list of thousands of lines copies no items.
    QList<QPair<int, QString>> pcs;
    const double h = build(band, set, origin, m_doc.pages.last().items, &pcs);
    noteCounts(pcs);
    return h;
}

void LayoutRun::placeFixed(const ReportBand &band, DataSet *set, QPointF origin)
{
    place(band, set, origin);
    afterPrint(band);
}

void LayoutRun::placeFlowing(const ReportBand &band, DataSet *set)
{
    // The reserved page footer area is excluded; both values are measured from the top of the
    // content area.
    const double bottom = m_content.height() - m_footerHeight;
    auto origin = [&] {
        return QPointF(m_content.left() + m_col * (m_colWidth + r.page().columnSpacing),
                       m_content.top() + m_y);
    };
    QList<DocItem> &items = m_doc.pages.last().items;
    const qsizetype before = items.size();
    QList<QPair<int, QString>> pcs;
    double h = build(band, set, origin(), items, &pcs);
    if (m_y + h > bottom + 1e-6 && !m_columnFresh) {
        // The band goes whole to the next column or page: a line is never split.
        items.resize(before);
        if (m_col + 1 < r.page().columns) {
            ++m_col;
            // New columns start below the title; on the first page that is where m_columnTop was
            // set.
            m_y = m_columnTop;
            startColumn();
        } else {
            finishPage();
            newPage();
        }
        // Built again at the origin of the new column or page.
        h = place(band, set, origin());
    } else {
        noteCounts(pcs);
    }
    m_y += h;
    m_columnFresh = false;
    afterPrint(band);
}

void LayoutRun::startColumn()
{
    for (ReportBand *b : bands(BandType::ColumnHeader)) {
        const QPointF origin(m_content.left() + m_col * (m_colWidth + r.page().columnSpacing),
                             m_content.top() + m_y);
        m_y += place(*b, m_ds, origin);
    }
    m_columnFresh = true;
}

void LayoutRun::newPage()
{
    DocPage page;
    page.number = int(m_doc.pages.size()) + 1;
    // Room for as many items as the page before held, and for the band that does not fit,
    // which is built here before it moves on.
    if (!m_doc.pages.isEmpty())
        page.items.reserve(m_doc.pages.last().items.size() * 9 / 8 + 16);
    m_doc.pages.append(std::move(page));
    // The page band is placed at (0, 0), so its elements are in paper coordinates, not content
    // coordinates.
    placeFixed(const_cast<Report &>(r).pageBand(), m_ds, QPointF(0, 0));
    m_y = 0;
    m_col = 0;
    if (m_doc.pages.size() == 1) {
        // Titles are printed on the first page only, after the page band.
        for (ReportBand *b : bands(BandType::Title)) {
            m_y += place(*b, m_ds, m_content.topLeft() + QPointF(0, m_y));
            afterPrint(*b);
        }
    }
    m_columnTop = m_y;
    startColumn();
}

void LayoutRun::finishPage()
{
    // Page footers stack downward from the top of the reserved bottom area.
    double y = m_content.bottom() - m_footerHeight;
    for (ReportBand *b : bands(BandType::PageFooter)) {
        placeFixed(*b, m_ds, QPointF(m_content.left(), y));
        y += b->height();
    }
}

void LayoutRun::prepareSheet()
{
    // Spreadsheet columns: the fields of the detail band, left to right, titled by the
    // heading above them.
    for (ReportBand *b : bands(BandType::Detail))
        for (const auto &e : b->elements())
            if (e->data().kind == ElementKind::Field && !e->data().source)
                m_sheetCols.push_back(e.get());
    // Columns follow their x position; fields with the same x keep band order.
    std::stable_sort(
        m_sheetCols.begin(), m_sheetCols.end(),
        [](const ReportElement *a, const ReportElement *b) { return a->data().x < b->data().x; });
    for (size_t i = 0; i < m_sheetCols.size(); ++i)
        m_sheetIndex.emplace(m_sheetCols[i], i);
    m_raw.resize(m_sheetCols.size());
    std::vector<const ReportElement *> headings;
    // Headings come from the column headers; only when those have no text elements are the titles
    // used.
    for (BandType t : {BandType::ColumnHeader, BandType::Title}) {
        for (ReportBand *b : bands(t))
            for (const auto &e : b->elements())
                if (e->data().kind == ElementKind::Text && !e->data().text.isEmpty())
                    headings.push_back(e.get());
        if (!headings.empty())
            break;
    }
    SheetData &sheet = m_doc.sheet;
    for (const ReportElement *c : m_sheetCols) {
        const auto &d = c->data();
        QString title = d.columnTitle;
        if (title.isEmpty()) {
            // A field with automatic width is taken as 20 mm wide for matching.
            const double w = d.w > 0 ? d.w : 20;
            double best = 0, bestY = -1;
            for (const ReportElement *hd : headings) {
                const auto &h = hd->data();
                const double hw = h.w > 0 ? h.w : m_measure.of(h.font).width(h.text);
                // Field x = 10 with w = 30 covers [10, 40]; a heading at x = 25 and 40 mm wide
                // covers [25, 65]; the overlap is 15 mm.
                const double overlap = std::min(d.x + w, h.x + hw) - std::max(d.x, h.x);
                // Headings nearest the lines win over titles higher up.
                if (overlap > 0.01 &&
                    (overlap > best + 0.01 || (h.y > bestY && overlap > best * 0.5))) {
                    best = overlap;
                    bestY = h.y;
                    title = h.text;
                }
            }
        }
        if (title.isEmpty())
            title = d.field.isEmpty() ? d.name : d.field;
        sheet.titles << title;
        sheet.masks << d.mask;
    }
}

void LayoutRun::sheetRow()
{
    if (m_sheetCols.empty())
        return;
    QVariantList values;
    values.reserve(qsizetype(m_sheetCols.size()));
    for (QVariant &v : m_raw)
        values << std::exchange(v, QVariant());
    m_doc.sheet.values << values;
}

Document LayoutRun::run()
{
    // Remembered to put the cursor back after the run.
    const int saved = m_ds ? m_ds->recNo() : -1;
    if (m_ds)
        m_ds->first();
    // An empty set without printIfEmpty gives a Document with no pages and no sheet.
    if (m_ds && m_ds->isEmpty() && !r.printIfEmpty()) {
        return m_doc;
    }
    prepareSheet();
    newPage();

    auto printRow = [&](DataSet *set) {
        m_keepRaw = true;
        for (ReportBand *b : bands(BandType::Detail))
            placeFlowing(*b, set);
        m_keepRaw = false;
        // Sums are updated after the detail bands are placed, so a Sum inside the detail band
        // shows the total of the rows before this one.
        sheetRow();
        if (set)
            accumulate(set);
        for (ReportBand *b : bands(BandType::SubDetail)) {
            DataSet *sd = b->dataSet();
            if (!sd)
                continue;
            // Each sub-detail set is rewound for every master row.
            sd->first();
            while (!sd->eof()) {
                placeFlowing(*b, sd);
                accumulate(sd);
                sd->next();
            }
        }
    };

    if (!m_ds) {
        // Without a data set the detail bands print once, with a null set; every field then reads
        // as empty.
        printRow(nullptr);
    } else {
        while (!m_ds->eof()) {
            if (r.beforeDetail)
                r.beforeDetail(*m_ds);
            printRow(m_ds);
            const int pos = m_ds->recNo();
            const bool last = pos + 1 >= m_ds->recordCount();
            for (ReportBand *g : bands(BandType::GroupFooter)) {
                const QString f = g->groupField();
                if (f.isEmpty())
                    continue;
                // A group footer follows the last row of each group: for group values A, A, B it
                // prints after rows 2 and 3.
                if (last || m_ds->valueAt(pos + 1, f) != m_ds->value(f))
                    placeFlowing(*g, m_ds);
            }
            m_ds->next();
        }
    }
    // Group footers without a field print once, after all rows.
    for (ReportBand *g : bands(BandType::GroupFooter))
        if (g->groupField().isEmpty())
            placeFlowing(*g, m_ds);
    for (ReportBand *s : bands(BandType::Summary))
        placeFlowing(*s, m_ds);
    // Places the footers of the last page, which no later newPage does.
    finishPage();

    const QString total = QString::number(m_doc.pages.size());
    for (const auto &pc : m_pageCounts) {
        DocItem &it = m_doc.pages[pc.first].items[pc.second.first];
        it.text = pc.second.second + total;
        it.lines = QStringList{it.text};
        // The text is known only now, so the rectangle is widened to fit it when needed.
        it.rect.setWidth(std::max(it.rect.width(), m_measure.of(it.font).width(it.text)));
    }
    // The saved position is restored only if that record still exists.
    if (m_ds && saved >= 0 && saved < m_ds->recordCount())
        m_ds->moveTo(saved);
    return m_doc;
}

} // namespace

Document Report::layout(const QDateTime &now) const
{
    LayoutRun run(*this, now);
    return run.run();
}

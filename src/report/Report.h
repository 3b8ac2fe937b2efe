#pragma once

#include "Document.h"
#include "ReportTypes.h"

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class DataSet;
class QWidget;
struct AppContext;

// How the preview window opens.
struct PreviewOptions {
    enum class Zoom { FitWidth, FitPage, Percent };
    bool maximized = false;
    Zoom zoom = Zoom::FitWidth;
    int percent = 100;
};

// One element of a band. Positions and sizes are millimetres from the band's top-left
// corner (for page elements, from the paper's top-left corner). A width of 0 sizes the
// element to its text; a height of 0 gives one line (or, with stretch(), every line).
class ReportElement
{
public:
    using ValueFn = std::function<QVariant(const DataSet &)>;

    struct Data {
        ElementKind kind = ElementKind::Text;
        QString name;
        double x = 0, y = 0, w = 0, h = 0;
        FontSpec font;
        Qt::Alignment align = Qt::AlignLeft;
        QColor color = Qt::black;
        QColor fill;
        double pen = 0.2;
        QString text;  // Text: the text; system data and page number: a prefix
        QString field; // Field, Sum, Picture, Ean13: the field read
        ValueFn fn;    // or a value computed from the row
        QString mask;
        DataSet *source = nullptr; // the set read; by default the band's
        QImage image;              // fixed picture
        bool keepAspect = false;
        bool stretch = false;
        bool wrap = true;
        bool resetAfterPrint = false;
        QString columnTitle; // spreadsheet column title, when not found in the headings
        bool showDigits = true;
        bool showName = true;
    };

    ReportElement(ElementKind kind, const QString &name);

    ReportElement &at(double x, double y);
    ReportElement &size(double w, double h = 0);
    ReportElement &geometry(double x, double y, double w, double h = 0);
    ReportElement &font(const FontSpec &f);
    ReportElement &family(const QString &family);
    ReportElement &pt(double size);
    ReportElement &bold(bool on = true);
    ReportElement &italic(bool on = true);
    ReportElement &underline(bool on = true);
    ReportElement &align(Qt::Alignment a);
    ReportElement &left() { return align(Qt::AlignLeft); }
    ReportElement &center() { return align(Qt::AlignHCenter); }
    ReportElement &right() { return align(Qt::AlignRight); }
    ReportElement &color(const QColor &c);
    ReportElement &fill(const QColor &c);
    ReportElement &pen(double mm);
    ReportElement &mask(const QString &mask);
    // Reads this data set's current row instead of the band's.
    ReportElement &from(DataSet *source);
    // Grows to show every wrapped line; the band grows with it.
    ReportElement &stretch(bool on = true);
    ReportElement &noWrap();
    ReportElement &keepAspect(bool on = true);
    // Sums and counts start again after each print of their band (group footers).
    ReportElement &resetAfterPrint(bool on = true);
    ReportElement &columnTitle(const QString &title);
    ReportElement &showDigits(bool on);
    ReportElement &showName(bool on);
    ReportElement &setText(const QString &text);
    ReportElement &setImage(const QImage &image);

    const Data &data() const { return d; }
    QString name() const { return d.name; }
    QString text() const { return d.text; }

private:
    friend class ReportBand;
    Data d;
};

class ReportBand
{
public:
    ReportBand(BandType type, double heightMm);

    BandType type() const { return m_type; }
    double height() const { return m_height; }
    ReportBand &setHeight(double mm);
    // Sub-detail: the linked view whose rows it prints after each detail row.
    ReportBand &setDataSet(DataSet *ds);
    DataSet *dataSet() const { return m_dataSet; }
    // Group footer: printed when this field's value changes and after the last row;
    // without a field, once after the last row.
    ReportBand &setGroupField(const QString &field);
    QString groupField() const { return m_groupField; }

    ReportElement &addText(const QString &name, const QString &text);
    ReportElement &addField(const QString &name, const QString &field);
    ReportElement &addField(const QString &name, ReportElement::ValueFn fn);
    ReportElement &addSum(const QString &name, const QString &field);
    ReportElement &addSum(const QString &name, ReportElement::ValueFn fn);
    ReportElement &addCount(const QString &name);
    ReportElement &addSysData(const QString &name, ElementKind kind, const QString &prefix = {});
    ReportElement &addPageNumber(const QString &name, const QString &prefix = {});
    ReportElement &addPageCount(const QString &name, const QString &prefix = {});
    ReportElement &addPicture(const QString &name, const QString &field);
    ReportElement &addPicture(const QString &name, const QImage &image);
    ReportElement &addHLine(const QString &name, double x, double y, double width);
    ReportElement &addVLine(const QString &name, double x, double y, double height);
    ReportElement &addBox(const QString &name, double x, double y, double w, double h);
    // An EAN-13 symbol of a text set by the program (12 or 13 digits)...
    ReportElement &addEan13(const QString &name, const QString &code);
    // ...or of a field of the row.
    ReportElement &addEan13Field(const QString &name, const QString &field);

    const std::vector<std::unique_ptr<ReportElement>> &elements() const { return m_elements; }
    ReportElement *element(const QString &name) const;

private:
    ReportElement &add(ElementKind kind, const QString &name);
    BandType m_type;
    double m_height;
    DataSet *m_dataSet = nullptr;
    QString m_groupField;
    std::vector<std::unique_ptr<ReportElement>> m_elements;
};

// A banded report over one data set (a Table or a Query, walked in its current order,
// filter and range) or over none (its detail then prints once). Laying it out gives a
// Document; preview() shows that document and returns when the operator closes it.
class Report
{
public:
    explicit Report(const QString &title = {});
    ~Report();
    Report(const Report &) = delete;
    Report &operator=(const Report &) = delete;

    void setTitle(const QString &title) { m_title = title; }
    QString title() const { return m_title; }
    void setDataSet(DataSet *ds) { m_dataSet = ds; }
    DataSet *dataSet() const { return m_dataSet; }
    PageSetup &page() { return m_page; }
    const PageSetup &page() const { return m_page; }
    void setPage(const PageSetup &page) { m_page = page; }
    // When false, an empty data set gives a document without pages.
    void setPrintIfEmpty(bool on) { m_printIfEmpty = on; }
    bool printIfEmpty() const { return m_printIfEmpty; }

    ReportBand &addBand(BandType type, double heightMm);
    // Elements placed on the paper itself (paper coordinates), printed on every page.
    ReportBand &pageBand() { return *m_pageBand; }
    const std::vector<std::unique_ptr<ReportBand>> &bands() const { return m_bands; }

    // Finds an element by name in any band.
    ReportElement *element(const QString &name) const;
    // Sets the text of a named element before the preview; false when there is none.
    bool setText(const QString &name, const QString &text);

    // Runs before each detail row is laid out, with the data set on that row.
    std::function<void(DataSet &)> beforeDetail;

    // Lays out every page; `now` is printed by the date and time elements. The data set
    // is walked from its first row and left on the row it was on.
    Document layout(const QDateTime &now) const;
    // Lays out with the context's clock and hands the document to the current previewer
    // (the preview window, or a recorder in tests).
    void preview(AppContext &ctx, QWidget *parent = nullptr,
                 const PreviewOptions &options = PreviewOptions()) const;

private:
    QString m_title;
    DataSet *m_dataSet = nullptr;
    PageSetup m_page;
    bool m_printIfEmpty = true;
    std::vector<std::unique_ptr<ReportBand>> m_bands;
    std::unique_ptr<ReportBand> m_pageBand;
};

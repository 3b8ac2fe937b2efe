#pragma once

#include "Ean13Symbol.h"
#include "ReportTypes.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QStringList>
#include <QVariant>

#include <memory>

// One positioned thing on a laid-out page. Rectangles are in millimetres from the
// top-left corner of the paper.
struct DocItem {
    enum Kind { Text, Line, Box, Picture, Barcode };

    Kind kind = Text;
    QString name; // the element's name (empty for unnamed decoration)
    QRectF rect;
    QString text;      // full text (Text), the 13 digits (Barcode)
    QStringList lines; // the lines shown, after wrapping and cutting to the height
    FontSpec font;
    Qt::Alignment align = Qt::AlignLeft;
    QColor color = Qt::black;
    QColor fill;      // Box background; invalid for none
    double pen = 0.2; // Line and Box width, mm
    QImage image;     // Picture
    bool keepAspect = false;
    std::shared_ptr<const Ean13Symbol> symbol; // Barcode
};

// Its members all move by a plain copy of their bytes; pages of many items grow cheaply.
Q_DECLARE_TYPEINFO(DocItem, Q_RELOCATABLE_TYPE);

struct DocPage {
    int number = 1;
    QList<DocItem> items;

    QList<const DocItem *> find(const QString &name) const;
    const DocItem *first(const QString &name) const;
};

// The detail rows of a report as a table, for spreadsheet output.
struct SheetData {
    QStringList titles;
    QStringList masks;
    QList<QVariantList> values; // raw values, one list per detail row (money as Money)
};

// A laid-out report: what the preview shows, the printer prints and PDF saves.
class Document
{
public:
    QString title; // print job name
    PageSetup page;
    QList<DocPage> pages;
    SheetData sheet;

    int pageCount() const { return int(pages.size()); }
    QSizeF paperSize() const { return page.size(); }
    // Every item of that name, page by page.
    QList<const DocItem *> find(const QString &name) const;
    // The texts of the items of that name, page by page.
    QStringList texts(const QString &name) const;
    // The page (1-based) holding the first item of that name, or 0.
    int pageOf(const QString &name) const;
};

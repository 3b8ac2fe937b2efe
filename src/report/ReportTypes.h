#pragma once

#include <QColor>
#include <QFont>
#include <QMarginsF>
#include <QSizeF>
#include <QString>

// Font of a report element; sizes in points.
struct FontSpec {
    QString family = QStringLiteral("Arial");
    double size = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    QFont toFont() const;
    bool operator==(const FontSpec &o) const = default;
};

// Paper, orientation, margins and columns of a report; every length in millimetres.
struct PageSetup {
    QSizeF paper{210, 297}; // portrait width and height
    bool landscape = false;
    QMarginsF margins{10, 10, 10, 10};
    int columns = 1;
    double columnSpacing = 0;

    static PageSetup a4(bool landscape = false);
    static PageSetup letter(bool landscape = false);
    // A paper of any size, without margins (narrow receipt printers).
    static PageSetup custom(double widthMm, double heightMm);

    PageSetup &withMargins(double mm);
    PageSetup &withColumns(int count, double spacingMm = 0);

    QSizeF size() const { return landscape ? paper.transposed() : paper; }
    QRectF contentRect() const;
    double columnWidth() const;
};

enum class BandType {
    Title,        // once, at the top of the first page, across the page
    ColumnHeader, // at the top of every column of every page
    Detail,       // once per row of the report's data set
    SubDetail,    // once per row of a linked view, after each detail row
    GroupFooter,  // when the group field changes, and after the last row
    Summary,      // once, after the last row
    PageFooter,   // at the foot of every page, across the page
    Page          // elements placed on the paper itself, on every page
};

enum class ElementKind {
    Text,  // fixed text, or a text the window sets before the preview
    Field, // a field (or a computed value) of the current row, with a display mask
    Sum,   // sum over the detail rows printed so far
    Count, // number of detail rows printed so far
    SysDate,
    SysTime,
    SysDateTime,
    PageNumber,
    PageCount,
    Picture,
    Line,
    Box,
    Ean13
};

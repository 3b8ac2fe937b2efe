#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <memory>

class QPainter;

// An EAN-13 symbol laid out in a box: bars, the human-readable digits and the symbology
// name, all in millimetres from the box's top-left corner. The bars span the box width
// (95 modules); the leading digit sits in the quiet zone left of the box, as the
// standard draws it.
struct Ean13Symbol {
    struct Text {
        QString text;
        QPointF baseline; // left end of the baseline for Left, centre for Center...
        Qt::Alignment align = Qt::AlignHCenter;
        double heightMm = 2; // pixel height of the font
    };
    QString code;  // the 13 digits drawn
    QString error; // why nothing is drawn (empty or malformed code)
    QList<QRectF> bars;
    QList<Text> texts;
    bool isValid() const { return error.isEmpty(); }

    // `data` holds 12 digits (the check digit is added) or 13 digits (checked).
    static std::shared_ptr<const Ean13Symbol> make(const QString &data, double widthMm,
                                                   double heightMm, bool showDigits = true,
                                                   bool showName = true);
    // Draws the symbol with its box at `topLeft` (device pixels) and pxPerMm pixels per mm.
    void paint(QPainter &p, QPointF topLeft, double pxPerMm) const;
};

// The check digit of twelve data digits, or -1 when the text is not twelve digits.
int ean13CheckDigit(const QString &twelveDigits);

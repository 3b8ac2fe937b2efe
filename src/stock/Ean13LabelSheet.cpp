/*
 * Places the 72 EAN-13 elements of the label sheet. labelPosition gives each box's corner from a
 * table of row tops and offsets per column. labelName numbers the boxes row by row, and build adds
 * a title band and one detail band that holds every label.
 */
#include "Ean13LabelSheet.h"

#include "Report.h"

namespace Ean13LabelSheet
{

namespace
{
// Row tops in mm, for rows 0 to Rows-1. Most steps are 21.17 mm, but the steps into rows 3, 4 and
// 10 are 23.28 mm, so the tops cannot be computed from one pitch.
const double kRowTop[Rows] = {4.23,   25.40,  46.57,  69.85,  93.13,  114.30,
                              135.47, 156.63, 177.80, 198.97, 222.25, 243.42};
}

QPointF labelPosition(int row, int column)
{
    double left = 0;
    switch (column) {
    case 0:
        left = 4.23;
        break;
    case 1:
        left = 35.98;
        break;
    case 2:
        // Two columns shift with the row. Column 2 moves 2.12 mm right from row 4 on, and column 4
        // sits 2.11 mm further left on row 0 only. Any column past 4 gets column 5's offset.
        left = row < 4 ? 67.73 : 69.85;
        break;
    case 3:
        left = 99.48;
        break;
    case 4:
        left = row == 0 ? 129.12 : 131.23;
        break;
    default:
        left = 160.87;
        break;
    }
    return QPointF(left, kRowTop[row]);
}

QString labelName(int row, int column)
{
    // Counts row by row from 1, padded to two digits. For example, row 1, column 2 gives 1*6+2+1 =
    // 9, so "Etiqueta09".
    return QStringLiteral("Etiqueta%1").arg(row * Columns + column + 1, 2, 10, QChar('0'));
}

void build(Report &report, const QString &code)
{
    report.setTitle(QStringLiteral("Quilon Etiquetas EAN13"));
    report.setPage(PageSetup::a4().withMargins(Margin));
    report.addBand(BandType::Title, FirstBandHeight);
    ReportBand &labels = report.addBand(BandType::Detail, LabelBandHeight);
    // The leading digit is printed left of the bars: the symbol keeps its quiet zone inside
    // the label, or that digit would print on the paper between labels.
    const double quietZone = LabelWidth * QuietZoneModules / (95 + QuietZoneModules);
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Columns; ++c) {
            const QPointF p = labelPosition(r, c);
            labels.addEan13(labelName(r, c), code)
                .geometry(p.x() + quietZone, p.y(), LabelWidth - quietZone, LabelHeight);
        }
}

} // namespace Ean13LabelSheet

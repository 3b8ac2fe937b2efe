#pragma once

#include <QPointF>
#include <QString>

class Report;

// The A4 sheet of 72 labels (12 rows of 6) carrying one EAN-13 code.
namespace Ean13LabelSheet
{

constexpr int Rows = 12;
constexpr int Columns = 6;
constexpr double LabelWidth = 25.4;
constexpr double LabelHeight = 15.875;
constexpr double FirstBandHeight = 5.03;
constexpr double LabelBandHeight = 260.35;
constexpr double Margin = 10;
// The symbol's left quiet zone, in modules: the standard prints the leading digit there, so
// it lies inside the label and the bars take the rest of the label's width.
constexpr double QuietZoneModules = 11;

// Top-left corner of a label's box (row and column from 0), in mm from the label band's
// corner. All the label's ink lies in the box, LabelWidth by LabelHeight.
QPointF labelPosition(int row, int column);
// Name of the label element of a row and column: "Etiqueta01" to "Etiqueta72".
QString labelName(int row, int column);
// Lays the sheet out in an empty report titled "Quilon Etiquetas EAN13".
void build(Report &report, const QString &code);

} // namespace Ean13LabelSheet

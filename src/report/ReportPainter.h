#pragma once

#include "Document.h"

#include <QPageLayout>
#include <QPointF>

class QPainter;
class QPrinter;

// Renders laid-out pages: the same drawing for the screen, the printer and PDF.
namespace ReportPainter
{

// Paints a page with the paper's top-left corner at `origin` (device pixels).
void paintPage(QPainter &p, const DocPage &page, double pxPerMm, QPointF origin = QPointF());
QPageLayout pageLayout(const PageSetup &setup);
bool savePdf(const Document &doc, const QString &path, QString *error = nullptr);
// Prints every page on an already chosen printer; the job is named after the report.
bool print(const Document &doc, QPrinter &printer, QString *error = nullptr);

} // namespace ReportPainter

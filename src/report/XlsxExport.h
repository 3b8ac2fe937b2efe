#pragma once

#include "Document.h"

// Writes the detail rows of a report as a spreadsheet: one heading row with the report's
// column titles, then one row per detail line; numbers as numbers, dates as dates.
namespace XlsxExport
{

bool write(const Document &doc, const QString &path, QString *error = nullptr);

}

#pragma once

#include "Schema.h"

#include <QString>
#include <QVariantList>

class Engine;

// A filter text turned into an SQL condition with bound values.
struct SqlCondition {
    QString sql;
    QVariantList binds;
};

// Parses the filter language of the windows:
//   Field op literal [and|or ...], op one of = <> < > <= >=, parentheses allowed;
//   field names bare, [in brackets] or "in quotes"; literals 'text' (quote doubled inside),
//   numbers, dates 'dd/mm/yyyy'; 'text*' matches values starting with text;
//   a blank value compares lower than every other value.
// Throws StoreError with a Portuguese message on a malformed text or an unknown field.
// A value written into a filter text as a literal: 'D''ÁGUA'.
QString quoteFilterLiteral(const QString &value);

SqlCondition parseFilter(const QString &text, const TableDef &table, const Engine &engine);

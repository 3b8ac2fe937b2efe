#pragma once

#include "Schema.h"

#include <QString>
#include <QVariantList>

class Engine;

// A filter text turned into an SQL condition with bound values.
struct SqlCondition {
    QString sql;
    QVariantList binds;
    QStringList fields = {}; // the fields it reads, as stored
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

// One comparison of a filter built in code from what the operator typed: a field, an operator
// (= <> < > <= >=, or startsWith on a text field) and a value bound as it stands. Unlike a
// filter text, an apostrophe, a '*' or a '%' in a text value is part of the value, never a
// pattern. Dates are given as QDate; a null value (or an empty text) is a blank field, lower
// than every other value.
struct FilterTerm {
    QString field;
    QString op;
    QVariant value;

    // The text field begins with the value, letter case as typed (what 'text*' says in a
    // filter text); an empty value takes every row.
    static inline const QString startsWith = QStringLiteral("=*");
};

// The terms joined by "and". Throws StoreError for an unknown field or operator, or a value
// that is not of the field's kind (an invalid date).
SqlCondition filterCondition(const QList<FilterTerm> &terms, const TableDef &table,
                             const Engine &engine);
// The terms as a filter text, for showing what a view is filtered on.
QString filterText(const QList<FilterTerm> &terms);

#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

enum class FieldType { AutoInc, Long, Number, Money, Alpha, Date, Time, Memo, Graphic };

struct FieldDef {
    QString name; // exactly as stored: accents, spaces, º and colon included
    FieldType type;
    int size = 0; // Alpha width; Number: digits it holds at most where they matter (a product
                  // code's 13), to show; Memo/Graphic in-row size (informative)
    // A text field that an index orders has its sort key stored in the file.
    bool sortKey = false;
};

struct IndexDef {
    QString name; // may be empty for indexes chosen only by field names
    QStringList fields;
    bool primary = false;
    // Fields the index also holds after its key, taking no part in the order: filters and
    // sums over them then read the index alone, not the rows.
    QStringList included = {};
    // No two rows share the key (blank keys excepted): the numbering of the table. A store
    // whose rows already repeat a key keeps a plain index there (see Engine::prepareSchema).
    bool unique = false;
};

struct TableDef {
    QString fileName; // as the program opens it: "tbControle.DB"
    QString sqlName;  // lower-case base name, the name used in SQL: "tbcontrole"
    QList<FieldDef> fields;
    QList<IndexDef> indexes;

    int fieldIndex(const QString &name) const;        // -1 when absent; ignores case
    const FieldDef *field(const QString &name) const; // nullptr when absent
    const IndexDef *index(const QString &name) const; // by index name, ignoring case
    // The index whose fields are these (";"-separated), or nullptr.
    const IndexDef *indexForFields(const QString &fieldNames) const;
    bool hasAutoInc() const;
    QString autoIncField() const;

    // Name lookups without allocating on the common path (exact spelling first).
    QHash<QString, int> exactNames;
    QHash<QString, int> foldedNames;
};

// Every table of the store, defined once. Names resolve without regard to case.
class Schema
{
public:
    static const Schema &instance();

    // "tbControle.DB", "tbcontrole", "TbControle" and "TBCONTROLE.db" give the same table.
    const TableDef *table(const QString &anySpelling) const;
    const QList<TableDef> &tables() const { return m_tables; }

    // Folds a table, field or index name for comparison.
    static QString fold(const QString &name);
    static QString sqlNameOf(const QString &fileName);

private:
    Schema();
    QList<TableDef> m_tables;
};

// Folds text for Portuguese ordering and case-insensitive search: A-Z and the accented
// letters of Latin-1 become plain lower-case letters; every other character stays.
QString ptFold(const QString &text);
// The same fold written in plain SQL, so that the store file keeps the sort key without
// anything registered at run time; agrees with ptFold character by character. It comes in
// steps (a deep nest of calls does not parse): step i applies its part of the table to
// `input`, the result of step i - 1 (step 0 to the text itself).
int ptFoldSqlSteps();
QString ptFoldSqlStep(int step, const QString &input);
// Total order on text as a Brazilian reader expects it: folded first, then exact, both by
// code point (the order the engine gives the stored key and text).
int ptCompare(const QString &a, const QString &b);

// A field with a sort key has generated columns that hold ptFold of its value (the last
// step, the first part of its sort key) and the steps before it; the program never shows
// them. step -1 (or the last step) names the key itself.
QString sortKeyColumn(const QString &fieldName, int step = -1);
bool isSortKeyColumn(const QString &columnName);

#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

enum class FieldType { AutoInc, Long, Number, Money, Alpha, Date, Time, Memo, Graphic };

struct FieldDef
{
    QString name;   // exactly as stored: accents, spaces, º and colon included
    FieldType type;
    int size = 0;   // Alpha width; Memo/Graphic in-row size (informative)
};

struct IndexDef
{
    QString name;       // may be empty for indexes chosen only by field names
    QStringList fields;
    bool primary = false;
};

struct TableDef
{
    QString fileName;   // as the program opens it: "tbControle.DB"
    QString sqlName;    // lower-case base name, the name used in SQL: "tbcontrole"
    QList<FieldDef> fields;
    QList<IndexDef> indexes;

    int fieldIndex(const QString &name) const;          // -1 when absent; ignores case
    const FieldDef *field(const QString &name) const;   // nullptr when absent
    const IndexDef *index(const QString &name) const;   // by index name, ignoring case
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

// Folds text for Portuguese ordering and case-insensitive search: no case, no accents.
QString ptFold(const QString &text);
// Total order on text as a Brazilian reader expects it: folded first, then exact.
int ptCompare(const QString &a, const QString &b);

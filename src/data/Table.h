#pragma once

#include "DataSet.h"
#include "Filter.h"

#include <QHash>
#include <QPointer>
#include <QVector>

#include <functional>
#include <optional>
#include <vector>

struct TableLocateOptions {
    bool caseInsensitive = false;
    bool partialKey = false;
};

// A navigational view on one stored table: a current row, an order (index), an optional
// key range, filter and master link, and browse/edit/insert states. Moving, re-reading or
// changing the order, range or filter first posts a pending change (or drops it when
// nothing was typed). Errors are thrown as StoreError.
class Table : public DataSet
{
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    using Bookmark = qint64; // row identity; stays valid while the row exists
    using LocateOptions = TableLocateOptions;
    using Hook = std::function<void(Table &)>;
    // One row seen by a calculated field.
    class Row
    {
    public:
        Row(const Table &t, int row) : m_t(t), m_row(row) {}
        QVariant value(const QString &field) const;
        Money money(const QString &field) const { return Money::fromVariant(value(field)); }

    private:
        const Table &m_t;
        int m_row; // -1: the current row (or the row under edit)
    };
    using CalcFn = std::function<QVariant(const Row &)>;

    // tableName in any spelling: "tbControle.DB", "tbcontrole", "TbControle".
    Table(Database &db, const QString &tableName, QObject *parent = nullptr);
    ~Table() override;

    const TableDef &def() const { return *m_def; }
    QString tableName() const { return m_def->fileName; }

    void open() override;
    void close() override;
    bool isOpen() const override { return m_state != State::Inactive; }
    // Reads the rows again, keeping the current row when it still exists.
    void refresh();
    // Reads the row ids again without posting (after a rollback of the store).
    void resync() override;

    // Order
    void setIndexName(const QString &name);         // "" = order of the row identity
    void setIndexFieldNames(const QString &fields); // "Nome" or "Nome;Data"
    QString indexName() const { return m_indexName; }
    QStringList orderFields() const { return m_orderFields; }

    // Navigation
    int recordCount() const override { return int(m_ids.size()); }
    int recNo() const override;
    bool moveTo(int row) override;
    Bookmark bookmark() const;
    // The identities of the rows in their order, for grids that follow rows.
    QVector<Bookmark> bookmarks() const { return m_ids; }
    bool bookmarkValid(Bookmark b) const { return positionOf(b) >= 0; }
    // Post a pending change first, then step from wherever the row went.
    void next() override;
    void prior() override;
    bool gotoBookmark(Bookmark b);

    // Keys on the current order
    bool findKey(const QVariantList &key);
    void findNearest(const QVariantList &key);
    void setRange(const QVariantList &start, const QVariantList &end);
    void cancelRange();
    bool hasRange() const { return m_rangeStart.has_value(); }

    // Filters
    void setFilter(const QString &text); // applies when filtered is on
    // A filter built in code, its values bound as they stand (see FilterTerm).
    void setFilter(const QList<FilterTerm> &terms);
    QString filter() const { return m_filterText; }
    void setFiltered(bool on);
    bool filtered() const { return m_filtered; }

    bool locate(const QString &fields, const QVariantList &values,
                LocateOptions options = LocateOptions());
    bool locate(const QString &field, const QVariant &value,
                LocateOptions options = LocateOptions())
    {
        return locate(field, QVariantList{value}, options);
    }

    // Master/detail: shows only the rows whose detailField equals master's masterField,
    // and sets detailField on the rows inserted.
    void setMaster(Table *master, const QString &masterField, const QString &detailField);

    // Exact sum of a numeric field over the rows of the view (its range, filter and master
    // link) as stored, each value taken as Money takes it; a pending edit is not counted.
    // Throws MoneyOverflow when the sum leaves Money's range.
    Money sum(const QString &field) const;
    // The field whose sum the view works out as it reads its rows, so that sum() of it after
    // a filter costs no second pass over a large table. Empty for none.
    void setSummedField(const QString &field);

    // Fields
    QStringList fieldNames() const override;
    bool hasField(const QString &name) const override;
    QVariant value(const QString &field) const override;
    QVariant valueAt(int row, const QString &field) const override;
    const FieldDef *fieldDef(const QString &name) const override { return m_def->field(name); }
    void setValue(const QString &field, const QVariant &value);
    // In edit state, the value the row held when the edit began; null while inserting.
    QVariant oldValue(const QString &field) const;
    // A value computed from the row, read like a field and never stored.
    void addCalculatedField(const QString &name, CalcFn fn);

    // Editing
    State state() const { return m_state; }
    bool isEditing() const { return m_state == State::Edit || m_state == State::Insert; }
    bool modified() const { return m_modified; }
    void insert();
    void append();
    void edit();
    void post();
    void cancel();
    void remove();
    // Posts a pending change, or drops it when nothing was changed.
    void checkBrowseMode();
    // Row under edit in insert state, for grids: position where it shows.
    int insertRow() const { return m_state == State::Insert ? m_insertPos : -1; }

    // The field that numbers the table's rows: highest stored + 1, or 1. A row inserted here
    // without a number, or with the one proposeNumber showed, takes its number at its post,
    // inside the write transaction that stores the row, under the engine's numbering lock
    // (and, should a writer that ignores the lock have stored it meanwhile, the next free
    // one), so two terminals never store the same number and the view then shows the one
    // stored. A number put in place of the one proposed (typed by the operator) is kept.
    void setNumberedField(const QString &field);
    QString numberedField() const
    {
        return m_numberedField < 0 ? QString() : m_def->fields[m_numberedField].name;
    }
    // Shows the next number on the row being inserted, as a value typed (the post takes it
    // again there).
    void proposeNumber();
    // What a post says when a unique index refuses the row's key (a key typed that another
    // row holds); empty: the engine's own words.
    void setDuplicateKeyMessage(const QString &message) { m_duplicateKeyMessage = message; }

    // Checks every post runs, whatever caused it (a save button, a move, a search, a grid
    // click, a change of order, range or filter), after the values are read and before
    // anything is written. A check throws StoreError to refuse; the row stays in edit with
    // what was typed. Windows register their rules here once.
    using Check = std::function<void(const Table &)>;
    void addCheck(Check check) { m_checks.push_back(std::move(check)); }
    // The rule most windows need: none of these fields may be blank (text of spaces only
    // counts as blank); refused with `message`.
    void requireFields(const QStringList &fields, const QString &message);

    // Hooks run before the event; throwing from a hook stops the operation.
    Hook beforeInsert, onNewRecord, beforeEdit, beforePost, beforeCancel, beforeDelete,
        beforeScroll;

Q_SIGNALS:
    void afterInsert();
    void afterEdit();
    void afterPost();
    void afterCancel();
    void afterDelete();
    void stateChanged();
    void fieldChanged(const QString &field);

private:
    void ensureOpen() const;
    int requireField(const QString &name) const;
    void reload(std::optional<qint64> keep, int fallbackPos);
    SqlCondition whereClause() const;
    // forAllRows: the order of a whole view's read, which sorts instead of walking the index
    // when the filter reads fields the index does not hold (see orderReadsRows).
    QString orderClause(bool forAllRows = false) const;
    bool orderReadsRows() const;
    const QVector<QVariant> &row(int pos) const;
    void fetchAround(int pos) const;
    void validate();
    void applyFilter(const QString &text, const SqlCondition &parsed);
    void masterMoved();
    void setState(State s);
    void scrolled();
    std::optional<qint64> firstMatch(const QString &extraSql, const QVariantList &binds) const;
    int positionOf(qint64 id) const;
    int calcIndex(const QString &name) const;
    QVector<QVariant> readRow(qint64 id) const;
    bool hasCondition() const;
    bool rowMatches(qint64 id) const;
    void place(qint64 id, bool inserted);
    QVector<QVariant> keyRow(qint64 id) const;
    int compareKeys(const QVector<QVariant> &a, qint64 aId, const QVector<QVariant> &b,
                    qint64 bId) const;
    static int compareValues(const FieldDef &f, const QVariant &a, const QVariant &b);

    bool takesNumber() const;

    const TableDef *m_def;
    State m_state = State::Inactive;
    int m_numberedField = -1;
    QVariant m_numberGiven; // the number proposed to the row being inserted
    QString m_duplicateKeyMessage;
    QString m_indexName;
    QStringList m_orderFields;
    std::optional<QVariantList> m_rangeStart, m_rangeEnd;
    QString m_filterText;
    bool m_filtered = false;
    SqlCondition m_filterSql;
    QPointer<Table> m_master;
    QList<QPointer<Table>> m_details;
    QString m_masterField, m_detailField;
    QList<QPair<QString, CalcFn>> m_calc;
    std::vector<Check> m_checks;
    QVariant storedValue(int row, int field) const;
    friend class Row;

    QVector<qint64> m_ids;
    int m_pos = -1;
    QVector<QVariant> m_buffer;
    QVector<QVariant> m_original; // the row as it was when the edit began
    bool m_modified = false;
    int m_insertPos = -1;

    void step(int direction);
    QString m_summedField;
    struct KeptSum {
        bool valid = false;
        bool overflow = false;
        qint64 units = 0;
        quint64 generation = 0;
    } m_keptSum;
    QString unitsExpression(const FieldDef &f) const;
    mutable QHash<qint64, int> m_positions; // row identity -> position, built on demand
    mutable int m_scans = 0;                // look-ups by a pass since the ids were read
    mutable QHash<qint64, QVector<QVariant>> m_cache;
    mutable quint64 m_cacheGeneration = 0;
};

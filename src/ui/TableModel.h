#pragma once

#include <utility>

#include "DataSet.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>

#include <functional>

class QAbstractItemView;
class Table;

struct GridColumn {
    GridColumn(const QString &field = {}, const QString &title = {}, const QString &mask = {},
               Qt::Alignment alignment = {}, int width = 0, bool readOnly = false)
        : field(field), title(title), mask(mask), alignment(alignment), width(width),
          readOnly(readOnly)
    {
    }
    QString field;
    QString title;                // empty: the field name
    QString mask;                 // display mask ("###,##0.00", "000000"), see Formats
    Qt::Alignment alignment = {}; // empty: numbers right, everything else left
    int width = 0;                // pixels at least; the column is sized from what it holds
    bool readOnly = false;        // in editable grids
    // Text: the most capitals shown whole (0: TableModel::kLongText). A side list or a reminder
    // that shares its window with other name columns shows shorter names whole.
    int chars = 0;

    GridColumn &&showing(int capitals) &&
    {
        chars = capitals;
        return std::move(*this);
    }
};

// A grid over a data set (a Table or a Query): columns with titles, display masks,
// alignment and widths. Only the rows a view shows are read. A view attached with
// attachView() sizes its columns from what they hold: each is as wide as its title and as a
// value as wide as its field (widestText), and the widest text column (stretchColumn) takes
// the rest of the grid; the view is at least as wide as its columns, so a window's layout makes
// room for them. While the table inserts, the
// new row shows at Table::insertRow(). A view attached with attachView() keeps its current
// row and the table's current row in step, both ways: clicking a row moves the table (a
// pending change is posted first), and moving the table selects the row.
class TableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TableModel(DataSet *data, QObject *parent = nullptr);
    TableModel(DataSet *data, const QList<GridColumn> &columns, QObject *parent = nullptr);

    DataSet *dataSet() const { return m_data; }
    // No columns given: one per field of the data set.
    void setColumns(const QList<GridColumn> &columns);
    const QList<GridColumn> &columns() const { return m_columns; }
    int columnOf(const QString &field) const;

    // Typing into the grid edits the table (setData: edit, then setValue).
    void setEditable(bool editable) { m_editable = editable; }
    bool isEditable() const { return m_editable; }

    // Row of the grid showing the table's current row (the new row while inserting).
    int currentRow() const;
    // The data set's row shown at a grid row (-1 for the row under insert).
    int dataRow(int gridRow) const;

    // Sets the model on the view, the column widths, row selection, and the two-way link
    // between the view's current row and the table's.
    void attachView(QAbstractItemView *view);

    // The text of the widest value a column shows: a product code's 13 digits, a date, a
    // number as wide as its display mask or the digits its field declares, capitals for text
    // up to kLongText characters (a wider text is cut there: it is the stretching column).
    QString widestText(int column) const;
    static constexpr int kLongText = 30;
    // What the row indicator shows: the current row, the row under insert, under edit.
    static const QStringList &rowMarks();

    // The column that takes what the others leave: the text column of the widest field, the
    // last column when there is none.
    int stretchColumn() const;

    using ErrorHandler = std::function<void(const QString &message)>;
    void setErrorHandler(ErrorHandler handler) { m_onError = std::move(handler); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // The value shown at a grid cell, as stored (no format).
    QVariant valueAt(int gridRow, const QString &field) const;

private:
    Table *table() const;
    void reset();
    // The rows of a Table as the grid shows them (-1: the row under insert).
    QVector<qint64> gridRows() const;
    // Tells the views what changed between the rows shown and `rows` by inserting or
    // repainting rows; false when it takes a whole reset.
    bool followRows(const QVector<qint64> &rows);
    void rowChanged();
    void syncViewToTable();
    void viewCurrentChanged(const QModelIndex &current);
    void moveToGridRow(int gridRow);
    void report(const QString &message);
    Qt::Alignment alignmentOf(const GridColumn &c) const;
    bool isNumeric(const GridColumn &c) const;

    QPointer<DataSet> m_data;
    QList<GridColumn> m_columns;
    bool m_autoColumns = true;
    bool m_editable = false;
    QPointer<QAbstractItemView> m_view;
    bool m_syncing = false;
    int m_shownCurrent = -1;
    QVector<qint64> m_shownRows;
    bool m_followsRows = false;
    int m_rowsBeforeChange = -1; // the row count views see between begin and end of a change
    ErrorHandler m_onError;
};

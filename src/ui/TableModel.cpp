/*
 * Adapts a DataSet to Qt's item-model interface and keeps an attached view in step with it.
 * Data-set signals drive reset. For an open Table, reset compares its bookmarks with the rows last
 * shown (followRows) to insert or repaint rows, and otherwise it falls back to a full model reset.
 * rowChanged repaints the old and new current rows and their indicator. syncViewToTable and
 * viewCurrentChanged pass the current row in both directions, with m_syncing breaking the loop
 * between them. A ColumnFitter per view sizes the columns from widestText and stretchColumn, and
 * RowIndicatorHeader keeps the indicator column at one fixed width.
 */
#include "TableModel.h"

#include "Formats.h"
#include "StoreError.h"
#include "Table.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QStyleOptionViewItem>
#include <QTableView>

#include <cmath>

namespace
{

// Digits a display mask always has room for before its decimal point ("###,##0.00": 6).
int maskIntegerDigits(const QString &mask)
{
    // Only the section before the first ';' counts, and characters inside single or double quotes
    // are skipped until the same quote closes: "'N'00#.0" counts 3, stopping at the point.
    int digits = 0;
    QChar quote;
    for (QChar c : mask.section(QLatin1Char(';'), 0, 0)) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('.')) {
            break;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            ++digits;
        }
    }
    return digits;
}

// Sizes the columns of a grid from what they hold, again whenever the grid changes size, font
// or columns: each column as wide as its title and its widest value, the stretching column
// takes the rest, and the grid asks its layout for room for all of them.
class ColumnFitter : public QObject
{
public:
    // The object name by which attachView finds and deletes a view's previous fitter.
    static constexpr char kName[] = "columnFitter";

    // Parented to the view, so it is destroyed with it; m_model is a QPointer, so a deleted model
    // makes fit return early.
    ColumnFitter(TableModel *model, QTableView *view) : QObject(view), m_model(model), m_view(view)
    {
        setObjectName(QLatin1String(kName));
        QHeaderView *header = view->horizontalHeader();
        // Interactive sections with no automatic stretch leave fit alone to set every width, the
        // stretch column included.
        header->setStretchLastSection(false);
        header->setSectionResizeMode(QHeaderView::Interactive);
        // Font, style and polish events reach the view itself, while size changes reach its
        // viewport, hence both filters.
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
        connect(model, &QAbstractItemModel::modelReset, this, &ColumnFitter::fit);
        // Titles; the row indicator (vertical) changes on every move and sizes nothing.
        connect(model, &QAbstractItemModel::headerDataChanged, this, [this](Qt::Orientation o) {
            if (o == Qt::Horizontal)
                fit();
        });
        fit();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const bool resized = watched == m_view->viewport() && event->type() == QEvent::Resize;
        const bool restyled = watched == m_view && (event->type() == QEvent::FontChange ||
                                                    event->type() == QEvent::StyleChange ||
                                                    event->type() == QEvent::Polish);
        if (resized || restyled)
            fit();
        // Never consumes the event, so the view still handles it.
        return false;
    }

private:
    // A cell showing the text whole: what the style adds around it, and the grid line.
    int cellWidth(const QString &text) const
    {
        // An empty text asks for no width, leaving the title and the column's own width to decide.
        if (text.isEmpty())
            return 0;
        QStyleOptionViewItem option;
        option.initFrom(m_view);
        option.font = m_view->font();
        option.fontMetrics = m_view->fontMetrics();
        option.features = QStyleOptionViewItem::HasDisplay;
        option.text = text;
        const QSize size =
            m_view->style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), m_view);
        // One pixel more when the grid draws lines.
        return size.width() + (m_view->showGrid() ? 1 : 0);
    }

    void fit()
    {
        // m_fitting keeps fit from running again while it is already resizing; a view since given
        // another model is left alone.
        if (m_fitting || !m_model || m_view->model() != m_model)
            return;
        m_fitting = true;
        QHeaderView *header = m_view->horizontalHeader();
        const int columns = m_model->columnCount();
        QList<int> need(columns, 0);
        int total = 0;
        for (int i = 0; i < columns; ++i) {
            if (header->isSectionHidden(i))
                continue;
            // Each visible column needs the largest of three widths: the cell for its widest
            // value, the header's hint for its title, and the configured minimum. Hidden columns
            // need 0 and add nothing to total.
            need[i] = std::max({cellWidth(m_model->widestText(i)), header->sectionSizeHint(i),
                                m_model->columns()[i].width});
            total += need[i];
        }
        const int stretch = m_model->stretchColumn();
        // Example: columns needing 100, 250 and 80 in a 600-pixel viewport leave rest 170, all of
        // it given to the stretch column; when they need more than the viewport, rest is 0 and no
        // column grows.
        const int rest = std::max(0, m_view->viewport()->width() - total);
        for (int i = 0; i < columns; ++i)
            if (!header->isSectionHidden(i))
                header->resizeSection(i, need[i] + (i == stretch ? rest : 0));
        // Room for every column beside the row indicator, the frame and a vertical scroll bar.
        int room = total + 2 * m_view->frameWidth();
        if (!m_view->verticalHeader()->isHidden())
            room += m_view->verticalHeader()->sizeHint().width();
        if (m_view->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
            room += m_view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_view);
        // The minimum counts total, not the stretched widths, so the view can shrink back to what
        // its columns need.
        m_view->setMinimumWidth(room);
        m_fitting = false;
    }

    QPointer<TableModel> m_model;
    QTableView *m_view;
    bool m_fitting = false;
};

// The row indicator column: as wide as its widest mark whatever the rows, so that a row
// added, removed or made current never changes the grid's width (nor makes the window lay
// out again), and no row's text is measured for it.
class RowIndicatorHeader : public QHeaderView
{
public:
    explicit RowIndicatorHeader(QWidget *parent) : QHeaderView(Qt::Vertical, parent) {}

    QSize sizeHint() const override
    {
        // With no sections, Qt's own hint is used.
        if (count() == 0)
            return QHeaderView::sizeHint();
        // Measured once and cached in the mutable m_hint until a font or style change clears it.
        if (!m_hint.isValid()) {
            QStyleOptionHeader option;
            initStyleOption(&option);
            QFont bold = font();
            bold.setBold(true); // as a highlighted section shows it
            option.fontMetrics = QFontMetrics(bold);
            QSize hint(0, 0);
            // The hint is the largest section size over every mark, so whichever mark shows fits.
            for (const QString &mark : TableModel::rowMarks()) {
                option.text = mark;
                hint = hint.expandedTo(
                    style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this));
            }
            m_hint = hint;
        }
        return m_hint;
    }

protected:
    bool event(QEvent *e) override
    {
        // The cache is cleared before the base handles the event, so the next sizeHint measures
        // with the new font or style.
        if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange)
            m_hint = QSize();
        return QHeaderView::event(e);
    }

private:
    mutable QSize m_hint;
};

} // namespace

// Index 0 marks the current row, 1 a row under insert and 2 a row under edit, as headerData reads
// them; every header measures this same static list.
const QStringList &TableModel::rowMarks()
{
    static const QStringList marks{QStringLiteral("\u25B8"), QStringLiteral("*"),
                                   QStringLiteral("I")};
    return marks;
}

// No columns given, so the columns follow the data set's fields.
TableModel::TableModel(DataSet *data, QObject *parent) : TableModel(data, {}, parent) {}

TableModel::TableModel(DataSet *data, const QList<GridColumn> &columns, QObject *parent)
    : QAbstractTableModel(parent), m_data(data)
{
    setColumns(columns);
    // With no data set, the model stays empty and connects nothing.
    if (!data)
        return;
    connect(data, &DataSet::rowsReset, this, &TableModel::reset);
    connect(data, &DataSet::afterOpen, this, &TableModel::reset);
    connect(data, &DataSet::afterClose, this, &TableModel::reset);
    // A scroll only changes which row is current: repaint it and select it in the view, leaving
    // the rows alone.
    connect(data, &DataSet::afterScroll, this, [this] {
        rowChanged();
        syncViewToTable();
    });
    if (auto *t = qobject_cast<Table *>(data)) {
        // Edit and cancel change what the current row shows without re-reading the rows.
        connect(t, &Table::stateChanged, this, &TableModel::rowChanged);
        connect(t, &Table::fieldChanged, this, &TableModel::rowChanged);
    }
}

Table *TableModel::table() const
{
    return qobject_cast<Table *>(m_data.data());
}

void TableModel::setColumns(const QList<GridColumn> &columns)
{
    beginResetModel();
    // An empty list makes the columns automatic: one per field now, rebuilt on every full reset; a
    // data set that is not yet open gives no columns until then.
    m_autoColumns = columns.isEmpty();
    m_columns = columns;
    if (m_autoColumns && m_data && m_data->isOpen())
        for (const QString &f : m_data->fieldNames())
            m_columns << GridColumn{f};
    endResetModel();
}

int TableModel::columnOf(const QString &field) const
{
    // Field names are compared after Schema::fold, so spellings that fold alike match; the first
    // match wins, and -1 means none.
    for (int i = 0; i < m_columns.size(); ++i)
        if (Schema::fold(m_columns[i].field) == Schema::fold(field))
            return i;
    return -1;
}

void TableModel::reset()
{
    // A Table read again mostly holds the same rows, or one more or less: the grid keeps its
    // layout and repaints what moved, instead of laying out every row anew.
    const Table *t = table();
    // The row-following path needs an open Table followed since the last full reset and fixed
    // columns, since automatic columns may change with the rows read; when followRows returns
    // false, a full reset follows.
    if (t && m_followsRows && !m_autoColumns && t->isOpen() && followRows(gridRows())) {
        rowChanged();
        syncViewToTable();
        return;
    }
    beginResetModel();
    if (m_autoColumns) {
        m_columns.clear();
        if (m_data && m_data->isOpen())
            for (const QString &f : m_data->fieldNames())
                m_columns << GridColumn{f};
    }
    // -1 leaves rowChanged no previous row to repaint after the reset.
    m_shownCurrent = -1;
    // Only an open Table has bookmarks to follow, so a Query or a closed table always takes full
    // resets.
    m_followsRows = t && t->isOpen();
    m_shownRows = m_followsRows ? gridRows() : QVector<qint64>();
    endResetModel();
    syncViewToTable();
}

QVector<qint64> TableModel::gridRows() const
{
    const Table *t = table();
    if (!t || !t->isOpen())
        return {};
    // Each data row is shown by its bookmark; while inserting, -1 goes in at insertRow, clamped to
    // the end: bookmarks {7, 9, 12} with insertRow 1 give {7, -1, 9, 12}.
    QVector<qint64> rows = t->bookmarks();
    if (t->insertRow() >= 0)
        rows.insert(std::min(t->insertRow(), int(rows.size())), -1);
    return rows;
}

bool TableModel::followRows(const QVector<qint64> &rows)
{
    const QVector<qint64> &old = m_shownRows;
    const int oldCount = int(old.size());
    const int newCount = int(rows.size());
    // When rows shares storage with old, it is the same vector, so the whole list counts as common
    // head without comparing.
    int head = rows.isSharedWith(old) ? oldCount : 0;
    while (head < oldCount && head < newCount && old[head] == rows[head])
        ++head;
    // The tail is matched only within what the head left, so head and tail never overlap.
    int tail = 0;
    while (tail < oldCount - head && tail < newCount - head &&
           old[oldCount - 1 - tail] == rows[newCount - 1 - tail])
        ++tail;
    // Example: old {1,2,3,4} and new {1,2,5,3,4} give head 2, tail 2, oldMiddle 0 and newMiddle 1,
    // so one row is inserted at 2.
    const int oldMiddle = oldCount - head - tail;
    const int newMiddle = newCount - head - tail;
    const int columns = columnCount();
    if (oldMiddle == newMiddle) {
        m_shownRows = rows;
        // The same rows read again may hold other values; different rows in the same places
        // surely do.
        const int first = oldMiddle == 0 ? 0 : head;
        const int last = oldMiddle == 0 ? newCount - 1 : head + oldMiddle - 1;
        if (last >= first && columns > 0)
            Q_EMIT dataChanged(index(first, 0), index(last, columns - 1));
        return true;
    }
    // Rows that go may take a view's current cell with them, which its selection would report
    // as the operator's move: a reset moves nothing.
    if (oldMiddle != 0)
        return false;
    // While beginInsertRows announces the change, rowCount must still give the old count, because
    // the data set already reports the new one; -1 restores the live count.
    m_rowsBeforeChange = oldCount;
    beginInsertRows({}, head, head + newMiddle - 1);
    m_rowsBeforeChange = -1;
    m_shownRows = rows;
    endInsertRows();
    if (m_shownCurrent >= 0 && m_shownCurrent >= head)
        m_shownCurrent = -1; // it moved with the rows: nothing to repaint for it
    return true;
}

void TableModel::rowChanged()
{
    // Repaint the row that was current and the one that is now.
    const int now = currentRow();
    // The row repainted last time and the current one are both repainted, skipping rows out of
    // range or a grid with no columns.
    for (int row : {m_shownCurrent, now})
        if (row >= 0 && row < rowCount() && !m_columns.isEmpty())
            Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
    auto *tv = qobject_cast<QTableView *>(m_view.data());
    // Only a table view showing this model has its indicator sections repainted directly; other
    // views get a vertical headerDataChanged over the span between the old and new rows.
    if (tv && tv->model() == this) {
        // The indicator is one character: repaint its sections; the header keeps its width.
        QHeaderView *header = tv->verticalHeader();
        for (int row : {m_shownCurrent, now})
            if (row >= 0 && row < rowCount())
                header->viewport()->update(0, header->sectionViewportPosition(row),
                                           header->viewport()->width(), header->sectionSize(row));
    } else if (m_shownCurrent != now) {
        // Example: a move from row 5 to row 2 spans 2 to 5, and a move from -1 to 3 spans 0 to 3.
        const int first = std::max(0, std::min(m_shownCurrent, now));
        const int last = std::max(m_shownCurrent, now);
        if (last >= 0 && last < rowCount())
            Q_EMIT headerDataChanged(Qt::Vertical, first, last);
    }
    m_shownCurrent = now;
}

int TableModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_data || !m_data->isOpen())
        return 0;
    if (m_rowsBeforeChange >= 0)
        return m_rowsBeforeChange;
    const Table *t = table();
    // While inserting, the new row adds one grid row to recordCount.
    return m_data->recordCount() + (t && t->insertRow() >= 0 ? 1 : 0);
}

int TableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

int TableModel::currentRow() const
{
    if (!m_data || !m_data->isOpen())
        return -1;
    // While inserting, the new row is current wherever recNo points.
    if (const Table *t = table(); t && t->insertRow() >= 0)
        return t->insertRow();
    return m_data->recNo();
}

// Example: insertRow 2 maps grid rows 0 and 1 to data rows 0 and 1, grid row 2 to -1, and grid row
// 3 to data row 2.
int TableModel::dataRow(int gridRow) const
{
    const Table *t = table();
    const int ins = t ? t->insertRow() : -1;
    if (ins < 0)
        return gridRow;
    if (gridRow == ins)
        return -1;
    return gridRow > ins ? gridRow - 1 : gridRow;
}

QVariant TableModel::valueAt(int gridRow, const QString &field) const
{
    if (!m_data || !m_data->isOpen())
        return QVariant();
    // A StoreError while reading shows as an empty cell and goes no further.
    try {
        const Table *t = table();
        if (t && t->insertRow() >= 0) {
            const int row = dataRow(gridRow);
            if (row < 0)
                return t->value(field);
            // Rows around the new one read as stored.
            if (t->fieldDef(field))
                return Table::Row(*t, row).value(field);
            // Names without a field definition are read through the table's valueAt at that data
            // row.
            return t->valueAt(row, field);
        }
        return m_data->valueAt(gridRow, field);
    } catch (const StoreError &) {
        return QVariant();
    }
}

bool TableModel::isNumeric(const GridColumn &c) const
{
    const FieldDef *def = m_data ? m_data->fieldDef(c.field) : nullptr;
    if (!def) // a calculated column is a number when it has a number's mask
        return maskIntegerDigits(c.mask) > 0 || Formats::maskDecimals(c.mask) > 0;
    // AutoInc and Long fields count as numbers too, so they align right.
    return def->type == FieldType::Number || def->type == FieldType::Money ||
           def->type == FieldType::Long || def->type == FieldType::AutoInc;
}

Qt::Alignment TableModel::alignmentOf(const GridColumn &c) const
{
    // An explicit alignment always wins.
    if (c.alignment)
        return c.alignment;
    return isNumeric(c) ? Qt::AlignRight : Qt::AlignLeft;
}

QString TableModel::widestText(int column) const
{
    if (column < 0 || column >= m_columns.size())
        return QString();
    const GridColumn &c = m_columns[column];
    const FieldDef *def = m_data ? m_data->fieldDef(c.field) : nullptr;
    if (def) {
        switch (def->type) {
        case FieldType::Alpha:
        case FieldType::Memo:
            // Text is a run of capitals, capped by the column's chars or kLongText: a 50-character
            // field with chars 0 gives 30 of them.
            return QString(std::min(def->size, c.chars > 0 ? c.chars : kLongText), QLatin1Char('A'));
        case FieldType::Date:
            return QStringLiteral("00/00/0000");
        case FieldType::Time:
            return QStringLiteral("00:00:00");
        case FieldType::Graphic:
            // A graphic field has no text to measure.
            return QString();
        default:
            break;
        }
    }
    if (!isNumeric(c))
        return QString();
    // The digits the mask always shows or the field declares (a product code: 13), with the
    // decimals and thousands points of the mask; six digits when neither tells.
    const int digits =
        std::max({maskIntegerDigits(c.mask), def ? def->size : 0, c.mask.isEmpty() ? 6 : 1});
    const bool fraction = def && (def->type == FieldType::Number || def->type == FieldType::Money);
    const int decimals =
        c.mask.isEmpty() ? (fraction ? 2 : 0) : std::max(0, Formats::maskDecimals(c.mask));
    double widest = std::pow(10.0, digits) - 1;
    if (decimals > 0)
        widest += 1 - std::pow(10.0, -decimals);
    QString text = Formats::displayText(widest, def, c.mask);
    // Every digit becomes 0, so the text measures as one digit shape throughout; separators and
    // signs stay as formatted.
    for (QChar &ch : text)
        if (ch.isDigit())
            ch = QLatin1Char('0');
    return text;
}

int TableModel::stretchColumn() const
{
    // Among the Alpha and Memo columns with a field definition, the largest size wins and ties go
    // to the first; with none, the last column stretches, or -1 when there are no columns.
    int best = -1;
    int widest = -1;
    for (int i = 0; i < m_columns.size(); ++i) {
        const FieldDef *def = m_data ? m_data->fieldDef(m_columns[i].field) : nullptr;
        if (def && (def->type == FieldType::Alpha || def->type == FieldType::Memo) &&
            def->size > widest) {
            best = i;
            widest = def->size;
        }
    }
    return best >= 0 ? best : int(m_columns.size()) - 1;
}

QVariant TableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() >= m_columns.size() || !m_data)
        return QVariant();
    const GridColumn &c = m_columns[index.column()];
    switch (role) {
    case Qt::DisplayRole:
        return Formats::displayText(valueAt(index.row(), c.field), m_data->fieldDef(c.field),
                                    c.mask);
    case Qt::EditRole:
        return Formats::editText(valueAt(index.row(), c.field), m_data->fieldDef(c.field), c.mask);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(alignmentOf(c) | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= m_columns.size())
            return QVariant();
        const GridColumn &c = m_columns[section];
        if (role == Qt::DisplayRole)
            return c.title.isEmpty() ? c.field : c.title;
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(alignmentOf(c) | Qt::AlignVCenter);
        return QVariant();
    }
    // The row indicator: the current row, and the row under insert or edit.
    if (role != Qt::DisplayRole)
        return QVariant();
    // Every row but the current one shows an empty string, so at most one mark shows.
    if (section != currentRow())
        return QString();
    const Table *t = table();
    if (t && t->state() == Table::State::Insert)
        return rowMarks()[1];
    if (t && t->state() == Table::State::Edit)
        return rowMarks()[2];
    return rowMarks()[0];
}

Qt::ItemFlags TableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // A cell is editable only when the model is editable, the data set is a Table, the column is
    // not read-only, and its field has a definition other than AutoInc, so calculated columns are
    // never editable.
    if (m_editable && table() && index.column() < m_columns.size() &&
        !m_columns[index.column()].readOnly) {
        const FieldDef *def = m_data->fieldDef(m_columns[index.column()].field);
        if (def && def->type != FieldType::AutoInc)
            f |= Qt::ItemIsEditable;
    }
    return f;
}

bool TableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    Table *t = table();
    const GridColumn &c = m_columns[index.column()];
    const FieldDef *def = t->fieldDef(c.field);
    // Text from an editor is converted for the field by Formats::fieldValue; other values are
    // stored as given.
    const QVariant stored = value.metaType().id() == QMetaType::QString
                                ? Formats::fieldValue(value.toString(), def)
                                : value;
    try {
        // Editing another row first moves the table there, through the same steps as a click on
        // that row.
        if (index.row() != currentRow())
            moveToGridRow(index.row());
        if (!t->isEditing())
            t->edit();
        t->setValue(c.field, stored);
    } catch (const StoreError &e) {
        // On failure the error is reported, and the view's selection goes back to the table's
        // current row.
        report(e.message());
        syncViewToTable();
        return false;
    }
    return true;
}

void TableModel::attachView(QAbstractItemView *view)
{
    // Only the last attached view is followed; m_view is a QPointer, so once that view is deleted
    // the syncing stops.
    m_view = view;
    if (view->model() != this)
        view->setModel(this);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    if (auto *tv = qobject_cast<QTableView *>(view)) {
        // The indicator header is installed once per table view, keeping whether the old header
        // was hidden.
        if (!dynamic_cast<RowIndicatorHeader *>(tv->verticalHeader())) {
            const bool hidden = tv->verticalHeader()->isHidden();
            tv->setVerticalHeader(new RowIndicatorHeader(tv));
            tv->verticalHeader()->setHidden(hidden);
        }
        // Each row is the font's height plus 6 pixels.
        tv->verticalHeader()->setDefaultSectionSize(tv->fontMetrics().height() + 6);
        // One fitter per view, for the model it shows now.
        delete tv->findChild<QObject *>(QLatin1String(ColumnFitter::kName),
                                        Qt::FindDirectChildrenOnly);
        new ColumnFitter(this, tv);
    }
    // Changes of the view's current row move the table through viewCurrentChanged.
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { viewCurrentChanged(current); });
    syncViewToTable();
}

void TableModel::syncViewToTable()
{
    if (!m_view || !m_view->selectionModel() || m_view->model() != this)
        return;
    QItemSelectionModel *sm = m_view->selectionModel();
    const int row = currentRow();
    // The previous flag is restored rather than cleared, so a call made while syncing leaves it
    // set.
    const bool was = m_syncing;
    m_syncing = true;
    // When there is no current row, or the view has no such row, the selection is cleared.
    if (row < 0 || row >= rowCount()) {
        sm->clear();
    } else if (sm->currentIndex().row() != row || !sm->isRowSelected(row, QModelIndex())) {
        // The column the view was on is kept, clamped to the existing columns, and the whole row
        // is selected.
        const int column = std::max(0, sm->currentIndex().column());
        const QModelIndex idx = index(row, std::min(column, std::max(0, columnCount() - 1)));
        sm->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_view->scrollTo(idx);
    }
    m_syncing = was;
}

void TableModel::viewCurrentChanged(const QModelIndex &current)
{
    // Changes made by syncViewToTable itself, invalid indexes and moves to the row already current
    // are ignored.
    if (m_syncing || !current.isValid() || current.row() == currentRow())
        return;
    m_syncing = true;
    try {
        moveToGridRow(current.row());
    } catch (const StoreError &e) {
        // The flag is cleared before syncing back, so the view returns to the table's current row;
        // then the error is reported.
        m_syncing = false;
        syncViewToTable();
        report(e.message());
        return;
    }
    m_syncing = false;
    syncViewToTable();
}

void TableModel::moveToGridRow(int gridRow)
{
    Table *t = table();
    // A data set that is not a Table simply moves to the row.
    if (!t) {
        m_data->moveTo(gridRow);
        return;
    }
    if (t->state() == Table::State::Insert) {
        const int ins = t->insertRow();
        // Clicking the row under insert keeps inserting.
        if (gridRow == ins)
            return;
        // Example: with the insert at 2, a click on grid row 4 aims at data row 3; if the posted
        // row lands at recNo 1, the target becomes 4.
        int target = gridRow > ins ? gridRow - 1 : gridRow;
        const bool posting = t->modified();
        t->checkBrowseMode();
        // The posted row now sits among the others: rows from its place on move down one.
        if (posting && t->recNo() <= target)
            ++target;
        t->moveTo(target);
        return;
    }
    if (t->state() == Table::State::Edit) {
        const int from = t->recNo();
        int target = gridRow;
        if (t->modified()) {
            t->post();
            // The edited row may have moved to another place in the order.
            const int to = t->recNo();
            // Example: editing row 2 and clicking grid row 5 aims at row 4 without the edited row;
            // if the post leaves that row at 7, the target stays 4, and if at 1, it becomes 5.
            int without = target > from ? target - 1 : target;
            target = to <= without ? without + 1 : without;
        } else {
            // An unmodified edit is cancelled, which leaves every row in its place.
            t->cancel();
        }
        t->moveTo(target);
        return;
    }
    t->moveTo(gridRow);
}

void TableModel::report(const QString &message)
{
    // Without a handler, the message goes to Qt's warning output.
    if (m_onError)
        m_onError(message);
    else
        qWarning("%s", qPrintable(message));
}

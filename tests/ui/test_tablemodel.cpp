/*
 * Tests TableModel, which presents a DataSet as a Qt model. Columns come from GridColumn lists of
 * field, caption and mask, and cells are formatted in the Brazilian locale installed once in
 * initTestCase. attachView keeps the view's current row and the dataset's record in step in both
 * directions. The tests cover masks and alignment, re-reading on an index change or close, how an
 * inserted row is shown and posted when left, editing through setData, and reading only the rows
 * the view paints. Each test seeds its own TempStore through addProducts, apart from the counting
 * test.
 */
#include "Formats.h"
#include "Table.h"
#include "TableModel.h"
#include "TempStore.h"

#include <QHeaderView>
#include <QTableView>
#include <QTest>

namespace
{

// A large in-memory data set that counts how many values the grid asked for.
class CountingRows : public DataSet
{
public:
    // The row count is fixed here; no rows are stored, and the database is only handed to the
    // DataSet base.
    CountingRows(Database &db, int rows) : DataSet(db), m_rows(rows) {}
    // Mutable so that the const valueAt can count; the test resets it between the two
    // measurements.
    mutable int reads = 0;
    void open() override
    {
        m_open = true;
        Q_EMIT afterOpen();
    }
    void close() override
    {
        m_open = false;
        Q_EMIT afterClose();
    }
    bool isOpen() const override { return m_open; }
    int recordCount() const override { return m_rows; }
    int recNo() const override { return m_pos; }
    bool moveTo(int row) override
    {
        // Out-of-range rows are refused and the position is kept; a valid move emits afterScroll,
        // which the attached view follows.
        if (row < 0 || row >= m_rows)
            return false;
        m_pos = row;
        Q_EMIT afterScroll();
        return true;
    }
    QStringList fieldNames() const override { return {QStringLiteral("N")}; }
    bool hasField(const QString &name) const override { return name == QLatin1String("N"); }
    QVariant value(const QString &f) const override { return valueAt(m_pos, f); }
    QVariant valueAt(int row, const QString &) const override
    {
        ++reads;
        // Each value is row × 1.5, so row 99999 gives 149998.5, which the ###,##0.00 mask shows as
        // "149.998,50".
        return row * 1.5;
    }
    const FieldDef *fieldDef(const QString &) const override { return &m_def; }

private:
    int m_rows;
    int m_pos = 0;
    bool m_open = false;
    // One numeric field N; the same definition is returned for any name asked.
    FieldDef m_def{QStringLiteral("N"), FieldType::Number, 0};
};

QList<GridColumn> productColumns()
{
    // The Codigo mask pads 123 to 13 digits, and ###,##0.00 gives dot thousands and a comma
    // decimal. Data has no caption, so its header shows the field name.
    return {{"Codigo", "Código", "0000000000000"},
            {"Produto", "Descrição"},
            {"VrVenda", "Valor Venda", "###,##0.00"},
            {"Data"}};
}

void addProducts(TempStore &s)
{
    s.insert(
        "TbProduto",
        {{"Codigo", 123}, {"Produto", "CANETA"}, {"VrVenda", 1234.5}, {"Data", QDate(2024, 3, 5)}});
    // LAPIS and REGUA get no Data, which is why their date cells come out blank.
    s.insert("TbProduto", {{"Codigo", 7}, {"Produto", "LAPIS"}, {"VrVenda", 2}});
    s.insert("TbProduto", {{"Codigo", 55}, {"Produto", "REGUA"}, {"VrVenda", 0.5}});
}

QString cell(const TableModel &m, int row, int column)
{
    return m.data(m.index(row, column)).toString();
}

void clickRow(QTableView &view, int row)
{
    // Column 1 is clicked so the click lands inside the row's cells, away from the vertical
    // header.
    const QRect r = view.visualRect(view.model()->index(row, 1));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, r.center());
}

} // namespace

class TestTableModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Formats::installBrazilianLocale(); }
    void columnsMasksAndAlignment();
    void currentRowFollowsBothWays();
    void insertRowShownAndPostedOnLeaving();
    void typingIntoTheGridEdits();
    void readsOnlyTheVisibleRows();
};

void TestTableModel::columnsMasksAndAlignment()
{
    TempStore s;
    addProducts(s);
    Table t(s.db(), "TbProduto");
    t.open();
    TableModel m(&t, productColumns());
    QCOMPARE(m.rowCount(), 3);
    QCOMPARE(m.columnCount(), 4);
    QCOMPARE(m.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Descrição"));
    QCOMPARE(m.headerData(3, Qt::Horizontal).toString(), QStringLiteral("Data"));
    QCOMPARE(cell(m, 0, 0), QStringLiteral("0000000000123"));
    QCOMPARE(cell(m, 0, 2), QStringLiteral("1.234,50"));
    QCOMPARE(cell(m, 2, 2), QStringLiteral("0,50"));
    QCOMPARE(cell(m, 0, 3), QStringLiteral("05/03/2024"));
    QCOMPARE(cell(m, 1, 3), QString()); // a blank date
    // Only the horizontal bits of the alignment role are compared: the numeric VrVenda aligns
    // right, text aligns left.
    const auto align = [&](int column) {
        return Qt::Alignment(m.data(m.index(0, column), Qt::TextAlignmentRole).toInt()) &
               Qt::AlignHorizontal_Mask;
    };
    QCOMPARE(align(2), Qt::AlignRight);
    QCOMPARE(align(1), Qt::AlignLeft);

    // Changing the order re-reads the rows; closing empties the grid.
    t.setIndexName("ByProduto");
    QCOMPARE(cell(m, 0, 1), QStringLiteral("CANETA"));
    // Under byCodigo the order is 7, 55, 123, so LAPIS comes first and REGUA is row 1.
    t.setIndexName("byCodigo");
    QCOMPARE(cell(m, 0, 1), QStringLiteral("LAPIS"));
    t.close();
    QCOMPARE(m.rowCount(), 0);
}

void TestTableModel::currentRowFollowsBothWays()
{
    TempStore s;
    addProducts(s);
    Table t(s.db(), "TbProduto");
    t.setIndexName("byCodigo");
    t.open();
    TableModel m(&t, productColumns());
    QTableView view;
    m.attachView(&view);
    view.resize(500, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(view.currentIndex().row(), 0);
    t.last();
    QCOMPARE(view.currentIndex().row(), 2);
    QVERIFY(view.selectionModel()->isRowSelected(2, {}));
    clickRow(view, 1);
    // Under byCodigo row 1 is REGUA (code 55); the vertical header marks the current record with
    // ▸.
    QCOMPARE(t.recNo(), 1);
    QCOMPARE(t.value("Produto").toString(), QStringLiteral("REGUA"));
    QCOMPARE(m.headerData(1, Qt::Vertical).toString(), QStringLiteral("\u25B8"));
}

void TestTableModel::insertRowShownAndPostedOnLeaving()
{
    TempStore s;
    addProducts(s);
    Table t(s.db(), "TbProduto");
    t.setIndexName("ByProduto"); // CANETA, LAPIS, REGUA
    t.open();
    TableModel m(&t, productColumns());
    QTableView view;
    m.attachView(&view);
    view.resize(500, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Inserting at row 1 opens a blank row there, pushes LAPIS to row 2 and marks the new row with
    // "*".
    t.moveTo(1);
    t.insert();
    QCOMPARE(m.rowCount(), 4);
    QCOMPARE(view.currentIndex().row(), 1);
    QCOMPARE(cell(m, 1, 1), QString());
    QCOMPARE(cell(m, 2, 1), QStringLiteral("LAPIS"));
    QCOMPARE(m.headerData(1, Qt::Vertical).toString(), QStringLiteral("*"));
    t.setValue("Produto", "ABACO");
    t.setValue("Codigo", 9);
    QCOMPARE(cell(m, 1, 1), QStringLiteral("ABACO"));

    // Clicking another row posts the new one (which sorts first) and lands on the row clicked.
    clickRow(view, 3);
    QCOMPARE(t.state(), Table::State::Browse);
    QCOMPARE(t.value("Produto").toString(), QStringLiteral("REGUA"));
    QCOMPARE(m.rowCount(), 4);
    QCOMPARE(cell(m, 0, 1), QStringLiteral("ABACO"));
    // After posting, ABACO sorts first, so REGUA, the row clicked, is now row 3, and the view and
    // dataset must agree on it.
    QCOMPARE(view.currentIndex().row(), t.recNo());

    // A new row left untouched is dropped.
    t.insert();
    // The open insert counts as a fifth row until it is left; leaving it untouched drops it and
    // the click lands on row 0, ABACO.
    QCOMPARE(m.rowCount(), 5);
    clickRow(view, 0);
    QCOMPARE(m.rowCount(), 4);
    QCOMPARE(t.value("Produto").toString(), QStringLiteral("ABACO"));
}

void TestTableModel::typingIntoTheGridEdits()
{
    TempStore s;
    addProducts(s);
    Table t(s.db(), "TbProduto");
    t.setIndexName("byCodigo");
    t.open();
    TableModel m(&t, productColumns());
    m.setEditable(true);
    QVERIFY(m.flags(m.index(0, 2)) & Qt::ItemIsEditable);
    // Editing a cell first moves the dataset to that row (code 123 under byCodigo) and puts it
    // into Edit. "12,5" is read with a comma decimal.
    QVERIFY(m.setData(m.index(2, 2), QStringLiteral("12,5")));
    QCOMPARE(t.recNo(), 2);
    QCOMPARE(t.state(), Table::State::Edit);
    QCOMPARE(t.value("VrVenda").toDouble(), 12.5);
    QCOMPARE(cell(m, 2, 2), QStringLiteral("12,50"));
    t.post();
    QCOMPARE(s.scalar("select VrVenda from tbproduto where Codigo = 123").toDouble(), 12.5);
}

void TestTableModel::readsOnlyTheVisibleRows()
{
    TempStore s;
    CountingRows rows(s.db(), 100000);
    rows.open();
    TableModel m(&rows, {{"N", "Número", "###,##0.00"}});
    QTableView view;
    m.attachView(&view);
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(m.rowCount(), 100000);
    // grab forces a paint, so the model is asked for values; fewer than 500 reads out of 100000
    // rows shows only visible rows are fetched.
    view.grab();
    QVERIFY2(rows.reads < 500, qPrintable(QString::number(rows.reads)));
    rows.reads = 0;
    // Moving the dataset to the last row scrolls the view there, which again should read only the
    // rows on screen.
    rows.moveTo(99999); // the grid follows to the last row
    view.grab();
    QCOMPARE(view.currentIndex().row(), 99999);
    QVERIFY2(rows.reads < 500, qPrintable(QString::number(rows.reads)));
    QCOMPARE(cell(m, 99999, 0), QStringLiteral("149.998,50"));
}

QTEST_MAIN(TestTableModel)
#include "test_tablemodel.moc"

/*
 * Qt Test suite that drives the EAN-13 label window as an operator would, through typing, button
 * clicks and keys, and checks its fields, dialog boxes and printed label sheet. A fresh
 * StockFixture is built before each test and destroyed after it, and every window is created on
 * that fixture's context. Boxes go to the fixture's dialog record and print previews go to a
 * PreviewRecorder, so results are read without real dialogs. The sheet checks go from recorded
 * item geometry, to per-label rendering through ReportPainter, to a PDF that external tools
 * rasterise and decode.
 */
#include "StockFixture.h"

#include "BarcodeWidget.h"
#include "PreviewWindow.h"
#include "ReportPainter.h"
#include "ReportPreviewer.h"
#include "TFGeraCodigoBarra.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Each private slot is one test case; the static helpers find child widgets by object name, so
// renaming a widget in the window breaks these lookups.
class TestGeraCodigoBarra : public QObject
{
    Q_OBJECT

    std::unique_ptr<StockFixture> m_f;

    // Types into the number box as the operator does: select what is there, then type.
    static void typeNumber(QWidget &w, const QString &text)
    {
        Gui::typeInto(w, "Edit1BarraGerar", text);
    }
    static QString field(QWidget &w, const char *name) { return child<QLineEdit>(w, name)->text(); }
    // Label3, Edit1Barra and Label4 must be visible or hidden as a group; a mismatch calls qFatal,
    // which aborts the whole run instead of failing one case, and otherwise the shared state is
    // returned.
    static bool resultsShown(QWidget &w)
    {
        const bool label = !child<QLabel>(w, "Label3")->isHidden();
        const bool code = !child<QLineEdit>(w, "Edit1Barra")->isHidden();
        const bool text = !child<QLabel>(w, "Label4")->isHidden();
        if (label != code || code != text)
            qFatal("os três itens do resultado não aparecem juntos");
        return code;
    }
    // Returns pointers into the document's first page, so the result is valid only while that
    // Document is alive; an empty document gives an empty list.
    static QList<const DocItem *> labelItems(const Document &doc)
    {
        QList<const DocItem *> out;
        if (doc.pages.isEmpty())
            return out;
        for (const DocItem &it : doc.pages.first().items)
            if (it.kind == DocItem::Barcode)
                out << &it;
        return out;
    }
    // The window is shown at once because the visibility checks in resultsShown depend on it being
    // on screen.
    std::unique_ptr<TFGeraCodigoBarra> openWindow()
    {
        auto w = std::make_unique<TFGeraCodigoBarra>(m_f->ctx);
        w->show();
        return w;
    }

private Q_SLOTS:
    // A new fixture per test keeps the dialog boxes and the recorded previews empty at the start
    // of each case.
    void init() { m_f = std::make_unique<StockFixture>(); }
    void cleanup() { m_f.reset(); }

    void gerar_data();
    void gerar();
    void resultItemsFollowTheFields();
    void closingEmptiesNumberAndDigit();
    void printWithoutCodeIsRefused();
    void labelSheetLayout();
    void labelInkStaysInsideItsLabel();
    void labelSheetReadsBackWithABarcodeReader();
    void keyboardOnly();
};

// Each case starts from the code 0000000001236 generated from "123", then types `typed`
// and clicks "Gerar". An empty expected digit means the fields must stay as they were.
void TestGeraCodigoBarra::gerar_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("digit");
    // Box kinds: "message" means the length rule was broken, "error" means the text could not be
    // converted to a number.
    QTest::addColumn<QString>("box"); // "" none, "message" length, "error" conversion

    QTest::newRow("three digits") << "123"
                                  << "000000000123"
                                  << "6"
                                  << "";
    QTest::newRow("one digit") << "1"
                               << "000000000001"
                               << "7"
                               << "";
    QTest::newRow("leading zeros") << "0012"
                                   << "000000000012"
                                   << "3"
                                   << "";
    // Check digit is (10 - sum mod 10) mod 10, with weights 1 and 3 alternating from the left over
    // the 12 digits; an all-zero sum of 0 gives 0, not 10.
    QTest::newRow("sum multiple of ten") << "000000000000"
                                         << "000000000000"
                                         << "0"
                                         << "";
    // Exactly 12 digits skip padding: 7·1+8·3+9+1·3+2+3·3+4+5·3+6+7·3+8+9·3 = 135, so the digit is
    // 5.
    QTest::newRow("twelve taken as typed") << "789123456789"
                                           << "789123456789"
                                           << "5"
                                           << "";
    QTest::newRow("largest int") << "2147483647"
                                 << "002147483647"
                                 << "6"
                                 << "";
    QTest::newRow("ten digits") << "1234567890"
                                << "001234567890"
                                << "5"
                                << "";
    // One past the largest int fails conversion even though it has only ten digits, so the limit
    // comes from int parsing, not from the length rule.
    QTest::newRow("above int") << "2147483648"
                               << ""
                               << ""
                               << "error";
    QTest::newRow("not a number") << "12a"
                                  << ""
                                  << ""
                                  << "error";
    QTest::newRow("negative") << "-5"
                              << ""
                              << ""
                              << "error";
    QTest::newRow("twelve with letter") << "78912345678X"
                                        << ""
                                        << ""
                                        << "error";
    // Eleven digits is too long to pad and too short to take as typed, so only the length message
    // appears.
    QTest::newRow("eleven") << "12345678901"
                            << ""
                            << ""
                            << "message";
    QTest::newRow("empty") << ""
                           << ""
                           << ""
                           << "message";
}

void TestGeraCodigoBarra::gerar()
{
    QFETCH(QString, typed);
    QFETCH(QString, number);
    QFETCH(QString, digit);
    QFETCH(QString, box);

    // The first generation from "123" sets the baseline 0000000001236 (weights 3,1,3 on 1,2,3 give
    // 14, so the digit is 6) that each failure case must leave untouched.
    auto w = openWindow();
    typeNumber(*w, QStringLiteral("123"));
    click(*w, "BtnGerar");
    QCOMPARE(field(*w, "Edit1Barra"), QStringLiteral("0000000001236"));
    QVERIFY(m_f->dialogs.boxes().isEmpty());

    typeNumber(*w, typed);
    click(*w, "BtnGerar");

    auto *symbol = child<BarcodeWidget>(*w, "QRAsBarcode1");
    // An empty box column marks a success row: the number is shown zero-padded to 12 digits and
    // the 13-digit code, label text and symbol all agree.
    if (box.isEmpty()) {
        QVERIFY2(m_f->dialogs.boxes().isEmpty(), qPrintable(m_f->dialogs.texts().join('|')));
        const QString code = number + digit;
        QCOMPARE(field(*w, "Edit1BarraGerar"), number);
        QCOMPARE(field(*w, "EditDigito"), digit);
        QCOMPARE(field(*w, "Edit1Barra"), code);
        QCOMPARE(child<QLabel>(*w, "Label4")->text(), code);
        QCOMPARE(symbol->code(), code);
        QVERIFY(symbol->symbol());
        QVERIFY(resultsShown(*w));
        return;
    }
    // A failure raises exactly one box, and its kind must match the row.
    QCOMPARE(m_f->dialogs.boxes().size(), 1);
    QCOMPARE(m_f->dialogs.boxes().first().function, box);
    if (box == QLatin1String("message"))
        QCOMPARE(m_f->dialogs.lastText(),
                 QStringLiteral("Entre com digitos Menor ou Igual a 10 caracteres ou Igual 12"));
    else
        QVERIFY(!m_f->dialogs.lastText().isEmpty());
    // Nothing changed but what the operator typed.
    QCOMPARE(field(*w, "Edit1BarraGerar"), typed);
    // The digit, code, label text and symbol still hold the baseline from "123"; only the number
    // box shows the rejected input.
    QCOMPARE(field(*w, "EditDigito"), QStringLiteral("6"));
    QCOMPARE(field(*w, "Edit1Barra"), QStringLiteral("0000000001236"));
    QCOMPARE(child<QLabel>(*w, "Label4")->text(), QStringLiteral("0000000001236"));
    QCOMPARE(symbol->code(), QStringLiteral("0000000001236"));
}

void TestGeraCodigoBarra::resultItemsFollowTheFields()
{
    auto w = openWindow();
    // Results start hidden and remain hidden while a number is typed, until a digit exists.
    QVERIFY(!resultsShown(*w));
    typeNumber(*w, QStringLiteral("123"));
    QVERIFY(!resultsShown(*w)); // no check digit yet
    click(*w, "BtnGerar");
    QVERIFY(resultsShown(*w));

    // Editing the number recomputes nothing; the symbol stays on the generated code.
    typeNumber(*w, QStringLiteral("999"));
    QCOMPARE(field(*w, "EditDigito"), QStringLiteral("6"));
    QCOMPARE(field(*w, "Edit1Barra"), QStringLiteral("0000000001236"));
    QCOMPARE(child<BarcodeWidget>(*w, "QRAsBarcode1")->code(), QStringLiteral("0000000001236"));
    QVERIFY(resultsShown(*w));
    // An empty number hides the results while the digit is still there.
    typeNumber(*w, QString());
    QVERIFY(!resultsShown(*w));
    typeNumber(*w, QStringLiteral("5"));
    QVERIFY(resultsShown(*w));

    // Limpar clears the number and digit and hides the results, but the 13-digit code stays
    // behind, so printing still works afterwards.
    click(*w, "BtnLimpar");
    QCOMPARE(field(*w, "Edit1BarraGerar"), QString());
    QCOMPARE(field(*w, "EditDigito"), QString());
    QVERIFY(!resultsShown(*w));
    // The 13-digit field is kept: the label sheet still prints the last code.
    QCOMPARE(field(*w, "Edit1Barra"), QStringLiteral("0000000001236"));
    // Created before the click so that the preview opened by BtnImprimir is captured instead of
    // shown.
    PreviewRecorder recorder(m_f->ctx);
    click(*w, "BtnImprimir");
    QCOMPARE(recorder.count(), 1);
    const QStringList codes = recorder.last().texts(QStringLiteral("Etiqueta01"));
    QCOMPARE(codes, QStringList{QStringLiteral("0000000001236")});
    QVERIFY(m_f->dialogs.boxes().isEmpty());
}

void TestGeraCodigoBarra::closingEmptiesNumberAndDigit()
{
    auto w = openWindow();
    typeNumber(*w, QStringLiteral("42"));
    click(*w, "BtnGerar");
    // Closing clears the number and digit of the same instance, which is reused below.
    w->close();
    QCOMPARE(field(*w, "Edit1BarraGerar"), QString());
    QCOMPARE(field(*w, "EditDigito"), QString());
    // The same instance opened again: results hidden, symbol and code still there.
    w->show();
    QVERIFY(!resultsShown(*w));
    // "42" padded gives weights 1 and 3 on 4 and 2, a sum of 10, so the digit is 0.
    QCOMPARE(field(*w, "Edit1Barra"), QStringLiteral("0000000000420"));
    typeNumber(*w, QStringLiteral("7"));
    click(*w, "BtnGerar");
    // "7" is the last digit, with weight 3, so 21 gives digit 9: the window still generates after
    // being reopened.
    QCOMPARE(child<BarcodeWidget>(*w, "QRAsBarcode1")->code(), QStringLiteral("0000000000079"));
}

void TestGeraCodigoBarra::printWithoutCodeIsRefused()
{
    auto w = openWindow();
    PreviewRecorder recorder(m_f->ctx);
    click(*w, "BtnImprimir");
    // With no code generated, printing opens no preview and only shows the refusal text.
    QCOMPARE(recorder.count(), 0);
    QCOMPARE(m_f->dialogs.texts(),
             QStringList{QStringLiteral("Não exite codigo de barra a ser impresso gere antes!!")});
}

void TestGeraCodigoBarra::labelSheetLayout()
{
    auto w = openWindow();
    typeNumber(*w, QStringLiteral("789123456789"));
    click(*w, "BtnGerar");
    PreviewRecorder recorder(m_f->ctx);
    click(*w, "BtnImprimir");
    QCOMPARE(recorder.count(), 1);
    const Document &doc = recorder.last();
    // One A4 page, 210 by 297 mm, titled as an EAN-13 label sheet.
    QCOMPARE(doc.title, QStringLiteral("Quilon Etiquetas EAN13"));
    QCOMPARE(doc.pageCount(), 1);
    QCOMPARE(doc.paperSize(), QSizeF(210, 297));

    // The label table, measured from the label band: 10 mm margin, then a 5.03 mm band.
    const double tops[12] = {4.23,   25.40,  46.57,  69.85,  93.13,  114.30,
                             135.47, 156.63, 177.80, 198.97, 222.25, 243.42};
    // Column offsets in mm; column 2 moves from row 4 onward and column 4 differs on row 0, so the
    // table is not a uniform grid.
    auto left = [](int row, int col) {
        const double l[6] = {
            4.23, 35.98, row < 4 ? 67.73 : 69.85, 99.48, row == 0 ? 129.12 : 131.23, 160.87};
        return l[col];
    };
    // Every barcode item on the page must carry the same code and a valid symbol.
    int barcodes = 0;
    for (const DocItem &it : doc.pages[0].items)
        if (it.kind == DocItem::Barcode) {
            ++barcodes;
            QCOMPARE(it.text, QStringLiteral("7891234567895"));
            QVERIFY(it.symbol && it.symbol->isValid());
            QCOMPARE(it.symbol->code, QStringLiteral("7891234567895"));
        }
    // 72 labels, which is 12 rows of 6 columns.
    QCOMPARE(barcodes, 72);
    for (int r = 0; r < 12; ++r)
        for (int c = 0; c < 6; ++c) {
            // Names number the labels row by row from 1 with two digits: row 11, column 5 gives
            // Etiqueta72.
            const QString name = QStringLiteral("Etiqueta%1").arg(r * 6 + c + 1, 2, 10, QChar('0'));
            const auto items = doc.find(name);
            QCOMPARE(items.size(), 1);
            // The label's box is 25.4 mm wide; the bars fill it but for the 11-module left
            // quiet zone, where the leading digit prints.
            const QRectF rect = items.first()->rect;
            // The 11 quiet modules out of 106 (95 bar modules plus 11) take 25.4·11/106 ≈ 2.64 mm,
            // so the bars are about 22.76 mm wide.
            const double quiet = 25.4 * 11 / (95 + 11);
            QVERIFY2(qAbs(rect.left() - (10 + left(r, c) + quiet)) < 0.1, qPrintable(name));
            QVERIFY2(qAbs(rect.top() - (10 + 5.03 + tops[r])) < 0.1, qPrintable(name));
            QVERIFY(qAbs(rect.width() - (25.4 - quiet)) < 0.1);
            QVERIFY(qAbs(rect.height() - 15.875) < 0.1);
        }
}

// Every label keeps its ink (bars, digits, the leading digit left of the bars, the symbology
// name) inside its own box of the label table: nothing spills towards the next label or
// off the sheet's margin.
void TestGeraCodigoBarra::labelInkStaysInsideItsLabel()
{
    auto w = openWindow();
    typeNumber(*w, QStringLiteral("789123456789"));
    click(*w, "BtnGerar");
    PreviewRecorder recorder(m_f->ctx);
    click(*w, "BtnImprimir");
    QCOMPARE(recorder.count(), 1);
    const DocPage &page = recorder.last().pages.first();

    const double tops[12] = {4.23,   25.40,  46.57,  69.85,  93.13,  114.30,
                             135.47, 156.63, 177.80, 198.97, 222.25, 243.42};
    auto left = [](int row, int col) {
        const double l[6] = {
            4.23, 35.98, row < 4 ? 67.73 : 69.85, 99.48, row == 0 ? 129.12 : 131.23, 160.87};
        return l[col];
    };
    // Each label's items painted alone, as the printer paints them, at 20 pixels per mm
    // with 5 mm of paper around the label.
    const double pxPerMm = 20;
    const double around = 5;
    const double pixel = 1 / pxPerMm;
    // Only the outer columns 0 and 5 are rendered, since they lie next to the sheet's side
    // margins.
    for (int r = 0; r < 12; ++r)
        for (int c : {0, 5}) {
            const QString name = QStringLiteral("Etiqueta%1").arg(r * 6 + c + 1, 2, 10, QChar('0'));
            // The label box in page mm: 10 mm margin plus the 5.03 mm band plus the table offsets.
            const QRectF label(10 + left(r, c), 10 + 5.03 + tops[r], 25.4, 15.875);
            // One pixel (0.05 mm) of tolerance on each side absorbs rounding during rasterisation.
            const QRectF inside = label.adjusted(-pixel, -pixel, pixel, pixel); // rounding
            // A page that holds only this label's item, so ink from neighbouring labels cannot
            // enter the image.
            DocPage alone;
            for (const DocItem &it : page.items)
                if (it.name == name)
                    alone.items << it;
            QCOMPARE(alone.items.size(), 1);
            const DocItem &symbol = alone.items.first();
            QVERIFY2(inside.contains(symbol.rect), qPrintable(name));
            for (const QRectF &bar : symbol.symbol->bars)
                QVERIFY2(inside.contains(bar.translated(symbol.rect.topLeft())), qPrintable(name));

            const QRectF area = label.adjusted(-around, -around, around, around);
            // 35.4 by 25.875 mm at 20 px/mm gives about 708 by 518 pixels after toSize rounding.
            QImage image((area.size() * pxPerMm).toSize(), QImage::Format_RGB32);
            image.fill(Qt::white);
            {
                QPainter p(&image);
                // The negative offset moves the area's top-left corner to pixel (0,0).
                ReportPainter::paintPage(p, alone, pxPerMm, -area.topLeft() * pxPerMm);
            }
            // Starts as an empty box (min above max, max at -1) so the first dark pixel sets all
            // four edges.
            int x0 = image.width(), y0 = image.height(), x1 = -1, y1 = -1;
            for (int y = 0; y < image.height(); ++y) {
                const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
                for (int x = 0; x < image.width(); ++x)
                    if (qGray(line[x]) < 200) {
                        x0 = std::min(x0, x);
                        x1 = std::max(x1, x);
                        y0 = std::min(y0, y);
                        y1 = std::max(y1, y);
                    }
            }
            QVERIFY2(x1 >= 0, qPrintable(name)); // something was painted
            // The pixel box converted back to page mm with the same 0.05 mm pixel size.
            const QRectF ink(area.left() + x0 * pixel, area.top() + y0 * pixel,
                             (x1 - x0 + 1) * pixel, (y1 - y0 + 1) * pixel);
            QVERIFY2(inside.contains(ink),
                     qPrintable(QStringLiteral("%1: tinta de %2 a %3 mm, etiqueta de %4 a %5 mm")
                                    .arg(name)
                                    .arg(ink.left(), 0, 'f', 2)
                                    .arg(ink.right(), 0, 'f', 2)
                                    .arg(label.left(), 0, 'f', 2)
                                    .arg(label.right(), 0, 'f', 2)));
            // The symbol uses its box: not a token drawn in a corner.
            QVERIFY2(ink.width() > 0.8 * label.width(), qPrintable(name));
        }
}

// Prints the sheet to PDF, rasterises it and reads every symbol back with a real reader.
void TestGeraCodigoBarra::labelSheetReadsBackWithABarcodeReader()
{
    // Both tools are external programs looked up on PATH; if either is missing the test fails
    // instead of skipping.
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    const QString zbarimg = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    if (pdftoppm.isEmpty() || zbarimg.isEmpty())
        QFAIL("pdftoppm (poppler-utils) e zbarimg (zbar-tools) são necessários para este teste; "
              "instale-os com 'make deps'.");

    auto w = openWindow();
    // 002147483647 gives the weighted sum 104, so the code read back must be 0021474836476.
    typeNumber(*w, QStringLiteral("2147483647"));
    click(*w, "BtnGerar");
    const QString code = field(*w, "Edit1Barra");
    QCOMPARE(code.size(), 13);
    PreviewRecorder recorder(m_f->ctx);
    click(*w, "BtnImprimir");
    QCOMPARE(recorder.count(), 1);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("etiquetas.pdf"));
    // The PDF is written by the preview window from the recorded document, the same way the
    // operator would save it.
    PreviewWindow preview(recorder.last(), m_f->dialogs);
    QString error;
    QVERIFY2(preview.savePdf(pdf, &error), qPrintable(error));

    // 300 dpi PNG output; pdftoppm adds a page suffix to the "pagina" prefix, hence the wildcard
    // match below.
    QProcess raster;
    raster.start(pdftoppm, {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                            pdf, dir.filePath(QStringLiteral("pagina"))});
    QVERIFY(raster.waitForFinished(120000));
    QCOMPARE(raster.exitCode(), 0);
    const QStringList pngs = QDir(dir.path()).entryList({QStringLiteral("pagina*.png")});
    QCOMPARE(pngs.size(), 1);

    // zbar reports identical symbols of one image once, so every label is cut out of the
    // page (with white space around it for the quiet zones) and read from its own file.
    QImage page(dir.filePath(pngs[0]));
    QVERIFY(!page.isNull());
    // 300 dpi is about 11.81 pixels per mm, used to convert item rects in mm into page pixels.
    const double pxPerMm = 300 / 25.4;
    QStringList files;
    for (const DocItem *it : labelItems(recorder.last())) {
        // 2 mm added left and right and 1 mm above and below, so the leading digit and the edge
        // bars are not cut off.
        const QRectF mm = it->rect.adjusted(-2, -1, 2, 1);
        const QImage cut = page.copy(QRectF(mm.topLeft() * pxPerMm, mm.size() * pxPerMm).toRect());
        // 60 pixels of white on every side (about 5 mm at 300 dpi) give the reader the quiet zone
        // it needs.
        QImage padded(cut.size() + QSize(120, 120), QImage::Format_RGB32);
        padded.fill(Qt::white);
        QPainter(&padded).drawImage(60, 60, cut);
        files << dir.filePath(QStringLiteral("%1.png").arg(it->name));
        QVERIFY(padded.save(files.last()));
    }
    QCOMPARE(files.size(), 72);

    // One file per label, so each of the 72 symbols produces its own output line.
    QProcess reader;
    reader.start(zbarimg, QStringList{QStringLiteral("--raw"), QStringLiteral("-q")} + files);
    QVERIFY(reader.waitForFinished(120000));
    const QStringList lines =
        QString::fromLatin1(reader.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // Every label must decode to exactly the code shown in the window, with no misses and no extra
    // lines.
    QCOMPARE(lines.size(), 72);
    for (const QString &l : lines)
        QCOMPARE(l.trimmed(), code);
}

// From the keyboard alone: Tab to the number, the number and Enter ("Gerar" is the default
// button), Tab to the label sheet and Space, Esc to leave.
void TestGeraCodigoBarra::keyboardOnly()
{
    PreviewRecorder recorder(m_f->ctx);
    // The recorder is created before the window so the print triggered by Space is captured.
    TFGeraCodigoBarra w(m_f->ctx);
    QVERIFY(Gui::showActive(w));
    // The focus starts on the page's tab; the number box is next.
    QCOMPARE(Gui::focusedName(), QStringLiteral("qt_tabwidget_tabbar"));
    Gui::key(Qt::Key_Tab);
    QCOMPARE(Gui::focusedName(), QStringLiteral("Edit1BarraGerar"));
    Gui::typeText(QStringLiteral("789123456789"));
    Gui::key(Qt::Key_Return);
    QCOMPARE(field(w, "EditDigito"), QStringLiteral("5"));
    QCOMPARE(field(w, "Edit1Barra"), QStringLiteral("7891234567895"));
    QVERIFY(resultsShown(w));
    // At most six Tabs to reach the print button, so a broken tab order fails here rather than
    // looping.
    for (int i = 0; i < 6 && Gui::focusedName() != QLatin1String("BtnImprimir"); ++i)
        Gui::key(Qt::Key_Tab);
    QCOMPARE(Gui::focusedName(), QStringLiteral("BtnImprimir"));
    Gui::key(Qt::Key_Space);
    QCOMPARE(recorder.count(), 1);
    QCOMPARE(recorder.last().texts(QStringLiteral("Etiqueta01")),
             QStringList{QStringLiteral("7891234567895")});
    // Esc closes the window, and closing clears the number just as w->close() does.
    Gui::key(Qt::Key_Escape);
    QVERIFY(!w.isVisible());
    QCOMPARE(field(w, "Edit1BarraGerar"), QString());
    // The fixture must report nothing from semSurpresas; surpresas() supplies the failure text.
    QVERIFY2(m_f->semSurpresas(), qPrintable(m_f->surpresas()));
}

QTEST_MAIN(TestGeraCodigoBarra)
#include "test_geracodigobarra.moc"

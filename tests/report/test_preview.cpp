/*
 * Tests the report preview window and the ways out of it: PDF and XLSX export, the save and print
 * actions, paging and zoom, and whether Report::preview reaches a modal window or a
 * PreviewRecorder set on the context. Every case lays out the same 150-product list, built by
 * buildList over one query that initTestCase opens. Each PreviewWindow gets the fixture's scripted
 * dialogs, so message and file boxes are recorded and never shown. Exported files are checked with
 * the poppler tools pdfinfo and pdftoppm, and XLSX members are read back with the small zip reader
 * below. After each case, cleanup fails it unless the fixture's semSurpresas() check passes.
 */
#include "PreviewWindow.h"
#include "Query.h"
#include "Report.h"
#include "ReportPreviewer.h"
#include "WindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <zlib.h>

namespace
{

// Reads one member of a zip file (stored or deflated), enough to look inside an XLSX.
QByteArray zipMember(const QString &zipPath, const QString &member)
{
    // A missing or unreadable file gives an empty result, which callers cannot tell apart from an
    // empty member.
    QFile f(zipPath);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray z = f.readAll();
    // Zip integers are little-endian: u16 joins two bytes with the low byte first, and u32 joins
    // two u16 halves. For example, the bytes 0x34 0x12 read as 0x1234.
    auto u16 = [&](qsizetype at) { return quint16(uchar(z[at]) | uchar(z[at + 1]) << 8); };
    auto u32 = [&](qsizetype at) { return quint32(u16(at)) | quint32(u16(at + 2)) << 16; };
    // The end-of-central-directory record comes after all members, so it is searched for from the
    // back of the archive.
    const qsizetype end = z.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (end < 0)
        return {};
    // In that record, offset 16 holds where the central directory starts and offset 10 holds the
    // total number of entries, which bounds the loop.
    qsizetype at = u32(end + 16);
    for (int i = 0; i < u16(end + 10); ++i) {
        // Central-directory header fields: the method is at 10 (0 means stored, anything else is
        // treated as deflate), the sizes are at 20 and 24, the name, extra and comment lengths are
        // at 28, 30 and 32, and the local header offset is at 42. The name follows the 46-byte
        // fixed part.
        const int method = u16(at + 10);
        const quint32 csize = u32(at + 20), usize = u32(at + 24);
        const int nlen = u16(at + 28), xlen = u16(at + 30), clen = u16(at + 32);
        const QString name = QString::fromUtf8(z.mid(at + 46, nlen));
        const qsizetype local = u32(at + 42);
        // The cursor moves past this header before the name check, so an entry that does not match
        // still leads to the next one.
        at += 46 + nlen + xlen + clen;
        if (name != member)
            continue;
        // Member data starts after the 30-byte local header plus that header's own name and extra
        // lengths, which are read there because they may differ from the central copy.
        const qsizetype data = local + 30 + u16(local + 26) + u16(local + 28);
        const QByteArray raw = z.mid(data, csize);
        if (method == 0)
            return raw;
        // The output buffer is sized from the recorded uncompressed size, so the single inflate
        // call with Z_FINISH has to produce all of it.
        QByteArray out(int(usize), '\0');
        z_stream s{};
        // Negative window bits select raw deflate with no zlib header, which is the form zip
        // members store.
        inflateInit2(&s, -MAX_WBITS);
        s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(raw.constData()));
        s.avail_in = uInt(raw.size());
        s.next_out = reinterpret_cast<Bytef *>(out.data());
        s.avail_out = uInt(out.size());
        const int rc = inflate(&s, Z_FINISH);
        inflateEnd(&s);
        // Anything short of a complete stream, such as a wrong size or corrupt data, yields an
        // empty array.
        return rc == Z_STREAM_END ? out : QByteArray();
    }
    // No entry had the requested name.
    return {};
}

// Runs a tool, waits at most 60 seconds and returns its standard output as UTF-8. Standard error
// is not read, so a failing tool only shows up as missing text in the caller's check.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class TestPreview : public QObject
{
    Q_OBJECT

    // One store of products for every case; the boxes are checked after each.
    WindowFixture m_f;
    // Opened once in initTestCase and shared by every report. Report::setDataSet receives the raw
    // pointer, so the query must outlive each case's reports.
    std::unique_ptr<Query> m_query;
    // Holds every exported file. Each case writes under names of its own.
    QTemporaryDir m_dir;

    // A list of 150 products: three A4 pages, with a code, a name, a price and a date.
    void buildList(Report &r)
    {
        // The report title reaches the PDF metadata and the workbook that the export tests
        // inspect.
        r.setTitle(QStringLiteral("Lista de Preços"));
        r.setDataSet(m_query.get());
        ReportBand &t = r.addBand(BandType::Title, 12);
        t.addText(QStringLiteral("Titulo"), QStringLiteral("Lista de Preços")).bold().pt(14);
        ReportBand &h = r.addBand(BandType::ColumnHeader, 6);
        h.addText(QStringLiteral("h1"), QStringLiteral("Codigo")).at(0, 0).bold();
        h.addText(QStringLiteral("h2"), QStringLiteral("Produto")).at(35, 0).bold();
        h.addText(QStringLiteral("h3"), QStringLiteral("Data")).at(120, 0).bold();
        h.addText(QStringLiteral("h4"), QStringLiteral("Preço"))
            .geometry(160, 0, 30)
            .right()
            .bold();
        // The detail line is 5 mm tall. The x positions 0, 35, 120 and 160 mm put each field under
        // its heading in the column-header band.
        ReportBand &d = r.addBand(BandType::Detail, 5);
        d.addField(QStringLiteral("Codigo"), QStringLiteral("Codigo"))
            .geometry(0, 0, 32)
            .mask(QStringLiteral("0000000000000"));
        d.addField(QStringLiteral("Produto"), QStringLiteral("Produto")).geometry(35, 0, 80);
        d.addField(QStringLiteral("Data"), QStringLiteral("Data")).geometry(120, 0, 25);
        // The price is right-aligned in a 30 mm slot that ends at 190 mm.
        // pdfShowsTheItemsWhereLaidOut depends on that alignment.
        d.addField(QStringLiteral("Preco"), QStringLiteral("VrVenda"))
            .geometry(160, 0, 30)
            .right()
            .mask(QStringLiteral("###,##0.00"));
        // A 190 by 5 mm frame around every detail line; the pixel test looks for its top edge.
        d.addBox(QStringLiteral("Moldura"), 0, 0, 190, 5);
        r.addBand(BandType::PageFooter, 6)
            .addPageNumber(QStringLiteral("Pagina"), QStringLiteral("Pagina "));
    }
    // Lays out at the fixture clock's time so the result repeats from run to run.
    Document listDocument()
    {
        Report r;
        buildList(r);
        return r.layout(m_f.clock.now());
    }
    static QString tool(const char *name)
    {
        // qFatal stops the whole test run, not just one case, when the poppler tool is not on the
        // path.
        const QString path = QStandardPaths::findExecutable(QLatin1String(name));
        if (path.isEmpty())
            qFatal("%s (poppler-utils) é necessário para este teste", name);
        return path;
    }
    static QAction *action(PreviewWindow &w, const char *name)
    {
        // Actions are found by object name, so renaming one in PreviewWindow makes these tests
        // stop with a fatal message.
        QAction *a = w.findChild<QAction *>(QLatin1String(name));
        if (!a)
            qFatal("ação %s não encontrada", name);
        return a;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Codes run from 7890000000001 to 7890000000150, and prices rise by 0.25 per product.
        // Product 1 costs 1000.25 and product 150 costs 1037.5, which are the values the XLSX test
        // looks for.
        for (int i = 1; i <= 150; ++i)
            m_f.store.insert(QStringLiteral("TbProduto"),
                             {{"Codigo", 7890000000000.0 + i},
                              {"Produto", QStringLiteral("PRODUTO %1").arg(i)},
                              {"Data", QDate(2026, 1, 1).addDays(i)},
                              {"VrVenda", 1000.0 + i / 4.0}});
        // Ordering by Codigo fixes the row order, so the first and last products land where the
        // tests expect them.
        m_query = std::make_unique<Query>(
            m_f.store.db(),
            QStringLiteral("select Codigo, Produto, Data, VrVenda from tbproduto order by Codigo"));
        m_query->open();
    }
    // Resets the scripted dialogs so the box counts in each case start from nothing.
    void init() { m_f.dialogs.reset(); }
    // When semSurpresas() is false, the case fails and surpresas() supplies the message.
    void cleanup() { QVERIFY2(m_f.semSurpresas(), qPrintable(m_f.surpresas())); }

    void pdfHasPagesTitleAndPaper_data();
    void pdfHasPagesTitleAndPaper();
    void pdfShowsTheItemsWhereLaidOut();
    void spreadsheetHoldsTheDetailRows();
    void saveButtonGoesThroughTheFileDialog();
    void printing();
    void pagingAndZoom();
    void previewIsModalAndMaximisedWhenAsked();
    void previewGoesToItsOwnContext();
    void layoutErrorsShowTheErrorBox();
};

// Each row names a paper choice and the page size pdfinfo should print for it.
void TestPreview::pdfHasPagesTitleAndPaper_data()
{
    QTest::addColumn<QString>("paper");
    QTest::addColumn<QString>("size"); // pdfinfo: whole points
    QTest::newRow("A4") << "a4"
                        << "595 x 842 pts";
    QTest::newRow("A4 landscape") << "a4l"
                                  << "842 x 595 pts";
    // At 72/25.4 points per mm, the custom 69.6 by 184.4 mm page is about 197.3 by 522.7 points,
    // given here in whole points as 197 x 523.
    QTest::newRow("narrow receipt") << "custom"
                                    << "197 x 523 pts";
}

void TestPreview::pdfHasPagesTitleAndPaper()
{
    QFETCH(QString, paper);
    QFETCH(QString, size);
    Report r;
    buildList(r);
    // Any paper string other than a4 and a4l falls through to the custom receipt size.
    r.setPage(paper == QLatin1String("a4")    ? PageSetup::a4()
              : paper == QLatin1String("a4l") ? PageSetup::a4(true)
                                              : PageSetup::custom(69.6, 184.4));
    PreviewWindow w(r.layout(m_f.clock.now()), m_f.dialogs);
    const QString pdf = m_dir.filePath(paper + QStringLiteral(".pdf"));
    QString error;
    // savePdf reports failure through the error string, which becomes the failure message.
    QVERIFY2(w.savePdf(pdf, &error), qPrintable(error));
    const QString info = run(tool("pdfinfo"), {pdf});
    // The expected page count comes from the laid-out document, so it follows the paper size.
    // pdfinfo pads its labels to a fixed column, which is why the spaces are there.
    QVERIFY2(info.contains(QStringLiteral("Pages:           %1").arg(w.document().pageCount())),
             qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("Title:           Lista de Preços")), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("Page size:       ") + size), qPrintable(info));
}

// The painter draws each item at its place: dark pixels inside a text's rectangle and
// along a box's edges, none in the empty margin.
void TestPreview::pdfShowsTheItemsWhereLaidOut()
{
    // The document is kept so its item rectangles, in mm, can be compared with the rendered
    // pixels.
    const Document doc = listDocument();
    PreviewWindow w(doc, m_f.dialogs);
    const QString pdf = m_dir.filePath(QStringLiteral("pixels.pdf"));
    QVERIFY(w.savePdf(pdf));
    // Renders only page 1, at 100 dpi. pdftoppm names the file from the prefix plus the page
    // number, giving pix-1.png.
    run(tool("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"),
                           QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                           QStringLiteral("1"), pdf, m_dir.filePath(QStringLiteral("pix"))});
    QImage page(m_dir.filePath(QStringLiteral("pix-1.png")));
    QVERIFY(!page.isNull());
    // Pixels per mm at 100 dpi is about 3.94, so a 10 mm rectangle spans roughly 39 pixels.
    const double px = 100 / 25.4;
    // Counts the pixels darker than mid-grey inside a rectangle given in mm. Points outside the
    // image are skipped, so a rectangle off the page counts zero instead of failing.
    auto darkIn = [&](const QRectF &mm) {
        int dark = 0;
        const QRect r(QRectF(mm.topLeft() * px, mm.size() * px).toRect());
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (page.valid(x, y) && qGray(page.pixel(x, y)) < 128)
                    ++dark;
        return dark;
    };
    const DocItem *title = doc.pages[0].first(QStringLiteral("Titulo"));
    QVERIFY(darkIn(title->rect) > 20);
    const DocItem *box = doc.pages[0].first(QStringLiteral("Moldura"));
    // A 0.6 mm strip centred on the frame's top edge, 100 mm long and starting 20 mm in, must
    // cross the drawn line.
    QVERIFY(darkIn(QRectF(box->rect.left() + 20, box->rect.top() - 0.3, 100, 0.6)) > 100);
    // The strip from 1 to 9 mm lies inside the page's left margin, where nothing is laid out.
    QCOMPARE(darkIn(QRectF(1, 1, 8, 280)), 0); // left margin
    // A right-aligned price ends at its right edge.
    const DocItem *price = doc.pages[0].first(QStringLiteral("Preco"));
    // The last 3 mm of the price rectangle must hold ink while its first 8 mm stay blank. That
    // holds only if the short text is pushed to the right edge.
    QVERIFY(darkIn(QRectF(price->rect.right() - 3, price->rect.top(), 3, 4)) > 0);
    QCOMPARE(darkIn(QRectF(price->rect.left(), price->rect.top() + 0.5, 8, 3.5)), 0);
}

void TestPreview::spreadsheetHoldsTheDetailRows()
{
    // The layout's sheet data, not the painted pages, is what feeds the workbook.
    PreviewWindow w(listDocument(), m_f.dialogs);
    const QString xlsx = m_dir.filePath(QStringLiteral("lista.xlsx"));
    QString error;
    QVERIFY2(w.saveXlsx(xlsx, &error), qPrintable(error));
    // sharedStrings.xml holds the text cells, while sheet1.xml holds the rows and the numeric
    // values inline.
    const QString strings =
        QString::fromUtf8(zipMember(xlsx, QStringLiteral("xl/sharedStrings.xml")));
    const QString sheet =
        QString::fromUtf8(zipMember(xlsx, QStringLiteral("xl/worksheets/sheet1.xml")));
    QVERIFY(!sheet.isEmpty());
    for (const char *t :
         {"Codigo", "Produto", "Data", "Preço", "PRODUTO 1", "PRODUTO 150", "7890000000001"})
        QVERIFY2(strings.contains(QString::fromUtf8(t)), t);
    // A heading row and one row per product; prices as numbers.
    QCOMPARE(sheet.count(QStringLiteral("<row ")), 151);
    // 1000.25 is product 1 and 1037.5 is product 150. Both are stored as numbers rather than as
    // masked text.
    QVERIFY(sheet.contains(QStringLiteral("<v>1000.25</v>")));
    QVERIFY(sheet.contains(QStringLiteral("<v>1037.5</v>")));
    // The workbook names the report's sheet.
    const QString book = QString::fromUtf8(zipMember(xlsx, QStringLiteral("xl/workbook.xml")));
    QVERIFY(book.contains(QStringLiteral("Lista de Preços")));
}

void TestPreview::saveButtonGoesThroughTheFileDialog()
{
    PreviewWindow w(listDocument(), m_f.dialogs);
    const QString base = m_dir.filePath(QStringLiteral("salvo"));
    // Queues the path that the scripted file dialog returns on the next save.
    m_f.dialogs.answer(base);
    action(w, "btnSalvar")->trigger();
    QVERIFY(QFile::exists(base + QStringLiteral(".pdf"))); // PDF unless a sheet is asked

    m_f.dialogs.answer(base + QStringLiteral(".xlsx"));
    action(w, "btnSalvar")->trigger();
    QFile x(base + QStringLiteral(".xlsx"));
    QVERIFY(x.open(QIODevice::ReadOnly));
    // An XLSX file is a zip archive, so its first two bytes start the local header signature.
    QCOMPARE(x.read(2), QByteArray("PK"));

    // An empty answer stands for a cancelled dialog. Saving must then write nothing and show no
    // further box.
    m_f.dialogs.answer(QString()); // cancelled
    action(w, "btnSalvar")->trigger();
    QCOMPARE(m_f.dialogs.boxes().size(), 3); // only the three file dialogs

    // The folder does not exist, so writing fails, and the window must report this in a message
    // box that names the path.
    m_f.dialogs.answer(m_dir.filePath(QStringLiteral("nao/existe/x.pdf")));
    action(w, "btnSalvar")->trigger();
    QCOMPARE(m_f.dialogs.boxes().last().function, QStringLiteral("message"));
    QVERIFY(m_f.dialogs.lastText().contains(QStringLiteral("nao/existe/x.pdf")));
}

void TestPreview::printing()
{
    PreviewWindow w(listDocument(), m_f.dialogs);
    int chosen = 0;
    QString output;
    // Replaces the print dialog. It counts calls and sends the printer to a PDF file whose path
    // the test changes between steps.
    w.choosePrinter = [&](QPrinter &p) {
        ++chosen;
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(output);
        return true;
    };

    // No printer installed: a message, no print dialog.
    w.printerNames = [] { return QStringList(); };
    // printerNames replaces the list of installed printers. When it returns none, the window stops
    // before calling choosePrinter.
    action(w, "btnImprimir")->trigger();
    QCOMPARE(chosen, 0);
    QCOMPARE(m_f.dialogs.texts(), QStringList{QStringLiteral("Nenhuma impressora instalada.")});

    // A printer that refuses the job.
    w.printerNames = [] { return QStringList{QStringLiteral("Balcao")}; };
    // A file in a missing folder makes the printer fail, which the window must report as a refused
    // job.
    output = m_dir.filePath(QStringLiteral("nao/existe/job.pdf"));
    action(w, "btnImprimir")->trigger();
    QCOMPARE(chosen, 1);
    QCOMPARE(m_f.dialogs.lastText(),
             QStringLiteral("A impressora recusou o trabalho de impressão."));

    // A printer that takes it: every page, the job named after the report.
    m_f.dialogs.clear();
    output = m_dir.filePath(QStringLiteral("job.pdf"));
    action(w, "btnImprimir")->trigger();
    QVERIFY(m_f.dialogs.boxes().isEmpty());
    const QString info = run(tool("pdfinfo"), {output});
    QVERIFY2(info.contains(QStringLiteral("Title:           Lista de Preços")), qPrintable(info));
    // The printed PDF has as many pages as the document, so every page was sent.
    QVERIFY(info.contains(QStringLiteral("Pages:           %1").arg(w.document().pageCount())));
}

void TestPreview::pagingAndZoom()
{
    PreviewWindow w(listDocument(), m_f.dialogs);
    // Showing the window gives the scroll area a real size, which the fit zoom modes need.
    w.resize(800, 600);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QLabel *label = w.findChild<QLabel *>(QStringLiteral("lblPagina"));
    const int n = w.document().pageCount();
    QVERIFY(n >= 3);
    QCOMPARE(label->text(), QStringLiteral("Página 1 de %1").arg(n));
    action(w, "btnProxima")->trigger();
    QCOMPARE(w.currentPage(), 1);
    QCOMPARE(label->text(), QStringLiteral("Página 2 de %1").arg(n));
    action(w, "btnUltima")->trigger();
    // btnUltima goes to the last page, and PageDown there must stay put, so paging is clamped at
    // the end.
    QTest::keyClick(&w, Qt::Key_PageDown);
    QCOMPARE(w.currentPage(), n - 1);
    QTest::keyClick(&w, Qt::Key_PageUp);
    QCOMPARE(w.currentPage(), n - 2);
    action(w, "btnPrimeira")->trigger();
    QCOMPARE(w.currentPage(), 0);

    // The zoom checks treat this widget's size as the space a page must fit into.
    QWidget *viewport = w.findChild<QWidget *>(QStringLiteral("scrollPaginas"));
    QVERIFY(viewport);
    // Pixels per mm come from the window's logical DPI; at 96 dpi that is about 3.78.
    const double mmPx = w.logicalDpiX() / 25.4;
    w.setZoom(PreviewOptions::Zoom::Percent, 100);
    QCOMPARE(w.zoomFactor(), 1.0);
    w.setZoom(PreviewOptions::Zoom::FitWidth);
    // A4 is 210 mm wide. Fit-width must not overflow the viewport, yet it must fill at least 85%
    // of it.
    const double widthPx = 210 * mmPx * w.zoomFactor();
    QVERIFY(widthPx <= viewport->width());
    QVERIFY(widthPx >= viewport->width() * 0.85);
    w.setZoom(PreviewOptions::Zoom::FitPage);
    // Fit-page must fit the 297 mm A4 height inside the viewport.
    QVERIFY(297 * mmPx * w.zoomFactor() <= viewport->height());
}

void TestPreview::previewIsModalAndMaximisedWhenAsked()
{
    Report r;
    buildList(r);
    {
        // A recorder takes the preview instead of the window.
        PreviewRecorder recorder(m_f.ctx);
        PreviewOptions o;
        o.maximized = true;
        r.preview(m_f.ctx, nullptr, o);
        // With a recorder set, preview() records exactly one preview, carrying the options and the
        // laid-out document, and opens no window.
        QCOMPARE(recorder.count(), 1);
        QVERIFY(recorder.previews().first().options.maximized);
        QCOMPARE(recorder.last().title, QStringLiteral("Lista de Preços"));
        // One Codigo text per product shows that the whole list was laid out.
        QCOMPARE(recorder.last().texts(QStringLiteral("Codigo")).size(), 150);
    }
    // Without one, the modal window opens and preview() returns once it is closed.
    bool sawWindow = false, maximised = false;
    // preview() blocks in the modal window's event loop, so this zero-delay timer runs inside that
    // loop, inspects the window and closes it. Without the close, preview() would never return.
    QTimer::singleShot(0, [&] {
        auto *w = qobject_cast<PreviewWindow *>(QApplication::activeModalWidget());
        sawWindow = w != nullptr;
        if (w) {
            // windowState is a flag set, so the maximised bit is tested on its own.
            maximised = w->windowState() & Qt::WindowMaximized;
            w->close();
        }
    });
    PreviewOptions o;
    o.maximized = true;
    r.preview(m_f.ctx, nullptr, o);
    QVERIFY(sawWindow);
    QVERIFY(maximised);
}

void TestPreview::previewGoesToItsOwnContext()
{
    Report r;
    buildList(r);
    ScriptedDialogs outrasCaixas;
    // A second context that shares the store, clock and session but has its own dialogs and no
    // previewer.
    AppContext outro{m_f.store.db(), outrasCaixas, m_f.clock, m_f.session, QString(), nullptr};
    PreviewRecorder deste(m_f.ctx);
    {
        // Recorders nest per context: each one takes over its context's previewer until it is
        // destroyed.
        PreviewRecorder doOutro(outro);
        PreviewRecorder porCima(m_f.ctx); // the last one set on a context takes its previews
        r.preview(outro);
        r.preview(m_f.ctx);
        r.preview(m_f.ctx);
        // One preview went to the other context and two went to the top recorder on m_f.ctx. The
        // recorder beneath it received nothing.
        QCOMPARE(doOutro.count(), 1);
        QCOMPARE(porCima.count(), 2);
        QCOMPARE(deste.count(), 0);
    }
    // Gone, each recorder gives its context back as it found it.
    QCOMPARE(m_f.ctx.previewer, &deste);
    QCOMPARE(outro.previewer, nullptr);
    // With deste back in place, the next preview lands there.
    r.preview(m_f.ctx);
    QCOMPARE(deste.count(), 1);
    QCOMPARE(deste.last().title, QStringLiteral("Lista de Preços"));
}

void TestPreview::layoutErrorsShowTheErrorBox()
{
    Report r(QStringLiteral("Erro"));
    r.setDataSet(m_query.get());
    // NaoExiste is not a column of the query, so layout fails before anything reaches the
    // previewer.
    r.addBand(BandType::Detail, 5).addField(QStringLiteral("X"), QStringLiteral("NaoExiste"));
    PreviewRecorder recorder(m_f.ctx);
    r.preview(m_f.ctx);
    QCOMPARE(recorder.count(), 0);
    // The failure shows as exactly one error box, and its text names the missing field.
    QCOMPARE(m_f.dialogs.boxes().size(), 1);
    QCOMPARE(m_f.dialogs.boxes().first().function, QStringLiteral("error"));
    QVERIFY(m_f.dialogs.lastText().contains(QStringLiteral("NaoExiste")));
}

QTEST_MAIN(TestPreview)
#include "test_preview.moc"

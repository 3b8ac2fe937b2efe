/*
 * Shows a laid-out Document one page at a time inside a scroll area, and prints or saves it. The
 * window owns its Document; the toolbar, keys and the zoom box all end in setPage or setZoom, and
 * each change funnels into updateView, which works out pixels per millimetre and resizes the
 * PageView that draws the page. Fit modes track the viewport through an event filter. Printing,
 * saving and their messages go through ReportPainter, XlsxExport and Dialogs, and printerNames and
 * choosePrinter can be swapped out.
 */
#include "PreviewWindow.h"

#include "Dialogs.h"
#include "ReportPainter.h"
#include "XlsxExport.h"

#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

// One page drawn at the preview's zoom, on white paper with a thin border.
class PageView : public QWidget
{
public:
    explicit PageView(QWidget *parent) : QWidget(parent) {}
    const DocPage *page = nullptr;
    QSizeF paperMm;
    double pxPerMm = 3;

    QSize paperPixels() const
    {
        // The +1 keeps the last partly covered pixel of the paper inside the size.
        return QSize(int(paperMm.width() * pxPerMm) + 1, int(paperMm.height() * pxPerMm) + 1);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Dark));
        const QSize s = paperPixels();
        // The view is at least as large as the viewport, so the paper is centred in whatever space
        // is visible.
        const QPoint origin((width() - s.width()) / 2, (height() - s.height()) / 2);
        p.fillRect(QRect(origin, s), Qt::white);
        p.setPen(Qt::black);
        // Shrunk by one pixel so that the right and bottom border lines fall inside the white
        // rectangle.
        p.drawRect(QRect(origin, s).adjusted(0, 0, -1, -1));
        // With no page (an empty document) only the blank paper is drawn.
        if (page)
            ReportPainter::paintPage(p, *page, pxPerMm, origin);
    }
};

PreviewWindow::PreviewWindow(Document doc, Dialogs &dialogs, QWidget *parent)
    : QDialog(parent), m_doc(std::move(doc)), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("PreviewWindow"));
    setWindowTitle(m_doc.title.isEmpty() ? QStringLiteral("Visualização")
                                         : QStringLiteral("Visualização - ") + m_doc.title);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    resize(900, 700);

    printerNames = [] { return QPrinterInfo::availablePrinterNames(); };
    choosePrinter = [this](QPrinter &printer) {
        QPrintDialog dialog(&printer, this);
        // The range is at least 1–1, so the dialog also opens for a document with no pages.
        dialog.setMinMax(1, std::max(1, m_doc.pageCount()));
        return dialog.exec() == QDialog::Accepted;
    };

    auto *bar = new QToolBar(this);
    // Creates a named toolbar action wired to a slot; the name lets code find the action by object
    // name.
    auto button = [&](const QString &name, const QString &text, auto slot) {
        QAction *a = bar->addAction(text);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    button(QStringLiteral("btnPrimeira"), QStringLiteral("|<"), [this] { setPage(0); });
    // setPage clamps, so stepping past either end just stays on the first or last page.
    button(QStringLiteral("btnAnterior"), QStringLiteral("<"), [this] { setPage(m_page - 1); });
    button(QStringLiteral("btnProxima"), QStringLiteral(">"), [this] { setPage(m_page + 1); });
    button(QStringLiteral("btnUltima"), QStringLiteral(">|"),
           [this] { setPage(m_doc.pageCount() - 1); });
    m_pageLabel = new QLabel(bar);
    m_pageLabel->setObjectName(QStringLiteral("lblPagina"));
    m_pageLabel->setContentsMargins(8, 0, 8, 0);
    bar->addWidget(m_pageLabel);
    m_zoomBox = new QComboBox(bar);
    m_zoomBox->setObjectName(QStringLiteral("cbZoom"));
    m_zoomBox->addItems({QStringLiteral("Largura da página"), QStringLiteral("Página inteira"),
                         QStringLiteral("50%"), QStringLiteral("75%"), QStringLiteral("100%"),
                         QStringLiteral("150%"), QStringLiteral("200%")});
    bar->addWidget(m_zoomBox);
    connect(m_zoomBox, &QComboBox::activated, this, [this](int i) {
        if (i == 0)
            setZoom(PreviewOptions::Zoom::FitWidth);
        else if (i == 1)
            setZoom(PreviewOptions::Zoom::FitPage);
        else
            setZoom(PreviewOptions::Zoom::Percent, m_zoomBox->itemText(i).chopped(1).toInt());
    });
    bar->addSeparator();
    button(QStringLiteral("btnImprimir"), QStringLiteral("Imprimir"), &PreviewWindow::printClick);
    button(QStringLiteral("btnSalvar"), QStringLiteral("Salvar"), &PreviewWindow::saveClick);
    button(QStringLiteral("btnFechar"), QStringLiteral("Fechar"), &QDialog::accept);

    m_view = new PageView(this);
    m_view->paperMm = m_doc.paperSize();
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scrollPaginas"));
    m_scroll->setWidget(m_view);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_scroll, 1);
    // Fitting follows the visible area, which is known only once the layout has run.
    m_scroll->viewport()->installEventFilter(this);
    updateView();
}

bool PreviewWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Only the fit modes depend on the viewport size. m_updating ignores the resizes that
    // updateView itself causes, which stops the work from repeating itself.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize &&
        m_zoom != PreviewOptions::Zoom::Percent && !m_updating)
        updateView();
    return QDialog::eventFilter(watched, event);
}

PreviewWindow::~PreviewWindow() = default;

void PreviewWindow::setOptions(const PreviewOptions &options)
{
    setZoom(options.zoom, options.percent);
}

void PreviewWindow::setPage(int index)
{
    // With no pages the range is 0–0, so the index is always 0.
    m_page = std::clamp(index, 0, std::max(0, m_doc.pageCount() - 1));
    updateView();
}

void PreviewWindow::setZoom(PreviewOptions::Zoom zoom, int percent)
{
    m_zoom = zoom;
    // The percent is clamped even in fit modes, where it is not used.
    m_percent = std::clamp(percent, 10, 800);
    const int index = zoom == PreviewOptions::Zoom::FitWidth ? 0
                      : zoom == PreviewOptions::Zoom::FitPage
                          ? 1
                          : m_zoomBox->findText(QString::number(m_percent) + '%');
    if (index >= 0)
        m_zoomBox->setCurrentIndex(index);
    updateView();
}

double PreviewWindow::zoomFactor() const
{
    // At 96 dpi this is about 3.78 px per mm.
    const double actual = logicalDpiX() / 25.4; // px per mm at 100%
    const QSizeF paper = m_doc.paperSize();
    // A 24 px margin keeps the fitted page off the viewport edges. A viewport 900 px wide with A4
    // (210 mm) gives 876 / 793.7 ≈ 1.10.
    const QSize area = m_scroll->viewport()->size() - QSize(24, 24);
    switch (m_zoom) {
    case PreviewOptions::Zoom::FitWidth:
        // The floor of 0.05 keeps the scale positive when the viewport is smaller than the margin.
        return std::max(0.05, area.width() / (paper.width() * actual));
    case PreviewOptions::Zoom::FitPage:
        return std::max(0.05, std::min(area.width() / (paper.width() * actual),
                                       area.height() / (paper.height() * actual)));
    case PreviewOptions::Zoom::Percent:
        break;
    }
    return m_percent / 100.0;
}

void PreviewWindow::updateView()
{
    // Resizing the page may show or hide scroll bars, which resizes the viewport again.
    const QScopedValueRollback<bool> guard(m_updating, true);
    const int n = m_doc.pageCount();
    m_pageLabel->setText(n == 0 ? QStringLiteral("Nenhuma página")
                                : QStringLiteral("Página %1 de %2").arg(m_page + 1).arg(n));
    // Points into m_doc.pages; it stays valid as long as m_doc is not changed.
    m_view->page = n > 0 ? &m_doc.pages[m_page] : nullptr;
    m_view->pxPerMm = zoomFactor() * logicalDpiX() / 25.4;
    const QSize s = m_view->paperPixels() + QSize(20, 20);
    const QSize area = m_scroll->viewport()->size();
    // The page view is never smaller than the viewport, so the dark surround fills it and the
    // paper stays centred; the extra 20 px leaves a margin around the paper.
    m_view->resize(std::max(s.width(), area.width()), std::max(s.height(), area.height()));
    m_view->update();
}

void PreviewWindow::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    // Also runs in Percent mode, where the view size still has to track the viewport.
    updateView();
}

void PreviewWindow::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_PageDown:
        setPage(m_page + 1);
        return;
    case Qt::Key_PageUp:
        setPage(m_page - 1);
        return;
    case Qt::Key_Home:
        // Home and End without Ctrl fall through to the dialog's default handling.
        if (e->modifiers() & Qt::ControlModifier) {
            setPage(0);
            return;
        }
        break;
    case Qt::Key_End:
        if (e->modifiers() & Qt::ControlModifier) {
            setPage(m_doc.pageCount() - 1);
            return;
        }
        break;
    default:
        break;
    }
    QDialog::keyPressEvent(e);
}

bool PreviewWindow::savePdf(const QString &path, QString *error) const
{
    return ReportPainter::savePdf(m_doc, path, error);
}

bool PreviewWindow::saveXlsx(const QString &path, QString *error) const
{
    return XlsxExport::write(m_doc, path, error);
}

bool PreviewWindow::print(QPrinter &printer)
{
    QString error;
    // On failure the reason is shown in a box here; callers only get false.
    if (!ReportPainter::print(m_doc, printer, &error)) {
        m_dialogs.message(error, QStringLiteral("Impressão"), Dialogs::Kind::Error, this);
        return false;
    }
    return true;
}

void PreviewWindow::printClick()
{
    // Without any installed printer no print dialog is opened.
    if (printerNames().isEmpty()) {
        m_dialogs.message(QStringLiteral("Nenhuma impressora instalada."),
                          QStringLiteral("Impressão"), Dialogs::Kind::Warning, this);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_doc.title);
    // The document's own page layout is set first, so the print dialog starts from it.
    printer.setPageLayout(ReportPainter::pageLayout(m_doc.page));
    if (!choosePrinter(printer))
        return;
    print(printer);
}

void PreviewWindow::saveClick()
{
    QString path =
        m_dialogs.saveFile(QStringLiteral("Salvar relatório"), QString(),
                           QStringLiteral("Arquivo PDF (*.pdf);;Planilha Excel (*.xlsx)"), this);
    if (path.isEmpty())
        return;
    // Only "xlsx" picks the spreadsheet. Any other name is saved as PDF, getting ".pdf" added
    // unless it already ends in it: "relatorio" becomes "relatorio.pdf" and "a.txt" becomes
    // "a.txt.pdf".
    const QString suffix = QFileInfo(path).suffix().toLower();
    QString error;
    bool ok;
    if (suffix == QLatin1String("xlsx")) {
        ok = saveXlsx(path, &error);
    } else {
        if (suffix != QLatin1String("pdf"))
            path += QStringLiteral(".pdf");
        ok = savePdf(path, &error);
    }
    // A cancelled dialog returns earlier; only a failed write reaches this message.
    if (!ok)
        m_dialogs.message(error, QStringLiteral("Salvar"), Dialogs::Kind::Error, this);
}

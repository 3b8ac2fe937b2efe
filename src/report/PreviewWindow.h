#pragma once

#include "Document.h"
#include "Report.h"

#include <QDialog>

#include <functional>

class Dialogs;
class QComboBox;
class QLabel;
class QPrinter;
class QScrollArea;
class QToolButton;
class PageView;

// The on-screen preview of a laid-out report: pages, zoom, printing and saving as PDF or
// spreadsheet. Shown modally; every box and file dialog goes through Dialogs.
class PreviewWindow : public QDialog
{
    Q_OBJECT
public:
    PreviewWindow(Document doc, Dialogs &dialogs, QWidget *parent = nullptr);
    ~PreviewWindow() override;

    const Document &document() const { return m_doc; }
    void setOptions(const PreviewOptions &options);

    int currentPage() const { return m_page; } // 0-based
    void setPage(int index);
    void setZoom(PreviewOptions::Zoom zoom, int percent = 100);
    double zoomFactor() const; // 1.0 = actual size on this screen

    // Saving without dialogs; on failure the reason goes to *error.
    bool savePdf(const QString &path, QString *error = nullptr) const;
    bool saveXlsx(const QString &path, QString *error = nullptr) const;
    // Prints on the given printer; a refused job is reported in a box. False on failure.
    bool print(QPrinter &printer);

    // Installed printers (replaceable in tests) and the printer choice (the system's
    // print dialog by default; false when the operator cancels).
    std::function<QStringList()> printerNames;
    std::function<bool(QPrinter &)> choosePrinter;

public Q_SLOTS:
    void printClick(); // "Imprimir": chooses a printer, then prints
    void saveClick();  // "Salvar": PDF or spreadsheet, by the chosen file name

protected:
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void updateView();
    Document m_doc;
    Dialogs &m_dialogs;
    int m_page = 0;
    PreviewOptions::Zoom m_zoom = PreviewOptions::Zoom::FitWidth;
    int m_percent = 100;
    bool m_updating = false;
    QScrollArea *m_scroll;
    PageView *m_view;
    QLabel *m_pageLabel;
    QComboBox *m_zoomBox;
};

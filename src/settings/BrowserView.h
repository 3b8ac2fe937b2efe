#pragma once

#include <QUrl>
#include <QWidget>

#include <functional>

// The lower part of the maps and tracking windows: shows the page at an address. The pages
// belong to outside services; nothing is read back from them.
class BrowserView : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

    virtual void load(const QUrl &url) = 0;
    // The last address asked for; empty before the first.
    virtual QUrl url() const = 0;

Q_SIGNALS:
    // ok is false when the page could not be reached (the view shows why).
    void loadFinished(bool ok);
};

// Makes the view a window shows, as a child of parent.
using BrowserFactory = std::function<BrowserView *(QWidget *parent)>;

// Opens an address outside the program; false when it could not.
using UrlOpener = std::function<bool(const QUrl &)>;

namespace EmbeddedBrowser
{

// Whether the program was built with the embedded browser (Qt WebEngine).
bool available();

// Before QApplication exists: the embedded browser shares OpenGL contexts, and Chromium
// refuses to start as root unless its sandbox is off.
void prepareProcess();

// The embedded browser where it was built; otherwise a view that hands the address to the
// desktop's browser.
BrowserFactory defaultFactory();

// The desktop's browser (QDesktopServices).
UrlOpener desktopOpener();

// Makes the view (with the default factory when none is given) and fills the area with it;
// the view is named "Navegador".
BrowserView *install(QWidget *area, const BrowserFactory &factory = {});

} // namespace EmbeddedBrowser

// Where there is no embedded browser: each address goes to the opener (the desktop's
// browser), and the view says where it went.
class ExternalBrowserView : public BrowserView
{
    Q_OBJECT
public:
    explicit ExternalBrowserView(UrlOpener opener, QWidget *parent = nullptr);

    void load(const QUrl &url) override;
    QUrl url() const override { return m_url; }
    // What the view shows.
    QString text() const;

private:
    UrlOpener m_opener;
    QUrl m_url;
    class QLabel *m_aviso;
};

/*
 * Chooses at build time between the embedded WebEngine view and ExternalBrowserView, which hands
 * each address to a UrlOpener and shows a note of the outcome. install is the entry point for
 * windows: it builds the view from the given factory, or from defaultFactory, and makes it fill
 * the area. prepareProcess has to run before QApplication is created, because the sharing
 * attribute it sets only takes effect then.
 */
#include "BrowserView.h"

#ifdef QUILON_WEBENGINE
#include "WebEngineBrowserView.h"
#endif

#include <QCoreApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QVBoxLayout>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace EmbeddedBrowser
{

bool available()
{
#ifdef QUILON_WEBENGINE
    return true;
#else
    return false;
#endif
}

void prepareProcess()
{
#ifdef QUILON_WEBENGINE
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
#ifdef Q_OS_UNIX
    // Chromium's sandbox cannot run as root; an explicit setting of the user is kept.
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
#endif
#endif
}

BrowserFactory defaultFactory()
{
#ifdef QUILON_WEBENGINE
    return [](QWidget *parent) -> BrowserView * { return new WebEngineBrowserView(parent); };
#else
    return [](QWidget *parent) -> BrowserView * {
        return new ExternalBrowserView(desktopOpener(), parent);
    };
#endif
}

UrlOpener desktopOpener()
{
    return [](const QUrl &url) { return QDesktopServices::openUrl(url); };
}

BrowserView *install(QWidget *area, const BrowserFactory &factory)
{
    // An empty factory falls back to defaultFactory. The view is created as a child of area, so
    // area owns it.
    BrowserView *view = factory ? factory(area) : defaultFactory()(area);
    view->setObjectName(QStringLiteral("Navegador"));
    // A layout on area with zero margins makes the view take up the whole area.
    auto *layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    return view;
}

} // namespace EmbeddedBrowser

ExternalBrowserView::ExternalBrowserView(UrlOpener opener, QWidget *parent)
    : BrowserView(parent), m_opener(std::move(opener)), m_aviso(new QLabel(this))
{
    m_aviso->setObjectName(QStringLiteral("AvisoNavegador"));
    m_aviso->setAlignment(Qt::AlignCenter);
    m_aviso->setWordWrap(true);
    // Plain text, so an address that holds markup characters is shown as it is.
    m_aviso->setTextFormat(Qt::PlainText);
    m_aviso->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_aviso);
}

void ExternalBrowserView::load(const QUrl &url)
{
    // The address is kept even when opening fails, so url() still returns it.
    m_url = url;
    // A missing opener counts as a failure, and loadFinished then reports false.
    const bool ok = m_opener && m_opener(url);
    const QString endereco = url.toDisplayString();
    m_aviso->setText(ok ? QStringLiteral("Página aberta no navegador:\n") + endereco
                        : QStringLiteral("Não foi possível abrir o navegador para:\n") +
                              endereco);
    Q_EMIT loadFinished(ok);
}

QString ExternalBrowserView::text() const
{
    return m_aviso->text();
}

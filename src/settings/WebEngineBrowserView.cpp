/*
 * Fills a BrowserView with a QWebEngineView, with no margins, and passes the engine's loadFinished
 * on as the view's own signal. url() returns the address last given to load, not whatever the
 * engine later navigates to.
 */
#include "WebEngineBrowserView.h"

#include <QVBoxLayout>
#include <QWebEngineView>

WebEngineBrowserView::WebEngineBrowserView(QWidget *parent)
    : BrowserView(parent), m_view(new QWebEngineView(this))
{
    m_view->setObjectName(QStringLiteral("WebBrowser1"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    connect(m_view, &QWebEngineView::loadFinished, this, &BrowserView::loadFinished);
}

void WebEngineBrowserView::load(const QUrl &url)
{
    m_url = url;
    m_view->load(url);
}

#pragma once

#include "BrowserView.h"

class QWebEngineView;

// The embedded browser (Qt WebEngine). An unreachable page shows the engine's own error page.
class WebEngineBrowserView : public BrowserView
{
    Q_OBJECT
public:
    explicit WebEngineBrowserView(QWidget *parent = nullptr);

    void load(const QUrl &url) override;
    QUrl url() const override { return m_url; }
    QWebEngineView *view() const { return m_view; }

private:
    QWebEngineView *m_view;
    QUrl m_url;
};

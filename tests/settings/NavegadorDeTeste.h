#pragma once

#include "BrowserView.h"

#include <QApplication>
#include <QList>
#include <QTest>

// The browser part for window tests: records every address it is handed and answers at once,
// as a page that loaded (or, with falha set, one that could not be reached). No network.
class NavegadorDeTeste : public BrowserView
{
    Q_OBJECT
public:
    using BrowserView::BrowserView;

    void load(const QUrl &url) override
    {
        m_enderecos << url;
        Q_EMIT loadFinished(!falha);
    }
    QUrl url() const override { return m_enderecos.isEmpty() ? QUrl() : m_enderecos.last(); }

    const QList<QUrl> &enderecos() const { return m_enderecos; }
    bool falha = false;

    // A factory that remembers the view it made.
    static BrowserFactory fabrica(NavegadorDeTeste *&feito)
    {
        return [&feito](QWidget *parent) -> BrowserView * {
            feito = new NavegadorDeTeste(parent);
            return feito;
        };
    }

private:
    QList<QUrl> m_enderecos;
};

// A test's main for programs that may show the embedded browser: its process settings go
// before the application object, as in the program.
#define QUILON_BROWSER_TEST_MAIN(Classe)                                                        \
    int main(int argc, char **argv)                                                             \
    {                                                                                           \
        EmbeddedBrowser::prepareProcess();                                                      \
        QApplication app(argc, argv);                                                           \
        Classe t;                                                                               \
        QTEST_SET_MAIN_SOURCE_PATH                                                              \
        return QTest::qExec(&t, argc, argv);                                                    \
    }

// The maps and tracking windows with the program's own browser part: opened from the main
// window's "Utilitários" menu, and, where the program has the embedded browser, a page served
// on this machine and a page that cannot be reached. No outside network.
#include "MenuDoSupervisor.h"
#include "NavegadorDeTeste.h"

#include "EnderecosWeb.h"
#include "Formats.h"
#include "MaskedEdit.h"
#include "TF_GoMaps.h"
#include "TFormRastrear.h"

#ifdef QUILON_WEBENGINE
#include "WebEngineBrowserView.h"
#include <QWebEngineView>
#endif

#include <QAction>
#include <QScreen>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace
{

// A web server on this machine: answers every request with one small page and keeps the
// request lines it was sent.
class ServidorLocal : public QObject
{
public:
    // Each newConnection signal can stand for several queued connections, so the loop drains
    // nextPendingConnection() until it returns null; otherwise a connection could wait unanswered
    // until the next signal.
    ServidorLocal()
    {
        connect(&m_servidor, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = m_servidor.nextPendingConnection())
                atende(s);
        });
    }
    // Listens on the loopback address only, with Qt's default port 0, so the system picks a free
    // port; false means the server could not listen and base() would hold no usable port.
    bool ouve() { return m_servidor.listen(QHostAddress::LocalHost); }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_servidor.serverPort()); }
    void fecha() { m_servidor.close(); }
    // Holds the first line of each complete request, in arrival order, such as "GET /maps?...
    // HTTP/1.1"; headers and any body are dropped.
    QStringList pedidos;

private:
    // readyRead can deliver a request in pieces, so bytes gather per socket in m_lido until the
    // blank line that ends the headers arrives. Only then is one fixed page written with
    // Content-Length and "Connection: close", and the socket is closed. The engine can tell the
    // page is complete, and the socket frees itself through deleteLater once it disconnects.
    void atende(QTcpSocket *s)
    {
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        connect(s, &QTcpSocket::readyRead, s, [this, s] {
            m_lido[s] += s->readAll();
            if (!m_lido[s].contains("\r\n\r\n"))
                return;
            pedidos << QString::fromLatin1(m_lido[s].left(m_lido[s].indexOf("\r\n")));
            // Dropped as soon as the request is complete, so the hash keeps no pointer to a socket
            // that deleteLater will destroy.
            m_lido.remove(s);
            const QByteArray pagina =
                "<html><head><title>Pagina de teste</title></head><body>ok</body></html>";
            s->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n"
                     "Content-Length: " +
                     QByteArray::number(pagina.size()) + "\r\n\r\n" + pagina);
            s->disconnectFromHost();
        });
    }
    QTcpServer m_servidor;
    QHash<QTcpSocket *, QByteArray> m_lido;
};

// A port on this machine where nothing answers.
QString semServidor()
{
    // Binds a free loopback port and closes it straight away, so the returned address names a port
    // where nothing listens and a load there fails.
    QTcpServer s;
    s.listen(QHostAddress::LocalHost);
    const quint16 porta = s.serverPort();
    s.close();
    return QStringLiteral("http://127.0.0.1:%1").arg(porta);
}

// Compares the centre of the window's frame with the centre of the primary screen's available
// area, allowing 40 pixels of Manhattan distance: offsets of 25 and 15 pass (40), while 30 and 20
// fail (50).
bool centrada(QWidget *janela)
{
    const QPoint centro = QGuiApplication::primaryScreen()->availableGeometry().center();
    const QPoint meio = janela->frameGeometry().center();
    return (centro - meio).manhattanLength() <= 40;
}

} // namespace

class TestNavegador : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Formats::installBrazilianLocale(); }
    void processoPreparado();
    void menuAbreAsJanelas();
    void paginaServidaAqui();
    void paginaInalcancavel();
};

// The attribute must be set exactly when the embedded browser is available, and unset when it is
// not.
void TestNavegador::processoPreparado()
{
    // main() ran EmbeddedBrowser::prepareProcess() before the application, as the program's does.
    QCOMPARE(QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts),
             EmbeddedBrowser::available());
#ifdef Q_OS_UNIX
    // The sandbox variable is only required when the process runs as root on a Unix system with
    // the embedded browser.
    if (EmbeddedBrowser::available() && ::geteuid() == 0)
        QCOMPARE(qgetenv("QTWEBENGINE_DISABLE_SANDBOX"), QByteArray("1"));
#endif
}

// Each window is modal, so its checks are registered with whenOpen before the menu action is
// triggered. The flag set inside the callback is read after trigger() returns, which proves the
// callback really ran.
void TestNavegador::menuAbreAsJanelas()
{
    WindowFixture f;
    MenuDoSupervisor m(f);
    QVERIFY(m.ativar());
    // The view's class name is compared as a string: the embedded view where the engine is
    // present, the external one otherwise.
    const char *esperado = EmbeddedBrowser::available() ? "WebEngineBrowserView"
                                                        : "ExternalBrowserView";
    bool mapas = false;
    Gui::whenOpen<TF_GoMaps>(&m.w, [&](TF_GoMaps *j) {
        QCOMPARE(j->windowTitle(), QStringLiteral("Localizar Endereço"));
        QVERIFY(j->isModal());
        QCOMPARE(j->parentWidget(), &m.w);
        QCOMPARE(j->navegador()->metaObject()->className(), esperado);
        QVERIFY(j->navegador()->isVisible());
        // The map window opens with no page loaded.
        QVERIFY(j->navegador()->url().isEmpty());
        QVERIFY(centrada(j));
        mapas = true;
        j->close();
    });
    Gui::child<QAction>(m.w, "MapsGoogle1")->trigger();
    QVERIFY(mapas);

    bool rastreio = false;
    Gui::whenOpen<TFormRastrear>(&m.w, [&](TFormRastrear *j) {
        QCOMPARE(j->windowTitle(), QStringLiteral("Rastreamento de Sedex, Encomenda PAC, AR etc."));
        QVERIFY(j->isModal());
        QCOMPARE(j->navegador()->metaObject()->className(), esperado);
        QVERIFY(j->navegador()->isVisible());
        QVERIFY(centrada(j));
        rastreio = true;
        j->close();
    });
    Gui::child<QAction>(m.w, "CorreiosEncomenda1")->trigger();
    QVERIFY(rastreio);
    // A new window each time: the map window again, blank.
    bool deNovo = false;
    // A third opening must show an empty last address, so the window is a new one and does not
    // reuse the first map window with its state.
    Gui::whenOpen<TF_GoMaps>(&m.w, [&](TF_GoMaps *j) {
        QVERIFY(j->ultimoEndereco().isEmpty());
        deNovo = true;
        j->close();
    });
    Gui::child<QAction>(m.w, "MapsGoogle1")->trigger();
    QVERIFY(deNovo);
    QVERIFY(m.w.isVisible() && m.w.isEnabled());
    // None of the three openings may raise a message box.
    QVERIFY(f.dialogs.boxes().isEmpty());
}

void TestNavegador::paginaServidaAqui()
{
#ifndef QUILON_WEBENGINE
    QSKIP("built without the embedded browser (QUILON_WEBENGINE=OFF)");
#else
    // The map address key in settings is pointed at the local server, so the search loads a page
    // from this machine and never from the network.
    ServidorLocal servidor;
    QVERIFY(servidor.ouve());
    WindowFixture f;
    f.settings.setValue(EnderecosWeb::kChaveMapas, servidor.base());
    TF_GoMaps w(f.ctx);
    QVERIFY(Gui::showActive(w));
    auto *real = qobject_cast<WebEngineBrowserView *>(w.navegador());
    QVERIFY(real);
    // The spy is attached before the search so that the loadFinished from that search is recorded.
    QSignalSpy carregou(real, &BrowserView::loadFinished);
    Gui::typeInto(w, "EditCidade", QStringLiteral("são paulo"));
    Gui::typeInto(w, "ComboEstado", QStringLiteral("SP"));
    Gui::typeInto(w, "EditRua", QStringLiteral("rua a & b #1"));
    Gui::click(w, "BtnBuscar");
    // The first argument of loadFinished is the success flag; here it must be true.
    QTRY_COMPARE_WITH_TIMEOUT(carregou.size(), 1, 30000);
    QCOMPARE(carregou.first().first().toBool(), true);
    // The request as it reached the server, and the page the view shows.
    QVERIFY(!servidor.pedidos.isEmpty());
    // The typed fields reach the server uppercased and percent-encoded as UTF-8. "são paulo"
    // becomes S%C3%83O%20PAULO, "&" becomes %26, "#" becomes %23, and city, state and street are
    // joined by " - " and a space.
    QCOMPARE(servidor.pedidos.first(),
             QStringLiteral("GET /maps?f=q&source=s_q&hl=pt-BR&geocode=&q=S%C3%83O%20PAULO%20-%20SP"
                            "%20RUA%20A%20%26%20B%20%231 HTTP/1.1"));
    // The address the view holds is the one the window reports as its last address.
    QCOMPARE(real->view()->url(), w.ultimoEndereco());
    // The title comes from the served page, so this waits until the page has actually been parsed,
    // not only requested.
    QTRY_COMPARE_WITH_TIMEOUT(real->view()->title(), QStringLiteral("Pagina de teste"), 10000);
    QVERIFY(f.dialogs.boxes().isEmpty());
#endif
}

void TestNavegador::paginaInalcancavel()
{
#ifndef QUILON_WEBENGINE
    QSKIP("built without the embedded browser (QUILON_WEBENGINE=OFF)");
#else
    WindowFixture f;
    // The tracking key points at a port where nothing listens, so the load fails without leaving
    // this machine.
    f.settings.setValue(EnderecosWeb::kChaveRastreamento, semServidor());
    TFormRastrear w(f.ctx);
    QVERIFY(Gui::showActive(w));
    auto *real = qobject_cast<WebEngineBrowserView *>(w.navegador());
    QVERIFY(real);
    QSignalSpy carregou(real, &BrowserView::loadFinished);
    Gui::typeInto(w, "EditCodigo", QStringLiteral("SS123456789BR"));
    Gui::click(w, "BtnRastrear");
    QTRY_COMPARE_WITH_TIMEOUT(carregou.size(), 1, 30000);
    // The failed load reports false, and the window neither raises a box nor disables itself.
    QCOMPARE(carregou.first().first().toBool(), false);
    // The engine shows its own error page for the address; no box, and the window works on.
    QCOMPARE(real->view()->url(), w.ultimoEndereco());
    QVERIFY(f.dialogs.boxes().isEmpty());
    QVERIFY(w.isVisible() && w.isEnabled());
    // The same window, still open, now gets a listening server. The tracking key is changed in
    // settings without reopening, so the next search reads the key again and reaches the server.
    ServidorLocal servidor;
    QVERIFY(servidor.ouve());
    f.settings.setValue(EnderecosWeb::kChaveRastreamento, servidor.base());
    Gui::typeInto(w, "EditCodigo", QStringLiteral("jo1br"));
    Gui::click(w, "BtnRastrear");
    // The spy still holds the failed load, so the second load brings its count to 2, and last() is
    // the new one.
    QTRY_COMPARE_WITH_TIMEOUT(carregou.size(), 2, 30000);
    QCOMPARE(carregou.last().first().toBool(), true);
    // The code typed as "jo1br" arrives uppercased as JO1BR.
    QCOMPARE(servidor.pedidos.first(),
             QStringLiteral("GET /sro_bin/txect01$.QueryList?P_LINGUA=001&P_TIPO=001&"
                            "P_COD_UNI=JO1BR HTTP/1.1"));
#endif
}

QUILON_BROWSER_TEST_MAIN(TestNavegador)

#include "test_navegador.moc"

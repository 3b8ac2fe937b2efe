// The maps and parcel tracking windows with a browser part that records the addresses it is
// handed: the addresses, the "UF" check and its box, the keyboard, and the desktop's browser
// where the program has no embedded one. No network.
#include "NavegadorDeTeste.h"

#include "EnderecosWeb.h"
#include "Formats.h"
#include "MaskedEdit.h"
#include "TF_GoMaps.h"
#include "TFormRastrear.h"
#include "WindowFixture.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QUrlQuery>

namespace
{

// The fixed prefix of a map search; the text of q is appended percent-encoded.
const QString kMapa = QStringLiteral("https://maps.google.com/maps?f=q&source=s_q&hl=pt-BR&"
                                     "geocode=&q=");
// The same for tracking, with the code appended as the value of P_COD_UNI.
const QString kRastreio = QStringLiteral("https://websro.correios.com.br/sro_bin/"
                                         "txect01$.QueryList?P_LINGUA=001&P_TIPO=001&P_COD_UNI=");
// The masked text of an empty postal-code box: five blanks, a hyphen, three blanks.
const QString kCepEmBranco = QStringLiteral("     -   ");

// toEncoded gives the percent-encoded form that was loaded, so the expected strings are compared
// byte for byte.
QString enviado(const QUrl &url)
{
    return QString::fromLatin1(url.toEncoded());
}

// Lists the keys in order, so a typed & or = that escaped from its value would show up as an extra
// key.
QStringList chaves(const QUrl &url)
{
    QStringList out;
    for (const auto &[chave, valor] : QUrlQuery(url).queryItems(QUrl::FullyDecoded))
        out << chave;
    return out;
}

// The fully decoded value, as the service reads it.
QString valor(const QUrl &url, const QString &chave)
{
    return QUrlQuery(url).queryItemValue(chave, QUrl::FullyDecoded);
}

// Focuses the control and types as the operator does (the boxes force upper case as typed).
void digita(QWidget &janela, const char *nome, const QString &texto)
{
    // In an editable combo box the typing goes to its line edit.
    QWidget *w = Gui::child(janela, nome);
    if (auto *combo = qobject_cast<QComboBox *>(w))
        w = combo->lineEdit();
    w->setFocus(Qt::TabFocusReason);
    if (auto *e = qobject_cast<QLineEdit *>(w))
        e->selectAll();
    if (texto.isEmpty())
        QTest::keyClick(w, Qt::Key_Delete);
    Gui::typeText(texto, w);
}

QString cepMostrado(QWidget &janela)
{
    // maskedText keeps the blanks and the hyphen, unlike a bare digit string.
    return Gui::child<MaskedEdit>(janela, "EditCEP")->maskedText();
}

// The members are declared fixture, view pointer, window, so the context exists before the window
// is built, and fabrica can store the view it makes into nav.
struct Mapas {
    WindowFixture f;
    NavegadorDeTeste *nav = nullptr;
    TF_GoMaps w{f.ctx, nullptr, NavegadorDeTeste::fabrica(nav)};
    Mapas() { Gui::showActive(w); }
};

// The same arrangement for the tracking window.
struct Rastreio {
    WindowFixture f;
    NavegadorDeTeste *nav = nullptr;
    TFormRastrear w{f.ctx, nullptr, NavegadorDeTeste::fabrica(nav)};
    Rastreio() { Gui::showActive(w); }
};

} // namespace

class TestMapas : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Formats::installBrazilianLocale(); }
    void controles();
    void buscaDoMapa_data();
    void buscaDoMapa();
    void camposQueFaltam_data();
    void camposQueFaltam();
    void avisoMantemOUltimoEndereco();
    void buscaPorCep_data();
    void buscaPorCep();
    void rastreamento_data();
    void rastreamento();
    void cliqueSelecionaOCodigo();
    void hosts_data();
    void hosts();
    void hostsDaConfiguracao();
    void semNavegadorEmbutido();
    void paginaQueNaoAbre();
    void keyboardOnlyMapas();
    void keyboardOnlyRastreamento();
};

void TestMapas::controles()
{
    {
        Mapas t;
        QCOMPARE(t.w.windowTitle(), QStringLiteral("Localizar Endereço"));
        QCOMPARE(Gui::text(t.w, "Label1"), QStringLiteral("Cidade"));
        QCOMPARE(Gui::text(t.w, "Label2"), QStringLiteral("Estado"));
        QCOMPARE(Gui::text(t.w, "Label3"), QStringLiteral("Rua  (Quadra, Av, Setor... )"));
        QCOMPARE(Gui::text(t.w, "Label4"), QStringLiteral("CEP"));
        QCOMPARE(Gui::text(t.w, "BtnBuscar"), QStringLiteral("Buscar (Ver Mapa)"));
        QCOMPARE(Gui::text(t.w, "BtnBuscarCEP"), QStringLiteral("Buscar por CEP"));
        auto *estado = Gui::child<QComboBox>(t.w, "ComboEstado");
        QCOMPARE(estado->currentText(), QStringLiteral("UF"));
        QCOMPARE(estado->count(), 27);
        QCOMPARE(estado->itemText(0), QStringLiteral("AC"));
        QCOMPARE(estado->itemText(26), QStringLiteral("TO"));
        QVERIFY(estado->isEditable());
        QCOMPARE(cepMostrado(t.w), kCepEmBranco);
        // The browser fills the lower part, below the search panel, and starts blank.
        QCOMPARE(t.w.navegador(), t.nav);
        QCOMPARE(t.nav->objectName(), QStringLiteral("Navegador"));
        QVERIFY(t.nav->isVisible());
        // Panel1's rectangle in window coordinates; the browser must start at or below its bottom
        // and take more than half the window's height.
        const QRect painel(Gui::child(t.w, "Panel1")->mapTo(&t.w, QPoint()),
                           Gui::child(t.w, "Panel1")->size());
        QVERIFY(t.nav->mapTo(&t.w, QPoint()).y() >= painel.bottom());
        QVERIFY(t.nav->height() > t.w.height() / 2);
        QVERIFY(t.nav->enderecos().isEmpty());
    }
    {
        Rastreio t;
        QCOMPARE(t.w.windowTitle(), QStringLiteral("Rastreamento de Sedex, Encomenda PAC, AR etc."));
        QCOMPARE(Gui::child<QGroupBox>(t.w, "GroupBox1")->title(),
                 QStringLiteral("Rastreamento de Encomendas"));
        QCOMPARE(Gui::text(t.w, "Label1"), QStringLiteral("Digite o Codigo :"));
        QCOMPARE(Gui::text(t.w, "BtnRastrear"), QStringLiteral("Rastrear Agora!"));
        QCOMPARE(Gui::child(t.w, "BtnRastrear")->toolTip(),
                 QStringLiteral("Clique aqui para rastrear sua encomenda!"));
        QVERIFY(!Gui::child<QLabel>(t.w, "Image1")->pixmap().isNull());
        QVERIFY(t.nav->isVisible());
        QVERIFY(t.nav->mapTo(&t.w, QPoint()).y() >=
                Gui::child(t.w, "GroupBox1")->geometry().bottom());
        QVERIFY(t.nav->enderecos().isEmpty());
    }
}

// The text searched is "city - state street" in upper case, and texto holds it decoded while q
// holds it as sent. Each blank becomes %20, and & # ? = / + are encoded so that they stay inside
// q.
void TestMapas::buscaDoMapa_data()
{
    QTest::addColumn<QString>("cidade");
    QTest::addColumn<QString>("estado");
    QTest::addColumn<QString>("rua");
    QTest::addColumn<QString>("texto"); // q as the service reads it
    QTest::addColumn<QString>("q");     // q as sent
    QTest::newRow("exemplo") << "CURITIBA" << "PR" << "RUA XV" << "CURITIBA - PR RUA XV"
                             << "CURITIBA%20-%20PR%20RUA%20XV";
    QTest::newRow("minúsculas e acentos")
        << "são paulo" << "sp" << "av. brigadeiro luís antônio"
        << "SÃO PAULO - SP AV. BRIGADEIRO LUÍS ANTÔNIO"
        << "S%C3%83O%20PAULO%20-%20SP%20AV.%20BRIGADEIRO%20LU%C3%8DS%20ANT%C3%94NIO";
    QTest::newRow("cedilha") << "FOZ DO IGUAÇU" << "PR" << "RUA ALMIRANTE BARROSO"
                             << "FOZ DO IGUAÇU - PR RUA ALMIRANTE BARROSO"
                             << "FOZ%20DO%20IGUA%C3%87U%20-%20PR%20RUA%20ALMIRANTE%20BARROSO";
    // Typed blanks are kept: " BRASÍLIA " leaves two blanks before the hyphen, and the doubled
    // blanks in the street stay doubled.
    QTest::newRow("brancos como digitados")
        << " BRASÍLIA " << "DF" << "QUADRA  104  SUL" << " BRASÍLIA  - DF QUADRA  104  SUL"
        << "%20BRAS%C3%8DLIA%20%20-%20DF%20QUADRA%20%20104%20%20SUL";
    QTest::newRow("& # ? = / +")
        << "A&B" << "RJ" << "RUA 1 #2 ?X=1/2 + C" << "A&B - RJ RUA 1 #2 ?X=1/2 + C"
        << "A%26B%20-%20RJ%20RUA%201%20%232%20%3FX%3D1%2F2%20%2B%20C";
    QTest::newRow("chaves digitadas ficam no valor")
        << "X" << "MG" << "&Q=OUTRA&HL=EN" << "X - MG &Q=OUTRA&HL=EN"
        << "X%20-%20MG%20%26Q%3DOUTRA%26HL%3DEN";
    QTest::newRow("outro endereço digitado")
        << "//MAL.EXEMPLO/" << "BA" << "@MAL:80%" << "//MAL.EXEMPLO/ - BA @MAL:80%"
        << "%2F%2FMAL.EXEMPLO%2F%20-%20BA%20%40MAL%3A80%25";
    // A state typed outside the list is taken as typed, upper-cased to XX.
    QTest::newRow("estado fora da lista")
        << "CIDADE" << "xx" << "RUA" << "CIDADE - XX RUA" << "CIDADE%20-%20XX%20RUA";
}

// One click loads exactly one address, and that address is also what ultimoEndereco reports.
void TestMapas::buscaDoMapa()
{
    QFETCH(QString, cidade);
    QFETCH(QString, estado);
    QFETCH(QString, rua);
    QFETCH(QString, texto);
    QFETCH(QString, q);
    Mapas t;
    digita(t.w, "EditCidade", cidade);
    digita(t.w, "ComboEstado", estado);
    digita(t.w, "EditRua", rua);
    Gui::click(t.w, "BtnBuscar");

    QCOMPARE(t.nav->enderecos().size(), 1);
    const QUrl url = t.nav->enderecos().first();
    QCOMPARE(enviado(url), kMapa + q);
    // Nothing typed reaches the host, the path or the keys.
    QCOMPARE(url.host(), QStringLiteral("maps.google.com"));
    QCOMPARE(url.path(), QStringLiteral("/maps"));
    QCOMPARE(chaves(url), (QStringList{"f", "source", "hl", "geocode", "q"}));
    QCOMPARE(valor(url, "hl"), QStringLiteral("pt-BR"));
    QCOMPARE(valor(url, "q"), texto);
    QCOMPARE(t.w.ultimoEndereco(), url);
    QVERIFY(t.f.dialogs.boxes().isEmpty());
}

void TestMapas::camposQueFaltam_data()
{
    QTest::addColumn<QString>("cidade");
    // Typing "uf" is treated the same as leaving the placeholder in place.
    QTest::addColumn<QString>("estado"); // empty: the list left as it opened, showing "UF"
    QTest::addColumn<QString>("rua");
    QTest::newRow("estado não escolhido") << "CURITIBA" << "" << "RUA XV";
    QTest::newRow("UF digitado") << "CURITIBA" << "uf" << "RUA XV";
    QTest::newRow("sem cidade") << "" << "PR" << "RUA XV";
    QTest::newRow("sem rua") << "CURITIBA" << "PR" << "";
    QTest::newRow("nada") << "" << "" << "";
}

// A missing field shows a single Information box and loads nothing when no earlier search exists.
// Once the fields are filled, the next click searches.
void TestMapas::camposQueFaltam()
{
    QFETCH(QString, cidade);
    QFETCH(QString, estado);
    QFETCH(QString, rua);
    Mapas t;
    digita(t.w, "EditCidade", cidade);
    if (!estado.isEmpty())
        digita(t.w, "ComboEstado", estado);
    digita(t.w, "EditRua", rua);
    Gui::click(t.w, "BtnBuscar");
    QCOMPARE(t.f.dialogs.texts(),
             QStringList{"Preencha os campos acima para pesquisar! Cidade, UF e Rua"});
    QCOMPARE(t.f.dialogs.boxes().first().kind, Dialogs::Kind::Information);
    // No search before this one: the browser stays blank.
    QVERIFY(t.nav->enderecos().isEmpty());
    QVERIFY(t.w.ultimoEndereco().isEmpty());
    // The window works on: the state chosen now, the search goes.
    t.f.dialogs.clear();
    digita(t.w, "EditCidade", "CURITIBA");
    digita(t.w, "ComboEstado", "PR");
    digita(t.w, "EditRua", "RUA XV");
    Gui::click(t.w, "BtnBuscar");
    QVERIFY(t.f.dialogs.boxes().isEmpty());
    QCOMPARE(t.nav->enderecos().size(), 1);
    QCOMPARE(enviado(t.nav->enderecos().first()), kMapa + "CURITIBA%20-%20PR%20RUA%20XV");
}

// When a field is missing, the window reloads the last address besides showing the box, so the
// list of loaded addresses grows by that same URL.
void TestMapas::avisoMantemOUltimoEndereco()
{
    Mapas t;
    digita(t.w, "EditCidade", "CURITIBA");
    digita(t.w, "ComboEstado", "PR");
    digita(t.w, "EditRua", "RUA XV");
    Gui::click(t.w, "BtnBuscar");
    const QUrl primeiro = t.w.ultimoEndereco();
    QCOMPARE(enviado(primeiro), kMapa + "CURITIBA%20-%20PR%20RUA%20XV");

    // The street erased: the box, and the browser opens the last address again.
    digita(t.w, "EditRua", QString());
    QCOMPARE(Gui::text(t.w, "EditRua"), QString());
    Gui::click(t.w, "BtnBuscar");
    QCOMPARE(t.f.dialogs.texts(),
             QStringList{"Preencha os campos acima para pesquisar! Cidade, UF e Rua"});
    QCOMPARE(t.w.ultimoEndereco(), primeiro);
    QCOMPARE(t.nav->enderecos(), (QList<QUrl>{primeiro, primeiro}));

    // A postal-code search replaces it; a failed search afterwards opens that one again.
    digita(t.w, "EditCEP", "80010000");
    Gui::click(t.w, "BtnBuscarCEP");
    const QUrl cep = t.w.ultimoEndereco();
    // A postal-code search becomes the last address, so the failed search after it reloads cep,
    // not primeiro.
    QCOMPARE(enviado(cep), kMapa + "80010-000");
    Gui::click(t.w, "BtnBuscar");
    QCOMPARE(t.f.dialogs.texts().size(), 2);
    QCOMPARE(t.nav->enderecos(), (QList<QUrl>{primeiro, primeiro, cep, cep}));
}

// The mask keeps only digits: "ab&c=1" keeps just the 1, in the first slot. The whole masked text,
// blanks included, is sent, so an empty box sends %20 five times, a hyphen, then %20 three times.
void TestMapas::buscaPorCep_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("mostrado");
    QTest::addColumn<QString>("q");
    QTest::newRow("em branco") << "" << "     -   " << "%20%20%20%20%20-%20%20%20";
    QTest::newRow("completo") << "80010000" << "80010-000" << "80010-000";
    QTest::newRow("hífen digitado") << "01310-100" << "01310-100" << "01310-100";
    QTest::newRow("só o começo") << "0131" << "0131 -   " << "0131%20-%20%20%20";
    QTest::newRow("letras recusadas") << "ab&c=1" << "1    -   " << "1%20%20%20%20-%20%20%20";
}

void TestMapas::buscaPorCep()
{
    QFETCH(QString, digitado);
    QFETCH(QString, mostrado);
    QFETCH(QString, q);
    Mapas t;
    // The address fields play no part, however they are filled.
    digita(t.w, "EditCidade", "CURITIBA");
    if (!digitado.isEmpty())
        digita(t.w, "EditCEP", digitado);
    QCOMPARE(cepMostrado(t.w), mostrado);
    Gui::click(t.w, "BtnBuscarCEP");
    QCOMPARE(t.nav->enderecos().size(), 1);
    const QUrl url = t.nav->enderecos().first();
    QCOMPARE(enviado(url), kMapa + q);
    QCOMPARE(valor(url, "q"), mostrado);
    QCOMPARE(chaves(url), (QStringList{"f", "source", "hl", "geocode", "q"}));
    QVERIFY(t.f.dialogs.boxes().isEmpty());
}

// The code box upper-cases letters as they are typed, and the & and = of a typed key are encoded
// into P_COD_UNI.
void TestMapas::rastreamento_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("enviado");
    QTest::newRow("sedex") << "SS123456789BR" << "SS123456789BR" << "SS123456789BR";
    QTest::newRow("minúsculas") << "pj987654321br" << "PJ987654321BR" << "PJ987654321BR";
    QTest::newRow("vazio") << "" << "" << "";
    QTest::newRow("chave digitada") << "AA1&P_TIPO=002" << "AA1&P_TIPO=002"
                                    << "AA1%26P_TIPO%3D002";
    QTest::newRow("brancos # / +") << " JO 12#3/4+5 " << " JO 12#3/4+5 "
                                   << "%20JO%2012%233%2F4%2B5%20";
}

void TestMapas::rastreamento()
{
    QFETCH(QString, digitado);
    QFETCH(QString, codigo);
    QFETCH(QString, enviado);
    Rastreio t;
    digita(t.w, "EditCodigo", digitado);
    QCOMPARE(Gui::text(t.w, "EditCodigo"), codigo);
    Gui::click(t.w, "BtnRastrear");
    QCOMPARE(t.nav->enderecos().size(), 1);
    const QUrl url = t.nav->enderecos().first();
    // The leading :: picks the helper function, because the QString fetched as enviado hides it in
    // this scope.
    QCOMPARE(::enviado(url), kRastreio + enviado);
    QCOMPARE(url.host(), QStringLiteral("websro.correios.com.br"));
    QCOMPARE(url.path(), QStringLiteral("/sro_bin/txect01$.QueryList"));
    QCOMPARE(chaves(url), (QStringList{"P_LINGUA", "P_TIPO", "P_COD_UNI"}));
    QCOMPARE(valor(url, "P_TIPO"), QStringLiteral("001"));
    QCOMPARE(valor(url, "P_COD_UNI"), codigo);
    QCOMPARE(t.w.ultimoEndereco(), url);
    // Again: the same address, opened again.
    Gui::click(t.w, "BtnRastrear");
    QCOMPARE(t.nav->enderecos(), (QList<QUrl>{url, url}));
    QVERIFY(t.f.dialogs.boxes().isEmpty());
}

void TestMapas::cliqueSelecionaOCodigo()
{
    Rastreio t;
    auto *codigo = Gui::child<QLineEdit>(t.w, "EditCodigo");
    digita(t.w, "EditCodigo", "ss123456789br");
    // Deselecting and placing the cursor inside the text makes the whole selection come from the
    // click alone.
    codigo->deselect();
    codigo->setCursorPosition(3);
    Gui::click(codigo);
    QCOMPARE(codigo->selectedText(), QStringLiteral("SS123456789BR"));
    // What is typed next replaces the whole code.
    QTest::keyClicks(codigo, "jo1br");
    QCOMPARE(codigo->text(), QStringLiteral("JO1BR"));
}

// A bare host or host:port gets https. Scheme and host are lower-cased and trimmed, the port is
// kept, and the path, query and fragment are dropped. Empty text, other schemes and a missing host
// fall back to the default.
void TestMapas::hosts_data()
{
    QTest::addColumn<QString>("configurado");
    QTest::addColumn<QString>("base");
    const QString padrao = QStringLiteral("https://maps.google.com");
    QTest::newRow("host") << "mapas.exemplo.com.br" << "https://mapas.exemplo.com.br";
    QTest::newRow("host e porta") << "127.0.0.1:8080" << "https://127.0.0.1:8080";
    QTest::newRow("http com caminho") << "http://Mapas.Exemplo:81/outro?x=1#y"
                                      << "http://mapas.exemplo:81";
    QTest::newRow("brancos") << "  https://www.google.com.br/  " << "https://www.google.com.br";
    QTest::newRow("vazio") << "" << padrao;
    QTest::newRow("outro esquema") << "file:///etc/passwd" << padrao;
    QTest::newRow("javascript") << "javascript:alert(1)" << padrao;
    QTest::newRow("sem host") << "https://" << padrao;
}

void TestMapas::hosts()
{
    QFETCH(QString, configurado);
    QFETCH(QString, base);
    const QUrl b = EnderecosWeb::base(configurado, EnderecosWeb::mapasPadrao());
    QCOMPARE(b.toString(), base);
    // mapa appends the fixed /maps path and query to whichever base it is given.
    QCOMPARE(enviado(EnderecosWeb::mapa(b, "A B")),
             base + "/maps?f=q&source=s_q&hl=pt-BR&geocode=&q=A%20B");
}

void TestMapas::hostsDaConfiguracao()
{
    {
        Mapas t;
        // The setting is changed after the window is built, so the base is read again at each
        // search.
        t.f.settings.setValue(EnderecosWeb::kChaveMapas, "http://127.0.0.1:8080");
        digita(t.w, "EditCEP", "80010000");
        Gui::click(t.w, "BtnBuscarCEP");
        QCOMPARE(enviado(t.w.ultimoEndereco()),
                 "http://127.0.0.1:8080/maps?f=q&source=s_q&hl=pt-BR&geocode=&q=80010-000");
    }
    {
        Rastreio t;
        t.f.settings.setValue(EnderecosWeb::kChaveRastreamento, "rastreio.exemplo");
        digita(t.w, "EditCodigo", "SS1BR");
        Gui::click(t.w, "BtnRastrear");
        QCOMPARE(enviado(t.w.ultimoEndereco()),
                 "https://rastreio.exemplo/sro_bin/txect01$.QueryList?P_LINGUA=001&P_TIPO=001&"
                 "P_COD_UNI=SS1BR");
    }
    // No settings at all: the public defaults.
    QCOMPARE(EnderecosWeb::baseDosMapas(nullptr).toString(), EnderecosWeb::mapasPadrao());
    QCOMPARE(EnderecosWeb::baseDoRastreamento(nullptr).toString(),
             EnderecosWeb::rastreamentoPadrao());
}

void TestMapas::semNavegadorEmbutido()
{
    // The view of a program built without the embedded browser, with an opener that records.
    QList<QUrl> abertos;
    bool abre = true;
    ExternalBrowserView *externo = nullptr;
    // ExternalBrowserView takes an opener that returns whether the desktop opened the URL. Both
    // are captured by reference, so changing abre changes the next result.
    auto fabrica = [&](QWidget *parent) -> BrowserView * {
        externo = new ExternalBrowserView(
            [&](const QUrl &url) {
                abertos << url;
                return abre;
            },
            parent);
        return externo;
    };
    WindowFixture f;
    TF_GoMaps w(f.ctx, nullptr, fabrica);
    QVERIFY(Gui::showActive(w));
    QSignalSpy carregou(w.navegador(), &BrowserView::loadFinished);
    QVERIFY(abertos.isEmpty());
    digita(w, "EditCidade", "CURITIBA");
    digita(w, "ComboEstado", "PR");
    digita(w, "EditRua", "RUA XV");
    Gui::click(w, "BtnBuscar");
    QCOMPARE(abertos.size(), 1);
    QCOMPARE(enviado(abertos.first()), kMapa + "CURITIBA%20-%20PR%20RUA%20XV");
    QCOMPARE(carregou.size(), 1);
    // loadFinished carries the opener's result, true here.
    QCOMPARE(carregou.first().first().toBool(), true);
    QVERIFY(externo->text().startsWith(QStringLiteral("Página aberta no navegador:")));
    QVERIFY(externo->text().contains(QStringLiteral("CURITIBA - PR RUA XV")));

    // The desktop has no browser: the view says so and the window works on.
    abre = false;
    Gui::click(w, "BtnBuscarCEP");
    QCOMPARE(abertos.size(), 2);
    // With the postal-code box untouched, the blank masked text is sent.
    QCOMPARE(enviado(abertos.last()), kMapa + "%20%20%20%20%20-%20%20%20");
    QCOMPARE(carregou.last().first().toBool(), false);
    QVERIFY(externo->text().startsWith(QStringLiteral("Não foi possível abrir o navegador")));
    QVERIFY(f.dialogs.boxes().isEmpty());
    abre = true;
    Gui::click(w, "BtnBuscar");
    QCOMPARE(abertos.size(), 3);
    // The address fields were not changed, so the third search is identical to the first.
    QCOMPARE(abertos.last(), abertos.first());
}

void TestMapas::paginaQueNaoAbre()
{
    // A page that cannot be reached leaves the window as it was: the next search goes.
    Rastreio t;
    // With falha set, the test view reports a failed load; the window must show no box and keep
    // working.
    t.nav->falha = true;
    QSignalSpy carregou(t.nav, &BrowserView::loadFinished);
    digita(t.w, "EditCodigo", "SS1BR");
    Gui::click(t.w, "BtnRastrear");
    QCOMPARE(carregou.size(), 1);
    QCOMPARE(carregou.first().first().toBool(), false);
    QVERIFY(t.f.dialogs.boxes().isEmpty());
    QVERIFY(t.w.isVisible());
    t.nav->falha = false;
    digita(t.w, "EditCodigo", "SS2BR");
    Gui::click(t.w, "BtnRastrear");
    QCOMPARE(valor(t.nav->enderecos().last(), "P_COD_UNI"), QStringLiteral("SS2BR"));
}

void TestMapas::keyboardOnlyMapas()
{
    WindowFixture f;
    NavegadorDeTeste *nav = nullptr;
    TF_GoMaps w(f.ctx, nullptr, NavegadorDeTeste::fabrica(nav));
    QVERIFY(Gui::showActive(w));
    // The focus starts on the city box, and Return moves it on through state, street and the
    // search button, where Return searches.
    QCOMPARE(Gui::focusedName(), QStringLiteral("EditCidade"));
    Gui::typeText("curitiba");
    Gui::key(Qt::Key_Return);
    QCOMPARE(Gui::focusedName(), QStringLiteral("ComboEstado"));
    Gui::typeText("pr");
    Gui::key(Qt::Key_Return);
    QCOMPARE(Gui::focusedName(), QStringLiteral("EditRua"));
    Gui::typeText("rua xv");
    Gui::key(Qt::Key_Return);
    QCOMPARE(Gui::focusedName(), QStringLiteral("BtnBuscar"));
    Gui::key(Qt::Key_Return);
    QCOMPARE(nav->enderecos().size(), 1);
    QCOMPARE(enviado(nav->enderecos().last()), kMapa + "CURITIBA%20-%20PR%20RUA%20XV");

    // After the search, Tab goes on to the postal-code box and then to its button.
    Gui::key(Qt::Key_Tab);
    QCOMPARE(Gui::focusedName(), QStringLiteral("EditCEP"));
    Gui::typeText("80010000");
    Gui::key(Qt::Key_Tab);
    QCOMPARE(Gui::focusedName(), QStringLiteral("BtnBuscarCEP"));
    Gui::key(Qt::Key_Space);
    QCOMPARE(nav->enderecos().size(), 2);
    QCOMPARE(enviado(nav->enderecos().last()), kMapa + "80010-000");

    // Back to the state by Shift+Tab; the arrows walk the list from the state typed.
    for (int i = 0; i < 3; ++i)
        Gui::key(Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(Gui::focusedName(), QStringLiteral("EditRua"));
    // The arrows step through the list from PR: Down gives RJ, and two Ups give PI.
    Gui::key(Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(Gui::focusedName(), QStringLiteral("ComboEstado"));
    Gui::key(Qt::Key_Down);
    QCOMPARE(Gui::text(w, "ComboEstado"), QStringLiteral("RJ"));
    Gui::key(Qt::Key_Up);
    Gui::key(Qt::Key_Up);
    QCOMPARE(Gui::text(w, "ComboEstado"), QStringLiteral("PI"));
    Gui::key(Qt::Key_Tab);
    Gui::key(Qt::Key_Tab);
    QCOMPARE(Gui::focusedName(), QStringLiteral("BtnBuscar"));
    Gui::key(Qt::Key_Space);
    QCOMPARE(enviado(nav->enderecos().last()), kMapa + "CURITIBA%20-%20PI%20RUA%20XV");
    QVERIFY(f.dialogs.boxes().isEmpty());
}

void TestMapas::keyboardOnlyRastreamento()
{
    WindowFixture f;
    NavegadorDeTeste *nav = nullptr;
    TFormRastrear w(f.ctx, nullptr, NavegadorDeTeste::fabrica(nav));
    QVERIFY(Gui::showActive(w));
    QCOMPARE(Gui::focusedName(), QStringLiteral("EditCodigo"));
    Gui::typeText("ss123456789br");
    Gui::key(Qt::Key_Return);
    QCOMPARE(Gui::focusedName(), QStringLiteral("BtnRastrear"));
    Gui::key(Qt::Key_Return);
    QCOMPARE(nav->enderecos().size(), 1);
    QCOMPARE(enviado(nav->enderecos().last()), kRastreio + "SS123456789BR");
    // Back to the code, which the operator types over.
    Gui::key(Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(Gui::focusedName(), QStringLiteral("EditCodigo"));
    Gui::typeText("jo1br");
    Gui::key(Qt::Key_Tab);
    Gui::key(Qt::Key_Space);
    QCOMPARE(enviado(nav->enderecos().last()), kRastreio + "JO1BR");
    QVERIFY(f.dialogs.boxes().isEmpty());
}

// The macro's main calls EmbeddedBrowser::prepareProcess before the QApplication is created.
QUILON_BROWSER_TEST_MAIN(TestMapas)

#include "test_mapas.moc"

/*
 * Drives the program's windows through their states and checks how each one is laid out.
 * telaOffscreen() sets up a screen of a given size before the application starts, povoa() fills
 * the store with rows whose texts and amounts reach their fields' widths, and percorre() logs in
 * as the supervisor, opens every registered action and hands each state to the Visita callback,
 * returning the actions that showed no modal window. foraDaTela() checks one window against a
 * screen rectangle, using amostra() for the widest text each grid column must show. The small
 * helpers press keys, click or type, then settle() so each step has taken effect before the next.
 */
#include "Telas.h"

#include "AppContext.h"
#include "ConnectionTester.h"
#include "Formats.h"
#include "Passwords.h"
#include "ScriptedDialogs.h"
#include "Shell.h"
#include "TFConexaoServidor.h"
#include "TFLogin.h"
#include "TFormMenu.h"
#include "TableModel.h"
#include "TempStore.h"
#include "WindowRegistry.h"

#ifdef QUILON_HAVE_PEOPLE
#include "TF_Pesquisa.h"
#endif
#ifdef QUILON_HAVE_FINANCE
#include "TF_PesquisaClienteRec.h"
#endif
#ifdef QUILON_HAVE_IMPORT
#include "ImportacaoAnterior.h"
#include "Schema.h"
#include "TFImportar.h"
#endif
#ifdef QUILON_HAVE_SALES
#include "ProductCodeReceiver.h"
#include "TF_ajudaos.h"
#include "TFormConsultaPreco.h"
#endif

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <cmath>

namespace Telas
{

namespace
{

// Text as long as a field holds, in the shop's capitals.
QString cheio(const QString &texto, int largura)
{
    // Repeats the text, one space apart, until it is at least largura long, then cuts and trims.
    // Example: cheio("ANTONIO", 30) builds four copies (31 characters) and keeps "ANTONIO ANTONIO
    // ANTONIO ANTONI". An empty text grows only by spaces and trims to an empty result.
    QString s = texto;
    while (s.size() < largura)
        s += QLatin1Char(' ') + texto;
    return s.left(largura).trimmed();
}

// The same codes are stored as products by povoa() and typed into the sale's barcode box by
// venda().
const QStringList kCodigos{QStringLiteral("7891234567895"), QStringLiteral("7896543210987"),
                           QStringLiteral("7890000012345")};

void settle()
{
    // Five rounds of event processing with short waits, so posted events, timers and deferred
    // layouts run before the next action or visit.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(10);
    }
}

void tecla(QWidget *janela, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    // Keys go to the focused control only when it belongs to this window; otherwise to the window
    // itself, so a stray focus elsewhere does not swallow them.
    QWidget *alvo = QApplication::focusWidget();
    QTest::keyClick(alvo && alvo->window() == janela ? alvo : janela, Qt::Key(key), mods);
    settle();
}

template <typename T = QWidget> T *filho(QWidget *janela, const char *nome)
{
    // A missing control only warns and returns null; every caller checks for null and skips the
    // step, so one renamed control does not stop the walk.
    T *w = janela->findChild<T *>(QLatin1String(nome));
    if (!w)
        qWarning("controle %s não encontrado em %s", nome, qPrintable(janela->objectName()));
    return w;
}

void clica(QWidget *janela, const char *nome)
{
    if (auto *b = filho<QAbstractButton>(janela, nome)) {
        b->click();
        settle();
    }
}

void aciona(QWidget *janela, const char *nome)
{
    // Menu commands are QActions looked up by object name, not buttons, so they are triggered
    // rather than clicked.
    if (auto *a = janela->findChild<QAction *>(QLatin1String(nome))) {
        a->trigger();
        settle();
    } else {
        qWarning("ação %s não encontrada", nome);
    }
}

void digita(QWidget *janela, const char *nome, const QString &texto)
{
    if (auto *e = filho<QLineEdit>(janela, nome)) {
        // Focus and select-all make the typed text replace whatever the box held; the Return
        // afterwards commits it the way an operator would.
        e->setFocus(Qt::TabFocusReason);
        e->selectAll();
        QTest::keyClicks(e, texto);
        QTest::keyClick(e, Qt::Key_Return);
        settle();
    }
}

// Each page of every tab widget of the window, then back to the first page shown.
void paginas(const QString &tela, QWidget *janela, const Visita &visita)
{
    // Hidden tab widgets are skipped, as are the page already showing (the caller visited it) and
    // disabled pages; the original page is restored so later steps find the window as it was.
    for (QTabWidget *abas : janela->findChildren<QTabWidget *>()) {
        if (!abas->isVisible())
            continue;
        const int antes = abas->currentIndex();
        for (int i = 0; i < abas->count(); ++i) {
            if (i == antes || !abas->isTabEnabled(i))
                continue;
            abas->setCurrentIndex(i);
            settle();
            visita(tela + QStringLiteral(" / aba ") + abas->tabText(i), janela);
        }
        abas->setCurrentIndex(antes);
        settle();
    }
}

// The sales window: an order with items, then each panel the operator brings up.
void venda(const QString &tela, QWidget *janela, ScriptedDialogs &dialogs, const Visita &visita)
{
    // The keys come before any barcode is typed; each barcode is one of kCodigos, the codes
    // povoa() stored as products.
    tecla(janela, Qt::Key_F9);
    tecla(janela, Qt::Key_P, Qt::ControlModifier);
    for (const QString &codigo : kCodigos)
        digita(janela, "EditCodigoBarra", codigo);
    visita(tela + QStringLiteral(" / pedido com itens"), janela);

    tecla(janela, Qt::Key_F4);
    visita(tela + QStringLiteral(" / entrega (F4)"), janela);
    clica(janela, "btnLocalizar");
    visita(tela + QStringLiteral(" / entrega e localizar"), janela);
    clica(janela, "BtnFecharEndereco");
    visita(tela + QStringLiteral(" / localizar"), janela);
    for (const char *modo : {"RbLocNumero", "RbLocAndamento", "RbLocCliente"}) {
        clica(janela, modo);
        visita(tela + QStringLiteral(" / localizar ") + QLatin1String(modo), janela);
    }
    // The answer is set up before the click, because the question comes up during the click
    // itself.
    dialogs.answerYes(); // keep the filter
    clica(janela, "BtnSairLocalizar");

    aciona(janela, "AlterarNumeroInicial");
    visita(tela + QStringLiteral(" / número inicial"), janela);
    clica(janela, "BtnGravarSairNumero");

    aciona(janela, "AlterarPrecoUnit");
    visita(tela + QStringLiteral(" / senha do preço"), janela);
    digita(janela, "EditSenhaPreco", QStringLiteral("sup"));
    clica(janela, "BtnOkPreco");
    visita(tela + QStringLiteral(" / edição de preço"), janela);
    clica(janela, "BtnFecharEdicao");

    // Several at once: they share the row under the items.
    tecla(janela, Qt::Key_F4);
    clica(janela, "btnLocalizar");
    aciona(janela, "AlterarNumeroInicial");
    aciona(janela, "AlterarPrecoUnit");
    visita(tela + QStringLiteral(" / quatro painéis"), janela);
    clica(janela, "BtnCancelaPreco");
    clica(janela, "BtnGravarSairNumero");
    dialogs.answerYes(); // keep the filter
    clica(janela, "BtnSairLocalizar");

    dialogs.answerYes(); // "Deseja Mesmo Finalizar essa Venda?"
    tecla(janela, Qt::Key_F6);
    visita(tela + QStringLiteral(" / entrega e pagamento (F6)"), janela);
    clica(janela, "BtnFecharEndereco");
    visita(tela + QStringLiteral(" / pagamento (F6)"), janela);
    clica(janela, "RbNaoPago");
    visita(tela + QStringLiteral(" / pagamento não pago"), janela);
    clica(janela, "RbPago");
    clica(janela, "Bt_Pago");
    visita(tela + QStringLiteral(" / valor recebido"), janela);
    tecla(janela, Qt::Key_F4);
    visita(tela + QStringLiteral(" / valor recebido e entrega"), janela);
    clica(janela, "BtnFecharEndereco");
    // A received amount is entered before finishing the sale.
    digita(janela, "EditValorRecebido", QStringLiteral("5000"));
    clica(janela, "Bt_Finalizar");

    clica(janela, "btnAlterarVenda");
    visita(tela + QStringLiteral(" / senha do supervisor"), janela);
    clica(janela, "BtnCancelarSenha");
}

// The panels and pages of one window, each state visited.
void estados(const QString &acao, QWidget *janela, ScriptedDialogs &dialogs, const Visita &visita)
{
    // The state label joins the action name with the window's class, e.g. "EmitirRecibo
    // (ClassName)", and every sub-state appends " / ..." to it.
    const QString tela =
        acao + QStringLiteral(" (") + janela->metaObject()->className() + QLatin1Char(')');
    visita(tela, janela);
    paginas(tela, janela, visita);
    // Only the actions named here get extra states; every other window is visited as opened and on
    // each of its tab pages.
    if (acao == QLatin1String("PedidoVenda")) {
        venda(tela, janela, dialogs, visita);
    } else if (acao == QLatin1String("EmitirRecibo")) {
        clica(janela, "rbRecebemos");
        visita(tela + QStringLiteral(" / busca por quem pagou"), janela);
    } else if (acao == QLatin1String("PesquisaGeral")) {
        clica(janela, "BtnMostrarTodas");
        if (auto *lista = filho<QComboBox>(janela, "ComboVendedor")) {
            lista->setEditText(QStringLiteral("JOSÉ CARLOS"));
            settle();
        }
        visita(tela + QStringLiteral(" / imprimir do vendedor"), janela);
    } else if (acao == QLatin1String("CadastroProduto")) {
        clica(janela, "SpeedButton14");
        visita(tela + QStringLiteral(" / localizar produto"), janela);
    } else if (acao == QLatin1String("MapsGoogle")) {
        // City and street are padded with cheio() to 60 and 120 characters, so the boxes and map
        // panel are seen with full-length text.
        digita(janela, "EditCidade", cheio(QStringLiteral("SAO JOSE DOS CAMPOS"), 60));
        if (auto *estado = filho<QComboBox>(janela, "ComboEstado")) {
            estado->setEditText(QStringLiteral("SP"));
            settle();
        }
        digita(janela, "EditRua", cheio(QStringLiteral("AVENIDA DOUTOR NELSON D'AVILA"), 120));
#ifdef QUILON_WEBENGINE
        // Without the embedded browser a search would start the desktop's browser.
        clica(janela, "BtnBuscar");
#endif
        visita(tela + QStringLiteral(" / mapa"), janela);
    } else if (acao == QLatin1String("CorreiosEncomenda")) {
        digita(janela, "EditCodigo", QStringLiteral("SS123456789BR"));
#ifdef QUILON_WEBENGINE
        clica(janela, "BtnRastrear");
#endif
        visita(tela + QStringLiteral(" / rastreamento"), janela);
    } else if (acao == QLatin1String("MigrarBanco")) {
        // The summary of a copy into a folder of its own.
        QTemporaryDir destino;
        // The copy goes into a temporary folder that is removed when this branch ends, after the
        // visit.
        clica(janela, "RbPasta");
        if (auto *pasta = filho<QLineEdit>(janela, "EditPasta"))
            pasta->setText(destino.path());
        clica(janela, "BtCopiar");
        visita(tela + QStringLiteral(" / resumo da cópia"), janela);
    }
#ifdef QUILON_HAVE_IMPORT
    // Checked for any window that is an import window, whatever action opened it: each table of
    // the schema is reported with seven-figure counts so both summaries are visited at their
    // widest.
    if (auto *importar = qobject_cast<TFImportar *>(janela)) {
        // Every table of an installation, with a million rows each.
        QList<ResumoTabela> tabelas;
        for (const TableDef &t : Schema::instance().tables())
            tabelas.append({t.fileName.toUpper(), t.fileName, QStringLiteral("Windows-1252"),
                            1000000, 999999, 1, {}, {}});
        importar->mostraTabelas(tabelas);
        importar->mostraResumo(tabelas);
        settle();
        visita(tela + QStringLiteral(" / resumo"), janela);
    }
#endif
}

void fecha(QWidget *janela)
{
    // Dialogs are ended with done() so a running exec() returns; other windows are closed.
    if (auto *d = qobject_cast<QDialog *>(janela))
        d->done(QDialog::Rejected);
    else
        janela->close();
    settle();
}

// A window made by this code (not through the registry): shown, visited, closed.
void avulsa(QWidget *janela, const QString &tela, const Visita &visita)
{
    janela->show();
    settle();
    visita(tela, janela);
    fecha(janela);
}

// Logs in as the supervisor once the login is the window in front.
void logaEm(TFLogin &login)
{
    // The login is usually not yet showing when this is armed, so a timer parented to the login
    // polls every 10 ms until it is the active modal window, then stops, schedules its own
    // deletion, fills in the supervisor's name and password and presses OK.
    auto *espera = new QTimer(&login);
    espera->setInterval(10);
    QObject::connect(espera, &QTimer::timeout, &login, [&login, espera] {
        if (QApplication::activeModalWidget() != &login)
            return;
        espera->deleteLater();
        espera->stop();
        login.findChild<QLineEdit *>(QStringLiteral("ValorNome"))->setText(QStringLiteral("sup"));
        login.findChild<QLineEdit *>(QStringLiteral("ValorSenha"))->setText(QStringLiteral("sup"));
        login.findChild<QPushButton *>(QStringLiteral("Button1"))->click();
    });
    espera->start();
}

} // namespace

// Writes a one-screen configuration of the given size into the folder and points the offscreen
// platform at it; the variable is read when the application object is created, so this must run
// first. A folder that cannot be written aborts the run.
void telaOffscreen(const QSize &tamanho, const QString &pasta)
{
    const QString arquivo = QDir(pasta).filePath(QStringLiteral("tela.json"));
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("não foi possível escrever %s", qPrintable(arquivo));
    f.write(QStringLiteral("{\"screens\": [{\"name\": \"tela\", \"x\": 0, \"y\": 0, "
                           "\"width\": %1, \"height\": %2, \"logicalDpi\": 96}]}")
                .arg(tamanho.width())
                .arg(tamanho.height())
                .toUtf8());
    f.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(arquivo));
}

void povoa(TempStore &store, const QDate &hoje)
{
    // The supervisor's password "sup" is stored hashed; logaEm() and the sale's price password
    // type the same text.
    store.insert(QStringLiteral("USUARIOS.DB"), {{"LOGIN", "SUP"},
                                                 {"NOME", "SUPERVISOR"},
                                                 {"STATUS", "S"},
                                                 {"SENHA", Passwords::hash("sup")}});
    const QStringList produtos{QStringLiteral("PARAFUSO SEXTAVADO INOX"),
                               QStringLiteral("CABO FLEXIVEL AZUL"),
                               QStringLiteral("LAMPADA LED BULBO BRANCA")};
    // One product and one restock row per barcode, with names padded to 45 and 60 characters and
    // large amounts, so grids are judged at their widest values.
    for (int i = 0; i < kCodigos.size(); ++i) {
        const QString nome = cheio(produtos[i], 45);
        store.insert(QStringLiteral("TbProduto"), {{"Codigo", kCodigos[i].toDouble()},
                                                   {"Produto", nome},
                                                   {"Data", hoje},
                                                   {"VrCompra", 45678.9},
                                                   {"VrVenda", 98765.43},
                                                   {"Qtd", 250.0},
                                                   {"RidovidAtual", 240.0}});
        store.insert(QStringLiteral("tbreposicao"), {{"Codigo", kCodigos[i].toDouble()},
                                                     {"Data", hoje},
                                                     {"Produto", cheio(produtos[i], 60)},
                                                     {"Qtd", 1250.0},
                                                     {"Preco", 45678.9}});
    }
    // Three clients, codes 12341 to 12343, all with the same padded name and address.
    for (int codigo = 1; codigo <= 3; ++codigo)
        store.insert(QStringLiteral("tbCliente"),
                     {{"Codigo", 12340 + codigo},
                      {"Data", hoje},
                      {"Nome", cheio(QStringLiteral("MARIA APARECIDA DOS SANTOS"), 50)},
                      {"CIC", QStringLiteral("123.456.789-01")},
                      {"RG", QStringLiteral("12.345.678-90 SSP/BA")},
                      {"Fone", QStringLiteral("(71) 3333-4444")},
                      {"Celular", QStringLiteral("(71) 99999-8888")},
                      {"Endereco", cheio(QStringLiteral("RUA DAS MANGUEIRAS FLORIDAS"), 60)},
                      {"Cidade", QStringLiteral("SALVADOR")},
                      {"UF", QStringLiteral("BA")}});
    store.insert(QStringLiteral("tbtecnicos"),
                 {{"Codigo", 1},
                  {"Nome", cheio(QStringLiteral("JOSÉ CARLOS DA SILVA PEREIRA"), 60)},
                  {"Nome_OS", QStringLiteral("JOSÉ CARLOS")},
                  {"Telefone", QStringLiteral("(71) 3333-4444")},
                  {"Celular", QStringLiteral("(71) 99999-8888")},
                  {"Email", QStringLiteral("jose.carlos.pereira@provedor.com.br")},
                  {"Comissao", 2.5}});
    store.insert(QStringLiteral("tbControle"),
                 {{"Nº Controle", 12345},
                  {"Data", hoje},
                  {"Datevento", hoje},
                  {"Nome", cheio(QStringLiteral("MARIA APARECIDA DOS SANTOS"), 50)},
                  {"MODELO", QStringLiteral("EM ABERTO")},
                  {"Enviado", QStringLiteral("JOSÉ CARLOS")},
                  {"Status", QStringLiteral("Pedido de Venda")},
                  {"Valor", 123456.78}});
    store.insert(QStringLiteral("tbfornecedor"),
                 {{"Codigo", 1},
                  {"Nome", cheio(QStringLiteral("DISTRIBUIDORA NORDESTE"), 60)},
                  {"Contato", cheio(QStringLiteral("ANTONIO"), 30)},
                  {"EntregaDias", 15.0},
                  {"Telefone", QStringLiteral("(71)3333-4444")}});
    store.insert(QStringLiteral("cadastro"),
                 {{"Codigo", 1},
                  {"Reci", cheio(QStringLiteral("MARIA APARECIDA DOS SANTOS"), 60)},
                  {"Emitente", cheio(QStringLiteral("LOJA DE MATERIAIS"), 60)},
                  {"Valor", 12345.67}});
    store.insert(QStringLiteral("Db_Nota"),
                 {{"Codigo", 1}, {"Emitente", cheio(QStringLiteral("LOJA DE MATERIAIS"), 60)}});
    store.insert(QStringLiteral("tbpagar"),
                 {{"Codigo", 1},
                  {"Fantasia", cheio(QStringLiteral("ENERGIA"), 30)},
                  {"Nome", cheio(QStringLiteral("COMPANHIA DE ELETRICIDADE"), 60)},
                  {"DataVencimento", hoje},
                  {"Valordocumento", 123456.78}});
    // Money that came in and went out today, and a sale returned today: the cash flow.
    store.insert(QStringLiteral("tbreceber"),
                 {{"Codigo", 1},
                  {"Fantasia", cheio(QStringLiteral("MARIA APARECIDA"), 30)},
                  {"DataVencimento", hoje},
                  {"DataPagamento", hoje},
                  {"Valordocumento", 123456.78}});
    store.insert(QStringLiteral("tbpagar"),
                 {{"Codigo", 2},
                  {"Fantasia", cheio(QStringLiteral("ALUGUEL"), 30)},
                  {"DataVencimento", hoje},
                  {"DataPagamento", hoje},
                  {"Valordocumento", 123456.78}});
    // A second control row, returned today and with a long payment form, feeds the returns part of
    // the day's cash flow.
    store.insert(QStringLiteral("tbControle"),
                 {{"Data", hoje},
                  {"Datadevolucao", hoje},
                  {"Status", QStringLiteral("Pedido de Venda")},
                  {"FormaDePagamento", cheio(QStringLiteral("CARTÃO DE CRÉDITO"), 30)},
                  {"Valor", 123456.78}});
}

// The login and connection windows are visited on their own first, then the main window and its
// panels, then each registered action in name order, then the windows that other windows open.
QStringList percorre(WindowRegistry &registry, AppContext &ctx, ScriptedDialogs &dialogs,
                     const Visita &visita)
{
    TFLogin login(ctx);
    avulsa(&login, QStringLiteral("Login (TFLogin)"), visita);

    // Asked at start-up, before any other window, when the server does not answer.
    struct SemServidor : ConnectionTester {
        QString testar(const ConnInfo::Params &, const QString &) override { return {}; }
    } semServidor;
    // Used only when the context has no settings of its own: an ini file in the program folder.
    QSettings semConfiguracao(QDir(ctx.programFolder).filePath(QStringLiteral("conexao.ini")),
                              QSettings::IniFormat);
    // A long refusal message and connection string, so the connection window is visited with its
    // longest lines.
    TFConexaoServidor conexao(
        dialogs, semServidor, ctx.settings ? *ctx.settings : semConfiguracao,
        QStringLiteral("connection to server at \"servidor-da-loja.local\" (192.168.100.200), "
                       "port 5432 failed: Connection refused\n\tIs the server running on that "
                       "host and accepting TCP/IP connections?"),
        QStringLiteral("host=servidor-da-loja.local port=5432 dbname=quilon_loja_matriz "
                       "user=caixa_terminal_01 sslmode=prefer"));
    avulsa(&conexao, QStringLiteral("Conexão com o servidor (TFConexaoServidor)"), visita);

    TFormMenu menu(ctx, registry, login);
    // The auto-login is armed before the main window is shown, because the login comes up as a
    // modal window while the main window opens.
    logaEm(login);
    menu.showMaximized();
    settle();
    // After five seconds without the main window in front, the walk only warns and goes on.
    if (!QTest::qWaitFor([&] { return menu.isVisible() && !login.isVisible(); }, 5000))
        qWarning("o login não saiu da frente da janela principal");
    settle();
    const QString principal = QStringLiteral("Menu Inicial (TFormMenu)");
    visita(principal + QStringLiteral(" / lembrete"), &menu);
    clica(&menu, "BtnFecharLembrete");
    visita(principal, &menu);
    aciona(&menu, "PermissaodeAcesso1");
    visita(principal + QStringLiteral(" / permissões"), &menu);
    clica(&menu, "BtnSairPermissao");
    aciona(&menu, "LogoTelaInicial1");
    visita(principal + QStringLiteral(" / logo"), &menu);
    clica(&menu, "SpeedButton10");

    QStringList semJanela;
    QStringList acoes = registry.actions();
    // Sorting makes the visit order, and so the reports, the same on every run.
    acoes.sort();
    for (const QString &acao : acoes) {
        bool viu = false;
        QTimer espera;
        espera.setInterval(10);
        // The visit has to happen while open() is still running, inside the window's own modal
        // loop; the timer finds a visible modal window other than the menu, walks its states and
        // closes it, which lets open() return.
        QObject::connect(&espera, &QTimer::timeout, [&] {
            QWidget *w = QApplication::activeModalWidget();
            if (!w || w == &menu || !w->isVisible())
                return;
            espera.stop();
            viu = true;
            settle();
            estados(acao, w, dialogs, visita);
            fecha(w);
        });
        espera.start();
        registry.open(acao, ctx, &menu);
        espera.stop();
        // An action that opened no modal window while open() ran is reported to the caller.
        if (!viu)
            semJanela << acao;
    }

    // Opened from inside other windows.
#ifdef QUILON_HAVE_PEOPLE
    TF_Pesquisa pesquisa(ctx, &menu);
    avulsa(&pesquisa, QStringLiteral("Buscar cliente da venda (TF_Pesquisa)"), visita);
#endif
#ifdef QUILON_HAVE_FINANCE
    TF_PesquisaClienteRec pesquisaRecibo(ctx, &menu);
    avulsa(&pesquisaRecibo, QStringLiteral("Buscar cliente do recibo (TF_PesquisaClienteRec)"),
           visita);
#endif
#ifdef QUILON_HAVE_SALES
    TF_ajudaos ajuda(&menu);
    avulsa(&ajuda, QStringLiteral("Ajuda da venda (TF_ajudaos)"), visita);
    struct SemVenda : ProductCodeReceiver {
        void receiveProductCode(const QString &) override {}
    } semVenda;
    TFormConsultaPreco consulta(ctx, semVenda, &menu);
    // abrir() runs before showing so the window is visited in the state the sale opens it in.
    consulta.abrir();
    avulsa(&consulta, QStringLiteral("Consulta de preço da venda (TFormConsultaPreco)"), visita);
#endif
    menu.close();
    return semJanela;
}

namespace
{
// Digits the mask always has room for before its decimal point.
int digitosDaMascara(const QString &mascara)
{
    // Counts '0' and '#' placeholders before the first unquoted '.', looking only at the part
    // before any ';' and skipping quoted text. Example: "#,##0.00" gives 4; the comma is ignored.
    int digitos = 0;
    bool aspas = false;
    for (QChar c : mascara.section(QLatin1Char(';'), 0, 0)) {
        if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
            aspas = !aspas;
        else if (!aspas && c == QLatin1Char('.'))
            break;
        else if (!aspas && (c == QLatin1Char('0') || c == QLatin1Char('#')))
            ++digitos;
    }
    return digitos;
}

bool ehNumero(const FieldDef *campo, const QString &mascara)
{
    // A column with no field is numeric only if its mask has at least one integer digit.
    if (!campo) // a calculated column with a number's mask
        return digitosDaMascara(mascara) > 0;
    return campo->type == FieldType::Number || campo->type == FieldType::Money ||
           campo->type == FieldType::Long || campo->type == FieldType::AutoInc;
}
} // namespace

QString amostra(const FieldDef *campo, const QString &mascara, int letras = 0)
{
    // Text fields give 'A' repeated up to the field's size, capped by the column's character count
    // or, without one, by kTextoLongo; dates, times and pictures give fixed shapes or nothing.
    if (campo) {
        switch (campo->type) {
        case FieldType::Alpha:
        case FieldType::Memo:
            return QString(std::min(campo->size, letras > 0 ? letras : kTextoLongo),
                           QLatin1Char('A'));
        case FieldType::Date:
            return QStringLiteral("00/00/0000");
        case FieldType::Time:
            return QStringLiteral("00:00:00");
        case FieldType::Graphic:
            return QString();
        default:
            break;
        }
    }
    if (!ehNumero(campo, mascara))
        return QString();
    // Integer digits: what the field holds (a product code: 13) or the mask always shows.
    const int digitos =
        std::max({digitosDaMascara(mascara), campo ? campo->size : 0, mascara.isEmpty() ? 6 : 1});
    const bool fracao =
        campo && (campo->type == FieldType::Number || campo->type == FieldType::Money);
    const int decimais =
        mascara.isEmpty() ? (fracao ? 2 : 0) : std::max(0, Formats::maskDecimals(mascara));
    double valor = std::pow(10.0, digitos) - 1;
    if (decimais > 0)
        valor += 1 - std::pow(10.0, -decimais);
    // The value is formatted as the grid shows it, then every digit becomes '0', keeping
    // separators and signs in place.
    QString texto = Formats::displayText(valor, campo, mascara);
    for (QChar &c : texto)
        if (c.isDigit())
            c = QLatin1Char('0');
    return texto;
}

QStringList foraDaTela(QWidget *janela, const QRect &tela)
{
    QStringList erros;
    const QString nome = QString::fromLatin1(janela->metaObject()->className());
    auto texto = [](const QRect &r) {
        return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    // The frame, not just the client area, has to fit on the screen.
    const QRect moldura = janela->frameGeometry();
    if (!tela.contains(moldura))
        erros << QStringLiteral("%1: a janela %2 sai da tela").arg(nome, texto(moldura));
    // The smallest the layout allows: a window manager grows the window to it.
    const QSize bordas = moldura.size() - janela->geometry().size();
    const QSize minimo = janela->minimumSizeHint().expandedTo(janela->minimumSize()) + bordas;
    if (minimo.width() > tela.width() || minimo.height() > tela.height())
        erros << QStringLiteral("%1: o tamanho mínimo %2x%3 não cabe na tela")
                     .arg(nome)
                     .arg(minimo.width())
                     .arg(minimo.height());

    auto global = [](QWidget *w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); };
    // Only visible buttons of this window itself are checked; buttons in other top-level windows
    // are skipped.
    for (QAbstractButton *b : janela->findChildren<QAbstractButton *>()) {
        if (!b->isVisible() || b->window() != janela)
            continue;
        const QString botao = b->objectName().isEmpty()
                                  ? QString::fromLatin1(b->metaObject()->className())
                                  : b->objectName();
        // Every panel the button sits in must show it whole; inside a scroll area, the area
        // must (the operator scrolls to the button).
        QWidget *alvo = b;
        // Walks up from the button through its parents. When a parent is a scroll area's viewport,
        // the scroll area itself becomes what must fit in the panels further up; the walk stops at
        // the first clipping parent, one report per button, or at the window.
        for (QWidget *p = b->parentWidget(); p; p = p->parentWidget()) {
            auto *area = qobject_cast<QAbstractScrollArea *>(p->parentWidget());
            if (area && area->viewport() == p) {
                alvo = area;
                continue;
            }
            // Right after switching to a scroll area the walk reaches the area itself, which need
            // not contain itself.
            if (p == alvo)
                continue;
            // Both rectangles are compared in screen coordinates, since the button and the parent
            // sit in different coordinate systems.
            if (!global(p).contains(global(alvo))) {
                erros << QStringLiteral("%1: botão %2 %3 cortado por %4 %5")
                             .arg(nome, botao, texto(global(alvo)),
                                  p->objectName().isEmpty()
                                      ? QString::fromLatin1(p->metaObject()->className())
                                      : p->objectName(),
                                  texto(global(p)));
                break;
            }
            if (p == janela)
                break;
        }
        if (!tela.contains(global(alvo)))
            erros << QStringLiteral("%1: botão %2 %3 fora da tela")
                         .arg(nome, botao, texto(global(alvo)));
    }

    for (QTableView *grade : janela->findChildren<QTableView *>()) {
        // Only visible grids backed by a TableModel with a data set are checked; others cannot
        // give field definitions.
        auto *modelo = qobject_cast<TableModel *>(grade->model());
        if (!grade->isVisible() || !modelo || !modelo->dataSet())
            continue;
        const QString nomeGrade = nome + QLatin1Char('.') + grade->objectName();
        QHeaderView *cabeca = grade->horizontalHeader();
        for (int i = 0; i < modelo->columnCount(); ++i) {
            if (cabeca->isSectionHidden(i))
                continue;
            const GridColumn &c = modelo->columns()[i];
            const FieldDef *campo = modelo->dataSet()->fieldDef(c.field);
            const QString valor = amostra(campo, c.mask, c.chars);
            const QString titulo = modelo->headerData(i, Qt::Horizontal).toString();
            // Numbers and amounts line up on the right, in every grid.
            if (ehNumero(campo, c.mask) && modelo->rowCount() > 0 &&
                !(modelo->data(modelo->index(0, i), Qt::TextAlignmentRole).value<Qt::Alignment>() &
                  Qt::AlignRight))
                erros << QStringLiteral("%1: coluna \"%2\" de números não alinhada à direita")
                             .arg(nomeGrade, titulo);
            // The cell as the style draws it, with the value whole.
            QStyleOptionViewItem celula;
            celula.initFrom(grade);
            celula.font = grade->font();
            celula.fontMetrics = grade->fontMetrics();
            celula.features = QStyleOptionViewItem::HasDisplay;
            celula.text = valor;
            // An empty sample needs no width, leaving the header's own hint; one pixel is added
            // when grid lines are drawn.
            const int largura =
                valor.isEmpty()
                    ? 0
                    : grade->style()
                              ->sizeFromContents(QStyle::CT_ItemViewItem, &celula, QSize(), grade)
                              .width() +
                          (grade->showGrid() ? 1 : 0);
            const int precisa = std::max(largura, cabeca->sectionSizeHint(i));
            if (cabeca->sectionSize(i) < precisa)
                erros << QStringLiteral("%1: coluna \"%2\" com %3 px, precisa de %4 para \"%5\"")
                             .arg(nomeGrade, titulo)
                             .arg(cabeca->sectionSize(i))
                             .arg(precisa)
                             .arg(valor);
        }
        const int largura = grade->viewport()->width();
        // Columns wider than the viewport are hidden behind the scroll bar; narrower by more than
        // one pixel leaves blank space. A total equal to the viewport width, or one pixel short,
        // passes.
        if (cabeca->length() > largura)
            erros << QStringLiteral("%1: colunas (%2 px) escondidas atrás da barra de rolagem "
                                    "(%3 px à vista)")
                         .arg(nomeGrade)
                         .arg(cabeca->length())
                         .arg(largura);
        else if (cabeca->length() < largura - 1)
            erros << QStringLiteral("%1: colunas (%2 px) deixam espaço sem uso (%3 px)")
                         .arg(nomeGrade)
                         .arg(cabeca->length())
                         .arg(largura);
    }
    return erros;
}

} // namespace Telas

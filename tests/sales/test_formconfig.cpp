// The printer configuration window TFormConfig and CONFIG.INI: what it shows, what "Gravar"
// writes, and when the text receipt takes a change (at the next start).
#include "ShellFixture.h"

#include "ConfigIni.h"
#include "Formats.h"
#include "SalesWindows.h"
#include "TFormConfig.h"
#include "TFormControle.h"
#include "TFormMenu.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QTabWidget>

namespace
{

QByteArray conteudo(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void grava(const QString &arquivo, const QByteArray &bytes)
{
    QFile f(arquivo);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

bool mostra(QWidget &w)
{
    w.show();
    return QTest::qWaitForWindowActive(&w);
}

QLineEdit *edit(QWidget &w, const char *nome)
{
    return child<QLineEdit>(&w, nome);
}

// Types into a box as the operator does: its text selected, then the keys.
void digita(QWidget &w, const char *nome, const QString &texto)
{
    QLineEdit *e = edit(w, nome);
    e->setFocus(Qt::TabFocusReason);
    e->selectAll();
    QTest::keyClicks(e, texto);
}

// No box the test did not expect, no answer left unused.
bool semSurpresas(const ScriptedDialogs &d)
{
    return d.unexpected().isEmpty() && !d.pendingAnswers();
}

QString foco()
{
    QWidget *f = QApplication::focusWidget();
    return f ? f->objectName() : QString();
}

// Tab until the control has the focus; false when it is never reached.
bool tabAte(const char *nome)
{
    for (int i = 0; i < 30 && foco() != QLatin1String(nome); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    return foco() == QLatin1String(nome);
}

} // namespace

class TestFormConfig : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { Formats::installBrazilianLocale(); }
    void semArquivoMostraOsPadroes();
    void gravarMantemOutrasLinhas();
    void portaEmMaiusculasMenosCaminho();
    void filasDoServicoDeImpressao();
    void gravarQueFalha();
    void fecharComAlteracao_data();
    void fecharComAlteracao();
    void tecladoApenas();
    void abertaPeloMenu();
    void cupomSoMudaNaProximaPartida();
};

// Starts with no CONFIG.INI in the fixture's program folder. It checks the pages, labels, default
// values and size, then checks that Gravar creates the file while the window stays open.
void TestFormConfig::semArquivoMostraOsPadroes()
{
    ShellFixture f;
    // The window must report this same path through arquivo(), so the folder it reads and writes
    // is the fixture's program folder.
    const QString arquivo = QDir(f.programDir.path()).filePath("CONFIG.INI");
    // The third argument lists the print queues. Returning none leaves ComboFilas disabled and
    // showing its placeholder, as checked below.
    TFormConfig w(f.ctx, nullptr, [] { return QStringList(); });
    QCOMPARE(w.arquivo(), arquivo);
    QVERIFY(mostra(w));
    QCOMPARE(w.windowTitle(), QStringLiteral("Configuração Impressora"));
    auto *fora = child<QTabWidget>(&w, "PageControl1");
    auto *dentro = child<QTabWidget>(&w, "PageControl2");
    QCOMPARE(fora->count(), 1);
    QCOMPARE(fora->tabText(0), QStringLiteral("Configuração Impressora Cupom Não Fiscal"));
    QCOMPARE(dentro->count(), 2);
    QCOMPARE(dentro->tabText(0), QStringLiteral("Dados Empresa"));
    QCOMPARE(dentro->tabText(1), QStringLiteral("Impressoras"));
    // The window opens on the company page ("Dados Empresa"), not on the printer page.
    QCOMPARE(dentro->currentIndex(), 0);
    const QList<QPair<const char *, QString>> rotulos{
        {"LabelNome", "Razão Social"},
        {"LabelEndereco", "Endereço"},
        {"LabelBairro", "Bairro"},
        {"LabelCidade", "Cidade"},
        {"LabelTelefone", "Telefone"},
        {"LabelCnpj", "CNPJ:"},
        {"LabelIE", "I.E"},
        {"LabelPorta", "Porta da Impressora"},
        {"LabelExemplo", "EXEMPLO:  LPT1, LPT2 , COM1, COM2, COM3, COM4 ..."}};
    for (const auto &[nome, texto] : rotulos)
        QCOMPARE(child<QLabel>(&w, nome)->text(), texto);

    const QString ni = QStringLiteral("Não informado");
    const QList<QPair<const char *, QString>> valores{{"EditNome", "NOME DA EMPRESA"},
                                                      {"EditEndereco", ni},
                                                      {"EditBairro", ni},
                                                      {"EditCidade", ni},
                                                      {"EditTelefone", "(11)1234-5678"},
                                                      {"EditCnpj", ni},
                                                      {"EditIE", ni},
                                                      {"EditPorta", "LPT1"}};
    for (const auto &[nome, texto] : valores)
        QCOMPARE(edit(w, nome)->text(), texto);
    auto *pagina = child<QComboBox>(&w, "ComboCodePage");
    QCOMPARE(pagina->currentText(), QStringLiteral("WINDOWS-1252"));
    // Four code pages are offered, and WINDOWS-1252 is the one selected by default.
    QCOMPARE(pagina->count(), 4);
    auto *filas = child<QComboBox>(&w, "ComboFilas");
    QVERIFY(!filas->isEnabled());
    QCOMPARE(filas->placeholderText(), QStringLiteral("Nenhuma fila encontrada"));

    // Fits the smallest screen the shop uses.
    QVERIFY(w.width() <= 1366 && w.height() <= 768);
    // The minimum size hint must fit inside the window's actual size, so no control is squeezed
    // below what its layout asks for.
    QVERIFY(w.minimumSizeHint().width() <= w.width());
    QVERIFY(w.minimumSizeHint().height() <= w.height());

    // The file is absent before the click, so everything compared below was written by Gravar
    // alone.
    QVERIFY(!QFile::exists(arquivo));
    QTest::mouseClick(child<QPushButton>(&w, "btnGravar"), Qt::LeftButton);
    QVERIFY(w.isVisible());
    // With no existing file to follow, lines end in CRLF. [EMPRESA] comes first, then a blank line
    // and [IMPRESSORAS], and CNPJ and IE are saved under [IMPRESSORAS], not [EMPRESA].
    QCOMPARE(QString::fromUtf8(conteudo(arquivo)),
             QStringLiteral("[EMPRESA]\r\nNOME=NOME DA EMPRESA\r\nENDERECO=Não informado\r\n"
                            "BAIRRO=Não informado\r\nCIDADE=Não informado\r\n"
                            "TELEFONE=(11)1234-5678\r\n\r\n[IMPRESSORAS]\r\nNAOFISCAL=LPT1\r\n"
                            "CNPJ=Não informado\r\nIE=Não informado\r\nCODEPAGE=WINDOWS-1252\r\n"));
    // A successful save shows no message box at all.
    QVERIFY(f.dialogs.boxes().isEmpty());
    QVERIFY(semSurpresas(f.dialogs));
}

// Saving over an existing file keeps its comment and its [OUTRA] section, and keeps its LF line
// endings. It rewrites the lower-case "cidade = " line in place as CIDADE=ITABUNA, adds the
// missing EMPRESA keys after the existing ones in that section, and appends [IMPRESSORAS] at the
// end.
void TestFormConfig::gravarMantemOutrasLinhas()
{
    ShellFixture f;
    const QString arquivo = QDir(f.programDir.path()).filePath("CONFIG.INI");
    // Written by the older program: Latin-1, keys in any case, a comment, another section.
    grava(arquivo, "; configura\xe7\xe3o da loja\n[EMPRESA]\nNOME=Padaria Jo\xe3o\n"
                   "cidade = Ilh\xe9us\n\n[OUTRA]\nCHAVE=valor\n");
    TFormConfig w(f.ctx, nullptr, [] { return QStringList(); });
    QVERIFY(mostra(w));
    // Keys that are absent, such as BAIRRO here, fall back to "Não informado", just as they do
    // when the file is missing.
    QCOMPARE(edit(w, "EditNome")->text(), QStringLiteral("Padaria João"));
    QCOMPARE(edit(w, "EditCidade")->text(), QStringLiteral("Ilhéus"));
    QCOMPARE(edit(w, "EditBairro")->text(), QStringLiteral("Não informado"));

    digita(w, "EditCidade", "ITABUNA");
    // The port box sits on the Impressoras page, which must be current before it can take the
    // focus.
    child<QTabWidget>(&w, "PageControl2")->setCurrentIndex(1);
    digita(w, "EditPorta", "/tmp/cupom.prn");
    auto *pagina = child<QComboBox>(&w, "ComboCodePage");
    pagina->setFocus(Qt::TabFocusReason);
    QTest::keyClick(pagina, Qt::Key_Down); // CP850
    QTest::mouseClick(child<QPushButton>(&w, "btnGravar"), Qt::LeftButton);
    QVERIFY(w.isVisible());
    // The result is compared as UTF-8, so accented text read from the Latin-1 file is saved back
    // in UTF-8.
    QCOMPARE(QString::fromUtf8(conteudo(arquivo)),
             QStringLiteral("; configuração da loja\n[EMPRESA]\nNOME=Padaria João\n"
                            "CIDADE=ITABUNA\nENDERECO=Não informado\nBAIRRO=Não informado\n"
                            "TELEFONE=(11)1234-5678\n\n[OUTRA]\nCHAVE=valor\n\n[IMPRESSORAS]\n"
                            "NAOFISCAL=/tmp/cupom.prn\nCNPJ=Não informado\nIE=Não informado\n"
                            "CODEPAGE=CP850\n"));
    // Reading the saved file back with ConfigIni::read must give the same values, so the writer
    // and the reader agree on keys and sections.
    const ConfigIni lido = ConfigIni::read(arquivo);
    QCOMPARE(lido.cidade, QStringLiteral("ITABUNA"));
    QCOMPARE(lido.naoFiscal, QStringLiteral("/tmp/cupom.prn"));
    QCOMPARE(lido.codePage, QStringLiteral("CP850"));
    QCOMPARE(lido.bairro, QStringLiteral("Não informado"));

    // Saving again changes the lines in place.
    digita(w, "EditCidade", "ILHEUS");
    QTest::mouseClick(child<QPushButton>(&w, "btnGravar"), Qt::LeftButton);
    const QString depois = QString::fromUtf8(conteudo(arquivo));
    // A count of one shows that the second save replaced the CIDADE line rather than adding
    // another. The surrounding \n shows that LF endings survive a second save.
    QCOMPARE(depois.count(QStringLiteral("CIDADE=")), 1);
    QVERIFY(depois.contains(QStringLiteral("\nCIDADE=ILHEUS\n")));
    QCOMPARE(depois.count(QStringLiteral("[IMPRESSORAS]")), 1);
    QVERIFY(f.dialogs.boxes().isEmpty());
    QVERIFY(semSurpresas(f.dialogs));
}

// Port names are turned to upper case as they are typed, but a path such as /dev/usb/lp0 keeps the
// case it was typed in.
void TestFormConfig::portaEmMaiusculasMenosCaminho()
{
    ShellFixture f;
    TFormConfig w(f.ctx, nullptr, [] { return QStringList(); });
    QVERIFY(mostra(w));
    child<QTabWidget>(&w, "PageControl2")->setCurrentIndex(1);
    digita(w, "EditPorta", "lpt2");
    QCOMPARE(edit(w, "EditPorta")->text(), QStringLiteral("LPT2"));
    digita(w, "EditPorta", "epson_tm20");
    QCOMPARE(edit(w, "EditPorta")->text(), QStringLiteral("EPSON_TM20"));
    // Paths keep their case: this system tells /dev/usb/lp0 from /DEV/USB/LP0.
    digita(w, "EditPorta", "/dev/usb/lp0");
    QCOMPARE(edit(w, "EditPorta")->text(), QStringLiteral("/dev/usb/lp0"));
    // valores() gives what the boxes hold now, with no save needed.
    QCOMPARE(w.valores().naoFiscal, QStringLiteral("/dev/usb/lp0"));
    QVERIFY(f.dialogs.boxes().isEmpty());
    QVERIFY(semSurpresas(f.dialogs));
}

// The queue list is fetched once, when the window is shown. The queue named in CONFIG.INI is
// matched whatever its case, and picking a queue copies its name into EditPorta.
void TestFormConfig::filasDoServicoDeImpressao()
{
    ShellFixture f;
    // Termica is written here in mixed case, so the match in the combo cannot depend on upper
    // case.
    grava(QDir(f.programDir.path()).filePath("CONFIG.INI"), "[IMPRESSORAS]\nNAOFISCAL=Termica\n");
    int perguntas = 0;
    // Captures the counter by reference so the test can count how many times the window asks for
    // the queues.
    TFormConfig w(f.ctx, nullptr, [&perguntas] {
        ++perguntas;
        return QStringList{"EPSON_TM20", "Termica"};
    });
    QCOMPARE(perguntas, 0); // asked when shown, not at creation (the start-up instance)
    QVERIFY(mostra(w));
    QCOMPARE(perguntas, 1);
    child<QTabWidget>(&w, "PageControl2")->setCurrentIndex(1);
    auto *filas = child<QComboBox>(&w, "ComboFilas");
    QVERIFY(filas->isEnabled());
    QCOMPARE(filas->count(), 2);
    // The one configured, whatever its case: the entry shows it in upper case.
    QCOMPARE(edit(w, "EditPorta")->text(), QStringLiteral("TERMICA"));
    QCOMPARE(filas->currentText(), QStringLiteral("Termica"));
    filas->setFocus(Qt::TabFocusReason);
    // One step up from Termica selects EPSON_TM20, and the combo's choice is copied into the port
    // box.
    QTest::keyClick(filas, Qt::Key_Up);
    QCOMPARE(edit(w, "EditPorta")->text(), QStringLiteral("EPSON_TM20"));
    // The free text stays free.
    digita(w, "EditPorta", "OUTRA");
    // A name that is not in the queue list is still what gets saved.
    QCOMPARE(w.valores().naoFiscal, QStringLiteral("OUTRA"));
    QVERIFY(f.dialogs.boxes().isEmpty());
    QVERIFY(semSurpresas(f.dialogs));
}

// Gravar fails because a directory stands where CONFIG.INI should be. The test expects exactly one
// error box whose text starts with the path and goes on to a reason, and the window must stay
// open.
void TestFormConfig::gravarQueFalha()
{
    ShellFixture f;
    // CONFIG.INI there, but no file one can write.
    const QString arquivo = QDir(f.programDir.path()).filePath("CONFIG.INI");
    // mkpath creates a directory named CONFIG.INI, so opening that path as a file for writing
    // fails.
    QVERIFY(QDir().mkpath(arquivo));
    TFormConfig w(f.ctx, nullptr, [] { return QStringList(); });
    QVERIFY(mostra(w));
    QTest::mouseClick(child<QPushButton>(&w, "btnGravar"), Qt::LeftButton);
    QVERIFY(w.isVisible());
    QCOMPARE(f.dialogs.boxes().size(), 1);
    QCOMPARE(f.dialogs.boxes().first().function, QStringLiteral("error"));
    QVERIFY2(f.dialogs.lastText().startsWith(
                 QStringLiteral("Não foi possível gravar %1: ").arg(arquivo)),
             qPrintable(f.dialogs.lastText()));
    // The text must be longer than the prefix, which proves that a non-empty reason follows the
    // colon.
    QVERIFY(f.dialogs.lastText().size() >
            QStringLiteral("Não foi possível gravar %1: ").arg(arquivo).size());
    QVERIFY(semSurpresas(f.dialogs));
}

// Each row gives the button named for the save question, whether the window closes, and whether
// CONFIG.INI exists afterwards.
void TestFormConfig::fecharComAlteracao_data()
{
    QTest::addColumn<QString>("resposta"); // empty: the entry is left as it was
    QTest::addColumn<bool>("fecha");
    QTest::addColumn<bool>("gravado");
    // Without a change there is no question at all, the window closes and no file is written.
    QTest::newRow("sem alteração") << QString() << true << false;
    QTest::newRow("Sim grava e fecha") << "sim" << true << true;
    QTest::newRow("Não descarta e fecha") << "nao" << true << false;
    // Cancelar keeps the window open and writes nothing.
    QTest::newRow("Cancelar fica") << "cancelar" << false << false;
}

// The title bar (or Alt+F4) with an entry typed and not written: the same question the other
// windows ask, so a typed printer name is not lost on the way out.
void TestFormConfig::fecharComAlteracao()
{
    QFETCH(QString, resposta);
    QFETCH(bool, fecha);
    QFETCH(bool, gravado);
    ShellFixture f;
    const QString arquivo = QDir(f.programDir.path()).filePath("CONFIG.INI");
    TFormConfig w(f.ctx, nullptr, [] { return QStringList(); });
    QVERIFY(mostra(w));
    // Only rows with an answer type anything. The empty row therefore checks that an untouched
    // window closes without asking.
    if (!resposta.isEmpty()) {
        digita(w, "EditNome", "LOJA NOVA");
        // The answer is queued before close() so the question box takes it. semSurpresas later
        // confirms that it was used.
        f.dialogs.answerNamed(resposta);
    }
    w.close();
    QCOMPARE(w.isVisible(), !fecha);
    QCOMPARE(f.dialogs.boxes().size(), resposta.isEmpty() ? 0 : 1);
    if (!resposta.isEmpty())
        QCOMPARE(f.dialogs.lastText(), QStringLiteral("Deseja salvar as alterações?"));
    // The fixture starts with no CONFIG.INI, so the file exists only if "sim" saved it.
    QCOMPARE(QFile::exists(arquivo), gravado);
    if (gravado)
        QCOMPARE(ConfigIni::read(arquivo).nome, QStringLiteral("LOJA NOVA"));
    QVERIFY(semSurpresas(f.dialogs));
}

// Fills the window and saves it with the keyboard alone: Enter and Tab move between boxes,
// Ctrl+Tab changes the page, Down steps through the code pages, and Enter on btnGravar saves. A
// later Esc does not close the window.
void TestFormConfig::tecladoApenas()
{
    ShellFixture f;
    const QString arquivo = QDir(f.programDir.path()).filePath("CONFIG.INI");
    TFormConfig w(f.ctx, nullptr, [] { return QStringList(); });
    QVERIFY(mostra(w));
    QVERIFY(tabAte("EditNome"));
    // Keys go to whichever widget holds the focus at that moment, as they would from a real
    // keyboard.
    auto tecla = [](int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(k), m);
    };
    // Ctrl+A selects the box's contents first, so the typed text replaces the default instead of
    // adding to it.
    auto escreve = [&](const QString &texto) {
        tecla(Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), texto);
    };
    escreve("LOJA QUILON");
    tecla(Qt::Key_Return); // Enter moves on
    QCOMPARE(foco(), QStringLiteral("EditEndereco"));
    escreve("RUA A, 12");
    QVERIFY(tabAte("EditTelefone"));
    escreve("(73)3231-0000");
    QVERIFY(tabAte("EditIE"));
    escreve("123.456");
    // Ctrl+Tab goes to the "Impressoras" page.
    tecla(Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(child<QTabWidget>(&w, "PageControl2")->currentIndex(), 1);
    QVERIFY(tabAte("EditPorta"));
    // Typed in lower case, this is saved as COM2, as the check below confirms.
    escreve("com2");
    QVERIFY(tabAte("ComboCodePage"));
    // From the default WINDOWS-1252, one Down gives CP850 and three Downs give UTF-8, the last of
    // the four entries.
    tecla(Qt::Key_Down);
    tecla(Qt::Key_Down);
    tecla(Qt::Key_Down); // UTF-8
    QVERIFY(tabAte("btnGravar"));
    tecla(Qt::Key_Return);
    // A stray Esc keeps the window and what it holds.
    tecla(Qt::Key_Escape);
    QVERIFY(w.isVisible());

    // The values are read from disk, which proves that Enter on the button actually saved them.
    const ConfigIni c = ConfigIni::read(arquivo);
    QCOMPARE(c.nome, QStringLiteral("LOJA QUILON"));
    QCOMPARE(c.endereco, QStringLiteral("RUA A, 12"));
    QCOMPARE(c.telefone, QStringLiteral("(73)3231-0000"));
    QCOMPARE(c.ie, QStringLiteral("123.456"));
    QCOMPARE(c.naoFiscal, QStringLiteral("COM2"));
    QCOMPARE(c.codePage, QStringLiteral("UTF-8"));
    QCOMPARE(c.bairro, QStringLiteral("Não informado"));
    QVERIFY(f.dialogs.boxes().isEmpty());
    QVERIFY(semSurpresas(f.dialogs));
}

// abrirImpressoraNaoFiscal runs the window modally and does not return until it closes. A timer
// queued beforehand therefore looks for the modal window from inside that loop, records its class
// and closes it.
void TestFormConfig::abertaPeloMenu()
{
    ShellFixture f;
    QString aberta;
    // A zero timeout fires only once events are processed, which happens inside the modal call's
    // loop. The inner timer then polls every 10 ms, because the window may not be visible yet on
    // the first tick.
    QTimer::singleShot(0, [&] {
        QTimer *t = new QTimer;
        t->setInterval(10);
        QObject::connect(t, &QTimer::timeout, [&, t] {
            QWidget *m = QApplication::activeModalWidget();
            if (!m || !m->isVisible())
                return;
            t->stop();
            // The timer has no parent, so it is stopped and deleted here once the window is found.
            // Without this it would keep polling.
            t->deleteLater();
            aberta = QString::fromLatin1(m->metaObject()->className());
            m->close();
        });
        t->start();
    });
    SalesWindows::abrirImpressoraNaoFiscal(f.ctx, nullptr);
    QCOMPARE(aberta, QStringLiteral("TFormConfig"));
    QVERIFY(f.dialogs.boxes().isEmpty());
    QVERIFY(semSurpresas(f.dialogs));
}

// The menu holds the configuration in f.ctx.config from its creation. A save in TFormConfig
// changes only the file, so receipts keep going to the old output until a new menu reads
// CONFIG.INI again.
void TestFormConfig::cupomSoMudaNaProximaPartida()
{
    ShellFixture f;
    const QString ini = QDir(f.programDir.path()).filePath("CONFIG.INI");
    const QString antes = f.programDir.filePath("antes.prn");
    const QString depois = f.programDir.filePath("depois.prn");
    // Only NAOFISCAL is set, so the receipt header carries the default company name.
    grava(ini, QStringLiteral("[IMPRESSORAS]\nNAOFISCAL=%1\n").arg(antes).toUtf8());

    // Opens a sales window, presses F9 to start an order and then F12 to print it, and hides the
    // window again.
    auto imprime = [&] {
        TFormControle venda(f.ctx);
        venda.show();
        QVERIFY(QTest::qWaitForWindowActive(&venda));
        QTest::keyClick(&venda, Qt::Key_F9);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F12);
        venda.hide();
    };

    TFLogin login(f.ctx);
    auto menu = std::make_unique<TFormMenu>(f.ctx, f.registry, login);
    // The menu's configuration is the very object shared through the context.
    QCOMPARE(f.ctx.config, &menu->config());
    {
        // The inner scope destroys the configuration window before anything is printed.
        TFormConfig w(f.ctx, nullptr, [] { return QStringList(); });
        QVERIFY(mostra(w));
        child<QTabWidget>(&w, "PageControl2")->setCurrentIndex(1);
        digita(w, "EditPorta", depois);
        QTest::mouseClick(child<QPushButton>(&w, "btnGravar"), Qt::LeftButton);
    }
    QCOMPARE(ConfigIni::read(ini).naoFiscal, depois);

    imprime();
    // The first print still goes to the old file, even though CONFIG.INI now names the new one.
    QVERIFY(conteudo(antes).startsWith("\x0fNOME DA EMPRESA" + QByteArray(35, ' ') + "\r\n"));
    QVERIFY(!QFile::exists(depois));

    // The next start reads the saved value.
    menu.reset();
    // Destroying the menu clears the shared pointer, so no window is left using a configuration
    // that no longer exists.
    QVERIFY(!f.ctx.config);
    menu = std::make_unique<TFormMenu>(f.ctx, f.registry, login);
    // Removing the old file lets the check below prove that the second print did not go there.
    QFile::remove(antes);
    imprime();
    QVERIFY(conteudo(depois).startsWith("\x0fNOME DA EMPRESA"));
    QVERIFY(!QFile::exists(antes));
    // Each of the two prints shows the success message once.
    QCOMPARE(f.dialogs.texts().count(QStringLiteral("Impressão Enviada Com Sucesso!")), 2);
    QVERIFY(semSurpresas(f.dialogs));
}

QTEST_MAIN(TestFormConfig)
#include "test_formconfig.moc"

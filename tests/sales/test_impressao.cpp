// The text receipt from the sales window (F12, Ctrl+Alt+C): what reaches the printer, where
// it goes and what the operator is told.
#include "CupomEsperado.h"
#include "JanelaVenda.h"

#include "ConfigIni.h"
#include "TFormConfig.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace CupomEsperado;

namespace
{

// The text of the box shown after a receipt has been sent.
const QString kSucesso = QStringLiteral("Impressão Enviada Com Sucesso!");

// Starts from the defaults and fills every company field. Only the output, naoFiscal, differs from
// test to test.
ConfigIni configComSaida(const QString &naoFiscal)
{
    ConfigIni c = ConfigIni::defaults();
    c.nome = "LOJA QUILON";
    c.endereco = "RUA A, 12";
    c.bairro = "CENTRO";
    c.cidade = "ILHEUS";
    c.telefone = "(73)3231-0000";
    c.cnpj = "12.345.678/0001-90";
    c.ie = "123.456";
    c.naoFiscal = naoFiscal;
    return c;
}

// Returns an empty array when the file cannot be opened, so a missing receipt fails the comparison
// instead of the helper.
QByteArray conteudo(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The date line used in every expected receipt built in this file.
const QByteArray kData = "Data.......: 10/03/2026 Hora: 10:00:00";

// An order of one 4,00 item and nothing else, numbered 1, as F9 leaves it.
QByteArray cupomDeUmItem(const QByteArray &vendedor = "Vendedor: " + sp(40))
{
    // Header lines are padded to 50 columns: "Pedido No.: 00001" is 17 characters plus 33 spaces,
    // "Cliente...: " is 12 plus 38, and "Vendedor: " is 10 plus 40. The last list holds the
    // subtotal, the discount and the total.
    return cupom(cabecalhoPadrao, "Pedido No.: 00001" + sp(33), "Cliente...: " + sp(38), kData,
                 {"1" + sp(5) + "ARROZ 5KG" + sp(19) + "R$ 4,00" + sp(5) + "R$ 4,00"},
                 {"R$ 4,00", "R$ 0,00", "R$ 4,00"}, vendedor);
}

} // namespace

class TestImpressao : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { Formats::installBrazilianLocale(); }
    void vendaInteira();
    void atalhoComFocoNaGrade();
    void orcamentoEPedidoFinalizado_data();
    void orcamentoEPedidoFinalizado();
    void falhas_data();
    void falhas();
    void semPedido();
    void semValoresGuardadosLeOArquivo();

private:
    // One temporary folder serves every test. Each test removes its own file before printing, so
    // an old receipt cannot pass for a new one.
    QTemporaryDir m_dir;
};

// A whole sale is printed and compared byte for byte: a client, a seller, a quantity of 2,5, two
// items and a discount.
void TestImpressao::vendaInteira()
{
    JanelaVenda t;
    const QString saida = m_dir.filePath("venda.prn");
    const ConfigIni config = configComSaida(saida);
    t.ctx.config = &config;
    t.produto(7891000100103, "ARROZ 5KG", 4.0);
    t.produto(7891000100202, "FEIJAO 1KG", 8.9);
    t.store.insert("tbCliente", {{"Codigo", 12}, {"Nome", "JOÃO DA SILVA"}});
    t.store.insert("tbtecnicos", {{"Codigo", 1}, {"Nome_OS", "CARLOS"}});
    // An earlier printout is replaced, not added to.
    {
        QFile f(saida);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(5000, 'x'));
    }
    QVERIFY(t.abre());

    t.novoPedido();
    t.digita("DBEditCodCliente", QStringLiteral("12"), true);
    auto *vendedor = t.w<QComboBox>("ComboVendedor");
    vendedor->setFocus(Qt::TabFocusReason);
    QTest::keyClick(vendedor, Qt::Key_Down);
    // The quantity applies only to the next item scanned. FEIJAO, scanned after it, prints with a
    // quantity of 1.
    t.digita("Edit_Qtd", QStringLiteral("2,5"), true);
    t.escaneia("7891000100103");
    t.escaneia("7891000100202");
    t.digita("DbDesconto", QStringLiteral("1,40"), true);
    // Clears the boxes left from setting up the order, so caixas() holds only what printing shows.
    t.dialogs.clear();

    t.tecla(Qt::Key_F12);
    QCOMPARE(t.caixas(), QStringList{kSucesso});
    // The success message comes in a plain box, not an error box.
    QCOMPARE(t.dialogs.boxes().first().kind, Dialogs::Kind::Plain);
    // 2,5 × 4,00 = 10,00, plus 8,90 gives a subtotal of 18,90. Taking away the 1,40 discount
    // leaves a total of 17,50.
    const QByteArray esperado =
        cupom(cabecalhoPadrao, "Pedido No.: 00001" + sp(33),
              "Cliente...: JO\xc3O DA SILVA" + sp(25), kData,
              {"2,5" + sp(3) + "ARROZ 5KG" + sp(19) + "R$ 4,00" + sp(5) + "R$ 10,00",
               "1" + sp(5) + "FEIJAO 1KG" + sp(18) + "R$ 8,90" + sp(5) + "R$ 8,90"},
              {"R$ 18,90", "R$ 1,40", "R$ 17,50"}, "Vendedor: CARLOS" + sp(34));
    QCOMPARE(conteudo(saida), esperado);
    QVERIFY(t.semSurpresas());
}

void TestImpressao::atalhoComFocoNaGrade()
{
    JanelaVenda t;
    const QString saida = m_dir.filePath("grade.prn");
    QFile::remove(saida);
    const ConfigIni config = configComSaida(saida);
    t.ctx.config = &config;
    t.produto(7891000100103, "ARROZ 5KG", 4.0);
    QVERIFY(t.abre());
    t.novoPedido();
    t.escaneia("7891000100103");
    t.dialogs.clear();

    // The window's keys work in the item grid too: F12 prints there...
    auto *grade = t.w<QTableView>("DBGrid1");
    grade->setFocus(Qt::TabFocusReason);
    QVERIFY(grade->hasFocus());
    t.tecla(Qt::Key_F12);
    QCOMPARE(t.caixas(), QStringList{kSucesso});
    QCOMPARE(conteudo(saida), cupomDeUmItem());
    // ...and so does the shortcut action, wherever the focus is.
    QFile::remove(saida);
    t.dialogs.clear();
    t.tecla(Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
    QCOMPARE(t.caixas(), QStringList{kSucesso});
    QCOMPARE(conteudo(saida), cupomDeUmItem());
    // The Ctrl+Alt+C shortcut belongs to an action named ImprimirCupom on the sales window.
    QVERIFY(t.janela->findChild<QAction *>("ImprimirCupom"));
    QVERIFY(t.semSurpresas());
}

void TestImpressao::orcamentoEPedidoFinalizado_data()
{
    QTest::addColumn<bool>("venda");
    QTest::addColumn<bool>("finaliza");
    QTest::newRow("an unfinished quote") << false << false;
    QTest::newRow("an unfinished sale") << true << false;
    QTest::newRow("a finished quote") << false << true;
}

// A quote and a sale print the same receipt, and finishing an order with F6 changes nothing in
// what is printed.
void TestImpressao::orcamentoEPedidoFinalizado()
{
    QFETCH(bool, venda);
    QFETCH(bool, finaliza);
    JanelaVenda t;
    const QString saida = m_dir.filePath("orcamento.prn");
    QFile::remove(saida);
    const ConfigIni config = configComSaida(saida);
    t.ctx.config = &config;
    t.produto(7891000100103, "ARROZ 5KG", 4.0);
    QVERIFY(t.abre());
    t.novoPedido(venda);
    t.escaneia("7891000100103");
    if (finaliza) {
        t.tecla(Qt::Key_F6);
        QCOMPARE(t.pedido("MODELO").toString(), QStringLiteral("FINALIZADO"));
        // reativa must succeed before F12 is sent, so that the key reaches the sales window again.
        QVERIFY(t.reativa());
    }
    t.dialogs.clear();
    t.tecla(Qt::Key_F12);
    QCOMPARE(t.caixas(), QStringList{kSucesso});
    QCOMPARE(conteudo(saida), cupomDeUmItem());
    QVERIFY(t.semSurpresas());
}

void TestImpressao::falhas_data()
{
    QTest::addColumn<QString>("naoFiscal");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("a folder that does not exist")
        << m_dir.filePath("nao-existe/cupom.prn") << qt_error_string(ENOENT);
    QTest::newRow("a folder, not a file") << m_dir.path() << qt_error_string(EISDIR);
    QTest::newRow("a device that is not there")
        << QStringLiteral("/dev/quilon-impressora-%1").arg(QCoreApplication::applicationPid())
        << qt_error_string(ENOENT);
    QTest::newRow("a device that takes nothing") << "/dev/full" << qt_error_string(ENOSPC);
}

// A failed print shows exactly one error box, "Erro ao imprimir em <path>: <reason>", and never
// the success message.
void TestImpressao::falhas()
{
    QFETCH(QString, naoFiscal);
    QFETCH(QString, motivo);
    JanelaVenda t;
    const ConfigIni config = configComSaida(naoFiscal);
    t.ctx.config = &config;
    t.produto(7891000100103, "ARROZ 5KG", 4.0);
    QVERIFY(t.abre());
    t.novoPedido();
    t.escaneia("7891000100103");
    t.dialogs.clear();
    t.tecla(Qt::Key_F12);
    QCOMPARE(t.dialogs.boxes().size(), 1);
    QCOMPARE(t.dialogs.boxes().first().function, QStringLiteral("error"));
    QCOMPARE(t.dialogs.lastText(),
             QStringLiteral("Erro ao imprimir em %1: %2").arg(naoFiscal, motivo));
    QVERIFY(!t.caixas().contains(kSucesso));
    if (naoFiscal.startsWith("/dev/quilon"))
        QVERIFY2(!QFile::exists(naoFiscal), "a device that is not there is never created");
    QVERIFY(t.semSurpresas());
}

// F12 with no order open only warns the operator and creates no output file.
void TestImpressao::semPedido()
{
    JanelaVenda t;
    const QString saida = m_dir.filePath("vazio.prn");
    QFile::remove(saida);
    const ConfigIni config = configComSaida(saida);
    t.ctx.config = &config;
    QVERIFY(t.abre());
    t.tecla(Qt::Key_F12);
    QCOMPARE(t.caixas(), QStringList{QStringLiteral("Atenção! Clique no botão Nova venda para "
                                                    "iniciar uma Venda ou Orçamento")});
    QVERIFY(!QFile::exists(saida));
    QVERIFY(t.semSurpresas());
}

void TestImpressao::semValoresGuardadosLeOArquivo()
{
    // Without the main window's values (the window opened on its own), CONFIG.INI is read.
    JanelaVenda t;
    QTemporaryDir programa;
    const QString saida = programa.filePath("cupom.prn");
    // write returns false when it fails. The file goes into the program folder, and ctx.config is
    // left unset, so printing has to read it from there.
    QVERIFY(configComSaida(saida).write(QDir(programa.path()).filePath("CONFIG.INI")));
    t.ctx.programFolder = programa.path();
    t.produto(7891000100103, "ARROZ 5KG", 4.0);
    QVERIFY(t.abre());
    t.novoPedido();
    t.escaneia("7891000100103");
    t.dialogs.clear();
    t.tecla(Qt::Key_F12);
    QCOMPARE(t.caixas(), QStringList{kSucesso});
    QCOMPARE(conteudo(saida), cupomDeUmItem());
    QVERIFY(t.semSurpresas());
}

QTEST_MAIN(TestImpressao)
#include "test_impressao.moc"

/*
 * Checks the text receipt byte for byte, and the code-page encoder it relies on. The bytes rows
 * pass an order, the store's settings and a fixed moment to CupomTexto::bytes. Each result is
 * compared with a receipt that CupomEsperado assembles from header, order, customer, item, totals
 * and seller lines. The helpers below give a default order and store, so each row changes only
 * what it tests. The paginas rows run PaginaDeCodigo::codifica on one page alone, and
 * nomesDasPaginas checks how page names are listed and looked up.
 */
#include "CupomEsperado.h"
#include "CupomTexto.h"
#include "Formats.h"
#include "PaginaDeCodigo.h"

#include <QTest>

// The text receipt byte for byte, against receipts written out by hand (CupomEsperado.h).
namespace
{

using namespace CupomEsperado;

// Fixes the date line to the moment in agora, so every expected receipt matches the clock passed
// to CupomTexto::bytes; a row supplies only the lines that vary.
QByteArray cupom(const QByteArrayList &cabecalho, const QByteArray &pedido,
                 const QByteArray &cliente, const QByteArrayList &itens, const Totais &t,
                 const QByteArray &vendedor)
{
    return CupomEsperado::cupom(cabecalho, pedido, cliente,
                                "Data.......: 10/03/2026 Hora: 10:00:05", itens, t, vendedor);
}

ConfigIni configPadrao()
{
    ConfigIni c;
    c.nome = "LOJA QUILON";
    c.endereco = "RUA A, 12";
    c.bairro = "CENTRO";
    c.cidade = "ILHEUS";
    c.telefone = "(73)3231-0000";
    c.naoFiscal = "LPT1";
    c.cnpj = "12.345.678/0001-90";
    c.ie = "123.456";
    c.codePage = "WINDOWS-1252";
    return c;
}

Money reais(double v)
{
    return Money::fromDouble(v);
}

// A missing quantity or price stays empty, and the subtotal is filled only when both exist, as
// their product: 2.5 at 4.0 gives 10.0, printed as R$ 10,00.
CupomTexto::Item item(std::optional<double> qtd, const QString &descricao,
                      std::optional<double> preco)
{
    CupomTexto::Item i;
    i.quantidade = qtd;
    i.descricao = descricao;
    if (preco)
        i.precoUnitario = reais(*preco);
    if (qtd && preco)
        i.subtotal = reais(*qtd * *preco);
    return i;
}

// The subtotals 10.00 and 8.90 add to the 18.90 set as subtotal and total. The totals are set
// here, not computed, so rows that change items set them again.
CupomTexto::Pedido pedidoPadrao()
{
    CupomTexto::Pedido p;
    p.numero = 12.0;
    p.cliente = "MARIA DA SILVA";
    p.vendedor = "JOAO";
    p.itens = {item(2.5, "ARROZ 5KG", 4.0), item(1.0, "FEIJAO 1KG", 8.9)};
    p.subtotal = reais(18.9);
    p.desconto = Money();
    p.total = reais(18.9);
    return p;
}

// The date line in cupom above is written to match this moment.
const QDateTime agora(QDate(2026, 3, 10), QTime(10, 0, 5));

} // namespace

Q_DECLARE_METATYPE(CupomTexto::Pedido)
Q_DECLARE_METATYPE(ConfigIni)

class TestCupom : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Quantities and money print with comma decimals and dot thousands only once this locale is
    // installed.
    void initTestCase() { Formats::installBrazilianLocale(); }
    void bytes_data();
    void bytes();
    void paginas_data();
    void paginas();
    void nomesDasPaginas();
};

void TestCupom::bytes_data()
{
    QTest::addColumn<CupomTexto::Pedido>("pedido");
    QTest::addColumn<ConfigIni>("config");
    QTest::addColumn<QByteArray>("esperado");

    // Each of these lines is padded with spaces to 50 characters: 17 + 33 here, 26 + 24 for the
    // customer and 14 + 36 for the seller. The number 12 prints as five digits with leading zeros.
    const QByteArray pedido12 = "Pedido No.: 00012" + sp(33);
    const QByteArray maria = "Cliente...: MARIA DA SILVA" + sp(24);
    const QByteArray joao = "Vendedor: JOAO" + sp(36);

    // Item rows have fixed columns: 6 characters of quantity, 28 of description and 12 of unit
    // price, then the subtotal unpadded. A whole quantity prints without decimals (1), a
    // fractional one with a comma (2,5).
    QTest::newRow("two items")
        << pedidoPadrao() << configPadrao()
        << cupom(cabecalhoPadrao, pedido12, maria,
                 {"2,5" + sp(3) + "ARROZ 5KG" + sp(19) + "R$ 4,00" + sp(5) + "R$ 10,00",
                  "1" + sp(5) + "FEIJAO 1KG" + sp(18) + "R$ 8,90" + sp(5) + "R$ 8,90"},
                 {"R$ 18,90", "R$ 0,00", "R$ 18,90"}, joao);

    {
        // An empty number, customer and seller leave their labels followed by spaces to 50
        // characters. No item row is printed, and each total is R$ 0,00.
        CupomTexto::Pedido p = pedidoPadrao();
        p.numero = QVariant();
        p.cliente.clear();
        p.vendedor.clear();
        p.itens.clear();
        p.subtotal = p.desconto = p.total = Money();
        QTest::newRow("no items, no number, no customer")
            << p << configPadrao()
            << cupom(cabecalhoPadrao, "Pedido No.: " + sp(38), "Cliente...: " + sp(38), {},
                     {"R$ 0,00", "R$ 0,00", "R$ 0,00"}, "Vendedor: " + sp(40));
    }
    {
        // The empty line the totals leave on an order without items.
        CupomTexto::Pedido p = pedidoPadrao();
        // An item with nothing set still takes a row: 6 blank quantity characters, 28 blank
        // description characters, then R$ 0,00 for both price and subtotal.
        p.itens = {item(std::nullopt, QString(), std::nullopt)};
        p.subtotal = p.total = Money();
        QTest::newRow("empty item row") << p << configPadrao()
                                        << cupom(cabecalhoPadrao, pedido12, maria,
                                                 {sp(6) + sp(28) + "R$ 0,00" + sp(5) + "R$ 0,00"},
                                                 {"R$ 0,00", "R$ 0,00", "R$ 0,00"}, joao);
    }
    {
        CupomTexto::Pedido p = pedidoPadrao();
        // Only the first five characters of 123456.5 are kept before the separating space, and the
        // first 28 of the description. The subtotal is not cut: R$ 123.456,50.
        p.itens = {item(123456.5, "ARROZ TIPO 1 PARBOILIZADO LONGO FINO 5KG", 1.0)};
        p.subtotal = p.total = reais(123456.5);
        QTest::newRow("long description and quantity are cut")
            << p << configPadrao()
            << cupom(cabecalhoPadrao, pedido12, maria,
                     {"12345" + sp(1) + "ARROZ TIPO 1 PARBOILIZADO LO" + "R$ 1,00" + sp(5) +
                      "R$ 123.456,50"},
                     {"R$ 123.456,50", "R$ 0,00", "R$ 123.456,50"}, joao);
    }
    {
        // Header lines over 50 characters print whole, neither cut nor padded, and the second
        // joins address and district with ' - '. The number 1234567 also prints whole, and a
        // discount of 15 on 10 gives -R$ 5,00.
        ConfigIni c = configPadrao();
        c.nome = "LOJA QUILON RIDOVID E ZOZIRU COMERCIO DE ALIMENTOS LTDA";
        c.endereco = "AVENIDA PRESIDENTE GETULIO VARGAS, 1234";
        c.bairro = "JARDIM AMERICA";
        CupomTexto::Pedido p = pedidoPadrao();
        p.numero = 1234567.0;
        p.itens = {item(1.0, "CAFE", 10.0)};
        p.subtotal = reais(10);
        p.desconto = reais(15);
        p.total = reais(-5);
        QTest::newRow("long header printed whole, discount above the subtotal")
            << p << c
            << cupom({"LOJA QUILON RIDOVID E ZOZIRU COMERCIO DE ALIMENTOS LTDA",
                      "AVENIDA PRESIDENTE GETULIO VARGAS, 1234 - JARDIM AMERICA",
                      cabecalhoPadrao[2], cabecalhoPadrao[3]},
                     "Pedido No.: 1234567" + sp(31), maria,
                     {"1" + sp(5) + "CAFE" + sp(24) + "R$ 10,00" + sp(4) + "R$ 10,00"},
                     {"R$ 10,00", "R$ 15,00", "-R$ 5,00"}, joao);
    }
    {
        ConfigIni c = configPadrao();
        c.nome = QString::fromUtf8("LOJA € QUILON");
        CupomTexto::Pedido p = pedidoPadrao();
        p.cliente = QString::fromUtf8("JOSÉ D'ÁVILA \"ZÉ\"");
        // A decomposed accent is one character.
        p.vendedor = QString::fromUtf8("JOSE\xcc\x81");
        p.itens = {item(1.0, QString::fromUtf8("CAFÉ ☕ 500G"), 10.0),
                   item(1.0, QString::fromUtf8("AÇÚCAR 😀"), 5.0)};
        p.subtotal = p.total = reais(15);
        const Totais t{"R$ 15,00", "R$ 0,00", "R$ 15,00"};
        // Builds the expected receipt from the bytes one page gives for each non-ASCII sign, so
        // the rows below share one layout. Padding counts characters, not bytes: LOJA € QUILON
        // gets 37 spaces on every page.
        const auto linhas = [&](const QByteArray &eAgudo, const QByteArray &aAgudo,
                                const QByteArray &euro, const QByteArray &cafe,
                                const QByteArray &cCedilha, const QByteArray &uAgudo,
                                const QByteArray &sorriso) {
            return cupom({"LOJA " + euro + " QUILON" + sp(37), cabecalhoPadrao[1],
                          cabecalhoPadrao[2], cabecalhoPadrao[3]},
                         pedido12,
                         "Cliente...: JOS" + eAgudo + " D'" + aAgudo + "VILA \"Z" + eAgudo + "\"" +
                             sp(21),
                         {"1" + sp(5) + "CAF" + eAgudo + " " + cafe + " 500G" + sp(17) +
                              "R$ 10,00" + sp(4) + "R$ 10,00",
                          "1" + sp(5) + "A" + cCedilha + uAgudo + "CAR " + sorriso + sp(20) +
                              "R$ 5,00" + sp(5) + "R$ 5,00"},
                         t, "Vendedor: JOS" + eAgudo + sp(36));
        };
        // A sign the page lacks prints as one '?', the two-unit emoji included. The seller's E
        // with a combining accent comes out as the same single character as the composed one, so
        // that line keeps 36 spaces.
        QTest::newRow("accents, quotes, signs the page lacks: Windows-1252")
            << p << c << linhas("\xc9", "\xc1", "\x80", "?", "\xc7", "\xda", "?");
        c.codePage = "CP850";
        QTest::newRow("the same in CP850")
            << p << c << linhas("\x90", "\xb5", "?", "?", "\x80", "\xe9", "?");
        // Lower case shows that the page name is matched regardless of case.
        c.codePage = "cp860";
        QTest::newRow("the same in CP860 (name in any case)")
            << p << c << linhas("\x90", "\x86", "?", "?", "\x80", "\x96", "?");
        c.codePage = "UTF-8";
        QTest::newRow("the same in UTF-8: widths count characters")
            << p << c
            << linhas("\xc3\x89", "\xc3\x81", "\xe2\x82\xac", "\xe2\x98\x95", "\xc3\x87",
                      "\xc3\x9a", "\xf0\x9f\x98\x80");
        c.codePage = "CP437";
        // porNome rejects CP437, as nomesDasPaginas checks, yet the receipt is still built, with
        // the Windows-1252 bytes.
        QTest::newRow("a page not known prints as Windows-1252")
            << p << c << linhas("\xc9", "\xc1", "\x80", "?", "\xc7", "\xda", "?");
    }
    {
        // A control character in a value would reach the printer as a command.
        ConfigIni c = configPadrao();
        // ESC and the tab become '?' here, while paginas shows that the encoder passes control
        // characters through. The replacement is therefore made while the receipt is built.
        c.nome = "LOJA\x1b@QUILON";
        CupomTexto::Pedido p = pedidoPadrao();
        p.cliente = "MARIA\tDA SILVA";
        QTest::newRow("control characters in values")
            << p << c
            << cupom({"LOJA?@QUILON" + sp(38), cabecalhoPadrao[1], cabecalhoPadrao[2],
                      cabecalhoPadrao[3]},
                     pedido12, "Cliente...: MARIA?DA SILVA" + sp(24),
                     {"2,5" + sp(3) + "ARROZ 5KG" + sp(19) + "R$ 4,00" + sp(5) + "R$ 10,00",
                      "1" + sp(5) + "FEIJAO 1KG" + sp(18) + "R$ 8,90" + sp(5) + "R$ 8,90"},
                     {"R$ 18,90", "R$ 0,00", "R$ 18,90"}, joao);
    }
}

void TestCupom::bytes()
{
    QFETCH(CupomTexto::Pedido, pedido);
    QFETCH(ConfigIni, config);
    QFETCH(QByteArray, esperado);
    const QByteArray obtido = CupomTexto::bytes(pedido, config, agora);
    if (obtido != esperado) {
        // The first line that differs, to read the failure.
        const QByteArrayList a = obtido.split('\n');
        const QByteArrayList b = esperado.split('\n');
        // QCOMPARE returns at the first differing line, so only that line is shown in hex. If all
        // shared lines match but the counts differ, the comparison below reports it.
        for (qsizetype i = 0; i < qMin(a.size(), b.size()); ++i)
            QCOMPARE(a[i].toHex(' '), b[i].toHex(' '));
    }
    QCOMPARE(obtido, esperado);
}

void TestCupom::paginas_data()
{
    QTest::addColumn<QString>("pagina");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QByteArray>("esperado");
    const QString portugues = QString::fromUtf8("ãõçÃÕÇáéíóúâêôàüÁÉÍÓÚÂÊÔÀÜªº°");
    QTest::newRow("Windows-1252")
        << "WINDOWS-1252" << portugues
        << QByteArray("\xe3\xf5\xe7\xc3\xd5\xc7\xe1\xe9\xed\xf3\xfa\xe2\xea\xf4\xe0\xfc"
                      "\xc1\xc9\xcd\xd3\xda\xc2\xca\xd4\xc0\xdc\xaa\xba\xb0");
    QTest::newRow("CP850") << "CP850" << portugues
                           << QByteArray("\xc6\xe4\x87\xc7\xe5\x80\xa0\x82\xa1\xa2\xa3\x83\x88"
                                         "\x93\x85\x81\xb5\x90\xd6\xe0\xe9\xb6\xd2\xe2\xb7\x9a"
                                         "\xa6\xa7\xf8");
    QTest::newRow("CP860") << "CP860" << portugues
                           << QByteArray("\x84\x94\x87\x8e\x99\x80\xa0\x82\xa1\xa2\xa3\x83\x88"
                                         "\x93\x85\x81\x86\x90\x8b\x9f\x96\x8f\x89\x8c\x91\x9a"
                                         "\xa6\xa7\xf8");
    QTest::newRow("UTF-8") << "UTF-8" << QString::fromUtf8("ã€😀")
                           << QByteArray("\xc3\xa3\xe2\x82\xac\xf0\x9f\x98\x80");
    // Signs of one page that another lacks.
    QTest::newRow("Windows-1252 lacks box lines and Greek")
        << "WINDOWS-1252" << QString::fromUtf8("€“”…ő─α")
        << QByteArray("\x80\x93\x94\x85??"
                      "?");
    QTest::newRow("CP850 has box lines, not the euro")
        << "CP850" << QString::fromUtf8("€─║ı") << QByteArray("?\xc4\xba\xd5");
    QTest::newRow("CP860 has Greek, not the ordinal in CP850's place")
        << "CP860" << QString::fromUtf8("αΣ¤") << QByteArray("\xe0\xe4?");
    // A high surrogate with no low one after it becomes a single '?' and leaves the following B
    // intact.
    QTest::newRow("a lone surrogate is one '?'")
        << "WINDOWS-1252" << (QString("A") + QChar(0xD800) + "B") << QByteArray("A?B");
    QTest::newRow("ASCII and control characters pass as they are")
        << "CP850" << QString::fromLatin1("A\x0f\x12\r\n~") << QByteArray("A\x0f\x12\r\n~");
}

void TestCupom::paginas()
{
    QFETCH(QString, pagina);
    QFETCH(QString, texto);
    QFETCH(QByteArray, esperado);
    // An unknown name gives no page, so the row stops here instead of encoding with a wrong one.
    const auto p = PaginaDeCodigo::porNome(pagina);
    QVERIFY(p);
    QCOMPARE(PaginaDeCodigo::codifica(texto, *p).toHex(' '), esperado.toHex(' '));
}

void TestCupom::nomesDasPaginas()
{
    QCOMPARE(PaginaDeCodigo::nomes(), (QStringList{"WINDOWS-1252", "CP850", "CP860", "UTF-8"}));
    // Names are trimmed and matched regardless of case, while unknown or empty names give no page.
    QCOMPARE(PaginaDeCodigo::porNome(" utf-8 "), PaginaDeCodigo::Pagina::Utf8);
    QCOMPARE(PaginaDeCodigo::porNome("Windows-1252"), PaginaDeCodigo::Pagina::Windows1252);
    QVERIFY(!PaginaDeCodigo::porNome("CP437"));
    QVERIFY(!PaginaDeCodigo::porNome(""));
    QCOMPARE(PaginaDeCodigo::nome(PaginaDeCodigo::Pagina::Cp860), QStringLiteral("CP860"));
}

QTEST_APPLESS_MAIN(TestCupom)
#include "test_cupom.moc"

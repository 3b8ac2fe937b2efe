// The order's previews: the narrow receipt (F7), the A4 order with the logo ("Pedido") and the
// A4 quote ("Orçamento"): what each page shows and where, the paper, the sums (the discount
// is not taken off them), an order without items, a company without data, many items, the
// files saved from the preview, and the three from the real sales window.
#include "JanelaVenda.h"

#include "Query.h"
#include "ReportPainter.h"
#include "ReportPreviewer.h"
#include "TF_OS.h"
#include "TempStore.h"

#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace
{

// Every layout here runs at this fixed moment, so the printed date and time fields read
// "10/03/2026 10:00:00" and the order form's hour box reads "10:00:00", whatever the clock says.
const QDateTime kAgora{QDate(2026, 3, 10), QTime(10, 0)};
// The order form puts the company name in front of this tail to build its receipt line. With no
// company row the line is this tail alone, which empresaVazia checks.
const QString kRecibo = QStringLiteral(", os produtos constantes neste recibo.");

// Chooses which layout laidOut builds. The data-driven tests carry it as an int column and cast it
// back with Relatorio(...).
enum Relatorio { Cupom, NotaPedido, Orcamento };

// Encodes the image as PNG bytes in memory, so it can be stored in the logo table like any saved
// picture.
QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    // The buffer must be open for writing before save, or nothing is written into bytes.
    buf.open(QIODevice::WriteOnly);
    image.save(&buf, "PNG");
    return bytes;
}

// Fills the two tables the layouts take their header from. Tests that skip this call show how each
// layout prints a company with no data and no logo.
void empresa(TempStore &store)
{
    // Three phones are stored so the layouts show which ones they pick. The receipt and the order
    // form join the first two with " / ", and the quote joins all three.
    store.insert("empresa", {{"Empresa", "LOJA QUILON LTDA"},
                             {"End", "AV. BRASIL, 500"},
                             {"Cidade", "SALVADOR"},
                             {"Uf", "SE"},
                             {"Cep", "40000-000"},
                             {"Cnpj", "12.345.678/0001-95"},
                             {"IE", "123.456.789"},
                             {"Telefone", "(71)3231-1111"},
                             {"Telefone2", "(71)3231-2222"},
                             {"Telefone3", "(71)3231-3333"},
                             {"Site", "www.quilon.com.br"}});
    // A solid 60x40 block, so any pixel sampled from the laid-out logo, such as (5,5), reads back
    // (200, 0, 40).
    QImage logo(60, 40, QImage::Format_RGB32);
    logo.fill(QColor(200, 0, 40));
    store.insert("logo", {{"Logo", png(logo)}});
}

// Order 12 with its customer, a discount of 10,50 and, when asked, two items: 2,5 x 4,00 and
// 1 x 1.200,00 (whose stored line value, 1.150,00, is older than its price).
void pedido(TempStore &store, int itens = 2)
{
    // Pago is the item total, 2,5 x 4,00 + 1 x 1.200,00 = 1.210,00. Valor2 is the discount, 10,50,
    // and Valor is 1.210,00 - 10,50 = 1.199,50. The three dates differ so each date field shows
    // which column it reads: Data 09/03, Datadevolucao 11/03, Datevento 20/03.
    store.insert("tbControle", {{"Nº Controle", 12},
                                {"Data", QDate(2026, 3, 9)},
                                {"Datevento", QDate(2026, 3, 20)},
                                {"Datadevolucao", QDate(2026, 3, 11)},
                                {"Codigo", 7},
                                {"Nome", "MARIA DAS DORES"},
                                {"Cic", "123.456.789-09"},
                                {"Rg", "12.345.678"},
                                {"Endereco", "RUA DAS FLORES, 10"},
                                {"CARRO", "CENTRO"},
                                {"Cidade", "ILHEUS"},
                                {"Uf", "BA"},
                                {"CEP", "45650-000"},
                                {"FONE", "(73)3231-0000"},
                                {"Celular", "(73)99999-0000"},
                                {"Negociação", "ENTREGAR DE MANHA"},
                                {"Enviado", "CARLOS"},
                                {"FormaDePagamento", "CARTAO"},
                                {"Status", "Pedido de Venda"},
                                {"MODELO", "EM ABERTO"},
                                {"Pago", 1210.0},
                                {"Valor2", 10.5},
                                {"Valor", 1199.5}});
    // Items point at the order through its Chave key, not its control number, so the key is read
    // back after the insert. With itens = 0 the order has no items.
    const QVariant chave = store.scalar("SELECT Chave FROM tbControle WHERE [Nº Controle] = 12");
    if (itens >= 1)
        store.insert("tbItem", {{"Link", chave},
                                {"Codigo", 7891000100103.0},
                                {"Conteúdo", "ARROZ 5KG"},
                                {"QTD", 2.5},
                                {"Punitario", 4.0},
                                {"Valor", 10.0}});
    if (itens >= 2)
        store.insert("tbItem", {{"Link", chave},
                                {"Codigo", 7891000100202.0},
                                {"Conteúdo", "TELEVISOR 32"},
                                {"QTD", 1.0},
                                {"Punitario", 1200.0},
                                {"Valor", 1150.0}});
}

// The order view of the sales window, on order 12.
std::unique_ptr<Table> controle(TempStore &store)
{
    // Opened on the control-number index and placed on order 12, so the current row is that order,
    // as in the window's view. The layouts print whatever row this table stands on.
    auto t = std::make_unique<Table>(store.db(), QStringLiteral("tbControle.DB"));
    t->setIndexName(QStringLiteral("bycontrole"));
    t->open();
    t->locate(QStringLiteral("Nº Controle"), 12);
    return t;
}

// Builds the chosen report on order 12 and lays it out at kAgora. login reaches only the two A4
// forms, through their fill step; the receipt does not take it.
Document laidOut(TempStore &store, Relatorio qual, const QString &login = QStringLiteral("ANA"))
{
    auto pedido = controle(store);
    // The receipt has a form of its own. The order form and the quote share one TF_OS form and
    // differ in the fill step and the report they lay out.
    if (qual == Cupom)
        return CupomNFiscal(store.db(), *pedido).QuickRep1().layout(kAgora);
    TF_OS form(store.db(), *pedido);
    if (qual == NotaPedido) {
        // The fill step must run before layout. It sets the labels that the checks below find
        // filled, such as number, total, discount, user and receipt line.
        form.preencherNotaPedido(login);
        return form.QNotaPedido().layout(kAgora);
    }
    form.preencherOrcamento(login);
    return form.QuickRep2().layout(kAgora);
}

// The one item of that name.
const DocItem &um(const Document &d, const QString &name)
{
    // find gathers the items of that name from every page. Any count other than one aborts the run
    // with the count and the name, so a missing or repeated element fails instead of being picked
    // at random.
    const auto found = d.find(name);
    if (found.size() != 1)
        qFatal("%lld itens \"%s\"", qlonglong(found.size()), qPrintable(name));
    return *found.first();
}

QString texto(const Document &d, const QString &name)
{
    return um(d, name).text;
}

// Name and text of each element, as the page must show them.
using Textos = QList<QPair<QString, QString>>;

// Each name's texts are compared with a one-element list, so a missing or repeated element fails
// too. Every mismatch is warned before returning, not just the first.
bool confere(const Document &d, const Textos &esperados)
{
    bool ok = true;
    for (const auto &[nome, esperado] : esperados) {
        const QStringList achados = d.texts(nome);
        if (achados != QStringList{esperado}) {
            qWarning("%s: %s, esperado \"%s\"", qPrintable(nome),
                     qPrintable(achados.join(QStringLiteral(" | "))), qPrintable(esperado));
            ok = false;
        }
    }
    return ok;
}

// Each element lower on the page than the one before it.
bool emOrdem(const Document &d, const QStringList &nomes)
{
    // Compares each pair of neighbours through um, so each name must occur exactly once. The check
    // stops at the first pair out of order.
    for (int i = 1; i < nomes.size(); ++i)
        if (!(um(d, nomes[i - 1]).rect.top() < um(d, nomes[i]).rect.top())) {
            qWarning("%s não fica abaixo de %s", qPrintable(nomes[i]), qPrintable(nomes[i - 1]));
            return false;
        }
    return true;
}

} // namespace

// Each slot builds its own TempStore, so no test sees another's data. Each _data slot supplies
// rows to the test of the same name.
class TestPrevias : public QObject
{
    Q_OBJECT
private slots:
    // The expected texts assume Brazilian formats: comma decimals, dot thousands and dd/MM/yyyy
    // dates.
    void initTestCase() { Formats::installBrazilianLocale(); }

    void cupomEstreito();
    void notaPedido();
    void orcamento();
    void somasNaoDescontam();
    void pedidoSemItens_data();
    void pedidoSemItens();
    void empresaVazia_data();
    void empresaVazia();
    void muitosItens_data();
    void muitosItens();
    void pdfEPlanilha();
    void itensNaoMovemAJanela();

    void janela_data();
    void janela();
    void janelaFinalizado();
    void janelaSemPedido();
};

void TestPrevias::cupomEstreito()
{
    TempStore store;
    empresa(store);
    pedido(store);
    // The receipt on the full order: two items, a discount of 10,50 and the complete company data.
    const Document d = laidOut(store, Cupom);

    QCOMPARE(d.title, QStringLiteral("Impressão para Impressoras Não Fiscal!"));
    // Sizes are in millimetres: a roll 69,6 wide and 184,4 tall, with no margins and one column.
    QCOMPARE(d.paperSize(), QSizeF(69.6, 184.4));
    QCOMPARE(d.page.margins, QMarginsF(0, 0, 0, 0));
    QCOMPARE(d.page.columns, 1);
    // Two items fit on one roll page. The loop below allows 1e-6 mm of rounding at the right edge.
    QCOMPARE(d.pageCount(), 1);
    // Nothing runs off the narrow paper.
    for (const DocItem &it : d.pages.first().items)
        QVERIFY2(it.rect.left() >= 0 && it.rect.right() <= 69.6 + 1e-6, qPrintable(it.name));

    // Note the mix: the item sum 1.210,00 is computed, while the discount 10,50 and the paid
    // 1199,50 come straight from the order's columns. The control number is padded to five digits,
    // so 12 prints as 00012.
    QVERIFY(confere(d, {{"empEmpresa", "LOJA QUILON LTDA"},
                        {"empEnd", "AV. BRASIL, 500"},
                        {"lbFones", "Fones:"},
                        {"empTelefones", "(71)3231-1111 / (71)3231-2222"},
                        {"lbCnpj", "CNPJ:"},
                        {"empCnpj", "12.345.678/0001-95"},
                        {"lbIE", "IE:"},
                        {"empIE", "123.456.789"},
                        {"lbDataVenda", "Data Venda:"},
                        {"Data", "09/03/2026"},
                        {"lbPV", "P.V Nº :"},
                        {"Nº Controle", "00012"},
                        {"lbDataHora", "Data / Hora "},
                        {"DataHora", "10/03/2026 10:00:00"},
                        {"lbCliente", "CLIENTE:"},
                        {"Nome", "MARIA DAS DORES"},
                        {"lbDescricao", "Descricao"},
                        {"lbQtd", "Qtd"},
                        {"lbPUni", "P Uni."},
                        {"lbVrItem", "Vr Item"},
                        {"lbTotal", "TOTAL         R$ :"},
                        {"SomaSubtotal", "1.210,00"},
                        {"lbDesconto", "TOTAL DESCONTO R$ :"},
                        {"Valor2", "10,50"},
                        {"lbPago", "TOTAL PAGO R$ :"},
                        {"Valor", "1199,50"},
                        {"lbCorte", "#!@&%*&¨%$@$%#¨!*&¨%$$%#@!$%¨?|*&¨$||#$"}}));
    // Each header line, then the column heads, then the three totals and the cut line last, top to
    // bottom.
    QVERIFY(emOrdem(d, {"empEmpresa", "empEnd", "lbFones", "lbCnpj", "lbDataVenda", "lbDataHora",
                        "lbCliente", "lbDescricao", "lbTotal", "lbDesconto", "lbPago", "lbCorte"}));
    // Only these elements must be bold. The address is checked as not bold so a layout that bolds
    // everything also fails.
    for (const char *negrito :
         {"empEmpresa", "lbDescricao", "lbQtd", "lbPUni", "lbVrItem", "lbPago"})
        QVERIFY2(um(d, negrito).font.bold, negrito);
    QVERIFY(!um(d, "empEnd").font.bold);

    // One line of 7 points per item, in the item view's order, between the heads and the
    // totals.
    QCOMPARE(d.texts("Conteúdo"), (QStringList{"ARROZ 5KG", "TELEVISOR 32"}));
    // Quantities drop trailing zeros (2,5 and 1), while prices and line values keep two decimals.
    QCOMPARE(d.texts("QTD"), (QStringList{"2,5", "1"}));
    QCOMPARE(d.texts("lbVezes"), (QStringList{"x", "x"}));
    QCOMPARE(d.texts("Punitario"), (QStringList{"4,00", "1.200,00"}));
    // The line value is quantity times unit price, so 1 x 1.200,00 prints 1.200,00 and not the
    // stored 1.150,00.
    QCOMPARE(d.texts("subtotal"), (QStringList{"10,00", "1.200,00"}));
    for (const char *nome : {"Conteúdo", "QTD", "lbVezes", "Punitario", "subtotal"})
        for (const DocItem *it : d.find(QString::fromUtf8(nome)))
            QCOMPARE(it->font.size, 7.0);
    // The item rows must sit wholly between the column heads and the first total, with the first
    // row above the second.
    const auto linhas = d.find("Conteúdo");
    QVERIFY(um(d, "lbDescricao").rect.bottom() <= linhas[0]->rect.top() + 1e-6);
    QVERIFY(linhas[0]->rect.top() < linhas[1]->rect.top());
    QVERIFY(linhas[1]->rect.bottom() <= um(d, "lbTotal").rect.top() + 1e-6);
    // A row's quantity shares its description's top, so both print on one line.
    QCOMPARE(d.find("QTD")[1]->rect.top(), linhas[1]->rect.top());
}

void TestPrevias::notaPedido()
{
    TempStore store;
    empresa(store);
    pedido(store);
    // The A4 order form on the same order, filled for user ANA.
    const Document d = laidOut(store, NotaPedido);

    // The backslash is part of the expected title, as the report names itself.
    QCOMPARE(d.title, QStringLiteral("Impressão c\\ Logo"));
    // A4 in millimetres, portrait, on a single page.
    QCOMPARE(d.paperSize(), QSizeF(210, 297));
    QVERIFY(!d.page.landscape);
    QCOMPARE(d.pageCount(), 1);

    // What the window sets before the preview, then the header.
    QVERIFY(confere(d, {{"lbNumero", " Nº 00012"},
                        {"lbNumeroCanhoto", " Nº 00012"},
                        {"lbTotal", " R$ 1199,50"},
                        {"lbDesconto", "10,50"},
                        {"lbUsuario", "ANA"},
                        {"lbRecibo", "LOJA QUILON LTDA" + kRecibo},
                        {"empEmpresa", "LOJA QUILON LTDA"},
                        {"empTelefones", "(71)3231-1111 / (71)3231-2222"},
                        {"empSite", "www.quilon.com.br"},
                        {"lbCnpj", "CNPJ:"},
                        {"empCnpjIE", "12.345.678/0001-95 / 123.456.789"},
                        {"lbCep", "CEP:"},
                        {"empCep", "40000-000"},
                        {"empEndereco", "AV. BRASIL, 500, SALVADOR - SE"},
                        {"lbSemValor", "Documento sem valor Fiscal"},
                        {"DataHora", "10/03/2026 10:00:00"},
                        {"Pagina", "1"}}));
    // The logo element shows the stored PNG. The sampled pixel proves it is the company's picture,
    // placed left of the name, with the order number to the right of the name.
    const DocItem &logo = um(d, "QRDBImage1");
    QVERIFY(!logo.image.isNull());
    QCOMPARE(logo.image.pixelColor(5, 5), QColor(200, 0, 40));
    QVERIFY(logo.rect.right() < um(d, "empEmpresa").rect.left());
    QVERIFY(um(d, "lbNumero").rect.left() > um(d, "empEmpresa").rect.left());
    QVERIFY(um(d, "empEmpresa").font.bold);
    // The date and time at the top of the page, the page number at its foot.
    QVERIFY(um(d, "DataHora").rect.bottom() <= 10);
    QVERIFY(um(d, "Pagina").rect.top() > 270);

    // Each boxed field: its caption over its value, inside its box.
    const QList<std::array<const char *, 4>> caixas{
        {"Natureza", "Natureza da Operação", "Natureza", "Venda no Estado"},
        {"Condicoes", "Condições de Pagamento", "FormaDePagamento", "CARTAO"},
        {"Vendedor", "Vendedor", "Enviado", "CARLOS"},
        {"Usuario", "Usuário Sistema", "lbUsuario", "ANA"},
        {"Nome", "Nome Cliente", "Nome", "MARIA DAS DORES"},
        {"Cic", "CPF / CNPJ", "Cic", "123.456.789-09"},
        {"Data", "Data de Emissão", "Data", "09/03/2026"},
        {"Endereco", "Endereço", "Endereco", "RUA DAS FLORES, 10"},
        {"Bairro", "Bairro", "CARRO", "CENTRO"},
        {"CEP", "CEP:", "CEP", "45650-000"},
        {"Recebimento", "Data de Recebimento", "Datadevolucao", "11/03/2026"},
        {"Cidade", "Municipio", "Cidade", "ILHEUS"},
        {"Fone", "Telefone:", "FONE", "(73)3231-0000"},
        {"Uf", "UF", "Uf", "BA"},
        {"Rg", "Insc. Estadual", "Rg", "12.345.678"},
        {"HoraSaida", "Hora de Saída", "HoraSaida", "10:00:00"}};
    // Each row names the box by a suffix: "titulo"+suffix is the caption and "caixa"+suffix the
    // frame, and the value element has its own field name. For example, tituloNatureza shows
    // "Natureza da Operação" over "Venda no Estado", a value the form supplies and the order does
    // not hold. HoraSaida shows kAgora's time.
    for (const auto &[nome, titulo, campo, valor] : caixas) {
        const QString n = QLatin1String(nome);
        QCOMPARE(texto(d, "titulo" + n), QString::fromUtf8(titulo));
        QCOMPARE(texto(d, QLatin1String(campo)), QString::fromUtf8(valor));
        const QRectF caixa = um(d, "caixa" + n).rect;
        const QRectF t = um(d, "titulo" + n).rect;
        const QRectF v = um(d, QLatin1String(campo)).rect;
        // The caption must end at or above the value's top, allowing 1e-6 mm. The centres of both
        // must lie inside the frame, and the caption's font must be the smaller one.
        QVERIFY2(t.bottom() <= v.top() + 1e-6, nome);
        QVERIFY2(caixa.contains(t.center()) && caixa.contains(v.center()), nome);
        QVERIFY2(um(d, "titulo" + n).font.size < um(d, QLatin1String(campo)).font.size, nome);
    }

    // The items under bold column heads.
    QVERIFY(confere(d, {{"lbCodigo", "Código"},
                        {"lbDescricao", "Descrição"},
                        {"lbQtd", "Qtd."},
                        {"lbUnit", "Valor Unit."},
                        {"lbTotalItem", "Valor Total"}}));
    // Every column head must be bold.
    for (const char *cab : {"lbCodigo", "lbDescricao", "lbQtd", "lbUnit", "lbTotalItem"})
        QVERIFY2(um(d, cab).font.bold, cab);
    // The item code is stored as a double but prints as its 13 whole digits, with no separators or
    // decimals.
    QCOMPARE(d.texts("Codigo"), (QStringList{"7891000100103", "7891000100202"}));
    QCOMPARE(d.texts("Conteúdo"), (QStringList{"ARROZ 5KG", "TELEVISOR 32"}));
    QCOMPARE(d.texts("QTD"), (QStringList{"2,5", "1"}));
    QCOMPARE(d.texts("Punitario"), (QStringList{"4,00", "1.200,00"}));
    QCOMPARE(d.texts("subtotal"), (QStringList{"10,00", "1.200,00"}));

    // The foot.
    QVERIFY(confere(d, {{"lbTotalItens", "Total de Itens:"},
                        {"SomaQtd", "3,50"},
                        {"lbSubTotal", "SubTotal"},
                        {"SomaSubtotal", "R$ 1.210,00"},
                        {"lbDescontos", "Descontos:"},
                        {"lbValorTotal", "Valor Total:"},
                        {"lbObs", "DADOS ADICIONAIS / OBS:"},
                        {"Negociação", "ENTREGAR DE MANHA"},
                        {"lbRecebi", "Recebi(emos) de"},
                        {"lbDataRecebimento", "Data de Recebimento"},
                        {"lbAssinatura", "Identificação Assinatura de Recebedor"}}));
    // A date left for handwriting: exactly two slashes, and nothing else once the slashes and
    // spaces are removed.
    QCOMPARE(texto(d, "lbDataEmBranco").count('/'), 2);
    QVERIFY(texto(d, "lbDataEmBranco").remove('/').trimmed().isEmpty());
    // The whole page from top to bottom: number, operation box, fiscal notice, customer boxes,
    // item heads, item foot, discount and total, notes, then the receipt stub.
    QVERIFY(emOrdem(d, {"lbNumero", "tituloNatureza", "lbSemValor", "tituloNome", "tituloEndereco",
                        "tituloCidade", "lbCodigo", "SomaQtd", "lbDesconto", "lbTotal", "lbObs",
                        "lbRecebi", "lbDataRecebimento", "lbAssinatura"}));
    // The last item row ends above the quantity total, which is 2,5 + 1 = 3,50.
    QVERIFY(d.find("Codigo").last()->rect.bottom() <= um(d, "SomaQtd").rect.top());
}

void TestPrevias::orcamento()
{
    TempStore store;
    empresa(store);
    pedido(store);
    // The A4 quote on the same order, filled for user ANA.
    const Document d = laidOut(store, Orcamento);

    QCOMPARE(d.paperSize(), QSizeF(210, 297));
    QVERIFY(!d.page.landscape);
    QCOMPARE(d.pageCount(), 1);
    // The customer's code 7 prints padded as 00007. The event date, 20/03/2026, is shown as the
    // date the quote is valid until. The quote lists all three company phones.
    QVERIFY(confere(d, {{"lbOrcamento", "ORÇAMENTO Nº 00012"},
                        {"lbData", "Data:"},
                        {"Data", "09/03/2026"},
                        {"lbUsuarioSistema", "Usúario Sistema:"},
                        {"lbUsuario", "ANA"},
                        {"empEmpresa", "LOJA QUILON LTDA"},
                        {"lbCnpj", "CNPJ:"},
                        {"empCnpj", "12.345.678/0001-95"},
                        {"lbIE", "Insc. Estadual:"},
                        {"empIE", "123.456.789"},
                        {"empEnd", "AV. BRASIL, 500"},
                        {"lbCep", "Cep:"},
                        {"empCep", "40000-000"},
                        {"empCidade", "SALVADOR"},
                        {"lbFones", "Fone(s):"},
                        {"empTelefones", "(71)3231-1111 / (71)3231-2222 / (71)3231-3333"},
                        {"empSite", "www.quilon.com.br"},
                        {"DataHora", "10/03/2026 10:00:00"},
                        {"lbCodigo", "Código"},
                        {"Codigo", "00007"},
                        {"lbCliente", "Cliente"},
                        {"Nome", "MARIA DAS DORES"},
                        {"lbRg", "RG:"},
                        {"Rg", "12.345.678"},
                        {"lbCic", "CPF/CNPJ:"},
                        {"Cic", "123.456.789-09"},
                        {"lbEndereco", "Endereço"},
                        {"Endereco", "RUA DAS FLORES, 10"},
                        {"lbBairro", "Bairro:"},
                        {"CARRO", "CENTRO"},
                        {"lbCidade", "Cidade"},
                        {"Cidade", "ILHEUS"},
                        {"lbUf", "UF:"},
                        {"Uf", "BA"},
                        {"lbCelular", "Celular:"},
                        {"Celular", "(73)99999-0000"},
                        {"lbTelefone", "Telefone:"},
                        {"FONE", "(73)3231-0000"},
                        {"lbObs", "Obs:"},
                        {"Negociação", "ENTREGAR DE MANHA"},
                        {"lbProdutos", "PRODUTOS / SERVIÇOS"},
                        {"lbQuantidade", "Quantidade"},
                        {"lbDescricao", "Descrição"},
                        {"lbPreco", "Preço unitario"},
                        {"lbSubTotal", "SubTotal"},
                        {"lbValorTotal", "Valor Total:"},
                        {"lbRS", "R$"},
                        {"SomaSubtotal", "1.210,00"},
                        {"lbValidade", "Validade Desse Orçamento: até:"},
                        {"Datevento", "20/03/2026"},
                        {"lbVendedor", "Vendedor:"},
                        {"Enviado", "CARLOS"},
                        {"lbSemValor", "NÃO TEM VALOR FISCAL"}}));
    // The quote's heading is 16-point bold, and the fiscal notice at the foot is 20-point bold.
    const DocItem &cabecalho = um(d, "lbOrcamento");
    QCOMPARE(cabecalho.font.size, 16.0);
    QVERIFY(cabecalho.font.bold);
    QCOMPARE(um(d, "lbSemValor").font.size, 20.0);
    QVERIFY(um(d, "lbSemValor").font.bold);
    QVERIFY(um(d, "empEmpresa").font.bold);
    QCOMPARE(um(d, "QRDBImage1").image.pixelColor(5, 5), QColor(200, 0, 40));
    QVERIFY(um(d, "DataHora").rect.bottom() <= 10);
    // Top to bottom: date and user, company block, quote heading, customer block, items, total,
    // validity, salesperson, and the notice last.
    QVERIFY(emOrdem(d, {"lbData", "empEmpresa", "empSite", "lbOrcamento", "lbCodigo", "lbCliente",
                        "lbEndereco", "lbBairro", "lbCelular", "lbObs", "lbProdutos",
                        "lbQuantidade", "lbValorTotal", "lbValidade", "lbVendedor", "lbSemValor"}));

    // One boxed line per item; the item's own stored value at the far right.
    QCOMPARE(d.texts("QTD"), (QStringList{"2,5", "1"}));
    // Same line values as the other layouts. Only the quote also prints each item's stored Valor,
    // so the television shows 1.200,00 beside 1.150,00.
    QCOMPARE(d.texts("Conteúdo"), (QStringList{"ARROZ 5KG", "TELEVISOR 32"}));
    QCOMPARE(d.texts("Punitario"), (QStringList{"4,00", "1.200,00"}));
    QCOMPARE(d.texts("subtotal"), (QStringList{"10,00", "1.200,00"}));
    QCOMPARE(d.texts("Valor"), (QStringList{"10,00", "1.150,00"}));
    // One frame per item row. Each frame holds its description's centre, and the stored value sits
    // right of the computed line value.
    const auto caixas = d.find("caixaItem");
    QCOMPARE(caixas.size(), 2);
    for (int i = 0; i < 2; ++i) {
        QVERIFY(caixas[i]->rect.contains(d.find("Conteúdo")[i]->rect.center()));
        QVERIFY(d.find("Valor")[i]->rect.left() > d.find("subtotal")[i]->rect.right());
    }
}

void TestPrevias::somasNaoDescontam()
{
    // The A4 documents add the items up as printed; the discount shows on its own (the order
    // document) or not at all (the quote), whatever the discount.
    TempStore store;
    // The discount is raised to 200 and Valor lowered to match. The items still add to 2,5 x 4,00
    // + 1 x 1.200,00 = 1.210,00.
    empresa(store);
    pedido(store);
    Query(store.db(), QStringLiteral("UPDATE tbControle SET Valor2 = 200, Valor = 1010")).exec();
    const Document nota = laidOut(store, NotaPedido);
    // The order form prints the unchanged item sum, with the discount 200,00 and the total 1010,00
    // on their own lines, read from the order.
    QCOMPARE(texto(nota, "SomaSubtotal"), QStringLiteral("R$ 1.210,00"));
    QCOMPARE(texto(nota, "lbDesconto"), QStringLiteral("200,00"));
    QCOMPARE(texto(nota, "lbTotal"), QStringLiteral(" R$ 1010,00"));
    const Document orc = laidOut(store, Orcamento);
    // The quote prints only the item sum, still 1.210,00, with no discount.
    QCOMPARE(texto(orc, "SomaSubtotal"), QStringLiteral("1.210,00"));
    const Document cupom = laidOut(store, Cupom);
    // The receipt shows the same sum, with the discount and the paid value from the order beside
    // it.
    QCOMPARE(texto(cupom, "SomaSubtotal"), QStringLiteral("1.210,00"));
    QCOMPARE(texto(cupom, "Valor2"), QStringLiteral("200,00"));
    QCOMPARE(texto(cupom, "Valor"), QStringLiteral("1010,00"));
}

void TestPrevias::pedidoSemItens_data()
{
    QTest::addColumn<int>("relatorio");
    QTest::addColumn<QString>("soma");
    // The expected empty sum differs by layout only in the order form's "R$ " prefix.
    QTest::newRow("cupom") << int(Cupom) << "0,00";
    QTest::newRow("pedido") << int(NotaPedido) << "R$ 0,00";
    QTest::newRow("orçamento") << int(Orcamento) << "0,00";
}

void TestPrevias::pedidoSemItens()
{
    QFETCH(int, relatorio);
    QFETCH(QString, soma);
    TempStore store;
    empresa(store);
    // The order is stored with no items. The item added next carries link 999, a key no order here
    // has.
    pedido(store, 0);
    // Another order's items are not this one's.
    store.insert("tbItem", {{"Link", 999}, {"Conteúdo", "DE OUTRO PEDIDO"}, {"QTD", 1.0}});
    // The layout must not pick up the item of link 999.
    const Document d = laidOut(store, Relatorio(relatorio));
    QCOMPARE(d.pageCount(), 1);
    // With no item rows there is no description element, yet the customer, company and sum still
    // print on one page.
    QVERIFY(d.find("Conteúdo").isEmpty());
    QCOMPARE(texto(d, "Nome"), QStringLiteral("MARIA DAS DORES"));
    QCOMPARE(texto(d, "empEmpresa"), QStringLiteral("LOJA QUILON LTDA"));
    QCOMPARE(texto(d, "SomaSubtotal"), soma);
    // The column heads still print once over the empty list.
    QCOMPARE(d.find("lbDescricao").size(), 1);
    if (relatorio == NotaPedido) {
        QCOMPARE(texto(d, "SomaQtd"), QStringLiteral("0,00"));
        // The total is the order's own Valor, so it stays 1199,50 with no items. The quantity sum
        // falls to 0,00.
        QCOMPARE(texto(d, "lbTotal"), QStringLiteral(" R$ 1199,50"));
    }
    // No item rows means no rows in the spreadsheet export.
    QVERIFY(d.sheet.values.isEmpty());
}

void TestPrevias::empresaVazia_data()
{
    QTest::addColumn<int>("relatorio");
    QTest::newRow("cupom") << int(Cupom);
    QTest::newRow("pedido") << int(NotaPedido);
    QTest::newRow("orçamento") << int(Orcamento);
}

void TestPrevias::empresaVazia()
{
    // No company data and no logo yet: the boxes print empty, the order prints whole.
    QFETCH(int, relatorio);
    TempStore store;
    // Only the order and its items are stored, with no company or logo rows.
    pedido(store);
    const Document d = laidOut(store, Relatorio(relatorio));
    QCOMPARE(d.pageCount(), 1);
    // The company elements are still laid out once each, with empty text.
    QCOMPARE(d.texts("empEmpresa"), QStringList{QString()});
    QCOMPARE(d.texts("empTelefones"), QStringList{QString()});
    int daEmpresa = 0;
    for (const DocItem &it : d.pages.first().items)
        if (it.name.startsWith(QLatin1String("emp"))) {
            QVERIFY2(it.text.isEmpty(), qPrintable(it.name));
            ++daEmpresa;
        }
    // Every element named "emp..." must be empty, and at least four of them must exist, so the
    // check cannot pass with none found.
    QVERIFY(daEmpresa >= 4);
    QCOMPARE(texto(d, "Nome"), QStringLiteral("MARIA DAS DORES"));
    QCOMPARE(d.texts("Conteúdo").size(), 2);
    if (relatorio != Cupom)
        QVERIFY(um(d, "QRDBImage1").image.isNull());
    if (relatorio == NotaPedido)
        QCOMPARE(texto(d, "lbRecibo"), kRecibo);
}

void TestPrevias::muitosItens_data()
{
    QTest::addColumn<int>("relatorio");
    QTest::newRow("cupom") << int(Cupom);
    QTest::newRow("pedido") << int(NotaPedido);
    QTest::newRow("orçamento") << int(Orcamento);
}

void TestPrevias::muitosItens()
{
    // More items than a page holds: the heads again on each page, every item once, the sums
    // over all of them.
    QFETCH(int, relatorio);
    TempStore store;
    empresa(store);
    pedido(store, 0);
    const QVariant chave = store.scalar("SELECT Chave FROM tbControle");
    // 90 items of 1 x 1,25 each, stored with no Valor, are more than one page holds in any of the
    // three layouts.
    for (int i = 1; i <= 90; ++i)
        store.insert("tbItem", {{"Link", chave},
                                {"Codigo", 7891000100000.0 + i},
                                {"Conteúdo", QStringLiteral("ITEM %1").arg(i)},
                                {"QTD", 1.0},
                                {"Punitario", 1.25}});
    const Document d = laidOut(store, Relatorio(relatorio));
    // Items must spread over more than one page, all 90 in stored order and each exactly once.
    QVERIFY(d.pageCount() > 1);
    QStringList esperados;
    for (int i = 1; i <= 90; ++i)
        esperados << QStringLiteral("ITEM %1").arg(i);
    QCOMPARE(d.texts("Conteúdo"), esperados);
    for (const DocPage &p : d.pages) {
        // Every page repeats the column heads, and nothing may reach below the paper's height.
        QVERIFY(p.first("lbDescricao"));
        for (const DocItem &it : p.items)
            QVERIFY2(it.rect.bottom() <= d.paperSize().height() + 1e-6, qPrintable(it.name));
    }
    // The sums come once, on the last page: 90 x 1,25 = 112,50. The check uses endsWith because
    // the order form puts "R$ " in front.
    QCOMPARE(d.pageOf("SomaSubtotal"), d.pageCount());
    QVERIFY(texto(d, "SomaSubtotal").endsWith(QStringLiteral("112,50")));
    // The customer prints only on the first page.
    QCOMPARE(d.pageOf("Nome"), 1);
}

void TestPrevias::pdfEPlanilha()
{
    // What the preview window saves: PDF pages of the report's own paper, and the items as
    // spreadsheet columns under their heads.
    TempStore store;
    // Each PDF's page size must match its layout's paper. pdfinfo reads the size back from the
    // saved file.
    empresa(store);
    pedido(store);
    QTemporaryDir dir;
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    // A missing pdfinfo fails the test instead of skipping it.
    if (pdfinfo.isEmpty())
        QFAIL("pdfinfo (poppler-utils) é necessário para este teste");
    const QList<QPair<Relatorio, QSizeF>> papeis{
        {Cupom, {69.6, 184.4}}, {NotaPedido, {210, 297}}, {Orcamento, {210, 297}}};
    for (const auto &[qual, papel] : papeis) {
        const Document d = laidOut(store, qual);
        const QString arquivo = dir.filePath(QStringLiteral("r%1.pdf").arg(int(qual)));
        QString erro;
        QVERIFY2(ReportPainter::savePdf(d, arquivo, &erro), qPrintable(erro));
        QProcess p;
        p.start(pdfinfo, {arquivo});
        QVERIFY(p.waitForFinished(60000));
        const QString info = QString::fromUtf8(p.readAllStandardOutput());
        // pdfinfo gives the size in points. mm is millimetres per point, so 595,28 x 841,89 pt
        // converts to 210 x 297 mm. Within 0,2 mm of the paper counts as a match.
        const auto m = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts"))
                           .match(info);
        QVERIFY2(m.hasMatch(), qPrintable(info));
        const double mm = 25.4 / 72;
        QVERIFY2(qAbs(m.captured(1).toDouble() * mm - papel.width()) < 0.2, qPrintable(info));
        QVERIFY2(qAbs(m.captured(2).toDouble() * mm - papel.height()) < 0.2, qPrintable(info));
        // Each PDF must have exactly one page.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))),
                 qPrintable(info));
    }

    const Document cupom = laidOut(store, Cupom);
    // The export's heads are the layout's own column heads, with one row per item. Row 1 is the
    // television, and its "Vr Item" is 1 x 1.200,00 as a Money value.
    QCOMPARE(cupom.sheet.titles, (QStringList{"Descricao", "Qtd", "P Uni.", "Vr Item"}));
    QCOMPARE(cupom.sheet.values.size(), 2);
    QCOMPARE(cupom.sheet.values[1][0].toString(), QStringLiteral("TELEVISOR 32"));
    // Money counts in units of Money::Scale, so 1200 x Scale is 1.200,00.
    QCOMPARE(Money::fromVariant(cupom.sheet.values[1][3]), Money::fromUnits(1200 * Money::Scale));
    const Document nota = laidOut(store, NotaPedido);
    // The order form exports its own five heads, with two rows.
    QCOMPARE(nota.sheet.titles,
             (QStringList{"Código", "Descrição", "Qtd.", "Valor Unit.", "Valor Total"}));
    QCOMPARE(nota.sheet.values.size(), 2);
}

void TestPrevias::itensNaoMovemAJanela()
{
    // The layouts walk items of their own: the window's item view keeps its row and what is
    // being typed in it, and the order row what is typed in it (which the layouts show).
    TempStore store;
    // The test opens a view of its own and puts it in edit with unsaved text.
    empresa(store);
    pedido(store);
    auto pedidoView = controle(store);
    // An item view tied to the order by Chave → Link, as the window's item grid is. It is moved to
    // its last row and left in edit with unsaved text.
    Table itens(store.db(), QStringLiteral("tbItem.db"));
    itens.setIndexName(QStringLiteral("byLink"));
    itens.setMaster(pedidoView.get(), QStringLiteral("Chave"), QStringLiteral("Link"));
    itens.open();
    itens.last();
    itens.edit();
    itens.setValue(QStringLiteral("Conteúdo"), QStringLiteral("TV EM EDIÇÃO"));
    pedidoView->edit();
    // The order row gets an unsaved name. The layouts must print that name while the store still
    // holds MARIA DAS DORES.
    pedidoView->setValue(QStringLiteral("Nome"), QStringLiteral("JOSE AINDA NAO GRAVADO"));
    int movidas = 0;
    // Counts every scroll of the item view while the layouts run. The layouts read items on their
    // own, so the count must stay 0.
    connect(&itens, &DataSet::afterScroll, this, [&movidas] { ++movidas; });

    TF_OS form(store.db(), *pedidoView);
    const Document d = form.QuickRep2().layout(kAgora);
    const Document c = CupomNFiscal(store.db(), *pedidoView).QuickRep1().layout(kAgora);
    QCOMPARE(texto(d, "Nome"), QStringLiteral("JOSE AINDA NAO GRAVADO"));
    QCOMPARE(texto(c, "Nome"), QStringLiteral("JOSE AINDA NAO GRAVADO"));
    // The layouts print the stored item, not the "TV EM EDIÇÃO" typed in the view.
    QCOMPARE(d.texts("Conteúdo"), (QStringList{"ARROZ 5KG", "TELEVISOR 32"}));
    QCOMPARE(movidas, 0);
    // The item view's row, edit state and typed text must be as they were before the layouts ran,
    // and the order row must still be in edit.
    QCOMPARE(itens.recNo(), 1);
    QCOMPARE(itens.state(), Table::State::Edit);
    QCOMPARE(itens.value(QStringLiteral("Conteúdo")).toString(), QStringLiteral("TV EM EDIÇÃO"));
    QCOMPARE(pedidoView->state(), Table::State::Edit);
    // The typed name was never posted, so the store still holds the original name.
    QCOMPARE(store.scalar("SELECT Nome FROM tbControle").toString(),
             QStringLiteral("MARIA DAS DORES"));
}

// ---- From the sales window ------------------------------------------------------------------

namespace
{

// A sale as the operator makes it: customer 12 by code, two scans, a discount, and the
// salesperson chosen but not yet saved.
void vendaNaJanela(JanelaVenda &t)
{
    // Two products and customer 12 are stored, with one salesperson, CARLOS, the only choice in
    // the combo.
    empresa(t.store);
    t.produto(7891000100103, "ARROZ 5KG", 4.0);
    t.produto(7891000100202, "FEIJAO 1KG", 8.9);
    t.store.insert("tbCliente", {{"Codigo", 12}, {"Nome", "JOÃO DA SILVA"}});
    t.store.insert("tbtecnicos", {{"Codigo", 1}, {"Nome_OS", "CARLOS"}});
    // Opening the window must succeed before any typing.
    QVERIFY(t.abre());
    t.novoPedido();
    t.digita("DBEditCodCliente", QStringLiteral("12"), true);
    // The janela test expects this quantity of 2,5 on the first scan only, with the second item at
    // 1.
    t.digita("Edit_Qtd", QStringLiteral("2,5"), true);
    t.escaneia("7891000100103");
    t.escaneia("7891000100202");
    // The sum is 2,5 x 4,00 + 1 x 8,90 = 18,90, so this discount of 1,40 leaves 17,50.
    t.digita("DbDesconto", QStringLiteral("1,40"), true);
    auto *vendedor = t.w<QComboBox>("ComboVendedor");
    vendedor->setFocus(Qt::TabFocusReason);
    // One Down key picks CARLOS in the combo without saving him to the order. janela checks that
    // Enviado stays null.
    QTest::keyClick(vendedor, Qt::Key_Down);
    // Messages raised while setting up are dropped, so later checks see only those from printing.
    t.dialogs.clear();
}

void aciona(JanelaVenda &t, const QString &como)
{
    // F7 reaches the receipt through a key. The other two ways are buttons clicked by object name.
    if (como == QLatin1String("F7"))
        t.tecla(Qt::Key_F7);
    else
        t.clica(qPrintable(como));
}

} // namespace

void TestPrevias::janela_data()
{
    QTest::addColumn<QString>("como");
    QTest::addColumn<QString>("titulo");
    // Each row gives a way to print and the title its preview must carry.
    QTest::newRow("F7") << "F7"
                        << "Impressão para Impressoras Não Fiscal!";
    QTest::newRow("Pedido") << "btnImprimir"
                            << "Impressão c\\ Logo";
    QTest::newRow("Orçamento") << "Bt_Orcamento"
                               << "Orçamento";
}

void TestPrevias::janela()
{
    QFETCH(QString, como);
    QFETCH(QString, titulo);
    JanelaVenda t;
    vendaNaJanela(t);
    auto *grade = t.w<QTableView>("DBGrid1");
    // The grid's current row is saved so it can be compared after printing.
    const int linha = grade->currentIndex().row();
    // Records each preview the window opens. The window tests count previews through this
    // recorder.
    PreviewRecorder previas(t.ctx);
    // The order row is still being edited when printing starts.
    QVERIFY(t.janela->tabelaControle().isEditing());

    aciona(t, como);
    // Exactly one preview, and no message box on the way.
    QCOMPARE(previas.count(), 1);
    QVERIFY(t.caixas().isEmpty());
    const Document &d = previas.last();
    QCOMPARE(d.title, titulo);
    QCOMPARE(d.texts("Conteúdo"), (QStringList{"ARROZ 5KG", "FEIJAO 1KG"}));
    QCOMPARE(d.texts("QTD"), (QStringList{"2,5", "1"}));
    QCOMPARE(d.texts("subtotal"), (QStringList{"10,00", "8,90"}));
    QCOMPARE(texto(d, "Nome"), QStringLiteral("JOÃO DA SILVA"));
    QCOMPARE(texto(d, "empEmpresa"), QStringLiteral("LOJA QUILON LTDA"));
    if (como == QLatin1String("F7")) {
        QCOMPARE(d.paperSize(), QSizeF(69.6, 184.4));
        // The first order in a fresh store is number 1, printed as 00001.
        QCOMPARE(texto(d, "Nº Controle"), QStringLiteral("00001"));
        QCOMPARE(texto(d, "SomaSubtotal"), QStringLiteral("18,90"));
        QCOMPARE(texto(d, "Valor2"), QStringLiteral("1,40"));
        QCOMPARE(texto(d, "Valor"), QStringLiteral("17,50"));
        QCOMPARE(texto(d, "DataHora"), QStringLiteral("10/03/2026 10:00:00"));
    } else if (como == QLatin1String("btnImprimir")) {
        QCOMPARE(d.paperSize(), QSizeF(210, 297));
        QCOMPARE(texto(d, "lbNumero"), QStringLiteral(" Nº 00001"));
        QCOMPARE(texto(d, "lbTotal"), QStringLiteral(" R$ 17,50"));
        QCOMPARE(texto(d, "lbDesconto"), QStringLiteral("1,40"));
        QCOMPARE(texto(d, "SomaSubtotal"), QStringLiteral("R$ 18,90"));
        // The user is the window's login, SUP, not a value passed in by the test.
        QCOMPARE(texto(d, "lbUsuario"), QStringLiteral("SUP"));
        QCOMPARE(texto(d, "Enviado"), QStringLiteral("CARLOS"));
        // The payment form prints DINHEIRO although the sale never set one.
        QCOMPARE(texto(d, "FormaDePagamento"), QStringLiteral("DINHEIRO"));
    } else {
        QCOMPARE(d.paperSize(), QSizeF(210, 297));
        QCOMPARE(texto(d, "lbOrcamento"), QStringLiteral("ORÇAMENTO Nº 00001"));
        QCOMPARE(texto(d, "SomaSubtotal"), QStringLiteral("18,90"));
        QCOMPARE(texto(d, "lbUsuario"), QStringLiteral("SUP"));
        QCOMPARE(texto(d, "Enviado"), QStringLiteral("CARLOS"));
    }

    // The window is as it was: its item row, the salesperson still to be saved.
    QCOMPARE(grade->currentIndex().row(), linha);
    QVERIFY(t.janela->tabelaControle().isEditing());
    QCOMPARE(t.w<QComboBox>("ComboVendedor")->currentText(), QStringLiteral("CARLOS"));
    // The preview showed CARLOS from the unsaved combo choice, but the stored order's Enviado is
    // still null.
    QVERIFY(t.pedido("Enviado").isNull());
    QVERIFY(t.semSurpresas());
}

void TestPrevias::janelaFinalizado()
{
    // A finished quote is locked, not its printing. The buttons with their captions and hints.
    JanelaVenda t;
    // Only the company and one product are stored.
    empresa(t.store);
    t.produto(7891000100103, "ARROZ 5KG", 4.0);
    QVERIFY(t.abre());
    auto *pedidoBt = t.w<QPushButton>("btnImprimir");
    auto *orcamentoBt = t.w<QPushButton>("Bt_Orcamento");
    // The captions and hints the window shows on the two print buttons.
    QCOMPARE(pedidoBt->text(), QStringLiteral("Pedido"));
    QCOMPARE(pedidoBt->toolTip(), QStringLiteral("Imprimir Pedido!"));
    QCOMPARE(orcamentoBt->text(), QStringLiteral("Orçamento"));
    QCOMPARE(orcamentoBt->toolTip(), QStringLiteral("Imprimir/Visualizar Orçamento"));
    t.novoPedido(false);
    t.escaneia("7891000100103");
    // F6 finishes the order, and MODELO becomes FINALIZADO.
    t.tecla(Qt::Key_F6);
    QCOMPARE(t.pedido("MODELO").toString(), QStringLiteral("FINALIZADO"));
    // After reactivating, both print buttons stay visible and enabled.
    QVERIFY(t.reativa());
    t.dialogs.clear();
    QVERIFY(pedidoBt->isVisible() && pedidoBt->isEnabled());
    QVERIFY(orcamentoBt->isVisible() && orcamentoBt->isEnabled());

    PreviewRecorder previas(t.ctx);
    // All three ways must open a preview of the finished order, each listing its one item, with no
    // message box.
    for (const char *como : {"F7", "btnImprimir", "Bt_Orcamento"})
        aciona(t, QLatin1String(como));
    QCOMPARE(previas.count(), 3);
    for (const auto &p : previas.previews())
        QCOMPARE(p.document.texts("Conteúdo"), QStringList{"ARROZ 5KG"});
    QVERIFY(t.caixas().isEmpty());
    QVERIFY(t.semSurpresas());
}

void TestPrevias::janelaSemPedido()
{
    // With no order at all there is nothing to print: the window says how to start one.
    JanelaVenda t;
    // The window opens with no order at all.
    QVERIFY(t.abre());
    PreviewRecorder previas(t.ctx);
    // Dialogs are cleared before each way, so each one yields exactly this one message and no
    // preview.
    for (const char *como : {"F7", "btnImprimir", "Bt_Orcamento"}) {
        t.dialogs.clear();
        aciona(t, QLatin1String(como));
        QCOMPARE(t.caixas(), QStringList{QStringLiteral("Atenção! Clique no botão Nova venda "
                                                        "para iniciar uma Venda ou Orçamento")});
    }
    // None of the three ways opens a preview.
    QCOMPARE(previas.count(), 0);
    QVERIFY(t.semSurpresas());
}

// Creates the application and runs the private slots. The .moc include is needed because the
// Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestPrevias)
#include "test_previas.moc"

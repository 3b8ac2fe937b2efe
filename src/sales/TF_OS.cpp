/*
 * Builds the printed forms of a sales order and the previews the sales window opens. FonteDoPedido
 * gathers what every layout reads: the window's order table, the company's first row, and the
 * order's items as a detail view of that order with a computed line subtotal. CupomNFiscal lays
 * out the narrow receipt, and TF_OS the two A4 forms, the order note and the quote; each layout is
 * built once, in its constructor. Text the rows cannot give (numbers, login, totals as the window
 * shows them) goes into named blank slots that preencherNotaPedido or preencherOrcamento fill
 * before a preview.
 */
#include "TF_OS.h"

#include "AppContext.h"
#include "Fields.h"
#include "Formats.h"
#include "Table.h"
#include "TotaisVenda.h"

namespace C = Fields::tbControle;
namespace E = Fields::empresa;
namespace I = Fields::tbItem;

namespace
{

const QString kNumero = QStringLiteral("00000"); // the order number, as shown
const QString kCodigoProduto = QStringLiteral("0000000000000");
const QString kValorJanela = QStringLiteral("#####0.00"); // the window's total and discount
const QString kPreco = QStringLiteral("###,###,##0.00");  // the item grid's prices
// Name of the calculated item field; detail fields and summary sums in all three layouts refer to
// it by this name, so they must match the name registered in FonteDoPedido.
const QString kSubtotal = QStringLiteral("subtotal");

// A fixed one-line text at a point, never wrapped; the element is returned so callers can chain
// bold or alignment.
ReportElement &rotulo(ReportBand &band, const QString &name, const QString &text, double x,
                      double y, double pt)
{
    return band.addText(name, text).at(x, y).pt(pt).noWrap();
}

// A field of the order row, named after it.
ReportElement &campo(ReportBand &band, DataSet &pedido, const QString &field, double x, double y,
                     double w, double pt)
{
    return band.addField(field, field).from(&pedido).geometry(x, y, w).pt(pt);
}

// A field of the company, named "emp" and the field: the order has a Cidade and a Uf too.
ReportElement &daEmpresa(ReportBand &band, DataSet &empresa, const QString &field, double x,
                         double y, double w, double pt)
{
    // With field Cidade the element is named empCidade, so it never clashes with the order's own
    // Cidade element.
    return band.addField(QStringLiteral("emp") + field, field)
        .from(&empresa)
        .geometry(x, y, w)
        .pt(pt);
}

// Several company fields on one line, with the separators between them; blank without a
// company row. Fields at fixed places would leave gaps after short values.
ReportElement &linhaDaEmpresa(ReportBand &band, DataSet &empresa, const QString &name,
                              const QStringList &fields, const QStringList &separators, double x,
                              double y, double w, double pt)
{
    // Joins each field to the previous one with the separator at the index before it; a missing
    // separator adds nothing. The field list must not be empty, since the first is read unchecked.
    // With Telefone, Telefone2 and " / ", an empty second phone leaves the line ending in " / ".
    auto fn = [fields, separators](const DataSet &ds) -> QVariant {
        QString out = ds.value(fields.first()).toString();
        for (int i = 1; i < fields.size(); ++i)
            out += separators.value(i - 1) + ds.value(fields[i]).toString();
        return out;
    };
    return band.addField(name, fn).from(&empresa).geometry(x, y, w).pt(pt);
}

// A boxed field of the order document: a small caption over its value.
void caixa(ReportBand &band, const QString &name, const QString &caption, double x, double y,
           double w)
{
    // Each box is 9 high with its 6 pt caption inset 1 on each side; the value is placed 3.8 below
    // the box top by the caller (the valor lambda in montarNotaPedido).
    band.addBox(QStringLiteral("caixa") + name, x, y, w, 9);
    band.addText(QStringLiteral("titulo") + name, caption).geometry(x + 1, y + 0.5, w - 2).pt(6);
}

} // namespace

// ---- What the layouts read ---------------------------------------------------------------

FonteDoPedido::FonteDoPedido(Database &db, Table &controle)
    : m_controle(controle), m_empresa(std::make_unique<Table>(db, QStringLiteral("empresa"))),
      m_itens(std::make_unique<Table>(db, QStringLiteral("tbItem.db")))
{
    // Every company field reads the current row, so the first row, if any, is made current once
    // here.
    m_empresa->open();
    if (!m_empresa->isEmpty())
        m_empresa->moveTo(0);
    // The byLink index and the master link from the order's Chave to the item's Link keep only the
    // current order's lines in view, following the order as it moves.
    m_itens->setIndexName(QStringLiteral("byLink"));
    m_itens->setMaster(&controle, C::Chave, I::Link);
    // The subtotal is blank when quantity or price is null or the quantity is not a number;
    // otherwise it is the value TotaisVenda::linha gives for the quantity and price as Money.
    m_itens->addCalculatedField(kSubtotal, [](const Table::Row &r) {
        const QVariant qtd = r.value(I::QTD);
        const QVariant preco = r.value(I::Punitario);
        bool ok = false;
        const double q = qtd.toDouble(&ok);
        if (qtd.isNull() || preco.isNull() || !ok)
            return QVariant();
        return QVariant::fromValue(*TotaisVenda::linha({q, Money::fromVariant(preco)}));
    });
    m_itens->open();
}

FonteDoPedido::~FonteDoPedido()
{
    // The order view keeps a list of its detail views; this one leaves it.
    m_itens->setMaster(nullptr, C::Chave, I::Link);
}

QString FonteDoPedido::numero() const
{
    // The number from NoControle, formatted by that field's definition with the kNumero mask.
    return Formats::displayText(m_controle.value(C::NoControle), m_controle.fieldDef(C::NoControle),
                                kNumero);
}

// Reads the first row of the logo table, moving its cursor there; an empty table, a null field or
// bytes QImage cannot decode all give a null image.
QImage FonteDoPedido::logo(Table &tlogo)
{
    if (tlogo.isEmpty())
        return QImage();
    tlogo.moveTo(0);
    const QVariant v = tlogo.value(Fields::logo::Logo);
    return v.isNull() ? QImage() : QImage::fromData(v.toByteArray());
}

// ---- The narrow receipt ------------------------------------------------------------------

CupomNFiscal::CupomNFiscal(Database &db, Table &controle)
    : m_fonte(db, controle), m_quickRep1(std::make_unique<Report>(
                                 QStringLiteral("Impressão para Impressoras Não Fiscal!")))
{
    montarQuickRep1();
}

CupomNFiscal::~CupomNFiscal() = default;

void CupomNFiscal::montarQuickRep1()
{
    Report &r = *m_quickRep1;
    r.setPage(PageSetup::custom(69.6, 184.4));
    r.setPrintIfEmpty(true);
    // The report iterates the items view; the title and summary read whichever order and company
    // rows are current when it prints.
    r.setDataSet(&m_fonte.itens());
    Table &empresa = m_fonte.TBEmpresa();
    Table &pedido = m_fonte.controle();

    ReportBand &t = r.addBand(BandType::Title, 29.5);
    daEmpresa(t, empresa, E::Empresa, 2, 1, 65.6, 9).bold().center();
    daEmpresa(t, empresa, E::End, 2, 5.2, 65.6, 7).center();
    rotulo(t, QStringLiteral("lbFones"), QStringLiteral("Fones:"), 2, 8.8, 7);
    // The phones start after the "Fones:" label at 10 and end at 67.6, the right edge every line
    // of this receipt shares (2 + 65.6).
    linhaDaEmpresa(t, empresa, QStringLiteral("empTelefones"), {E::Telefone, E::Telefone2},
                   {QStringLiteral(" / ")}, 10, 8.8, 57.6, 7);
    rotulo(t, QStringLiteral("lbCnpj"), QStringLiteral("CNPJ:"), 2, 12.4, 7);
    daEmpresa(t, empresa, E::Cnpj, 10, 12.4, 25, 7);
    rotulo(t, QStringLiteral("lbIE"), QStringLiteral("IE:"), 36, 12.4, 7);
    daEmpresa(t, empresa, E::IE, 40.5, 12.4, 27.1, 7);
    t.addHLine(QStringLiteral("linhaEmpresa"), 2, 16.2, 65.6);
    rotulo(t, QStringLiteral("lbDataVenda"), QStringLiteral("Data Venda:"), 2, 17.2, 7);
    campo(t, pedido, C::Data, 16.5, 17.2, 18, 7);
    rotulo(t, QStringLiteral("lbPV"), QStringLiteral("P.V Nº :"), 37, 17.2, 7);
    campo(t, pedido, C::NoControle, 48, 17.2, 19.6, 7).mask(kNumero).bold();
    rotulo(t, QStringLiteral("lbDataHora"), QStringLiteral("Data / Hora "), 2, 20.8, 7);
    t.addSysData(QStringLiteral("DataHora"), ElementKind::SysDateTime).at(16.5, 20.8).pt(7);
    rotulo(t, QStringLiteral("lbCliente"), QStringLiteral("CLIENTE:"), 2, 24.4, 7);
    campo(t, pedido, C::Nome, 14, 24.4, 53.6, 7);
    t.addHLine(QStringLiteral("linhaCliente"), 2, 28.5, 65.6);

    ReportBand &h = r.addBand(BandType::ColumnHeader, 4.5);
    rotulo(h, QStringLiteral("lbDescricao"), QStringLiteral("Descricao"), 2, 0.5, 7).bold();
    h.addText(QStringLiteral("lbQtd"), QStringLiteral("Qtd"))
        .geometry(29, 0.5, 7)
        .pt(7)
        .bold()
        .right();
    h.addText(QStringLiteral("lbPUni"), QStringLiteral("P Uni."))
        .geometry(39, 0.5, 13)
        .pt(7)
        .bold()
        .right();
    h.addText(QStringLiteral("lbVrItem"), QStringLiteral("Vr Item"))
        .geometry(53, 0.5, 14.6)
        .pt(7)
        .bold()
        .right();
    h.addHLine(QStringLiteral("linhaCabecalho"), 2, 4, 65.6);

    // A description too long for its column goes on to further lines.
    ReportBand &d = r.addBand(BandType::Detail, 3.4);
    d.addField(I::Conteudo, I::Conteudo).geometry(2, 0, 27).pt(7).stretch();
    d.addField(I::QTD, I::QTD).geometry(29, 0, 7).pt(7).right();
    rotulo(d, QStringLiteral("lbVezes"), QStringLiteral("x"), 36.6, 0, 7);
    d.addField(I::Punitario, I::Punitario).geometry(39, 0, 13).pt(7).right().mask(kPreco);
    // The line value is the calculated subtotal, not a stored column; the summary below sums the
    // same field.
    d.addField(kSubtotal, kSubtotal).geometry(53, 0, 14.6).pt(7).right().mask(kPreco);

    ReportBand &s = r.addBand(BandType::Summary, 20);
    s.addHLine(QStringLiteral("linhaTotais"), 2, 1, 65.6);
    rotulo(s, QStringLiteral("lbTotal"), QStringLiteral("TOTAL         R$ :"), 2, 2, 8);
    // TOTAL is the sum of line subtotals before any discount, while the discount (Valor2) and the
    // paid total (Valor) are read from the order row as stored; nothing here derives one of the
    // three from the others.
    s.addSum(QStringLiteral("SomaSubtotal"), kSubtotal)
        .geometry(40, 2, 27.6)
        .pt(8)
        .right()
        .mask(QStringLiteral("###,##0.00"));
    rotulo(s, QStringLiteral("lbDesconto"), QStringLiteral("TOTAL DESCONTO R$ :"), 2, 6, 8);
    campo(s, pedido, C::Valor2, 40, 6, 27.6, 8).right().mask(kValorJanela);
    rotulo(s, QStringLiteral("lbPago"), QStringLiteral("TOTAL PAGO R$ :"), 2, 10, 8).bold();
    campo(s, pedido, C::Valor, 40, 10, 27.6, 8).right().bold().mask(kValorJanela);
    rotulo(s, QStringLiteral("lbCorte"), QStringLiteral("#!@&%*&¨%$@$%#¨!*&¨%$$%#@!$%¨?|*&¨$||#$"),
           2, 15, 7);
}

// ---- The A4 documents --------------------------------------------------------------------

TF_OS::TF_OS(Database &db, Table &controle)
    : m_fonte(db, controle), m_tlogo(std::make_unique<Table>(db, QStringLiteral("logo"))),
      m_mensagens(std::make_unique<Table>(db, QStringLiteral("tb_mensagems"))),
      m_notaPedido(std::make_unique<Report>(QStringLiteral("Impressão c\\ Logo"))),
      m_quickRep2(std::make_unique<Report>(QStringLiteral("Orçamento")))
{
    // The logo is read once, when the layouts are built, so the table is opened first.
    m_tlogo->open();
    // The form holds the footer texts as well, though neither document prints them.
    m_mensagens->open();
    montarNotaPedido();
    montarQuickRep2();
}

TF_OS::~TF_OS() = default;

// Adds a blank text element that a fill method sets later by name, and records the name under its
// layout so slotNames lists what that layout expects to be filled.
ReportElement &TF_OS::slot(Report &layout, ReportBand &band, const QString &name)
{
    m_slots[&layout] << name;
    return band.addText(name, QString());
}

QStringList TF_OS::slotNames(const Report &layout) const
{
    const auto it = m_slots.find(&layout);
    // A layout without slots gives an empty list.
    return it == m_slots.end() ? QStringList() : it->second;
}

void TF_OS::montarNotaPedido()
{
    Report &r = *m_notaPedido;
    r.setPage(PageSetup::a4());
    r.setPrintIfEmpty(true);
    r.setDataSet(&m_fonte.itens());
    Table &empresa = m_fonte.TBEmpresa();
    Table &pedido = m_fonte.controle();
    // The picture holds this image; a logo stored later does not reach a layout already built.
    const QImage logo = FonteDoPedido::logo(*m_tlogo);

    // Printing date and time on every page.
    r.pageBand().addSysData(QStringLiteral("DataHora"), ElementKind::SysDateTime).at(10, 4).pt(8);

    ReportBand &t = r.addBand(BandType::Title, 71);
    t.addPicture(QStringLiteral("QRDBImage1"), logo).geometry(0, 0, 38, 24).keepAspect();
    daEmpresa(t, empresa, E::Empresa, 42, 0, 105, 14).bold();
    linhaDaEmpresa(t, empresa, QStringLiteral("empTelefones"), {E::Telefone, E::Telefone2},
                   {QStringLiteral(" / ")}, 42, 8, 60, 9);
    // The site starts at 103, just after the phones' 60-wide field from 42.
    daEmpresa(t, empresa, E::Site, 103, 8, 45, 9);
    rotulo(t, QStringLiteral("lbCnpj"), QStringLiteral("CNPJ:"), 42, 12.5, 9);
    linhaDaEmpresa(t, empresa, QStringLiteral("empCnpjIE"), {E::Cnpj, E::IE},
                   {QStringLiteral(" / ")}, 52, 12.5, 66, 9);
    rotulo(t, QStringLiteral("lbCep"), QStringLiteral("CEP:"), 119, 12.5, 9);
    daEmpresa(t, empresa, E::Cep, 128, 12.5, 20, 9);
    linhaDaEmpresa(t, empresa, QStringLiteral("empEndereco"), {E::End, E::Cidade, E::Uf},
                   {QStringLiteral(", "), QStringLiteral(" - ")}, 42, 17, 106, 9);
    // The number slot at the top right; preencherNotaPedido gives it the same " Nº " text as the
    // stub's lbNumeroCanhoto.
    slot(r, t, QStringLiteral("lbNumero")).geometry(150, 0, 40).pt(14).bold().right();

    // The boxed fields, a caption over each value.
    auto valor = [&](const QString &field, double x, double y, double w) -> ReportElement & {
        // The value goes 3.8 below the box top and 1 in from each side, under the 6 pt caption
        // caixa draws.
        return t.addField(field, field).from(&pedido).geometry(x + 1, y + 3.8, w - 2).pt(9);
    };
    caixa(t, QStringLiteral("Natureza"), QStringLiteral("Natureza da Operação"), 0, 27, 50);
    // The nature of the operation is fixed text, not a field of the order.
    t.addText(QStringLiteral("Natureza"), QStringLiteral("Venda no Estado"))
        .geometry(1, 30.8, 48)
        .pt(9);
    caixa(t, QStringLiteral("Condicoes"), QStringLiteral("Condições de Pagamento"), 50, 27, 45);
    valor(C::FormaDePagamento, 50, 27, 45);
    caixa(t, QStringLiteral("Vendedor"), QStringLiteral("Vendedor"), 95, 27, 50);
    // The Vendedor box shows the order's Enviado field.
    valor(C::Enviado, 95, 27, 50);
    caixa(t, QStringLiteral("Usuario"), QStringLiteral("Usuário Sistema"), 145, 27, 45);
    // The user box is a slot: the login comes from preencherNotaPedido, not from the order row.
    slot(r, t, QStringLiteral("lbUsuario")).geometry(146, 30.8, 43).pt(9);
    t.addText(QStringLiteral("lbSemValor"), QStringLiteral("Documento sem valor Fiscal"))
        .geometry(0, 37, 190)
        .pt(9)
        .bold()
        .center();
    caixa(t, QStringLiteral("Nome"), QStringLiteral("Nome Cliente"), 0, 42, 110);
    valor(C::Nome, 0, 42, 110);
    caixa(t, QStringLiteral("Cic"), QStringLiteral("CPF / CNPJ"), 110, 42, 45);
    valor(C::Cic, 110, 42, 45);
    caixa(t, QStringLiteral("Data"), QStringLiteral("Data de Emissão"), 155, 42, 35);
    valor(C::Data, 155, 42, 35);
    caixa(t, QStringLiteral("Endereco"), QStringLiteral("Endereço"), 0, 51, 85);
    valor(C::Endereco, 0, 51, 85);
    caixa(t, QStringLiteral("Bairro"), QStringLiteral("Bairro"), 85, 51, 45);
    // The Bairro box shows CARRO, and the Data de Recebimento box below shows Datadevolucao.
    valor(C::CARRO, 85, 51, 45);
    caixa(t, QStringLiteral("CEP"), QStringLiteral("CEP:"), 130, 51, 25);
    valor(C::CEP, 130, 51, 25);
    caixa(t, QStringLiteral("Recebimento"), QStringLiteral("Data de Recebimento"), 155, 51, 35);
    valor(C::Datadevolucao, 155, 51, 35);
    caixa(t, QStringLiteral("Cidade"), QStringLiteral("Municipio"), 0, 60, 70);
    valor(C::Cidade, 0, 60, 70);
    caixa(t, QStringLiteral("Fone"), QStringLiteral("Telefone:"), 70, 60, 40);
    valor(C::FONE, 70, 60, 40);
    caixa(t, QStringLiteral("Uf"), QStringLiteral("UF"), 110, 60, 15);
    valor(C::Uf, 110, 60, 15);
    caixa(t, QStringLiteral("Rg"), QStringLiteral("Insc. Estadual"), 125, 60, 35);
    valor(C::Rg, 125, 60, 35);
    caixa(t, QStringLiteral("HoraSaida"), QStringLiteral("Hora de Saída"), 160, 60, 30);
    // The exit time is the system clock's at print time; it is not stored with the order.
    t.addSysData(QStringLiteral("HoraSaida"), ElementKind::SysTime).at(161, 63.8).pt(9);

    ReportBand &h = r.addBand(BandType::ColumnHeader, 7);
    rotulo(h, QStringLiteral("lbCodigo"), QStringLiteral("Código"), 1, 1, 9).bold();
    rotulo(h, QStringLiteral("lbDescricao"), QStringLiteral("Descrição"), 32, 1, 9).bold();
    h.addText(QStringLiteral("lbQtd"), QStringLiteral("Qtd."))
        .geometry(120, 1, 15)
        .pt(9)
        .bold()
        .right();
    h.addText(QStringLiteral("lbUnit"), QStringLiteral("Valor Unit."))
        .geometry(137, 1, 25)
        .pt(9)
        .bold()
        .right();
    h.addText(QStringLiteral("lbTotalItem"), QStringLiteral("Valor Total"))
        .geometry(164, 1, 25)
        .pt(9)
        .bold()
        .right();
    h.addHLine(QStringLiteral("linhaCabecalho"), 0, 6, 190);

    ReportBand &d = r.addBand(BandType::Detail, 5);
    d.addField(I::Codigo, I::Codigo).geometry(1, 0.5, 30).pt(9).mask(kCodigoProduto);
    d.addField(I::Conteudo, I::Conteudo).geometry(32, 0.5, 86).pt(9).stretch();
    d.addField(I::QTD, I::QTD).geometry(120, 0.5, 15).pt(9).right();
    d.addField(I::Punitario, I::Punitario).geometry(137, 0.5, 25).pt(9).right().mask(kPreco);
    d.addField(kSubtotal, kSubtotal).geometry(164, 0.5, 25).pt(9).right().mask(kPreco);

    // The foot: the sums of the items as printed (the discount is not taken off them), the
    // discount and net total as the window shows them, the notes and the receipt stub.
    ReportBand &s = r.addBand(BandType::Summary, 61);
    s.addHLine(QStringLiteral("linhaTotais"), 0, 1, 190);
    rotulo(s, QStringLiteral("lbTotalItens"), QStringLiteral("Total de Itens:"), 0, 3, 9).bold();
    // Total de Itens sums quantities, not lines: 2 units of one product and 3 of another print
    // 5.00.
    s.addSum(QStringLiteral("SomaQtd"), I::QTD)
        .geometry(28, 3, 25)
        .pt(9)
        .mask(QStringLiteral("###0.00"));
    rotulo(s, QStringLiteral("lbSubTotal"), QStringLiteral("SubTotal"), 110, 3, 9);
    s.addSum(QStringLiteral("SomaSubtotal"), kSubtotal)
        .geometry(140, 3, 49)
        .pt(9)
        .right()
        .mask(QStringLiteral("R$ ###,##0.00"));
    rotulo(s, QStringLiteral("lbDescontos"), QStringLiteral("Descontos:"), 110, 8, 9);
    // Discount and net total are slots, filled from Valor2 and Valor with the window's mask.
    slot(r, s, QStringLiteral("lbDesconto")).geometry(140, 8, 49).pt(9).right();
    rotulo(s, QStringLiteral("lbValorTotal"), QStringLiteral("Valor Total:"), 110, 13, 9).bold();
    slot(r, s, QStringLiteral("lbTotal")).geometry(140, 13, 49).pt(9).bold().right();
    s.addBox(QStringLiteral("caixaObs"), 0, 19, 190, 16);
    s.addText(QStringLiteral("lbObs"), QStringLiteral("DADOS ADICIONAIS / OBS:"))
        .geometry(1, 19.5, 60)
        .pt(6);
    // The order's Negociacao text fills 11 of the 16 high notes box, under its caption.
    s.addField(C::Negociacao, C::Negociacao).from(&pedido).geometry(1, 23, 188, 11).pt(9);
    s.addBox(QStringLiteral("caixaCanhoto"), 0, 38, 190, 22);
    rotulo(s, QStringLiteral("lbRecebi"), QStringLiteral("Recebi(emos) de"), 1, 39, 8);
    // Filled with the company's name followed by the receipt sentence.
    slot(r, s, QStringLiteral("lbRecibo")).geometry(23, 39, 125, 7.5).pt(8);
    rotulo(s, QStringLiteral("lbDataRecebimento"), QStringLiteral("Data de Recebimento"), 1, 47, 7);
    rotulo(s, QStringLiteral("lbDataEmBranco"), QStringLiteral("/          /"), 8, 53, 9);
    s.addHLine(QStringLiteral("linhaAssinatura"), 50, 55, 95);
    rotulo(s, QStringLiteral("lbAssinatura"),
           QStringLiteral("Identificação Assinatura de Recebedor"), 70, 56, 7);
    slot(r, s, QStringLiteral("lbNumeroCanhoto")).geometry(150, 47, 39).pt(12).bold().right();

    ReportBand &f = r.addBand(BandType::PageFooter, 6);
    // Page number at the foot of each page.
    f.addPageNumber(QStringLiteral("Pagina")).geometry(150, 1, 40).pt(8).right();
}

void TF_OS::montarQuickRep2()
{
    Report &r = *m_quickRep2;
    r.setPage(PageSetup::a4());
    r.setPrintIfEmpty(true);
    r.setDataSet(&m_fonte.itens());
    Table &empresa = m_fonte.TBEmpresa();
    Table &pedido = m_fonte.controle();

    r.pageBand().addSysData(QStringLiteral("DataHora"), ElementKind::SysDateTime).at(10, 4).pt(8);

    // The first of two Title bands: the company header with the logo; the second holds the quote's
    // heading and the customer block.
    ReportBand &t = r.addBand(BandType::Title, 36);
    rotulo(t, QStringLiteral("lbData"), QStringLiteral("Data:"), 0, 0, 9);
    campo(t, pedido, C::Data, 10, 0, 22, 9);
    rotulo(t, QStringLiteral("lbUsuarioSistema"), QStringLiteral("Usúario Sistema:"), 40, 0, 9);
    slot(r, t, QStringLiteral("lbUsuario")).geometry(68, 0, 40).pt(9);
    // Logo read from the table when the layout is built, as in the order note.
    t.addPicture(QStringLiteral("QRDBImage1"), FonteDoPedido::logo(*m_tlogo))
        .geometry(0, 6, 38, 26)
        .keepAspect();
    daEmpresa(t, empresa, E::Empresa, 42, 6, 148, 13).bold();
    rotulo(t, QStringLiteral("lbCnpj"), QStringLiteral("CNPJ:"), 42, 12, 9);
    daEmpresa(t, empresa, E::Cnpj, 52, 12, 35, 9);
    rotulo(t, QStringLiteral("lbIE"), QStringLiteral("Insc. Estadual:"), 90, 12, 9);
    daEmpresa(t, empresa, E::IE, 114, 12, 40, 9);
    daEmpresa(t, empresa, E::End, 42, 16.5, 148, 9);
    rotulo(t, QStringLiteral("lbCep"), QStringLiteral("Cep:"), 42, 21, 9);
    daEmpresa(t, empresa, E::Cep, 50, 21, 22, 9);
    daEmpresa(t, empresa, E::Cidade, 74, 21, 60, 9);
    rotulo(t, QStringLiteral("lbFones"), QStringLiteral("Fone(s):"), 42, 25.5, 9);
    // Three phones with two separators; an empty third phone leaves a trailing " / ".
    linhaDaEmpresa(t, empresa, QStringLiteral("empTelefones"),
                   {E::Telefone, E::Telefone2, E::Telefone3},
                   {QStringLiteral(" / "), QStringLiteral(" / ")}, 57, 25.5, 133, 9);
    daEmpresa(t, empresa, E::Site, 42, 30, 148, 9);
    t.addHLine(QStringLiteral("linhaEmpresa"), 0, 35, 190);

    ReportBand &c = r.addBand(BandType::Title, 51);
    // Filled by preencherOrcamento with "ORÇAMENTO Nº " and the order number.
    slot(r, c, QStringLiteral("lbOrcamento")).geometry(0, 1, 190).pt(16).bold().center();
    rotulo(c, QStringLiteral("lbCodigo"), QStringLiteral("Código"), 0, 10, 9).bold();
    // The order row's Codigo field, masked with kNumero.
    campo(c, pedido, C::Codigo, 14, 10, 20, 9).mask(kNumero);
    rotulo(c, QStringLiteral("lbCliente"), QStringLiteral("Cliente"), 0, 15, 9);
    campo(c, pedido, C::Nome, 14, 15, 90, 9);
    rotulo(c, QStringLiteral("lbRg"), QStringLiteral("RG:"), 106, 15, 9);
    campo(c, pedido, C::Rg, 113, 15, 30, 9);
    rotulo(c, QStringLiteral("lbCic"), QStringLiteral("CPF/CNPJ:"), 145, 15, 9);
    campo(c, pedido, C::Cic, 163, 15, 27, 9);
    rotulo(c, QStringLiteral("lbEndereco"), QStringLiteral("Endereço"), 0, 20, 9);
    campo(c, pedido, C::Endereco, 17, 20, 173, 9);
    rotulo(c, QStringLiteral("lbBairro"), QStringLiteral("Bairro:"), 0, 25, 9);
    campo(c, pedido, C::CARRO, 13, 25, 55, 9);
    rotulo(c, QStringLiteral("lbCidade"), QStringLiteral("Cidade"), 70, 25, 9);
    campo(c, pedido, C::Cidade, 82, 25, 60, 9);
    rotulo(c, QStringLiteral("lbUf"), QStringLiteral("UF:"), 145, 25, 9);
    campo(c, pedido, C::Uf, 152, 25, 10, 9);
    rotulo(c, QStringLiteral("lbCelular"), QStringLiteral("Celular:"), 0, 30, 9);
    campo(c, pedido, C::Celular, 15, 30, 40, 9);
    rotulo(c, QStringLiteral("lbTelefone"), QStringLiteral("Telefone:"), 60, 30, 9);
    campo(c, pedido, C::FONE, 77, 30, 40, 9);
    rotulo(c, QStringLiteral("lbObs"), QStringLiteral("Obs:"), 0, 35, 9);
    c.addField(C::Negociacao, C::Negociacao).from(&pedido).geometry(9, 35, 181, 8.5).pt(9);
    c.addText(QStringLiteral("lbProdutos"), QStringLiteral("PRODUTOS / SERVIÇOS"))
        .geometry(0, 45, 190)
        .pt(11)
        .bold()
        .center();

    ReportBand &h = r.addBand(BandType::ColumnHeader, 6);
    rotulo(h, QStringLiteral("lbQuantidade"), QStringLiteral("Quantidade"), 1, 1, 9).bold();
    rotulo(h, QStringLiteral("lbDescricao"), QStringLiteral("Descrição"), 25, 1, 9).bold();
    h.addText(QStringLiteral("lbPreco"), QStringLiteral("Preço unitario"))
        .geometry(118, 1, 24)
        .pt(9)
        .bold()
        .right();
    h.addText(QStringLiteral("lbSubTotal"), QStringLiteral("SubTotal"))
        .geometry(143, 1, 22)
        .pt(9)
        .bold()
        .right();

    ReportBand &d = r.addBand(BandType::Detail, 6);
    // Each line sits in its own box, 6 high, with its text 1 down.
    d.addBox(QStringLiteral("caixaItem"), 0, 0, 190, 6);
    d.addField(I::QTD, I::QTD).geometry(1, 1, 20).pt(9).right();
    d.addField(I::Conteudo, I::Conteudo).geometry(25, 1, 92).pt(9);
    d.addField(I::Punitario, I::Punitario).geometry(118, 1, 24).pt(9).right().mask(kPreco);
    d.addField(kSubtotal, kSubtotal).geometry(143, 1, 22).pt(9).right().mask(kPreco);
    // The line's stored Valor prints beside the computed subtotal.
    d.addField(I::Valor, I::Valor).geometry(166, 1, 23).pt(9).right().mask(kPreco);

    // The sum of the items as printed: the discount is not taken off it.
    ReportBand &s = r.addBand(BandType::Summary, 32);
    rotulo(s, QStringLiteral("lbValorTotal"), QStringLiteral("Valor Total:"), 110, 3, 11).bold();
    rotulo(s, QStringLiteral("lbRS"), QStringLiteral("R$"), 138, 3, 11).bold();
    s.addSum(QStringLiteral("SomaSubtotal"), kSubtotal)
        .geometry(145, 3, 44)
        .pt(11)
        .bold()
        .right()
        .mask(QStringLiteral("###,##0.00"));
    rotulo(s, QStringLiteral("lbValidade"), QStringLiteral("Validade Desse Orçamento: até:"), 0, 10,
           9);
    // The validity date comes from the order's Datevento field.
    campo(s, pedido, C::Datevento, 50, 10, 25, 9);
    rotulo(s, QStringLiteral("lbVendedor"), QStringLiteral("Vendedor:"), 0, 15, 9);
    campo(s, pedido, C::Enviado, 17, 15, 100, 9);
    s.addText(QStringLiteral("lbSemValor"), QStringLiteral("NÃO TEM VALOR FISCAL"))
        .geometry(0, 22, 190)
        .pt(20)
        .bold()
        .center();
}

// Fills the order note's slots from the current order row; it must run before the preview, since
// the slots are text, not links to data, and start blank.
void TF_OS::preencherNotaPedido(const QString &login)
{
    Report &r = *m_notaPedido;
    const Table &pedido = m_fonte.controle();
    const QString numero = QStringLiteral(" Nº ") + m_fonte.numero();
    auto mostrado = [&pedido](const QString &field) {
        return Formats::displayText(pedido.value(field), pedido.fieldDef(field), kValorJanela);
    };
    r.setText(QStringLiteral("lbNumero"), numero);
    r.setText(QStringLiteral("lbNumeroCanhoto"), numero);
    r.setText(QStringLiteral("lbTotal"), QStringLiteral(" R$ ") + mostrado(C::Valor));
    // The discount shows as the window shows it, with no currency prefix, unlike the net total.
    r.setText(QStringLiteral("lbDesconto"), mostrado(C::Valor2));
    r.setText(QStringLiteral("lbUsuario"), login);
    const Table &empresa = m_fonte.TBEmpresa();
    // The company name comes from the row the source made current when it was built.
    r.setText(QStringLiteral("lbRecibo"),
              empresa.value(E::Empresa).toString() +
                  QStringLiteral(", os produtos constantes neste recibo."));
}

// Only the heading and the login are slots in the quote; every other value is read from the rows
// at print time.
void TF_OS::preencherOrcamento(const QString &login)
{
    Report &r = *m_quickRep2;
    r.setText(QStringLiteral("lbOrcamento"), QStringLiteral("ORÇAMENTO Nº ") + m_fonte.numero());
    r.setText(QStringLiteral("lbUsuario"), login);
}

// ---- The window's previews ---------------------------------------------------------------

namespace ImpressosPedido
{

// Each preview builds its form anew over the window's order table, so it prints the order current
// at that moment; the form and its item view are destroyed when the function returns.
void cupom(AppContext &ctx, Table &controle, QWidget *parent)
{
    CupomNFiscal cupom(ctx.db, controle);
    cupom.QuickRep1().preview(ctx, parent);
}

void notaPedido(AppContext &ctx, Table &controle, QWidget *parent)
{
    // The fill comes before the preview, since the slots start blank.
    TF_OS form(ctx.db, controle);
    form.preencherNotaPedido(ctx.session.login());
    form.QNotaPedido().preview(ctx, parent);
}

void orcamento(AppContext &ctx, Table &controle, QWidget *parent)
{
    TF_OS form(ctx.db, controle);
    // The quote's heading and user slot are filled before the preview, as with the order note.
    form.preencherOrcamento(ctx.session.login());
    form.QuickRep2().preview(ctx, parent);
}

} // namespace ImpressosPedido

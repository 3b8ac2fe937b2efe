/*
 * Lays out the stock reports over a data set supplied by the caller: the Ridovid list, the price
 * list, the replenishment list and the landscape product-entry report held by
 * TFormRelatorioEntrada. Each one adds bands in order: headings, detail, summary, then page
 * footer. Columns are named elements placed by x and width in mm. Computed columns multiply a
 * Money field of the current row by its quantity. The entry report's two totals start empty and
 * are filled later through setValorCompra and setValorVenda.
 */
#include "StockReports.h"

#include "DataSet.h"
#include "Money.h"

namespace
{

// The same thirteen-place mask for the code column of the Ridovid, price-list and entry reports.
const QString kCodigoMask = QStringLiteral("0000000000000");

// Stock value at purchase price of the row the report stands on.
QVariant valorRidovid(const DataSet &ds)
{
    // A null or non-numeric RidovidAtual reads as 0, so the line value is zero.
    const double qtd = ds.value(QStringLiteral("RidovidAtual")).toDouble();
    return QVariant::fromValue(ds.money(QStringLiteral("VrCompra")).times(qtd));
}

// Same as valorRidovid but at the sale price; only the entry report's Total1 column uses it.
QVariant valorVenda(const DataSet &ds)
{
    const double qtd = ds.value(QStringLiteral("RidovidAtual")).toDouble();
    return QVariant::fromValue(ds.money(QStringLiteral("VrVenda")).times(qtd));
}

void pageFooter(Report &r, const QString &prefix)
{
    ReportBand &foot = r.addBand(BandType::PageFooter, 8);
    // The page number is right-aligned in 30 mm from x 160, so it ends at 190 like the heading
    // rules.
    foot.addPageNumber(QStringLiteral("Pagina"), prefix).at(160, 2).size(30).right().pt(8);
}

} // namespace

namespace StockReports
{

std::unique_ptr<Report> relatorioRidovid(DataSet *produtos, LineHook beforeLine)
{
    auto r = std::make_unique<Report>(QStringLiteral("Relatório Ridovid"));
    r->setPage(PageSetup::a4());
    r->setDataSet(produtos);
    // The caller's hook is moved into the report as its beforeDetail, so it no longer belongs to
    // the caller.
    r->beforeDetail = std::move(beforeLine);

    ReportBand &title = r->addBand(BandType::Title, 20);
    title.addText(QStringLiteral("Titulo"), QStringLiteral("Relatório Ridovid"))
        .at(0, 0)
        .pt(14)
        .bold();
    // Every heading sits at y 13 in 7 pt bold. Right-aligned headings line up with the
    // right-aligned numeric fields under them.
    auto heading = [&title](const QString &name, const QString &text, double x, double w,
                            bool right) -> ReportElement & {
        ReportElement &e = title.addText(name, text).geometry(x, 13, w).pt(7).bold();
        if (right)
            e.right();
        return e;
    };
    heading(QStringLiteral("CabCodigo"), QStringLiteral("Codigo"), 0, 30, false);
    heading(QStringLiteral("CabProduto"), QStringLiteral("Produto"), 32, 76, false);
    heading(QStringLiteral("CabPrecoCompra"), QStringLiteral("Preço Compra"), 110, 24, true);
    heading(QStringLiteral("CabRidovidAtual"), QStringLiteral("Ridovid Atual"), 136, 20, true);
    heading(QStringLiteral("CabTotalRidovid"), QStringLiteral("Total Ridovid R$"), 158, 32, true);
    // The rule at 18.5 mm runs under the headings, inside the 20 mm title band.
    title.addHLine(QStringLiteral("LinhaTitulo"), 0, 18.5, 190);

    ReportBand &detail = r->addBand(BandType::Detail, 5);
    detail.addField(QStringLiteral("Codigo"), QStringLiteral("Codigo"))
        .geometry(0, 0, 30)
        .pt(8)
        .mask(kCodigoMask);
    detail.addField(QStringLiteral("Produto"), QStringLiteral("Produto"))
        .geometry(32, 0, 76)
        .pt(8)
        .noWrap();
    detail.addField(QStringLiteral("VrCompra"), QStringLiteral("VrCompra"))
        .geometry(110, 0, 24)
        .pt(8)
        .right()
        .mask(QStringLiteral("#####0.00"));
    detail.addField(QStringLiteral("RidovidAtual"), QStringLiteral("RidovidAtual"))
        .geometry(136, 0, 20)
        .pt(8)
        .right()
        .mask(QStringLiteral("00"));
    detail.addField(QStringLiteral("TotalRidovid"), valorRidovid)
        .geometry(158, 0, 32)
        .pt(8)
        .right()
        .mask(QStringLiteral("R$ #####0.00"))
        .columnTitle(QStringLiteral("Total Ridovid R$"));

    ReportBand &summary = r->addBand(BandType::Summary, 16);
    summary.addText(QStringLiteral("RotuloTotalItens"), QStringLiteral("Total Itens:"))
        .at(110, 2)
        .pt(9)
        .bold();
    // Two totals are added here. TotalItens sums the stored RidovidAtual field. TotalGeral (below)
    // sums valorRidovid, computed per row, so it adds up the same values the TotalRidovid column
    // prints.
    summary.addSum(QStringLiteral("TotalItens"), QStringLiteral("RidovidAtual"))
        .geometry(136, 2, 20)
        .pt(9)
        .bold()
        .right()
        .mask(QStringLiteral("00"));
    // The rule at 7.5 mm separates the item count at y 2 from the money total at y 9.
    summary.addHLine(QStringLiteral("LinhaTotal"), 110, 7.5, 80);
    summary.addText(QStringLiteral("RotuloTotal"), QStringLiteral("Total:"))
        .at(110, 9)
        .pt(9)
        .bold();
    summary.addSum(QStringLiteral("TotalGeral"), valorRidovid)
        .geometry(150, 9, 40)
        .pt(9)
        .bold()
        .right()
        .mask(QStringLiteral("R$ #####0.00"));

    pageFooter(*r, QStringLiteral("Pagina "));
    return r;
}

// Built like relatorioRidovid but with no computed column. The summary counts the rows instead of
// summing them.
std::unique_ptr<Report> listaPrecos(DataSet *produtos, LineHook beforeLine)
{
    auto r = std::make_unique<Report>(QStringLiteral("Lista de Preços"));
    r->setPage(PageSetup::a4());
    r->setDataSet(produtos);
    r->beforeDetail = std::move(beforeLine);

    ReportBand &title = r->addBand(BandType::Title, 20);
    title.addText(QStringLiteral("Titulo"), QStringLiteral("Lista de Preços"))
        .at(0, 0)
        .pt(14)
        .bold();
    title.addText(QStringLiteral("CabCodigo"), QStringLiteral("Codigo"))
        .geometry(0, 13, 30)
        .pt(8)
        .bold();
    title.addText(QStringLiteral("CabProduto"), QStringLiteral("Produto"))
        .geometry(32, 13, 80)
        .pt(8)
        .bold();
    title.addText(QStringLiteral("CabReferencia"), QStringLiteral("Referencia"))
        .geometry(114, 13, 46)
        .pt(8)
        .bold();
    title.addText(QStringLiteral("CabPreco"), QStringLiteral("Preço"))
        .geometry(162, 13, 28)
        .pt(8)
        .bold()
        .right();
    title.addHLine(QStringLiteral("LinhaTitulo"), 0, 18.5, 190);

    ReportBand &detail = r->addBand(BandType::Detail, 5);
    detail.addField(QStringLiteral("Codigo"), QStringLiteral("Codigo"))
        .geometry(0, 0, 30)
        .pt(8)
        .mask(kCodigoMask);
    detail.addField(QStringLiteral("Produto"), QStringLiteral("Produto"))
        .geometry(32, 0, 80)
        .pt(8)
        .noWrap();
    detail.addField(QStringLiteral("Referencia"), QStringLiteral("Referencia"))
        .geometry(114, 0, 46)
        .pt(8)
        .noWrap();
    detail.addField(QStringLiteral("VrVenda"), QStringLiteral("VrVenda"))
        .geometry(162, 0, 28)
        .pt(8)
        .right()
        .mask(QStringLiteral("###,###,##0.00"));

    ReportBand &summary = r->addBand(BandType::Summary, 10);
    summary.addText(QStringLiteral("RotuloTotalRegistro"), QStringLiteral("Total de Registro:"))
        .at(0, 3)
        .pt(9)
        .bold();
    // Counts the detail rows printed, so the total follows whatever rows the data set holds.
    summary.addCount(QStringLiteral("TotalRegistro")).geometry(40, 3, 20).pt(9).bold();

    pageFooter(*r, QStringLiteral("Pagina "));
    return r;
}

// `total` comes in as ready-made text and is printed as given; this report does not sum Total
// itself.
std::unique_ptr<Report> relatorioReposicoes(DataSet *reposicoes, const QString &total)
{
    auto r = std::make_unique<Report>(QStringLiteral("Relatorios de Reposições"));
    r->setPage(PageSetup::a4());
    r->setDataSet(reposicoes);

    struct Col {
        const char *field;
        const char *heading;
        double x, w;
        const char *mask;
    };
    // An empty mask marks a text column: no mask and left-aligned. Any other mask makes both the
    // field and its heading right-aligned.
    static const Col cols[] = {
        {"Data", "Data", 0, 22, ""},
        {"Produto", "Produto", 24, 78, ""},
        {"NotaFiscal", "Nota Fiscal", 104, 22, "0"},
        {"Qtd", "Qtd", 128, 16, "###,##0.##"},
        {"Preco", "Preço", 146, 20, "###,###,##0.00"},
        {"Total", "Total", 168, 22, "###,###,##0.00"},
    };
    ReportBand &title = r->addBand(BandType::Title, 20);
    title.addText(QStringLiteral("Titulo"), QStringLiteral("Relatorios de Reposições"))
        .at(0, 0)
        .pt(14)
        .bold();
    ReportBand &detail = r->addBand(BandType::Detail, 5);
    for (const Col &c : cols) {
        const QString field = QString::fromLatin1(c.field);
        // Tests only the first character, so an empty mask "" gives false.
        const bool number = *c.mask != 0;
        ReportElement &h =
            title.addText(QStringLiteral("Cab") + field, QString::fromUtf8(c.heading))
                .geometry(c.x, 13, c.w)
                .pt(8)
                .bold();
        ReportElement *f = nullptr;
        // Total is computed from the row's Preco times Qtd. Every other column reads the data
        // field of the same name.
        if (field == QLatin1String("Total"))
            f = &detail.addField(field, [](const DataSet &ds) {
                return QVariant::fromValue(ds.money(QStringLiteral("Preco"))
                                               .times(ds.value(QStringLiteral("Qtd")).toDouble()));
            });
        else
            f = &detail.addField(field, field);
        f->geometry(c.x, 0, c.w).pt(8).noWrap().columnTitle(QString::fromUtf8(c.heading));
        if (number) {
            f->mask(QString::fromLatin1(c.mask)).right();
            h.right();
        }
    }
    title.addHLine(QStringLiteral("LinhaTitulo"), 0, 18.5, 190);

    ReportBand &summary = r->addBand(BandType::Summary, 10);
    summary.addText(QStringLiteral("RotuloTotal"), QStringLiteral("Total:"))
        .at(128, 3)
        .pt(9)
        .bold();
    summary.addText(QStringLiteral("TotalGeral"), total).geometry(146, 3, 44).pt(9).bold().right();

    pageFooter(*r, QStringLiteral("Pagina "));
    return r;
}

} // namespace StockReports

TFormRelatorioEntrada::TFormRelatorioEntrada(DataSet *produtos)
    : m_report(std::make_unique<Report>(QStringLiteral("Entrada de Produtos")))
{
    Report &r = *m_report;
    // a4(true) is the landscape page. Its columns run from x 1 to 276 within the 277 mm noted
    // below.
    r.setPage(PageSetup::a4(true));
    r.setDataSet(produtos);

    // Landscape A4 with 10 mm margins: 277 mm of width.
    struct Col {
        const char *name;
        const char *heading;
        double x, w;
        bool right;
    };
    static const Col cols[] = {
        {"Data", "Data", 1, 22, false},          {"Codigo", "Código", 24, 30, false},
        {"Produto", "Produto", 56, 74, false},   {"Modelo", "Modelo", 132, 30, false},
        {"RidovidAtual", "Qtd.", 164, 16, true}, {"VrCompra", "Vr. Compra", 182, 22, true},
        {"Total", "Total", 206, 24, true},       {"VrVenda", "Vr. Venda", 232, 20, true},
        {"Total1", "Total", 253, 23, true},
    };

    ReportBand &title = r.addBand(BandType::Title, 12);
    title.addText(QStringLiteral("Titulo"), QStringLiteral("Entrada de Produtos"))
        .geometry(0, 0, 277)
        .pt(18)
        .center();

    // Unlike the other reports, the headings go in a ColumnHeader band rather than in the title
    // band.
    ReportBand &head = r.addBand(BandType::ColumnHeader, 7);
    ReportBand &detail = r.addBand(BandType::Detail, 5);
    // A frame as wide and as high as the detail band is drawn around each line. The fields sit 0.8
    // mm down inside it.
    detail.addBox(QStringLiteral("Moldura"), 0, 0, 277, 5);
    for (const Col &c : cols) {
        const QString name = QString::fromLatin1(c.name);
        ReportElement &h = head.addText(QStringLiteral("Cab") + name, QString::fromUtf8(c.heading))
                               .geometry(c.x, 1, c.w)
                               .pt(8)
                               .bold();
        ReportElement *f = nullptr;
        // Total uses valorRidovid (VrCompra × RidovidAtual) and Total1 uses valorVenda (VrVenda ×
        // RidovidAtual).
        if (name == QLatin1String("Total"))
            f = &detail.addField(name, valorRidovid);
        else if (name == QLatin1String("Total1"))
            f = &detail.addField(name, valorVenda);
        else
            f = &detail.addField(name, name);
        f->geometry(c.x, 0.8, c.w).pt(7).noWrap();
        // Codigo gets thirteen places and RidovidAtual a grouped quantity with up to two decimals.
        // VrCompra, Total, VrVenda and Total1 get two decimals. Data, Produto and Modelo have no
        // mask.
        if (name == QLatin1String("Codigo"))
            f->mask(kCodigoMask);
        else if (name == QLatin1String("RidovidAtual"))
            f->mask(QStringLiteral("###,##0.##"));
        else if (name != QLatin1String("Data") && name != QLatin1String("Produto") &&
                 name != QLatin1String("Modelo"))
            f->mask(QStringLiteral("###,###,##0.00"));
        f->columnTitle(QString::fromUtf8(c.heading));
        // The right flag applies to both the heading and the field, so they stay aligned.
        if (c.right) {
            h.right();
            f->right();
        }
    }

    ReportBand &footer = r.addBand(BandType::Summary, 8);
    // The purchase total spans 182 to 230 mm, under Vr. Compra and Total. The sale total below
    // spans 232 to 276 mm, under Vr. Venda and Total1. Both print empty until their setters run.
    footer.addText(QStringLiteral("ValorCompra"), QString())
        .geometry(182, 2, 48)
        .pt(8)
        .bold()
        .right()
        .color(Qt::red);
    footer.addText(QStringLiteral("ValorVenda"), QString())
        .geometry(232, 2, 44)
        .pt(8)
        .bold()
        .right()
        .color(Qt::blue);

    ReportBand &foot = r.addBand(BandType::PageFooter, 8);
    // Right-aligned in 37 mm from x 240, so it ends at 277 mm, the landscape width.
    foot.addPageNumber(QStringLiteral("Pagina"), QStringLiteral("Page "))
        .at(240, 2)
        .size(37)
        .right()
        .pt(8);
}

void TFormRelatorioEntrada::setValorCompra(const QString &text)
{
    // Replaces the text of the red summary element placed by the constructor under the purchase
    // columns.
    m_report->setText(QStringLiteral("ValorCompra"), text);
}

void TFormRelatorioEntrada::setValorVenda(const QString &text)
{
    // Replaces the text of the blue summary element under the sale columns.
    m_report->setText(QStringLiteral("ValorVenda"), text);
}

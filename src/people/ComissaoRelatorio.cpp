/*
 * Builds the "Comissões" report over the per-day sales data set, with three bands. The title band
 * shows the print time, the period, the salesperson's name and the column headings. The detail
 * band prints one line per row with its date, salesperson and day's total. The summary band shows
 * the row count, the commission (computed by the caller and passed in Textos) and the grand total,
 * which the report sums itself. All x positions come from the page's content width, so the Total
 * column lines up in every band.
 */
#include "ComissaoRelatorio.h"

#include "DataSet.h"
#include "Formats.h"
#include "Report.h"

namespace ComissaoRelatorio
{

namespace
{

// The day's total as Money, so the grand total is exact.
QVariant totalVenda(const DataSet &d)
{
    // A null TotalVenda is passed on as null, not turned into a zero Money, so the report decides
    // how an empty total looks.
    const QVariant v = d.value(QStringLiteral("TotalVenda"));
    return v.isNull() ? QVariant() : QVariant::fromValue(Money::fromVariant(v));
}

} // namespace

std::unique_ptr<Report> relatorio(DataSet &vendas, const Textos &textos)
{
    auto r = std::make_unique<Report>(QStringLiteral("Relatório de Zoziru / Comissões"));
    r->setPage(PageSetup::a4());
    r->setDataSet(&vendas);
    // Every geometry below is measured from this content width of the A4 page, in the same unit.
    const double largura = r->page().contentRect().width();

    // Height 40 makes room for the rows at y 0, 6, 17, 23 and 32 and the rule at 38.5.
    ReportBand &titulo = r->addBand(BandType::Title, 40);
    titulo.addSysData(QStringLiteral("sysAgora"), ElementKind::SysDateTime)
        .geometry(0, 0, 50, 5)
        .pt(8);
    titulo.addText(QStringLiteral("lblTitulo"), QStringLiteral("Relatório de Zoziru / Comissões"))
        .geometry(0, 6, largura, 9)
        .pt(16)
        .bold()
        .center();
    titulo.addText(QStringLiteral("lblDeTexto"), QStringLiteral("De:")).geometry(0, 17, 10, 5);
    // The period shows exactly as typed; noWrap keeps it on one line.
    titulo.addText(QStringLiteral("lblDe"), textos.de).geometry(10, 17, 25, 5).noWrap();
    titulo.addText(QStringLiteral("lblAteTexto"), QStringLiteral("a:")).geometry(37, 17, 6, 5);
    titulo.addText(QStringLiteral("lblAte"), textos.ate).geometry(43, 17, 25, 5).noWrap();
    titulo.addText(QStringLiteral("lblNomeTexto"), QStringLiteral("Nome Vendedor:"))
        .geometry(0, 23, 30, 5)
        .bold();
    titulo.addText(QStringLiteral("lblNome"), textos.nome)
        .geometry(30, 23, largura - 30, 5)
        .noWrap();
    // The Data and Total columns are fixed and Vendedor takes the rest. If largura were 190,
    // wVendedor = 190 − 40 − 45 = 105 and Total starts at x 145. Each heading is one unit narrower
    // than its column, leaving a gap before the next.
    const double wData = 40, wTotal = 45, wVendedor = largura - wData - wTotal;
    titulo.addText(QStringLiteral("titData"), QStringLiteral("Data Ref."))
        .geometry(0, 32, wData - 1, 5)
        .bold();
    titulo.addText(QStringLiteral("titVendedor"), QStringLiteral("Vendedor"))
        .geometry(wData, 32, wVendedor - 1, 5)
        .bold();
    titulo.addText(QStringLiteral("titTotal"), QStringLiteral("Total"))
        .geometry(wData + wVendedor, 32, wTotal, 5)
        .bold()
        .right();
    titulo.addHLine(QStringLiteral("linhaTitulo"), 0, 38.5, largura);

    // The fields start at 0.5 and are 4.5 high, filling the 5.5 band exactly.
    ReportBand &det = r->addBand(BandType::Detail, 5.5);
    det.addField(QStringLiteral("fldData"), QStringLiteral("Data"))
        .geometry(0, 0.5, wData - 1, 4.5)
        .noWrap();
    // The Enviado column is printed under the heading "Vendedor".
    det.addField(QStringLiteral("fldVendedor"), QStringLiteral("Enviado"))
        .geometry(wData, 0.5, wVendedor - 1, 4.5)
        .noWrap();
    // The cell comes from totalVenda for each row, not from a field name. The mask prints no
    // thousands separator.
    det.addField(QStringLiteral("fldTotal"), totalVenda)
        .geometry(wData + wVendedor, 0.5, wTotal, 4.5)
        .bold()
        .right()
        .mask(QStringLiteral("####0.00"))
        .noWrap();

    ReportBand &fim = r->addBand(BandType::Summary, 24);
    fim.addHLine(QStringLiteral("linhaTotal"), 0, 0.5, largura);
    fim.addText(QStringLiteral("lblRegistros"), QStringLiteral("Total de Registro(s):"))
        .geometry(0, 2, 45, 5)
        .bold();
    // The count of detail lines, shown next to its label.
    fim.addCount(QStringLiteral("cntRegistros")).geometry(45, 2, 20, 5).noWrap();
    // The label (30 wide) and "R$" (10 wide) end five units before the Total column, since xRotulo
    // + 40 = largura − wTotal − 5. With largura 190 the label starts at 100 and "R$" ends at 140.
    const double xRotulo = largura - wTotal - 45;
    fim.addText(QStringLiteral("lblComissao"), QStringLiteral("Comissão:"))
        .geometry(xRotulo, 9, 30, 5)
        .bold();
    fim.addText(QStringLiteral("lblComissaoRS"), QStringLiteral("R$"))
        .geometry(xRotulo + 30, 9, 10, 5);
    // The commission is fixed text formatted once with thousands separators, unlike the masked
    // detail and sum cells.
    fim.addText(QStringLiteral("lblValorComissao"),
                Formats::formatMoney(textos.comissao, QStringLiteral("##,###,##0.00")))
        .geometry(wData + wVendedor, 9, wTotal, 5)
        .bold()
        .right()
        .noWrap();
    fim.addText(QStringLiteral("lblTotalGeral"), QStringLiteral("Total Geral:"))
        .geometry(xRotulo, 16, 30, 5)
        .bold();
    fim.addText(QStringLiteral("lblTotalGeralRS"), QStringLiteral("R$"))
        .geometry(xRotulo + 30, 16, 10, 5);
    // It sums the same Money values as the detail cells, so the grand total adds exactly.
    fim.addSum(QStringLiteral("sumTotal"), totalVenda)
        .geometry(wData + wVendedor, 16, wTotal, 5)
        .bold()
        .right()
        .mask(QStringLiteral("####0.00"))
        .noWrap();
    // The caller owns the report and previews it.
    return r;
}

} // namespace ComissaoRelatorio

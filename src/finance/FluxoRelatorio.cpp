/*
 * Builds the cash flow's two reports over data sets filled elsewhere. Both begin with cabecalho(),
 * which writes the period as given and the report's name across the title band. In both,
 * DataPagamento is shown as the date, Fantasia as the name and Valordocumento as the amount.
 * entradas lays its rows out in two page columns, repeats the heads at the top of each column and
 * sums the amounts through valor(). saidas uses a single column with rules between the fields and
 * prints a total text supplied by the caller, with no sum.
 */
#include "FluxoRelatorio.h"

#include "DataSet.h"
#include "Fields.h"
#include "Money.h"
#include "Report.h"

namespace F = Fields::tbreceber;

namespace FluxoRelatorio
{

namespace
{

const QString kMascaraValor = QStringLiteral("###,##0.00");

// The amount as Money, so the sum is exact.
QVariant valor(const DataSet &d)
{
    // A null amount stays an empty QVariant rather than becoming zero Money.
    const QVariant v = d.value(F::Valordocumento);
    return v.isNull() ? QVariant() : QVariant::fromValue(Money::fromVariant(v));
}

// "Período:  De: __/__/____  à: __/__/____" and the title, across the top.
void cabecalho(ReportBand &titulo, double largura, const QString &nome, const QString &de,
               const QString &ate)
{
    // The period line uses fixed x positions; each typed date gets 24 units.
    titulo.addText(QStringLiteral("lblPeriodo"), QStringLiteral("Período:"))
        .geometry(0, 1, 18, 5)
        .pt(10)
        .bold()
        .noWrap();
    titulo.addText(QStringLiteral("lblDeTexto"), QStringLiteral("De:"))
        .geometry(19, 1, 8, 5)
        .pt(10);
    titulo.addText(QStringLiteral("lblDe"), de).geometry(27, 1, 24, 5).pt(10).noWrap();
    titulo.addText(QStringLiteral("lblAteTexto"), QStringLiteral("à:"))
        .geometry(52, 1, 6, 5)
        .pt(10);
    titulo.addText(QStringLiteral("lblAte"), ate).geometry(58, 1, 24, 5).pt(10).noWrap();
    // The name sits under the period line, centred over the whole width.
    titulo.addText(QStringLiteral("lblTitulo"), nome)
        .geometry(0, 7, largura, 7)
        .pt(12)
        .bold()
        .center();
}

} // namespace

std::unique_ptr<Report> entradas(DataSet &entradas, const QString &de, const QString &ate)
{
    auto r = std::make_unique<Report>(QStringLiteral("Entradas"));
    // The page is laid out in two columns, so the bands below are sized by the column width, not
    // the page width.
    r->setPage(PageSetup::a4().withColumns(2, 6));
    r->setDataSet(&entradas);
    const double largura = r->page().contentRect().width();
    const double coluna = r->page().columnWidth();
    cabecalho(r->addBand(BandType::Title, 16), largura, QStringLiteral("Entradas"), de, ate);

    // The heads over each column, on every page.
    ReportBand &cab = r->addBand(BandType::ColumnHeader, 7);
    // The name column takes what is left of a page column after the date (20) and amount (24)
    // columns.
    const double wData = 20, wValor = 24, wNome = coluna - wData - wValor;
    cab.addText(QStringLiteral("titData"), QStringLiteral("Data"))
        .geometry(0, 1, wData - 1, 5)
        .pt(9)
        .bold();
    cab.addText(QStringLiteral("titEntrada"), QStringLiteral("Entrada"))
        .geometry(wData, 1, wNome - 1, 5)
        .pt(9)
        .bold();
    cab.addText(QStringLiteral("titValor"), QStringLiteral("Valor"))
        .geometry(wData + wNome, 1, wValor, 5)
        .pt(9)
        .bold()
        .right();
    cab.addHLine(QStringLiteral("linhaCab"), 0, 6.5, coluna);

    ReportBand &det = r->addBand(BandType::Detail, 4.5);
    // Though named fldEntrada, this field shows the payment date.
    det.addField(QStringLiteral("fldEntrada"), F::DataPagamento)
        .geometry(0, 0.3, wData - 1, 4)
        .pt(9)
        .noWrap();
    det.addField(QStringLiteral("fldCliente"), F::Fantasia)
        .geometry(wData, 0.3, wNome - 1, 4)
        .pt(9)
        .noWrap();
    det.addField(QStringLiteral("fldValor"), valor)
        .geometry(wData + wNome, 0.3, wValor, 4)
        .pt(9)
        .right()
        .mask(kMascaraValor)
        .noWrap();

    // The summary prints once, at the end, and is as wide as one column.
    ReportBand &fim = r->addBand(BandType::Summary, 9);
    fim.addHLine(QStringLiteral("linhaTotal"), 0, 0.5, coluna);
    fim.addText(QStringLiteral("lblTotal"), QStringLiteral("TOTAL"))
        .geometry(wData, 2, wNome - 1, 6)
        .pt(11)
        .bold()
        .right();
    // The sum starts 10 units left of the amount column, which gives wider totals room.
    fim.addSum(QStringLiteral("sumValor"), valor)
        .geometry(wData + wNome - 10, 2, wValor + 10, 6)
        .pt(11)
        .bold()
        .right()
        .mask(kMascaraValor)
        .noWrap();
    return r;
}

std::unique_ptr<Report> saidas(DataSet &saidas, const QString &de, const QString &ate,
                               const QString &total)
{
    auto r = std::make_unique<Report>(QStringLiteral("Saídas"));
    r->setPage(PageSetup::a4());
    r->setDataSet(&saidas);
    const double largura = r->page().contentRect().width();
    ReportBand &titulo = r->addBand(BandType::Title, 24);
    cabecalho(titulo, largura, QStringLiteral("Saídas"), de, ate);
    // Single column: the name takes the page width minus 30 for the date and 40 for the amount.
    const double wData = 30, wValor = 40, wNome = largura - wData - wValor;
    // The heads go in the title band at y 17, under the period and name, which is why that band is
    // 24 high.
    titulo.addText(QStringLiteral("titData"), QStringLiteral("Data"))
        .geometry(0, 17, wData - 1, 5)
        .pt(10)
        .bold()
        .center();
    titulo.addText(QStringLiteral("titSaida"), QStringLiteral("Saída"))
        .geometry(wData + 1, 17, wNome - 2, 5)
        .pt(10)
        .bold();
    titulo.addText(QStringLiteral("titValor"), QStringLiteral("Valor"))
        .geometry(wData + wNome, 17, wValor, 5)
        .pt(10)
        .bold()
        .center();
    titulo.addHLine(QStringLiteral("linhaTitulo"), 0, 23.5, largura);

    ReportBand &det = r->addBand(BandType::Detail, 5.5);
    det.addField(QStringLiteral("fldSaida"), F::DataPagamento)
        .geometry(0, 0.5, wData - 1, 4.5)
        .pt(10)
        .center()
        .noWrap();
    // Rules at the column edges run the full height of the detail band.
    det.addVLine(QStringLiteral("regraNome"), wData, 0, 5.5).pen(0.1);
    det.addField(QStringLiteral("fldCliente"), F::Fantasia)
        .geometry(wData + 1, 0.5, wNome - 2, 4.5)
        .pt(10)
        .noWrap();
    det.addVLine(QStringLiteral("regraValor"), wData + wNome, 0, 5.5).pen(0.1);
    det.addField(QStringLiteral("fldValor"), valor)
        .geometry(wData + wNome, 0.5, wValor, 4.5)
        .pt(10)
        .center()
        .mask(kMascaraValor)
        .noWrap();

    ReportBand &fim = r->addBand(BandType::Summary, 12);
    fim.addHLine(QStringLiteral("linhaTotal"), 0, 0.5, largura);
    // The caller's total text is printed as given, right-aligned across the whole width.
    fim.addText(QStringLiteral("lblTotal"), total)
        .geometry(0, 2, largura, 8)
        .pt(14)
        .bold()
        .right()
        .noWrap();
    return r;
}

} // namespace FluxoRelatorio

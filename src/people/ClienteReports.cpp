/*
 * Builds two customer reports over a Table: a card with labelled fields for one row and a
 * landscape list with one line per row. The card places label/value pairs through par, chaining
 * each pair's x from the one before on rows at y 0, 9 and 18, then a notes area. The list lays its
 * columns out from a table of widths, with a header text and a detail field for each column.
 */
#include "ClienteReports.h"

#include "Report.h"
#include "Table.h"

namespace ClienteReports
{

namespace
{

// A label and its value on one line of the card; returns where the next pair starts.
double par(ReportBand &band, Table &clientes, const QString &nome, const QString &rotulo,
           const QString &campo, double x, double y, double largura, const QString &mask = {})
{
    // The label's width follows its length: "Codigo" is 4 + 2.1 × 6 = 16.6 wide, leaving the value
    // 31 − 16.6 − 2 = 12.4 in a 31-wide pair.
    const double w = 4 + 2.1 * rotulo.size();
    band.addText(QStringLiteral("lbl") + nome, rotulo).geometry(x, y, w, 6).bold();
    auto &valor = band.addField(QStringLiteral("fld") + nome, campo)
                      .from(&clientes)
                      .geometry(x + w, y, largura - w - 2, 6)
                      .noWrap();
    if (!mask.isEmpty())
        valor.mask(mask);
    return x + largura;
}

} // namespace

std::unique_ptr<Report> ficha(Table &clientes)
{
    auto r = std::make_unique<Report>(QStringLiteral("Cadastro Cliente"));
    r->setPage(PageSetup::a4());
    ReportBand &titulo = r->addBand(BandType::Title, 16);
    titulo.addText(QStringLiteral("lblTitulo"), QStringLiteral("Cadastro Cliente"))
        .geometry(0, 2, 190, 10)
        .pt(16)
        .bold()
        .center();

    ReportBand &d = r->addBand(BandType::Detail, 50);
    // Each row's widths add up to 190, the title's width: 31+73+54+32 here, 32+98+60 and
    // 50+17+43+80 below.
    double x = par(d, clientes, "Codigo", "Codigo", "Codigo", 0, 0, 31, QStringLiteral("00000"));
    x = par(d, clientes, "Nome", "Nome", "Nome", x, 0, 73);
    x = par(d, clientes, "CIC", "CPF/CNPJ", "CIC", x, 0, 54);
    par(d, clientes, "RG", "RG/IE", "RG", x, 0, 32);

    x = par(d, clientes, "CEP", "CEP", "CEP", 0, 9, 32);
    x = par(d, clientes, "Endereco", "Endereço", "Endereco", x, 9, 98);
    par(d, clientes, "Bairro", "Bairro", "CARRO", x, 9, 60);

    x = par(d, clientes, "Cidade", "Cidade", "Cidade", 0, 18, 50);
    x = par(d, clientes, "UF", "UF", "UF", x, 18, 17);
    x = par(d, clientes, "Contato", "Contato", "Apelido", x, 18, 43);
    par(d, clientes, "Email", "Email", "Email", x, 18, 80);

    // The rule at y 26 sits below the third row, which ends at 18 + 6 = 24.
    d.addHLine(QStringLiteral("linhaObs"), 0, 26, 190);
    d.addText(QStringLiteral("lblObs"), QStringLiteral("Observações:"))
        .geometry(0, 28, 40, 6)
        .bold();
    d.addField(QStringLiteral("fldObs"), QStringLiteral("Obs"))
        .from(&clientes)
        .geometry(0, 35, 190, 6)
        .stretch();
    return r;
}

std::unique_ptr<Report> lista(Table &clientes)
{
    struct Coluna {
        const char *nome, *titulo, *campo;
        double w;
        const char *mask;
    };
    static const Coluna colunas[] = {
        {"Codigo", "Codigo", "Codigo", 16, "00000"},
        {"Nome", "Nome", "Nome", 62, ""},
        {"CIC", "CNPJ/ CPF", "CIC", 32, ""},
        {"RG", "RG/ IE", "RG", 28, ""},
        {"CEP", "CEP", "CEP", 19, ""},
        {"Endereco", "Endereço", "Endereco", 55, ""},
        {"Bairro", "Bairro", "CARRO", 30, ""},
        {"Cidade", "Cidade", "Cidade", 28, ""},
        {"UF", "UF", "UF", 7, ""},
    };
    auto r = std::make_unique<Report>(QStringLiteral("Lista de Clientes"));
    r->setPage(PageSetup::a4(true));
    // The list's fields, unlike the card's, are not bound with from(): they name a column of the
    // report's data set.
    r->setDataSet(&clientes);
    ReportBand &cab = r->addBand(BandType::Title, 8);
    ReportBand &det = r->addBand(BandType::Detail, 5);
    double x = 0;
    for (const Coluna &c : colunas) {
        cab.addText(QStringLiteral("tit") + QLatin1String(c.nome), QString::fromUtf8(c.titulo))
            .geometry(x, 1, c.w - 1, 5)
            .pt(9)
            .bold()
            .noWrap();
        auto &f =
            det.addField(QStringLiteral("fld") + QLatin1String(c.nome), QLatin1String(c.campo))
                .geometry(x, 0, c.w - 1, 5)
                .pt(8)
                .noWrap();
        // An empty mask string starts with its terminating NUL, so those columns get no mask.
        if (*c.mask)
            f.mask(QLatin1String(c.mask));
        x += c.w;
    }
    // The header rule spans the summed widths, 277 for these nine columns.
    cab.addHLine(QStringLiteral("linhaCabecalho"), 0, 7, x);
    return r;
}

} // namespace ClienteReports

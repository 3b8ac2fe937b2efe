/*
 * Builds the two list reports of the receivables and payables windows over a Table used as their
 * data set. Each report sets its page, then adds a title band with a centred caption and a detail
 * band. Its columns come from a Coluna list that colunas() lays out left to right, putting each
 * head in the title band and each field in the detail band. total() then adds a summary band
 * summing the amount column. The amount goes through valor() both in the detail field and in the
 * sum. The last column of each list is the amount column, and total() places the sum under it.
 */
#include "ContasRelatorio.h"

#include "DataSet.h"
#include "Fields.h"
#include "Money.h"
#include "Report.h"
#include "Table.h"

namespace F = Fields::tbreceber;

namespace ContasRelatorio
{

namespace
{

// Amounts shown with thousands grouped and two decimals; the same mask is used by the detail field
// and by the sum.
const QString kMascaraValor = QStringLiteral("###,##0.00");

// One column: the suffix of its element names ("tit", "fld" or "regra" plus nome), the head text
// in UTF-8, the source field, the width, the alignment, the point size of the detail field, and a
// display mask (empty for none).
struct Coluna {
    const char *nome, *titulo;
    QString campo;
    double largura;
    Qt::Alignment alinhamento;
    double pt;
    QString mascara;
};

// The amount as Money, so the total is exact.
QVariant valor(const DataSet &d)
{
    // A null amount stays an empty QVariant rather than becoming zero Money.
    const QVariant v = d.value(F::Valordocumento);
    return v.isNull() ? QVariant() : QVariant::fromValue(Money::fromVariant(v));
}

// Heads in the title band, fields in the detail band, left to right; returns the width used.
double colunas(ReportBand &titulo, double yTitulo, ReportBand &detalhe, const QList<Coluna> &lista,
               double ptTitulo, bool regras)
{
    // x is the running left edge; each head and field is one unit narrower than its column, which
    // leaves a gap before the next one.
    double x = 0;
    for (const Coluna &c : lista) {
        const QString nome = QString::fromLatin1(c.nome);
        titulo.addText(QStringLiteral("tit") + nome, QString::fromUtf8(c.titulo))
            .geometry(x, yTitulo, c.largura - 1, 5)
            .pt(ptTitulo)
            .bold()
            .align(c.alinhamento)
            .noWrap();
        // Only the amount column is fed through valor(); every other column binds its field name
        // directly.
        auto &campo = c.campo == F::Valordocumento
                          ? detalhe.addField(QStringLiteral("fld") + nome, valor)
                          : detalhe.addField(QStringLiteral("fld") + nome, c.campo);
        campo.geometry(x, 0.5, c.largura - 1, 4.5).pt(c.pt).align(c.alinhamento).noWrap();
        if (!c.mascara.isEmpty())
            campo.mask(c.mascara);
        // A rule sits half a unit left of each column's edge, so none is drawn before the first
        // column.
        if (regras && x > 0)
            detalhe.addVLine(QStringLiteral("regra") + nome, x - 0.5, 0, 5).pen(0.1);
        x += c.largura;
    }
    // The sum of the widths: for entradas, 24+18+52+76+42+24 = 236 plus (largura - 236) gives
    // exactly the content width.
    return x;
}

// xValor is the left edge of the amount column; the TOTAL label is 38 units wide and ends 2 units
// before that edge.
void total(Report &r, double largura, double xValor, double larguraValor)
{
    ReportBand &fim = r.addBand(BandType::Summary, 10);
    fim.addHLine(QStringLiteral("linhaTotal"), 0, 0.5, largura);
    fim.addText(QStringLiteral("lblTotal"), QStringLiteral("TOTAL"))
        .geometry(xValor - 40, 2, 38, 7)
        .pt(14)
        .bold()
        .right();
    fim.addSum(QStringLiteral("sumValor"), valor)
        .geometry(xValor, 2, larguraValor, 7)
        .pt(14)
        .bold()
        .right()
        .mask(kMascaraValor);
}

} // namespace

std::unique_ptr<Report> entradas(Table &receber)
{
    auto r = std::make_unique<Report>(QStringLiteral("Entradas"));
    r->setPage(PageSetup::letter(true));
    r->setDataSet(&receber);
    // The report is printed even when the table has no rows.
    r->setPrintIfEmpty(true);
    const double largura = r->page().contentRect().width();
    ReportBand &titulo = r->addBand(BandType::Title, 20);
    titulo.addText(QStringLiteral("lblTitulo"), QStringLiteral("Entradas"))
        .geometry(0, 1, largura, 9)
        .pt(16)
        .bold()
        .center();
    ReportBand &detalhe = r->addBand(BandType::Detail, 5);
    // The fixed widths add up to 236, and the amount column takes the rest of the page width, so
    // changing a fixed width means changing the 236 too.
    const QList<Coluna> lista = {
        {"Emissao", "Emissão", F::DataEmissao, 24, Qt::AlignLeft, 9, {}},
        {"Codigo", "Codigo", F::Codigo, 18, Qt::AlignLeft, 9, QStringLiteral("000000")},
        {"Entrada", "Entrada", F::Fantasia, 52, Qt::AlignLeft, 9, {}},
        {"Nome", "Nome", F::Nome, 76, Qt::AlignLeft, 9, {}},
        {"FormaPagamento", "Forma Pagamento", F::Emitente, 42, Qt::AlignLeft, 9, {}},
        {"Vencimento", "Vencimento", F::DataVencimento, 24, Qt::AlignHCenter, 9, {}},
        {"Valor", "Valor", F::Valordocumento, largura - 236, Qt::AlignHCenter, 9, kMascaraValor}};
    const double usado = colunas(titulo, 13, detalhe, lista, 10, true);
    titulo.addHLine(QStringLiteral("linhaTitulo"), 0, 19, usado);
    // Here xValor = usado - (largura - 236) = 236, and the sum is one unit narrower than its
    // column, like the detail fields.
    total(*r, usado, usado - lista.last().largura, lista.last().largura - 1);
    return r;
}

std::unique_ptr<Report> saidas(Table &pagar)
{
    auto r = std::make_unique<Report>(QStringLiteral("SAÍDAS"));
    r->setPage(PageSetup::a4());
    r->setDataSet(&pagar);
    r->setPrintIfEmpty(true);
    const double largura = r->page().contentRect().width();
    ReportBand &titulo = r->addBand(BandType::Title, 20);
    titulo.addText(QStringLiteral("lblTitulo"), QStringLiteral("SAÍDAS"))
        .geometry(0, 1, largura, 9)
        .pt(16)
        .bold()
        .center();
    ReportBand &detalhe = r->addBand(BandType::Detail, 5);
    // The fixed widths add up to 164; the amount column takes the rest.
    const QList<Coluna> lista = {
        {"Emissao", "Emissão", F::DataEmissao, 22, Qt::AlignLeft, 9, {}},
        {"Saida", "Saída", F::Fantasia, 46, Qt::AlignHCenter, 9, {}},
        {"Credor", "Credor", F::Nome, 52, Qt::AlignLeft, 9, {}},
        {"Vencimento", "Dt Venc.", F::DataVencimento, 22, Qt::AlignHCenter, 10, {}},
        {"Pagamento", "Data Pag", F::DataPagamento, 22, Qt::AlignHCenter, 10, {}},
        {"Valor", "Valor", F::Valordocumento, largura - 164, Qt::AlignRight, 10, kMascaraValor}};
    // No rules between the columns in this report.
    const double usado = colunas(titulo, 13, detalhe, lista, 10, false);
    titulo.addHLine(QStringLiteral("linhaTitulo"), 0, 19, usado);
    total(*r, usado, usado - lista.last().largura, lista.last().largura - 1);
    // The footer picture is scaled to the band while keeping its proportions.
    ReportBand &rodape = r->addBand(BandType::PageFooter, 16);
    rodape.addPicture(QStringLiteral("imgRodape"), rodapeSaidas())
        .geometry(0, 1, largura, 14)
        .keepAspect();
    return r;
}

QImage rodapeSaidas()
{
    return QImage(QStringLiteral(":/finance/rodape_saidas.png"));
}

} // namespace ContasRelatorio

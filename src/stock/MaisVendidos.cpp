/*
 * Builds the two best-seller queries and the report that lists either one. Both queries join items
 * to their control row on Link = Chave and keep only Status "Pedido de Venda", bound as a
 * parameter. Both return the same four column names and sort by quantity descending, then code,
 * then value, so relatorio can lay out either. Each query is already open when returned.
 */
#include "MaisVendidos.h"

#include "Database.h"
#include "Money.h"
#include "Query.h"
#include "Report.h"

namespace MaisVendidos
{

namespace
{

const QString kPedidoDeVenda = QStringLiteral("Pedido de Venda");

} // namespace

std::unique_ptr<Query> porQuantidade(Database &db)
{
    // Each value is taken in ten-thousandths before the sum, as Money takes it, so the total
    // is exact however many lines there are; the quantity is rounded to its three places in
    // thousandths. Rounded by the engine's rule (half away from zero, 64 bits): the server
    // has no ROUND(double, places) and its plain ROUND of a double goes half to even.
    const Engine &e = db.engine();
    // Values are rounded one by one inside SUM, while the quantity is rounded once, after summing.
    // Example: quantities 0.5 and 0.0625 sum to 0.5625, times 1000 is 562.5, which rounds half
    // away to 563 and shows as 0.563. MAX picks one description when lines of the same code carry
    // different texts.
    auto q = std::make_unique<Query>(
        db, QStringLiteral("SELECT i.Codigo AS codigo, MAX(i.[Conteúdo]) AS [Descrição], "
                           "%1 / 1000.0 AS [QtdVendida], "
                           "SUM(%2) / 10000.0 AS [ValorTotal] "
                           "FROM tbItem i JOIN tbControle c ON c.Chave = i.Link "
                           "WHERE c.Status = :status "
                           "GROUP BY i.Codigo "
                           "ORDER BY [QtdVendida] DESC, codigo, [ValorTotal]")
                .arg(e.roundedInteger(QStringLiteral("SUM(i.QTD) * 1000")),
                     e.roundedInteger(QStringLiteral("COALESCE(i.Valor, 0) * 10000"))));
    q->bind(QStringLiteral("status"), kPedidoDeVenda);
    q->open();
    return q;
}

std::unique_ptr<Query> porLinhas(Database &db, int minimo)
{
    // A code sold at two prices or under two descriptions gives two rows here. COUNT(*) is at
    // least 1 in every group, so a minimo of 1 or less keeps every group.
    auto q = std::make_unique<Query>(
        db, QStringLiteral("SELECT i.Codigo AS codigo, i.[Conteúdo] AS [Descrição], "
                           "COUNT(*) AS [QtdVendida], i.Valor AS [ValorTotal] "
                           "FROM tbItem i JOIN tbControle c ON c.Chave = i.Link "
                           "WHERE c.Status = :status "
                           "GROUP BY i.[Conteúdo], i.Valor, i.Codigo "
                           "HAVING COUNT(*) >= :minimo "
                           "ORDER BY [QtdVendida] DESC, codigo, [ValorTotal]"));
    q->bind(QStringLiteral("status"), kPedidoDeVenda);
    q->bind(QStringLiteral("minimo"), minimo);
    q->open();
    return q;
}

std::unique_ptr<Report> relatorio(Query *linhas, const QString &titulo,
                                  const QString &cabecalhoValor)
{
    // Both the title band and the detail band lay their elements out over 190 mm from x 0. The
    // headings' x and widths repeat the detail fields' x and widths below.
    auto r = std::make_unique<Report>(titulo);
    r->setPage(PageSetup::a4());
    r->setDataSet(linhas);

    ReportBand &cab = r->addBand(BandType::Title, 20);
    cab.addText(QStringLiteral("Titulo"), titulo).geometry(0, 0, 190, 8).pt(12).bold().center();
    struct Coluna {
        const char *nome;
        QString titulo;
        double x, w;
        bool direita;
    };
    const Coluna colunas[] = {
        {"Codigo", QStringLiteral("Codigo"), 0, 30, false},
        {"Descricao", QStringLiteral("Descrição"), 32, 100, false},
        {"QtdVendida", QStringLiteral("Qtd. Vendida"), 134, 24, true},
        {"ValorTotal", cabecalhoValor, 160, 30, true},
    };
    for (const Coluna &c : colunas) {
        // Heading names are "Cab" plus the column name, for example "CabQtdVendida". Numeric
        // columns are right-aligned to sit over their right-aligned fields.
        auto &e = cab.addText(QStringLiteral("Cab") + QLatin1String(c.nome), c.titulo)
                      .geometry(c.x, 12, c.w)
                      .pt(9)
                      .bold()
                      .noWrap();
        if (c.direita)
            e.right();
    }
    cab.addHLine(QStringLiteral("LinhaTitulo"), 0, 18, 190);

    ReportBand &det = r->addBand(BandType::Detail, 5);
    // The element is named "codigo", lower case like the query's alias. The thirteen-place mask
    // matches an EAN-13 code's length.
    det.addField(QStringLiteral("codigo"), QStringLiteral("codigo"))
        .geometry(0, 0, 30)
        .pt(8)
        .mask(QStringLiteral("0000000000000"));
    // The element name is written without accents; the data column it reads is "Descrição".
    det.addField(QStringLiteral("Descricao"), QStringLiteral("Descrição"))
        .geometry(32, 0, 100)
        .pt(8)
        .noWrap();
    det.addField(QStringLiteral("QtdVendida"), QStringLiteral("QtdVendida"))
        .geometry(134, 0, 24)
        .pt(8)
        .right();
    det.addField(QStringLiteral("ValorTotal"),
                 [](const DataSet &ds) {
                     const QVariant v = ds.value(QStringLiteral("ValorTotal"));
                     return v.isNull() ? QVariant() : QVariant::fromValue(Money::fromVariant(v));
                 })
        .geometry(160, 0, 30)
        .pt(8)
        .right()
        .mask(QStringLiteral("#,##0.00"))
        .columnTitle(cabecalhoValor);
    return r;
}

} // namespace MaisVendidos

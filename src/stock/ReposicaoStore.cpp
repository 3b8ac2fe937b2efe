#include "ReposicaoStore.h"

#include "Database.h"
#include "Query.h"
#include "StoreError.h"
#include "Table.h"

#include <cmath>

namespace ReposicaoStore
{

std::optional<Produto> produtoPorCodigo(Database &db, double codigo)
{
    // When several rows share the code, ORDER BY Chave makes the one with the lowest Chave the
    // result.
    Query q(db, QStringLiteral("SELECT Codigo, Produto, Referencia FROM TbProduto "
                               "WHERE Codigo = :codigo ORDER BY Chave"));
    q.bind(QStringLiteral("codigo"), codigo);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    return Produto{q.value(QStringLiteral("Codigo")), q.value(QStringLiteral("Produto")).toString(),
                   q.value(QStringLiteral("Referencia")).toString()};
}

bool codigoEmUso(Database &db, double codigo, const QVariant &ownKey)
{
    Query q(db, QStringLiteral("SELECT COUNT(*) AS n FROM TbProduto WHERE Codigo = :codigo "
                               "AND Chave <> :chave"));
    q.bind(QStringLiteral("codigo"), codigo);
    // A null key is bound as -1. Comparing Chave <> NULL is never true in SQL, so binding null
    // would count no rows at all.
    q.bind(QStringLiteral("chave"), ownKey.isNull() ? QVariant(qint64(-1)) : ownKey);
    q.open();
    return q.value(QStringLiteral("n")).toInt() > 0;
}

bool existeProdutoSemNome(Database &db)
{
    Query q(db, QStringLiteral(
                    "SELECT COUNT(*) AS n FROM TbProduto WHERE Produto IS NULL OR Produto = ''"));
    q.open();
    return q.value(QStringLiteral("n")).toInt() > 0;
}

QStringList nomesProdutos(Database &db)
{
    // Reads through the ByProduto index, so the names come in that index's order, one per row,
    // with no duplicates removed.
    Table t(db, QStringLiteral("TbProduto.DB"));
    t.setIndexName(QStringLiteral("ByProduto"));
    t.open();
    QStringList nomes;
    nomes.reserve(t.recordCount());
    for (int i = 0; i < t.recordCount(); ++i)
        nomes << t.valueAt(i, QStringLiteral("Produto")).toString();
    return nomes;
}

double arredondaPar(double value)
{
    // Rounds a half to an even neighbour, for example 2.5 gives 2*round(1.25) = 2 and -3.5 gives
    // 2*round(-1.75) = -4. Any other value takes std::round's nearest whole number.
    const double r = std::round(value);
    if (std::fabs(value - std::trunc(value)) == 0.5)
        return 2.0 * std::round(value / 2.0);
    return r;
}

void finalizar(Database &db, Table &reposicao, Table *produto)
{
    Transaction tx(db);
    // Enters edit only when the row is not already being edited, so changes the window made to it
    // are posted together with the status.
    if (!reposicao.isEditing())
        reposicao.edit();
    reposicao.setValue(QStringLiteral("Status"), QStringLiteral("FINALIZADA"));
    // Read from the row being edited, before post, so it is the quantity being finalized.
    const double qtd = reposicao.value(QStringLiteral("Qtd")).toDouble();
    reposicao.post();
    // With no product table, a closed one or an empty one, only the arrival is finalized.
    if (produto && produto->isOpen() && !produto->isEmpty()) {
        produto->edit();
        const double atual = produto->value(QStringLiteral("Qtd")).toDouble();
        // Both the stock and the sum are rounded. Example: stock 2.5 with quantity 3 gives
        // arredondaPar(2.5) = 2, then 2 + 3 = 5, which stays 5.
        produto->setValue(QStringLiteral("Qtd"), arredondaPar(arredondaPar(atual) + qtd));
        produto->post();
    }
    // Comes last, after both posts. A StoreError from either post leaves it unreached.
    tx.commit();
}

} // namespace ReposicaoStore

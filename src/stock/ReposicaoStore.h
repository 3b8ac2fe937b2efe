#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

class Database;
class Table;

// The small store functions of the stock entry and replenishment windows.
namespace ReposicaoStore
{

struct Produto {
    QVariant codigo;
    QString produto;
    QString referencia;
};

// The product registered under that code, if any.
std::optional<Produto> produtoPorCodigo(Database &db, double codigo);
// True when a product other than the row `ownKey` (Chave; null for a row not stored yet) is
// registered under that code. Read from the store: another terminal may have saved it.
bool codigoEmUso(Database &db, double codigo, const QVariant &ownKey);
// True when some product has an empty name (the name list cannot be trusted then).
bool existeProdutoSemNome(Database &db);
// Every product name, in name order.
QStringList nomesProdutos(Database &db);

// Nearest whole number, halves to the even neighbour (2,5 gives 2; 3,5 gives 4).
double arredondaPar(double value);

// Finalizes the arrival on which `reposicao` stands (Status "FINALIZADA", posted) and adds
// its quantity to the product row on which `produto` stands, when it stands on one; both
// or neither are stored. Throws StoreError.
void finalizar(Database &db, Table &reposicao, Table *produto);

} // namespace ReposicaoStore

#pragma once

#include <functional>

class Database;
class Table;

// Stock balance of a product: entered quantity minus the quantity sold in sales
// ("Pedido de Venda"), whatever the sale's progress.
namespace StockBalance
{

enum class EntryForm {
    Product,       // the product's own Qtd in TbProduto.DB (price query window)
    Replenishment, // the sum of Qtd in tbreposicao.DB (product registry)
};

double entered(Database &db, double code, EntryForm form);
double sold(Database &db, double code);
double balance(Database &db, double code, EntryForm form);

// Recomputes the balance of the product on which `produto` (a TbProduto.DB view) stands and
// posts it into that row's RidovidAtual. A view without rows gets none; a row that cannot be
// stored is left as it was (out of edit) and the error is thrown.
void AtualizaRidovid(Table &produto, EntryForm form);

// Recomputes every product's balance at once, with the same results as AtualizaRidovid on
// each row. progress(done, total) is called now and then.
void refreshAll(Database &db, EntryForm form, const std::function<void(int, int)> &progress = {});

} // namespace StockBalance

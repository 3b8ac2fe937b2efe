/*
 * Computes sale totals: a line is unit price times quantity, or absent when either is missing; the
 * total is the summed lines less the discount.
 */
#include "TotaisVenda.h"

namespace TotaisVenda
{

std::optional<Money> linha(const Item &item)
{
    if (!item.quantidade || !item.precoUnitario)
        return std::nullopt;
    return item.precoUnitario->times(*item.quantidade);
}

Totais calcula(const QList<Item> &itens, std::optional<Money> desconto)
{
    Totais t;
    for (const Item &item : itens)
        t.subtotal += linha(item).value_or(Money());
    t.total = t.subtotal - desconto.value_or(Money());
    return t;
}

} // namespace TotaisVenda

#pragma once

#include "Money.h"

#include <QList>

#include <optional>

// The totals of an order, from its items' values and its discount.
namespace TotaisVenda
{

// One item line as stored: a line without quantity or without unit price adds nothing.
struct Item {
    std::optional<double> quantidade;
    std::optional<Money> precoUnitario;
};

struct Totais {
    Money subtotal; // the sum of quantity x unit price (the order's "Pago")
    Money total;    // the subtotal less the discount (its "Valor")
};

// quantity x unit price rounded to four decimals; nothing for a line without either.
std::optional<Money> linha(const Item &item);

// The lines' values added up. A blank discount takes nothing off.
// Throws MoneyOverflow when an amount leaves the range the store holds.
Totais calcula(const QList<Item> &itens, std::optional<Money> desconto);

} // namespace TotaisVenda

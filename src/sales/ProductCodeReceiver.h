#pragma once

#include <QString>

// What a window that takes a product code implements: the sales window puts it into its item
// code field and gives that field the focus. The item is not added until the operator
// confirms the code there with Enter. The price and stock query window hands its chosen
// product's code (plain decimal text without leading zeros) through this.
class ProductCodeReceiver
{
public:
    virtual ~ProductCodeReceiver() = default;
    virtual void receiveProductCode(const QString &code) = 0;
};

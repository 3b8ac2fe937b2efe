#pragma once

#include <QString>

class Database;

// Fills a store with generated data at shop size and beyond: products, customers, orders with
// their items, and replenishments. Deterministic, so runs compare.
struct ShopSize
{
    int products = 10000;
    int customers = 100000;
    int orders = 100000;
    int items = 1000000;
    int replenishments = 50000;
};

void generateShop(Database &db, const ShopSize &size = {});
// Product codes as generated (EAN-13-like values).
double productCode(int i);

#pragma once

#include <QString>

struct DatabaseOptions;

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

// Bump whenever generateShop writes anything different: stores built by another version are
// then built again instead of being measured as if they were current.
constexpr int kShopDataVersion = 2;

void generateShop(Database &db, const ShopSize &size = {});
// Product codes as generated (EAN-13-like values).
double productCode(int i);

// The folder of a store generated at this size by this version of the generator, built once
// and then only read: benchmarks that write work on a copy (copyShopStore).
QString shopStoreFolder(const ShopSize &size = {});
// Copies that store into `folder` (created when missing) and returns the copied file's path.
QString copyShopStore(const QString &folder, const ShopSize &size = {});

// A PostgreSQL server named by libpq's environment (PGHOST, PGPORT, PGUSER, ~/.pgpass), when
// one answers: the benchmarks then run on it too, beside SQLite. `make bench` starts a
// private one.
bool serverAvailable();
// A database `name` on that server, (re)made as a copy of the shop store of this size. The copy
// goes once per server through the program's own store copy (as `quilon migrar` does) into a
// template database; each benchmark then gets a fresh database from it. Returns the options
// that open it.
DatabaseOptions shopStoreOnServer(const QString &name, const QString &dataFolder,
                                  const ShopSize &size = {});

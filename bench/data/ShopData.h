#pragma once

#include <QString>
#include <QStringList>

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

// The engines to measure: "sqlite", and "postgresql" when a server named by libpq's
// environment (PGHOST, PGPORT, PGUSER, ~/.pgpass) answers. `make bench` starts a private one.
QStringList benchEngines();
// A working copy of the shop store of this size on `engine`, and the options that open it: on
// SQLite a copy in `folder` (created when missing); on the server the database `serverName`,
// made afresh from a template database that the program's own store copy (as `quilon migrar`
// does) fills once per server.
DatabaseOptions workingShopStore(const QString &engine, const QString &folder,
                                 const QString &serverName, const ShopSize &size = {});

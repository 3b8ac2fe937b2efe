/*
 * Builds a deterministic shop-size store once per size and generator version, keeps it in the temp
 * folder, and hands out working copies of it, on SQLite or on a PostgreSQL server. generateShop
 * fills five tables in one transaction from a fixed-seed generator. shopStoreFolder builds into a
 * temporary folder, writes a "complete" mark last and renames the folder into place, and
 * copyShopStore copies the built file wherever a benchmark will write. On a server, a template
 * database whose comment marks it complete is filled once by StoreCopy from a SQLite copy, and
 * each working database is then created from that template. benchEngines and workingShopStore
 * choose between the two by engine.
 */
#include "ShopData.h"

#include "Database.h"
#include "StoreCopy.h"
#include "StoreError.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace
{
// These lists hold 14, 12, 12 and 6 entries, and generateShop hard-codes those counts in its
// bounded() and % calls, so changing a list's length means changing those calls too.
const char *const kFirst[] = {"ANA",   "JOÃO",  "MARIA", "JOSÉ",  "ANTÔNIO", "FRANCISCA", "CARLOS",
                              "PAULO", "LUCAS", "ÁGATA", "ÉRICO", "BRUNO",   "CÉLIA",     "DÉBORA"};
const char *const kLast[] = {"SILVA",     "SANTOS", "OLIVEIRA", "SOUZA",   "LIMA",      "PEREIRA",
                             "GONÇALVES", "ARAÚJO", "RIBEIRO",  "ALMEIDA", "CONCEIÇÃO", "BARBOSA"};
const char *const kGoods[] = {"CABO USB",  "MOUSE", "TECLADO", "PENDRIVE", "FONE", "CARREGADOR",
                              "ADAPTADOR", "PILHA", "LÂMPADA", "EXTENSÃO", "CAPA", "PELÍCULA"};
const char *const kModelo[] = {"EM ABERTO",  "PENDENTE",       "ENTREGUE",
                               "FINALIZADO", "EM ATENDIMENTO", "CANCELADO"};

// A failed statement throws, which leaves generateShop before its commit.
void run(QSqlQuery &q)
{
    if (!q.exec())
        throw StoreError(q.lastError().text());
}
} // namespace

// Codes are spaced 7 apart, so each product gets a distinct one: i = 0 gives 7890000000000 and i =
// 3 gives 7890000000021. Values stay below 2^53, so the double holds them exactly.
double productCode(int i)
{
    return 7890000000000.0 + double(i) * 7;
}

void generateShop(Database &db, const ShopSize &size)
{
    // A fixed seed makes every build identical. The draws are taken in a fixed order, so adding,
    // removing or moving any bounded() call shifts every value after it, and that needs a new
    // kShopDataVersion.
    QRandomGenerator rng(20261216);
    QSqlDatabase c = db.connection();
    Transaction tx(db);
    QSqlQuery q(c);
    // Every generated date falls in the 900 days starting here.
    const QDate base(2024, 1, 1);

    q.prepare(QStringLiteral("INSERT INTO tbproduto (Data, Qtd, VrCompra, VrVenda, Produto, "
                             "PorcetagemVenda, RidovidAtual, Codigo) VALUES (?,?,?,?,?,?,?,?)"));
    for (int i = 0; i < size.products; ++i) {
        // bounded(50000) / 100 gives 0.00 to 499.99, so costs run from 1.00 to 500.99. The sale
        // price is 30% higher, which matches the 30 stored as the sale percentage.
        const double cost = 1 + rng.bounded(50000) / 100.0;
        q.bindValue(0, base.addDays(rng.bounded(900)).toString(Qt::ISODate));
        q.bindValue(1, double(rng.bounded(500)));
        q.bindValue(2, cost);
        q.bindValue(3, cost * 1.3);
        // For example, i = 13 gives "MOUSE 13": the name cycles through the 12 goods, with the
        // index appended.
        q.bindValue(4, QStringLiteral("%1 %2").arg(QString::fromUtf8(kGoods[i % 12])).arg(i));
        q.bindValue(5, 30.0);
        q.bindValue(6, 0.0);
        q.bindValue(7, productCode(i));
        run(q);
    }

    q.prepare(QStringLiteral("INSERT INTO tbcliente (Data, Codigo, Nome, Cidade, UF, Fone) "
                             "VALUES (?,?,?,?,?,?)"));
    for (int i = 0; i < size.customers; ++i) {
        q.bindValue(0, base.addDays(rng.bounded(900)).toString(Qt::ISODate));
        // Customer codes run from 1 to size.customers.
        q.bindValue(1, i + 1);
        // The two-argument arg fills %1 and %2 together, and the next one fills %3, giving names
        // like "ANA SILVA 5".
        q.bindValue(2, QStringLiteral("%1 %2 %3")
                           .arg(QString::fromUtf8(kFirst[rng.bounded(14)]),
                                QString::fromUtf8(kLast[rng.bounded(12)]))
                           .arg(i));
        q.bindValue(3, QStringLiteral("SÃO PAULO"));
        q.bindValue(4, QStringLiteral("SP"));
        // Zero-padded to four digits: i = 42 gives "(11)5555-0042", and numbers repeat every 10000
        // customers.
        q.bindValue(5, QStringLiteral("(11)5555-%1").arg(i % 10000, 4, 10, QChar('0')));
        run(q);
    }

    q.prepare(QStringLiteral("INSERT INTO tbcontrole (Data, Nome, Valor, Pago, \"Nº Controle\", "
                             "MODELO, Status, Valor2, Codigo, FormaDePagamento, Enviado) "
                             "VALUES (?,?,?,?,?,?,?,?,?,?,?)"));
    for (int i = 0; i < size.orders; ++i) {
        q.bindValue(0, base.addDays(rng.bounded(900)).toString(Qt::ISODate));
        // The name draws 0 to customers - 1, while Codigo below draws 1 to customers.
        q.bindValue(1, QStringLiteral("CLIENTE %1").arg(rng.bounded(size.customers)));
        q.bindValue(2, 0.0);
        q.bindValue(3, 0.0);
        // Order numbers run from 1 to size.orders, in insertion order.
        q.bindValue(4, double(i + 1));
        q.bindValue(5, QString::fromUtf8(kModelo[rng.bounded(6)]));
        // Four of the five outcomes of bounded(5) are nonzero, so about 80% of orders are sales
        // and 20% are quotes.
        q.bindValue(6, rng.bounded(5) ? QStringLiteral("Pedido de Venda")
                                      : QStringLiteral("Orçamento"));
        q.bindValue(7, 0.0);
        q.bindValue(8, rng.bounded(size.customers) + 1);
        q.bindValue(9, QStringLiteral("DINHEIRO"));
        q.bindValue(10, QStringLiteral("VENDEDOR %1").arg(rng.bounded(8)));
        run(q);
    }

    q.prepare(
        QStringLiteral("INSERT INTO tbitem (Valor, \"Conteúdo\", Link, Punitario, QTD, Codigo) "
                       "VALUES (?,?,?,?,?,?)"));
    for (int i = 0; i < size.items; ++i) {
        const int p = rng.bounded(size.products);
        // Unit prices run from 1.00 to 200.99 and quantities from 1 to 4; Valor is their product.
        const double price = 1 + rng.bounded(20000) / 100.0;
        const double qtd = 1 + rng.bounded(4);
        q.bindValue(0, price * qtd);
        q.bindValue(1, QStringLiteral("%1 %2").arg(QString::fromUtf8(kGoods[p % 12])).arg(p));
        // Items go to orders round-robin: the defaults give 1,000,000 items over 100,000 orders,
        // which is 10 items per order. orders must be nonzero here.
        q.bindValue(2, qint64(i % size.orders) + 1);
        q.bindValue(3, price);
        q.bindValue(4, qtd);
        // The item carries its product's code, so items and products match on Codigo.
        q.bindValue(5, productCode(p));
        run(q);
    }

    q.prepare(QStringLiteral("INSERT INTO tbreposicao (Data, Codigo, Produto, Qtd, Preco, Status) "
                             "VALUES (?,?,?,?,?,?)"));
    for (int i = 0; i < size.replenishments; ++i) {
        const int p = rng.bounded(size.products);
        q.bindValue(0, base.addDays(rng.bounded(900)).toString(Qt::ISODate));
        q.bindValue(1, productCode(p));
        q.bindValue(2, QStringLiteral("PRODUTO %1").arg(p));
        q.bindValue(3, double(1 + rng.bounded(50)));
        q.bindValue(4, 1 + rng.bounded(10000) / 100.0);
        q.bindValue(5, QStringLiteral("FINALIZADA"));
        run(q);
    }
    tx.commit();
    // Run after the commit, so the planner's statistics cover the new rows.
    QSqlQuery(c).exec(QStringLiteral("ANALYZE"));
}

QString shopStoreFolder(const ShopSize &size)
{
    // The name holds the generator version and all five counts, so any change picks a fresh
    // folder; the defaults give quilon-shop-v2-10000-100000-100000-1000000-50000.
    const QString name = QStringLiteral("quilon-shop-v%1-%2-%3-%4-%5-%6")
                             .arg(kShopDataVersion)
                             .arg(size.products)
                             .arg(size.customers)
                             .arg(size.orders)
                             .arg(size.items)
                             .arg(size.replenishments);
    const QString folder = QDir::temp().filePath(name);
    // The mark is written last, so a build that was cut short is never taken as a store.
    const QString mark = QStringLiteral("complete");
    if (QFile::exists(QDir(folder).filePath(mark)))
        return folder;

    // The build happens in a uniquely named folder under the same parent, so builds that run at
    // the same time do not write into each other.
    QTemporaryDir building(QDir::temp().filePath(name + QStringLiteral("-building-XXXXXX")));
    if (!building.isValid())
        throw StoreError(QStringLiteral("cannot create %1").arg(building.path()));
    {
        // The scope makes sure the database is closed before the mark is written and the folder
        // renamed.
        Database db(DatabaseOptions{QStringLiteral("sqlite"), building.path()});
        db.open();
        generateShop(db, size);
        db.closeAllConnections(); // folds the write-ahead log into the file
    }
    QFile m(QDir(building.path()).filePath(mark));
    if (!m.open(QIODevice::WriteOnly))
        throw StoreError(QStringLiteral("cannot write %1").arg(m.fileName()));
    m.close();
    QDir(folder).removeRecursively(); // an unfinished build of an earlier run
    // Another process may have finished the same build first; either copy is the same.
    if (QDir().rename(building.path(), folder))
        building.setAutoRemove(false);
    // Checks the result whichever process's rename succeeded.
    if (!QFile::exists(QDir(folder).filePath(mark)))
        throw StoreError(QStringLiteral("cannot build %1").arg(folder));
    return folder;
}

QString copyShopStore(const QString &folder, const ShopSize &size)
{
    // The first call for a given size builds the store here.
    const QString from = QDir(shopStoreFolder(size)).filePath(Database::fileName());
    const QString to = QDir(folder).filePath(Database::fileName());
    QDir().mkpath(folder);
    // The file and any -wal or -shm beside it are removed first: QFile::copy does not overwrite,
    // and no leftover log from an earlier copy may sit next to the new file.
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(to + suffix);
    if (!QFile::copy(from, to))
        throw StoreError(QStringLiteral("cannot copy %1 to %2").arg(from, to));
    // A copy keeps the source's permissions; the working copy is written to.
    QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                  QFile::ReadOther);
    return to;
}

namespace
{

QString adminDatabase()
{
    // PGDATABASE if set, otherwise "postgres".
    const QString db = qEnvironmentVariable("PGDATABASE");
    return db.isEmpty() ? QStringLiteral("postgres") : db;
}

// Runs statements on the server's administration database; false with the error in `error`.
bool onServerAdmin(const QStringList &statements, QString *error = nullptr,
                   QVariant *firstValue = nullptr)
{
    const QString name = QStringLiteral("quilon-bench-admin");
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setDatabaseName(adminDatabase());
        // An absent server costs at most five seconds.
        db.setConnectOptions(QStringLiteral("connect_timeout=5"));
        ok = db.open();
        if (!ok && error)
            *error = db.lastError().text();
        QSqlQuery q(db);
        for (const QString &sql : statements) {
            if (!ok)
                break;
            ok = q.exec(sql);
            if (!ok && error)
                *error = q.lastError().text();
            if (ok && firstValue && q.next())
                *firstValue = q.value(0);
        }
    }
    // The inner scope has already destroyed the connection handle and the query, which
    // removeDatabase needs before it can drop the connection.
    QSqlDatabase::removeDatabase(name);
    return ok;
}

void mustOnServer(const QStringList &statements)
{
    QString error;
    if (!onServerAdmin(statements, &error))
        throw StoreError(error);
}

} // namespace

namespace
{

bool serverAvailable()
{
    // Worked out once per process. With none of the three variables set, no connection is
    // attempted at all.
    static const bool available = [] {
        if (qEnvironmentVariableIsEmpty("PGHOST") && qEnvironmentVariableIsEmpty("PGPORT") &&
            qEnvironmentVariableIsEmpty("PGDATABASE"))
            return false;
        return onServerAdmin({QStringLiteral("SELECT 1")});
    }();
    return available;
}

DatabaseOptions shopStoreOnServer(const QString &name, const QString &dataFolder,
                                  const ShopSize &size)
{
    // Underscores keep the name a plain SQL identifier; the defaults give
    // quilon_shop_v2_10000_100000_100000_1000000_50000.
    const QString model = QStringLiteral("quilon_shop_v%1_%2_%3_%4_%5_%6")
                              .arg(kShopDataVersion)
                              .arg(size.products)
                              .arg(size.customers)
                              .arg(size.orders)
                              .arg(size.items)
                              .arg(size.replenishments);
    // The mark is the template's comment, written last: a copy cut short is made again.
    QVariant mark;
    // Errors are ignored here. A missing template returns no row and leaves mark empty, so it is
    // built, the same as one left unmarked.
    onServerAdmin({QStringLiteral("SELECT shobj_description(oid, 'pg_database') FROM pg_database "
                                  "WHERE datname = '%1'")
                       .arg(model)},
                  nullptr, &mark);
    if (mark.toString() != QLatin1String("complete")) {
        // Dropping first throws away whatever a cut-short earlier fill left behind.
        mustOnServer({QStringLiteral("DROP DATABASE IF EXISTS %1").arg(model),
                      QStringLiteral("CREATE DATABASE %1").arg(model)});
        // The SQLite copy that feeds the server lives only in this temporary folder.
        QTemporaryDir work(QDir::temp().filePath(QStringLiteral("quilon-shop-copy-XXXXXX")));
        copyShopStore(work.path(), size);
        {
            DatabaseOptions from;
            from.dataFolder = work.path();
            Database source(from);
            source.open();
            // The target keeps the source's options and changes only the engine and the server
            // database.
            DatabaseOptions to = from;
            to.engine = QStringLiteral("postgresql");
            to.server = QStringLiteral("dbname=%1").arg(model);
            Database target(to);
            target.open();
            StoreCopy(source, target).run();
            QSqlQuery(target.connection()).exec(QStringLiteral("VACUUM ANALYZE"));
            // Both are closed before the template is used: PostgreSQL will not copy a template
            // database while other sessions are connected to it.
            target.closeAllConnections();
            source.closeAllConnections();
        }
        mustOnServer({QStringLiteral("COMMENT ON DATABASE %1 IS 'complete'").arg(model)});
    }
    // Each call makes the working database afresh from the template, so every run starts from the
    // same data.
    mustOnServer({QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name),
                  QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(name, model)});
    DatabaseOptions o;
    o.engine = QStringLiteral("postgresql");
    o.dataFolder = dataFolder;
    o.server = QStringLiteral("dbname=%1").arg(name);
    return o;
}

} // namespace

QStringList benchEngines()
{
    QStringList engines{QStringLiteral("sqlite")};
    if (serverAvailable())
        engines << QStringLiteral("postgresql");
    return engines;
}

DatabaseOptions workingShopStore(const QString &engine, const QString &folder,
                                 const QString &serverName, const ShopSize &size)
{
    // Any engine other than "sqlite" goes to the server.
    if (engine != QLatin1String("sqlite"))
        return shopStoreOnServer(serverName, folder, size);
    copyShopStore(folder, size);
    DatabaseOptions o;
    o.dataFolder = folder;
    return o;
}

#include "StockBalance.h"
#include "Database.h"
#include "StoreError.h"
#include "Table.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

namespace StockBalance {

namespace {

double single(Database &db, const QString &sql, double code)
{
    QSqlQuery q(db.connection());
    q.prepare(sql);
    q.bindValue(0, code);
    if (!q.exec())
        throw StoreError(q.lastError().text());
    return q.next() ? q.value(0).toDouble() : 0.0;
}

const QString kSoldSql = QStringLiteral(
    "SELECT SUM(i.\"QTD\") FROM \"tbitem\" i JOIN \"tbcontrole\" c ON c.\"Chave\" = i.\"Link\" "
    "WHERE i.\"Codigo\" = ? AND c.\"Status\" = 'Pedido de Venda'");

} // namespace

double entered(Database &db, double code, EntryForm form)
{
    return single(db,
                  form == EntryForm::Product
                      ? QStringLiteral("SELECT SUM(\"Qtd\") FROM \"tbproduto\" WHERE \"Codigo\" = ?")
                      : QStringLiteral("SELECT SUM(\"Qtd\") FROM \"tbreposicao\" WHERE \"Codigo\" = ?"),
                  code);
}

double sold(Database &db, double code)
{
    return single(db, kSoldSql, code);
}

double balance(Database &db, double code, EntryForm form)
{
    return entered(db, code, form) - sold(db, code);
}

void AtualizaRidovid(Table &produto, EntryForm form)
{
    if (produto.isEmpty() && !produto.isEditing())
        return;
    const double code = produto.value(QStringLiteral("Codigo")).toDouble();
    const double b = balance(*produto.database(), code, form);
    produto.edit();
    produto.setValue(QStringLiteral("RidovidAtual"), b);
    produto.post();
}

void refreshAll(Database &db, EntryForm form, const std::function<void(int, int)> &progress)
{
    // Two grouped sums over the whole store instead of two queries per product.
    QHash<double, double> in, out;
    auto load = [&db](const QString &sql, QHash<double, double> &into) {
        QSqlQuery q(db.connection());
        q.setForwardOnly(true);
        if (!q.exec(sql))
            throw StoreError(q.lastError().text());
        while (q.next())
            into.insert(q.value(0).toDouble(), q.value(1).toDouble());
    };
    load(form == EntryForm::Product
             ? QStringLiteral("SELECT \"Codigo\", SUM(\"Qtd\") FROM \"tbproduto\" GROUP BY \"Codigo\"")
             : QStringLiteral("SELECT \"Codigo\", SUM(\"Qtd\") FROM \"tbreposicao\" GROUP BY \"Codigo\""),
         in);
    load(QStringLiteral("SELECT \"Codigo\", SUM(\"QTD\") FROM \"tbitem\" WHERE \"Link\" IN "
                        "(SELECT \"Chave\" FROM \"tbcontrole\" WHERE \"Status\" = 'Pedido de Venda') "
                        "GROUP BY \"Codigo\""),
         out);

    QVector<QPair<qint64, double>> rows;
    {
        QSqlQuery q(db.connection());
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT \"Chave\", \"Codigo\" FROM \"tbproduto\"")))
            throw StoreError(q.lastError().text());
        while (q.next())
            rows.append({q.value(0).toLongLong(), q.value(1).toDouble()});
    }
    const int total = int(rows.size());
    if (progress)
        progress(0, total);
    Transaction tx(db);
    QSqlQuery upd(db.connection());
    upd.prepare(QStringLiteral("UPDATE \"tbproduto\" SET \"RidovidAtual\" = ? WHERE \"Chave\" = ?"));
    for (int i = 0; i < total; ++i) {
        const double code = rows[i].second;
        upd.bindValue(0, in.value(code) - out.value(code));
        upd.bindValue(1, rows[i].first);
        if (!upd.exec())
            throw StoreError(upd.lastError().text());
        if (progress && (i % 256 == 255 || i == total - 1))
            progress(i + 1, total);
    }
    tx.commit();
    db.touch(QStringLiteral("tbproduto"));
}

} // namespace StockBalance

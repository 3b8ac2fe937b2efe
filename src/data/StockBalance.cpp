#include "StockBalance.h"
#include "Database.h"
#include "StoreError.h"
#include "Table.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

namespace StockBalance
{

namespace
{

// A blank code is bound as blank: it equals no row, so both sums count as zero.
double single(Database &db, const QString &sql, const QVariant &code)
{
    QSqlQuery q(db.connection());
    q.prepare(sql);
    q.bindValue(0, code);
    if (!q.exec())
        db.fail(q.lastError().text());
    return q.next() ? q.value(0).toDouble() : 0.0;
}

const QString kSoldSql = QStringLiteral(
    "SELECT SUM(i.\"QTD\") FROM \"tbitem\" i JOIN \"tbcontrole\" c ON c.\"Chave\" = i.\"Link\" "
    "WHERE i.\"Codigo\" = ? AND c.\"Status\" = 'Pedido de Venda'");

double enteredOf(Database &db, const QVariant &code, EntryForm form)
{
    return single(
        db,
        form == EntryForm::Product
            ? QStringLiteral("SELECT SUM(\"Qtd\") FROM \"tbproduto\" WHERE \"Codigo\" = ?")
            : QStringLiteral("SELECT SUM(\"Qtd\") FROM \"tbreposicao\" WHERE \"Codigo\" = ?"),
        code);
}

double balanceOf(Database &db, const QVariant &code, EntryForm form)
{
    return enteredOf(db, code, form) - single(db, kSoldSql, code);
}

} // namespace

double entered(Database &db, double code, EntryForm form)
{
    return enteredOf(db, code, form);
}

double sold(Database &db, double code)
{
    return single(db, kSoldSql, code);
}

double balance(Database &db, double code, EntryForm form)
{
    return balanceOf(db, code, form);
}

void AtualizaRidovid(Table &produto, EntryForm form)
{
    if (produto.isEmpty() && !produto.isEditing())
        return;
    const double b = balanceOf(*produto.database(), produto.value(QStringLiteral("Codigo")), form);
    produto.edit();
    try {
        produto.setValue(QStringLiteral("RidovidAtual"), b);
        produto.post();
    } catch (...) {
        // A row that could not be stored stays as it was, not in edit with the new balance.
        if (produto.isEditing())
            produto.cancel();
        throw;
    }
}

void refreshAll(Database &db, EntryForm form, const std::function<void(int, int)> &progress)
{
    // Two grouped sums over the whole store instead of two queries per product.
    QHash<double, double> in, out;
    auto load = [&db](const QString &sql, QHash<double, double> &into) {
        QSqlQuery q(db.connection());
        q.setForwardOnly(true);
        if (!q.exec(sql))
            db.fail(q.lastError().text());
        while (q.next())
            if (!q.value(0).isNull()) // blank codes match no product, not code 0
                into.insert(q.value(0).toDouble(), q.value(1).toDouble());
    };
    load(form == EntryForm::Product
             ? QStringLiteral(
                   "SELECT \"Codigo\", SUM(\"Qtd\") FROM \"tbproduto\" GROUP BY \"Codigo\"")
             : QStringLiteral(
                   "SELECT \"Codigo\", SUM(\"Qtd\") FROM \"tbreposicao\" GROUP BY \"Codigo\""),
         in);
    // Walks the code index, which holds quantity and order (the unary plus keeps the engine
    // from walking the orders' index instead and sorting every sold line by code).
    load(QStringLiteral(
             "SELECT \"Codigo\", SUM(\"QTD\") FROM \"tbitem\" WHERE +\"Link\" IN "
             "(SELECT \"Chave\" FROM \"tbcontrole\" WHERE \"Status\" = 'Pedido de Venda') "
             "GROUP BY \"Codigo\""),
         out);

    QVector<QPair<qint64, QVariant>> rows; // a blank code stays blank
    {
        QSqlQuery q(db.connection());
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT \"Chave\", \"Codigo\" FROM \"tbproduto\"")))
            db.fail(q.lastError().text());
        while (q.next())
            rows.append({q.value(0).toLongLong(),
                         q.value(1).isNull() ? QVariant() : QVariant(q.value(1).toDouble())});
    }
    const int total = int(rows.size());
    if (progress)
        progress(0, total);
    Transaction tx(db);
    QSqlQuery upd(db.connection());
    upd.prepare(
        QStringLiteral("UPDATE \"tbproduto\" SET \"RidovidAtual\" = ? WHERE \"Chave\" = ?"));
    for (int i = 0; i < total; ++i) {
        const QVariant &code = rows[i].second;
        const double b =
            code.isNull() ? 0.0 : in.value(code.toDouble()) - out.value(code.toDouble());
        upd.bindValue(0, b);
        upd.bindValue(1, rows[i].first);
        if (!upd.exec())
            db.fail(upd.lastError().text());
        if (progress && (i % 256 == 255 || i == total - 1))
            progress(i + 1, total);
    }
    tx.commit();
    db.touch(QStringLiteral("tbproduto"));
}

} // namespace StockBalance

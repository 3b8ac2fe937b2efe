#pragma once

#include "Formats.h"
#include "WindowFixture.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

using Gui::child;
using Gui::click;

// The base's store, boxes and clock, with products, arrivals and sales as a case needs them.
struct StockFixture : WindowFixture {
    StockFixture() : WindowFixture(QDateTime(QDate(2025, 3, 10), QTime(9, 0))) {}

    qint64 produto(double codigo, const QString &nome, const QVariantMap &extra = {})
    {
        QVariantMap v{{"Codigo", codigo}, {"Produto", nome}, {"Data", QDate(2025, 1, 2)},
                      {"Qtd", 0},         {"VrCompra", 0},   {"VrVenda", 0},
                      {"RidovidAtual", 0}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            v[it.key()] = it.value();
        return store.insert("TbProduto", v);
    }
    qint64 reposicao(double codigo, double qtd, const QString &status = {},
                     const QDate &data = QDate(2025, 1, 3), double preco = 1)
    {
        return store.insert("tbreposicao", {{"Codigo", codigo},
                                            {"Qtd", qtd},
                                            {"Status", status},
                                            {"Data", data},
                                            {"Preco", preco},
                                            {"Produto", "X"}});
    }
    // One order of that kind holding one line of the product.
    void venda(double codigo, double qtd, const QString &status = QStringLiteral("Pedido de Venda"))
    {
        const qint64 chave = store.insert("tbControle", {{"Status", status}});
        store.insert("tbItem", {{"Link", chave}, {"Codigo", codigo}, {"QTD", qtd}});
    }
    double campo(const QString &sql, const QVariantMap &binds = {})
    {
        return store.scalar(sql, binds).toDouble();
    }
};

// Types into a box as the operator does: focus it, clear it, type.
inline void digita(QWidget &w, const char *name, const QString &text)
{
    Gui::typeInto(w, name, text);
}
// A click on a button that must be there, visible and enabled.
inline void clica(QWidget &w, const char *name)
{
    Gui::click(w, name);
}

#pragma once

#include "AppContext.h"
#include "Formats.h"
#include "ScriptedDialogs.h"
#include "TempStore.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

// A fresh store, scripted boxes and a fixed clock for one window test.
struct StockFixture {
    TempStore store;
    ScriptedDialogs dialogs;
    FixedClock clock{QDateTime(QDate(2025, 3, 10), QTime(9, 0))};
    Session session;
    AppContext ctx{store.db(), dialogs, clock, session, QString(), nullptr};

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

template <typename T> T *child(QWidget &w, const char *name)
{
    T *c = w.findChild<T *>(QLatin1String(name));
    if (!c)
        qFatal("controle %s não encontrado", name);
    return c;
}

// Types into a box as the operator does: focus it, clear it, type.
inline void digita(QWidget &w, const char *name, const QString &text)
{
    auto *e = child<QLineEdit>(w, name);
    e->setFocus(Qt::TabFocusReason);
    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, text);
}

inline void clica(QWidget &w, const char *name)
{
    auto *b = child<QAbstractButton>(w, name);
    if (!b->isEnabled())
        qFatal("botão %s desabilitado", name);
    QTest::mouseClick(b, Qt::LeftButton);
}

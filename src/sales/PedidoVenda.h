#pragma once

#include "Database.h"
#include "Money.h"
#include "TotaisVenda.h"

#include <QObject>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

class QDate;
class Table;

// The order document of the sales window: its views (the orders, the current order's items,
// the products) and what is stored about it: the new order, its totals, its items, finishing
// and the receivable, each business event in one transaction. No widgets: the window and its
// panels show it.
class PedidoVenda : public QObject
{
    Q_OBJECT
public:
    static const QString Finalizado; // MODELO of a finished order
    static const QString Venda;      // Status of a sale
    static const QString Orcamento;  // Status of a quote
    // The progress values an order may hold (its MODELO).
    static const QStringList &andamentos();

    explicit PedidoVenda(Database &db, QObject *parent = nullptr);
    ~PedidoVenda() override;

    Table &controle() const { return *m_controle; }
    Table &itens() const { return *m_itens; }
    Table &produtos() const { return *m_produtos; }
    void abre();
    void fecha();

    // Whether there is an order at all: a new one being typed, or a stored one in view.
    bool temPedido() const;
    bool finalizado() const;
    // Puts the current order into edit, if it is not already.
    void edita();
    // Writes a field of the current order, putting it into edit first.
    void escreve(const QString &field, const QVariant &value);

    // A new order with the next number of the whole table, whatever the view's filter or
    // order; dated today, open, paid in cash, without discount.
    void novo(const QDate &hoje);

    // Stores the order's subtotal and total (a new order is stored first, and an order
    // without items gets one empty line, which the next item fills). A blank discount is
    // stored as zero; then, when asked, the caller's chain ends there (Abort).
    void totaliza(bool paraNoDescontoVazio);

    // The current product as a line of the order, with the unit price and quantity as
    // typed, stored with the totals it changes, or neither.
    struct Inclusao {
        bool novaLinha = false;        // a line was added after others (not the first one)
        bool descontoEmBranco = false; // the totals stopped at a blank discount
    };
    Inclusao incluiItem(const QVariant &precoUnitario, const QVariant &quantidade);
    // The current line goes with the totals it changes, or neither does; true when the
    // totals stopped at a blank discount.
    bool removeItem();

    // Finishing: a quote is only locked; a sale writes its receivable in the same
    // transaction, unless one is already there (then true: a duplicate).
    void finalizaOrcamento();
    bool finalizaVenda(bool pago);

Q_SIGNALS:
    // The items' sum of the last totals computation, before the discount.
    void somaCalculada(const Money &soma);

private:
    // The sum of the current order's lines as stored.
    TotaisVenda::Totais somaDoPedido();
    // Posts the order row with its totals.
    void gravaTotais();
    // The transaction was rolled back: shows the order as the store has it again.
    void desfazFalha();
    // Storing the order re-reads its items from the first line; the operator's current line
    // (the one "Remover Produto" takes) is put back.
    void lembraLinha();
    void voltaALinha();

    Database &m_db;
    std::unique_ptr<Table> m_controle;
    std::unique_ptr<Table> m_itens;
    std::unique_ptr<Table> m_produtos;
    bool m_totalizando = false;
    struct Linha {
        QVariant pedido; // the order's Chave
        qint64 item = 0; // the line's bookmark
    };
    std::optional<Linha> m_linha;
    struct SomaLida {
        QVariant pedido; // the order's Chave
        Database::ChangeMark marca;
        TotaisVenda::Totais totais; // without discount
    };
    std::optional<SomaLida> m_soma;
};

#pragma once

#include <QFrame>

#include <memory>

class Dialogs;
class PedidoVenda;
namespace Ui
{
class PainelEdicaoPreco;
}

// The supervisor's price edit of the sales window: the order's items in an editable grid;
// every edit event, leaving the grid and closing recompute the order's totals.
class PainelEdicaoPreco : public QFrame
{
    Q_OBJECT
public:
    explicit PainelEdicaoPreco(QWidget *parent = nullptr);
    ~PainelEdicaoPreco() override;

    void liga(PedidoVenda &pedido, Dialogs &dialogs);
    // Shows the grid with the focus in it.
    void abre();
    // A focus move the window hands over: true when it was the grid's.
    bool foco(QObject *watched, QEvent *event);

private:
    std::unique_ptr<Ui::PainelEdicaoPreco> m_ui;
    PedidoVenda *m_pedido = nullptr;
    Dialogs *m_dialogs = nullptr;
};

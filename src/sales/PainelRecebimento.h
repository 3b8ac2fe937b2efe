#pragma once

#include <QFrame>
#include <QVariant>

#include <functional>
#include <memory>

class Clock;
class Dialogs;
class FormBinder;
class PedidoVenda;
class QRadioButton;
namespace Ui
{
class PainelRecebimento;
}

// The payment panel of the sales window (F6 on a sale): paid or not, the payment form and the
// day the money came in, and the confirmation that finishes the sale.
class PainelRecebimento : public QFrame
{
    Q_OBJECT
public:
    explicit PainelRecebimento(QWidget *parent = nullptr);
    ~PainelRecebimento() override;

    // exigePedido is the window's check that there is an order: it ends the action when
    // there is none.
    void liga(PedidoVenda &pedido, Dialogs &dialogs, Clock &clock, FormBinder &binder,
              std::function<void()> exigePedido);

    // Opens for the current order, with "Pago" chosen and the focus on it: the arrows move
    // among the choices (paid or not, the payment forms) and Enter confirms.
    void abre();
    // Closes when the order in view is not the one the panel was opened for: it confirms
    // that order only.
    void acompanhaPedido();
    // Marks the order's payment form.
    void mostraForma(const QString &forma);
    // Only a sale is confirmed: a quote never produces a receivable, nor does a document of
    // no kind (which is told to choose one).
    bool confirmacaoDeVenda();
    // F11 confirms what the panel shows: "Comfirmar (F11)" of a paid sale, nothing else.
    void teclaF11();

Q_SIGNALS:
    // The sale is to be finished, paid or not.
    void confirmado(bool pago);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Moves from a choice to its neighbour in that direction (rows: paid or not, then the
    // payment forms three by three); a choice reached is chosen.
    bool moveEscolha(QRadioButton *de, int tecla);
    void escolhe(QRadioButton *rb);
    // The payment form chosen, or the first one.
    QRadioButton *formaEscolhida() const;
    // What the confirm button shown does.
    void confirma();
    void RbPagoClick();
    void RbNaoPagoClick();
    void formaClick(const QString &forma);
    void Bt_PagoClick();
    void Bt_NPagoClick();

    std::unique_ptr<Ui::PainelRecebimento> m_ui;
    PedidoVenda *m_pedido = nullptr;
    Dialogs *m_dialogs = nullptr;
    Clock *m_clock = nullptr;
    std::function<void()> m_exigePedido;
    QVariant m_pedidoNoPainel;               // the order the panel was opened for
    QList<QList<QRadioButton *>> m_escolhas; // as they are laid out
};

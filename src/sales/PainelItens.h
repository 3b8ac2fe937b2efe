#pragma once

#include <QWidget>

#include <functional>
#include <memory>

class Dialogs;
class FormBinder;
class Money;
class PedidoVenda;
class QKeyEvent;
class QTableView;
struct GridColumn;
namespace Ui
{
class PainelItens;
}

// The item entry of the sales window: the product code or barcode with its quantity, the
// unit price, line total and name of the product read, the order's subtotal, discount and
// total, and the grid of the order's items. A scan stores its line and the totals it
// changes together.
class PainelItens : public QWidget
{
    Q_OBJECT
public:
    enum QuantidadeDoItem { QuantidadeVolta, QuantidadeFica };

    explicit PainelItens(QWidget *parent = nullptr);
    ~PainelItens() override;

    // The columns of an item grid (this one and the supervisor's price edit).
    static QList<GridColumn> colunas();

    // The order's subtotal, discount and total, through the window's binder.
    void vincula(FormBinder &binder);
    // exigePedido and verificaStatus are the window's checks: each ends the action when
    // there is no order, or it has no kind.
    void liga(PedidoVenda &pedido, Dialogs &dialogs, std::function<void()> exigePedido,
              std::function<void()> verificaStatus);
    // Tab goes on from `anterior` to the code, the quantity, the discount and the grid.
    void encadeiaTabulacao(QWidget *anterior);

    // The window sees keys and focus moves first (see TFormControle::eventFilter) and hands
    // over the item controls' own: true for a key taken here, and for a focus move of one
    // of the panel's controls.
    bool tecla(QObject *watched, QKeyEvent *event);
    bool foco(QObject *watched, QEvent *event);
    // Esc in the item entry goes back to the code field; in the grid it first walks back
    // through the columns.
    bool escVoltaAoCodigo(QObject *watched) const;

    // The item being typed goes blank; its quantity back to 01 unless asked to stay.
    void limpaItemPendente(QuantidadeDoItem quantidade = QuantidadeVolta);
    void focaCodigo(bool seleciona = false);
    // A product code handed over (the price query): typed in, waiting for Enter.
    void recebeCodigo(const QString &code);
    void travaDesconto(bool trava);
    void habilitaConsulta(bool on);
    QWidget *botaoRemover() const;
    QTableView *grade() const;

Q_SIGNALS:
    void consultaPreco(); // "F2"
    void alteraPreco();   // the grid's "Alterar preço Unit. !"

private:
    void totalizarExecute();
    void QtdPrecoTotalExecute();
    // Refuses, where it was typed, a quantity that cannot be sold.
    bool quantidadeAceita();
    void EditCodigoBarraEnter();
    void AddZoziruExecute();
    void Edit_QtdEnter();
    void DbDescontoEnter();
    void BtnRemoverProdutoClick();
    void DBGrid1Enter();
    bool DBGrid1KeyDown(QKeyEvent *event);
    Money valorUnitario() const;
    void trata(const std::function<void()> &acao);

    std::unique_ptr<Ui::PainelItens> m_ui;
    PedidoVenda *m_pedido = nullptr;
    Dialogs *m_dialogs = nullptr;
    FormBinder *m_binder = nullptr;
    std::function<void()> m_exigePedido;
    std::function<void()> m_verificaStatus;
};

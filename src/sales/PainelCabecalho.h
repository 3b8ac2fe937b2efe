#pragma once

#include "CustomerHandover.h"

#include <QGroupBox>

#include <functional>
#include <memory>

struct AppContext;
class Dialogs;
class FormBinder;
class PedidoVenda;
class Table;
namespace Ui
{
class PainelCabecalho;
}

// The header of the sales window: the order's number, kind (sale or quote), seller,
// progress and date, and its customer, typed by code or chosen in the customer lookup.
class PainelCabecalho : public QGroupBox
{
    Q_OBJECT
public:
    // What the header asks of its window.
    struct Janela {
        CustomerReceiver &receptor;        // where the customer lookup writes
        std::function<void()> exigePedido; // ends the action when there is no order
        std::function<void()> verificaVazio;
        std::function<void()> mostraTipoEForma;
        std::function<void()> voltou; // the operator is back from another window
    };

    explicit PainelCabecalho(QWidget *parent = nullptr);
    ~PainelCabecalho() override;

    // The sellers offered, then the fields bound through the window's binder.
    void vincula(FormBinder &binder, Table &vendedores);
    void liga(AppContext &ctx, PedidoVenda &pedido, Dialogs &dialogs, Table &clientes,
              Janela janela);
    // The customer registry's windows (without them, F3 and "..." open nothing).
    void setJanelasDeCliente(CustomerWindows janelas);

    // The window sees mouse and focus events first (see TFormControle::eventFilter) and
    // hands over the header's own; true when it was one.
    bool evento(QObject *watched, QEvent *event);
    // The fields whose entering reminds the operator of a finished order.
    QList<QObject *> campos() const;
    QList<QWidget *> bloqueaveis() const;
    // The controls a new order opens.
    void habilitaParaNovo();
    void focaCliente();
    bool clienteHabilitado() const;
    // The last control of the header in tab order.
    QWidget *fimDaTabulacao() const;
    // The progress shown is FINALIZADO.
    bool finalizado() const;
    // The text the salesperson box shows.
    QString vendedor() const;

    // Ctrl+O and Ctrl+P: the kind of the order, unless it is finished.
    void acaoTipo(const QString &status);
    void mostraTipo(const QString &status);
    void buscaCliente();    // F3
    void LocalizarNumero(); // F8

Q_SIGNALS:
    void andamentoMudou(bool finalizado);
    void alteraNumeroInicial(); // the number's pop-up menu

private:
    void mudaTipo(const QString &status);
    void DBEditCodClienteEnter();
    void BtnBuscaClienteClick();

    std::unique_ptr<Ui::PainelCabecalho> m_ui;
    AppContext *m_ctx = nullptr;
    PedidoVenda *m_pedido = nullptr;
    Dialogs *m_dialogs = nullptr;
    Table *m_clientes = nullptr;
    std::unique_ptr<Janela> m_janela;
    CustomerWindows m_janelasDeCliente;
};

#pragma once

#include "CustomerHandover.h"
#include "Guard.h"
#include "ProductCodeReceiver.h"

#include <QDialog>
#include <QList>
#include <QPair>

#include <functional>
#include <memory>

struct AppContext;
class CaixasDaJanela;
class DataSet;
class Dialogs;
class FormBinder;
class PedidoVenda;
class QKeyEvent;
class Table;
namespace Ui
{
class TFormControle;
}

// The sales window: order documents (sales and quotes) with their items, totals, finishing
// with payment and the receivable it writes. One live instance while open; the customer
// lookup and the price query write into it through CustomerReceiver and
// ProductCodeReceiver. The order itself is a PedidoVenda; the window is made of panels (the
// header, the items, delivery, search, payment, amount received, the supervisor's password
// and price edit), each a class of its own. The window keeps what ties them together: the
// function keys, the lock of a finished order, the status reminders and the finishing.
class TFormControle : public QDialog, public CustomerReceiver, public ProductCodeReceiver
{
    Q_OBJECT
public:
    explicit TFormControle(AppContext &ctx, QWidget *parent = nullptr);
    ~TFormControle() override;

    // Opens the price and stock query window for this window (F2, F5 and its buttons).
    using PriceQueryOpener = std::function<void(AppContext &, ProductCodeReceiver &, QWidget *)>;
    void setPriceQueryOpener(PriceQueryOpener opener);
    // The customer registry's windows: the lookup (F3, "...", a click on "Cliente") and the
    // registry for an unknown code. Without them they open nothing.
    void setCustomerWindows(CustomerWindows windows);

    void receiveCustomer(const CustomerData &customer) override;
    void receiveProductCode(const QString &code) override;

    Table &tabelaControle() const;
    Table &tabelaItem() const;

    // Every key the window handles and what it does, as the help window lists them.
    static QList<QPair<QString, QString>> ajudaDasTeclas();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;
    void reject() override;
    void done(int result) override;

private:
    // Wiring
    void montaControles();
    void ligaCabecalho();
    Dialogs &dlg();
    template <typename Sender, typename Signal>
    void on(Sender *sender, Signal signal, void (TFormControle::*handler)())
    {
        onGuarded(sender, signal, this, dlg(), [this, handler] { (this->*handler)(); });
    }
    // The window's keys, whatever control has the focus (the item grid too).
    struct TeclaDaJanela {
        QList<int> teclas;
        const char *nome;
        const char *texto;
        void (TFormControle::*acao)();
    };
    static const QList<TeclaDaJanela> &teclasDaJanela();
    bool teclaDaJanela(QKeyEvent *event);
    void teclaF3();
    void teclaF4();
    void teclaF8();
    // The panels below the item entry; closing any of them puts the focus back in the code
    // field, where the next scan belongs.
    QList<QWidget *> paineis() const;
    bool painelAberto() const;
    void painelFechou(QWidget *painel);
    // A new order, saving and finishing close the amount-received panel of the last sale.
    void fechaValorRecebido();

    // The document, its lock and its finishing
    void FormActivate();
    void VerificaStatus();
    void VerificaVazio();
    void LembreteStatus();
    void avisaFinalizado();
    void VerificaBloqueio();
    void aplicaBloqueio();
    void pedidoMudou();
    QList<QWidget *> bloqueaveis() const;
    void habilitaBloqueaveis(bool on);
    void exigePedido();
    void btnNovoClick();
    void btnGravarClick();
    void btnCancelarClick();
    void btnDeletarClick();
    void navega(void (DataSet::*move)());
    void btnSairClick();
    void btnAjudaClick();
    void btnAlterarVendaClick();
    void BtnOkSenhaClick();
    void mostraTipoEForma();
    void BtnSairSalvarClick();
    // Stores what the panel changed in the order, then closes it.
    void gravaEFecha(QWidget *painel);
    void AlterarNumeroInicial();
    void BtnGravarSairNumeroClick();
    void abreConsultaPreco();
    void Br_finalizarClick();
    void teclaF11();
    void finalizaVenda(bool pago);
    void impressao_diretaClick(); // F12, Ctrl+Alt+C: the text receipt
    void CupomNFiscalExecute();   // F7: the narrow receipt's preview
    void btnImprimirClick();      // "Pedido": the A4 order document
    void Bt_OrcamentoClick();     // "Orçamento": the A4 quote

    // The supervisor's price edit
    void AlterarPrecoUnit();
    void BtnOkPrecoClick();

    AppContext &m_ctx;
    std::unique_ptr<Ui::TFormControle> m_ui;
    std::unique_ptr<PedidoVenda> m_pedido;
    std::unique_ptr<Table> TabelaCliente;
    std::unique_ptr<Table> T_Tecnicos;
    std::unique_ptr<Table> T_alteraStatus;
    std::unique_ptr<CaixasDaJanela> m_caixas; // boxes shown by this window, see FormActivate
    FormBinder *m_binder = nullptr;
    PriceQueryOpener m_consultaPreco;
    QList<QObject *> m_camposLembrete; // customer and delivery fields

    bool m_voltaDeCaixa = false; // the next activation is the return from one of our boxes
    bool m_saindo = false;
    bool m_aplicandoBloqueio = false; // the lock moves the focus, not the operator
};

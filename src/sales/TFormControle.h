#pragma once

#include "CustomerHandover.h"
#include "Guard.h"
#include "Money.h"
#include "ProductCodeReceiver.h"

#include <QDialog>

#include <functional>
#include <memory>

struct AppContext;
class DataSet;
class Dialogs;
class FormBinder;
class QAbstractButton;
class QLineEdit;
class QTableView;
class Table;
class TableModel;
namespace Ui
{
class TFormControle;
}

// The sales window: order documents (sales and quotes) with their items, totals, finishing
// with payment and the receivable it writes. One live instance while open; the customer
// lookup and the price query write into it through CustomerReceiver and
// ProductCodeReceiver.
class TFormControle : public QDialog, public CustomerReceiver, public ProductCodeReceiver
{
    Q_OBJECT
public:
    explicit TFormControle(AppContext &ctx, QWidget *parent = nullptr);
    ~TFormControle() override;

    // Opens the price and stock query window for this window (F2, F5 and its buttons).
    using PriceQueryOpener = std::function<void(AppContext &, ProductCodeReceiver &, QWidget *)>;
    void setPriceQueryOpener(PriceQueryOpener opener);

    void receiveCustomer(const CustomerData &customer) override;
    void receiveProductCode(const QString &code) override;

    Table &tabelaControle() const { return *TabelaControle; }
    Table &tabelaItem() const { return *TabelaItem; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;
    void reject() override;
    void done(int result) override;

private:
    // Wiring
    void montaControles();
    void ligaCabecalho();
    void ligaItens();
    void ligaFinalizacao();
    void ligaPaineis();
    Dialogs &dlg();
    template <typename Sender, typename Signal>
    void on(Sender *sender, Signal signal, void (TFormControle::*handler)())
    {
        connect(sender, signal, this,
                [this, handler] { guarded(dlg(), this, [this, handler] { (this->*handler)(); }); });
    }
    bool teclaDaJanela(QKeyEvent *event);

    // Part of the document (TFormControle.cpp)
    void FormActivate();
    void VerificaStatus();
    void VerificaVazio();
    void LembreteStatus();
    void VerificaBloqueio();
    void aplicaBloqueio();
    void pedidoMudou();
    QList<QWidget *> bloqueaveis() const;
    void habilitaBloqueaveis(bool on);
    bool temPedido() const;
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
    void mudaTipo(const QString &status);
    void acaoTipo(const QString &status);
    void mostraTipoEForma();
    void ComboAndamentoChange(const QString &text);
    void DBEditCodClienteEnter();
    void buscaCliente();
    void BtnBuscaClienteClick();
    void mostraEndereco();
    void BtnSairSalvarClick();
    void LocalizarNumero();
    void btnLocalizarClick();
    void modoLocalizar(int modo);
    void EditLocClienteChange(const QString &text);
    void EditLocNumeroChange(const QString &text);
    void ComboLocAndamentoChange(int index);
    void BtnSairLocalizarClick();
    void AlterarNumeroInicial();
    void BtnGravarSairNumeroClick();
    void abreConsultaPreco();
    void primeiro();
    void anterior();
    void proximo();
    void ultimo();

    // Items and totals (TFormControleItens.cpp)
    void totalizarExecute();
    void totaliza(bool paraNoDescontoVazio);
    void QtdPrecoTotalExecute();
    // Refuses, where it was typed, a quantity that cannot be sold.
    bool quantidadeAceita();
    void AddZoziruExecute();
    void EditCodigoBarraEnter();
    void Edit_QtdEnter();
    void DbDescontoFoco();
    void DbDescontoEnter();
    void BtnRemoverProdutoClick();
    void DeletarItemSelecionado();
    void AlterarPrecoUnit();
    void BtnOkPrecoClick();
    void BtnFecharEdicaoClick();
    void DBGrid1Enter();
    void DBGrid1Exit();
    bool DBGrid1KeyDown(QKeyEvent *event);
    // The item being typed goes blank; its quantity back to 01 unless asked to stay.
    enum QuantidadeDoItem { QuantidadeVolta, QuantidadeFica };
    void limpaItemPendente(QuantidadeDoItem quantidade = QuantidadeVolta);
    Money valorUnitario() const;

    // Finishing and payment (TFormControleFinaliza.cpp)
    void Br_finalizarClick();
    void RbPagoClick();
    void RbNaoPagoClick();
    void formaClick(const QString &forma);
    void Bt_PagoClick();
    void teclaF11();
    bool confirmacaoDeVenda();
    void Bt_NPagoClick();
    void finalizaVenda(bool pago);
    void Bt_FinalizarClick();
    void BtnFecharReceberClick();
    void EditValorRecebidoChange(const QString &text);
    void EditValorRecebidoEnter();
    void Calcula_ReceberExecute();
    void desfazFalha();

    AppContext &m_ctx;
    std::unique_ptr<Ui::TFormControle> m_ui;
    std::unique_ptr<Table> TabelaControle;
    std::unique_ptr<Table> TabelaItem;
    std::unique_ptr<Table> TabelaCliente;
    std::unique_ptr<Table> T_Tecnicos;
    std::unique_ptr<Table> T_alteraStatus;
    std::unique_ptr<Table> TB_ListaProdutos;
    std::unique_ptr<Dialogs> m_caixas; // boxes shown by this window, see FormActivate
    FormBinder *m_binder = nullptr;
    TableModel *m_modeloItens = nullptr;
    TableModel *m_modeloEdicao = nullptr;
    PriceQueryOpener m_consultaPreco;
    QList<QObject *> m_camposLembrete; // customer and delivery fields

    Money m_somaItens;        // S of the last totals computation
    bool m_keyPreview = true; // off while the item grid has the focus
    bool m_totalizando = false;
    bool m_caixaAberta = false;  // one of our boxes is up
    bool m_voltaDeCaixa = false; // the next activation is the return from that box
    bool m_saindo = false;
    bool m_aplicandoBloqueio = false; // the lock moves the focus, not the operator
    QVariant m_pedidoNoPainel;   // the order the payment panel was opened for

    friend class CaixasDaJanela;
};

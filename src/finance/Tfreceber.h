#pragma once

#include "JanelaContas.h"

#include <memory>

namespace Ui
{
class Tfreceber;
}

// Accounts receivable ("Entradas do Caixa"): the entries of tbreceber, made by hand or by the
// sales window, settled with their receipt date, searched, filtered, totalled and listed; a
// reminder of those due today; the receipts window through "Recibo".
class Tfreceber : public JanelaContas
{
    Q_OBJECT
public:
    explicit Tfreceber(AppContext &ctx, QWidget *parent = nullptr);
    ~Tfreceber() override;

    // What the main window's "Contas à Receber" prepares: the first page, the new-entry
    // button shown, the amount and "Recibo" enabled.
    void abrir();

    void btnnovoClick();
    void btngravarClick();
    void ApagarClick();
    void ReciboClick();
    void localizarClick();
    void Label37Click();
    void Label1Click();
    void rbNaoPagaClick();
    void rbPagaClick();
    void rbTodasClick();
    void MaskEdit5Enter();
    void BtPagoClick();
    void BtNaoPagoClick();
    void BtEntradaGeralClick();
    void BtEntradaPagoClick();
    void BtEntradaNaoPagoClick();
    void BtFormasPagamentoClick();
    void BtTodosClick();
    void BtImprimirClick();
    void MaskEdit2Enter();
    void PageControl1Change();
    void bt_salvarClick();
    void BsalvarCredorClick();
    void FormActivate();

protected:
    std::unique_ptr<Report> relatorio() override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void montaGrades();
    void mostraEstado(QWidget *rotulo);
    void voltaAoEstado();

    std::unique_ptr<Ui::Tfreceber> m_ui;
    TableModel *m_grade1 = nullptr;
    TableModel *m_grade2 = nullptr;
    QWidget *m_estado = nullptr; // the state label of the filter in force
};

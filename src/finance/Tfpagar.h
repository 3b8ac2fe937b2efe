#pragma once

#include "JanelaContas.h"

#include <memory>

class QRadioButton;
namespace Ui
{
class Tfpagar;
}

// Accounts payable ("Saídas do Caixa"): the bills of tbpagar, on the shared design of the
// receivables window, plus what is its own: paying and undoing with one button and its status,
// repeating a paid bill into the next month, the overdue and current-month filters, the sort
// choice, the record count, a reminder that shows and hides itself, and a calendar.
class Tfpagar : public JanelaContas
{
    Q_OBJECT
public:
    explicit Tfpagar(AppContext &ctx, QWidget *parent = nullptr);
    ~Tfpagar() override;

    // What the main window's "Contas à Pagar" prepares: the first page, the new-bill button
    // shown, the amount enabled.
    void abrir();

    void btnnovoClick();
    void btngravarClick();
    void Bt_deletarClick();
    void SpeedButton13Click();
    void SpeedButton7Click();
    void calendarioClick();
    void Label17Click();
    void PgNaoPg();
    void rbNaoPagaClick();
    void rbPagaClick();
    void rbTodasClick();
    void rbVencidasClick();
    void rbMesAtualClick();
    void Button1Click();
    void BtPagoClick();
    void BtNaoPagoClick();
    void BtContasGeralClick();
    void BtContasPagaClick();
    void BtContasNaoPagaClick();
    void BtCredorGeralClick();
    void BtVencidasClick();
    void BtTodosClick();
    void BtImprimirClick();
    void rbVencimentoClick();
    void rbSaidaNomeClick();
    void MaskEdit2Enter();
    void PageControl1Change();
    void bt_salvarClick();
    void BsalvarCredorClick();
    void FormActivate();

protected:
    std::unique_ptr<Report> relatorio() override;
    PreviewOptions opcoesRelatorio() const override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // What a saved bill leaves for its copy into the next month.
    struct Lembrados {
        QVariant fantasia, nome, valor;
        QDate vencimento;
    };
    enum class Repeticao { SemVencimento, Recusada, Feita, Falhou };

    void montaGrades();
    bool gravar();
    Repeticao AddMesSeguinte(const Lembrados &conta);
    void mostraEstado(QWidget *rotulo, QRadioButton *radio);
    void voltaAoEstado();
    void estadoDoPeriodo();
    void atualizaContagem();

    std::unique_ptr<Ui::Tfpagar> m_ui;
    TableModel *m_grade1 = nullptr;
    TableModel *m_grade2 = nullptr;
    QRadioButton *m_radio = nullptr; // the radio button of the filter in force
    bool m_semRegrasDePagina = false;
};

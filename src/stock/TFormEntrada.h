#pragma once

#include "Money.h"
#include "StockReports.h"

#include <QDate>
#include <QPair>

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

struct AppContext;
class DataSet;
class FormBinder;
class Report;
class Table;

namespace Ui
{
class TFormEntrada;
}

// Product registry "Entrada de Mercadorias": products with their prices, the stock refresh
// of the current product and of the whole catalogue, the period query and the stock lists.
//
// Opening: construct, then call one of the abrir...() functions (they open the tables and
// return false when the store refused, after showing its error), then run the window modally.
// relatorioRidovid() previews the stock report without the window ever being shown.
class TFormEntrada : public QDialog
{
    Q_OBJECT
public:
    explicit TFormEntrada(AppContext &ctx, QWidget *parent = nullptr);
    ~TFormEntrada() override;

    // "Cadastro de Produto" and "Relatórios Produtos": tab "Entrada".
    bool abrirCadastro();
    // "Alteração Preço" / "Alterar Preço": tab "Entrada" with the search panel shown.
    bool abrirAlterarPreco();
    // "Relatório Ridovid": the stock report over every product in code order, previewed
    // without showing the window.
    bool relatorioRidovid();

    Table &tabelaEntrada() { return *TabelaEntrada; }
    // The two sums of the "Consulta" tab (stock value at purchase and at sale price).
    Money somaCompra() const { return m_somaCompra; }
    Money somaVenda() const { return m_somaVenda; }

    // Opens the replenishment window on its first tab; replaceable by tests.
    std::function<void()> abrirReposicao;

    // Named operations of the window.
    void AtualizaRidovid();
    void CalculoVenda();
    void WhileAtualiza();
    void NpermiteAlterar();

public Q_SLOTS:
    void SpeedButton1Click();  // "&Novo "
    void BtGravarClick();      // "&Gravar" / F12
    void AlterarClick();       // "&Salvar"
    void BtCancelarClick();    // "&Cancelar"
    void SpeedButton8Click();  // "&Excluir"
    void SpeedButton2Click();  // "Ridovid" and "Listar Ridovid"
    void SpeedButton14Click(); // "Localizar"
    void BtFecharClick();
    void LabelCodigoClick();
    void LabelProdutoClick();
    void BtCalculaClick();     // "C"
    void BtReporClick();       // "Repor Ridovid Agora!"
    void BtOKClick();          // "&OK"
    void BtImprimirClick();    // "&Imprimir..."
    void BtListaPrecosClick(); // "Lista de Preços"
    void PageControl1Change();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    void done(int result) override;

private:
    bool abrir();
    void navegar(void (TFormEntrada::*move)());
    void moverPrimeiro();
    void moverAnterior();
    void moverProximo();
    void moverUltimo();
    void EditLocalizarChange(const QString &text);
    void gridLocalizarAtualiza();
    void estadoTabela(int evento);
    void setNavegadorEnabled(bool on);
    void calcularSomas();
    bool aplicarPeriodo();
    bool codigoJaCadastrado(double codigo);
    bool placeholder() const;
    enum class Atualizacao { PorLinha, JaFeita };
    std::unique_ptr<Table> vistaRelatorio() const;
    void previewComAtualizacao(std::unique_ptr<Report> (*criar)(DataSet *, StockReports::LineHook),
                               Atualizacao atualizacao);

    AppContext &m_ctx;
    std::unique_ptr<Ui::TFormEntrada> ui;
    std::unique_ptr<Table> TabelaEntrada;
    std::unique_ptr<Table> TbRepocisao;
    FormBinder *m_binder = nullptr;
    Money m_somaCompra;
    Money m_somaVenda;
    std::optional<QPair<QDate, QDate>> m_periodo; // the date range applied by "&OK"
    bool m_aberto = false;
    bool m_ocupado = false; // a whole-catalogue refresh is running
};

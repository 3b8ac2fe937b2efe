#pragma once

#include <QDialog>

#include <memory>

struct AppContext;
class ProductCodeReceiver;
class Table;
namespace Ui
{
class TFormConsultaPreco;
}

// "Consulta Preço": the sales window's price and stock query. Typing finds products by the
// beginning of their names; the grid shows price and stock, and the stock of the current
// product is recomputed and stored when the operator works in the grid; F2 hands the current
// product's code to the sales window's code field (the item is not added) and closes.
//
// Opening: construct, abrir() (false when the store refused, after its error box), exec().
class TFormConsultaPreco : public QDialog
{
    Q_OBJECT
public:
    TFormConsultaPreco(AppContext &ctx, ProductCodeReceiver &receptor, QWidget *parent = nullptr);
    ~TFormConsultaPreco() override;

    bool abrir();

    Table &tabelaProduto() const { return *TabelaProduto; }

    // Named operations of the window.
    void AtualizaRidovid();
    void EditNomeChange();
    void BtnSelecionarClick(); // "Selecionar (F2)", F2, Ctrl+T

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void done(int result) override;

private:
    void mostraSelecionado();
    void atualizaNaGrade();

    AppContext &m_ctx;
    ProductCodeReceiver &m_receptor;
    std::unique_ptr<Ui::TFormConsultaPreco> m_ui;
    std::unique_ptr<Table> TabelaProduto;
};

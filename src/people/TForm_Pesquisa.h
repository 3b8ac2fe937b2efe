#pragma once

#include <QDialog>

#include <memory>

struct AppContext;
class Report;
class Table;
class TableModel;
namespace Ui
{
class TForm_Pesquisa;
}

// The general sales search ("Pesquisa Geral"): the order headers of a period, kept by the
// start of their progress status, salesperson or customer name, with the total of what is in
// view and its printed list. Reads only; nothing is written.
class TForm_Pesquisa : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_Pesquisa(AppContext &ctx, QWidget *parent = nullptr);
    ~TForm_Pesquisa() override;

    Table *tabela() const { return m_tabela.get(); }

    // The list "Imprimir" and "imprimir" preview, over the rows in view.
    std::unique_ptr<Report> relatorio();

    void BtnOKClick();
    void ComboAndamentoChange();
    void ComboVendedorChange();
    void ComboVendedorDropDown();
    void EditClienteChange();
    void BtnMostrarTodasClick();
    void BtnImprimirClick();
    void BtnSairClick();
    void LabelDeClick();
    void LabelAClick();
    void Total();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Keeps the orders whose field starts with the text; replaces the previous text filter.
    void filtraPorInicio(const QString &campo, const QString &texto);
    void mostraImprimirVendedor();

    AppContext &m_ctx;
    std::unique_ptr<Ui::TForm_Pesquisa> m_ui;
    std::unique_ptr<Table> m_tabela;
    TableModel *m_modelo = nullptr;
};

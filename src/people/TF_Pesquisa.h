#pragma once

#include <QDialog>

#include <memory>

struct AppContext;
class CustomerReceiver;
class Table;
class TableModel;
namespace Ui
{
class TF_Pesquisa;
}

// The customer lookup of the sales window: typing goes to the first name at or after the
// text; a click on the grid hands the current customer to the receiver (the sales window's
// current order) and closes the dialog.
class TF_Pesquisa : public QDialog
{
    Q_OBJECT
public:
    explicit TF_Pesquisa(AppContext &ctx, QWidget *parent = nullptr);
    ~TF_Pesquisa() override;

    // Who receives the chosen customer: the one open sales window.
    void setReceiver(CustomerReceiver *receiver) { m_receiver = receiver; }
    CustomerReceiver *receiver() const { return m_receiver; }
    Table *tabela() const { return m_tabela.get(); }

    void Edit1Change();
    void DBGrid1CellClick();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void done(int result) override;

private:
    void abre();

    AppContext &m_ctx;
    std::unique_ptr<Ui::TF_Pesquisa> m_ui;
    std::unique_ptr<Table> m_tabela;
    TableModel *m_modelo = nullptr;
    CustomerReceiver *m_receiver = nullptr;
};

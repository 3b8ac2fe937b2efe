#pragma once

#include <QDialog>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

struct AppContext;
class QModelIndex;
class Table;
class TableModel;
namespace Ui
{
class TF_PesquisaClienteRec;
}

// The customer a receipt takes its payer from.
struct ClienteRecibo {
    QVariant codigo;
    QString nome;
    QString endereco;
    QString cic;
    QString cidade;
    QString uf;
};

// The receipts window's customer lookup: a name search over the customer register; a click
// on a customer (or Enter on it) chooses it and closes the lookup.
class TF_PesquisaClienteRec : public QDialog
{
    Q_OBJECT
public:
    explicit TF_PesquisaClienteRec(AppContext &ctx, QWidget *parent = nullptr);
    ~TF_PesquisaClienteRec() override;

    Table *clientes() const { return m_clientes.get(); }
    // The customer chosen; none when the lookup was closed without a choice.
    const std::optional<ClienteRecibo> &escolhido() const { return m_escolhido; }

    void Edit1Change();
    void DBGrid1CellClick(const QModelIndex &index);

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    AppContext &m_ctx;
    std::unique_ptr<Ui::TF_PesquisaClienteRec> m_ui;
    std::unique_ptr<Table> m_clientes;
    TableModel *m_modelo = nullptr;
    std::optional<ClienteRecibo> m_escolhido;
};

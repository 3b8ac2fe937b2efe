#pragma once

#include <QDialog>
#include <QVariant>

#include <memory>

struct AppContext;
class Query;
class Table;
namespace Ui
{
class TFCalculoComissao;
}

// "Relatório Comissão Vendedor": one salesperson's confirmed sales per day over a period, with
// the commission at the salesperson's percentage (tbtecnicos). Reads only.
class TFCalculoComissao : public QDialog
{
    Q_OBJECT
public:
    explicit TFCalculoComissao(AppContext &ctx, QWidget *parent = nullptr);
    ~TFCalculoComissao() override;

    // The salesperson used: the first in code order whose Nome_OS begins with the text.
    QString vendedor() const { return m_nomeOS; }
    Query *consulta() const { return m_vendas.get(); }

    void ComboVendedorChange(const QString &texto);
    void BtnVisualizarClick(); // "Vizualizar Consulta"

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    void preencheLista();

    AppContext &m_ctx;
    std::unique_ptr<Ui::TFCalculoComissao> m_ui;
    std::unique_ptr<Table> m_tecnicos;
    std::unique_ptr<Query> m_vendas;
    bool m_achou = false;
    QString m_nomeOS;
    QString m_nome;
    QVariant m_comissao;
};

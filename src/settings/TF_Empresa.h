#pragma once

#include <QDialog>

#include <functional>
#include <memory>

struct AppContext;
class FormBinder;
class Table;
namespace Ui
{
class TF_Empresa;
}

// The shop's own data (table empresa, one row), printed on orders, quotes and receipts.
class TF_Empresa : public QDialog
{
    Q_OBJECT
public:
    // abreLogo: the "Cadastro" menu opens the logo table with it, and closes it with it.
    explicit TF_Empresa(AppContext &ctx, QWidget *parent = nullptr, bool abreLogo = false);
    ~TF_Empresa() override;

    Table *tabela() const { return m_empresa.get(); }
    Table *logo() const { return m_logo.get(); }

    // The 27 state codes the UF list offers.
    static const QStringList &estados();

    void btnSalvarClick();
    void btnDeletarClick();
    void btnSairClick();

protected:
    void done(int result) override;

private:
    bool executa(const std::function<void()> &acao);

    AppContext &m_ctx;
    std::unique_ptr<Ui::TF_Empresa> m_ui;
    std::unique_ptr<Table> m_empresa;
    std::unique_ptr<Table> m_logo;
    FormBinder *m_binder = nullptr;
};

#pragma once

#include <QDialog>

#include <memory>

struct AppContext;
namespace Ui
{
class TFLogin;
}

// The login dialog. One instance lives for the whole run, so its logged-in flag does too.
// exec() returns Accepted after a good login and Rejected when the operator chose "Cancelar",
// which ends the program.
class TFLogin : public QDialog
{
    Q_OBJECT
public:
    explicit TFLogin(AppContext &ctx, QWidget *parent = nullptr);
    ~TFLogin() override;

    bool logado() const { return m_logado; }
    void limpar();

    void Button1Click();
    void Button2Click();

Q_SIGNALS:
    // A good login: the name as typed and the LOGIN value of the user's row.
    void usuarioLogado(const QString &nome, const QString &login);
    // "Cancelar": the program ends.
    void encerrarPrograma();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    AppContext &m_ctx;
    std::unique_ptr<Ui::TFLogin> m_ui;
    bool m_logado = false;
    bool m_saindo = false; // set only by OK and Cancelar, the two ways out
};

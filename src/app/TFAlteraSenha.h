/*
 * Declares the password-change dialog; it reads the session login and the USUARIOS.DB table
 * through the AppContext it is given.
 */
#pragma once

#include <QDialog>

#include <memory>

struct AppContext;
namespace Ui
{
class TFAlteraSenha;
}

// Changes the password of the user logged in now.
class TFAlteraSenha : public QDialog
{
    Q_OBJECT
public:
    explicit TFAlteraSenha(AppContext &ctx, QWidget *parent = nullptr);
    ~TFAlteraSenha() override;

    void BtnOKClick();
    void BtnCancelarClick();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    AppContext &m_ctx;
    std::unique_ptr<Ui::TFAlteraSenha> m_ui;
};

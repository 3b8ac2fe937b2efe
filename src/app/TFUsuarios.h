/*
 * Declares the users register dialog. It owns its Table over USUARIOS.DB, exposed through
 * tabela(), and the slots that move, insert, save and delete rows.
 */
#pragma once

#include <QDialog>

#include <functional>
#include <memory>

struct AppContext;
class FormBinder;
class Table;
namespace Ui
{
class TFUsuarios;
}

// The users register. The supervisor's row ("SUP") can be neither renamed, deleted nor
// blocked here.
class TFUsuarios : public QDialog
{
    Q_OBJECT
public:
    explicit TFUsuarios(AppContext &ctx, QWidget *parent = nullptr);
    ~TFUsuarios() override;

    // The dialog's own table; it stays owned by the dialog.
    Table *tabela() const { return m_tabela.get(); }

    // Shows and hides the SUP protections for the current row; call it after every move.
    void DeleteSup();
    void btnNovoClick();
    void btnGravarClick();
    void btnExcluirClick();
    void btnFecharClick();
    void nbPriorClick();
    void nbNextClick();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void abrir();
    void fechar();
    bool comecarEdicao();
    void antesDeGravar(Table &t);
    // Runs fn and shows a StoreError from it as an error message.
    void guarded(const std::function<void()> &fn);

    AppContext &m_ctx;
    std::unique_ptr<Ui::TFUsuarios> m_ui;
    std::unique_ptr<Table> m_tabela;
    FormBinder *m_binder = nullptr;
};

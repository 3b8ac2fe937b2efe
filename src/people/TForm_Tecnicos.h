/*
 * Declares the salespeople register dialog, which owns both of its tables and hands them out
 * through tabela and atendentes without giving up ownership.
 */
#pragma once

#include <QDialog>

#include <memory>

struct AppContext;
class FormBinder;
class Table;
class TableModel;
namespace Ui
{
class TForm_Tecnicos;
}

// The salespeople register (tbtecnicos). Also opens the attendants table, which it does
// not show.
class TForm_Tecnicos : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_Tecnicos(AppContext &ctx, QWidget *parent = nullptr);
    ~TForm_Tecnicos() override;

    Table *tabela() const { return m_tecnicos.get(); }
    Table *atendentes() const { return m_atendentes.get(); }

    void btnNovoClick();
    void btnGravarClick();
    void btnApagarClick();
    void EditBuscarChange();

protected:
    void done(int result) override;

private:
    AppContext &m_ctx;
    std::unique_ptr<Ui::TForm_Tecnicos> m_ui;
    // Declared before m_tecnicos, so it is built first and destroyed last.
    std::unique_ptr<Table> m_atendentes;
    std::unique_ptr<Table> m_tecnicos;
    FormBinder *m_binder = nullptr;
    TableModel *m_modelo = nullptr;
};

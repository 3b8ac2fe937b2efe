#pragma once

#include "Money.h"

#include <QDate>
#include <QFrame>

#include <memory>

struct AppContext;
class Table;
class TableModel;
namespace Ui
{
class PainelLembrete;
}

// The due-today reminder of the receivables and payables windows (Paviso): the open entries
// due today in a table of their own (Treceber_aviso, Tapagar_aviso), their total, and
// "Fechar Lembrete". The payables window lets it show and hide itself by its total.
class PainelLembrete : public QFrame
{
    Q_OBJECT
public:
    explicit PainelLembrete(QWidget *parent = nullptr);
    ~PainelLembrete() override;

    // Opens the reminder's own table on `tabela`, titled as the window says; `hoje` is the
    // day the window was opened.
    void liga(AppContext &ctx, const QString &tabela, const QString &titulo, const QDate &hoje);
    // After each total: shown when it is not zero, hidden when it is.
    void setMostraSozinho(bool on) { m_sozinho = on; }

    Table *tabela() const { return m_tabela.get(); }
    Money total() const { return m_total; }
    QString textoTotal() const;

    // Aviso: the filter of the open entries due today; Aviso_Total: their total.
    void Aviso();
    void Aviso_Total();
    void BtnFecharLembreteClick();

private:
    std::unique_ptr<Ui::PainelLembrete> m_ui;
    AppContext *m_ctx = nullptr;
    std::unique_ptr<Table> m_tabela;
    TableModel *m_modelo = nullptr;
    QDate m_hoje;
    Money m_total;
    bool m_sozinho = false;
};

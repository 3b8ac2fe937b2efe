#pragma once

#include <QDialog>

#include <memory>

struct AppContext;
class Query;
namespace Ui
{
class TFRelatoriosRidovid;
}

// The best-seller reports ("Relatórios Zoziru"): the products most sold by quantity, and the
// products sold in at least N lines at one value. Each previews its list; nothing is written.
class TFRelatoriosRidovid : public QDialog
{
    Q_OBJECT
public:
    explicit TFRelatoriosRidovid(AppContext &ctx, QWidget *parent = nullptr);
    ~TFRelatoriosRidovid() override;

    // The rows of the last report previewed (none before the first).
    Query *consulta() const { return m_consulta.get(); }

    void BtnMaisVendidosClick();
    void BtnQtdMaiorClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    AppContext &m_ctx;
    std::unique_ptr<Ui::TFRelatoriosRidovid> m_ui;
    std::unique_ptr<Query> m_consulta;
};

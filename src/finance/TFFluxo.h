#pragma once

#include "Money.h"

#include <QDate>
#include <QDialog>

#include <memory>

struct AppContext;
class Query;
class QChart;
class TableModel;
namespace Ui
{
class TFFluxo;
}

// "FLUXO DE CAIXA": what came in and went out over a period, by payment date, with the
// totals, the balance, the sales by payment form, the two previews and a daily chart.
// Reads only.
class TFFluxo : public QDialog
{
    Q_OBJECT
public:
    explicit TFFluxo(AppContext &ctx, QWidget *parent = nullptr);
    ~TFFluxo() override;

    // As the main window opens it: the first page, the period run once more.
    void abrir();

    Query *queryentrada() const { return m_entrada.get(); }
    Query *querysaida() const { return m_saida.get(); }
    Query *QueryFPagamento() const { return m_formas.get(); }
    QChart *grafico() const { return m_grafico; }

    // Runs the period of "De" and "a"; nothing when either is blank, an error box when a
    // date cannot be read (the previous results stay).
    void fanalitico();
    void totalizar();
    void SpeedButton2Click(); // "Visualizar Entradas"
    void SpeedButton3Click(); // "Visualizar Saídas"

protected:
    void done(int result) override;

private:
    bool lerPeriodo(QDate &de, QDate &ate);
    void grafico(const QDate &de, const QDate &ate);

    AppContext &m_ctx;
    std::unique_ptr<Ui::TFFluxo> m_ui;
    std::unique_ptr<Query> m_entrada;
    std::unique_ptr<Query> m_saida;
    std::unique_ptr<Query> m_formas;
    TableModel *m_modeloEntrada = nullptr;
    TableModel *m_modeloSaida = nullptr;
    TableModel *m_modeloFormas = nullptr;
    QChart *m_grafico = nullptr;
    Money m_totalEntradas;
    Money m_totalSaidas;
};

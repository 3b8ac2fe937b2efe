#pragma once

#include <QFrame>
#include <QString>

#include <memory>

struct AppContext;
class QTimer;
class Table;
class TableModel;
namespace Ui
{
class PainelAviso;
}

// The due-date reminders of the main window: after the first login, a box when payables are
// overdue and this panel (Paviso) listing those due today, which closes itself after five
// ticks of TimerAviso.
class PainelAviso : public QFrame
{
    Q_OBJECT
public:
    explicit PainelAviso(AppContext &ctx, QWidget *parent = nullptr);
    ~PainelAviso() override;

    QTimer *timerAviso() const { return m_timerAviso; }

    // Opens Tapagar_aviso and Taviso2 when they are closed.
    void abrirTabelas();
    // The reminders of the first activation, in their order.
    void avisar();

    void Aviso_hoje();
    void Aviso_vencidas();
    void totalizar_vencidas();
    void totalizar_hoje();
    void alerta_vecidas();
    void alerta_hoje();
    void TimerAvisoTimer();

private:
    void preencherGradeAviso();

    AppContext &m_ctx;
    std::unique_ptr<Ui::PainelAviso> m_ui;
    // Today's date as the filters write it: the due-today range and the overdue limit.
    QString m_dataInicio, m_dataFim, m_dataVencidas;
    std::unique_ptr<Table> m_tapagarAviso; // Tapagar_aviso
    std::unique_ptr<Table> m_taviso2;      // Taviso2
    TableModel *m_modeloAviso = nullptr;
    QTimer *m_timerAviso = nullptr;
};

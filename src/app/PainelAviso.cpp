/*
 * Shows the payables reminders through two filtered views of tbpagar.DB, each summed into a total
 * label. One view holds items due in today's range and the other items due before today. The
 * alerts read those labels, so avisar runs the filters, then the totals, then the alerts. When
 * today's total is not zero, the panel lists the rows. A two-second timer then advances a progress
 * bar until the panel hides itself, and the buttons stop that countdown or close the panel.
 */
#include "PainelAviso.h"
#include "ui_PainelAviso.h"

#include "AppContext.h"
#include "AppIcons.h"
#include "Guard.h"
#include "Money.h"
#include "Table.h"
#include "TableModel.h"

#include <QHeaderView>
#include <QTimer>

namespace
{

// Must match exactly what totalDe writes for a zero sum, since both alerts decide by comparing
// label text with it.
const QString kTotalZero = QStringLiteral("Total: 0,00");

// A closed table adds nothing and gives the zero total; otherwise Valordocumento is summed over
// records 0 to recordCount() - 1.
QString totalDe(Table &t)
{
    Money soma;
    if (t.isOpen())
        for (int i = 0; i < t.recordCount(); ++i)
            soma += Money::fromVariant(t.valueAt(i, QStringLiteral("Valordocumento")));
    return QStringLiteral("Total: ") + soma.toString(2, true);
}

} // namespace

PainelAviso::PainelAviso(AppContext &ctx, QWidget *parent)
    : QFrame(parent), m_ctx(ctx), m_ui(std::make_unique<Ui::PainelAviso>())
{
    m_ui->setupUi(this);
    // All three dates are today's in dd/MM/yyyy, the form the filter strings compare against.
    const QString hoje = ctx.clock.today().toString(QStringLiteral("dd/MM/yyyy"));
    m_dataInicio = m_dataFim = m_dataVencidas = hoje;
    m_ui->Ldata_dia->setText(m_dataInicio);
    QFont f = m_ui->TituloAviso->font();
    f.setPointSizeF(f.pointSizeF() * 1.3);
    f.setBold(true);
    m_ui->TituloAviso->setFont(f);
    m_ui->Ldata_dia->setFont(f);
    m_ui->IconeAviso->setPixmap(AppIcons::pixmap(AppIcons::Glyph::Pagar, 28, devicePixelRatioF()));

    // Two tables on the same file let the due-today and overdue filters be held at once; each gets
    // its own index in abrirTabelas.
    m_tapagarAviso = std::make_unique<Table>(ctx.db, QStringLiteral("tbpagar.DB"));
    m_taviso2 = std::make_unique<Table>(ctx.db, QStringLiteral("tbpagar.DB"));
    m_modeloAviso = new TableModel(
        m_tapagarAviso.get(),
        {GridColumn(QStringLiteral("Fantasia"), QStringLiteral("Saída")),
         GridColumn(QStringLiteral("Nome"), QStringLiteral("Credor")),
         GridColumn(QStringLiteral("DataVencimento"), QStringLiteral("DataVencimento")),
         GridColumn(QStringLiteral("Valordocumento"), QStringLiteral("Valor"),
                    QStringLiteral("###,###,##0.00"))},
        this);
    m_modeloAviso->attachView(m_ui->DBGrid1);

    m_timerAviso = new QTimer(this);
    m_timerAviso->setObjectName(QStringLiteral("TimerAviso"));
    // With 2000 ms per tick and a limit of 5 in TimerAvisoTimer, the panel closes itself about ten
    // seconds after it appears.
    m_timerAviso->setInterval(2000);
    connect(m_timerAviso, &QTimer::timeout, this, &PainelAviso::TimerAvisoTimer);

    // Cancelling only stops the countdown and hides its widgets; the panel stays open until
    // BtnFecharLembrete.
    connect(m_ui->BtnCancelarAviso, &QPushButton::clicked, this, [this] {
        m_timerAviso->stop();
        m_ui->BtnCancelarAviso->hide();
        m_ui->LFechandoAviso->hide();
        m_ui->ProgressBar1->hide();
    });
    connect(m_ui->BtnFecharLembrete, &QPushButton::clicked, this, [this] {
        m_timerAviso->stop();
        hide();
    });
    hide();
}

PainelAviso::~PainelAviso() = default;

void PainelAviso::abrirTabelas()
{
    for (auto [tabela, indice] :
         {std::pair{m_tapagarAviso.get(), "ByCodigo"}, std::pair{m_taviso2.get(), "Bydataven"}}) {
        if (tabela->isOpen())
            continue;
        // Each table is opened in its own guarded call, so a failure on the first still lets the
        // second be tried.
        guarded(m_ctx.dialogs, window(), [&] {
            tabela->setIndexName(QLatin1String(indice));
            tabela->open();
        });
    }
}

void PainelAviso::avisar()
{
    Aviso_hoje();
    Aviso_vencidas();
    totalizar_vencidas();
    totalizar_hoje();
    alerta_vecidas();
    alerta_hoje();
}

void PainelAviso::Aviso_hoje()
{
    guarded(m_ctx.dialogs, window(), [this] {
        // Rows due between m_dataInicio and m_dataFim whose DataPagamento is before 01/01/1990;
        // with both dates set to today, these are rows due today.
        m_tapagarAviso->setFilter(
            QStringLiteral("DataVencimento >= '%1' and DataVencimento <= '%2' and "
                           "DataPagamento < '01/01/1990'")
                .arg(m_dataInicio, m_dataFim));
        m_tapagarAviso->setFiltered(true);
    });
}

void PainelAviso::Aviso_vencidas()
{
    guarded(m_ctx.dialogs, window(), [this] {
        m_taviso2->setFilter(
            QStringLiteral("DataVencimento < '%1' and DataPagamento < '01/01/1990'")
                .arg(m_dataVencidas));
        m_taviso2->setFiltered(true);
    });
}

void PainelAviso::totalizar_vencidas()
{
    m_ui->Ltotal_aviso2->setText(totalDe(*m_taviso2));
}

void PainelAviso::totalizar_hoje()
{
    m_ui->Ltotal_aviso->setText(totalDe(*m_tapagarAviso));
}

void PainelAviso::alerta_vecidas()
{
    // The overdue total is summed and tested but never shown.
    if (m_ui->Ltotal_aviso2->text() != kTotalZero)
        m_ctx.dialogs.information(
            QStringLiteral("Atenção! Existe contas à Pagar Vencidas Pague evite Juros!"), QString(),
            window());
}

void PainelAviso::alerta_hoje()
{
    if (m_ui->Ltotal_aviso->text() == kTotalZero)
        return;
    preencherGradeAviso();
    // The bar restarts from zero, so each alert gets the full five ticks.
    m_ui->ProgressBar1->setValue(0);
    m_ui->ProgressBar1->show();
    m_ui->LFechandoAviso->show();
    m_ui->BtnCancelarAviso->show();
    show();
    raise();
    m_timerAviso->start();
}

void PainelAviso::preencherGradeAviso()
{
    // Column 1, the creditor's name, keeps its own width.
    m_ui->DBGrid1->resizeColumnToContents(0);
    m_ui->DBGrid1->resizeColumnToContents(2);
    m_ui->DBGrid1->resizeColumnToContents(3);
}

void PainelAviso::TimerAvisoTimer()
{
    m_ui->ProgressBar1->setValue(m_ui->ProgressBar1->value() + 1);
    if (m_ui->ProgressBar1->value() >= 5) {
        hide();
        m_timerAviso->stop();
    }
}

/*
 * A cash-flow dialog. It reads a period from the "De" and "a" date fields and fills three queries
 * through FluxoStore: paid incoming entries, paid outgoing entries, and totals by payment form.
 * Each query is shown in its own grid, and the totals, the balance and a chart are built from the
 * same data. The constructor puts today in both fields and runs the period once. After that,
 * BitBtn1, Enter on "a" and abrir run it again. Each run fills the queries first, then computes
 * the totals, then draws the chart, which needs those totals. The two preview buttons build
 * reports from the rows the queries hold at that moment.
 */
#include "TFFluxo.h"
#include "ui_TFFluxo.h"

#include "AppContext.h"
#include "Fields.h"
#include "FluxoGrafico.h"
#include "FluxoRelatorio.h"
#include "FluxoStore.h"
#include "Formats.h"
#include "Guard.h"
#include "KeyNavigation.h"
#include "Query.h"
#include "Report.h"
#include "TableModel.h"
#include "Typed.h"

#include <QChart>
#include <QChartView>
#include <QVBoxLayout>

namespace F = Fields::tbreceber;

namespace
{

// Display mask for amounts, used by the value column of all three grids.
const QString kMascaraValor = QStringLiteral("###,##0.00");

// Gives the columns shared by the incoming and outgoing grids. Only the date column's title
// differs, passed in as `data`.
QList<GridColumn> colunasPagas(const QString &data)
{
    return {GridColumn(F::Fantasia, QStringLiteral("Cliente")), GridColumn(F::DataPagamento, data),
            GridColumn(F::Valordocumento, QStringLiteral("Valor"), kMascaraValor)};
}

} // namespace

TFFluxo::TFFluxo(AppContext &ctx, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_ui(std::make_unique<Ui::TFFluxo>()),
      m_entrada(std::make_unique<Query>(ctx.db)), m_saida(std::make_unique<Query>(ctx.db)),
      m_formas(std::make_unique<Query>(ctx.db))
{
    m_ui->setupUi(this);
    m_ui->PageControl1->setCurrentIndex(0);
    for (MaskedEdit *e : {m_ui->MaskEdit5, m_ui->MaskEdit6})
        e->setEditMask(QStringLiteral("99/99/9999;1;_"));

    // Every grid model reports its errors in an error box parented to this dialog.
    auto erro = [this](const QString &message) { m_ctx.dialogs.error(message, this); };
    m_modeloEntrada =
        new TableModel(m_entrada.get(), colunasPagas(QStringLiteral("Entrada")), this);
    m_modeloSaida = new TableModel(m_saida.get(), colunasPagas(QStringLiteral("saida")), this);
    m_modeloFormas = new TableModel(
        m_formas.get(),
        {GridColumn(QStringLiteral("FormaDePagamento"), QStringLiteral("FormadePagamento")),
         GridColumn(QStringLiteral("Total"), QStringLiteral("Total"), kMascaraValor)},
        this);
    for (TableModel *m : {m_modeloEntrada, m_modeloSaida, m_modeloFormas})
        m->setErrorHandler(erro);
    m_modeloEntrada->attachView(m_ui->DBGrid1);
    m_modeloSaida->attachView(m_ui->DBGrid2);
    m_modeloFormas->attachView(m_ui->DBGrid5);

    // Qt's QChartView takes ownership of the chart it is given, so m_grafico is not deleted here.
    m_grafico = new QChart;
    m_grafico->setObjectName(QStringLiteral("Grafico"));
    auto *vista = new QChartView(m_grafico, m_ui->TabGrafico);
    vista->setObjectName(QStringLiteral("GraficoFluxo"));
    vista->setRenderHint(QPainter::Antialiasing);
    m_ui->layoutGrafico->addWidget(vista);

    // Runs inside guarded, so a failure is shown in a box instead of escaping the slot.
    connect(m_ui->BitBtn1, &QPushButton::clicked, this,
            [this] { guarded(m_ctx.dialogs, this, [this] { fanalitico(); }); });
    connect(m_ui->SpeedButton2, &QPushButton::clicked, this, &TFFluxo::SpeedButton2Click);
    connect(m_ui->SpeedButton3, &QPushButton::clicked, this, &TFFluxo::SpeedButton3Click);
    // These two buttons only fill in today's date; the period runs again only when the operator
    // asks.
    connect(m_ui->LabelDe, &QToolButton::clicked, this,
            [this] { m_ui->MaskEdit5->setStoredText(Formats::date(m_ctx.clock.today())); });
    connect(m_ui->LabelA, &QToolButton::clicked, this,
            [this] { m_ui->MaskEdit6->setStoredText(Formats::date(m_ctx.clock.today())); });

    // Esc moves back from "a" only; elsewhere it does nothing (nor closes the window).
    KeyNavigation *keys =
        KeyNavigation::install(this, KeyNavigation::EnterMovesNext | KeyNavigation::EscMovesBack);
    KeyNavigation::windowIgnores(this);
    keys->onEsc(this, [] { return true; });
    // Enter in "De" goes to "a"; returning true marks the key as handled.
    keys->onEnter(m_ui->MaskEdit5, [this] {
        m_ui->MaskEdit6->setFocus(Qt::TabFocusReason);
        return true;
    });
    // Enter in "a" runs the period, just as BitBtn1 does.
    keys->onEnter(m_ui->MaskEdit6, [this] {
        guarded(m_ctx.dialogs, this, [this] { fanalitico(); });
        return true;
    });
    keys->onEsc(m_ui->MaskEdit6, [this] {
        m_ui->MaskEdit5->setFocus(Qt::BacktabFocusReason);
        return true;
    });

    // Both fields start at today, so the first run shows only today's movement.
    const QString hoje = Formats::date(ctx.clock.today());
    m_ui->MaskEdit5->setStoredText(hoje);
    m_ui->MaskEdit6->setStoredText(hoje);
    guarded(m_ctx.dialogs, this, [this] { fanalitico(); });
}

TFFluxo::~TFFluxo() = default;

// Switches back to the analytic page before running, so results appear where the operator looks.
void TFFluxo::abrir()
{
    m_ui->PageControl1->setCurrentWidget(m_ui->TabAnalitico);
    guarded(m_ctx.dialogs, this, [this] { fanalitico(); });
    m_ui->MaskEdit5->setFocus(Qt::OtherFocusReason);
}

bool TFFluxo::lerPeriodo(QDate &de, QDate &ate)
{
    // A date field whose mask is left unfilled reads as blank. Blank is not an error: the method
    // returns false without a message.
    const auto lidoDe = Typed::date(m_ui->MaskEdit5->maskedText());
    const auto lidoAte = Typed::date(m_ui->MaskEdit6->maskedText());
    if (lidoDe.blank || lidoAte.blank)
        return false;
    // Only the first unreadable date is reported, and `de` and `ate` stay untouched whenever false
    // is returned.
    for (const auto *lido : {&lidoDe, &lidoAte}) {
        if (!lido->ok()) {
            m_ctx.dialogs.error(lido->error, this);
            return false;
        }
    }
    de = *lidoDe.value;
    ate = *lidoAte.value;
    return true;
}

void TFFluxo::fanalitico()
{
    QDate de, ate;
    if (!lerPeriodo(de, ate))
        return;
    // The order matters: totalizar reads the loaded entrada and saida queries, and grafico uses
    // the totals it stores.
    FluxoStore::entradas(*m_entrada, de, ate);
    FluxoStore::saidas(*m_saida, de, ate);
    totalizar();
    FluxoStore::formasPagamento(*m_formas, de, ate);
    grafico(de, ate);
}

void TFFluxo::totalizar()
{
    // The balance is incoming minus outgoing. For example, 1500 in and 400 out gives "Saldo: "
    // followed by 1100 in the number format.
    m_totalEntradas = FluxoStore::total(*m_entrada);
    m_totalSaidas = FluxoStore::total(*m_saida);
    m_ui->labelentrada->setText(QStringLiteral("Total das Entradas: ") +
                                Formats::number(m_totalEntradas));
    m_ui->labelsaida->setText(QStringLiteral("Total das Saídas: ") +
                              Formats::number(m_totalSaidas));
    m_ui->labelsaldo->setText(QStringLiteral("Saldo: ") +
                              Formats::number(m_totalEntradas - m_totalSaidas));
}

void TFFluxo::grafico(const QDate &de, const QDate &ate)
{
    QList<FluxoStore::Dia> porDia;
    // A daily breakdown is loaded only when the span in days is below FluxoGrafico::kMaxDias; a
    // single day gives 0. Otherwise an empty list is passed, and preenche still gets the two
    // totals.
    if (de.daysTo(ate) < FluxoGrafico::kMaxDias)
        porDia = FluxoStore::porDia(*m_entrada, *m_saida, de, ate);
    FluxoGrafico::preenche(*m_grafico, porDia, de, ate, m_totalEntradas, m_totalSaidas);
}

void TFFluxo::SpeedButton2Click()
{
    guarded(m_ctx.dialogs, this, [this] {
        // The report lists the rows m_entrada holds, while the period in its heading is the text
        // of the fields as they stand now.
        auto r = FluxoRelatorio::entradas(*m_entrada, m_ui->MaskEdit5->maskedText(),
                                          m_ui->MaskEdit6->maskedText());
        PreviewOptions opcoes;
        opcoes.maximized = true;
        r->preview(m_ctx, this, opcoes);
    });
}

void TFFluxo::SpeedButton3Click()
{
    guarded(m_ctx.dialogs, this, [this] {
        // The outgoing report also gets the "Total das Saídas" label text as shown.
        auto r = FluxoRelatorio::saidas(*m_saida, m_ui->MaskEdit5->maskedText(),
                                        m_ui->MaskEdit6->maskedText(), m_ui->labelsaida->text());
        PreviewOptions opcoes;
        opcoes.maximized = true;
        r->preview(m_ctx, this, opcoes);
    });
}

void TFFluxo::done(int result)
{
    // Closes the incoming and outgoing queries before the dialog finishes.
    m_entrada->close();
    m_saida->close();
    QDialog::done(result);
}

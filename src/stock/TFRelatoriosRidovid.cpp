/*
 * Dialog offering two best-seller previews built by MaisVendidos: one ranked by quantity sold, and
 * one filtered by a typed minimum number of sale lines. Each button replaces m_consulta with a new
 * query and previews a report over it. The query therefore outlives the preview and stays
 * reachable through consulta() until the next report or until the dialog closes, which closes it.
 * Both runs are wrapped in guarded with the dialogs service.
 */
#include "TFRelatoriosRidovid.h"
#include "ui_TFRelatoriosRidovid.h"

#include "AppContext.h"
#include "Guard.h"
#include "KeyNavigation.h"
#include "MaisVendidos.h"
#include "Query.h"
#include "Report.h"

#include <QEvent>
#include <QRegularExpressionValidator>
#include <QTimer>

TFRelatoriosRidovid::TFRelatoriosRidovid(AppContext &ctx, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_ui(std::make_unique<Ui::TFRelatoriosRidovid>())
{
    m_ui->setupUi(this);
    // A whole number of sale lines: nothing else can be typed.
    m_ui->EditQtd->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,6}")), m_ui->EditQtd));
    // The filter catches focus on the quantity field so that its text is selected on entry.
    m_ui->EditQtd->installEventFilter(this);
    KeyNavigation::install(this);
    connect(m_ui->BtnMaisVendidos, &QAbstractButton::clicked, this,
            &TFRelatoriosRidovid::BtnMaisVendidosClick);
    connect(m_ui->BtnQtdMaior, &QAbstractButton::clicked, this,
            &TFRelatoriosRidovid::BtnQtdMaiorClick);
}

TFRelatoriosRidovid::~TFRelatoriosRidovid() = default;

void TFRelatoriosRidovid::BtnMaisVendidosClick()
{
    guarded(m_ctx.dialogs, this, [this] {
        // The new query is built before the assignment, so the previous one is destroyed only once
        // its replacement exists.
        m_consulta = MaisVendidos::porQuantidade(m_ctx.db);
        MaisVendidos::relatorio(m_consulta.get(),
                                QStringLiteral("Relatório Produtos - ") +
                                    m_ui->GroupMaisVendidos->title(),
                                QStringLiteral("Valor Total"))
            ->preview(m_ctx, this);
    });
}

void TFRelatoriosRidovid::BtnQtdMaiorClick()
{
    const QString texto = m_ui->EditQtd->text().trimmed();
    if (texto.isEmpty()) {
        m_ctx.dialogs.message(QStringLiteral("Coloque um valor de referencia!"), QString(),
                              Dialogs::Kind::Plain, this);
        return;
    }
    // The validator allows at most six digits and the empty case returned above, so toInt always
    // gets a whole number that fits; for example, "000" gives 0.
    const int minimo = texto.toInt();
    guarded(m_ctx.dialogs, this, [&] {
        m_consulta = MaisVendidos::porLinhas(m_ctx.db, minimo);
        MaisVendidos::relatorio(
            m_consulta.get(),
            QStringLiteral("Relatório Produtos Vendidos - Qtd. Maiores Que: ") +
                QString::number(minimo),
            QStringLiteral("Preço Unitário"))
            ->preview(m_ctx, this);
    });
}

bool TFRelatoriosRidovid::eventFilter(QObject *watched, QEvent *event)
{
    // Entering the number selects it, so a new one is typed over it; after the click's own
    // placing of the cursor.
    if (watched == m_ui->EditQtd && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, m_ui->EditQtd, [e = m_ui->EditQtd] { e->selectAll(); });
    return QDialog::eventFilter(watched, event);
}

void TFRelatoriosRidovid::done(int result)
{
    // m_consulta is null until the first report has been previewed.
    if (m_consulta)
        m_consulta->close();
    QDialog::done(result);
}

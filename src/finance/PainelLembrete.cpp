/*
 * Reminder panel listing the entries due today, on its own Table opened against the same store as
 * the main window. liga() must run before Aviso() or Aviso_Total() can be used, because it creates
 * the table, the grid model and the date they filter on. Aviso() narrows the table to entries due
 * on the stored date. Aviso_Total() sums their values into the total label, and only when
 * m_sozinho is set does it show or hide the panel by that total.
 */
#include "PainelLembrete.h"
#include "ui_PainelLembrete.h"

#include "AppContext.h"
#include "ContasFiltro.h"
#include "Fields.h"
#include "Formats.h"
#include "Guard.h"
#include "Table.h"
#include "TableModel.h"

#include <QHeaderView>

// Names shown whole in the reminder, which shares its window with other name columns.
static constexpr int kNomeCurto = 20;

namespace F = Fields::tbreceber;

PainelLembrete::PainelLembrete(QWidget *parent)
    : QFrame(parent), m_ui(std::make_unique<Ui::PainelLembrete>())
{
    m_ui->setupUi(this);
    // The title and the date label share one bold copy of the title's font.
    QFont f = m_ui->TituloAviso->font();
    f.setBold(true);
    m_ui->TituloAviso->setFont(f);
    m_ui->Ldata_dia->setFont(f);
    connect(m_ui->BtnFecharLembrete, &QPushButton::clicked, this,
            &PainelLembrete::BtnFecharLembreteClick);
}

PainelLembrete::~PainelLembrete() = default;

void PainelLembrete::liga(AppContext &ctx, const QString &tabela, const QString &titulo,
                          const QDate &hoje)
{
    m_ctx = &ctx;
    m_hoje = hoje;
    m_ui->TituloAviso->setText(titulo);
    m_ui->Ldata_dia->setText(Formats::date(hoje));
    // The reminder gets its own Table, so its filter never disturbs the main window's view.
    m_tabela = std::make_unique<Table>(ctx.db, tabela);
    m_tabela->setSummedField(F::Valordocumento);
    m_modelo = new TableModel(
        m_tabela.get(),
        {GridColumn(F::Fantasia, QStringLiteral("Saída")).showing(kNomeCurto),
         GridColumn(F::Nome, QStringLiteral("Credor")).showing(kNomeCurto),
         GridColumn(F::DataVencimento, QStringLiteral("Vencimento")),
         GridColumn(F::Valordocumento, QStringLiteral("Valor"), QStringLiteral("##,##0.00"))},
        this);
    // Grid errors are reported against the top-level window that holds the panel.
    m_modelo->setErrorHandler([this](const QString &m) { m_ctx->dialogs.error(m, window()); });
    m_modelo->attachView(m_ui->DBGrid3);
    // Column 1, the creditor name, takes up the remaining width of the grid.
    m_ui->DBGrid3->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // Opened on the entries due today: a large table is not read whole first.
    Aviso();
    m_tabela->open();
}

QString PainelLembrete::textoTotal() const
{
    return m_ui->Ltotal_aviso->text();
}

void PainelLembrete::Aviso()
{
    // The filter is rebuilt from the date stored in liga(), so it keeps that date for as long as
    // the panel lives.
    m_tabela->setFilter(ContasFiltro::venceHoje(m_hoje));
    m_tabela->setFiltered(true);
}

void PainelLembrete::Aviso_Total()
{
    m_total = m_tabela->sum(F::Valordocumento);
    m_ui->Ltotal_aviso->setText(QStringLiteral("Total: ") + Formats::number(m_total));
    // When m_sozinho is false, the total is updated but the panel's visibility is left to its
    // owner.
    if (!m_sozinho)
        return;
    // The test is on the text shown, as the main window's: -10,00 and 10,00 make no reminder.
    setVisible(textoTotal() != QLatin1String("Total: 0,00"));
}

void PainelLembrete::BtnFecharLembreteClick()
{
    hide();
}

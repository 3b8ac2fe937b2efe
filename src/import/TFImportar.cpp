/*
 * A dialog that takes an origin path, runs ImportacaoAnterior on the shared database and shows one
 * grid row with a progress bar for each table. The import's callbacks drive the grid: `inicio`
 * builds the rows and bars through mostraTabelas, `progresso` moves a bar and lets repaints
 * through, and mostraResumo fills in the final counts. While m_working is set, the input widgets
 * are disabled and closing or rejecting the window is ignored, because events are still processed
 * during the import.
 */
#include "TFImportar.h"
#include "ui_TFImportar.h"

#include "AppContext.h"
#include "ConfigIni.h"
#include "Database.h"
#include "ImportacaoAnterior.h"
#include "KeyNavigation.h"
#include "StoreError.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QProgressBar>

namespace
{

const QString kTitulo = QStringLiteral("Importar dados do sistema anterior");

// Column indexes of GradeTabelas; Colunas is their count.
enum Coluna { ColTabela, ColProgresso, ColLidos, ColImportados, ColRecusados, Colunas };

} // namespace

TFImportar::TFImportar(AppContext &context, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFImportar>()), m_context(context)
{
    ui->setupUi(this);
    ui->GradeTabelas->setColumnCount(Colunas);
    ui->GradeTabelas->setHorizontalHeaderLabels({QStringLiteral("Tabela"),
                                                 QStringLiteral("Progresso"),
                                                 QStringLiteral("Lidos"),
                                                 QStringLiteral("Importados"),
                                                 QStringLiteral("Recusados")});
    QHeaderView *h = ui->GradeTabelas->horizontalHeader();
    h->setSectionResizeMode(QHeaderView::ResizeToContents);
    h->setSectionResizeMode(ColProgresso, QHeaderView::Stretch);
    ui->GradeTabelas->verticalHeader()->hide();
    connect(ui->btnImportar, &QPushButton::clicked, this, &TFImportar::btnImportarClick);
    connect(ui->btnPasta, &QPushButton::clicked, this, &TFImportar::btnPastaClick);
    connect(ui->btnArquivo, &QPushButton::clicked, this, &TFImportar::btnArquivoClick);
    connect(ui->btnFechar, &QPushButton::clicked, this, &TFImportar::reject);
    KeyNavigation::install(this);
    ui->EditOrigem->setFocus(Qt::OtherFocusReason);
}

TFImportar::~TFImportar() = default;

void TFImportar::closeEvent(QCloseEvent *e)
{
    // The rows go in with the interface breathing between them; the window stays until then.
    if (m_working)
        e->ignore();
    else
        QDialog::closeEvent(e);
}

// Esc and the Close button both end here. The call is ignored while working, so the dialog cannot
// go away under a running import.
void TFImportar::reject()
{
    if (!m_working)
        QDialog::reject();
}

// Only the inputs are switched; the grid and the summary stay live so the progress can be seen.
void TFImportar::setWorking(bool on)
{
    m_working = on;
    for (QWidget *w : {static_cast<QWidget *>(ui->btnImportar), static_cast<QWidget *>(ui->btnPasta),
                       static_cast<QWidget *>(ui->btnArquivo), static_cast<QWidget *>(ui->btnFechar),
                       static_cast<QWidget *>(ui->EditOrigem)})
        w->setEnabled(!on);
}

void TFImportar::btnPastaClick()
{
    // Any table of the folder names the folder.
    const QString tabela = m_context.dialogs.openFile(
        QStringLiteral("Uma tabela da instalação anterior"), ui->EditOrigem->text(),
        QStringLiteral("Tabelas Paradox (*.db *.DB)"), this);
    // A cancelled file dialog returns an empty string, which leaves the field as it was.
    if (!tabela.isEmpty())
        ui->EditOrigem->setText(QFileInfo(tabela).absolutePath());
}

void TFImportar::btnArquivoClick()
{
    const QString arquivo =
        m_context.dialogs.openFile(QStringLiteral("Back-up da instalação anterior"),
                                   ui->EditOrigem->text(), QStringLiteral("Back-up (*.bck)"), this);
    if (!arquivo.isEmpty())
        ui->EditOrigem->setText(arquivo);
}

// Called through `inicio` before any row is stored. Setting the row count to zero first drops the
// earlier cell widgets. m_barras is rebuilt in the same order as `tabelas`, so the index that
// `progresso` receives matches a bar.
void TFImportar::mostraTabelas(const QList<ResumoTabela> &tabelas)
{
    QTableWidget *g = ui->GradeTabelas;
    g->setRowCount(0);
    m_barras.clear();
    g->setRowCount(int(tabelas.size()));
    for (int i = 0; i < tabelas.size(); ++i) {
        g->setItem(i, ColTabela, new QTableWidgetItem(tabelas[i].arquivo));
        auto *barra = new QProgressBar(g);
        barra->setObjectName(QStringLiteral("Progresso_") + tabelas[i].tabela);
        // The range is at least 1, so a table with no rows shows an empty bar; a QProgressBar with
        // range 0..0 would show a busy indicator instead.
        barra->setRange(0, std::max(1, tabelas[i].lidos));
        barra->setValue(0);
        g->setCellWidget(i, ColProgresso, barra);
        m_barras << barra;
        auto *lidos = new QTableWidgetItem(QString::number(tabelas[i].lidos));
        lidos->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        g->setItem(i, ColLidos, lidos);
    }
}

void TFImportar::mostraResumo(const QList<ResumoTabela> &tabelas)
{
    QTableWidget *g = ui->GradeTabelas;
    // Walks only the rows the grid has, so a longer list does not index past m_barras.
    for (int i = 0; i < tabelas.size() && i < g->rowCount(); ++i) {
        const ResumoTabela &t = tabelas[i];
        const int n[] = {t.lidos, t.importados, t.recusados};
        for (int c = 0; c < 3; ++c) {
            auto *item = new QTableWidgetItem(QString::number(n[c]));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            g->setItem(i, ColLidos + c, item);
        }
        // Fills the bar at the end, whatever the last `progresso` call reported.
        m_barras[i]->setValue(m_barras[i]->maximum());
    }
}

void TFImportar::btnImportarClick()
{
    const QString origem = ui->EditOrigem->text().trimmed();
    if (origem.isEmpty()) {
        m_context.dialogs.message(
            QStringLiteral("Informe a pasta das tabelas ou o arquivo de Back-up."), kTitulo,
            Dialogs::Kind::Information, this);
        ui->EditOrigem->setFocus(Qt::OtherFocusReason);
        return;
    }
    OpcoesImportacao o;
    o.arquivoConfig = ConfigIni::pathFor(m_context.programFolder);
    o.pastaDasListas = m_context.programFolder;
    // Asked only when the store already holds rows of the tables being imported; answering no
    // cancels the import.
    o.substituir = [this] {
        return m_context.dialogs.question(
            QStringLiteral("O banco de dados já tem dados. Deseja substituí-los pelos dados "
                           "importados?"),
            QStringLiteral("Confirmação"), this);
    };
    // Cancelling the prompt and leaving it empty both count as giving no password.
    o.senha = [this](const QString &tabela, QString &senha) {
        return m_context.dialogs.prompt(kTitulo, QStringLiteral("Senha da tabela %1:").arg(tabela),
                                        senha, true, this) &&
               !senha.isEmpty();
    };
    o.inicio = [this](const QList<ResumoTabela> &tabelas) { mostraTabelas(tabelas); };
    // The index check covers a call made before `inicio` built the bars. User input is excluded
    // from processEvents, so clicks are not handled during the import while repaints still happen.
    o.progresso = [this](int tabela, int feitos) {
        if (tabela < m_barras.size())
            m_barras[tabela]->setValue(feitos);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    ui->MemoResumo->clear();
    setWorking(true);
    // No view of the main window may keep rows the import replaces.
    m_context.db.closeAllConnections();
    try {
        const ResumoImportacao r = ImportacaoAnterior(m_context.db, o).importar(origem);
        // setWorking(false) comes first, so the final message box and the focus move find the
        // widgets enabled.
        setWorking(false);
        mostraResumo(r.tabelas);
        ui->MemoResumo->setPlainText(r.texto());
        const QString fim =
            r.recusados() == 0
                ? QStringLiteral("Dados importados com sucesso.")
                : QStringLiteral("Dados importados; %1 registro(s) recusado(s), listados no "
                                 "resumo.")
                      .arg(r.recusados());
        m_context.dialogs.message(fim, kTitulo, Dialogs::Kind::Information, this);
        ui->btnFechar->setFocus(Qt::OtherFocusReason);
    } catch (const ErroImportacao &e) {
        // The bars go back to zero, since the store keeps none of the rows they counted. A
        // cancellation is shown as information and anything else as an error.
        setWorking(false);
        for (QProgressBar *b : std::as_const(m_barras))
            b->setValue(0);
        ui->MemoResumo->setPlainText(e.texto());
        if (e.cancelada())
            m_context.dialogs.message(e.texto(), kTitulo, Dialogs::Kind::Information, this);
        else
            m_context.dialogs.error(e.texto(), this);
        ui->EditOrigem->setFocus(Qt::OtherFocusReason);
    } catch (const StoreError &e) {
        setWorking(false);
        m_context.dialogs.error(e.message(), this);
    }
}

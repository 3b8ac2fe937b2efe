/*
 * Copies the open store to either the server named in the settings or a data folder, through
 * StoreMove. The target options are built, checked with refusal, opened with openTarget, then
 * filled by run, whose callback drives the labels and bars. A target that already holds data is
 * replaced only after the operator agrees; otherwise abandon is called. While a copy runs,
 * m_working makes closeEvent, reject and BtCopiarClick do nothing. Afterwards a summary is shown,
 * and the settings are pointed at the target only when CbUsar is checked and settings exist.
 */
#include "TFMigrar.h"
#include "ui_TFMigrar.h"

#include "AppContext.h"
#include "StoreMove.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLocale>

namespace
{

const char kTitulo[] = "Migrar Banco de Dados";

// Formats a count with Brazilian Portuguese digit grouping, so 1234567 reads "1.234.567" in the
// progress label and summary.
QString numero(qint64 n)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(n);
}

} // namespace

TFMigrar::TFMigrar(AppContext &context, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFMigrar>()), m_context(context)
{
    ui->setupUi(this);
    const DatabaseOptions atual = current();
    const DatabaseOptions servidor = StoreMove::serverTarget(atual);
    ui->LabelServidor->setText(servidor.server.isEmpty()
                                   ? QStringLiteral("(variáveis PGHOST, PGDATABASE e PGUSER)")
                                   : servidor.server);
    // A store already on the server can only go to a folder.
    const bool jaNoServidor = !StoreMove::refusal(atual, servidor).isEmpty();
    // Any non-empty refusal against the server target disables that choice, and the folder button
    // is checked instead.
    ui->RbServidor->setEnabled(!jaNoServidor);
    (jaNoServidor ? ui->RbPasta : ui->RbServidor)->setChecked(true);
    connect(ui->RbPasta, &QRadioButton::toggled, this, &TFMigrar::destinoMudou);
    connect(ui->BtCopiar, &QPushButton::clicked, this, &TFMigrar::BtCopiarClick);
    connect(ui->BtFechar, &QPushButton::clicked, this, &TFMigrar::reject);
    ui->ProgressoTotal->setRange(0, int(Schema::instance().tables().size()));
    // Called once by hand because the toggled connection is made after setChecked, so the folder
    // field would otherwise keep its designer state.
    destinoMudou();
}

TFMigrar::~TFMigrar() = default;

DatabaseOptions TFMigrar::current() const
{
    const QString server = m_context.settings
                               ? m_context.settings->value(QStringLiteral("dados/servidor"))
                                     .toString()
                               : QString();
    return StoreMove::currentOptions(m_context.db, server);
}

void TFMigrar::destinoMudou()
{
    ui->EditPasta->setEnabled(ui->RbPasta->isChecked());
}

void TFMigrar::closeEvent(QCloseEvent *e)
{
    // During a copy the close is ignored, so the window stays open until run returns.
    if (m_working)
        e->ignore();
    else
        QDialog::closeEvent(e);
}

void TFMigrar::reject()
{
    if (!m_working)
        QDialog::reject();
}

void TFMigrar::setWorking(bool on)
{
    m_working = on;
    ui->GrupoDestino->setEnabled(!on);
    ui->CbUsar->setEnabled(!on);
    ui->BtCopiar->setEnabled(!on);
    ui->BtFechar->setEnabled(!on);
}

void TFMigrar::failed(const QString &why)
{
    ui->LabelTabela->setText(QStringLiteral("A cópia não foi feita."));
    m_context.dialogs.message(QStringLiteral("Não foi possível copiar o banco de dados.\n%1\nO "
                                             "banco de dados de destino não foi alterado.")
                                  .arg(why),
                              QString::fromUtf8(kTitulo), Dialogs::Kind::Error, this);
}

void TFMigrar::BtCopiarClick()
{
    // Guards against a second copy starting while processEvents runs inside the progress callback
    // of the first.
    if (m_working)
        return;
    const DatabaseOptions atual = current();
    const DatabaseOptions destino = ui->RbServidor->isChecked()
                                        ? StoreMove::serverTarget(atual)
                                        : StoreMove::folderTarget(ui->EditPasta->text());
    // An empty refusal means the copy may proceed; otherwise the reason is shown and nothing is
    // opened or changed.
    const QString recusa = StoreMove::refusal(atual, destino);
    if (!recusa.isEmpty()) {
        m_context.dialogs.message(recusa, QString::fromUtf8(kTitulo), Dialogs::Kind::Warning,
                                  this);
        return;
    }
    setWorking(true);
    ui->ListaResumo->clear();
    ui->ProgressoTabela->setValue(0);
    ui->ProgressoTotal->setValue(0);
    StoreMove move(m_context.db, destino);
    QList<StoreCopy::TableResult> feito;
    try {
        ui->LabelTabela->setText(QStringLiteral("Abrindo %1...").arg(StoreMove::describe(destino)));
        // A non-empty list means the target already holds data, so the operator must confirm
        // before it is replaced.
        const QStringList comDados = move.openTarget();
        bool substituir = false;
        if (!comDados.isEmpty()) {
            if (!m_context.dialogs.question(
                    QStringLiteral("O banco de dados de destino (%1) já contém dados.\nApagar "
                                   "todos os dados dele e copiar o banco em uso no lugar?")
                        .arg(StoreMove::describe(destino)),
                    QString::fromUtf8(kTitulo), this)) {
                // Declining releases the opened target and returns before run, so nothing is
                // copied.
                move.abandon();
                ui->LabelTabela->setText(QStringLiteral("Nada foi copiado."));
                setWorking(false);
                return;
            }
            substituir = true;
        }
        feito = move.run(substituir, [this](const StoreCopy::Progress &p) {
            ui->LabelTabela->setText(QStringLiteral("%1: %2 de %3 linhas")
                                         .arg(p.table, numero(p.rows), numero(p.tableRows)));
            ui->ProgressoTabela->setRange(0, 1000);
            // Per-mille of the current table: 250 of 1000 rows gives 250*1000/1000 = 250. An empty
            // table shows a full bar instead of dividing by zero.
            ui->ProgressoTabela->setValue(
                p.tableRows > 0 ? int(p.rows * 1000 / p.tableRows) : 1000);
            // One step per table: with 12 tables, the last one (index 11) with all its rows copied
            // sets 11 + 1 = 12, filling the bar.
            ui->ProgressoTotal->setValue(p.tableIndex + (p.rows == p.tableRows ? 1 : 0));
            // Repaints the window without taking clicks or keys, so the copy cannot be disturbed
            // from the keyboard or mouse.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    } catch (const StoreError &e) {
        failed(e.message());
        setWorking(false);
        return;
    }

    qint64 linhas = 0;
    for (const StoreCopy::TableResult &r : std::as_const(feito)) {
        ui->ListaResumo->addItem(QStringLiteral("%1: %2 linhas").arg(r.table, numero(r.rows)));
        linhas += r.rows;
    }
    const QString resumo = QStringLiteral("Banco de dados copiado com sucesso para %1: %2 "
                                          "tabelas, %3 linhas.")
                               .arg(StoreMove::describe(destino))
                               .arg(feito.size())
                               .arg(numero(linhas));
    ui->LabelTabela->setText(QStringLiteral("Cópia concluída: %1 tabelas, %2 linhas.")
                                 .arg(feito.size())
                                 .arg(numero(linhas)));
    QStringList config;
    for (const auto &[nome, valor] : StoreMove::settingsFor(destino))
        config << nome + QLatin1Char('=') + valor;
    QString depois;
    // The key=value pairs from settingsFor are written only on request; otherwise they are just
    // shown so the operator can set them.
    if (ui->CbUsar->isChecked() && m_context.settings) {
        StoreMove::useTarget(*m_context.settings, destino);
        // The settings status is read after useTarget to tell whether the write failed, in which
        // case the same pairs are offered for manual entry.
        depois = m_context.settings->status() == QSettings::NoError
                     ? QStringLiteral("A configuração foi alterada (%1). Feche e abra o programa "
                                      "para usar o banco copiado.")
                           .arg(config.join(QStringLiteral(", ")))
                     : QStringLiteral("Não foi possível gravar a configuração. Altere-a à mão: "
                                      "%1.")
                           .arg(config.join(QStringLiteral(", ")));
    } else {
        depois = QStringLiteral("O programa continua usando o banco de dados atual. Para passar "
                                "a usar o banco copiado, altere a configuração: %1.")
                     .arg(config.join(QStringLiteral(", ")));
    }
    setWorking(false);
    m_context.dialogs.message(resumo + QLatin1Char('\n') + depois, QString::fromUtf8(kTitulo),
                              Dialogs::Kind::Information, this);
}

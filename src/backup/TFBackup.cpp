/*
 * Backs up and restores the application's database through a TBackupFile archiver and a store that
 * copies a server's tables, either to and from an automatic archive the store derives from the
 * program folder or to and from a file the operator picks. The constructor feeds the archiver's
 * progress and the store's table-copy progress into one gauge, sends volume prompts and archiver
 * errors through Dialogs, and closes every database connection. Each button handler wraps its work
 * in setWorking(true) and setWorking(false), which disables both buttons and blocks closing. An
 * archiver error sets a flag so that reportOwnFailure does not report the same failure a second
 * time.
 */
#include "TFBackup.h"
#include "ui_TFBackup.h"

#include "AppContext.h"
#include "Database.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

// Adapts the archiver's prompts to the window's Dialogs, always parented to this window.
class TFBackup::Prompter : public BackupPrompter
{
public:
    Prompter(Dialogs &dialogs, QWidget *parent) : m_dialogs(dialogs), m_parent(parent) {}
    bool askVolume(const QString &text) override
    {
        // True means OK, which lets the archiver go on to the next volume; Cancel stops the
        // operation.
        return m_dialogs.okCancel(text, QStringLiteral("Informação"), m_parent);
    }
    void showError(const QString &text) override
    {
        m_dialogs.message(text, QStringLiteral("Erro"), Dialogs::Kind::Error, m_parent);
    }

private:
    Dialogs &m_dialogs;
    QWidget *m_parent;
};

TFBackup::TFBackup(AppContext &context, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFBackup>()), m_context(context),
      m_store(context.db), m_prompter(std::make_unique<Prompter>(context.dialogs, this))
{
    ui->setupUi(this);
    DatabaseArchive::configure(m_backupFile);
    m_backupFile.setPrompter(m_prompter.get());
    // Only the percentage is used, and the continue flag is left alone, so progress never stops
    // the archiver.
    m_backupFile.onProgress = [this](TBackupFile &, const QString &, int percent, bool &) {
        BackupFileProgress(percent);
    };
    m_backupFile.onError = [this](TBackupFile &, int, const QString &) {
        // The flag is set before the message box, so reportOwnFailure afterwards sees the failure
        // as already reported.
        m_archiverFailed = true;
        BackupFileError();
    };
    // A server's store is copied table by table before it is packed, or after unpacking.
    m_store.onCopyProgress = [this](const StoreCopy::Progress &p) {
        // An empty table counts as fully copied. Example: table index 1 of 4 with 50 of 200 rows
        // gives part 25 and a gauge of (100 + 25) / 4 = 31; max(tableCount, 1) avoids dividing by
        // zero when there are no tables.
        const qint64 part = p.tableRows > 0 ? p.rows * 100 / p.tableRows : 100;
        BackupFileProgress(int((p.tableIndex * 100 + part) / std::max(p.tableCount, 1)));
        // Repaints the gauge during the copy while clicks and keys wait, so no button or close
        // request runs in the middle of it.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    connect(ui->BTBackup, &QPushButton::clicked, this, &TFBackup::BTBackupClick);
    connect(ui->BtRestaura, &QPushButton::clicked, this, &TFBackup::BtRestauraClick);
    // No table file may stay open while it is copied or replaced.
    m_context.db.closeAllConnections();
}

TFBackup::~TFBackup() = default;

bool TFBackup::event(QEvent *e)
{
    // Each activation while idle closes all connections again, so any table file opened since then
    // is released before the next operation.
    if (e->type() == QEvent::WindowActivate && !m_working)
        m_context.db.closeAllConnections();
    return QDialog::event(e);
}

void TFBackup::closeEvent(QCloseEvent *e)
{
    // The archiver lets the interface breathe between pieces; the window stays until it ends.
    if (m_working)
        e->ignore();
    else
        QDialog::closeEvent(e);
}

// Escape is ignored during an operation for the same reason closeEvent is.
void TFBackup::reject()
{
    if (!m_working)
        QDialog::reject();
}

void TFBackup::setWorking(bool on)
{
    m_working = on;
    // Cleared only when an operation starts, so the flag describes the current operation until the
    // next one begins.
    if (on)
        m_archiverFailed = false;
    ui->BTBackup->setEnabled(!on);
    ui->BtRestaura->setEnabled(!on);
}

bool TFBackup::automatic() const
{
    return ui->RbAutomatico->isChecked();
}

void TFBackup::BackupFileProgress(int percent)
{
    ui->Gauge1->setValue(percent);
}

void TFBackup::BackupFileError()
{
    m_context.dialogs.message(QStringLiteral("Não foi possível realizar o Back-up."),
                              QStringLiteral("Atenção"), Dialogs::Kind::Error, this);
}

void TFBackup::reportOwnFailure()
{
    // The archiver reports its own errors; a cancelled volume prompt reports nothing. Its
    // lastError() still holds an older operation's code when this one stopped before it ran.
    if (!m_archiverFailed && !m_store.failure().isEmpty())
        BackupFileError();
}

void TFBackup::BTBackupClick()
{
    setWorking(true);
    if (automatic()) {
        if (m_context.dialogs.question(QStringLiteral("Realizar Back-up automático?"),
                                       QStringLiteral("Back-up Automático"), this)) {
            // On success, the message shows the folder of this archive in native separators.
            const QString archive = m_store.automaticArchive(m_context.programFolder);
            if (m_store.backup(m_backupFile, archive))
                m_context.dialogs.message(
                    QStringLiteral("Arquivo gravado em\n\"%1\"")
                        .arg(QDir::toNativeSeparators(QFileInfo(archive).absolutePath())),
                    QStringLiteral("Back-up automático efetuado"), Dialogs::Kind::Information,
                    this);
            else
                reportOwnFailure();
        }
    } else {
        QString name = m_context.dialogs.saveFile(QStringLiteral("Back-up"), QDir::homePath(),
                                                  QStringLiteral("Back-up (*.bck)"), this);
        if (!name.isEmpty()) {
            // ".bck" is added only when the name has no suffix at all; "copia.old" is kept as it
            // is.
            if (QFileInfo(name).suffix().isEmpty())
                name += QStringLiteral(".bck");
            if (m_store.backup(m_backupFile, name))
                m_context.dialogs.message(QStringLiteral("Back-up efetuado com sucesso."),
                                          QStringLiteral("Back-up efetuado"),
                                          Dialogs::Kind::Information, this);
            else
                reportOwnFailure();
        }
    }
    setWorking(false);
}

// Reduces a restore to one of three outcomes, reporting archiver failures on the way;
// reportRestore then shows the matching box.
TFBackup::Outcome TFBackup::restoreFrom(const QString &archive)
{
    try {
        if (m_store.restore(m_backupFile, archive))
            return Outcome::Done;
        // Checked before any failure reporting, so a cancelled volume prompt gets an information
        // box and not an error.
        if (m_store.cancelled())
            return Outcome::Cancelled;
        // A missing archive fails silently; a file that could not be put in place is reported.
        if (QFileInfo(archive).isFile())
            reportOwnFailure();
        return Outcome::Failed;
    } catch (const BackupError &) {
        // An archive whose header or structure cannot be read is an archiver error too.
        BackupFileError();
        return Outcome::Failed;
    }
}

// The failure text is used only for Outcome::Failed; the other outcomes show fixed texts.
void TFBackup::reportRestore(Outcome outcome, const QString &failure)
{
    switch (outcome) {
    case Outcome::Done:
        m_context.dialogs.message(QStringLiteral("Back-up restaurado com sucesso."),
                                  QStringLiteral("Back-up Restaurado"),
                                  Dialogs::Kind::Information, this);
        break;
    case Outcome::Cancelled:
        // The operator stopped it at a volume: nothing is wrong with the archive.
        m_context.dialogs.message(
            QStringLiteral("Restauração cancelada.\nO banco de dados não foi alterado."),
            QStringLiteral("Restauração cancelada"), Dialogs::Kind::Information, this);
        break;
    case Outcome::Failed:
        m_context.dialogs.message(failure, QStringLiteral("A Restauração Falhou"),
                                  Dialogs::Kind::Error, this);
        break;
    }
}

void TFBackup::BtRestauraClick()
{
    setWorking(true);
    if (automatic()) {
        if (m_context.dialogs.question(
                QStringLiteral("Se optar por sim o Banco de Dados será restaurado conforme a "
                               "última versão do Back-up Automático.\nSe você tiver uma versão "
                               "de Back-up Manual mais recente, é aconselhável restaurá-la ao "
                               "invés do Automático."),
                QStringLiteral("Realizar Back-up automático?"), this))
            reportRestore(restoreFrom(m_store.automaticArchiveToRestore(m_context.programFolder)),
                          QStringLiteral("Não foi Possivel restaurar o Banco de dados "
                                         "automaticamente.\nTente de forma manual"));
    } else {
        const QString name =
            m_context.dialogs.openFile(QStringLiteral("Restaurando Back-up"), QDir::homePath(),
                                       QStringLiteral("Back-up(*.bck)"), this);
        if (!name.isEmpty())
            reportRestore(restoreFrom(name),
                          QStringLiteral("Não foi Possivel restaurar o Banco de dados.\nO "
                                         "arquivo de Back-up pode estar corrompido, ou o disco "
                                         "danificado.\nTente outro arquivo."));
    }
    // Runs on every path, including a declined question or an empty file choice, so the buttons
    // are always enabled again.
    setWorking(false);
}

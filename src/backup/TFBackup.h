#pragma once

#include "DatabaseArchive.h"
#include "TBackupFile.h"

#include <QDialog>

#include <memory>

struct AppContext;

namespace Ui
{
class TFBackup;
}

// "Back-up": saves every file of the data folder into one archive and restores such an
// archive over it, automatically (TB_Ridovid.bck beside the program) or to and from a file the
// operator chooses.
class TFBackup : public QDialog
{
    Q_OBJECT
public:
    explicit TFBackup(AppContext &context, QWidget *parent = nullptr);
    ~TFBackup() override;

    bool working() const { return m_working; }
    // How the store goes into the archive (a server's through a copy; tests choose).
    DatabaseArchive &archive() { return m_store; }

public slots:
    void BTBackupClick();
    void BtRestauraClick();

protected:
    bool event(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void reject() override;

private:
    class Prompter;

    void BackupFileProgress(int percent);
    void BackupFileError();
    void setWorking(bool on);
    bool automatic() const;
    enum class Outcome { Done, Cancelled, Failed };
    Outcome restoreFrom(const QString &archive);
    // The restore's closing box: success, cancelled at a volume, or `failure`.
    void reportRestore(Outcome outcome, const QString &failure);
    // An archive that could not be written for a reason of our own rather than the archiver's.
    void reportOwnFailure();

    std::unique_ptr<Ui::TFBackup> ui;
    AppContext &m_context;
    TBackupFile m_backupFile;
    DatabaseArchive m_store;
    std::unique_ptr<Prompter> m_prompter;
    bool m_working = false;
    // OnError fired during the running operation (its box already shown).
    bool m_archiverFailed = false;
};

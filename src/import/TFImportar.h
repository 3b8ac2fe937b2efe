#pragma once

#include <QDialog>

#include <memory>

struct AppContext;
struct ResumoTabela;
class QProgressBar;

namespace Ui
{
class TFImportar;
}

// "Importar dados do sistema anterior": the supervisor names the folder of an older
// installation's tables (or a .bck archive of it); each table gets a progress bar while its
// rows go in, and the window ends with the summary of rows read, imported and refused.
class TFImportar : public QDialog
{
    Q_OBJECT
public:
    explicit TFImportar(AppContext &context, QWidget *parent = nullptr);
    ~TFImportar() override;

    bool working() const { return m_working; }

    // The tables about to be read, a bar each; then their counts once the import ended.
    void mostraTabelas(const QList<ResumoTabela> &tabelas);
    void mostraResumo(const QList<ResumoTabela> &tabelas);

public slots:
    void btnImportarClick();
    void btnPastaClick();
    void btnArquivoClick();

protected:
    void closeEvent(QCloseEvent *e) override;
    void reject() override;

private:
    void setWorking(bool on);

    std::unique_ptr<Ui::TFImportar> ui;
    AppContext &m_context;
    QList<QProgressBar *> m_barras;
    bool m_working = false;
};

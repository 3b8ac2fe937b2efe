#pragma once

#include <QDialog>
#include <QImage>

#include <functional>
#include <memory>

struct AppContext;
class Table;
namespace Ui
{
class TF_LogoEmpresa;
}

// The company logo (logo.db, field Logo) printed on orders, quotes and receipts. The row
// also holds the main window's background-picture path.
class TF_LogoEmpresa : public QDialog
{
    Q_OBJECT
public:
    explicit TF_LogoEmpresa(AppContext &ctx, QWidget *parent = nullptr);
    ~TF_LogoEmpresa() override;

    Table *tabela() const { return m_logo.get(); }
    // The picture the image box shows (null when there is none).
    QImage imagem() const { return m_imagem; }

    // The file dialog's filter: bitmaps as ever, PNG and JPEG too.
    static QString filtroImagens();

    void btnInserirLogoClick();
    void btnGravarClick();
    void btnDeletarLogoClick();

protected:
    void done(int result) override;

private:
    bool executa(const std::function<void()> &acao);
    void mostraLogo();

    AppContext &m_ctx;
    std::unique_ptr<Ui::TF_LogoEmpresa> m_ui;
    std::unique_ptr<Table> m_logo;
    QImage m_imagem;
};

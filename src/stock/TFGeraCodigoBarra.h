#pragma once

#include <QDialog>

#include <memory>

struct AppContext;

namespace Ui
{
class TFGeraCodigoBarra;
}

// EAN-13 code generation and the label sheet. One instance lives for the whole run, so
// the last code generated stays available for printing.
class TFGeraCodigoBarra : public QDialog
{
    Q_OBJECT
public:
    explicit TFGeraCodigoBarra(AppContext &ctx, QWidget *parent = nullptr);
    ~TFGeraCodigoBarra() override;

public Q_SLOTS:
    void BtnGerarClick();
    void BtnLimparClick();
    void BtnImprimirClick();

protected:
    // Closing empties the number and the check digit.
    void done(int result) override;

private:
    void Edit1BarraGerarChange();
    void AtualizaVisibilidade();

    AppContext &m_ctx;
    std::unique_ptr<Ui::TFGeraCodigoBarra> ui;
};

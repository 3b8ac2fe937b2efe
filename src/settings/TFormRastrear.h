#pragma once

#include "BrowserView.h"

#include <QDialog>
#include <QUrl>

#include <memory>

struct AppContext;
namespace Ui
{
class TFormRastrear;
}

// "Rastreamento de Sedex, Encomenda PAC, AR etc.": the postal service's tracking page for a
// parcel code, in the browser below.
class TFormRastrear : public QDialog
{
    Q_OBJECT
public:
    // navegador: as in TF_GoMaps.
    explicit TFormRastrear(AppContext &ctx, QWidget *parent = nullptr,
                           const BrowserFactory &navegador = {});
    ~TFormRastrear() override;

    QUrl ultimoEndereco() const { return m_ultimo; }
    BrowserView *navegador() const { return m_navegador; }

    void BtnRastrearClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    AppContext &m_ctx;
    std::unique_ptr<Ui::TFormRastrear> m_ui;
    BrowserView *m_navegador;
    QUrl m_ultimo;
};

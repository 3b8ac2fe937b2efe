#pragma once

#include "BrowserView.h"

#include <QDialog>
#include <QUrl>

#include <memory>

struct AppContext;
namespace Ui
{
class TF_GoMaps;
}

// "Localizar Endereço": an address or a postal code on the online map service, shown in the
// browser that fills the lower part of the window.
class TF_GoMaps : public QDialog
{
    Q_OBJECT
public:
    // navegador: the view the page goes to; none: the program's browser
    // (EmbeddedBrowser::defaultFactory).
    explicit TF_GoMaps(AppContext &ctx, QWidget *parent = nullptr,
                       const BrowserFactory &navegador = {});
    ~TF_GoMaps() override;

    // The 27 state codes of the "Estado" list, and what it shows until one is chosen.
    static QStringList estados();
    static QString semEstado() { return QStringLiteral("UF"); }
    static QString avisoCampos()
    {
        return QStringLiteral("Preencha os campos acima para pesquisar! Cidade, UF e Rua");
    }

    // The last address built; empty before the first search.
    QUrl ultimoEndereco() const { return m_ultimo; }
    BrowserView *navegador() const { return m_navegador; }

    void BtnBuscarClick();
    void BtnBuscarCEPClick();

private:
    void abreUltimo();

    AppContext &m_ctx;
    std::unique_ptr<Ui::TF_GoMaps> m_ui;
    BrowserView *m_navegador;
    QUrl m_ultimo;
};

#pragma once

#include "MailLink.h"

#include <QDialog>

#include <memory>

struct AppContext;
class CepService;
class FormBinder;
class Query;
class Table;
class TableModel;
namespace Ui
{
class TFormCadastro;
}

// The customer registry: tab "Cadastro" with the row's fields, toolbar and name search, and
// tab "Listagem" with the period listing. Opens tbCliente on creation, in code order on the
// last row; closes it when the window closes.
class TFormCadastro : public QDialog
{
    Q_OBJECT
public:
    explicit TFormCadastro(AppContext &ctx, QWidget *parent = nullptr);
    ~TFormCadastro() override;

    Table *tabela() const { return m_tabela.get(); }
    Query *nomes() const { return m_nomes.get(); }
    CepService *cepService() const { return m_cep; }
    // What opens the e-mail link (the system's mail program by default).
    void setUrlOpener(UrlOpener opener) { m_abreUrl = std::move(opener); }

    void btnPrimeiroClick();
    void btnVoltarClick();
    void btnAvancarClick();
    void btnUltimoClick();
    void btnNovoClick();
    void btnGravarClick();
    void btnDeletarClick();
    void btnCancelarClick();
    void btnImprimirClick();
    void btnEmailClick();
    void LabelCodigoClick();
    void EditCEPExit();
    void EditLocalizarChange();
    void btnOKClick();
    void btnImprimirListaClick();
    void PageControl1Change();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    void entrouEmEdicao();
    void voltouANavegar(bool gravarHabilitado);
    void atualizaNavegacao();
    void rodaListaNomes(bool posicionar);
    void nomeAtualMudou();
    void escreveCampo(const QString &campo, const QString &valor);

    AppContext &m_ctx;
    std::unique_ptr<Ui::TFormCadastro> m_ui;
    std::unique_ptr<Table> m_tabela;
    std::unique_ptr<Query> m_nomes;
    FormBinder *m_binder = nullptr;
    TableModel *m_modeloNomes = nullptr;
    TableModel *m_modeloLista = nullptr;
    CepService *m_cep = nullptr;
    UrlOpener m_abreUrl;
    bool m_rodandoNomes = false;
    bool m_buscandoCep = false;
};

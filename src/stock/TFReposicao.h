#pragma once

#include "Money.h"
#include "Table.h"

#include <QDialog>

#include <memory>

struct AppContext;

namespace Ui
{
class TFReposicao;
}

// Stock arrivals ("Form Reposição"): an arrival stays open until finalized, which locks it and
// adds its quantity to the product; the arrivals of a period with their report; suppliers.
//
// Opening: construct, call abrir() with the first page (it opens the tables and returns false
// when the store refused, after showing its error), then run the window modally.
class TFReposicao : public QDialog
{
    Q_OBJECT
public:
    enum Pagina { PaginaReposicao = 0, PaginaRelatorio = 1, PaginaFornecedor = 2 };

    explicit TFReposicao(AppContext &ctx, QWidget *parent = nullptr);
    ~TFReposicao() override;

    bool abrir(int pagina = PaginaReposicao);

    Table &tbRepocisao() { return *TbRepocisao; }
    Table &fornecedores() { return *TFornecedor; }

    // Named operations of the window.
    bool filtro_produto();
    void Status_Rep();

public Q_SLOTS:
    void BtSalvarClick(); // finalize
    void BtNovaReposicaoClick();
    void BtCancelarClick();
    void BtExcluirClick();
    void LabelCodigoProdutoClick(); // also F3
    void BtOkClick();
    void BtImprimirClick();
    void BtNovoFornecedorClick();
    void BtSalvarFornecedorClick();
    void BtDeletarFornecedorClick();
    void BtCancelarFornecedorClick();
    void PageControl1Change();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    void done(int result) override;

private:
    void EditCodigoEnter();
    void ComboProdutoChange(const QString &nome, bool escolhido);
    void ComboProdutoDropDown();
    void EditLocalizarChange(const QString &text);
    void setBotoesReposicao(bool on);
    bool periodo(QDate &de, QDate &ate);

    // The arrival as it stood before a finalizing, every stored field with its value.
    struct Digitado {
        Table::State estado = Table::State::Browse;
        Table::Bookmark linha = -1;
        QList<QPair<QString, QVariant>> valores;
    };
    Digitado guardaDigitado() const;
    void devolveDigitado(const Digitado &d);

    AppContext &m_ctx;
    std::unique_ptr<Ui::TFReposicao> ui;
    std::unique_ptr<Table> TbRepocisao;
    std::unique_ptr<Table> TReposiFiltro;
    std::unique_ptr<Table> TabelaProduto;
    std::unique_ptr<Table> TabelaEntrada;
    std::unique_ptr<Table> TFornecedor;
    bool m_aberto = false;
};

#pragma once

#include <QDialog>

#include <functional>
#include <memory>

struct AppContext;
struct DadosRecibo;
class FormBinder;
class Money;
class QAction;
class QLineEdit;
class Table;
class TableModel;
struct NotaTextos;
struct ReciboTextos;
namespace Ui
{
class TForm1;
}

// Receipts (table cadastro) and promissory notes (Db_Nota): numbered, filled in with the
// amount written out in words, the issuer taken from the company data, stored, searched and
// printed through the layouts of TForm2.
class TForm1 : public QDialog
{
    Q_OBJECT
public:
    enum class Pagina { Recibo, Nota };

    explicit TForm1(AppContext &ctx, QWidget *parent = nullptr);
    ~TForm1() override;

    // Selects the page the caller opens; the customer search is enabled only when asked.
    void abrir(Pagina pagina, bool localizarCliente);
    // Starts a new receipt with a receivable's values, its amount written out in words.
    // False when the receipt could not be started (the reason was shown).
    bool preencherRecibo(const DadosRecibo &dados);

    Table *Trecibo() const { return m_recibo.get(); }
    Table *TBnota_promissoria() const { return m_nota.get(); }
    Table *TEmpresa() const { return m_empresa.get(); }

    // What the pages show, as the print buttons hand it to the layouts.
    ReciboTextos textosRecibo() const;
    NotaTextos textosNota() const;

    // Receipt page
    void BtnovoClick();
    void gravarClick();
    void btncancelarClick();
    void ApagarClick();
    void EmitenteImportExecute();
    void BtLocalizarClienteClick();
    void GroupReciboNumeroClick();
    void Edit1Change();
    void Edit3Change();
    void SpeedButton1Click();
    void via2Click();
    // Note page
    void Bt_notaClick();
    void bnota_GravarClick();
    void BtNota_cancelaClick();
    void Bt_notaApagaClick();
    void GroupNotaNumeroClick();
    void Edit2Change();
    void BmsXPButton7Click();

protected:
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct CamposValor;
    CamposValor camposRecibo();
    CamposValor camposNota();
    bool executa(const std::function<void()> &acao);
    void ligaRecibo();
    void ligaNota();
    void novoRegistro(Table &tabela);
    void gravar(Table &tabela);
    void apagar(Table &tabela);
    void procuraNumero(Table &tabela, const QString &pergunta, const QString &naoEncontrado);
    bool saidaValor(const CamposValor &c, bool silencioso);
    void escreveValor(const CamposValor &c, const Money &valor);
    bool aceitaValorPendente(bool silencioso = false);
    void atualizaBotoes();

    AppContext &m_ctx;
    std::unique_ptr<Ui::TForm1> m_ui;
    std::unique_ptr<Table> m_empresa;
    std::unique_ptr<Table> m_nota;
    std::unique_ptr<Table> m_recibo;
    FormBinder *m_binderRecibo = nullptr;
    FormBinder *m_binderNota = nullptr;
    TableModel *m_gradeNomes = nullptr;
    TableModel *m_gradeEmitentes = nullptr;
    TableModel *m_gradeNotas = nullptr;
    QAction *m_importar = nullptr;
    // The amount typed since it was last written out in words.
    bool m_valorReciboDigitado = false;
    bool m_valorNotaDigitado = false;
    bool m_escrevendoValor = false;
};

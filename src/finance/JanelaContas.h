#pragma once

#include "ContasFiltro.h"
#include "Money.h"

#include <QDate>
#include <QDialog>
#include <QHash>
#include <QList>

#include <array>
#include <functional>
#include <memory>
#include <optional>

struct AppContext;
struct PreviewOptions;
class FormBinder;
class KeyNavigation;
class MaskedEdit;
class PainelLembrete;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class Report;
class Table;
class TableModel;

// What the receivables window (Tfreceber) and the payables window (Tfpagar) share: one working
// table (tbreceber, tbpagar) with its binder, the toolbar and its button states, a new entry
// numbered from the view, cancel and delete, the keys (Insert, Page Up, Page Down, F2, F1,
// Enter and Esc on the first page), finding by code and by name, the incremental search, the
// filters with the prompt buffer they share, the total, the due-today reminder, the two pick
// lists and the list report. Each window lays out its controls, hands them over with liga(),
// and adds what is its own.
class JanelaContas : public QDialog
{
    Q_OBJECT
public:
    ~JanelaContas() override;

    Table *tabela() const { return m_tabela.get(); }
    PainelLembrete *lembrete() const { return m_c.lembrete; }
    // The total of the view, as the total bar shows it.
    Money total() const { return m_total; }
    // The one text every prompt of the window starts from.
    QString buffer() const { return m_buffer; }
    // Where the pick-list files lie: the folder of the program's own files.
    QString pastaDasListas() const;

    // Shared handlers, with their design names.
    void btnPrimeiroClick();
    void btnVoltarClick();
    void btnAvancarClick();
    void btnUltimoClick();
    void btncancelarClick();
    void Edit1Change();
    void focoExecute();
    void totalizarExecute();
    // Aviso then Aviso_Total: the reminder filtered and totalled again.
    void Aviso();

protected:
    // A pick list: its combo box, the "Salvar" button beside it and its file.
    struct ListaEscolha {
        QComboBox *combo = nullptr;
        QPushButton *salvar = nullptr;
        QString arquivo;
    };
    // The controls of the window's layout the shared behaviour works on.
    struct Controles {
        QTabWidget *paginas = nullptr;
        QWidget *cadastro = nullptr, *pesquisa = nullptr;
        QPushButton *primeiro = nullptr, *voltar = nullptr, *avancar = nullptr, *ultimo = nullptr;
        QPushButton *novo = nullptr, *gravar = nullptr, *cancelar = nullptr, *apagar = nullptr;
        QLineEdit *codigo = nullptr, *localizar = nullptr;
        QTableView *grade1 = nullptr, *grade2 = nullptr;
        // "De:" and "A:" of the first page's filter (MaskEdit3, MaskEdit5) and of the search
        // page's (MaskEdit1, MaskEdit2), with their labels that put today's date in.
        MaskedEdit *de1 = nullptr, *ate1 = nullptr, *de2 = nullptr, *ate2 = nullptr;
        QLabel *rotuloDe1 = nullptr, *rotuloAte1 = nullptr, *rotuloDe2 = nullptr,
               *rotuloAte2 = nullptr;
        // "Código"/"Documento" (Label2) and the name's label (Label11): find by clicking.
        QLabel *rotuloCodigo = nullptr, *rotuloNome = nullptr;
        QLabel *mostraLembrete = nullptr; // "M"
        QList<QLabel *> totais;           // Panel9, and Label23 in the payables
        PainelLembrete *lembrete = nullptr;
        // [0] beside bt_salvar, [1] beside BsalvarCredor.
        std::array<ListaEscolha, 2> listas;
    };
    // The texts that differ between the two windows.
    struct Textos {
        QString localizarCodigo, codigoNaoLocalizado, localizarNome;
        QString tituloLembrete;
    };

    // tabela in any spelling ("tbreceber"); the reminder opens on the same table.
    JanelaContas(AppContext &ctx, const QString &tabela, QWidget *parent);
    // Wires the shared behaviour; the window calls it once its layout is set up and its
    // controls bound.
    void liga(const Controles &c, const Textos &t);

    AppContext &ctx() const { return m_ctx; }
    FormBinder &binder() const { return *m_binder; }
    const Controles &controles() const { return m_c; }
    QDate hoje() const { return m_hoje; }
    KeyNavigation *teclas() const { return m_teclas; }

    // Runs one operator action under the window's error guard; true when it ran to its end.
    bool executa(const std::function<void()> &acao);
    void mensagem(const QString &texto);
    void erro(const QString &texto);
    bool pergunta(const QString &texto);

    // Sizes the grid's columns from its fields' widths and titles; money to the right.
    static void dimensiona(QTableView *grade);

    // New entry: the next code of the whole table (taken again where the entry is stored),
    // in byCodigo order unless the view is empty, issue and due dates today. False when the
    // pending row was refused.
    bool novaConta();
    // A required field left blank: the message, the focus on the control, true.
    bool faltando(const QString &campo, const QString &mensagem, QWidget *foco);
    // The question of the delete, then the delete; the reminder is refreshed either way.
    void apagarConta();
    void localizarCodigo();
    void localizarNome();
    // A click on the label runs the action (the clickable labels of the design).
    void aoClicar(QLabel *rotulo, std::function<void()> acao);
    // F1 in this control finds by code too.
    void localizaComF1(QWidget *controle);

    // Replaces the view's filter (a pending change is posted first); false when refused.
    bool filtra(const QList<FilterTerm> &termos);
    bool tiraFiltro();
    // The "De:"/"A:" pair: a range when both are filled in, none when not; nullopt when a date
    // filled in only in part was refused (the reason was shown).
    std::optional<std::optional<ContasFiltro::Periodo>> periodo(MaskedEdit *de, MaskedEdit *ate);
    // Open or settled entries within the pair's range.
    bool filtraSituacao(ContasFiltro::Situacao s, MaskedEdit *de, MaskedEdit *ate);
    // The range alone, when both dates are filled in.
    bool filtraPeriodo(MaskedEdit *de, MaskedEdit *ate);
    // The name filters of the search page: the buffer preset from the current row's
    // `preset` when not blank, the prompt, the answer in capitals, the search page's range.
    bool filtraPorNome(const QString &preset, const QString &pergunta, const QString &campo,
                       ContasFiltro::Situacao s, const QDate &limite);
    // "Todos": no filter, both search dates cleared, the total.
    void todos();

    // The window's key preview: Enter and Esc move the focus (first page only).
    void setKeyPreview(bool on);
    // Enter (Qt::Key_Return) or Esc in the control runs `acao` whether the key preview is on
    // or off; true when the key was taken, false to let the preview move the focus on.
    void naTecla(QWidget *controle, int tecla, std::function<bool()> acao);

    // Pick lists: whether "lista_saida.txt" is in the list folder (the switch), loading them
    // in the given order (a failure stops the rest), and saving one.
    bool listasLigadas() const;
    void escondeSalvar();
    void carregaListas(const QList<int> &ordem);
    void gravaLista(int i);
    // "Salvar" asks whether to keep the name: Yes adds the combo's text to its list.
    void perguntaIncluir(int i);

    // The list report over the view as it stands.
    virtual std::unique_ptr<Report> relatorio() = 0;
    virtual PreviewOptions opcoesRelatorio() const;
    void imprimir();

    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    void atualizaNavegacao();
    void estadoDeEdicao(bool editando);
    void poeHoje(QLineEdit *edit);

    AppContext &m_ctx;
    std::unique_ptr<Table> m_tabela;
    FormBinder *m_binder = nullptr;
    KeyNavigation *m_teclas = nullptr;
    Controles m_c;
    Textos m_t;
    QDate m_hoje;
    QString m_buffer;
    Money m_total;
    QHash<QObject *, std::function<void()>> m_cliques;
    QList<QObject *> m_f1;
    QHash<QPair<QObject *, int>, std::function<bool()>> m_naTecla;
    QStringList m_listasAvisadas; // files whose loading failed once already
};

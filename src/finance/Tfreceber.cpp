/*
 * Runs the accounts-receivable window over tbreceber on the same JanelaContas base. The
 * constructor binds the controls, builds the grids, hands the shared widgets to liga, and wires
 * the buttons and keys. Saving only posts the row, with no next-month copy. Two clickable labels
 * set or clear the receipt date, and a button opens the receipt page. The first-page radios record
 * their state label in m_estado only when the filter is accepted, and voltaAoEstado re-checks the
 * radio that label belongs to. eventFilter hides the cheque group while the reminder is shown and
 * moves the focus from MaskEdit3 to MaskEdit5.
 */
#include "Tfreceber.h"
#include "ui_Tfreceber.h"

#include "AppContext.h"
#include "Binders.h"
#include "ContasRelatorio.h"
#include "Fields.h"
#include "Formats.h"
#include "KeyNavigation.h"
#include "ListaNomes.h"
#include "PainelLembrete.h"
#include "ReciboDeConta.h"
#include "Report.h"
#include "Table.h"
#include "TableModel.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTimer>

namespace F = Fields::tbreceber;
using ContasFiltro::Situacao;

namespace
{

// Names shown whole in the side list and the reminder, which share the window with others.
constexpr int kNomeCurto = 20;

// Display mask shared by the amount edit and the value columns of both grids.
const QString kMascaraValor = QStringLiteral("###,##0.00");

// Binding options that turn typed text to upper case.
BindOptions maiusculas()
{
    return BindOptions().upper();
}

} // namespace

Tfreceber::Tfreceber(AppContext &ctx, QWidget *parent)
    : JanelaContas(ctx, QStringLiteral("tbreceber"), parent),
      m_ui(std::make_unique<Ui::Tfreceber>())
{
    m_ui->setupUi(this);
    m_ui->MaskEdit4->setStoredText(Formats::date(hoje()));
    m_ui->MaskEdit6->setStoredText(Formats::date(hoje()));

    // No index or initial filter is set here; the opening state is "Todas", applied by
    // rbTodasClick at the end of the constructor.
    Table *t = tabela();
    t->requireFields({F::Fantasia}, QStringLiteral("Preencha o nome da entrada!"));
    t->requireFields({F::Valordocumento}, QStringLiteral("Preencha o valor da entrada!"));

    FormBinder &b = binder();
    b.bind(m_ui->EditCod_Cliente, F::Codigo,
           BindOptions().upper().withDisplayMask(QStringLiteral("000000")));
    b.bind(m_ui->EditData_Emissao, F::DataEmissao);
    b.bind(m_ui->DBComNome, F::Fantasia, maiusculas());
    b.bind(m_ui->DBComCredor, F::Nome, maiusculas());
    b.bind(m_ui->EditData_Vencimento, F::DataVencimento);
    // DBEdit4 holds the receipt date, which Label37Click sets to today and Label1Click can clear.
    b.bind(m_ui->DBEdit4, F::DataPagamento);
    b.bind(m_ui->EditValor_Titulo, F::Valordocumento, BindOptions().withDisplayMask(kMascaraValor));
    // Emitente is also the field BtFormasPagamentoClick searches, prompted as a payment-form name.
    b.bind(m_ui->DBEdit1, F::Emitente);
    b.bind(m_ui->EditCodBanco, F::CodBanco, maiusculas());
    b.bind(m_ui->EditCodAgencia, F::CodAgencia, maiusculas());
    b.bind(m_ui->EditNConta, F::NConta, maiusculas());
    b.bind(m_ui->EditNTituloBanco, F::NTituloBanco, maiusculas());
    b.bind(m_ui->EditPrazoProt, F::PrazoProt);
    b.bind(m_ui->MemoIntrucao, F::Intrucao);
    montaGrades();

    Controles c;
    c.paginas = m_ui->PageControl1;
    c.cadastro = m_ui->TabSheet1;
    c.pesquisa = m_ui->TabSheet2;
    c.primeiro = m_ui->btnPrimeiro;
    c.voltar = m_ui->btnVoltar;
    c.avancar = m_ui->btnAvancar;
    c.ultimo = m_ui->btnUltimo;
    c.novo = m_ui->btnnovo;
    c.gravar = m_ui->btngravar;
    c.cancelar = m_ui->btncancelar;
    c.apagar = m_ui->Apagar;
    c.codigo = m_ui->EditCod_Cliente;
    c.localizar = m_ui->Edit1;
    c.grade1 = m_ui->DBGrid1;
    c.grade2 = m_ui->DBGrid2;
    c.de1 = m_ui->MaskEdit3;
    c.ate1 = m_ui->MaskEdit5;
    c.de2 = m_ui->MaskEdit1;
    c.ate2 = m_ui->MaskEdit2;
    c.rotuloDe1 = m_ui->LDeMaskEdit3;
    c.rotuloAte1 = m_ui->LAMaskEdit5;
    c.rotuloDe2 = m_ui->LDeMaskEdit1;
    c.rotuloAte2 = m_ui->LAMaskEdit2;
    c.rotuloCodigo = m_ui->Label2;
    c.rotuloNome = m_ui->Label11;
    c.mostraLembrete = m_ui->Label9;
    c.totais = {m_ui->Panel9};
    c.lembrete = m_ui->Paviso;
    // Lists 0 and 1 are the indexes used by the save buttons; FormActivate loads list 1 before
    // list 0.
    c.listas[0] = {m_ui->DBComNome, m_ui->bt_salvar, QStringLiteral("lista_receber.txt")};
    c.listas[1] = {m_ui->DBComCredor, m_ui->BsalvarCredor, QStringLiteral("receber_credor.txt")};
    Textos textos;
    textos.localizarCodigo = QStringLiteral("Localizar Código");
    textos.codigoNaoLocalizado = QStringLiteral("Código não localizado !!!");
    textos.localizarNome = QStringLiteral("Localizar Entrada");
    textos.tituloLembrete = QStringLiteral("Contas à Receber Hoje");
    liga(c, textos);
    localizaComF1(m_ui->DBGrid2);

    connect(m_ui->btnnovo, &QPushButton::clicked, this, &Tfreceber::btnnovoClick);
    connect(m_ui->btngravar, &QPushButton::clicked, this, &Tfreceber::btngravarClick);
    connect(m_ui->Apagar, &QPushButton::clicked, this, &Tfreceber::ApagarClick);
    connect(m_ui->Recibo, &QPushButton::clicked, this, &Tfreceber::ReciboClick);
    connect(m_ui->localizar, &QPushButton::clicked, this, &Tfreceber::localizarClick);
    connect(m_ui->rbNaoPaga, &QRadioButton::clicked, this, &Tfreceber::rbNaoPagaClick);
    connect(m_ui->rbPaga, &QRadioButton::clicked, this, &Tfreceber::rbPagaClick);
    connect(m_ui->rbTodas, &QRadioButton::clicked, this, &Tfreceber::rbTodasClick);
    connect(m_ui->BtPago, &QPushButton::clicked, this, &Tfreceber::BtPagoClick);
    connect(m_ui->BtNaoPago, &QPushButton::clicked, this, &Tfreceber::BtNaoPagoClick);
    connect(m_ui->BtEntradaGeral, &QPushButton::clicked, this, &Tfreceber::BtEntradaGeralClick);
    connect(m_ui->BtEntradaPago, &QPushButton::clicked, this, &Tfreceber::BtEntradaPagoClick);
    connect(m_ui->BtEntradaNaoPago, &QPushButton::clicked, this, &Tfreceber::BtEntradaNaoPagoClick);
    connect(m_ui->BtFormasPagamento, &QPushButton::clicked, this,
            &Tfreceber::BtFormasPagamentoClick);
    connect(m_ui->BtTodos, &QPushButton::clicked, this, &Tfreceber::BtTodosClick);
    connect(m_ui->BtImprimir, &QPushButton::clicked, this, &Tfreceber::BtImprimirClick);
    connect(m_ui->bt_salvar, &QPushButton::clicked, this, &Tfreceber::bt_salvarClick);
    connect(m_ui->BsalvarCredor, &QPushButton::clicked, this, &Tfreceber::BsalvarCredorClick);
    connect(m_ui->PageControl1, &QTabWidget::currentChanged, this, &Tfreceber::PageControl1Change);
    // Label37 marks the entry as received today; Label1 asks before clearing that date.
    aoClicar(m_ui->Label37, [this] { Label37Click(); });
    aoClicar(m_ui->Label1, [this] { Label1Click(); });

    // "A:" of the first page: Enter filters on the range, Esc goes back to "De:", every key
    // hides the state labels; leaving "De:" goes on to "A:".
    naTecla(m_ui->MaskEdit5, Qt::Key_Return, [this] {
        MaskEdit5Enter();
        return false;
    });
    naTecla(m_ui->MaskEdit5, Qt::Key_Escape, [this] {
        m_ui->MaskEdit3->setFocus(Qt::BacktabFocusReason);
        return true;
    });
    // MaskEdit5 is watched so that each key hides the state labels, and MaskEdit3 so the window
    // can tell when the operator leaves it.
    m_ui->MaskEdit5->installEventFilter(this);
    m_ui->MaskEdit3->installEventFilter(this);
    // The search page's dates.
    naTecla(m_ui->MaskEdit1, Qt::Key_Return, [this] {
        m_ui->MaskEdit2->setFocus(Qt::TabFocusReason);
        return true;
    });
    naTecla(m_ui->MaskEdit2, Qt::Key_Return, [this] {
        MaskEdit2Enter();
        return true;
    });
    naTecla(m_ui->MaskEdit2, Qt::Key_Escape, [this] {
        m_ui->MaskEdit1->setFocus(Qt::BacktabFocusReason);
        return true;
    });

    // The reminder lies over the cheque group: while it is up, the group's boxes are not
    // reached by the keyboard either.
    m_ui->Paviso->installEventFilter(this);
    // The initial visibility is set here directly, because eventFilter reacts only to later show
    // and hide events of the panel.
    m_ui->GroupBox2->setVisible(m_ui->Paviso->isHidden());

    // Opening: the reminder, then "Todas".
    Aviso();
    // Removes any filter and records L_todas, so voltaAoEstado checks rbTodas.
    rbTodasClick();
}

Tfreceber::~Tfreceber() = default;

// Grid 1 shows entry name, name and value, and grid 2 the full search listing; both models are
// parented to the window and report errors through a dialog.
void Tfreceber::montaGrades()
{
    auto erro = [this](const QString &m) { ctx().dialogs.error(m, this); };
    m_grade1 =
        new TableModel(tabela(),
                       {GridColumn(F::Fantasia, QStringLiteral("Nome")).showing(kNomeCurto),
                        GridColumn(F::Nome, QStringLiteral("Nome")).showing(kNomeCurto),
                        GridColumn(F::Valordocumento, QStringLiteral("Valor"), kMascaraValor)},
                       this);
    m_grade2 =
        new TableModel(tabela(),
                       {GridColumn(F::DataEmissao, QStringLiteral("Data Emissão")),
                        GridColumn(F::DataVencimento, QStringLiteral("Data Vencimento")),
                        GridColumn(F::Fantasia, QStringLiteral("Nome da Entrada")),
                        GridColumn(F::Nome, QStringLiteral("Nome")),
                        GridColumn(F::DataPagamento, QStringLiteral("Data Recebimento")),
                        GridColumn(F::Valordocumento, QStringLiteral("Valor"), kMascaraValor)},
                       this);
    for (auto [modelo, grade] : {std::pair{m_grade1, m_ui->DBGrid1}, {m_grade2, m_ui->DBGrid2}}) {
        modelo->setErrorHandler(erro);
        modelo->attachView(grade);
        dimensiona(grade);
    }
}

// Puts the window on the registration page, with the new button shown and the amount and receipt
// button enabled.
void Tfreceber::abrir()
{
    m_ui->PageControl1->setCurrentWidget(m_ui->TabSheet1);
    m_ui->btnnovo->setVisible(true);
    m_ui->EditValor_Titulo->setEnabled(true);
    m_ui->Recibo->setEnabled(true);
}

// ---- toolbar ---------------------------------------------------------------------------

void Tfreceber::btnnovoClick()
{
    // No filter is removed before novaConta, so the filter in force stays.
    if (novaConta())
        m_ui->DBComNome->setFocus(Qt::OtherFocusReason);
}

// Saves an entry being edited: the two required fields are checked with faltando, and the row is
// posted through executa. Only a successful post refreshes the reminder and shows the saved
// message; totals are not recomputed here.
void Tfreceber::btngravarClick()
{
    // Leaving the control being typed hands its value to the row.
    m_ui->DBComNome->setFocus(Qt::OtherFocusReason);
    if (!tabela()->isEditing())
        return;
    if (faltando(F::Fantasia, QStringLiteral("Preencha o nome da entrada!"), m_ui->DBComNome) ||
        faltando(F::Valordocumento, QStringLiteral("Preencha o valor da entrada!"),
                 m_ui->EditValor_Titulo))
        return;
    if (!executa([this] { tabela()->post(); }))
        return;
    Aviso();
    mensagem(QStringLiteral("Despesa Salva com sucesso!"));
}

void Tfreceber::ApagarClick()
{
    apagarConta();
}

void Tfreceber::ReciboClick()
{
    // The receipt page as the main window prepares it, the customer search off; nothing of
    // the entry is handed over.
    abrirReciboDeConta(ctx(), this, DadosRecibo());
}

// Changing page triggers PageControl1Change, which lists all entries.
void Tfreceber::localizarClick()
{
    m_ui->PageControl1->setCurrentWidget(m_ui->TabSheet2);
}

// Puts the row in edit and sets today as the receipt date, leaving the post to Gravar or to the
// "No" branch of Label1Click.
void Tfreceber::Label37Click()
{
    executa([this] {
        tabela()->edit();
        tabela()->setValue(F::DataPagamento, hoje());
    });
}

// "Yes" clears the receipt date and leaves the row in edit. "No" posts the row as it stands, which
// stores a date set earlier by Label37Click.
void Tfreceber::Label1Click()
{
    if (pergunta(QStringLiteral("Deseja limpar a data de recebimento? "))) {
        executa([this] {
            tabela()->edit();
            tabela()->setValue(F::DataPagamento, QVariant());
        });
    } else {
        executa([this] { tabela()->post(); });
    }
}

// ---- filters of the first page ---------------------------------------------------------

void Tfreceber::mostraEstado(QWidget *rotulo)
{
    for (QWidget *l : {m_ui->L_Npaga, m_ui->L_pagas, m_ui->L_todas})
        l->setVisible(l == rotulo);
    m_estado = rotulo;
}

// If m_estado is none of the three labels, all three radios end up unchecked.
void Tfreceber::voltaAoEstado()
{
    // A refused filter leaves the one in force, and its radio button, as they were.
    showChecked(m_ui->rbNaoPaga, m_estado == m_ui->L_Npaga);
    showChecked(m_ui->rbPaga, m_estado == m_ui->L_pagas);
    showChecked(m_ui->rbTodas, m_estado == m_ui->L_todas);
}

// Unlike the search-page buttons, the first-page radios do not recompute totals.
void Tfreceber::rbNaoPagaClick()
{
    if (filtraSituacao(Situacao::Abertas, m_ui->MaskEdit3, m_ui->MaskEdit5))
        mostraEstado(m_ui->L_Npaga);
    voltaAoEstado();
}

void Tfreceber::rbPagaClick()
{
    if (filtraSituacao(Situacao::Pagas, m_ui->MaskEdit3, m_ui->MaskEdit5))
        mostraEstado(m_ui->L_pagas);
    voltaAoEstado();
}

// The range edits are cleared only when removing the filter succeeded.
void Tfreceber::rbTodasClick()
{
    if (tiraFiltro()) {
        m_ui->MaskEdit3->setStoredText(QString());
        m_ui->MaskEdit5->setStoredText(QString());
        mostraEstado(m_ui->L_todas);
    }
    voltaAoEstado();
}

// Hides all three labels and filters on the range without touching m_estado. A later refused radio
// filter therefore restores the radio of the last accepted one.
void Tfreceber::MaskEdit5Enter()
{
    for (QWidget *l : {m_ui->L_Npaga, m_ui->L_pagas, m_ui->L_todas})
        l->hide();
    filtraPeriodo(m_ui->MaskEdit3, m_ui->MaskEdit5);
}

// ---- search page -----------------------------------------------------------------------

void Tfreceber::BtPagoClick()
{
    // Totals are recomputed only after an accepted filter.
    if (filtraSituacao(Situacao::Pagas, m_ui->MaskEdit1, m_ui->MaskEdit2))
        totalizarExecute();
}

void Tfreceber::BtNaoPagoClick()
{
    if (filtraSituacao(Situacao::Abertas, m_ui->MaskEdit1, m_ui->MaskEdit2))
        totalizarExecute();
}

void Tfreceber::BtEntradaGeralClick()
{
    if (filtraPorNome(F::Fantasia, QStringLiteral("Entre com o nome do cliente"), F::Fantasia,
                      Situacao::Todas, ContasFiltro::Limite1900))
        totalizarExecute();
}

void Tfreceber::BtEntradaPagoClick()
{
    if (filtraPorNome(F::Fantasia, QStringLiteral("Entre com o nome do cliente"), F::Fantasia,
                      Situacao::Pagas, ContasFiltro::Limite1900))
        totalizarExecute();
}

void Tfreceber::BtEntradaNaoPagoClick()
{
    if (filtraPorNome(F::Fantasia, QStringLiteral("Entre com o nome do cliente"), F::Fantasia,
                      Situacao::Abertas, ContasFiltro::Limite1900))
        totalizarExecute();
}

// Searches Emitente by the typed name across all situations, with the Limite1900 limit that every
// name search here uses.
void Tfreceber::BtFormasPagamentoClick()
{
    if (filtraPorNome(F::Emitente, QStringLiteral("Forma de Pagamento Nome?"), F::Emitente,
                      Situacao::Todas, ContasFiltro::Limite1900))
        totalizarExecute();
}

void Tfreceber::BtTodosClick()
{
    todos();
}

void Tfreceber::BtImprimirClick()
{
    imprimir();
}

void Tfreceber::MaskEdit2Enter()
{
    if (filtraPeriodo(m_ui->MaskEdit1, m_ui->MaskEdit2))
        totalizarExecute();
}

// The incoming-entries report is built from the table as it stands.
std::unique_ptr<Report> Tfreceber::relatorio()
{
    return ContasRelatorio::entradas(*tabela());
}

// ---- pages, pick lists, window ---------------------------------------------------------

void Tfreceber::PageControl1Change()
{
    if (m_ui->PageControl1->currentWidget() == m_ui->TabSheet2) {
        setKeyPreview(false);
        BtTodosClick();
    } else {
        setKeyPreview(true);
        showChecked(m_ui->rbTodas, true);
        rbTodasClick();
    }
}

// The button is disabled, and a name already present is reported, before the list link is checked;
// gravaLista runs only when the lists are linked.
void Tfreceber::bt_salvarClick()
{
    m_ui->bt_salvar->setEnabled(false);
    if (ListaNomes::escolhido(m_ui->DBComNome)) {
        mensagem(QStringLiteral("Entrada já está incluso na lista!"));
        return;
    }
    perguntaIncluir(0);
    if (listasLigadas())
        gravaLista(0);
}

// Disables both save buttons, then follows the same steps as bt_salvarClick for list 1.
void Tfreceber::BsalvarCredorClick()
{
    m_ui->bt_salvar->setEnabled(false);
    m_ui->BsalvarCredor->setEnabled(false);
    if (ListaNomes::escolhido(m_ui->DBComCredor)) {
        mensagem(QStringLiteral("Esse credor já está incluso na lista!"));
        return;
    }
    perguntaIncluir(1);
    if (listasLigadas())
        gravaLista(1);
}

// Without linked lists, the save buttons are hidden and both combos are loaded with an empty list;
// otherwise list 1 loads before list 0.
void Tfreceber::FormActivate()
{
    if (!listasLigadas()) {
        escondeSalvar();
        ListaNomes::carregar(m_ui->DBComNome, {});
        ListaNomes::carregar(m_ui->DBComCredor, {});
        return;
    }
    carregaListas({1, 0});
}

// Window activation reloads the pick lists before the base class handles the event.
bool Tfreceber::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return JanelaContas::event(event);
}

bool Tfreceber::eventFilter(QObject *watched, QEvent *event)
{
    // The cheque group always takes the opposite visibility of the reminder: HideToParent on
    // Paviso shows GroupBox2, and ShowToParent hides it.
    if (watched == m_ui->Paviso &&
        (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
        m_ui->GroupBox2->setVisible(event->type() == QEvent::HideToParent);
    if (watched == m_ui->MaskEdit5 && event->type() == QEvent::KeyPress) {
        for (QWidget *l : {m_ui->L_Npaga, m_ui->L_pagas, m_ui->L_todas})
            l->hide();
    }
    // Only when the operator moves the focus out of MaskEdit3 is the jump to MaskEdit5 queued; the
    // zero-delay timer runs after that focus change completes.
    if (watched == m_ui->MaskEdit3 && KeyNavigation::operatorLeft(event)) {
        // After the focus change the operator made, not inside it.
        QTimer::singleShot(0, m_ui->MaskEdit5, [this] {
            // Skipped when the focus has already landed on MaskEdit5.
            if (focusWidget() != m_ui->MaskEdit5)
                m_ui->MaskEdit5->setFocus(Qt::TabFocusReason);
        });
    }
    return JanelaContas::eventFilter(watched, event);
}

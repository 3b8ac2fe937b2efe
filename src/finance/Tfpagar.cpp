/*
 * Runs the accounts-payable window over the table tbpagar, built on JanelaContas. The constructor
 * opens the table already filtered to open bills, binds each form control to a field, builds the
 * two grids, hands the shared widgets to liga, and wires the signals and keys. Saving goes through
 * gravar; for a bill with a payment date it offers AddMesSeguinte, which stores a copy due a month
 * later inside a transaction. The first-page radio buttons apply a filter, and only when the
 * filter is accepted do they move the state label and m_radio; voltaAoEstado then re-checks the
 * radio of the filter in force. m_semRegrasDePagina lets SpeedButton7Click change page without
 * PageControl1Change applying its own filter.
 */
#include "Tfpagar.h"
#include "ui_Tfpagar.h"

#include "AppContext.h"
#include "Binders.h"
#include "ContasRelatorio.h"
#include "Database.h"
#include "Fields.h"
#include "Formats.h"
#include "ListaNomes.h"
#include "PainelLembrete.h"
#include "Report.h"
#include "StoreError.h"
#include "Table.h"
#include "TableModel.h"

#include <QKeyEvent>

namespace F = Fields::tbpagar;
using ContasFiltro::Situacao;

namespace
{

// Names shown whole in the side list and the reminder, which share the window with others.
constexpr int kNomeCurto = 20;

// Display mask shared by the amount edit and the value column of the search grid, so both show an
// amount the same way.
const QString kMascaraValor = QStringLiteral("###,##0.00");

// Binding options that turn typed text to upper case; used for the names and the bank fields.
BindOptions maiusculas()
{
    return BindOptions().upper();
}

} // namespace

Tfpagar::Tfpagar(AppContext &ctx, QWidget *parent)
    : JanelaContas(ctx, QStringLiteral("tbpagar"), parent), m_ui(std::make_unique<Ui::Tfpagar>())
{
    m_ui->setupUi(this);
    // atrazadas is the cutoff date read by rbVencidasClick and BtVencidasClick, so the overdue
    // filters compare against today's date until the operator edits it.
    for (MaskedEdit *d : {m_ui->atrazadas, m_ui->MaskEdit4, m_ui->MaskEdit6})
        d->setStoredText(Formats::date(hoje()));

    Table *t = tabela();
    // Required-field rules on the table itself, with the same messages that gravar uses in its own
    // faltando checks before posting.
    t->requireFields({F::Valordocumento}, QStringLiteral("Valor da saída em branco. Preencha!"));
    t->requireFields({F::Fantasia}, QStringLiteral("Preencha o Nome da Saída!"));
    // Rows are ordered by due date at first; rbVencimentoClick sets this index again, while
    // rbSaidaNomeClick and AddMesSeguinte replace it.
    t->setIndexName(QStringLiteral("Bydataven"));
    // "Não Paga" from the start: the rows are read once, already filtered.
    t->setFilter(ContasFiltro::situacao(Situacao::Abertas, ContasFiltro::Limite1990));
    t->setFiltered(true);

    // Each bind ties a control to a tbpagar field; the code is shown through a six-digit mask and
    // typed in upper case.
    FormBinder &b = binder();
    b.bind(m_ui->EditCod_Cliente, F::Codigo,
           BindOptions().upper().withDisplayMask(QStringLiteral("000000")));
    b.bind(m_ui->EditData_Emissao, F::DataEmissao);
    b.bind(m_ui->SaidaNome, F::Nome, maiusculas());
    b.bind(m_ui->Combo_Credor, F::Fantasia, maiusculas());
    b.bind(m_ui->EditData_Vencimento, F::DataVencimento);
    b.bind(m_ui->DBEdit3, F::Valordocumento, BindOptions().withDisplayMask(kMascaraValor));
    // DBText1 shows the payment date, and PgNaoPg hides it whenever the current row is not paid.
    b.bind(m_ui->DBText1, F::DataPagamento);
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
    c.apagar = m_ui->Bt_deletar;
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
    c.mostraLembrete = m_ui->Label7;
    c.totais = {m_ui->Panel9, m_ui->Label23};
    c.lembrete = m_ui->Paviso;
    // Index 0 and 1 of listas are the numbers that bt_salvarClick, BsalvarCredorClick and
    // FormActivate pass to perguntaIncluir, gravaLista and carregaListas.
    c.listas[0] = {m_ui->SaidaNome, m_ui->bt_salvar, QStringLiteral("lista_saida.txt")};
    c.listas[1] = {m_ui->Combo_Credor, m_ui->BsalvarCredor, QStringLiteral("lista_credor.txt")};
    Textos textos;
    textos.localizarCodigo = QStringLiteral("Localizar Documento");
    textos.codigoNaoLocalizado = QStringLiteral("Documento não localizado !!!");
    textos.localizarNome = QStringLiteral("Localizar Saída");
    textos.tituloLembrete = QStringLiteral("Contas à vencer Hoje");
    m_ui->Paviso->setMostraSozinho(true);
    liga(c, textos);

    // The count follows every cursor move and every reload, and the paid status follows every
    // cursor move; a change to the payment date alone also refreshes the status, even while the
    // row is still being edited.
    connect(t, &DataSet::afterScroll, this, &Tfpagar::atualizaContagem);
    connect(t, &DataSet::rowsReset, this, &Tfpagar::atualizaContagem);
    connect(t, &DataSet::afterScroll, this, &Tfpagar::PgNaoPg);
    connect(t, &Table::fieldChanged, this, [this](const QString &campo) {
        if (campo == F::DataPagamento)
            PgNaoPg();
    });
    // Typing in the exit name re-runs PgNaoPg, which only reads the table, so the status keeps
    // matching the row being edited.
    connect(m_ui->SaidaNome, &QComboBox::editTextChanged, this, &Tfpagar::PgNaoPg);
    // After every post: the record count and the total.
    connect(t, &Table::afterPost, this, [this] {
        atualizaContagem();
        totalizarExecute();
    });
    // The lists are read again whenever the table enters or leaves an edit.
    connect(t, &Table::stateChanged, this, &Tfpagar::FormActivate);

    connect(m_ui->btnnovo, &QPushButton::clicked, this, &Tfpagar::btnnovoClick);
    connect(m_ui->btngravar, &QPushButton::clicked, this, &Tfpagar::btngravarClick);
    connect(m_ui->Bt_deletar, &QPushButton::clicked, this, &Tfpagar::Bt_deletarClick);
    connect(m_ui->SpeedButton13, &QPushButton::clicked, this, &Tfpagar::SpeedButton13Click);
    connect(m_ui->SpeedButton7, &QPushButton::clicked, this, &Tfpagar::SpeedButton7Click);
    connect(m_ui->calendario, &QPushButton::clicked, this, &Tfpagar::calendarioClick);
    connect(m_ui->rbNaoPaga, &QRadioButton::clicked, this, &Tfpagar::rbNaoPagaClick);
    connect(m_ui->rbPaga, &QRadioButton::clicked, this, &Tfpagar::rbPagaClick);
    connect(m_ui->rbTodas, &QRadioButton::clicked, this, &Tfpagar::rbTodasClick);
    connect(m_ui->rbVencidas, &QRadioButton::clicked, this, &Tfpagar::rbVencidasClick);
    connect(m_ui->rbMesAtual, &QRadioButton::clicked, this, &Tfpagar::rbMesAtualClick);
    connect(m_ui->Button1, &QPushButton::clicked, this, &Tfpagar::Button1Click);
    connect(m_ui->BtPago, &QPushButton::clicked, this, &Tfpagar::BtPagoClick);
    connect(m_ui->BtNaoPago, &QPushButton::clicked, this, &Tfpagar::BtNaoPagoClick);
    connect(m_ui->BtContasGeral, &QPushButton::clicked, this, &Tfpagar::BtContasGeralClick);
    connect(m_ui->BtContasPaga, &QPushButton::clicked, this, &Tfpagar::BtContasPagaClick);
    connect(m_ui->BtContasNaoPaga, &QPushButton::clicked, this, &Tfpagar::BtContasNaoPagaClick);
    connect(m_ui->BtCredorGeral, &QPushButton::clicked, this, &Tfpagar::BtCredorGeralClick);
    connect(m_ui->BtVencidas, &QPushButton::clicked, this, &Tfpagar::BtVencidasClick);
    connect(m_ui->BtTodos, &QPushButton::clicked, this, &Tfpagar::BtTodosClick);
    connect(m_ui->BtImprimir, &QPushButton::clicked, this, &Tfpagar::BtImprimirClick);
    connect(m_ui->rbVencimento, &QRadioButton::clicked, this, &Tfpagar::rbVencimentoClick);
    connect(m_ui->rbSaidaNome, &QRadioButton::clicked, this, &Tfpagar::rbSaidaNomeClick);
    connect(m_ui->bt_salvar, &QPushButton::clicked, this, &Tfpagar::bt_salvarClick);
    connect(m_ui->BsalvarCredor, &QPushButton::clicked, this, &Tfpagar::BsalvarCredorClick);
    connect(m_ui->PageControl1, &QTabWidget::currentChanged, this, &Tfpagar::PageControl1Change);
    // Label17 works as the close control of the calendar panel.
    aoClicar(m_ui->Label17, [this] { Label17Click(); });

    // "A:" of the first page: Enter gives the range as "O&k" does (without the focus jump),
    // Esc goes back to "De:", every key sets the state labels as "O&k" does.
    naTecla(m_ui->MaskEdit5, Qt::Key_Return, [this] {
        estadoDoPeriodo();
        filtraPeriodo(m_ui->MaskEdit3, m_ui->MaskEdit5);
        return false;
    });
    naTecla(m_ui->MaskEdit5, Qt::Key_Escape, [this] {
        m_ui->MaskEdit3->setFocus(Qt::BacktabFocusReason);
        return true;
    });
    // With the filter installed, eventFilter sees every key press in MaskEdit5 and answers each
    // one with estadoDoPeriodo.
    m_ui->MaskEdit5->installEventFilter(this);
    // On the search page, Enter in MaskEdit1 moves on to MaskEdit2, and Enter there applies the
    // range through MaskEdit2Enter.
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

    // Opening: the reminder, then "Não Paga" (in force since the table opened).
    Aviso();
    // mostraEstado records rbNaoPaga as m_radio before voltaAoEstado runs, so the checked radio
    // matches the filter set when the table was opened.
    mostraEstado(m_ui->Label10, m_ui->rbNaoPaga);
    voltaAoEstado();
    // The opening filter was set before any of the signals above were connected, so totals, count
    // and status are filled in here explicitly.
    totalizarExecute();
    atualizaContagem();
    PgNaoPg();
}

Tfpagar::~Tfpagar() = default;

// Builds two TableModels over the same table: grid 1 is the short list of creditor and reference,
// and grid 2 is the full search listing with dates and value. Both are parented to the window, so
// m_grade1 and m_grade2 do not own them.
void Tfpagar::montaGrades()
{
    auto erro = [this](const QString &m) { ctx().dialogs.error(m, this); };
    m_grade1 = new TableModel(tabela(),
                              {GridColumn(F::Nome, QStringLiteral("Nome(Credor)")).showing(kNomeCurto),
                               GridColumn(F::Fantasia, QStringLiteral("Referente")).showing(kNomeCurto)},
                              this);
    m_grade2 =
        new TableModel(tabela(),
                       {GridColumn(F::DataEmissao, QStringLiteral("Data Emissão")),
                        GridColumn(F::DataVencimento, QStringLiteral("Data Vencimento")),
                        GridColumn(F::Fantasia, QStringLiteral("Saída Nome")),
                        GridColumn(F::Nome, QStringLiteral("Credor")),
                        GridColumn(F::DataPagamento, QStringLiteral("Data Pagamento")),
                        GridColumn(F::Valordocumento, QStringLiteral("Valor"), kMascaraValor)},
                       this);
    // Each model/view pair gets the same treatment: errors go to a dialog, the model is attached
    // to its view, and the grid is then sized.
    for (auto [modelo, grade] : {std::pair{m_grade1, m_ui->DBGrid1}, {m_grade2, m_ui->DBGrid2}}) {
        modelo->setErrorHandler(erro);
        modelo->attachView(grade);
        dimensiona(grade);
    }
}

void Tfpagar::abrir()
{
    m_ui->PageControl1->setCurrentWidget(m_ui->TabSheet1);
    m_ui->btnnovo->setVisible(true);
    m_ui->DBEdit3->setEnabled(true);
}

// Runs on scroll, reset and post, so the shown count follows filter changes and new rows.
void Tfpagar::atualizaContagem()
{
    m_ui->TotalRegistros->setText(QString::number(tabela()->recordCount()));
}

// ---- toolbar ---------------------------------------------------------------------------

void Tfpagar::btnnovoClick()
{
    // All bills shown first (Insert keeps the filter).
    if (tiraFiltro() && novaConta())
        m_ui->SaidaNome->setFocus(Qt::OtherFocusReason);
}

void Tfpagar::btngravarClick()
{
    gravar();
}

// Saves the row being edited and returns true only after a successful post. It returns false when
// the table is not editing, when a required field is blank, or when the post fails. A paid bill
// then gets the next-month offer; an unpaid one refreshes the lembrete panel and the reminder.
bool Tfpagar::gravar()
{
    // Leaving the control being typed hands its value to the row.
    m_ui->EditData_Emissao->setFocus(Qt::OtherFocusReason);
    Table &t = *tabela();
    // Nothing to save while the table is browsing, so pressing Gravar a second time does nothing.
    if (!t.isEditing())
        return false;
    if (faltando(F::Valordocumento, QStringLiteral("Valor da saída em branco. Preencha!"),
                 m_ui->DBEdit3) ||
        faltando(F::Fantasia, QStringLiteral("Preencha o Nome da Saída!"), m_ui->SaidaNome))
        return false;
    // These values are taken before post because AddMesSeguinte later moves the cursor and inserts
    // a row. The copy gets name, creditor, amount and due date, but never the payment date.
    const Lembrados conta{t.value(F::Fantasia), t.value(F::Nome), t.value(F::Valordocumento),
                          t.value(F::DataVencimento).toDate()};
    // The paid state is also read before post; it chooses between the repeat offer and the plain
    // reminder refresh.
    const bool paga = !t.value(F::DataPagamento).isNull();
    if (!executa([&t] { t.post(); }))
        return false;
    if (paga) {
        mensagem(QStringLiteral("Despesa Salva com sucesso!"));
        // Aviso runs again after SemVencimento, Feita and Falhou; only a refused copy skips it.
        // Feita has already run Aviso once inside AddMesSeguinte.
        if (AddMesSeguinte(conta) != Repeticao::Recusada)
            Aviso();
    } else {
        executa([this] { lembrete()->Aviso(); });
        mensagem(QStringLiteral("Despesa Salva com sucesso!"));
        Aviso();
    }
    return true;
}

// Offers to store a copy of the bill just saved, due one month later, and reports the outcome.
// SemVencimento means the captured due date is invalid, and no question is asked. Recusada means
// the operator said no. Falhou means executa failed or the store raised StoreError. Feita means
// the copy was stored.
Tfpagar::Repeticao Tfpagar::AddMesSeguinte(const Lembrados &conta)
{
    if (!conta.vencimento.isValid()) {
        ctx().dialogs.message(QStringLiteral("Data Vencimento em branco ou não cadastrada!"),
                              QString(), Dialogs::Kind::Plain, this);
        return Repeticao::SemVencimento;
    }
    if (!pergunta(QStringLiteral("Deseja Cadastrar Essa Conta para Mês Seguinte?")))
        return Repeticao::Recusada;
    const QDate vencimento = ContasFiltro::mesSeguinte(conta.vencimento);
    // The paid bill is stored already; the copy is stored whole or not at all, and the
    // operator hears which.
    QString falha;
    // Inside executa the filter is switched off and the order set to byCodigo, then the cursor
    // goes to the last row. Insert, field values and post share one Transaction, which is
    // committed only after post returns.
    const bool ok = executa([&] {
        Table &t = *tabela();
        t.setFiltered(false);
        t.setIndexName(QStringLiteral("byCodigo"));
        t.last();
        try {
            Transaction tx(ctx().db);
            // Numbered where the copy is stored (the view's numbering).
            t.insert();
            t.setValue(F::Fantasia, conta.fantasia);
            t.setValue(F::Nome, conta.nome);
            t.setValue(F::Valordocumento, conta.valor);
            t.setValue(F::DataEmissao, hoje());
            t.setValue(F::DataVencimento, vencimento);
            t.post();
            tx.commit();
        } catch (const StoreError &e) {
            // A failing setValue or post can leave the copy half built in insert state; cancel
            // drops it before the message is kept.
            if (t.isEditing())
                t.cancel();
            // The StoreError is caught inside the lambda, so executa still reports success; that
            // is why both ok and falha are tested below.
            falha = e.message();
        }
    });
    // When executa itself failed, falha is empty and no extra error is shown here.
    if (!ok || !falha.isEmpty()) {
        if (!falha.isEmpty())
            erro(QStringLiteral("A conta foi paga e gravada, mas a cópia para o mês seguinte "
                                "não foi feita: %1")
                     .arg(falha));
        return Repeticao::Falhou;
    }
    mensagem(QStringLiteral("Conta cadastrada com sucesso! Vencimento para: %1!")
                 .arg(Formats::date(vencimento)));
    Aviso();
    // rbMesAtual is checked before the call. If the month filter is refused, voltaAoEstado moves
    // the check back to the radio stored in m_radio.
    showChecked(m_ui->rbMesAtual, true);
    rbMesAtualClick();
    return Repeticao::Feita;
}

void Tfpagar::Bt_deletarClick()
{
    apagarConta();
}

// One button both pays and un-pays. With a payment date, it offers to clear it and posts straight
// away. Without one, it sets today as the payment date and hands the row to gravar, which also
// offers the next-month copy. On an empty table that is not in edit, it does nothing.
void Tfpagar::SpeedButton13Click()
{
    Table &t = *tabela();
    if (!t.isEditing() && t.isEmpty())
        return;
    if (!t.isNull(F::DataPagamento)) {
        if (pergunta(QStringLiteral("Deseja Colocar essa conta como Não Paga? ")))
            executa([&t] {
                t.edit();
                t.setValue(F::DataPagamento, QVariant());
                t.post();
            });
        return;
    }
    if (!pergunta(QStringLiteral("Deseja quitar essa conta? ")))
        return;
    // The edit is left open for gravar, so the required-field checks and the repeat offer apply to
    // this payment; if edit or setValue fails, nothing is saved.
    if (!executa([&] {
            t.edit();
            t.setValue(F::DataPagamento, hoje());
        }))
        return;
    gravar();
    // Totals are recomputed whatever gravar returned.
    totalizarExecute();
}

// Sets the status label, the payment-date display and the pay button's caption from the current
// row. A closed table, or an empty one outside an edit, counts as not paid, so isNull is never
// asked about a row that does not exist. For example, a new row with no payment date shows "Não
// Paga" and "Quitar Agora".
void Tfpagar::PgNaoPg()
{
    const Table &t = *tabela();
    const bool paga = t.isOpen() && (t.isEditing() || !t.isEmpty()) && !t.isNull(F::DataPagamento);
    m_ui->PgNpg->setText(paga ? QStringLiteral("Paga em") : QStringLiteral("Não Paga"));
    m_ui->DBText1->setVisible(paga);
    m_ui->SpeedButton13->setText(paga ? QStringLiteral("Desfazer Pag.")
                                      : QStringLiteral("Quitar Agora"));
}

// Goes to the search page showing every bill. The flag keeps PageControl1Change, which runs during
// setCurrentWidget, from applying its "Não Paga" filter first; BtTodosClick then lists all.
void Tfpagar::SpeedButton7Click()
{
    m_semRegrasDePagina = true;
    m_ui->PageControl1->setCurrentWidget(m_ui->TabSheet2);
    m_semRegrasDePagina = false;
    BtTodosClick();
}

// Toggles the calendar panel. On opening, it selects today and turns the month page to it; the
// tooltip always names the next action.
void Tfpagar::calendarioClick()
{
    const bool mostra = m_ui->PCalendario->isHidden();
    m_ui->PCalendario->setVisible(mostra);
    if (mostra) {
        m_ui->Calendario1->setSelectedDate(hoje());
        m_ui->Calendario1->setCurrentPage(hoje().year(), hoje().month());
    }
    m_ui->calendario->setToolTip(mostra ? QStringLiteral("Desativar Calendário")
                                        : QStringLiteral("Ativar Calendário"));
}

// Closes the calendar; PageControl1Change also calls it on every page change.
void Tfpagar::Label17Click()
{
    m_ui->PCalendario->hide();
    m_ui->calendario->setToolTip(QStringLiteral("Ativar Calendário"));
}

// ---- filters of the first page ---------------------------------------------------------

void Tfpagar::mostraEstado(QWidget *rotulo, QRadioButton *radio)
{
    // Only the label passed in stays visible, and the other four are hidden; m_radio remembers
    // which radio that state belongs to.
    for (QWidget *l : {m_ui->Label10, m_ui->Label9, m_ui->Label8, m_ui->L_filtro, m_ui->Label1})
        l->setVisible(l == rotulo);
    m_radio = radio;
}

void Tfpagar::voltaAoEstado()
{
    // A refused filter leaves the one in force, and its radio button, as they were.
    for (QRadioButton *r :
         {m_ui->rbNaoPaga, m_ui->rbPaga, m_ui->rbTodas, m_ui->rbVencidas, m_ui->rbMesAtual})
        showChecked(r, r == m_radio);
}

// Period state: L_filtro is shown and the three situation labels are hidden, while Label1
// (overdue) is left as it was.
void Tfpagar::estadoDoPeriodo()
{
    m_ui->L_filtro->show();
    for (QWidget *l : {m_ui->Label10, m_ui->Label9, m_ui->Label8})
        l->hide();
}

// Open bills within the MaskEdit3–MaskEdit5 range. The label and m_radio move only when the filter
// is accepted, and voltaAoEstado runs either way so the radios match the filter in force.
void Tfpagar::rbNaoPagaClick()
{
    if (filtraSituacao(Situacao::Abertas, m_ui->MaskEdit3, m_ui->MaskEdit5)) {
        mostraEstado(m_ui->Label10, m_ui->rbNaoPaga);
        totalizarExecute();
    }
    voltaAoEstado();
}

void Tfpagar::rbPagaClick()
{
    if (filtraSituacao(Situacao::Pagas, m_ui->MaskEdit3, m_ui->MaskEdit5)) {
        mostraEstado(m_ui->Label9, m_ui->rbPaga);
        totalizarExecute();
    }
    voltaAoEstado();
}

// The range edits are cleared only when removing the filter succeeded, so a refused change keeps
// the dates.
void Tfpagar::rbTodasClick()
{
    if (tiraFiltro()) {
        m_ui->MaskEdit3->setStoredText(QString());
        m_ui->MaskEdit5->setStoredText(QString());
        mostraEstado(m_ui->Label8, m_ui->rbTodas);
        totalizarExecute();
    }
    voltaAoEstado();
}

// Overdue bills relative to the date typed in atrazadas, which is today unless edited.
void Tfpagar::rbVencidasClick()
{
    if (filtra(ContasFiltro::vencidas(Formats::parseDate(m_ui->atrazadas->maskedText())))) {
        mostraEstado(m_ui->Label1, m_ui->rbVencidas);
        totalizarExecute();
    }
    voltaAoEstado();
}

// Fills the range edits with the bounds of the current month, then filters open bills on them; the
// edits keep those dates even if the filter is refused. Label10 is shared with rbNaoPaga, so only
// m_radio tells the two apart.
void Tfpagar::rbMesAtualClick()
{
    const ContasFiltro::Periodo mes = ContasFiltro::mesAtual(hoje());
    m_ui->MaskEdit3->setStoredText(Formats::date(mes.de));
    m_ui->MaskEdit5->setStoredText(Formats::date(mes.ate));
    if (filtraSituacao(Situacao::Abertas, m_ui->MaskEdit3, m_ui->MaskEdit5)) {
        mostraEstado(m_ui->Label10, m_ui->rbMesAtual);
        totalizarExecute();
    }
    voltaAoEstado();
}

// An empty outer value from periodo stops here. An empty inner value skips filtering but still
// sets the period labels and the focus. A present range must be accepted by filtra before the
// labels change.
void Tfpagar::Button1Click()
{
    const auto p = periodo(m_ui->MaskEdit3, m_ui->MaskEdit5);
    if (!p)
        return;
    if (*p && !filtra(ContasFiltro::periodo(**p)))
        return;
    estadoDoPeriodo();
    m_ui->MaskEdit3->setFocus(Qt::OtherFocusReason);
}

// ---- search page -----------------------------------------------------------------------

void Tfpagar::BtPagoClick()
{
    // On the search page, totals are recomputed only after an accepted filter.
    if (filtraSituacao(Situacao::Pagas, m_ui->MaskEdit1, m_ui->MaskEdit2))
        totalizarExecute();
}

void Tfpagar::BtNaoPagoClick()
{
    if (filtraSituacao(Situacao::Abertas, m_ui->MaskEdit1, m_ui->MaskEdit2))
        totalizarExecute();
}

void Tfpagar::BtContasGeralClick()
{
    // Name searches pass filtraPorNome the field, the prompt text, the field again, the situation
    // and the Limite1930 limit.
    if (filtraPorNome(F::Fantasia, QStringLiteral("Entre com o nome da conta"), F::Fantasia,
                      Situacao::Todas, ContasFiltro::Limite1930))
        totalizarExecute();
}

void Tfpagar::BtContasPagaClick()
{
    if (filtraPorNome(F::Fantasia, QStringLiteral("Entre com o nome do cliente"), F::Fantasia,
                      Situacao::Pagas, ContasFiltro::Limite1930))
        totalizarExecute();
}

void Tfpagar::BtContasNaoPagaClick()
{
    if (filtraPorNome(F::Fantasia, QStringLiteral("Entre com o nome do cliente"), F::Fantasia,
                      Situacao::Abertas, ContasFiltro::Limite1930))
        totalizarExecute();
}

void Tfpagar::BtCredorGeralClick()
{
    if (filtraPorNome(F::Nome, QStringLiteral("Entre com o nome do credor"), F::Nome,
                      Situacao::Todas, ContasFiltro::Limite1930))
        totalizarExecute();
}

void Tfpagar::BtVencidasClick()
{
    if (filtra(ContasFiltro::vencidas(Formats::parseDate(m_ui->atrazadas->maskedText()))))
        totalizarExecute();
}

void Tfpagar::BtTodosClick()
{
    todos();
}

void Tfpagar::BtImprimirClick()
{
    imprimir();
}

// Sorting by due date (the order the constructor sets) or by exit name; only the index changes.
void Tfpagar::rbVencimentoClick()
{
    executa([this] { tabela()->setIndexName(QStringLiteral("Bydataven")); });
}

void Tfpagar::rbSaidaNomeClick()
{
    executa([this] { tabela()->setIndexName(QStringLiteral("byfantasia")); });
}

void Tfpagar::MaskEdit2Enter()
{
    if (filtraPeriodo(m_ui->MaskEdit1, m_ui->MaskEdit2))
        totalizarExecute();
}

// The outgoing-bills report is built from the table as it stands.
std::unique_ptr<Report> Tfpagar::relatorio()
{
    return ContasRelatorio::saidas(*tabela());
}

// The preview opens maximized and zoomed to page width.
PreviewOptions Tfpagar::opcoesRelatorio() const
{
    PreviewOptions o;
    o.maximized = true;
    o.zoom = PreviewOptions::Zoom::FitWidth;
    return o;
}

// ---- pages, pick lists, window ---------------------------------------------------------

void Tfpagar::PageControl1Change()
{
    Label17Click();
    if (m_semRegrasDePagina)
        return;
    if (m_ui->PageControl1->currentWidget() == m_ui->TabSheet2) {
        BtNaoPagoClick();
        setKeyPreview(false);
    } else {
        showChecked(m_ui->rbTodas, true);
        rbTodasClick();
        setKeyPreview(true);
    }
}

// Without linked lists, the save buttons are hidden and nothing is written. Otherwise the button
// is disabled first; a name already in the list only gets a message, and a new one goes through
// perguntaIncluir, after which gravaLista writes list 0.
void Tfpagar::bt_salvarClick()
{
    if (!listasLigadas()) {
        escondeSalvar();
        return;
    }
    m_ui->bt_salvar->setEnabled(false);
    if (ListaNomes::escolhido(m_ui->SaidaNome)) {
        mensagem(QStringLiteral("Saída já está incluso na lista!"));
        return;
    }
    perguntaIncluir(0);
    gravaLista(0);
}

void Tfpagar::BsalvarCredorClick()
{
    if (!listasLigadas()) {
        escondeSalvar();
        return;
    }
    m_ui->BsalvarCredor->setEnabled(false);
    if (ListaNomes::escolhido(m_ui->Combo_Credor)) {
        mensagem(QStringLiteral("Credor já está incluso na lista!"));
        return;
    }
    perguntaIncluir(1);
    gravaLista(1);
}

// Runs on every window activation and every table state change; it reloads list 0, then list 1, or
// only hides the save buttons when the lists are not linked.
void Tfpagar::FormActivate()
{
    if (listasLigadas())
        carregaListas({0, 1});
    else
        escondeSalvar();
}

// Window activation reloads the pick lists before the base class handles the event.
bool Tfpagar::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return JanelaContas::event(event);
}

// Every key press in MaskEdit5, Enter and Esc included, sets the period state before the event
// goes on to the base class.
bool Tfpagar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui->MaskEdit5 && event->type() == QEvent::KeyPress)
        estadoDoPeriodo();
    return JanelaContas::eventFilter(watched, event);
}

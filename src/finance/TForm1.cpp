/*
 * Receipts and promissory notes, each on its own page and each bound to its own table through a
 * FormBinder, with the company table supplying issuer data. The amount field on each page follows
 * one rule. Typing sets a flag, and when the field is left, or before any action that bypasses
 * leaving it, escreveValor writes the words, the rounded amount and the issue date. The table
 * check regraValor refuses to post a row whose words do not match its amount. Actions run through
 * executa, so failures appear as boxes. novoRegistro, gravar, apagar and procuraNumero serve both
 * pages through the table they are given.
 */
#include "TForm1.h"
#include "ui_TForm1.h"

#include "AppContext.h"
#include "Binders.h"
#include "CaseForcing.h"
#include "Database.h"
#include "Extens.h"
#include "Fields.h"
#include "Filter.h"
#include "Formats.h"
#include "Guard.h"
#include "KeyNavigation.h"
#include "PendingChanges.h"
#include "ReciboDeConta.h"
#include "StoreError.h"
#include "TF_PesquisaClienteRec.h"
#include "TForm2.h"
#include "Table.h"
#include "TableModel.h"
#include "TextosImpressos.h"
#include "Typed.h"

#include <QAction>
#include <QFocusEvent>
#include <QHeaderView>
#include <QMouseEvent>

#include <optional>

namespace R = Fields::cadastro;
namespace N = Fields::Db_Nota;
namespace E = Fields::empresa;

namespace
{

// Shown when the receipt number field is entered while the row has no number.
const QString kNumeroRecibo =
    QStringLiteral("Para inserir o numéro do recibo automaticamente clique no botão NOVO RECIBO!");
const QString kNumeroNota = QStringLiteral(
    "Para inserir o número da nota promissória automaticamente clique no botão NOVO!");
const QString kValorRecibo = QStringLiteral(
    "Coloque o valor do recibo! não coloque ponto ex: para 1.000,00 coloque 1000,00");
const QString kValorNota = QStringLiteral("Coloque o valor da nota promissória!");
// The message regraValor uses when the words lag behind a typed amount.
const QString kExtensoPendente =
    QStringLiteral("O valor por extenso não corresponde ao valor digitado. Saia do campo do "
                   "valor para que ele seja escrito por extenso.");
const QString kSemEmpresa = QStringLiteral(
    "Não há dados da empresa cadastrados. Cadastre-os em Configurações, Dados da Empresa.");

BindOptions maiusculas()
{
    return BindOptions().upper();
}

BindOptions mascara(const QString &displayMask)
{
    return BindOptions().withDisplayMask(displayMask);
}

// A document's amount is either blank or an amount, and once it changes its words must be
// those of the amount: whatever posts the row (Gravar, a move, a search, a grid click).
Table::Check regraValor(const QString &campoValor, const QString &campoExtenso)
{
    // Runs at every post. Worked cases: an amount untouched since it was read passes; a blank
    // amount passes; unreadable text fails with the parser's message; "1000,00" with words still
    // from an older amount fails with kExtensoPendente.
    return [campoValor, campoExtenso](const Table &t) {
        const QVariant agora = t.value(campoValor);
        const QVariant antes = t.oldValue(campoValor);
        // Nullness is compared as well as value, so turning a null into an empty value, or back,
        // counts as a change.
        if (agora == antes && agora.isNull() == antes.isNull())
            return; // untouched: rows of earlier versions are left as they are
        const auto lido = Typed::money(agora.toString());
        if (lido.blank)
            return;
        if (!lido)
            throw StoreError(lido.error);
        // The words are compared with those of the amount rounded to centavos, which is what
        // escreveValor writes.
        if (t.value(campoExtenso).toString() != Extens::Extenso(lido.value->roundedToCents()))
            throw StoreError(kExtensoPendente);
    };
}

bool cliqueNoTitulo(QWidget *grupo, QEvent *event)
{
    // Only a left-button release counts. It must land above the contents rectangle, which is the
    // title band of the group box.
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto *e = static_cast<QMouseEvent *>(event);
    return e->button() == Qt::LeftButton && e->position().y() < grupo->contentsRect().top();
}

QString textoNumero(const Table &t, const QString &campo, const QString &mascara)
{
    // Returns empty text when there is no row to show. Otherwise it formats the field with the
    // mask; for example, 42 with "000000" becomes "000042".
    if (!t.isOpen() || (!t.isEditing() && t.isEmpty()))
        return QString();
    return Formats::displayText(t.value(campo), t.fieldDef(campo), mascara);
}

} // namespace

// Gathers one page's amount handling: its table, amount edit, typed flag (a reference to the
// window's member), the names of the amount, words and date fields, and the message shown for a
// blank amount. This lets one code path serve both pages.
struct TForm1::CamposValor {
    Table &tabela;
    QLineEdit *campo;
    bool &digitado;
    QString valor;
    QString extenso;
    QString data;
    QString vazio;
};

TForm1::CamposValor TForm1::camposRecibo()
{
    // On receipts, the amount is Valor2, the words Importancia and the date Diames.
    return {*m_recibo,      m_ui->labelededit1, m_valorReciboDigitado, R::Valor2,
            R::Importancia, R::Diames,          kValorRecibo};
}

TForm1::CamposValor TForm1::camposNota()
{
    // On notes, the amount is Valor, the words Importancia and the date DataeMes.
    return {*m_nota,        m_ui->DBEdit11, m_valorNotaDigitado, N::Valor,
            N::Importancia, N::DataeMes,    kValorNota};
}

TForm1::TForm1(AppContext &ctx, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_ui(std::make_unique<Ui::TForm1>()),
      m_empresa(std::make_unique<Table>(ctx.db, QStringLiteral("empresa"))),
      m_nota(std::make_unique<Table>(ctx.db, QStringLiteral("Db_Nota"))),
      m_recibo(std::make_unique<Table>(ctx.db, QStringLiteral("cadastro")))
{
    m_ui->setupUi(this);
    // Receipts and notes are numbered where they are stored: two terminals never store the
    // same number.
    m_nota->setNumberedField(QStringLiteral("Codigo"));
    // Numbering is set up before the tables open.
    m_recibo->setNumberedField(QStringLiteral("Codigo"));
    m_empresa->open();
    m_nota->open();
    m_recibo->open();

    ligaRecibo();
    ligaNota();

    KeyNavigation::install(this, KeyNavigation::EnterMovesNext | KeyNavigation::EscMovesBack);
    // Sets the buttons from the state the tables opened in; after this, stateChanged keeps them
    // current.
    atualizaBotoes();
    // The receipt page opens with the customer lookup disabled; abrir can be called again to
    // enable it.
    abrir(Pagina::Recibo, false);
}

TForm1::~TForm1() = default;

void TForm1::ligaRecibo()
{
    Table *t = m_recibo.get();
    // A receipt cannot be stored without a number. Its message points the operator to "NOVO
    // RECIBO".
    t->requireFields({R::Codigo}, kNumeroRecibo);
    t->addCheck(regraValor(R::Valor2, R::Importancia));

    m_binderRecibo = new FormBinder(t, this, &m_ctx.dialogs);
    FormBinder &b = *m_binderRecibo;
    b.bind(m_ui->DB_ReciboNumero, R::Codigo, mascara(QStringLiteral("000000")));
    b.bind(m_ui->Recebemos, R::Reci, maiusculas());
    b.bind(m_ui->CPFpagador, R::Cpfpagador);
    b.bind(m_ui->labelededit1, R::Valor2);
    b.bind(m_ui->Recebemos_Endereco, R::End);
    b.bind(m_ui->importancia, R::Importancia);
    b.bind(m_ui->Referente, R::Referente);
    b.bind(m_ui->DBEdit4, R::Cidade);
    b.bind(m_ui->DBEdit5, R::UF, maiusculas());
    b.bind(m_ui->LabeledEdit6, R::Diames);
    b.bind(m_ui->Emitente_Baixo, R::Emitente);
    b.bind(m_ui->CpfEmitente, R::Cpf);
    b.bind(m_ui->RgEmitente, R::Rgemitente);
    b.bind(m_ui->DBEdit3, R::End2);
    b.bind(m_ui->obs, R::Obs_recibo);
    b.bind(m_ui->Rcodigo, R::Codigo2);

    auto erro = [this](const QString &m) { m_ctx.dialogs.error(m, this); };
    // Two grids show the same receipt table, one by payer name and one by issuer. Moving in either
    // moves the bound form.
    m_gradeNomes = new TableModel(
        t, {{R::Codigo, R::Codigo, QStringLiteral("000000")}, {R::Reci, R::Reci}},
        this);
    m_gradeEmitentes = new TableModel(t,
                                      {{R::Codigo, R::Codigo, QStringLiteral("000000")},
                                       {R::Emitente, R::Emitente},
                                       {R::Valor, R::Valor}},
                                      this);
    for (auto [modelo, grade] :
         {std::pair{m_gradeNomes, m_ui->DBGrid1}, std::pair{m_gradeEmitentes, m_ui->DBGrid3}}) {
        modelo->setErrorHandler(erro);
        modelo->attachView(grade);
    }

    // Until a search is chosen the issuer's search and the standard print are in front.
    m_ui->Edit1->hide();
    m_ui->DBGrid1->hide();
    m_ui->SpeedButton1->hide();
    // The payer search replaces the issuer search, and the reverse when unchecked.
    connect(m_ui->rbRecebemos, &QRadioButton::toggled, this, [this](bool on) {
        m_ui->Edit1->setVisible(on);
        m_ui->DBGrid1->setVisible(on);
        m_ui->Edit3->setVisible(!on);
        m_ui->DBGrid3->setVisible(!on);
    });
    // The personalized print button replaces the standard one while its option is chosen.
    connect(m_ui->rbPersonalizada, &QRadioButton::toggled, this, [this](bool on) {
        m_ui->SpeedButton1->setVisible(on);
        m_ui->via2->setVisible(!on);
    });

    m_importar = new QAction(QStringLiteral("Importar Dados Empresa (Ctrl+E)"), this);
    m_importar->setObjectName(QStringLiteral("EmitenteImport"));
    m_importar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    // The shortcut works only while focus is inside the receipt page or the issuer group. The same
    // action also appears in their right-click menus.
    m_importar->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    for (QWidget *w : {static_cast<QWidget *>(m_ui->TabSheet1),
                       static_cast<QWidget *>(m_ui->GroupDadosEmitente)}) {
        w->addAction(m_importar);
        w->setContextMenuPolicy(Qt::ActionsContextMenu);
    }
    connect(m_importar, &QAction::triggered, this, &TForm1::EmitenteImportExecute);

    connect(t, &Table::stateChanged, this, &TForm1::atualizaBotoes);
    // A move to another row means the edit shows a stored amount again, so the typed flag is
    // cleared. textEdited fires only on user edits, not when the binder fills the field, so only
    // typing sets the flag.
    connect(t, &DataSet::afterScroll, this, [this] { m_valorReciboDigitado = false; });
    connect(m_ui->labelededit1, &QLineEdit::textEdited, this,
            [this] { m_valorReciboDigitado = true; });
    // The event filter watches for the amount field being left, the number field being entered and
    // clicks on the number group's title.
    for (QObject *o :
         {static_cast<QObject *>(m_ui->labelededit1), static_cast<QObject *>(m_ui->DB_ReciboNumero),
          static_cast<QObject *>(m_ui->GroupReciboNumero)})
        o->installEventFilter(this);

    connect(m_ui->Btnovo, &QPushButton::clicked, this, &TForm1::BtnovoClick);
    connect(m_ui->gravar, &QPushButton::clicked, this, &TForm1::gravarClick);
    connect(m_ui->btncancelar, &QPushButton::clicked, this, &TForm1::btncancelarClick);
    connect(m_ui->Apagar, &QPushButton::clicked, this, &TForm1::ApagarClick);
    connect(m_ui->BtLocalizarCliente, &QPushButton::clicked, this,
            &TForm1::BtLocalizarClienteClick);
    connect(m_ui->btnAnteriorRecibo, &QToolButton::clicked, this, [this] {
        // A pending typed amount must be written out before the row can change.
        if (aceitaValorPendente())
            executa([this] { m_recibo->prior(); });
    });
    connect(m_ui->btnProximoRecibo, &QToolButton::clicked, this, [this] {
        if (aceitaValorPendente())
            executa([this] { m_recibo->next(); });
    });
    connect(m_ui->Edit1, &QLineEdit::textChanged, this, &TForm1::Edit1Change);
    connect(m_ui->Edit3, &QLineEdit::textChanged, this, &TForm1::Edit3Change);
    connect(m_ui->SpeedButton1, &QPushButton::clicked, this, &TForm1::SpeedButton1Click);
    connect(m_ui->via2, &QPushButton::clicked, this, &TForm1::via2Click);
}

void TForm1::ligaNota()
{
    Table *t = m_nota.get();
    t->requireFields({N::Codigo}, kNumeroNota);
    t->addCheck(regraValor(N::Valor, N::Importancia));

    // Days are shown as "01" to "31"; each combo item carries its day, or its year, as a number.
    for (int dia = 1; dia <= 31; ++dia)
        m_ui->DBComboBox1->addItem(QStringLiteral("%1").arg(dia, 2, 10, QLatin1Char('0')),
                                   double(dia));
    m_ui->DBComboBox2->addItems({"Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho", "Julho",
                                 "Agosto", "Setembro", "Outubro", "Novembro", "Dezembro"});
    for (int ano = 2009; ano <= 2040; ++ano)
        m_ui->DBComboBox3->addItem(QString::number(ano), double(ano));
    forceUpperCase(m_ui->Edit2);

    m_binderNota = new FormBinder(t, this, &m_ctx.dialogs);
    FormBinder &b = *m_binderNota;
    // The note number is only displayed; it comes from novoRegistro.
    b.bind(m_ui->DBEdit10, N::Codigo, mascara(QStringLiteral("00000")).asReadOnly());
    b.bind(m_ui->DBEdit11, N::Valor);
    b.bind(m_ui->DBEdit13, N::Importancia);
    b.bind(m_ui->DBComboBox1, N::Dia);
    b.bind(m_ui->DBComboBox2, N::Mes);
    b.bind(m_ui->DBComboBox3, N::Ano);
    b.bind(m_ui->Aos, N::Aos, maiusculas());
    b.bind(m_ui->DBEdit6, N::Pagarei, maiusculas());
    b.bind(m_ui->DBEdit8, N::Cpf, maiusculas());
    b.bind(m_ui->DBEdit15, N::Cidade);
    b.bind(m_ui->DBEdit16, N::Uf, maiusculas());
    b.bind(m_ui->DBEdit17, N::DataeMes);
    b.bind(m_ui->DBEdit18, N::Emitente, maiusculas());
    b.bind(m_ui->DBEdit19, N::Cpf_emitente);
    b.bind(m_ui->DBEdit20, N::Rg_emitente);
    b.bind(m_ui->DBEdit21, N::End_emitente);
    b.bind(m_ui->DBMemo1, N::Obs);

    m_gradeNotas = new TableModel(t,
                                  {{N::Codigo, QStringLiteral("Nº"), QStringLiteral("00000")},
                                   {N::Emitente, QStringLiteral("Emitente da Nota")}},
                                  this);
    m_gradeNotas->setErrorHandler([this](const QString &m) { m_ctx.dialogs.error(m, this); });
    m_gradeNotas->attachView(m_ui->DBGrid2);

    // Same flag handling as on receipts: a move clears the typed flag and typing sets it.
    connect(t, &Table::stateChanged, this, &TForm1::atualizaBotoes);
    connect(t, &DataSet::afterScroll, this, [this] { m_valorNotaDigitado = false; });
    connect(m_ui->DBEdit11, &QLineEdit::textEdited, this, [this] { m_valorNotaDigitado = true; });
    // Watching rbDesfazerFiltro lets eventFilter uncheck it when the operator leaves it.
    for (QObject *o :
         {static_cast<QObject *>(m_ui->DBEdit11), static_cast<QObject *>(m_ui->GroupNotaNumero),
          static_cast<QObject *>(m_ui->rbDesfazerFiltro)})
        o->installEventFilter(this);

    connect(m_ui->Bt_nota, &QPushButton::clicked, this, &TForm1::Bt_notaClick);
    connect(m_ui->bnota_Gravar, &QPushButton::clicked, this, &TForm1::bnota_GravarClick);
    connect(m_ui->BtNota_cancela, &QPushButton::clicked, this, &TForm1::BtNota_cancelaClick);
    connect(m_ui->Bt_notaApaga, &QPushButton::clicked, this, &TForm1::Bt_notaApagaClick);
    connect(m_ui->BmsXPButton7, &QPushButton::clicked, this, &TForm1::BmsXPButton7Click);
    connect(m_ui->btnAnteriorNota, &QToolButton::clicked, this, [this] {
        if (aceitaValorPendente())
            executa([this] { m_nota->prior(); });
    });
    connect(m_ui->btnProximoNota, &QToolButton::clicked, this, [this] {
        if (aceitaValorPendente())
            executa([this] { m_nota->next(); });
    });
    connect(m_ui->Edit2, &QLineEdit::textChanged, this, &TForm1::Edit2Change);
    // Clicking it drops the emitter filter set by Edit2Change.
    connect(m_ui->rbDesfazerFiltro, &QRadioButton::clicked, this,
            [this] { executa([this] { m_nota->setFiltered(false); }); });
}

void TForm1::abrir(Pagina pagina, bool localizarCliente)
{
    // The customer lookup button is enabled only when the caller asks for it.
    m_ui->BtLocalizarCliente->setEnabled(localizarCliente);
    if (pagina == Pagina::Recibo) {
        m_ui->PageControl1->setCurrentWidget(m_ui->TabSheet1);
        m_ui->Btnovo->setFocus();
    } else {
        m_ui->PageControl1->setCurrentWidget(m_ui->TabSheet2);
        m_ui->Bt_nota->setFocus();
    }
}

bool TForm1::executa(const std::function<void()> &acao)
{
    // Returns false when the action threw, after guarded has dealt with the failure.
    return guarded(m_ctx.dialogs, this, acao);
}

void TForm1::atualizaBotoes()
{
    // Saving and dropping have something to act on only while a change is pending.
    const bool recibo = m_recibo->isEditing();
    // Called on every state change of either table.
    m_ui->gravar->setEnabled(recibo);
    m_ui->btncancelar->setEnabled(recibo);
    const bool nota = m_nota->isEditing();
    m_ui->bnota_Gravar->setEnabled(nota);
    m_ui->BtNota_cancela->setEnabled(nota);
}

// ---- the amount ------------------------------------------------------------------------

void TForm1::escreveValor(const CamposValor &c, const Money &valor)
{
    // The words are those of the amount as it is shown, to the centavo.
    const Money centavos = valor.roundedToCents();
    // The table is put in edit only if needed. Then the words, the amount as rounded text and
    // today's issue date are written, and the flag is cleared so leaving again rewrites nothing.
    // Example: 1234.567 is stored and spelled as 1234.57.
    const QString extenso = Extens::Extenso(centavos, m_ctx.dialogs, this);
    if (!c.tabela.isEditing())
        c.tabela.edit();
    c.tabela.setValue(c.extenso, extenso);
    c.tabela.setValue(c.valor, Formats::number(centavos));
    c.tabela.setValue(c.data, Extens::dataDeEmissao(m_ctx.clock.today()));
    c.digitado = false;
}

bool TForm1::saidaValor(const CamposValor &c, bool silencioso)
{
    // Prevents a nested call while the values are being written. With the table closed there is
    // nothing to check.
    if (m_escrevendoValor || !c.tabela.isOpen())
        return true;
    // With no row and nothing being edited, a blank amount belongs to no document and passes.
    const bool semDocumento = !c.tabela.isEditing() && c.tabela.isEmpty();
    const auto lido = Typed::money(c.campo->text());
    // Focus returns to the field only while it is visible, for example not when another page is in
    // front.
    auto volta = [&c] {
        if (c.campo->isVisible())
            c.campo->setFocus(Qt::OtherFocusReason);
    };
    if (lido.blank) {
        // A silent call, as when closing, accepts a blank amount; the check on posting still
        // applies.
        if (silencioso || semDocumento)
            return true;
        m_ctx.dialogs.message(c.vazio, QString(), Dialogs::Kind::Plain, this);
        volta();
        return false;
    }
    // Left again without a change: the words and the date stand as they were written.
    if (!c.digitado)
        return true;
    // An unreadable amount always returns false; a silent call skips only the box and the refocus.
    if (!lido) {
        if (!silencioso) {
            m_ctx.dialogs.error(lido.error, this);
            volta();
        }
        return false;
    }
    // Set around the write so the nested call returns early.
    m_escrevendoValor = true;
    const bool ok = executa([&] { escreveValor(c, *lido.value); });
    m_escrevendoValor = false;
    return ok;
}

bool TForm1::aceitaValorPendente(bool silencioso)
{
    // Shortcuts and closing act without the amount field being left: leave it first.
    QWidget *foco = focusWidget();
    // Acts only when focus is still in an amount field with a typed change. Otherwise there is
    // nothing pending and it returns true.
    if (foco == m_ui->labelededit1 && m_valorReciboDigitado)
        return saidaValor(camposRecibo(), silencioso);
    if (foco == m_ui->DBEdit11 && m_valorNotaDigitado)
        return saidaValor(camposNota(), silencioso);
    return true;
}

// ---- shared by both pages --------------------------------------------------------------

void TForm1::novoRegistro(Table &t)
{
    // Both tables number their rows in the Codigo field.
    const QString campo = QStringLiteral("Codigo");
    if (t.state() == Table::State::Insert) {
        // A new row that has nothing but (or not even) its number takes the next number
        // itself: no second row, and no empty one left behind.
        bool vazio = true;
        // AutoInc fields are skipped because they are filled without the operator. Example: a new
        // row with only the payer typed and no number keeps the payer and receives a number in
        // place.
        for (const QString &f : t.fieldNames())
            if (f != campo && t.fieldDef(f)->type != FieldType::AutoInc && !t.isNull(f))
                vazio = false;
        if (vazio || t.isNull(campo)) {
            t.proposeNumber();
            return;
        }
    }
    // Changing the order posts a pending change first, with every rule of the table.
    t.setIndexName(QStringLiteral("byCodigo"));
    // In number order, the last row holds the highest number the table currently shows.
    t.last();
    // Highest of the whole table, whatever a search filter shows; taken again at the post.
    t.append();
    t.proposeNumber();
}

void TForm1::gravar(Table &t)
{
    // A typed amount is written out before posting, so the check sees matching words.
    if (!aceitaValorPendente())
        return;
    executa([&t] {
        // Putting a browsing row in edit lets Gravar post, and check, it too.
        if (!t.isEditing())
            t.edit();
        t.post();
    });
}

void TForm1::apagar(Table &t)
{
    // Nothing to delete unless a row is shown or a new one is being inserted.
    if (t.isEmpty() && t.state() != Table::State::Insert)
        return;
    if (!m_ctx.dialogs.question(QStringLiteral("DESEJA EXCLUIR ESTE REGISTRO?"),
                                QStringLiteral("Exclusão"), this))
        return;
    // Deletion happens only after the operator answers yes.
    executa([&t] { t.remove(); });
}

void TForm1::procuraNumero(Table &t, const QString &pergunta, const QString &naoEncontrado)
{
    if (!aceitaValorPendente())
        return;
    // Sets number order before asking, because findKey looks up in that order.
    if (!executa([&t] { t.setIndexName(QStringLiteral("byCodigo")); }))
        return;
    QString valor;
    if (!m_ctx.dialogs.prompt(QStringLiteral("Procura"), pergunta, valor, false, this))
        return;
    bool numero = false;
    // Text that is not a whole number, such as "abc", skips the search and ends in the not-found
    // message.
    const qint64 codigo = valor.trimmed().toLongLong(&numero);
    bool achou = false;
    if (numero && !executa([&] {
            // Every number is sought, not only those a name filter shows.
            t.setFiltered(false);
            achou = t.findKey({codigo});
        }))
        return;
    // Also reached when the number exists nowhere in the table.
    if (!achou)
        m_ctx.dialogs.message(naoEncontrado, QString(), Dialogs::Kind::Plain, this);
}

// ---- receipt page ----------------------------------------------------------------------

void TForm1::BtnovoClick()
{
    // A new row starts with focus on the payer.
    if (!aceitaValorPendente())
        return;
    if (executa([this] { novoRegistro(*m_recibo); }))
        m_ui->Recebemos->setFocus(Qt::OtherFocusReason);
}

void TForm1::gravarClick()
{
    gravar(*m_recibo);
}

void TForm1::btncancelarClick()
{
    // The typed flag is cleared even if cancel failed.
    executa([this] { m_recibo->cancel(); });
    m_valorReciboDigitado = false;
}

void TForm1::ApagarClick()
{
    apagar(*m_recibo);
}

void TForm1::EmitenteImportExecute()
{
    if (!aceitaValorPendente())
        return;
    executa([this] {
        // Read again: the company data may have changed since the window opened.
        m_empresa->refresh();
        // With no company row, an information box is shown and the copy is aborted.
        if (m_empresa->isEmpty()) {
            m_ctx.dialogs.message(kSemEmpresa, QString(), Dialogs::Kind::Information, this);
            throw Abort();
        }
        // Only the first company row is used. Six issuer fields are copied over whatever the
        // receipt held.
        m_empresa->first();
        Table &r = *m_recibo;
        if (!r.isEditing())
            r.edit();
        r.setValue(R::Cidade, m_empresa->value(E::Cidade));
        r.setValue(R::Emitente, m_empresa->value(E::Empresa));
        r.setValue(R::UF, m_empresa->value(E::Uf));
        r.setValue(R::End2, m_empresa->value(E::End));
        r.setValue(R::Cpf, m_empresa->value(E::Cnpj));
        r.setValue(R::Rgemitente, m_empresa->value(E::IE));
    });
}

void TForm1::BtLocalizarClienteClick()
{
    if (!aceitaValorPendente())
        return;
    // The lookup runs modally. Closing it without a choice leaves the receipt untouched.
    std::optional<ClienteRecibo> escolhido;
    if (!executa([&] {
            TF_PesquisaClienteRec pesquisa(m_ctx, this);
            pesquisa.exec();
            escolhido = pesquisa.escolhido();
        }) ||
        !escolhido)
        return;
    const bool ok = executa([&] {
        Table &r = *m_recibo;
        if (!r.isEditing())
            r.edit();
        // The customer code is kept alongside the copied payer data; focus then moves to
        // "Referente", the next thing to fill.
        r.setValue(R::Codigo2, escolhido->codigo);
        r.setValue(R::Reci, escolhido->nome);
        r.setValue(R::End, escolhido->endereco);
        r.setValue(R::Cpfpagador, escolhido->cic);
        r.setValue(R::Cidade, escolhido->cidade);
        r.setValue(R::UF, escolhido->uf);
    });
    if (ok)
        m_ui->Referente->setFocus(Qt::OtherFocusReason);
}

void TForm1::GroupReciboNumeroClick()
{
    procuraNumero(*m_recibo, QStringLiteral("Entre com o Codigo do Recibo!"),
                  QStringLiteral("Recibo não encontrado"));
}

void TForm1::Edit1Change()
{
    executa([this] {
        // The order is changed only when needed, because changing it posts a pending change.
        if (m_recibo->indexName() != QLatin1String("bynome"))
            m_recibo->setIndexName(QStringLiteral("bynome"));
        m_recibo->findNearest({m_ui->Edit1->text()});
    });
}

void TForm1::Edit3Change()
{
    executa([this] {
        // Same as Edit1Change, but the search is by issuer.
        if (m_recibo->indexName() != QLatin1String("ByEmitente"))
            m_recibo->setIndexName(QStringLiteral("ByEmitente"));
        m_recibo->findNearest({m_ui->Edit3->text()});
    });
}

ReciboTextos TForm1::textosRecibo() const
{
    ReciboTextos t;
    // The number is formatted from the table; everything else is read as the widgets show it,
    // including unsaved edits.
    t.codigo = textoNumero(*m_recibo, R::Codigo, QStringLiteral("000000"));
    t.reci = m_ui->Recebemos->text();
    t.cpfpagador = m_ui->CPFpagador->text();
    t.valor2 = m_ui->labelededit1->text();
    t.end = m_ui->Recebemos_Endereco->text();
    t.importancia = m_ui->importancia->text();
    t.referente = m_ui->Referente->text();
    t.cidade = m_ui->DBEdit4->text();
    t.uf = m_ui->DBEdit5->text();
    t.diaMes = m_ui->LabeledEdit6->text();
    t.emitente = m_ui->Emitente_Baixo->text();
    t.cpf = m_ui->CpfEmitente->text();
    t.rgemitente = m_ui->RgEmitente->text();
    t.end2 = m_ui->DBEdit3->text();
    t.obsRecibo = m_ui->obs->text();
    return t;
}

void TForm1::SpeedButton1Click()
{
    // Pending typed amounts are written out first so the printed words match.
    if (aceitaValorPendente())
        imprimirRecibo(m_ctx, ModeloRecibo::Personalizado, textosRecibo(), this);
}

void TForm1::via2Click()
{
    if (aceitaValorPendente())
        imprimirRecibo(m_ctx, ModeloRecibo::Padrao, textosRecibo(), this);
}

bool TForm1::preencherRecibo(const DadosRecibo &dados)
{
    // Starts a new numbered receipt, then fills it without posting. Returns false if either step
    // failed, and the operator saves.
    if (!executa([this] { novoRegistro(*m_recibo); }))
        return false;
    return executa([&] {
        Table &r = *m_recibo;
        // The payer is upper-cased, matching the case the payer field's binding applies.
        r.setValue(R::Reci, dados.pagador.toUpper());
        r.setValue(R::Cpfpagador, dados.cpfPagador);
        r.setValue(R::End, dados.endereco);
        r.setValue(R::Referente, dados.referente);
        if (!dados.codigoCliente.isNull())
            r.setValue(R::Codigo2, dados.codigoCliente);
        // Only a given amount leads to words and an issue date being written.
        if (dados.valor)
            escreveValor(camposRecibo(), *dados.valor);
    });
}

// ---- note page -------------------------------------------------------------------------

void TForm1::Bt_notaClick()
{
    if (!aceitaValorPendente())
        return;
    // A new note starts with focus on its amount.
    if (executa([this] { novoRegistro(*m_nota); }))
        m_ui->DBEdit11->setFocus(Qt::OtherFocusReason);
}

void TForm1::bnota_GravarClick()
{
    gravar(*m_nota);
}

void TForm1::BtNota_cancelaClick()
{
    executa([this] { m_nota->cancel(); });
    // The typed flag is cleared even if cancel failed.
    m_valorNotaDigitado = false;
}

void TForm1::Bt_notaApagaClick()
{
    apagar(*m_nota);
}

void TForm1::GroupNotaNumeroClick()
{
    procuraNumero(*m_nota, QStringLiteral("Entre com o Codigo da Nota!"),
                  QStringLiteral("Nota Promissoria não encontrada"));
}

void TForm1::Edit2Change()
{
    executa([this] {
        const QString texto = m_ui->Edit2->text();
        Table &n = *m_nota;
        // With text, the cursor moves to the first emitter beginning with it, regardless of case.
        // With no text, only the filter below is set, matching the appended asterisk.
        if (!texto.isEmpty()) {
            Table::LocateOptions o;
            o.caseInsensitive = true;
            o.partialKey = true;
            n.locate(N::Emitente, texto, o);
        }
        // The typed text is a literal: an apostrophe or an asterisk in it is sought as typed.
        n.setFilter(N::Emitente + QStringLiteral(" = ") + quoteFilterLiteral(texto + u'*'));
        n.setFiltered(true);
    });
}

NotaTextos TForm1::textosNota() const
{
    NotaTextos t;
    // As on receipts, the number comes from the table and the rest from the widgets.
    t.codigo = textoNumero(*m_nota, N::Codigo, QStringLiteral("00000"));
    t.valor = m_ui->DBEdit11->text();
    t.importancia = m_ui->DBEdit13->text();
    t.dia = m_ui->DBComboBox1->currentText();
    t.mes = m_ui->DBComboBox2->currentText();
    t.ano = m_ui->DBComboBox3->currentText();
    t.aos = m_ui->Aos->text();
    t.pagarei = m_ui->DBEdit6->text();
    t.cpf = m_ui->DBEdit8->text();
    t.cidade = m_ui->DBEdit15->text();
    t.uf = m_ui->DBEdit16->text();
    t.dataeMes = m_ui->DBEdit17->text();
    t.emitente = m_ui->DBEdit18->text();
    t.cpfEmitente = m_ui->DBEdit19->text();
    t.endEmitente = m_ui->DBEdit21->text();
    t.obs = m_ui->DBMemo1->toPlainText();
    return t;
}

void TForm1::BmsXPButton7Click()
{
    if (aceitaValorPendente())
        imprimirNota(m_ctx, textosNota(), this);
}

// ---- window ----------------------------------------------------------------------------

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving an amount field writes its typed amount out, with messages. Leaving the undo-filter
    // radio button unchecks it.
    if (KeyNavigation::operatorLeft(event)) {
        if (watched == m_ui->labelededit1)
            saidaValor(camposRecibo(), false);
        else if (watched == m_ui->DBEdit11)
            saidaValor(camposNota(), false);
        else if (watched == m_ui->rbDesfazerFiltro)
            m_ui->rbDesfazerFiltro->setChecked(false);
    } else if (watched == m_ui->DB_ReciboNumero && KeyNavigation::operatorEntered(event)) {
        const Table &r = *m_recibo;
        // Entering the number field on a row without a number explains how to get one.
        if (r.isOpen() && ((!r.isEditing() && r.isEmpty()) || r.isNull(R::Codigo)))
            m_ctx.dialogs.message(kNumeroRecibo, QString(), Dialogs::Kind::Plain, this);
    } else if (watched == m_ui->GroupReciboNumero &&
               cliqueNoTitulo(m_ui->GroupReciboNumero, event)) {
        GroupReciboNumeroClick();
        // Title clicks are consumed so the group box does not handle them as well.
        return true;
    } else if (watched == m_ui->GroupNotaNumero && cliqueNoTitulo(m_ui->GroupNotaNumero, event)) {
        GroupNotaNumeroClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TForm1::done(int result)
{
    // The amount being typed is written out first; what cannot be read is for mayLeave (a
    // save refuses it, naming why; "Não" drops it).
    aceitaValorPendente(true);
    // When mayLeave refuses, the window stays open and the tables stay open.
    if (!mayLeave(m_ctx.dialogs, this, {m_recibo.get(), m_nota.get()}))
        return;
    m_recibo->close();
    m_nota->close();
    m_empresa->close();
    QDialog::done(result);
}

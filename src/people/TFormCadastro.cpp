/*
 * A customer registry dialog over tbCliente. The table m_tabela feeds a form binder for the fields
 * and a listing grid, and its events drive the button states. A separate query, m_nomes, lists the
 * names that contain the search text; moving through it moves m_tabela to that name. When the
 * operator leaves the CEP field, the CEP service fills in the address. The listing tab can limit
 * the table to a date range, and any tab change drops it. done asks before dropping an unsaved
 * row, then closes both data sets.
 */
#include "TFormCadastro.h"
#include "PendingChanges.h"
#include "ui_TFormCadastro.h"

#include "AppContext.h"
#include "Binders.h"
#include "Fields.h"
#include "CaseForcing.h"
#include "CepService.h"
#include "ClienteQueries.h"
#include "ClienteReports.h"
#include "Database.h"
#include "Formats.h"
#include "Guard.h"
#include "KeyNavigation.h"
#include "Query.h"
#include "Report.h"
#include "Table.h"
#include "TableModel.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include <utility>

namespace
{

// These masks are shared by the binder and the two filter date fields.
const QString kFone = QStringLiteral("!\\(99\\)0000-0000;1;_");
const QString kCep = QStringLiteral("00000\\-999;1;_");
const QString kData = QStringLiteral("!99/99/0000;1;_");

// AM was missing from the list the window was first given; every state is offered.
const QStringList &estados()
{
    // Built once on first use: the 26 states and DF in alphabetical order.
    static const QStringList uf = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO",
                                   "MA", "MG", "MS", "MT", "PA", "PB", "PE", "PI", "PR",
                                   "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};
    return uf;
}

// Only the letter case and the edit mask are set; every other option keeps its default.
BindOptions opcoes(CharCase caixa, const QString &mascara = {})
{
    BindOptions o;
    o.charCase = caixa;
    o.editMask = mascara;
    return o;
}

// Both the main Return key and the keypad Enter count.
bool isEnter(const QKeyEvent *e)
{
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

} // namespace

TFormCadastro::TFormCadastro(AppContext &ctx, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_ui(std::make_unique<Ui::TFormCadastro>()),
      m_tabela(std::make_unique<Table>(ctx.db, QStringLiteral("tbCliente.DB"))),
      m_nomes(std::make_unique<Query>(ctx.db)), m_abreUrl(systemUrlOpener())
{
    m_ui->setupUi(this);
    // The dialog always opens on the registry tab.
    m_ui->PageControl1->setCurrentWidget(m_ui->TabCadastro);
    m_ui->ComboUF->addItems(estados());
    m_ui->EditData1->setEditMask(kData);
    m_ui->EditData2->setEditMask(kData);
    forceUpperCase(m_ui->EditLocalizar);

    m_cep = new CepService(this);
    m_cep->configure(ctx.settings);

    // Button states follow the table's events.
    m_tabela->beforeEdit = [this](Table &) { m_ui->btnGravar->setEnabled(true); };
    connect(m_tabela.get(), &Table::afterEdit, this, &TFormCadastro::entrouEmEdicao);
    connect(m_tabela.get(), &Table::afterInsert, this, &TFormCadastro::entrouEmEdicao);
    // After a post or a cancel, save goes off; only a delete leaves it on (the true below).
    connect(m_tabela.get(), &Table::afterPost, this, [this] { voltouANavegar(false); });
    connect(m_tabela.get(), &Table::afterCancel, this, [this] { voltouANavegar(false); });
    connect(m_tabela.get(), &Table::afterDelete, this, [this] { voltouANavegar(true); });
    // Every move of the current row updates the navigation buttons.
    connect(m_tabela.get(), &DataSet::afterScroll, this, &TFormCadastro::atualizaNavegacao);

    // Opened on byCodigo and moved to the last row, so the window starts on the highest code.
    m_tabela->setIndexName(QStringLiteral("byCodigo"));
    // Numbered where the customer is stored: two terminals never store the same code.
    m_tabela->setNumberedField(QStringLiteral("Codigo"));
    m_tabela->open();
    m_tabela->last();

    // The binder ties each widget to a field of the current row, with the case and mask given.
    m_binder = new FormBinder(m_tabela.get(), this, &ctx.dialogs);
    BindOptions codigo;
    codigo.readOnly = true;
    codigo.displayMask = QStringLiteral("00000");
    // The code is read-only and padded to five digits, so 42 shows as 00042.
    m_binder->bind(m_ui->EditCodigo, QStringLiteral("Codigo"), codigo);
    m_binder->bind(m_ui->EditData, QStringLiteral("Data"), opcoes(CharCase::Normal, kData));
    m_binder->bind(m_ui->EditNome, QStringLiteral("Nome"), opcoes(CharCase::Upper));
    m_binder->bind(m_ui->EditCIC, QStringLiteral("CIC"), opcoes(CharCase::Upper));
    m_binder->bind(m_ui->EditRG, QStringLiteral("RG"), opcoes(CharCase::Upper));
    m_binder->bind(m_ui->EditFone, QStringLiteral("Fone"), opcoes(CharCase::Normal, kFone));
    m_binder->bind(m_ui->EditCelular, QStringLiteral("Celular"), opcoes(CharCase::Upper));
    m_binder->bind(m_ui->EditCEP, QStringLiteral("CEP"), opcoes(CharCase::Normal, kCep));
    m_binder->bind(m_ui->EditEndereco, QStringLiteral("Endereco"), opcoes(CharCase::Upper));
    // EditBairro holds the CARRO field; the CEP lookup writes BAIRRO into this same field.
    m_binder->bind(m_ui->EditBairro, Fields::tbCliente::CARRO, opcoes(CharCase::Upper));
    m_binder->bind(m_ui->EditCidade, QStringLiteral("Cidade"), opcoes(CharCase::Upper));
    m_binder->bind(m_ui->ComboUF, QStringLiteral("UF"), opcoes(CharCase::Upper));
    m_binder->bind(m_ui->EditContato, QStringLiteral("Apelido"), opcoes(CharCase::Upper));
    m_binder->bind(m_ui->EditEmail, QStringLiteral("Email"), opcoes(CharCase::Lower));
    m_binder->bind(m_ui->MemoObs, QStringLiteral("Obs"));

    auto erro = [this](const QString &message) { m_ctx.dialogs.error(message, this); };
    m_modeloNomes =
        new TableModel(m_nomes.get(), {{QStringLiteral("Nome"), QStringLiteral("Nome")}}, this);
    m_modeloNomes->setErrorHandler(erro);
    m_modeloNomes->attachView(m_ui->DBGrid3);
    // Moving in the name list moves the table to that customer.
    connect(m_nomes.get(), &DataSet::afterScroll, this, &TFormCadastro::nomeAtualMudou);

    m_modeloLista = new TableModel(
        m_tabela.get(),
        {{QStringLiteral("Data"), QStringLiteral("Data")},
         {QStringLiteral("Codigo"), QStringLiteral("Codigo"), QStringLiteral("00000")},
         {QStringLiteral("Nome"), QStringLiteral("Nome")},
         {QStringLiteral("Endereco"), QStringLiteral("Endereco")}},
        this);
    m_modeloLista->setErrorHandler(erro);
    m_modeloLista->attachView(m_ui->DBGrid1);

    // False keeps the table on the last row rather than jumping to the first name.
    rodaListaNomes(false);
    atualizaNavegacao();

    auto *teclas = KeyNavigation::install(this);
    teclas->exclude(m_ui->TabListagem);
    // A registry window is closed by its close button only: Esc would drop a typed row.
    KeyNavigation::windowIgnores(this);
    // Enter in the name grid moves the focus on instead of choosing.
    teclas->onEnter(m_ui->DBGrid3, [this] { return KeyNavigation::focusNext(m_ui->DBGrid3); });
    // The filter handles Enter in the dates, leaving the CEP field, and clicks on the code label.
    m_ui->EditData1->installEventFilter(this);
    m_ui->EditData2->installEventFilter(this);
    m_ui->EditCEP->installEventFilter(this);
    m_ui->LabelCodigo->installEventFilter(this);

    connect(m_ui->btnPrimeiro, &QPushButton::clicked, this, &TFormCadastro::btnPrimeiroClick);
    connect(m_ui->btnVoltar, &QPushButton::clicked, this, &TFormCadastro::btnVoltarClick);
    connect(m_ui->btnAvancar, &QPushButton::clicked, this, &TFormCadastro::btnAvancarClick);
    connect(m_ui->btnUltimo, &QPushButton::clicked, this, &TFormCadastro::btnUltimoClick);
    connect(m_ui->btnNovo, &QPushButton::clicked, this, &TFormCadastro::btnNovoClick);
    connect(m_ui->btnGravar, &QPushButton::clicked, this, &TFormCadastro::btnGravarClick);
    connect(m_ui->btnDeletar, &QPushButton::clicked, this, &TFormCadastro::btnDeletarClick);
    connect(m_ui->btnCancelar, &QPushButton::clicked, this, &TFormCadastro::btnCancelarClick);
    connect(m_ui->btnImprimir, &QPushButton::clicked, this, &TFormCadastro::btnImprimirClick);
    connect(m_ui->btnEmail, &QPushButton::clicked, this, &TFormCadastro::btnEmailClick);
    connect(m_ui->btnOK, &QPushButton::clicked, this, &TFormCadastro::btnOKClick);
    connect(m_ui->btnImprimirLista, &QPushButton::clicked, this,
            &TFormCadastro::btnImprimirListaClick);
    connect(m_ui->EditLocalizar, &QLineEdit::textChanged, this,
            &TFormCadastro::EditLocalizarChange);
    connect(m_ui->PageControl1, &QTabWidget::currentChanged, this,
            &TFormCadastro::PageControl1Change);
}

TFormCadastro::~TFormCadastro() = default;

// While a row is edited or inserted, the navigation buttons and New are off, so the buttons cannot
// move away from it.
void TFormCadastro::entrouEmEdicao()
{
    m_ui->btnGravar->setEnabled(true);
    m_ui->btnNovo->setEnabled(false);
    m_ui->btnCancelar->setEnabled(true);
    for (QPushButton *b : {m_ui->btnPrimeiro, m_ui->btnVoltar, m_ui->btnAvancar, m_ui->btnUltimo})
        b->setEnabled(false);
}

void TFormCadastro::voltouANavegar(bool gravarHabilitado)
{
    m_ui->btnGravar->setEnabled(gravarHabilitado);
    m_ui->btnNovo->setEnabled(true);
    m_ui->btnCancelar->setEnabled(false);
    atualizaNavegacao();
}

void TFormCadastro::atualizaNavegacao()
{
    // Skipped during editing, so the buttons disabled by entrouEmEdicao stay off.
    if (m_tabela->isEditing())
        return;
    const int n = m_tabela->recordCount();
    const int pos = m_tabela->recNo();
    // With n = 5, pos 0 disables First and Back, and pos 4 disables Next and Last. With n = 0, or
    // no current row, both ends count as reached.
    const bool primeiro = n == 0 || pos <= 0;
    const bool ultimo = n == 0 || pos >= n - 1;
    m_ui->btnPrimeiro->setEnabled(!primeiro);
    m_ui->btnVoltar->setEnabled(!primeiro);
    m_ui->btnAvancar->setEnabled(!ultimo);
    m_ui->btnUltimo->setEnabled(!ultimo);
}

void TFormCadastro::btnPrimeiroClick()
{
    guarded(m_ctx.dialogs, this, [this] { m_tabela->first(); });
}

void TFormCadastro::btnVoltarClick()
{
    guarded(m_ctx.dialogs, this, [this] { m_tabela->prior(); });
}

void TFormCadastro::btnAvancarClick()
{
    guarded(m_ctx.dialogs, this, [this] { m_tabela->next(); });
}

void TFormCadastro::btnUltimoClick()
{
    guarded(m_ctx.dialogs, this, [this] { m_tabela->last(); });
}

void TFormCadastro::btnNovoClick()
{
    // The index is switched back to byCodigo and the table moved to the last row before the new
    // row is appended.
    const bool ok = guarded(m_ctx.dialogs, this, [this] {
        m_tabela->setIndexName(QStringLiteral("byCodigo"));
        m_tabela->last();
        m_tabela->append();
        m_tabela->proposeNumber(); // taken again when the customer is stored
        m_tabela->setValue(QStringLiteral("Data"), m_ctx.clock.today());
    });
    if (!ok)
        return;
    // The focus moves and save is enabled only if the new row was created.
    m_ui->EditNome->setFocus();
    m_ui->btnGravar->setEnabled(true);
}

void TFormCadastro::btnGravarClick()
{
    const bool ok = guarded(m_ctx.dialogs, this, [this] {
        // If either step fails, save stays enabled and the name list is left as it was.
        m_tabela->checkBrowseMode();
        m_tabela->refresh();
    });
    if (!ok)
        return;
    m_ui->btnGravar->setEnabled(false);
    // The name list is rerun so a new or renamed customer appears.
    rodaListaNomes(false);
}

void TFormCadastro::btnDeletarClick()
{
    // An empty table has nothing to delete, unless a new row is being inserted.
    if (m_tabela->isEmpty() && m_tabela->state() != Table::State::Insert)
        return;
    if (!m_ctx.dialogs.question(QStringLiteral("DESEJA EXCLUIR ESTE REGISTRO?"),
                                QStringLiteral("Exclusão"), this))
        return;
    // The name list is rerun only after a delete that succeeded.
    if (guarded(m_ctx.dialogs, this, [this] { m_tabela->remove(); }))
        rodaListaNomes(false);
}

void TFormCadastro::btnCancelarClick()
{
    guarded(m_ctx.dialogs, this, [this] { m_tabela->cancel(); });
}

void TFormCadastro::btnImprimirClick()
{
    // The customer's record is printed only when there is a current row or one being edited.
    if (m_tabela->isEmpty() && !m_tabela->isEditing())
        return;
    guarded(m_ctx.dialogs, this,
            [this] { ClienteReports::ficha(*m_tabela)->preview(m_ctx, this); });
}

void TFormCadastro::btnImprimirListaClick()
{
    guarded(m_ctx.dialogs, this, [this] {
        m_tabela->checkBrowseMode();
        ClienteReports::lista(*m_tabela)->preview(m_ctx, this);
    });
}

void TFormCadastro::btnEmailClick()
{
    // With no row, both strings are empty and the link is still built and opened.
    const QString email = m_tabela->isEmpty() && !m_tabela->isEditing()
                              ? QString()
                              : m_tabela->value(QStringLiteral("Email")).toString();
    const QString nome = m_tabela->isEmpty() && !m_tabela->isEditing()
                             ? QString()
                             : m_tabela->value(QStringLiteral("Nome")).toString();
    // Nothing happens when no opener is set.
    if (m_abreUrl)
        m_abreUrl(customerMailUrl(email, nome));
}

void TFormCadastro::LabelCodigoClick()
{
    // Switching to byCodigo first makes findKey search by code; if the switch fails, the search
    // stops.
    if (!guarded(m_ctx.dialogs, this,
                 [this] { m_tabela->setIndexName(QStringLiteral("byCodigo")); }))
        return;
    QString valor;
    if (!m_ctx.dialogs.prompt(QStringLiteral("Procura"),
                              QStringLiteral("Entre com o código do cliente!"), valor, false, this))
        return;
    bool numero = false;
    // Text that is not a number, such as "12a", leaves numero false. No search runs and "not
    // found" is shown.
    const qint64 codigo = valor.trimmed().toLongLong(&numero);
    bool achou = false;
    if (numero)
        guarded(m_ctx.dialogs, this, [&] { achou = m_tabela->findKey({codigo}); });
    // This also shows when findKey throws, since achou then stays false.
    if (!achou)
        m_ctx.dialogs.message(QStringLiteral("Código não encontrado"), QString(),
                              Dialogs::Kind::Plain, this);
}

void TFormCadastro::escreveCampo(const QString &campo, const QString &valor)
{
    // These fields are kept in capitals, as the operator types them; the service may also
    // answer more than a field holds: keep what fits, as the row would.
    const FieldDef *f = m_tabela->fieldDef(campo);
    const QString texto = valor.toUpper();
    m_tabela->setValue(campo, f && f->size > 0 ? texto.left(f->size) : texto);
}

void TFormCadastro::EditCEPExit()
{
    // The flag stops a second lookup while one is running, for example from a focus change caused
    // by a message box.
    if (m_buscandoCep || !m_tabela->isOpen())
        return;
    // Nothing typed: asking the service would only blank the address already stored.
    if (m_ui->EditCEP->isBlank())
        return;
    m_buscandoCep = true;
    // The CEP is read before the row enters edit mode.
    const QString cep = m_ui->EditCEP->storedText();
    // Edit mode lets setValue write into the current row. The flag is cleared on every way out.
    if (!guarded(m_ctx.dialogs, this, [this] { m_tabela->edit(); })) {
        m_buscandoCep = false;
        return;
    }
    // The wait cursor covers only the blocking call and is restored before any message appears.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const CepService::Reply resposta = m_cep->get(cep);
    QGuiApplication::restoreOverrideCursor();
    if (!resposta.ok) {
        m_buscandoCep = false;
        m_ctx.dialogs.error(resposta.error, this);
        return;
    }
    // The body is decoded and split into lines, and each value is looked up by its key.
    const QStringList linhas = CepResponse::lines(CepResponse::decode(resposta.body));
    auto valor = [&linhas](const char *nome) {
        return CepResponse::value(linhas, QLatin1String(nome));
    };
    const bool ok = guarded(m_ctx.dialogs, this, [&] {
        // The address is the street type, a space, then the street name.
        escreveCampo(QStringLiteral("Endereco"),
                     valor("TIPO_LOGRADOURO") + QLatin1Char(' ') + valor("LOGRADOURO"));
        escreveCampo(Fields::tbCliente::CARRO, valor("BAIRRO"));
        escreveCampo(QStringLiteral("Cidade"), valor("CIDADE"));
        escreveCampo(QStringLiteral("UF"), valor("UF"));
    });
    m_buscandoCep = false;
    // The focus jumps to Contato only when address, neighbourhood and city all came back filled;
    // otherwise the operator stays to complete them.
    if (ok && !m_ui->EditEndereco->text().isEmpty() && !m_ui->EditBairro->text().isEmpty() &&
        !m_ui->EditCidade->text().isEmpty())
        m_ui->EditContato->setFocus(Qt::OtherFocusReason);
}

void TFormCadastro::rodaListaNomes(bool posicionar)
{
    // While the query reruns, the flag makes nomeAtualMudou ignore its scroll events, so the table
    // is not moved on each rerun.
    m_rodandoNomes = true;
    const bool ok = guarded(m_ctx.dialogs, this, [this] {
        ClienteQueries::nomesContendo(*m_nomes, m_ui->EditLocalizar->text());
    });
    m_rodandoNomes = false;
    // Only typing in the search box (posicionar true) then moves the table to the current name.
    if (ok && posicionar)
        nomeAtualMudou();
}

void TFormCadastro::EditLocalizarChange()
{
    rodaListaNomes(true);
}

void TFormCadastro::nomeAtualMudou()
{
    // There is no current name when the query is closed or its recNo is below zero.
    if (m_rodandoNomes || !m_nomes->isOpen() || m_nomes->recNo() < 0)
        return;
    const QString nome = m_nomes->value(QStringLiteral("Nome")).toString();
    guarded(m_ctx.dialogs, this, [&] {
        // findNearest on byNome goes to the first name at or after the one chosen.
        m_tabela->setIndexName(QStringLiteral("byNome"));
        m_tabela->findNearest({nome});
    });
}

void TFormCadastro::btnOKClick()
{
    const QString t1 = m_ui->EditData1->maskedText();
    const QString t2 = m_ui->EditData2->maskedText();
    // A blank date in either field cancels without a message.
    if (Formats::isBlankEntry(t1) || Formats::isBlankEntry(t2))
        return;
    const QDate de = Formats::parseDate(t1);
    const QDate ate = Formats::parseDate(t2);
    // The first invalid date is reported with its text trimmed, and the range is left unchanged.
    for (const auto &[data, texto] : {std::pair{de, t1}, std::pair{ate, t2}}) {
        if (!data.isValid()) {
            m_ctx.dialogs.error(QStringLiteral("'%1' não é uma data válida.").arg(texto.trimmed()),
                                this);
            return;
        }
    }
    guarded(m_ctx.dialogs, this, [&] {
        // The range is applied on the byData index, so it limits the rows by Data.
        m_tabela->setIndexName(QStringLiteral("byData"));
        m_tabela->setRange({de}, {ate});
    });
}

void TFormCadastro::PageControl1Change()
{
    // Any tab change drops the date range, so the whole table is seen again.
    guarded(m_ctx.dialogs, this, [this] { m_tabela->cancelRange(); });
}

bool TFormCadastro::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui->EditCEP && event->type() == QEvent::FocusOut) {
        if (KeyNavigation::operatorLeft(event)) // not when only the window lost the focus
            EditCEPExit();
    } else if (watched == m_ui->LabelCodigo && event->type() == QEvent::MouseButtonRelease) {
        // Only a release of the left button counts as a click.
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            LabelCodigoClick();
    } else if ((watched == m_ui->EditData1 || watched == m_ui->EditData2) &&
               event->type() == QEvent::KeyPress && isEnter(static_cast<QKeyEvent *>(event))) {
        // Enter in the first date moves to the second, and Enter in the second runs the filter.
        // The key is consumed either way.
        if (watched == m_ui->EditData1)
            m_ui->EditData2->setFocus(Qt::TabFocusReason);
        else
            btnOKClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFormCadastro::done(int result)
{
    // A customer typed but not saved is not dropped unasked.
    if (!mayLeave(m_ctx.dialogs, this, {m_tabela.get()}))
        return;
    // Both data sets are closed only once leaving is allowed.
    m_tabela->close();
    m_nomes->close();
    QDialog::done(result);
}

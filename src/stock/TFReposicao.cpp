/*
 * Replenishment window with three tabs: recording a product arrival, listing the arrivals of a
 * date range with their value total, and maintaining the supplier table. abrir opens five Table
 * handles together: TbRepocisao holds the arrival being typed, TReposiFiltro is a second view of
 * the same file for the period list, TabelaProduto and TabelaEntrada are two views of the product
 * file, and TFornecedor holds the suppliers. m_aberto is set only at the end of abrir and gates
 * the scroll, tab and activation handlers that call Status_Rep, which locks the arrival's fields
 * when its Status is FINALIZADA. Saving hands the arrival and the located product row to
 * ReposicaoStore::finalizar, and puts the typed values back if that fails.
 */
#include "TFReposicao.h"
#include "ui_TFReposicao.h"

#include "AppContext.h"
#include "Binders.h"
#include "Database.h"
#include "Formats.h"
#include "Guard.h"
#include "KeyNavigation.h"
#include "PendingChanges.h"
#include "ReposicaoStore.h"
#include "StockReports.h"
#include "Table.h"
#include "TableModel.h"

#include <QKeyEvent>

namespace
{

// The Status text that Status_Rep compares against exactly to lock an arrival.
const QString kData = QStringLiteral("Data");
const QString kCodigo = QStringLiteral("Codigo");
const QString kProduto = QStringLiteral("Produto");
const QString kStatus = QStringLiteral("Status");
const QString kFinalizada = QStringLiteral("FINALIZADA");

// A plain message box with no title, used for the window's notices.
void mensagem(AppContext &ctx, QWidget *parent, const QString &text)
{
    ctx.dialogs.message(text, QString(), Dialogs::Kind::Plain, parent);
}

} // namespace

// Having two handles on each of tbreposicao and TbProduto lets the period list and the product
// lookups move their own cursors without moving the arrival being typed or the product row being
// updated.
TFReposicao::TFReposicao(AppContext &ctx, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), ui(std::make_unique<Ui::TFReposicao>()),
      TbRepocisao(std::make_unique<Table>(ctx.db, QStringLiteral("tbreposicao.DB"))),
      TReposiFiltro(std::make_unique<Table>(ctx.db, QStringLiteral("tbreposicao.DB"))),
      TabelaProduto(std::make_unique<Table>(ctx.db, QStringLiteral("TbProduto.DB"))),
      TabelaEntrada(std::make_unique<Table>(ctx.db, QStringLiteral("TbProduto.DB"))),
      TFornecedor(std::make_unique<Table>(ctx.db, QStringLiteral("tbfornecedor.db")))
{
    ui->setupUi(this);

    TbRepocisao->setIndexName(QStringLiteral("byChave"));
    TabelaProduto->setIndexName(QStringLiteral("ByProduto"));
    TabelaEntrada->setIndexName(QStringLiteral("ByProduto"));
    TFornecedor->setIndexName(QStringLiteral("byChave"));
    // Total is Preco times Qtd for each row; for example, a price of 2.50 with Qtd 4 gives 10.00.
    // The period grid shows it as a column and BtOkClick sums it.
    TReposiFiltro->addCalculatedField(QStringLiteral("Total"), [](const Table::Row &r) {
        return QVariant::fromValue(
            r.money(QStringLiteral("Preco")).times(r.value(QStringLiteral("Qtd")).toDouble()));
    });

    BindOptions upper;
    upper.charCase = CharCase::Upper;

    // The arrival.
    auto *reposicao = new FormBinder(TbRepocisao.get(), this, &ctx.dialogs);
    reposicao->bind(ui->EditData, kData);
    BindOptions codigo;
    codigo.displayMask = QStringLiteral("0000000000000");
    codigo.maxLength = 13;
    reposicao->bind(ui->EditCodigo, kCodigo, codigo);
    BindOptions produto = upper;
    produto.maxLength = 45; // a product name never exceeds the registry's width
    reposicao->bind(ui->ComboProduto, kProduto, produto);
    reposicao->bind(ui->EditQtd, QStringLiteral("Qtd"));
    BindOptions preco;
    preco.displayMask = QStringLiteral("###,###,##0.00");
    reposicao->bind(ui->EditPreco, QStringLiteral("Preco"), preco);
    reposicao->bind(ui->EditFornecedor, QStringLiteral("Fornecedor"), upper);
    reposicao->bind(ui->EditNotaFiscal, QStringLiteral("NotaFiscal"));

    // Save and Cancel are enabled only between the start of an insert or edit and its post or
    // cancel.
    connect(TbRepocisao.get(), &Table::afterInsert, this, [this] { setBotoesReposicao(true); });
    connect(TbRepocisao.get(), &Table::afterEdit, this, [this] { setBotoesReposicao(true); });
    connect(TbRepocisao.get(), &Table::afterPost, this, [this] { setBotoesReposicao(false); });
    connect(TbRepocisao.get(), &Table::afterCancel, this, [this] { setBotoesReposicao(false); });
    // A finalized arrival is never editable, however the operator reached it.
    connect(TbRepocisao.get(), &DataSet::afterScroll, this, [this] {
        // Scrolls that happen while abrir opens and positions the tables are ignored; abrir calls
        // Status_Rep itself once it is done.
        if (m_aberto)
            Status_Rep();
    });

    // The list of names is reloaded each time the drop-down opens, so it reflects the product file
    // at that moment.
    ui->ComboProduto->beforePopup = [this] { ComboProdutoDropDown(); };
    // Typed text is uppercased before the lookup. A typed match fills the arrival but leaves focus
    // in the combo, while a name chosen from the list also moves focus to the quantity field.
    connect(ui->ComboProduto->lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString &text) { ComboProdutoChange(text.toUpper(), false); });
    connect(ui->ComboProduto, &QComboBox::textActivated, this,
            [this](const QString &text) { ComboProdutoChange(text, true); });

    connect(ui->BtSalvar, &QPushButton::clicked, this, &TFReposicao::BtSalvarClick);
    connect(ui->BtNovaReposicao, &QPushButton::clicked, this, &TFReposicao::BtNovaReposicaoClick);
    connect(ui->BtCancelar, &QPushButton::clicked, this, &TFReposicao::BtCancelarClick);
    connect(ui->BtExcluir, &QPushButton::clicked, this, &TFReposicao::BtExcluirClick);
    connect(ui->LabelCodigoProduto, &QToolButton::clicked, this,
            &TFReposicao::LabelCodigoProdutoClick);
    // The filter watches the date field so that typing into it shows a notice.
    ui->EditData->installEventFilter(this);

    // The period list.
    ui->EditDataIni->setEditMask(QStringLiteral("!99/99/0000;1;_"));
    ui->EditDataFim->setEditMask(QStringLiteral("!99/99/0000;1;_"));
    auto *periodo = new TableModel(
        TReposiFiltro.get(),
        {{kData, QStringLiteral("Data")},
         {kProduto, QStringLiteral("Produto")},
         {QStringLiteral("Qtd"), QStringLiteral("Qtd"), QStringLiteral("###,##0.##")},
         {QStringLiteral("Preco"), QStringLiteral("Preço Custo"), QStringLiteral("###,###,##0.00")},
         {QStringLiteral("Total"), QStringLiteral("Total"), QStringLiteral("###,###,##0.00")}},
        this);
    periodo->attachView(ui->GridPeriodo);
    connect(ui->BtOk, &QPushButton::clicked, this, &TFReposicao::BtOkClick);
    connect(ui->BtImprimir, &QPushButton::clicked, this, &TFReposicao::BtImprimirClick);

    // Suppliers.
    auto *fornecedor = new FormBinder(TFornecedor.get(), this, &ctx.dialogs);
    BindOptions codigoFornecedor;
    codigoFornecedor.displayMask = QStringLiteral("0000");
    fornecedor->bind(ui->EditCodigoFornecedor, kCodigo, codigoFornecedor);
    fornecedor->bind(ui->EditNome, QStringLiteral("Nome"), upper);
    fornecedor->bind(ui->EditTipoServico, QStringLiteral("TipoServico"), upper);
    fornecedor->bind(ui->EditCNPJ, QStringLiteral("CNPJ_CPF"));
    fornecedor->bind(ui->ComboCndPagamento, QStringLiteral("CndPagamento"));
    fornecedor->bind(ui->EditDesconto, QStringLiteral("Desconto"));
    fornecedor->bind(ui->EditEntregaDias, QStringLiteral("EntregaDias"));
    fornecedor->bind(ui->EditTransportadora, QStringLiteral("Transportadora"), upper);
    fornecedor->bind(ui->EditContato, QStringLiteral("Contato"), upper);
    BindOptions telefone;
    telefone.editMask = QStringLiteral("!\\(99\\)0000-0000;1;_");
    fornecedor->bind(ui->EditTelefone, QStringLiteral("Telefone"), telefone);
    fornecedor->bind(ui->ComboSituacao, QStringLiteral("Situacao"));
    auto *gridFornecedor =
        new TableModel(TFornecedor.get(),
                       {{QStringLiteral("Nome"), QStringLiteral("Nome")},
                        {QStringLiteral("Contato"), QStringLiteral("Contato")},
                        {QStringLiteral("EntregaDias"), QStringLiteral("EntregaDias")},
                        {QStringLiteral("Telefone"), QStringLiteral("Telefone")}},
                       this);
    gridFornecedor->attachView(ui->GridFornecedor);
    // Errors raised while either grid reads its table are shown as error dialogs rather than
    // escaping the model.
    for (TableModel *m : {periodo, gridFornecedor})
        m->setErrorHandler([this](const QString &msg) { m_ctx.dialogs.error(msg, this); });
    connect(TFornecedor.get(), &Table::afterInsert, this,
            [this] { ui->BtSalvarFornecedor->setEnabled(true); });
    connect(TFornecedor.get(), &Table::afterEdit, this,
            [this] { ui->BtSalvarFornecedor->setEnabled(true); });
    connect(TFornecedor.get(), &Table::afterPost, this,
            [this] { ui->BtSalvarFornecedor->setEnabled(false); });
    connect(ui->nbFirst, &QToolButton::clicked, this,
            [this] { guarded(m_ctx.dialogs, this, [this] { TFornecedor->first(); }); });
    connect(ui->nbPrior, &QToolButton::clicked, this,
            [this] { guarded(m_ctx.dialogs, this, [this] { TFornecedor->prior(); }); });
    connect(ui->nbNext, &QToolButton::clicked, this,
            [this] { guarded(m_ctx.dialogs, this, [this] { TFornecedor->next(); }); });
    connect(ui->nbLast, &QToolButton::clicked, this,
            [this] { guarded(m_ctx.dialogs, this, [this] { TFornecedor->last(); }); });
    connect(ui->BtNovoFornecedor, &QPushButton::clicked, this, &TFReposicao::BtNovoFornecedorClick);
    connect(ui->BtSalvarFornecedor, &QPushButton::clicked, this,
            &TFReposicao::BtSalvarFornecedorClick);
    connect(ui->BtDeletarFornecedor, &QPushButton::clicked, this,
            &TFReposicao::BtDeletarFornecedorClick);
    connect(ui->BtCancelarFornecedor, &QPushButton::clicked, this,
            &TFReposicao::BtCancelarFornecedorClick);
    connect(ui->EditLocalizar, &QLineEdit::textEdited, this, &TFReposicao::EditLocalizarChange);

    connect(ui->PageControl1, &QTabWidget::currentChanged, this, &TFReposicao::PageControl1Change);

    KeyNavigation *keys = KeyNavigation::install(this);
    KeyNavigation::windowIgnores(this); // typed data is never dropped by a stray Esc
    // Pressing Enter on the code field runs the product lookup by code.
    keys->onEnter(ui->EditCodigo, [this] {
        EditCodigoEnter();
        return false;
    });
}

TFReposicao::~TFReposicao() = default;

// All five tables open inside one guarded block, so a failure in any of them makes abrir return
// false and leaves m_aberto unset. The period then defaults to today and is listed, the current
// arrival is given a date if it lacks one, and only then is the window marked open, the lock
// applied and the requested tab shown.
bool TFReposicao::abrir(int pagina)
{
    const bool ok = guarded(m_ctx.dialogs, this, [this] {
        TabelaProduto->open();
        TabelaEntrada->open();
        TbRepocisao->open();
        TReposiFiltro->open();
        TFornecedor->open();
    });
    if (!ok)
        return false;
    // Both ends of the period are today, so the list opens showing only today's arrivals.
    const QString hoje = Formats::date(m_ctx.clock.today());
    ui->EditDataIni->setStoredText(hoje);
    ui->EditDataFim->setStoredText(hoje);
    BtOkClick();
    guarded(m_ctx.dialogs, this, [this] {
        Table &r = *TbRepocisao;
        // An empty table or a row without a date is put into edit with today's date, so the
        // arrival form never opens dateless.
        if (r.isEmpty() || r.value(kData).isNull()) {
            r.edit(); // on an empty table this starts a new arrival
            r.setValue(kData, m_ctx.clock.today());
        }
    });
    // Set only now, so the afterScroll and tab handlers stay silent during the opening steps
    // above.
    m_aberto = true;
    Status_Rep();
    if (ui->PageControl1->currentIndex() != pagina)
        ui->PageControl1->setCurrentIndex(pagina);
    return true;
}

void TFReposicao::setBotoesReposicao(bool on)
{
    ui->BtSalvar->setEnabled(on);
    ui->BtCancelar->setEnabled(on);
}

// ---- Named operations ---------------------------------------------------------------------

bool TFReposicao::filtro_produto()
{
    // Moves TabelaEntrada to the product named in the current arrival and returns whether it was
    // found. With no readable row or an empty name, it returns false without moving. The refresh
    // makes the located row reflect the file's current content.
    const Table &r = *TbRepocisao;
    // A closed table, or an empty one with no insert open, has no current row to read.
    const bool temLinha = r.isOpen() && (r.isEditing() || !r.isEmpty());
    const QString nome = temLinha ? r.value(kProduto).toString() : QString();
    if (nome.isEmpty())
        return false;
    TabelaEntrada->refresh();
    return TabelaEntrada->locate(kProduto, nome);
}

// Disables the seven arrival fields when the current row's Status is FINALIZADA and enables them
// otherwise, including when there is no row at all.
void TFReposicao::Status_Rep()
{
    const Table &r = *TbRepocisao;
    const bool temLinha = r.isOpen() && (r.isEditing() || !r.isEmpty());
    const bool finalizada = temLinha && r.value(kStatus).toString() == kFinalizada;
    for (QWidget *w :
         {static_cast<QWidget *>(ui->EditData), static_cast<QWidget *>(ui->EditCodigo),
          static_cast<QWidget *>(ui->ComboProduto), static_cast<QWidget *>(ui->EditFornecedor),
          static_cast<QWidget *>(ui->EditQtd), static_cast<QWidget *>(ui->EditPreco),
          static_cast<QWidget *>(ui->EditNotaFiscal)})
        w->setEnabled(!finalizada);
}

// ---- Choosing the product -----------------------------------------------------------------

void TFReposicao::EditCodigoEnter()
{
    // Text that is not a number is ignored silently, and an unknown code also leaves the arrival
    // unchanged.
    const auto codigo = Formats::parseNumber(ui->EditCodigo->text());
    if (!codigo)
        return;
    guarded(m_ctx.dialogs, this, [&] {
        const auto p = ReposicaoStore::produtoPorCodigo(m_ctx.db, *codigo);
        if (!p)
            return;
        Table &r = *TbRepocisao;
        // Edit is started only when needed, so an insert that is already open keeps its state.
        if (!r.isEditing())
            r.edit();
        r.setValue(kCodigo, p->codigo);
        r.setValue(kProduto, p->produto);
        r.setValue(QStringLiteral("Referencia"), p->referencia);
        // Moves TabelaEntrada to the new product; BtSalvarClick positions it again before
        // finalizing.
        filtro_produto();
    });
}

void TFReposicao::ComboProdutoDropDown()
{
    guarded(m_ctx.dialogs, this, [this] {
        // A product with an empty name blocks the refill and shows a notice, and the combo keeps
        // its previous items.
        if (ReposicaoStore::existeProdutoSemNome(m_ctx.db)) {
            mensagem(m_ctx, this, QStringLiteral("Existe Produto com nome em branco corrija! "));
            return;
        }
        QComboBox *combo = ui->ComboProduto;
        const QString texto = combo->currentText();
        // Blocking the combo's signals keeps the clear and the refill from emitting change signals
        // to its listeners.
        const QSignalBlocker block(combo);
        combo->clear();
        combo->addItems(ReposicaoStore::nomesProdutos(m_ctx.db));
        // The typed text is restored after the refill. findText returns -1 when the text matches
        // no name, which leaves no item selected while setEditText keeps the text.
        combo->setCurrentIndex(combo->findText(texto, Qt::MatchExactly));
        combo->setEditText(texto);
    });
}

// After a refresh, looks the name up on TabelaProduto's ByProduto key; on a match, copies the
// product's code and name into the arrival. An empty or unknown name changes nothing. escolhido is
// true when the name came from the list.
void TFReposicao::ComboProdutoChange(const QString &nome, bool escolhido)
{
    guarded(m_ctx.dialogs, this, [&] {
        Table &p = *TabelaProduto;
        p.refresh();
        if (nome.isEmpty() || !p.findKey({nome}))
            return;
        Table &r = *TbRepocisao;
        if (!r.isEditing())
            r.edit();
        r.setValue(kCodigo, p.value(kCodigo));
        r.setValue(kProduto, p.value(kProduto));
        filtro_produto();
        if (escolhido)
            ui->EditQtd->setFocus(Qt::OtherFocusReason);
    });
}

// ---- The arrival --------------------------------------------------------------------------

void TFReposicao::BtSalvarClick()
{
    // Any of the four required fields that is blank, spaces included, stops the save with a single
    // notice naming all four.
    for (QLineEdit *e : {ui->EditCodigo, ui->EditQtd, ui->EditPreco, ui->EditNotaFiscal}) {
        if (e->text().trimmed().isEmpty()) {
            mensagem(
                m_ctx, this,
                QStringLiteral("Campos: Codigo do Produto, Quantidade, Preço de Compra, Nº Nota "
                               "Fiscal são obrigatórios preencha!"));
            return;
        }
    }
    // The operator must confirm, because a finalized arrival is locked by Status_Rep from then on.
    if (!m_ctx.dialogs.question(
            QStringLiteral(
                "Apos fazer essa Reposição não será mais possivel alterar! deseja continuar?"),
            QStringLiteral("Repor Ridovid"), this))
        return;
    // What the arrival holds now, to give it back open if the store refuses the finalizing.
    const Digitado digitado = guardaDigitado();
    // Finalizing and adding to the product are stored together or not at all.
    if (!guarded(m_ctx.dialogs, this, [&] {
            // When the arrival's product cannot be located, finalizar receives null instead of a
            // product row.
            Table *produto = filtro_produto() ? TabelaEntrada.get() : nullptr;
            ReposicaoStore::finalizar(m_ctx.db, *TbRepocisao, produto);
        }))
        guarded(m_ctx.dialogs, this, [&] { devolveDigitado(digitado); });
    // Runs on both outcomes and applies the lock to whatever Status the arrival has after saving
    // or restoring.
    Status_Rep();
}

// Records the arrival's state, its bookmark and every field value, for devolveDigitado. When there
// is no row and no insert is open, only the state and bookmark are kept.
TFReposicao::Digitado TFReposicao::guardaDigitado() const
{
    const Table &r = *TbRepocisao;
    Digitado d;
    d.estado = r.state();
    d.linha = r.bookmark();
    if (!r.isEditing() && r.isEmpty())
        return d;
    // Auto-increment fields are left out so that an arrival typed again through append gets its
    // value from the table.
    for (const QString &campo : r.fieldNames()) {
        const FieldDef *def = r.fieldDef(campo);
        if (def && def->type != FieldType::AutoInc)
            d.valores.append({campo, r.value(campo)});
    }
    return d;
}

void TFReposicao::devolveDigitado(const Digitado &d)
{
    // The rolled-back transaction may have left either view in edit with the finalized
    // values; those are dropped, not posted again.
    Table &r = *TbRepocisao;
    if (TabelaEntrada->isEditing())
        TabelaEntrada->cancel();
    if (r.isEditing())
        r.cancel();
    TabelaEntrada->refresh();
    r.refresh();
    // The stored row is searched for only when the arrival was not a new insert. For example, an
    // edit of a stored row whose bookmark still resolves reopens that row. An insert, or a
    // bookmark that no longer resolves, is typed again through append.
    const bool guardada = d.estado != Table::State::Insert && r.gotoBookmark(d.linha);
    if (d.estado == Table::State::Browse && guardada)
        return; // nothing was typed: the stored arrival, open, is what the operator had
    if (guardada)
        r.edit();
    else
        r.append(); // never stored (or gone meanwhile): typed again as a new arrival
    // Only fields whose value differs are set. Null-ness is compared as well, so a null value and
    // a non-null value are never taken as equal.
    for (const auto &[campo, valor] : d.valores) {
        const QVariant atual = r.value(campo);
        if (atual != valor || atual.isNull() != valor.isNull())
            r.setValue(campo, valor);
    }
}

void TFReposicao::BtNovaReposicaoClick()
{
    guarded(m_ctx.dialogs, this, [this] {
        Table &r = *TbRepocisao;
        // There are three cases. A new insert with none of the six typed fields filled is reused.
        // A row that has a date is followed by a new arrival, appended after moving to the last
        // record in key order. Anything else is edited in place. In every case the date is then
        // set to today.
        const bool temLinha = r.isEditing() || !r.isEmpty();
        bool novaEmBranco = r.state() == Table::State::Insert;
        for (const char *f : {"Codigo", "Produto", "Qtd", "Preco", "NotaFiscal", "Fornecedor"})
            novaEmBranco = novaEmBranco && r.value(QString::fromLatin1(f)).isNull();
        if (novaEmBranco) {
            // A new arrival with nothing typed but its date is reused, not stored empty.
        } else if (temLinha && !r.value(kData).isNull()) {
            // The key order is set again because LabelCodigoProdutoClick switches this table to
            // byCodigo.
            r.setIndexName(QStringLiteral("byChave"));
            r.last();
            r.append();
        } else {
            r.edit();
        }
        r.setValue(kData, m_ctx.clock.today());
    });
    Status_Rep();
}

void TFReposicao::BtCancelarClick()
{
    // Discards the insert or edit, and Status_Rep then checks the row the table returns to.
    guarded(m_ctx.dialogs, this, [this] { TbRepocisao->cancel(); });
    Status_Rep();
}

void TFReposicao::BtExcluirClick()
{
    if (!m_ctx.dialogs.question(QStringLiteral("Deseja apagar este registro?"),
                                QStringLiteral("Exclusão"), this))
        return;
    guarded(m_ctx.dialogs, this, [this] {
        Table &r = *TbRepocisao;
        // There is nothing to delete when the table is empty and no insert is open.
        if (r.isEmpty() && !r.isEditing())
            return;
        r.remove();
    });
}

void TFReposicao::LabelCodigoProdutoClick()
{
    // Drops any pending arrival edit and orders the table by byCodigo before asking, so findKey
    // searches by product code. If this step fails, the prompt never opens.
    if (!guarded(m_ctx.dialogs, this, [this] {
            TbRepocisao->cancel();
            TbRepocisao->setIndexName(QStringLiteral("byCodigo"));
        }))
        return;
    QString texto;
    if (!m_ctx.dialogs.prompt(QStringLiteral("Procura"),
                              QStringLiteral("Entre com o código do produto!"), texto, false, this))
        return;
    guarded(m_ctx.dialogs, this, [&] {
        const auto codigo = Formats::parseNumber(texto.trimmed());
        // A code that is not a number and a code that is not found give the same notice.
        if (!codigo || !TbRepocisao->findKey({*codigo}))
            mensagem(m_ctx, this, QStringLiteral("Código não encontrado"));
    });
    Status_Rep();
}

// ---- Period list --------------------------------------------------------------------------

bool TFReposicao::periodo(QDate &de, QDate &ate)
{
    // Both masked texts must parse as dates. The first bad one is named in an error, and the
    // out-parameters are left unset.
    for (MaskedEdit *e : {ui->EditDataIni, ui->EditDataFim}) {
        if (!Formats::parseDate(e->maskedText()).isValid()) {
            m_ctx.dialogs.error(QStringLiteral("'%1' não é uma data válida").arg(e->maskedText()),
                                this);
            return false;
        }
    }
    // Parsed again only after both have been checked, so de and ate are written only when both are
    // valid.
    de = Formats::parseDate(ui->EditDataIni->maskedText());
    ate = Formats::parseDate(ui->EditDataFim->maskedText());
    return true;
}

void TFReposicao::BtOkClick()
{
    // The old range goes first: a date that fails leaves every arrival in the list.
    if (!guarded(m_ctx.dialogs, this, [this] {
            TReposiFiltro->cancelRange();
            TReposiFiltro->setIndexName(QStringLiteral("byData"));
        }))
        return;
    QDate de, ate;
    if (!periodo(de, ate))
        return;
    guarded(m_ctx.dialogs, this, [&] {
        Table &f = *TReposiFiltro;
        f.setRange({de}, {ate});
        if (f.isEmpty())
            return;
        Money total;
        // Sums the calculated Total of every row in the range as Money; for example, rows of 10.00
        // and 5.50 give 15.50, shown in currency format.
        for (int i = 0; i < f.recordCount(); ++i)
            total += Money::fromVariant(f.valueAt(i, QStringLiteral("Total")));
        ui->PanelTotal->setText(Formats::currency(total));
    });
}

void TFReposicao::BtImprimirClick()
{
    // The report lists TReposiFiltro as it currently stands, with the panel's text as the total,
    // so it matches the period listed last.
    auto report = StockReports::relatorioReposicoes(TReposiFiltro.get(), ui->PanelTotal->text());
    report->preview(m_ctx, this);
}

// ---- Suppliers ----------------------------------------------------------------------------

void TFReposicao::BtNovoFornecedorClick()
{
    // A new supplier's code is one more than the last code in byChave order; for example, a last
    // code of 7 gives 8. With no row, or a row without a code, the code is 1: an empty table is
    // edited, a non-empty one is appended to.
    guarded(m_ctx.dialogs, this, [this] {
        Table &f = *TFornecedor;
        const bool temLinha = f.isEditing() || !f.isEmpty();
        if (temLinha && !f.value(kCodigo).isNull()) {
            f.setIndexName(QStringLiteral("byChave"));
            f.last();
            const qint64 ultimo = f.value(kCodigo).toLongLong();
            f.append();
            f.setValue(kCodigo, ultimo + 1);
        } else {
            if (f.isEmpty())
                f.edit();
            else
                f.append();
            f.setValue(kCodigo, 1);
        }
        // Focus goes to the name so the new supplier can be typed at once.
        ui->EditNome->setFocus(Qt::OtherFocusReason);
    });
}

void TFReposicao::BtSalvarFornecedorClick()
{
    // Outside insert or edit there is nothing to post, so only a notice is shown.
    if (!TFornecedor->isEditing()) {
        mensagem(m_ctx, this, QStringLiteral("Não houve Alterãção"));
        return;
    }
    // The button is disabled only when the post succeeds; a failed post leaves the row in edit and
    // the button enabled.
    if (guarded(m_ctx.dialogs, this, [this] { TFornecedor->post(); }))
        ui->BtSalvarFornecedor->setEnabled(false);
}

void TFReposicao::BtDeletarFornecedorClick()
{
    if (!m_ctx.dialogs.question(QStringLiteral("Deseja apagar este registro?"),
                                QStringLiteral("Exclusão"), this))
        return;
    guarded(m_ctx.dialogs, this, [this] {
        Table &f = *TFornecedor;
        // There is nothing to delete when the table is empty and no insert is open.
        if (f.isEmpty() && !f.isEditing())
            return;
        f.remove();
    });
}

void TFReposicao::BtCancelarFornecedorClick()
{
    guarded(m_ctx.dialogs, this, [this] { TFornecedor->cancel(); });
}

void TFReposicao::EditLocalizarChange(const QString &text)
{
    // Each keystroke moves the suppliers to the nearest name, so the grid follows the search as it
    // is typed. The index is set only when the order differs, which avoids resetting it on every
    // key.
    guarded(m_ctx.dialogs, this, [&] {
        Table &f = *TFornecedor;
        const QStringList porNome{QStringLiteral("Nome")};
        if (f.orderFields() != porNome)
            f.setIndexFieldNames(QStringLiteral("Nome"));
        f.findNearest({text});
    });
}

// ---- Window events ------------------------------------------------------------------------

void TFReposicao::PageControl1Change()
{
    // Changing tab drops any unsaved arrival edit without asking and applies the lock again. The
    // handler is ignored until abrir has finished.
    if (!m_aberto)
        return;
    guarded(m_ctx.dialogs, this, [this] { TbRepocisao->cancel(); });
    Status_Rep();
}

bool TFReposicao::eventFilter(QObject *watched, QEvent *event)
{
    // When KeyNavigation reports the operator entering the date field, a notice points to the
    // new-arrival button; the event is still passed on.
    if (watched == ui->EditData && KeyNavigation::operatorEntered(event))
        mensagem(m_ctx, this,
                 QStringLiteral("Clique no Botão nova reposição para incluir a data!"));
    return QDialog::eventFilter(watched, event);
}

void TFReposicao::keyPressEvent(QKeyEvent *event)
{
    // F3 opens the search by product code, the same as clicking its label.
    if (event->key() == Qt::Key_F3) {
        LabelCodigoProdutoClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFReposicao::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // The lock is checked again whenever the window becomes active, so a Status changed in the
    // meantime is applied to the fields.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_aberto)
        Status_Rep();
}

void TFReposicao::done(int result)
{
    // An arrival typed but not saved is not dropped unasked.
    if (!mayLeave(m_ctx.dialogs, this, {TbRepocisao.get()}))
        return;
    m_aberto = false;
    // m_aberto is cleared first, so scroll signals raised while cancelling and closing skip
    // Status_Rep. Each open table then has its edit cancelled and is closed, and the next abrir
    // reopens them.
    for (Table *t : {TbRepocisao.get(), TReposiFiltro.get(), TabelaProduto.get(),
                     TabelaEntrada.get(), TFornecedor.get()}) {
        if (t->isOpen())
            t->cancel();
        t->close();
    }
    QDialog::done(result);
}

/*
 * Registers products in TbProduto with their purchase and sale prices, keeps each product's stock
 * balance field current from replenishment data, searches and filters the rows by name, code or
 * date period, and prints price and stock reports. After construction, one of abrir,
 * abrirCadastro, abrirAlterarPreco or relatorioRidovid opens both tables, refreshes the current
 * row's balance and sets the lock on the code control. From then on, signals from the edited table
 * drive the button states, and every post runs the check installed in the constructor. Moves and
 * searches refresh the balance of the row they reach. Reports walk a separate table handle inside
 * one transaction, and done() asks before unsaved typing is dropped.
 */
#include "TFormEntrada.h"
#include "ReposicaoStore.h"
#include "ui_TFormEntrada.h"

#include "AppContext.h"
#include "Binders.h"
#include "Database.h"
#include "Fields.h"
#include "Formats.h"
#include "Guard.h"
#include "KeyNavigation.h"
#include "PendingChanges.h"
#include "ReportPreviewer.h"
#include "StockBalance.h"
#include "StockReports.h"
#include "StoreError.h"
#include "TFReposicao.h"
#include "Table.h"
#include "TableModel.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>

namespace
{

// Short aliases for the TbProduto field names that the checks, binders, grids and searches below
// all share.
const QString &kCodigo = Fields::TbProduto::Codigo;
const QString &kProduto = Fields::TbProduto::Produto;
const QString &kData = Fields::TbProduto::Data;
const QString &kRidovid = Fields::TbProduto::RidovidAtual;

// Passed to estadoTabela by the table's after-signals, one value per kind of change.
enum Evento { Inserido, Editando, Gravado, Cancelado, Excluido };

// Up to this many lines a report refreshes its products one by one.
constexpr int kAtualizaPorLinha = 300;

// Error text for a price or percentage that Formats::parseNumber cannot read; the raw text is
// quoted as typed.
QString naoEhNumero(const QString &text)
{
    return QStringLiteral("'%1' não é um valor de ponto flutuante válido").arg(text);
}

} // namespace

TFormEntrada::TFormEntrada(AppContext &ctx, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), ui(std::make_unique<Ui::TFormEntrada>()),
      TabelaEntrada(std::make_unique<Table>(ctx.db, QStringLiteral("TbProduto.DB"))),
      TbRepocisao(std::make_unique<Table>(ctx.db, QStringLiteral("tbreposicao.DB")))
{
    ui->setupUi(this);
    ui->ProgressBar1->setVisible(false);

    Table &t = *TabelaEntrada;
    t.setIndexName(QStringLiteral("byCodigo"));
    // Computed on every row read, never stored: Total is VrCompra times the current balance, so a
    // price of 2.50 with a balance of 4 gives 10.00; the consultation grid shows it.
    t.addCalculatedField(QStringLiteral("Total"), [](const Table::Row &r) {
        return QVariant::fromValue(r.money(QStringLiteral("VrCompra"))
                                       .times(r.value(kRidovid).toDouble()));
    });
    // The same product with the sale price, giving the stock's value at sale price.
    t.addCalculatedField(QStringLiteral("Total1"), [](const Table::Row &r) {
        return QVariant::fromValue(r.money(QStringLiteral("VrVenda"))
                                       .times(r.value(kRidovid).toDouble()));
    });
    // Keyed by product code, so findKey({codigo}) in SpeedButton8Click finds whether any arrival
    // refers to the product.
    TbRepocisao->setIndexName(QStringLiteral("ByCodigo"));
    // The check below reads before the write; the unique index refuses the code should
    // another terminal store it in between, with the same words.
    t.setDuplicateKeyMessage(QStringLiteral("Esse Codigo de Produto Já foi Cadastrado!"));
    // Every post runs these, whatever caused it (Gravar, a move, the search, the grid): a
    // product never goes in without its code and name, nor with another product's code.
    t.addCheck([this](const Table &tab) {
        // The placeholder the stock refresh leaves in an empty table has no date and is
        // no product yet; "&Novo " dates it and makes it one.
        if (tab.value(kData).isNull())
            return;
        // A null code or a name that is only blanks refuses the post, whatever triggered it.
        const QVariant codigo = tab.value(kCodigo);
        if (codigo.isNull() || tab.value(kProduto).toString().trimmed().isEmpty())
            throw StoreError(QStringLiteral("Campos Codigo*, Produto*!"));
        // Old rows may already share a code; only a new or changed code is checked.
        const bool novo = tab.state() == Table::State::Insert ||
                          codigo.toDouble() != tab.oldValue(kCodigo).toDouble();
        // Example: a stored row with code 100 edited to 200 is checked against the store; left at
        // 100, it is not checked.
        if (novo && codigoJaCadastrado(codigo.toDouble()))
            throw StoreError(QStringLiteral("Esse Codigo de Produto Já foi Cadastrado!"));
    });

    // Binders first, so that the controls show the row before the code lock reads them.
    m_binder = new FormBinder(&t, this, &ctx.dialogs);
    BindOptions upper;
    upper.charCase = CharCase::Upper;
    BindOptions data;
    // Date entered through a dd/mm/yyyy mask with the blanks shown as underscores.
    data.editMask = QStringLiteral("99/99/9999;1;_");
    m_binder->bind(ui->EditData, kData, data);
    BindOptions codigo;
    // The code is shown as 13 zero-padded digits, so 42 displays as 0000000000042.
    codigo.displayMask = QStringLiteral("0000000000000");
    codigo.maxLength = 13;
    m_binder->bind(ui->ComboCodigo, kCodigo, codigo);
    m_binder->bind(ui->ComboProduto, kProduto, upper);
    m_binder->bind(ui->EditReferencia, QStringLiteral("Referencia"), upper);
    m_binder->bind(ui->EditModelo, Fields::TbProduto::Modelo, upper);
    m_binder->bind(ui->EditModulo, QStringLiteral("Modulo"), upper);
    BindOptions somenteLeitura;
    somenteLeitura.readOnly = true;
    somenteLeitura.displayMask = QStringLiteral("###,###,##0.##");
    // The balance is read-only: only AtualizaRidovid and the refresh routines write it.
    m_binder->bind(ui->DBEdit3, kRidovid, somenteLeitura);
    BindOptions compra;
    compra.displayMask = QStringLiteral("#####0.00");
    m_binder->bind(ui->EditVrCompra, QStringLiteral("VrCompra"), compra);
    BindOptions porcentagem;
    porcentagem.maxLength = 6;
    // Six characters are enough for a percentage such as 125.50.
    m_binder->bind(ui->DBEdit2, QStringLiteral("PorcetagemVenda"), porcentagem);
    BindOptions venda;
    venda.displayMask = QStringLiteral("###,###,##0.00");
    m_binder->bind(ui->EditVrVenda, QStringLiteral("VrVenda"), venda);
    // Text is upper-cased as it is typed, with the cursor kept in place, because names enter
    // upper-cased through the ComboProduto binder and findNearest compares against them.
    ui->EditLocalizar->setValidator(nullptr);
    connect(ui->EditLocalizar, &QLineEdit::textEdited, this, [this](const QString &text) {
        const QString upperText = text.toUpper();
        if (upperText != text) {
            const int pos = ui->EditLocalizar->cursorPosition();
            ui->EditLocalizar->setText(upperText);
            ui->EditLocalizar->setCursorPosition(pos);
        }
        EditLocalizarChange(upperText);
    });

    // The search grid drives the same table as the form, so a click moves the edited row; the
    // balance is then refreshed for the row reached.
    auto *gridLocalizar = new TableModel(
        &t,
        {{kCodigo, QStringLiteral("Codigo"), QStringLiteral("0000000000000")},
         {kProduto, QStringLiteral("Produto")},
         {QStringLiteral("VrVenda"), QStringLiteral("VrVenda"), QStringLiteral("###,###,##0.00")}},
        this);
    gridLocalizar->attachView(ui->GridLocalizar);
    ui->GridLocalizar->horizontalHeader()->setSectionsMovable(true);
    connect(ui->GridLocalizar, &QAbstractItemView::clicked, this,
            [this] { gridLocalizarAtualiza(); });
    connect(ui->GridLocalizar->horizontalHeader(), &QHeaderView::sectionMoved, this,
            [this] { gridLocalizarAtualiza(); });

    // The consultation grid lists date, code, name and the calculated Total; a click runs the same
    // reset as changing tab.
    auto *gridConsulta = new TableModel(
        &t,
        {{kData, QStringLiteral("Data")},
         {kCodigo, QStringLiteral("Código"), QStringLiteral("0000000000000")},
         {kProduto, QStringLiteral("Produto")},
         {QStringLiteral("Total"), QStringLiteral("Total"), QStringLiteral("###,###,##0.00")}},
        this);
    gridConsulta->attachView(ui->GridConsulta);
    connect(ui->GridConsulta, &QAbstractItemView::clicked, this, [this] { PageControl1Change(); });
    for (TableModel *m : {gridLocalizar, gridConsulta})
        m->setErrorHandler([this](const QString &msg) { m_ctx.dialogs.error(msg, this); });

    // The button states follow the events of the edited table.
    connect(&t, &Table::afterInsert, this, [this] { estadoTabela(Inserido); });
    connect(&t, &Table::afterEdit, this, [this] { estadoTabela(Editando); });
    connect(&t, &Table::afterPost, this, [this] { estadoTabela(Gravado); });
    connect(&t, &Table::afterCancel, this, [this] { estadoTabela(Cancelado); });
    connect(&t, &Table::afterDelete, this, [this] { estadoTabela(Excluido); });

    // Each navigator button moves through navegar, which refreshes the reached row's balance and
    // code lock.
    connect(ui->nbFirst, &QToolButton::clicked, this,
            [this] { navegar(&TFormEntrada::moverPrimeiro); });
    connect(ui->nbPrior, &QToolButton::clicked, this,
            [this] { navegar(&TFormEntrada::moverAnterior); });
    connect(ui->nbNext, &QToolButton::clicked, this,
            [this] { navegar(&TFormEntrada::moverProximo); });
    connect(ui->nbLast, &QToolButton::clicked, this,
            [this] { navegar(&TFormEntrada::moverUltimo); });
    connect(ui->SpeedButton1, &QPushButton::clicked, this, &TFormEntrada::SpeedButton1Click);
    connect(ui->BtGravar, &QPushButton::clicked, this, &TFormEntrada::BtGravarClick);
    connect(ui->Alterar, &QPushButton::clicked, this, &TFormEntrada::AlterarClick);
    connect(ui->BtCancelar, &QPushButton::clicked, this, &TFormEntrada::BtCancelarClick);
    connect(ui->SpeedButton8, &QPushButton::clicked, this, &TFormEntrada::SpeedButton8Click);
    connect(ui->SpeedButton2, &QPushButton::clicked, this, &TFormEntrada::SpeedButton2Click);
    connect(ui->SpeedButton14, &QPushButton::clicked, this, &TFormEntrada::SpeedButton14Click);
    connect(ui->BtFechar, &QPushButton::clicked, this, &TFormEntrada::BtFecharClick);
    connect(ui->LabelCodigo, &QToolButton::clicked, this, &TFormEntrada::LabelCodigoClick);
    connect(ui->LabelProduto, &QToolButton::clicked, this, &TFormEntrada::LabelProdutoClick);
    // Refreshes only the balance of the current row.
    connect(ui->BtAtualizar, &QPushButton::clicked, this,
            [this] { guarded(m_ctx.dialogs, this, [this] { AtualizaRidovid(); }); });
    connect(ui->BtCalcula, &QPushButton::clicked, this, &TFormEntrada::BtCalculaClick);
    connect(ui->BtRepor, &QPushButton::clicked, this, &TFormEntrada::BtReporClick);
    connect(ui->BtOK, &QPushButton::clicked, this, &TFormEntrada::BtOKClick);
    connect(ui->BtImprimir, &QPushButton::clicked, this, &TFormEntrada::BtImprimirClick);
    // The balance-list button runs the same full refresh and report as SpeedButton2.
    connect(ui->BtListarRidovid, &QPushButton::clicked, this, &TFormEntrada::SpeedButton2Click);
    connect(ui->BtListaPrecos, &QPushButton::clicked, this, &TFormEntrada::BtListaPrecosClick);
    connect(ui->PageControl1, &QTabWidget::currentChanged, this, &TFormEntrada::PageControl1Change);

    // The filter watches these four controls: the date and code warn on a placeholder row, DBEdit3
    // refreshes the balance on entry, and DBEdit2 recomputes the sale price on leaving.
    for (QWidget *w :
         {static_cast<QWidget *>(ui->EditData), static_cast<QWidget *>(ui->ComboCodigo),
          static_cast<QWidget *>(ui->DBEdit3), static_cast<QWidget *>(ui->DBEdit2)})
        w->installEventFilter(this);

    ui->EditDataIni->setEditMask(QStringLiteral("!99/99/0000;1;_"));
    ui->EditDataFim->setEditMask(QStringLiteral("!99/99/0000;1;_"));
    KeyNavigation *keys = KeyNavigation::install(this);
    KeyNavigation::windowIgnores(this); // typed data is never dropped by a stray Esc
    // Enter walks from the start date to the end date, and Enter on the end date applies the
    // period as the OK button does.
    keys->onEnter(ui->EditDataIni, [this] {
        ui->EditDataFim->setFocus(Qt::TabFocusReason);
        return true;
    });
    keys->onEnter(ui->EditDataFim, [this] {
        BtOKClick();
        return true;
    });

    // BtReporClick opens the replenishment window through this callback; the window runs modally
    // on its arrivals page only when its abrir succeeded.
    abrirReposicao = [this] {
        TFReposicao reposicao(m_ctx, this);
        if (reposicao.abrir(TFReposicao::PaginaReposicao))
            reposicao.exec();
    };
}

TFormEntrada::~TFormEntrada() = default;

// m_aberto is set before the balance refresh; it enables the tab, focus and activation handlers
// that check it. On an empty product table, AtualizaRidovid appends the placeholder row here.
bool TFormEntrada::abrir()
{
    return guarded(m_ctx.dialogs, this, [this] {
        TbRepocisao->open();
        TabelaEntrada->open();
        m_aberto = true;
        AtualizaRidovid();
        NpermiteAlterar();
    });
}

bool TFormEntrada::abrirCadastro()
{
    // Choosing the tab before abrir means that, on a first opening, any currentChanged it raises
    // meets m_aberto still false and is ignored.
    ui->PageControl1->setCurrentIndex(0);
    return abrir();
}

bool TFormEntrada::abrirAlterarPreco()
{
    ui->PageControl1->setCurrentIndex(0);
    if (!abrir())
        return false;
    // Opens straight onto the search panel, where prices are changed row by row.
    SpeedButton14Click();
    return true;
}

bool TFormEntrada::relatorioRidovid()
{
    if (!abrir())
        return false;
    // Code order is restored first because vistaRelatorio copies the window's order, which a name
    // search may have switched to Produto.
    if (!guarded(m_ctx.dialogs, this,
                 [this] { TabelaEntrada->setIndexName(QStringLiteral("byCodigo")); }))
        return false;
    previewComAtualizacao(&StockReports::relatorioRidovid, Atualizacao::PorLinha);
    return true;
}

// ---- Named operations ---------------------------------------------------------------------

void TFormEntrada::AtualizaRidovid()
{
    // Three cases: an empty table gets a placeholder row; a row being typed gets its balance
    // without a post; otherwise StockBalance refreshes and stores the current row.
    Table &t = *TabelaEntrada;
    if (!t.isOpen())
        return;
    if (t.isEmpty() && !t.isEditing()) {
        // Only a product table without any row gets the placeholder, not an empty period.
        if (t.hasRange() || t.filtered())
            return;
        // The placeholder has a zero balance and no date, so the post check in the constructor
        // lets it through without code or name.
        t.append();
        t.setValue(kRidovid, 0.0);
        t.post();
        return;
    }
    if (t.isEditing()) {
        // A row the operator is typing is saved by "&Gravar" or "&Salvar", never by a refresh.
        const double codigo = t.value(kCodigo).toDouble();
        // The balance is computed from the typed code, so a new code shows its arrivals at once; a
        // null code reads as 0.
        t.setValue(kRidovid,
                   StockBalance::balance(m_ctx.db, codigo, StockBalance::EntryForm::Replenishment));
        return;
    }
    StockBalance::AtualizaRidovid(t, StockBalance::EntryForm::Replenishment);
}

void TFormEntrada::CalculoVenda()
{
    // Works from the controls' text, not the table, so a value just typed counts before it is
    // stored; either field failing to parse stops with an error.
    const auto v = Formats::parseNumber(ui->EditVrCompra->text());
    if (!v) {
        m_ctx.dialogs.error(naoEhNumero(ui->EditVrCompra->text()), this);
        return;
    }
    const auto p = Formats::parseNumber(ui->DBEdit2->text());
    if (!p) {
        m_ctx.dialogs.error(naoEhNumero(ui->DBEdit2->text()), this);
        return;
    }
    guarded(m_ctx.dialogs, this, [&] {
        Table &t = *TabelaEntrada;
        if (!t.isEditing())
            t.edit();
        // Sale price is purchase plus the percentage: purchase 10 with 25 gives 10 + 10 × 25 / 100
        // = 12.5.
        t.setValue(QStringLiteral("VrVenda"), *v + *v * *p / 100.0);
    });
}

void TFormEntrada::WhileAtualiza()
{
    QProgressBar *bar = ui->ProgressBar1;
    bar->setValue(0);
    bar->setVisible(true);
    // The bar is hidden again on every exit from this function, including an exception from
    // refreshAll.
    struct Hide {
        QProgressBar *bar;
        ~Hide() { bar->setVisible(false); }
    } hide{bar};
    StockBalance::refreshAll(
        m_ctx.db, StockBalance::EntryForm::Replenishment, [bar](int done, int total) {
            // A total of 0 still gives a maximum of 1, so the bar never shows with a zero range.
            bar->setMaximum(std::max(total, 1));
            bar->setValue(done);
            // Repaints the bar between products while keyboard and mouse input stays queued.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
}

void TFormEntrada::NpermiteAlterar()
{
    // The code control is enabled only while its text is empty, so a stored code cannot be
    // retyped; a new or placeholder row can take one.
    ui->ComboCodigo->setEnabled(ui->ComboCodigo->text().isEmpty());
}

bool TFormEntrada::placeholder() const
{
    // True only for a present row whose Data is null, which is the row AtualizaRidovid appends to
    // an empty table.
    const Table &t = *TabelaEntrada;
    if (!t.isOpen() || (t.isEmpty() && !t.isEditing()))
        return false;
    return t.value(kData).isNull();
}

void TFormEntrada::estadoTabela(int evento)
{
    // Inserting enables Gravar and editing enables Alterar, so each button posts only its own kind
    // of change.
    switch (evento) {
    case Inserido:
        ui->BtGravar->setEnabled(true);
        ui->Alterar->setEnabled(false);
        ui->BtCancelar->setEnabled(true);
        setNavegadorEnabled(false);
        ui->SpeedButton1->setEnabled(false);
        break;
    case Editando:
        ui->BtGravar->setEnabled(false);
        ui->Alterar->setEnabled(true);
        setNavegadorEnabled(false);
        ui->SpeedButton1->setEnabled(false);
        // This case returns before NpermiteAlterar, so the code control keeps the enabled state it
        // had when the edit began.
        return; // entering edit mode leaves the code as it was
    case Gravado:
        ui->BtGravar->setEnabled(false);
        ui->Alterar->setEnabled(false);
        setNavegadorEnabled(true);
        ui->SpeedButton1->setEnabled(true);
        break;
    case Cancelado:
        ui->BtGravar->setEnabled(false);
        ui->BtCancelar->setEnabled(false);
        setNavegadorEnabled(true);
        ui->SpeedButton1->setEnabled(true);
        break;
    case Excluido:
        setNavegadorEnabled(true);
        ui->SpeedButton1->setEnabled(true);
        break;
    }
    NpermiteAlterar();
}

void TFormEntrada::setNavegadorEnabled(bool on)
{
    ui->DBNavigator->setEnabled(on);
}

// ---- Navigation ---------------------------------------------------------------------------

void TFormEntrada::moverPrimeiro()
{
    TabelaEntrada->first();
}
void TFormEntrada::moverAnterior()
{
    TabelaEntrada->prior();
}
void TFormEntrada::moverProximo()
{
    TabelaEntrada->next();
}
void TFormEntrada::moverUltimo()
{
    TabelaEntrada->last();
}

// Takes one of the four move members; the balance and code lock refresh only after the move
// succeeds.
void TFormEntrada::navegar(void (TFormEntrada::*move)())
{
    guarded(m_ctx.dialogs, this, [&] {
        (this->*move)();
        AtualizaRidovid();
        NpermiteAlterar();
    });
}

// ---- Buttons of the top bar ---------------------------------------------------------------

void TFormEntrada::SpeedButton1Click()
{
    guarded(m_ctx.dialogs, this, [this] {
        Table &t = *TabelaEntrada;
        // "Novo" turns the placeholder into the first real product instead of adding a second row;
        // otherwise it appends.
        if (placeholder()) {
            t.edit();
        } else {
            t.append();
        }
        // Giving the row a date makes the post check require a code and name and enforce unique
        // codes.
        t.setValue(kData, m_ctx.clock.today());
        for (const char *f : {"Qtd", "VrCompra", "PorcetagemVenda", "VrVenda"})
            t.setValue(QString::fromLatin1(f), 0.0);
        NpermiteAlterar();
        ui->ComboCodigo->setFocus(Qt::OtherFocusReason);
    });
}

bool TFormEntrada::codigoJaCadastrado(double codigo)
{
    const Table &t = *TabelaEntrada;
    // The row's own Chave is passed with the code; while inserting it is null because the row is
    // not stored yet.
    const QVariant chave =
        t.state() == Table::State::Insert ? QVariant() : t.value(QStringLiteral("Chave"));
    return ReposicaoStore::codigoEmUso(m_ctx.db, codigo, chave);
}

void TFormEntrada::BtGravarClick()
{
    guarded(m_ctx.dialogs, this, [this] {
        Table &t = *TabelaEntrada;
        // Reads field values only when a row exists, so an empty closed table gives a null code
        // and reaches the required-fields message.
        const bool temLinha = t.isOpen() && (t.isEditing() || !t.isEmpty());
        const QVariant codigo = temLinha ? t.value(kCodigo) : QVariant();
        const QString produto = temLinha ? t.value(kProduto).toString() : QString();
        // The duplicate test runs first and discards the whole typed row, not only the code.
        if (!codigo.isNull() && codigoJaCadastrado(codigo.toDouble())) {
            m_ctx.dialogs.message(QStringLiteral("Esse Codigo de Produto Já foi Cadastrado!"),
                                  QString(), Dialogs::Kind::Plain, this);
            t.cancel();
            return;
        }
        if (codigo.isNull() || produto.isEmpty()) {
            m_ctx.dialogs.message(QStringLiteral("Campos Codigo*, Produto*!"), QString(),
                                  Dialogs::Kind::Plain, this);
            return;
        }
        if (!t.isEditing()) {
            m_ctx.dialogs.message(QStringLiteral("Não teve nenhuma alteração nos dados!"),
                                  QString(), Dialogs::Kind::Plain, this);
            ui->BtGravar->setEnabled(false);
            return;
        }
        // The post runs the constructor's check again, so a code stored elsewhere since the test
        // above is still refused.
        t.post();
        NpermiteAlterar();
        setNavegadorEnabled(true);
    });
}

void TFormEntrada::AlterarClick()
{
    guarded(m_ctx.dialogs, this, [this] {
        Table &t = *TabelaEntrada;
        const bool temLinha = t.isOpen() && (t.isEditing() || !t.isEmpty());
        // Alterar saves edits of an existing row; an empty name stops it before anything else is
        // checked.
        if (!temLinha || t.value(kProduto).toString().isEmpty()) {
            m_ctx.dialogs.message(QStringLiteral("Produto* não pode ser em branco!!"), QString(),
                                  Dialogs::Kind::Plain, this);
            return;
        }
        if (!t.isEditing()) {
            m_ctx.dialogs.message(QStringLiteral("Não teve nenhuma alteração nos dados!"),
                                  QString(), Dialogs::Kind::Plain, this);
            return;
        }
        // A code typed into a placeholder row is new: it must not repeat another product's.
        const QVariant codigo = t.value(kCodigo);
        // The code is checked only while its control is enabled, that is when the row had no code
        // as the edit began, such as a filled placeholder.
        if (ui->ComboCodigo->isEnabled() && !codigo.isNull() &&
            codigoJaCadastrado(codigo.toDouble())) {
            m_ctx.dialogs.message(QStringLiteral("Esse Codigo de Produto Já foi Cadastrado!"),
                                  QString(), Dialogs::Kind::Plain, this);
            t.cancel();
            return;
        }
        t.post();
        NpermiteAlterar();
        setNavegadorEnabled(true);
    });
}

void TFormEntrada::BtCancelarClick()
{
    guarded(m_ctx.dialogs, this, [this] {
        TabelaEntrada->cancel();
        NpermiteAlterar();
    });
}

void TFormEntrada::SpeedButton8Click()
{
    guarded(m_ctx.dialogs, this, [this] {
        Table &t = *TabelaEntrada;
        if (t.isEmpty() && !t.isEditing())
            return;
        const QVariant codigo = t.value(kCodigo);
        // Refreshed first, so arrivals stored since the table opened also block the deletion.
        TbRepocisao->refresh();
        if (!codigo.isNull() && TbRepocisao->findKey({codigo})) {
            m_ctx.dialogs.message(
                QStringLiteral("Exclua todas reposições feitas! Para excluir o mesmo !!!"),
                QString(), Dialogs::Kind::Plain, this);
            return;
        }
        // Asks for confirmation only after the arrival test, so a product that cannot go is never
        // offered for deletion.
        if (!m_ctx.dialogs.question(QStringLiteral("Deseja excluir esta entrada? "),
                                    QStringLiteral("Confirmação"), this))
            return;
        t.remove();
        m_ctx.dialogs.message(QStringLiteral("Cadastro Excluído com Sucesso!"), QString(),
                              Dialogs::Kind::Plain, this);
        NpermiteAlterar();
    });
}

void TFormEntrada::SpeedButton2Click()
{
    // Refused while editing because the full refresh and the table refresh would meet the typed
    // row.
    Table &t = *TabelaEntrada;
    if (t.isEditing()) {
        m_ctx.dialogs.message(
            QStringLiteral("Você esta em modo de edição salve primeiro para listar estoque!"),
            QString(), Dialogs::Kind::Plain, this);
        return;
    }
    m_ctx.dialogs.message(
        QStringLiteral("Ridovid Será Atualizado Aguarde todo processo! Clique ok para continuar!"),
        QString(), Dialogs::Kind::Plain, this);
    ui->Panel1->setEnabled(false);
    ui->PanelPeriodo->setEnabled(false);
    // m_ocupado keeps changeEvent from refreshing while processEvents runs inside WhileAtualiza.
    m_ocupado = true;
    const bool ok = guarded(m_ctx.dialogs, this, [this] { WhileAtualiza(); });
    m_ocupado = false;
    if (ok)
        m_ctx.dialogs.message(QStringLiteral("Ridovid Atualizado com Sucesso!"), QString(),
                              Dialogs::Kind::Plain, this);
    ui->Panel1->setEnabled(true);
    ui->PanelPeriodo->setEnabled(true);
    // Only a successful refresh reloads the window's rows and goes on to the report.
    if (!ok || !guarded(m_ctx.dialogs, this, [&t] { t.refresh(); }))
        return;
    // Every product was refreshed just now: the lines print those balances.
    previewComAtualizacao(&StockReports::relatorioRidovid, Atualizacao::JaFeita);
}

// The handle uses the window's current order and, when a period is applied, the same date range.
std::unique_ptr<Table> TFormEntrada::vistaRelatorio() const
{
    // The rows the registry holds, in its order and period, on a handle of their own so that
    // walking them for the report does not drive the window's controls.
    auto vista = std::make_unique<Table>(m_ctx.db, QStringLiteral("TbProduto.DB"));
    // Order fields are joined with ';', so a name search that switched the order to Produto gives
    // "Produto".
    vista->setIndexFieldNames(TabelaEntrada->orderFields().join(QLatin1Char(';')));
    vista->open();
    if (m_periodo && TabelaEntrada->hasRange())
        vista->setRange({m_periodo->first}, {m_periodo->second});
    return vista;
}

void TFormEntrada::previewComAtualizacao(std::unique_ptr<Report> (*criar)(DataSet *,
                                                                          StockReports::LineHook),
                                         Atualizacao atualizacao)
{
    Document doc;
    const bool ok = guarded(m_ctx.dialogs, this, [&] {
        std::unique_ptr<Table> vista = vistaRelatorio();
        // The hook argument is left empty; a per-line refresh is set through beforeDetail below
        // instead.
        std::unique_ptr<Report> report = criar(vista.get(), {});
        // One transaction: the stock printed is the balance at print time, every line alike.
        Transaction tx(m_ctx.db);
        if (atualizacao == Atualizacao::PorLinha) {
            // Above 300 rows all balances are recomputed at once and reread; 300 or fewer refresh
            // each line just before it is printed.
            if (vista->recordCount() > kAtualizaPorLinha) {
                // The same balances, set-wise: line by line would take minutes here.
                StockBalance::refreshAll(m_ctx.db, StockBalance::EntryForm::Replenishment);
                vista->refresh();
            } else {
                report->beforeDetail = [](DataSet &ds) {
                    StockBalance::AtualizaRidovid(static_cast<Table &>(ds),
                                                  StockBalance::EntryForm::Replenishment);
                };
            }
        }
        // Laid out inside the transaction, so every line reads balances from the same moment.
        doc = report->layout(m_ctx.clock.now());
        tx.commit();
    });
    // The window's own handle is reread whatever the outcome, so its rows show the balances the
    // report wrote.
    guarded(m_ctx.dialogs, this, [this] { TabelaEntrada->refresh(); });
    if (ok)
        ReportPreviewer::show(std::move(doc), PreviewOptions(), m_ctx, this);
}

void TFormEntrada::SpeedButton14Click()
{
    // Switches the field stack to the search panel and puts the cursor in the search box.
    ui->PilhaCampos->setCurrentWidget(ui->PLocalizar);
    ui->EditLocalizar->setFocus(Qt::OtherFocusReason);
}

void TFormEntrada::BtFecharClick()
{
    // Returns the stack from the search panel to the editing fields.
    ui->PilhaCampos->setCurrentWidget(ui->PanelCampos);
}

void TFormEntrada::EditLocalizarChange(const QString &text)
{
    guarded(m_ctx.dialogs, this, [&] {
        Table &t = *TabelaEntrada;
        const QStringList porNome{kProduto};
        // The index changes only when the order is not already by name, so each keystroke does not
        // rebuild it.
        if (t.orderFields() != porNome)
            t.setIndexFieldNames(kProduto);
        // Moves to the first name at or after the typed text, so "CA" lands on the first name from
        // CA onward.
        t.findNearest({text});
        AtualizaRidovid();
        NpermiteAlterar();
    });
}

void TFormEntrada::gridLocalizarAtualiza()
{
    // Run after a grid click or column move, when the current row may have changed.
    guarded(m_ctx.dialogs, this, [this] {
        AtualizaRidovid();
        NpermiteAlterar();
    });
}

void TFormEntrada::LabelCodigoClick()
{
    QString texto;
    if (!m_ctx.dialogs.prompt(QStringLiteral("Localizar"), QStringLiteral("Entre com o Código"),
                              texto, false, this))
        return;
    guarded(m_ctx.dialogs, this, [&] {
        Table &t = *TabelaEntrada;
        // Switches to the code index; text that is not a number, such as "12a", gives the same
        // not-found message.
        t.setIndexName(QStringLiteral("ByCodigo"));
        const auto codigo = Formats::parseNumber(texto.trimmed());
        if (!codigo || !t.findKey({*codigo}))
            m_ctx.dialogs.message(QStringLiteral("Codigo não encontrado"), QString(),
                                  Dialogs::Kind::Plain, this);
        NpermiteAlterar();
    });
}

void TFormEntrada::LabelProdutoClick()
{
    QString texto;
    if (!m_ctx.dialogs.prompt(QStringLiteral("Localizar"),
                              QStringLiteral("Entre com o nome do Produto"), texto, false, this))
        return;
    guarded(m_ctx.dialogs, this, [&] {
        Table &t = *TabelaEntrada;
        // Switches to the name index; findKey needs the whole name, unlike the prefix search of
        // the search box.
        t.setIndexName(QStringLiteral("ByProduto"));
        if (!t.findKey({texto}))
            m_ctx.dialogs.message(QStringLiteral("Produto não encontrado"), QString(),
                                  Dialogs::Kind::Plain, this);
        NpermiteAlterar();
    });
}

// ---- Prices and replenishment -------------------------------------------------------------

void TFormEntrada::BtCalculaClick()
{
    CalculoVenda();
    // Gravar is enabled even when the calculation stopped on an unreadable number.
    ui->BtGravar->setEnabled(true);
}

void TFormEntrada::BtReporClick()
{
    const Table &t = *TabelaEntrada;
    const bool temLinha = t.isOpen() && (t.isEditing() || !t.isEmpty());
    // Sale price is compared after rounding to cents, so 0.004 counts as zero and blocks the
    // replenishment.
    const bool completo = temLinha && !t.value(kCodigo).isNull() &&
                          !t.value(kProduto).toString().isEmpty() &&
                          !t.money(QStringLiteral("VrVenda")).roundedToCents().isZero();
    if (!completo) {
        m_ctx.dialogs.message(QStringLiteral("Campos Codigo*, Produto*!"), QString(),
                              Dialogs::Kind::Plain, this);
        return;
    }
    if (!m_ctx.dialogs.question(QStringLiteral("Deseja Repor agora esse Produto? "),
                                QStringLiteral("Confirmação"), this))
        return;
    if (abrirReposicao)
        abrirReposicao();
}

// ---- Tab "Consulta" -----------------------------------------------------------------------

void TFormEntrada::calcularSomas()
{
    // Sums over the rows currently in view, which is the applied period if any: two rows of
    // balance 3 at purchase 5 and balance 2 at purchase 10 give 35.00.
    const Table &t = *TabelaEntrada;
    Money compra, venda;
    for (int i = 0; i < t.recordCount(); ++i) {
        const double qtd = t.valueAt(i, kRidovid).toDouble();
        compra += Money::fromVariant(t.valueAt(i, QStringLiteral("VrCompra"))).times(qtd);
        venda += Money::fromVariant(t.valueAt(i, QStringLiteral("VrVenda"))).times(qtd);
    }
    // Only the purchase total is shown; the sale total is kept for BtImprimirClick.
    m_somaCompra = compra;
    m_somaVenda = venda;
    ui->PanelSoma->setText(Formats::currency(m_somaCompra));
}

void TFormEntrada::PageControl1Change()
{
    // Ignored until abrir has run, since the tab can change while the tables are still closed.
    if (!m_aberto)
        return;
    guarded(m_ctx.dialogs, this, [this] {
        Table &t = *TabelaEntrada;
        // Changing tab drops typing not yet posted, clears the period and shows every row again.
        t.cancel();
        AtualizaRidovid();
        t.cancelRange();
        m_periodo.reset();
        if (ui->PageControl1->currentWidget() == ui->TabConsulta && !t.isEmpty())
            calcularSomas();
    });
}

bool TFormEntrada::aplicarPeriodo()
{
    // The old range goes first: a date that fails leaves every row in view.
    const bool semFaixa = guarded(m_ctx.dialogs, this, [this] {
        Table &t = *TabelaEntrada;
        t.cancelRange();
        m_periodo.reset();
        // The date index is set so that the range below filters on Data.
        t.setIndexName(QStringLiteral("byData"));
    });
    if (!semFaixa)
        return false;
    for (MaskedEdit *e : {ui->EditDataIni, ui->EditDataFim}) {
        // Both dates are checked before a range is set; a blank or impossible date stops here with
        // every row in view.
        if (!Formats::parseDate(e->maskedText()).isValid()) {
            m_ctx.dialogs.error(QStringLiteral("'%1' não é uma data válida").arg(e->maskedText()),
                                this);
            return false;
        }
    }
    const QDate de = Formats::parseDate(ui->EditDataIni->maskedText());
    const QDate ate = Formats::parseDate(ui->EditDataFim->maskedText());
    return guarded(m_ctx.dialogs, this, [&] {
        TabelaEntrada->setRange({de}, {ate});
        m_periodo = qMakePair(de, ate);
    });
}

void TFormEntrada::BtOKClick()
{
    if (!aplicarPeriodo())
        return;
    // Sums are recomputed only when the period has rows; otherwise the previous totals stay on
    // screen.
    if (!TabelaEntrada->isEmpty())
        calcularSomas();
}

void TFormEntrada::BtImprimirClick()
{
    // A period is applied only when both dates are filled; otherwise the rows and period already
    // in force are printed.
    if (!ui->EditDataIni->isBlank() && !ui->EditDataFim->isBlank() && !aplicarPeriodo())
        return;
    std::unique_ptr<Table> vista;
    if (!guarded(m_ctx.dialogs, this, [&] { vista = vistaRelatorio(); }))
        return;
    TFormRelatorioEntrada relatorio(vista.get());
    // Totals come from the last calcularSomas, not from the rows being printed.
    relatorio.setValorVenda(Formats::currency(m_somaVenda));
    relatorio.setValorCompra(ui->PanelSoma->text());
    relatorio.report().preview(m_ctx, this);
}

void TFormEntrada::BtListaPrecosClick()
{
    // The price list uses the same per-line or set-wise balance refresh as the balance report.
    previewComAtualizacao(&StockReports::listaPrecos, Atualizacao::PorLinha);
}

// ---- Window events ------------------------------------------------------------------------

bool TFormEntrada::eventFilter(QObject *watched, QEvent *event)
{
    if (KeyNavigation::operatorEntered(event)) {
        // The date and code of a placeholder are not typed by hand; the operator is sent to Novo
        // and focus moves on to the sale price.
        if ((watched == ui->EditData || watched == ui->ComboCodigo) && placeholder()) {
            m_ctx.dialogs.message(
                watched == ui->EditData
                    ? QStringLiteral("Clique no Botão Novo Produto para uma nova entrada! a data é "
                                     "inserida automaticamente! ")
                    : QStringLiteral("Clique no Botão Novo para uma nova entrada! a data é "
                                     "inserida automaticamente! "),
                QString(), Dialogs::Kind::Plain, this);
            ui->EditVrVenda->setFocus(Qt::OtherFocusReason);
            return false;
        }
        // Entering the balance control refreshes it for the current row once the window is open.
        if (watched == ui->DBEdit3 && m_aberto)
            guarded(m_ctx.dialogs, this, [this] { AtualizaRidovid(); });
    } else if (watched == ui->DBEdit2 && KeyNavigation::operatorLeft(event)) {
        // Leaving the percentage recomputes the sale price, unless the field was left empty.
        if (!ui->DBEdit2->text().isEmpty() && m_aberto)
            CalculoVenda();
    }
    return QDialog::eventFilter(watched, event);
}

void TFormEntrada::keyPressEvent(QKeyEvent *event)
{
    // F12 saves at any time, even while Gravar is disabled, since BtGravarClick checks the state
    // itself.
    if (event->key() == Qt::Key_F12) {
        // Also while the button is off: a filled placeholder is in edit, not insert.
        BtGravarClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFormEntrada::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Regaining focus rereads the balance, for example after an arrival was finalized in the
    // replenishment window; this is skipped during the full refresh and while a row is being
    // typed.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_aberto && !m_ocupado &&
        !TabelaEntrada->isEditing()) {
        guarded(m_ctx.dialogs, this, [this] {
            AtualizaRidovid();
            NpermiteAlterar();
        });
    }
}

void TFormEntrada::done(int result)
{
    // A product typed but not saved is not dropped unasked.
    if (!mayLeave(m_ctx.dialogs, this, {TabelaEntrada.get()}))
        return;
    // Cancels any remaining edit before closing, so closing never posts a row.
    if (TabelaEntrada->isOpen())
        TabelaEntrada->cancel();
    TabelaEntrada->close();
    TbRepocisao->close();
    // Cleared so the tab and activation handlers stay idle until abrir runs again.
    m_aberto = false;
    QDialog::done(result);
}

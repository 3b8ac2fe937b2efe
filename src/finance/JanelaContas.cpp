/*
 * Shared base of the receivables and payables windows: it owns the working Table, a FormBinder on
 * it and the due-today reminder panel, and it drives them from the controls a subclass hands over
 * in liga(). Table signals drive the button states: edit and insert enable save and cancel, post
 * and cancel disable them, and scroll or reset refreshes the four navigation buttons. Every
 * operator action goes through executa(), so a failing table call is reported and returns false
 * instead of escaping. The filter, find and new-entry methods share one prompt buffer, m_buffer.
 * Label clicks, F1, and Enter or Esc on chosen controls are caught in eventFilter(). done()
 * refuses to close while mayLeave() vetoes leaving the table.
 */
#include "JanelaContas.h"

#include "AppContext.h"
#include "Binders.h"
#include "CaseForcing.h"
#include "Database.h"
#include "Fields.h"
#include "Formats.h"
#include "Guard.h"
#include "KeyNavigation.h"
#include "ListaNomes.h"
#include "MaskedEdit.h"
#include "PainelLembrete.h"
#include "PastaDasListas.h"
#include "PendingChanges.h"
#include "Report.h"
#include "StoreError.h"
#include "Table.h"
#include "TableModel.h"
#include "Typed.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>

#include <cmath>

namespace F = Fields::tbreceber; // tbpagar has the same fields

namespace
{

// The file whose presence in the list folder switches the pick lists on; listasLigadas() only
// checks that it exists.
const QString kChave = QStringLiteral("lista_saida.txt");

// Blank means a null value or text that is empty after trimming, so a field holding only spaces
// counts as missing.
bool vazio(const QVariant &v)
{
    return v.isNull() || v.toString().trimmed().isEmpty();
}

} // namespace

// Today's date is read once from the context clock here and kept for the window's lifetime. It is
// used for new entries, the date labels and the reminder.
JanelaContas::JanelaContas(AppContext &ctx, const QString &tabela, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_tabela(std::make_unique<Table>(ctx.db, tabela)),
      m_hoje(ctx.clock.today())
{
    m_binder = new FormBinder(m_tabela.get(), this, &ctx.dialogs);
}

JanelaContas::~JanelaContas() = default;

// Must be called once, after the subclass has built and bound its controls, because every
// connection below dereferences the pointers in c.
void JanelaContas::liga(const Controles &c, const Textos &t)
{
    m_c = c;
    m_t = t;
    Table *tb = m_tabela.get();

    // Button states follow the table.
    connect(tb, &Table::afterEdit, this, [this] { estadoDeEdicao(true); });
    connect(tb, &Table::afterInsert, this, [this] { estadoDeEdicao(true); });
    connect(tb, &Table::afterPost, this, [this] { estadoDeEdicao(false); });
    connect(tb, &Table::afterCancel, this, [this] { estadoDeEdicao(false); });
    connect(tb, &DataSet::afterScroll, this, &JanelaContas::atualizaNavegacao);
    connect(tb, &DataSet::rowsReset, this, &JanelaContas::atualizaNavegacao);
    // Each pick list's own Salvar button starts disabled. Typing in the list's line edit or
    // choosing an entry enables it, together with the window's save button.
    for (const ListaEscolha &l : m_c.listas) {
        QPushButton *salvar = l.salvar;
        salvar->setEnabled(false);
        auto habilita = [this, salvar] {
            m_c.gravar->setEnabled(true);
            salvar->setEnabled(true);
        };
        connect(l.combo->lineEdit(), &QLineEdit::textEdited, this, habilita);
        connect(l.combo, &QComboBox::activated, this, habilita);
    }
    // Save and cancel start disabled until the table reports an edit or insert.
    m_c.gravar->setEnabled(false);
    m_c.cancelar->setEnabled(false);

    connect(m_c.primeiro, &QPushButton::clicked, this, &JanelaContas::btnPrimeiroClick);
    connect(m_c.voltar, &QPushButton::clicked, this, &JanelaContas::btnVoltarClick);
    connect(m_c.avancar, &QPushButton::clicked, this, &JanelaContas::btnAvancarClick);
    connect(m_c.ultimo, &QPushButton::clicked, this, &JanelaContas::btnUltimoClick);
    connect(m_c.cancelar, &QPushButton::clicked, this, &JanelaContas::btncancelarClick);
    // The incremental search text is forced to capitals before Edit1Change runs on each change.
    forceUpperCase(m_c.localizar);
    connect(m_c.localizar, &QLineEdit::textChanged, this, &JanelaContas::Edit1Change);

    // Keys of the window's actions.
    auto tecla = [this](QKeySequence k, void (JanelaContas::*acao)()) {
        auto *s = new QShortcut(k, this);
        connect(s, &QShortcut::activated, this, acao);
    };
    tecla(QKeySequence(Qt::Key_PageDown), &JanelaContas::btnAvancarClick);
    tecla(QKeySequence(Qt::Key_PageUp), &JanelaContas::btnVoltarClick);
    tecla(QKeySequence(Qt::Key_F2), &JanelaContas::focoExecute);
    // Insert makes a new entry: the window's own handler (the payables' button differs).
    auto *inserir = new QShortcut(QKeySequence(Qt::Key_Insert), this);
    // Focus moves to the first pick list only when the new entry was actually started; if
    // novaConta() failed, the focus stays where it was.
    connect(inserir, &QShortcut::activated, this, [this] {
        if (novaConta())
            m_c.listas[0].combo->setFocus(Qt::OtherFocusReason);
    });

    // Enter moves to the next control and Esc moves back; setKeyPreview() can turn both off later.
    m_teclas =
        KeyNavigation::install(this, KeyNavigation::EnterMovesNext | KeyNavigation::EscMovesBack);
    // Esc never closes the window and drops what was typed.
    KeyNavigation::windowIgnores(this);
    localizaComF1(m_c.codigo);

    // Clicking the code label or the name label opens the matching find prompt. The four date
    // labels fill their field with today's date.
    aoClicar(m_c.rotuloCodigo, [this] { localizarCodigo(); });
    aoClicar(m_c.rotuloNome, [this] { localizarNome(); });
    aoClicar(m_c.rotuloDe1, [this] { poeHoje(m_c.de1); });
    aoClicar(m_c.rotuloAte1, [this] { poeHoje(m_c.ate1); });
    aoClicar(m_c.rotuloDe2, [this] { poeHoje(m_c.de2); });
    // Only the last search date also takes the focus after being filled.
    aoClicar(m_c.rotuloAte2, [this] {
        poeHoje(m_c.ate2);
        m_c.ate2->setFocus(Qt::MouseFocusReason);
    });
    aoClicar(m_c.mostraLembrete, [this] { m_c.lembrete->show(); });
    // The mask requires two digits, two digits and four digits separated by slashes, with the
    // literals kept in the text and '_' as the blank character.
    for (MaskedEdit *d : {m_c.de1, m_c.ate1, m_c.de2, m_c.ate2})
        d->setEditMask(QStringLiteral("!99/99/0000;1;_"));

    // Every filter of these windows is followed by its total.
    m_tabela->setSummedField(F::Valordocumento);
    // The summed field is set before the table is opened, and the reminder is wired only after
    // that.
    m_tabela->open();
    m_c.lembrete->liga(m_ctx, m_tabela->tableName(), m_t.tituloLembrete, m_hoje);
    // Called directly because no scroll signal has fired yet for the freshly opened table.
    atualizaNavegacao();
}

bool JanelaContas::executa(const std::function<void()> &acao)
{
    // Returns true only when the action ran to its end. Callers use this to skip follow-up
    // messages after an error was already shown.
    return guarded(m_ctx.dialogs, this, acao);
}

void JanelaContas::mensagem(const QString &texto)
{
    m_ctx.dialogs.message(texto, QString(), Dialogs::Kind::Information, this);
}

void JanelaContas::erro(const QString &texto)
{
    m_ctx.dialogs.message(texto, QString(), Dialogs::Kind::Error, this);
}

bool JanelaContas::pergunta(const QString &texto)
{
    return m_ctx.dialogs.question(texto, QStringLiteral("Confirmação"), this);
}

QString JanelaContas::pastaDasListas() const
{
    return ::pastaDasListas(m_ctx.db);
}

// ---- grids -----------------------------------------------------------------------------

void JanelaContas::dimensiona(QTableView *grade)
{
    // Grids whose model is not a TableModel, or that have no data set, are left untouched.
    auto *modelo = qobject_cast<TableModel *>(grade->model());
    if (!modelo || !modelo->dataSet())
        return;
    const QFontMetrics fm(grade->font());
    const QFontMetrics fh(grade->horizontalHeader()->font());
    // Every column gets extra room of two space widths plus 8 pixels.
    const int folga = 2 * fm.horizontalAdvance(QLatin1Char(' ')) + 8;
    for (int i = 0; i < modelo->columns().size(); ++i) {
        const GridColumn &col = modelo->columns()[i];
        const FieldDef *f = modelo->dataSet()->fieldDef(col.field);
        // The default width is ten zero digits, used for fields without a definition, and for
        // numbers without a mask.
        int largura = fm.horizontalAdvance(QString(10, QLatin1Char('0')));
        if (f && f->type == FieldType::Date)
            largura = fm.horizontalAdvance(QStringLiteral("00/00/0000"));
        else if (f && f->type == FieldType::Alpha)
            // Text by its width in the store, up to what a grid beside the fields can show.
            largura = fm.averageCharWidth() * std::min(f->size, 22);
        else if (!col.mask.isEmpty())
            largura = fm.horizontalAdvance(Formats::formatFloat(9999999.99, col.mask));
        const QString titulo = modelo->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
        // The header title always fits: the column is never narrower than its title plus 8 pixels.
        largura = std::max(largura, fh.horizontalAdvance(titulo) + 8);
        grade->horizontalHeader()->resizeSection(i, largura + folga);
    }
}

// ---- navigation and button states ------------------------------------------------------

void JanelaContas::btnPrimeiroClick()
{
    executa([this] { m_tabela->first(); });
}

void JanelaContas::btnVoltarClick()
{
    executa([this] { m_tabela->prior(); });
}

void JanelaContas::btnAvancarClick()
{
    executa([this] { m_tabela->next(); });
}

void JanelaContas::btnUltimoClick()
{
    executa([this] { m_tabela->last(); });
}

// Before liga() there are no buttons to update, so the call returns early.
void JanelaContas::atualizaNavegacao()
{
    if (!m_c.primeiro)
        return;
    const Table &t = *m_tabela;
    const int n = t.isOpen() ? t.recordCount() : 0;
    const int pos = t.recNo();
    // Example: with 5 rows and the current row at position 4, only first and prior are enabled.
    // With no rows, or the table closed, all four are disabled.
    const bool inicio = n == 0 || pos <= 0;
    const bool fim = n == 0 || pos >= n - 1;
    m_c.primeiro->setEnabled(!inicio);
    m_c.voltar->setEnabled(!inicio);
    m_c.avancar->setEnabled(!fim);
    m_c.ultimo->setEnabled(!fim);
}

void JanelaContas::estadoDeEdicao(bool editando)
{
    m_c.gravar->setEnabled(editando);
    m_c.cancelar->setEnabled(editando);
}

void JanelaContas::btncancelarClick()
{
    executa([this] { m_tabela->cancel(); });
}

// ---- new, save, delete -----------------------------------------------------------------

bool JanelaContas::novaConta()
{
    // The whole routine runs under the error guard, so a refused post or cancel makes it return
    // false.
    return executa([this] {
        Table &t = *m_tabela;
        // Only the code and the two dates, which this method fills itself, are ignored when
        // checking whether anything was typed.
        if (t.state() == Table::State::Insert) {
            // A new entry with nothing typed into it yet is made again, not stored empty.
            bool nada = true;
            for (const QString &f : t.fieldNames())
                if (f != F::Codigo && f != F::DataEmissao && f != F::DataVencimento && !t.isNull(f))
                    nada = false;
            if (nada)
                t.cancel();
        }
        QVariant codigo;
        // The current code is read only when there is a row to read it from. An empty, non-editing
        // table starts numbering at 1.
        if (!t.isEmpty() || t.isEditing())
            codigo = t.value(F::Codigo);
        qint64 proximo = 1;
        // When the current code is blank, the view is not reordered and numbering starts at 1.
        if (!vazio(codigo)) {
            // Changing the order posts a pending change first, with every rule of the table.
            t.setIndexName(QStringLiteral("byCodigo"));
            t.last();
            // The highest code in byCodigo order is truncated and incremented. Example: a last
            // code of 41 gives 42.
            proximo = qint64(std::trunc(t.value(F::Codigo).toDouble())) + 1;
        }
        // Both dates are set to the window's stored today value, not to the clock at the moment of
        // insertion.
        t.insert();
        t.setValue(F::Codigo, proximo);
        t.setValue(F::DataEmissao, m_hoje);
        t.setValue(F::DataVencimento, m_hoje);
    });
}

// Returns false and does nothing when the field has a value. Otherwise it shows the error and
// focuses the control, so a caller can stop its save.
bool JanelaContas::faltando(const QString &campo, const QString &texto, QWidget *foco)
{
    if (!vazio(m_tabela->value(campo)))
        return false;
    erro(texto);
    foco->setFocus(Qt::OtherFocusReason);
    return true;
}

void JanelaContas::apagarConta()
{
    // The reminder is refreshed even when the operator declines, or when the delete fails.
    if (pergunta(QStringLiteral("Deseja apagar este cadastro? ")))
        executa([this] { m_tabela->remove(); });
    Aviso();
}

// ---- finding ---------------------------------------------------------------------------

void JanelaContas::localizarCodigo()
{
    if (m_ctx.dialogs.prompt(m_t.localizarCodigo,
                             QStringLiteral("Digite aqui, o código a ser localizado:"), m_buffer,
                             false, this)) {
        bool achou = false;
        bool ok = true;
        // Text that is not a number skips the locate entirely and falls through to the not-found
        // message.
        if (const auto n = Typed::number(m_buffer.trimmed()))
            ok = executa([&] { achou = m_tabela->locate(F::Codigo, *n.value); });
        // When the locate itself raised an error, the guard has already reported it, so no
        // not-found message follows.
        if (ok && !achou)
            m_ctx.dialogs.message(m_t.codigoNaoLocalizado, QString(), Dialogs::Kind::Plain, this);
    }
    // The buffer is cleared whether the prompt was accepted or cancelled, so the next prompt
    // starts empty.
    m_buffer.clear();
}

void JanelaContas::localizarNome()
{
    if (m_ctx.dialogs.prompt(m_t.localizarNome,
                             QStringLiteral("Digite aqui, o nome a ser localizado:"), m_buffer,
                             false, this)) {
        bool achou = false;
        // The whole value, letter case as typed.
        if (executa([&] { achou = m_tabela->locate(F::Fantasia, m_buffer); }) && !achou)
            m_ctx.dialogs.message(QStringLiteral("Nome não localizado !!!"), QString(),
                                  Dialogs::Kind::Plain, this);
    }
    m_buffer.clear();
}

void JanelaContas::Edit1Change()
{
    executa([this] {
        // compare() returns nonzero when the names differ, so the index is switched only when
        // another index is active, in any letter case.
        if (m_tabela->indexName().compare(QLatin1String("byfantasia"), Qt::CaseInsensitive))
            m_tabela->setIndexName(QStringLiteral("byfantasia"));
        // Each keystroke moves the current row to the nearest name matching the capitalised search
        // text.
        m_tabela->findNearest({m_c.localizar->text()});
    });
}

void JanelaContas::focoExecute()
{
    // F2 only moves the focus. If the search field already has it, nothing changes.
    if (!m_c.localizar->hasFocus())
        m_c.localizar->setFocus(Qt::ShortcutFocusReason);
}

// ---- filters and totals ----------------------------------------------------------------

bool JanelaContas::filtra(const QList<FilterTerm> &termos)
{
    return executa([&] {
        // The filter terms are set before filtering is switched on, so the view is rebuilt once,
        // with the new terms.
        m_tabela->setFilter(termos);
        m_tabela->setFiltered(true);
    });
}

bool JanelaContas::tiraFiltro()
{
    return executa([this] { m_tabela->setFiltered(false); });
}

// The outer empty result means the dates were refused and a warning was shown. The inner empty
// result means no range was given.
std::optional<std::optional<ContasFiltro::Periodo>> JanelaContas::periodo(MaskedEdit *de,
                                                                          MaskedEdit *ate)
{
    const auto lido = ContasFiltro::lePeriodo(de->maskedText(), ate->maskedText());
    if (!lido.recusa.isEmpty()) {
        m_ctx.dialogs.message(lido.recusa, QString(), Dialogs::Kind::Warning, this);
        return std::nullopt;
    }
    return lido.periodo;
}

bool JanelaContas::filtraSituacao(ContasFiltro::Situacao s, MaskedEdit *de, MaskedEdit *ate)
{
    const auto p = periodo(de, ate);
    // An empty inner range is still passed on, so the situation filter applies without dates.
    return p && filtra(ContasFiltro::situacao(s, ContasFiltro::Limite1990, *p));
}

bool JanelaContas::filtraPeriodo(MaskedEdit *de, MaskedEdit *ate)
{
    const auto p = periodo(de, ate);
    // With no range given, the filter is left as it was and the result is false, with no message.
    return p && *p && filtra(ContasFiltro::periodo(**p));
}

bool JanelaContas::filtraPorNome(const QString &preset, const QString &textoPergunta,
                                 const QString &campo, ContasFiltro::Situacao s,
                                 const QDate &limite)
{
    const auto p = periodo(m_c.de2, m_c.ate2);
    if (!p)
        return false;
    // The buffer is preset from the current row only when there is a row and its field is not
    // blank; otherwise the previous buffer text is offered.
    if (m_tabela->isEditing() || !m_tabela->isEmpty()) {
        const QVariant atual = m_tabela->value(preset);
        if (!vazio(atual))
            m_buffer = atual.toString();
    }
    // Cancelling the prompt leaves the filter as it was.
    if (!m_ctx.dialogs.prompt(QStringLiteral("Filtrar"), textoPergunta, m_buffer, false, this))
        return false;
    // The typed name is put into capitals before the filter terms are built.
    return filtra(
        ContasFiltro::porNome(campo, ContasFiltro::maiusculasAZ(m_buffer), s, limite, *p));
}

void JanelaContas::todos()
{
    // If removing the filter failed, the dates and the total are left untouched.
    if (!tiraFiltro())
        return;
    m_c.de2->setStoredText(QString());
    m_c.ate2->setStoredText(QString());
    totalizarExecute();
}

void JanelaContas::totalizarExecute()
{
    executa([this] {
        // The sum is kept in m_total and the same text is written into every total label.
        m_total = m_tabela->sum(F::Valordocumento);
        const QString texto = QStringLiteral("Total: ") + Formats::number(m_total);
        for (QLabel *l : std::as_const(m_c.totais))
            l->setText(texto);
    });
}

void JanelaContas::Aviso()
{
    executa([this] {
        m_c.lembrete->Aviso();
        m_c.lembrete->Aviso_Total();
    });
}

void JanelaContas::setKeyPreview(bool on)
{
    // Turning the preview off clears both options, so eventFilter() starts routing Enter and Esc
    // to the actions set with naTecla().
    m_teclas->setOptions(on ? KeyNavigation::EnterMovesNext | KeyNavigation::EscMovesBack
                            : KeyNavigation::Options());
}

// The action is registered in two places. KeyNavigation runs it while the preview is on, and the
// window's own table runs it while the preview is off.
void JanelaContas::naTecla(QWidget *controle, int tecla, std::function<bool()> acao)
{
    if (tecla == Qt::Key_Escape)
        m_teclas->onEsc(controle, acao);
    else
        m_teclas->onEnter(controle, acao);
    controle->installEventFilter(this);
    // Any key other than Escape is stored as Return. eventFilter() maps both Return and keypad
    // Enter to that entry.
    m_naTecla.insert(
        {controle, tecla == Qt::Key_Escape ? int(Qt::Key_Escape) : int(Qt::Key_Return)},
        std::move(acao));
}

// ---- pick lists ------------------------------------------------------------------------

bool JanelaContas::listasLigadas() const
{
    return QFile::exists(QDir(pastaDasListas()).filePath(kChave));
}

void JanelaContas::escondeSalvar()
{
    for (const ListaEscolha &l : m_c.listas)
        l.salvar->hide();
}

void JanelaContas::carregaListas(const QList<int> &ordem)
{
    for (int i : ordem) {
        const ListaEscolha &l = m_c.listas[i];
        const QString arquivo = QDir(pastaDasListas()).filePath(l.arquivo);
        // Lists are loaded in the order given. The first file that cannot be read stops all the
        // lists after it.
        try {
            ListaNomes::carregar(l.combo, ListaNomes::ler(arquivo));
        } catch (const StoreError &e) {
            // Said once while the window is open: activation comes back after every box.
            if (!m_listasAvisadas.contains(l.arquivo)) {
                m_listasAvisadas << l.arquivo;
                m_ctx.dialogs.error(e.message(), this);
            }
            return;
        }
        // A successful load forgets an earlier failure, so the file's next failure is shown again.
        m_listasAvisadas.removeAll(l.arquivo);
    }
}

void JanelaContas::gravaLista(int i)
{
    const ListaEscolha &l = m_c.listas[i];
    const QString arquivo = QDir(pastaDasListas()).filePath(l.arquivo);
    // The file is read back after writing, so the combo box shows exactly what was stored.
    executa([&] {
        ListaNomes::gravar(arquivo, ListaNomes::itens(l.combo));
        ListaNomes::carregar(l.combo, ListaNomes::ler(arquivo));
    });
    // The combo box shows the row's value again, chosen in the list when it is there.
    if (FieldBinder *b = m_binder->binderFor(l.combo))
        b->load();
}

void JanelaContas::perguntaIncluir(int i)
{
    const ListaEscolha &l = m_c.listas[i];
    if (m_ctx.dialogs.question(QStringLiteral("Deseja salvar essa saída para inclusão posterior?"),
                               QStringLiteral("Registro"), this)) {
        const QString texto = l.combo->currentText();
        // The blocker keeps the combo box from emitting signals while the item is added and
        // selected.
        const QSignalBlocker quieto(l.combo);
        l.combo->addItem(texto);
        l.combo->setCurrentIndex(l.combo->count() - 1);
    }
}

// ---- report ----------------------------------------------------------------------------

PreviewOptions JanelaContas::opcoesRelatorio() const
{
    return PreviewOptions();
}

void JanelaContas::imprimir()
{
    executa([this] {
        // The report walks the view; it comes back to the row the operator was on.
        m_tabela->checkBrowseMode();
        relatorio()->preview(m_ctx, this, opcoesRelatorio());
    });
}

// ---- window ----------------------------------------------------------------------------

void JanelaContas::poeHoje(QLineEdit *edit)
{
    // Masked fields take the date through setStoredText(); plain line edits take it through
    // setText().
    if (auto *m = qobject_cast<MaskedEdit *>(edit))
        m->setStoredText(Formats::date(m_hoje));
    else
        edit->setText(Formats::date(m_hoje));
}

void JanelaContas::localizaComF1(QWidget *controle)
{
    controle->installEventFilter(this);
    m_f1 << controle;
}

void JanelaContas::aoClicar(QLabel *rotulo, std::function<void()> acao)
{
    rotulo->installEventFilter(this);
    rotulo->setCursor(Qt::PointingHandCursor);
    m_cliques.insert(rotulo, std::move(acao));
}

bool JanelaContas::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        // Only a left-button release on a registered label runs its action, and the event is then
        // consumed.
        const auto it = m_cliques.constFind(watched);
        if (it != m_cliques.constEnd() &&
            static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            (*it)();
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        // Enter and Esc of the controls that act on them, while the key preview is off.
        const auto *k = static_cast<QKeyEvent *>(event);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        const bool esc = k->key() == Qt::Key_Escape;
        const auto opcao = enter ? KeyNavigation::EnterMovesNext : KeyNavigation::EscMovesBack;
        // Modified keys, such as Shift+Enter, and keys whose preview option is on, are left to
        // KeyNavigation.
        if ((enter || esc) && k->modifiers() == Qt::NoModifier && !(m_teclas->options() & opcao)) {
            const auto it =
                m_naTecla.constFind({watched, esc ? int(Qt::Key_Escape) : int(Qt::Key_Return)});
            if (it != m_naTecla.constEnd()) {
                (*it)();
                return true;
            }
        }
    }
    // F1 is caught only in controls registered through localizaComF1().
    if (event->type() == QEvent::KeyPress && m_f1.contains(watched) &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1) {
        localizarCodigo();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void JanelaContas::done(int result)
{
    // If mayLeave() vetoes leaving, the window stays open with its table untouched.
    if (!mayLeave(m_ctx.dialogs, this, {m_tabela.get()}))
        return;
    m_tabela->close();
    // The reminder's own table is closed too, when the reminder has been wired.
    if (m_c.lembrete && m_c.lembrete->tabela())
        m_c.lembrete->tabela()->close();
    QDialog::done(result);
}

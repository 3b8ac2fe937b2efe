/*
 * Users register over USUARIOS.DB, one row at a time. The Table is opened on first showing. The
 * FormBinder keeps the boxes in step with the current row, and the table's hooks set defaults on
 * insert, date each edit and check and hash on post. Every table call goes through guarded(),
 * which shows a StoreError instead of letting it escape. DeleteSup runs after each move or insert
 * so the SUP row's protections follow the current row. done() asks before dropping unsaved changes
 * and then closes the table.
 */
#include "TFUsuarios.h"
#include "ui_TFUsuarios.h"

#include "AppContext.h"
#include "Binders.h"
#include "CaseForcing.h"
#include "Passwords.h"
#include "StoreError.h"
#include "Table.h"
#include "PendingChanges.h"
#include "UsersStore.h"

#include <QCloseEvent>

namespace
{
// Login of the supervisor's row, which the dialog protects.
const QString kSup = QStringLiteral("SUP");
} // namespace

TFUsuarios::TFUsuarios(AppContext &ctx, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_ui(std::make_unique<Ui::TFUsuarios>()),
      m_tabela(std::make_unique<Table>(ctx.db, QStringLiteral("USUARIOS.DB")))
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The supervisor notice stays hidden until DeleteSup finds the SUP row.
    m_ui->LabelSup->setStyleSheet(QStringLiteral("color: #b42318; font-weight: bold;"));
    m_ui->LabelSup->hide();
    // Read-only boxes: what the store decides (the code and the two dates).
    for (QLabel *l : {m_ui->EditID, m_ui->EditDtInc, m_ui->EditDtAlt}) {
        // Matched to a line edit's height so the read-only labels line up with the editable boxes.
        l->setMinimumHeight(m_ui->EditNome->sizeHint().height());
        l->setStyleSheet(QStringLiteral("QLabel { background: #f0f2f5; border: 1px solid #c9d0da;"
                                        " border-radius: 3px; padding: 0 4px; }"));
    }
    forceLowerCase(m_ui->EditSenha);

    Table &t = *m_tabela;
    // New rows start unblocked (STATUS "S", the unticked value) with today as their inclusion
    // date.
    t.onNewRecord = [this](Table &row) {
        row.setValue(QStringLiteral("STATUS"), QStringLiteral("S"));
        row.setValue(QStringLiteral("DT_INC"), m_ctx.clock.today());
    };
    // A StoreError thrown here aborts the post and reaches the guarded() around post().
    t.beforePost = [this](Table &row) { antesDeGravar(row); };
    // Entering edit (the first change typed, or "Gravar" on an unchanged row) dates the change.
    connect(&t, &Table::afterEdit, this, [this] {
        // Runs once per edit, on entering edit, so a row edited and saved today gets today as
        // DT_ALT.
        m_tabela->setValue(QStringLiteral("DT_ALT"), m_ctx.clock.today());
        m_ui->btnGravar->setEnabled(true);
    });
    connect(&t, &Table::afterInsert, this, [this] { m_ui->btnGravar->setEnabled(true); });
    // The stored password is never shown: an untouched box keeps it.
    auto limparSenha = [this] { m_ui->EditSenha->clear(); };
    // Cleared on every move, save and cancel, so a password typed for one row is never applied to
    // another.
    connect(&t, &DataSet::afterScroll, this, limparSenha);
    connect(&t, &Table::afterPost, this, limparSenha);
    connect(&t, &Table::afterCancel, this, limparSenha);

    m_binder = new FormBinder(&t, this, &ctx.dialogs);
    m_binder->bind(m_ui->EditID, QStringLiteral("ID"));
    m_binder->bind(m_ui->EditDtInc, QStringLiteral("DT_INC"));
    m_binder->bind(m_ui->EditDtAlt, QStringLiteral("DT_ALT"));
    // Name and login are bound upper-case, matching the upper-case login typed at TFLogin.
    m_binder->bind(m_ui->EditNome, QStringLiteral("NOME"), BindOptions().upper());
    m_binder->bind(m_ui->EditLogin, QStringLiteral("LOGIN"), BindOptions().upper());
    // Ticked means blocked.
    m_binder->bind(m_ui->CheckBloqueado, QStringLiteral("STATUS"),
                   BindOptions().withValues(QStringLiteral("N"), QStringLiteral("S")));

    // The password box has no binding, so its first keystroke puts the row into edit here; Gravar
    // and the DT_ALT stamp then see a changed row.
    connect(m_ui->EditSenha, &QLineEdit::textEdited, this, [this] { comecarEdicao(); });
    connect(m_ui->nbPrior, &QToolButton::clicked, this, &TFUsuarios::nbPriorClick);
    connect(m_ui->nbNext, &QToolButton::clicked, this, &TFUsuarios::nbNextClick);
    connect(m_ui->btnNovo, &QPushButton::clicked, this, &TFUsuarios::btnNovoClick);
    connect(m_ui->btnGravar, &QPushButton::clicked, this, &TFUsuarios::btnGravarClick);
    connect(m_ui->btnExcluir, &QPushButton::clicked, this, &TFUsuarios::btnExcluirClick);
    connect(m_ui->btnFechar, &QPushButton::clicked, this, &TFUsuarios::btnFecharClick);
}

TFUsuarios::~TFUsuarios() = default;

// Catches only StoreError; it is shown with this dialog as parent and the call returns normally.
void TFUsuarios::guarded(const std::function<void()> &fn)
{
    try {
        fn();
    } catch (const StoreError &e) {
        m_ctx.dialogs.error(e.message(), this);
    }
}

void TFUsuarios::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    abrir();
}

void TFUsuarios::abrir()
{
    guarded([this] {
        // Opened and moved to the first row only once, so showing again keeps the current row.
        if (!m_tabela->isOpen()) {
            m_tabela->open();
            m_tabela->first();
        }
    });
    // Runs even when opening failed, so the widgets follow whatever the login box shows.
    DeleteSup();
}

void TFUsuarios::DeleteSup()
{
    // Decided from the login box's text, so a row whose login reads "SUP" gets the login box and
    // Excluir disabled and the blocked box hidden.
    const bool sup = m_ui->EditLogin->text() == kSup;
    m_ui->EditLogin->setEnabled(!sup);
    m_ui->btnExcluir->setEnabled(!sup);
    m_ui->LabelSup->setVisible(sup);
    m_ui->CheckBloqueado->setVisible(!sup);
}

bool TFUsuarios::comecarEdicao()
{
    if (!m_tabela->isOpen())
        return false;
    guarded([this] { m_tabela->edit(); });
    // False when the table is closed or edit() threw, so Gravar does not try to post.
    return m_tabela->isEditing();
}

void TFUsuarios::antesDeGravar(Table &t)
{
    const QString login = t.value(QStringLiteral("LOGIN")).toString();
    // Two rows with one login could never log in (the login wants exactly one match).
    if (UsersStore::loginEmUso(m_ctx.db, login, t.value(QStringLiteral("ID"))))
        throw StoreError(QStringLiteral("Já existe um usuário com o login \"%1\".").arg(login));
    const QString senha = m_ui->EditSenha->text();
    // An empty password box keeps the stored hash; a typed one replaces it.
    if (!senha.isEmpty())
        t.setValue(QStringLiteral("SENHA"), Passwords::hash(senha));
}

void TFUsuarios::btnNovoClick()
{
    guarded([this] {
        if (!m_tabela->isOpen())
            m_tabela->open();
        // Opens the table first if needed, so Novo works before any showing opened it.
        m_tabela->append();
    });
    DeleteSup();
    m_ui->EditNome->setFocus();
}

void TFUsuarios::btnGravarClick()
{
    // Gravar on an untouched row still enters edit, so DT_ALT is stamped before the post.
    if (!comecarEdicao())
        return;
    guarded([this] { m_tabela->post(); });
}

void TFUsuarios::btnExcluirClick()
{
    // Does nothing with no open table, no rows, or the SUP row.
    if (!m_tabela->isOpen() || m_tabela->isEmpty() || m_ui->EditLogin->text() == kSup)
        return;
    if (!m_ctx.dialogs.question(QStringLiteral("DESEJA EXCLUIR ESTE REGISTRO?"),
                                QStringLiteral("Exclusão"), this))
        return;
    // After removal the table moves to another row, and DeleteSup re-evaluates it.
    guarded([this] { m_tabela->remove(); });
    DeleteSup();
}

void TFUsuarios::nbPriorClick()
{
    guarded([this] { m_tabela->prior(); });
    DeleteSup();
}

void TFUsuarios::nbNextClick()
{
    guarded([this] { m_tabela->next(); });
    DeleteSup();
}

void TFUsuarios::fechar()
{
    // An edit still pending is dropped here; done() has already asked before calling this.
    if (m_tabela->isEditing())
        m_tabela->cancel();
    m_tabela->close();
}

void TFUsuarios::btnFecharClick()
{
    // Goes through done(), like Esc and the title bar.
    accept();
}

void TFUsuarios::done(int result)
{
    // A user typed but not saved is not dropped unasked (Fechar, Esc or the title bar).
    if (!mayLeave(m_ctx.dialogs, this, {m_tabela.get()}))
        return;
    fechar();
    QDialog::done(result);
}

/*
 * Edits the salespeople table through bound fields and a name grid. The attendants table is opened
 * and closed with the window but never shown. Posting needs Nome_OS: the table's requireFields
 * check runs on every post, and Novo and Gravar refuse first when it is blank. Gravar is enabled
 * by any edit or insert on the table and disabled after a successful save. Closing asks about
 * unsaved changes before both tables are closed.
 */
#include "TForm_Tecnicos.h"
#include "PendingChanges.h"
#include "ui_TForm_Tecnicos.h"

#include "AppContext.h"
#include "Binders.h"
#include "CaseForcing.h"
#include "Database.h"
#include "Guard.h"
#include "KeyNavigation.h"
#include "Table.h"
#include "TableModel.h"

#include <QHeaderView>

namespace
{

// Case and edit mask are the only options set; the mask defaults to empty.
BindOptions opcoes(CharCase caixa, const QString &mascara = {})
{
    BindOptions o;
    o.charCase = caixa;
    o.editMask = mascara;
    return o;
}

} // namespace

TForm_Tecnicos::TForm_Tecnicos(AppContext &ctx, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_ui(std::make_unique<Ui::TForm_Tecnicos>()),
      m_atendentes(std::make_unique<Table>(ctx.db, QStringLiteral("TbAtendentes.DB"))),
      m_tecnicos(std::make_unique<Table>(ctx.db, QStringLiteral("tbtecnicos.db")))
{
    m_ui->setupUi(this);
    m_ui->PageControl1->setCurrentIndex(0);
    forceUpperCase(m_ui->EditBuscar);

    m_atendentes->open();
    // Numbered where the salesperson is stored; a code typed over the one shown is kept.
    m_tecnicos->setNumberedField(QStringLiteral("Codigo"));
    m_tecnicos->open();
    // Every post runs it (Gravar, the grid, the search box, Novo): the short name is what
    // the sales orders print.
    m_tecnicos->requireFields({QStringLiteral("Nome_OS")},
                              QStringLiteral("Preencha o \"Nome para P.V\": é o nome que aparece "
                                             "no Pedido de Venda."));
    // Any change that puts the table into edit or insert, from a bound field or the grid, enables
    // Gravar again.
    connect(m_tecnicos.get(), &Table::afterEdit, this,
            [this] { m_ui->btnGravar->setEnabled(true); });
    connect(m_tecnicos.get(), &Table::afterInsert, this,
            [this] { m_ui->btnGravar->setEnabled(true); });

    m_binder = new FormBinder(m_tecnicos.get(), this, &ctx.dialogs);
    BindOptions codigo;
    codigo.displayMask = QStringLiteral("0000");
    // Codigo has only a display mask, so 7 shows as 0007.
    m_binder->bind(m_ui->EditCodigo, QStringLiteral("Codigo"), codigo);
    m_binder->bind(m_ui->EditNome, QStringLiteral("Nome"), opcoes(CharCase::Upper));
    m_binder->bind(m_ui->EditNomeOS, QStringLiteral("Nome_OS"), opcoes(CharCase::Upper));
    m_binder->bind(m_ui->EditEndereco, QStringLiteral("Endereco"), opcoes(CharCase::Upper));
    m_binder->bind(m_ui->EditCidade, QStringLiteral("Cidade"), opcoes(CharCase::Upper));
    m_binder->bind(m_ui->EditCPF, QStringLiteral("CPF"),
                   opcoes(CharCase::Normal, QStringLiteral("000\\.000\\.000\\-00;1;_")));
    m_binder->bind(m_ui->EditRG, QStringLiteral("RG"), opcoes(CharCase::Upper));
    m_binder->bind(m_ui->EditTelefone, QStringLiteral("Telefone"),
                   opcoes(CharCase::Normal, QStringLiteral("!\\(99\\)0000-0000;1;_")));
    m_binder->bind(m_ui->EditCelular, QStringLiteral("Celular"), opcoes(CharCase::Upper));
    m_binder->bind(m_ui->EditEmail, QStringLiteral("Email"), opcoes(CharCase::Lower));
    BindOptions comissao;
    // Commission is limited to six characters and shown with two decimals.
    comissao.maxLength = 6;
    comissao.displayMask = QStringLiteral("##0.00");
    m_binder->bind(m_ui->EditComissao, QStringLiteral("Comissao"), comissao);

    m_modelo = new TableModel(m_tecnicos.get(),
                              {{QStringLiteral("Nome"), QStringLiteral("Nome")},
                               {QStringLiteral("Telefone"), QStringLiteral("Telefone")},
                               {QStringLiteral("Celular"), QStringLiteral("Celular")},
                               {QStringLiteral("Email"), QStringLiteral("Email")}},
                              this);
    m_modelo->setErrorHandler(
        [this](const QString &message) { m_ctx.dialogs.error(message, this); });
    m_modelo->attachView(m_ui->DBGrid1);

    KeyNavigation::install(this);
    // A registry window is closed by its close button only: Esc would drop a typed row.
    KeyNavigation::windowIgnores(this);

    connect(m_ui->btnNovo, &QPushButton::clicked, this, &TForm_Tecnicos::btnNovoClick);
    connect(m_ui->btnGravar, &QPushButton::clicked, this, &TForm_Tecnicos::btnGravarClick);
    connect(m_ui->btnApagar, &QPushButton::clicked, this, &TForm_Tecnicos::btnApagarClick);
    connect(m_ui->EditBuscar, &QLineEdit::textChanged, this, &TForm_Tecnicos::EditBuscarChange);
}

TForm_Tecnicos::~TForm_Tecnicos() = default;

void TForm_Tecnicos::btnNovoClick()
{
    // Changing the order posts the pending row: it must not go in without its short name.
    if (m_tecnicos->isEditing() && m_tecnicos->modified() &&
        m_tecnicos->value(QStringLiteral("Nome_OS")).toString().trimmed().isEmpty()) {
        m_ctx.dialogs.message(QString(), QString(), Dialogs::Kind::Plain, this);
        return;
    }
    // Code order and the last row come first, so the new row is appended after the last code
    // before proposeNumber runs.
    const bool ok = guarded(m_ctx.dialogs, this, [this] {
        m_tecnicos->setIndexName(QStringLiteral("byCodigo"));
        m_tecnicos->last();
        m_tecnicos->append();
        m_tecnicos->proposeNumber();
    });
    // If any step throws, focus and Gravar stay as they were.
    if (!ok)
        return;
    m_ui->EditNome->setFocus();
    m_ui->btnGravar->setEnabled(true);
}

void TForm_Tecnicos::btnGravarClick()
{
    // With no current row and nothing being edited there is no Nome_OS to read, so the check below
    // refuses and nothing is posted.
    const bool temLinha = m_tecnicos->isEditing() || !m_tecnicos->isEmpty();
    const QString nomeOS =
        temLinha ? m_tecnicos->value(QStringLiteral("Nome_OS")).toString() : QString();
    if (nomeOS.trimmed().isEmpty()) {
        m_ctx.dialogs.message(QString(), QString(), Dialogs::Kind::Plain, this);
        return;
    }
    const bool ok = guarded(m_ctx.dialogs, this, [this] {
        // A row not in edit is put into edit and posted anyway, so the requireFields check runs
        // even on an unchanged row.
        if (!m_tecnicos->isEditing())
            m_tecnicos->edit();
        m_tecnicos->post();
    });
    // Gravar stays enabled when the post fails, so the row can be corrected and saved again.
    if (ok)
        m_ui->btnGravar->setEnabled(false);
}

void TForm_Tecnicos::btnApagarClick()
{
    // An empty table has nothing to delete, unless a new row is being inserted.
    if (m_tecnicos->isEmpty() && m_tecnicos->state() != Table::State::Insert)
        return;
    if (!m_ctx.dialogs.question(QStringLiteral("DESEJA EXCLUIR ESTE REGISTRO?"),
                                QStringLiteral("Exclusão"), this))
        return;
    guarded(m_ctx.dialogs, this, [this] { m_tecnicos->remove(); });
}

void TForm_Tecnicos::EditBuscarChange()
{
    guarded(m_ctx.dialogs, this, [this] {
        // Each keystroke sets Nome as the index fields and moves to the nearest name; that order
        // stays until Novo puts back byCodigo.
        m_tecnicos->setIndexFieldNames(QStringLiteral("Nome"));
        m_tecnicos->findNearest({m_ui->EditBuscar->text()});
    });
}

void TForm_Tecnicos::done(int result)
{
    // A salesperson typed but not saved is not dropped unasked.
    if (!mayLeave(m_ctx.dialogs, this, {m_tecnicos.get()}))
        return;
    // The tables close only after mayLeave agrees; the early return keeps the window and its row
    // open.
    m_tecnicos->close();
    m_atendentes->close();
    QDialog::done(result);
}

#include "TFUsuarios.h"
#include "ui_TFUsuarios.h"

#include "AppContext.h"
#include "CaseForcing.h"
#include "Passwords.h"
#include "Query.h"
#include "StoreError.h"
#include "Table.h"
#include "UsersStore.h"

#include <QCloseEvent>

namespace {
const QString kSup = QStringLiteral("SUP");

QString dataTexto(const QVariant &v)
{
    return v.isNull() ? QString() : v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
}
} // namespace

TFUsuarios::TFUsuarios(AppContext &ctx, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_ui(std::make_unique<Ui::TFUsuarios>()),
      m_tabela(std::make_unique<Table>(ctx.db, QStringLiteral("USUARIOS.DB")))
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    m_ui->LabelSup->setStyleSheet(QStringLiteral("color: #b42318; font-weight: bold;"));
    m_ui->LabelSup->hide();
    forceUpperCase(m_ui->EditNome);
    forceUpperCase(m_ui->EditLogin);
    forceLowerCase(m_ui->EditSenha);

    m_tabela->beforePost = [this](Table &t) { antesDeGravar(t); };

    connect(m_ui->nbPrior, &QToolButton::clicked, this, &TFUsuarios::nbPriorClick);
    connect(m_ui->nbNext, &QToolButton::clicked, this, &TFUsuarios::nbNextClick);
    connect(m_ui->btnNovo, &QPushButton::clicked, this, &TFUsuarios::btnNovoClick);
    connect(m_ui->btnGravar, &QPushButton::clicked, this, &TFUsuarios::btnGravarClick);
    connect(m_ui->btnExcluir, &QPushButton::clicked, this, &TFUsuarios::btnExcluirClick);
    connect(m_ui->btnFechar, &QPushButton::clicked, this, &TFUsuarios::btnFecharClick);
    connect(m_ui->EditNome, &QLineEdit::textEdited, this,
            [this](const QString &) { editado(QStringLiteral("NOME"), m_ui->EditNome->text()); });
    connect(m_ui->EditLogin, &QLineEdit::textEdited, this,
            [this](const QString &) { editado(QStringLiteral("LOGIN"), m_ui->EditLogin->text()); });
    connect(m_ui->EditSenha, &QLineEdit::textEdited, this, [this](const QString &) {
        // The hash is written just before the post (antesDeGravar).
        if (!m_carregando)
            comecarEdicao();
    });
    connect(m_ui->CheckBloqueado, &QCheckBox::clicked, this, [this](bool on) {
        editado(QStringLiteral("STATUS"), on ? QStringLiteral("N") : QStringLiteral("S"));
    });
}

TFUsuarios::~TFUsuarios() = default;

void TFUsuarios::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    abrir();
}

void TFUsuarios::abrir()
{
    try {
        UsersStore::unlock(m_ctx);
        if (!m_tabela->isOpen()) {
            m_tabela->open();
            m_tabela->first();
        }
    } catch (const StoreError &e) {
        m_ctx.dialogs.error(e.message(), this);
    }
    carregar();
    DeleteSup();
}

void TFUsuarios::carregar()
{
    m_carregando = true;
    const bool temLinha = m_tabela->isOpen() && (m_tabela->isEditing() || !m_tabela->isEmpty());
    auto valor = [&](const char *field) {
        return temLinha ? m_tabela->value(QLatin1String(field)) : QVariant();
    };
    m_ui->EditID->setText(valor("ID").isNull() ? QString() : valor("ID").toString());
    m_ui->EditDtInc->setText(dataTexto(valor("DT_INC")));
    m_ui->EditDtAlt->setText(dataTexto(valor("DT_ALT")));
    m_ui->EditNome->setText(valor("NOME").toString());
    m_ui->EditLogin->setText(valor("LOGIN").toString());
    // The stored password is never shown: an untouched box keeps it.
    m_ui->EditSenha->clear();
    m_ui->CheckBloqueado->setChecked(valor("STATUS").toString() == QLatin1String("N"));
    m_carregando = false;
}

void TFUsuarios::DeleteSup()
{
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
    if (m_tabela->isEditing())
        return true;
    try {
        if (m_tabela->isEmpty()) {
            btnNovoClick();
            return m_tabela->isEditing();
        }
        m_tabela->edit();
        m_tabela->setValue(QStringLiteral("DT_ALT"), m_ctx.clock.today());
    } catch (const StoreError &e) {
        m_ctx.dialogs.error(e.message(), this);
        return false;
    }
    m_ui->EditDtAlt->setText(dataTexto(m_ctx.clock.today()));
    m_ui->btnGravar->setEnabled(true);
    return true;
}

void TFUsuarios::editado(const QString &field, const QVariant &value)
{
    if (m_carregando || !comecarEdicao())
        return;
    try {
        m_tabela->setValue(field, value);
    } catch (const StoreError &e) {
        m_ctx.dialogs.error(e.message(), this);
    }
}

void TFUsuarios::antesDeGravar(Table &t)
{
    const QString login = t.value(QStringLiteral("LOGIN")).toString();
    // Two rows with one login could never log in (the login wants exactly one match).
    Query q(m_ctx.db, QStringLiteral("select ID, LOGIN from USUARIOS where LOGIN = :login"));
    q.bind(QStringLiteral("login"), login);
    q.open();
    const QVariant id = t.value(QStringLiteral("ID"));
    for (int i = 0; i < q.recordCount(); ++i) {
        if (q.valueAt(i, QStringLiteral("LOGIN")).toString() != login)
            continue;
        if (id.isNull() || q.valueAt(i, QStringLiteral("ID")).toLongLong() != id.toLongLong())
            throw StoreError(QStringLiteral("Já existe um usuário com o login \"%1\".").arg(login));
    }
    const QString senha = m_ui->EditSenha->text();
    if (!senha.isEmpty())
        t.setValue(QStringLiteral("SENHA"), Passwords::hash(senha));
}

void TFUsuarios::btnNovoClick()
{
    try {
        UsersStore::unlock(m_ctx);
        if (!m_tabela->isOpen())
            m_tabela->open();
        m_tabela->append();
        m_tabela->setValue(QStringLiteral("STATUS"), QStringLiteral("S"));
        m_tabela->setValue(QStringLiteral("DT_INC"), m_ctx.clock.today());
    } catch (const StoreError &e) {
        m_ctx.dialogs.error(e.message(), this);
    }
    carregar();
    m_ui->btnGravar->setEnabled(true);
    DeleteSup();
    m_ui->EditNome->setFocus();
}

void TFUsuarios::btnGravarClick()
{
    if (!comecarEdicao())
        return;
    try {
        m_tabela->post();
    } catch (const StoreError &e) {
        m_ctx.dialogs.error(e.message(), this);
        return;
    }
    carregar();
}

void TFUsuarios::btnExcluirClick()
{
    if (!m_tabela->isOpen() || m_tabela->isEmpty())
        return;
    if (m_ui->EditLogin->text() == kSup)
        return;
    if (!m_ctx.dialogs.question(QStringLiteral("DESEJA EXCLUIR ESTE REGISTRO?"),
                                QStringLiteral("Exclusão"), this))
        return;
    try {
        m_tabela->remove();
    } catch (const StoreError &e) {
        m_ctx.dialogs.error(e.message(), this);
    }
    carregar();
    DeleteSup();
}

void TFUsuarios::nbPriorClick()
{
    try {
        m_tabela->prior();
    } catch (const StoreError &e) {
        m_ctx.dialogs.error(e.message(), this);
        return;
    }
    carregar();
    DeleteSup();
}

void TFUsuarios::nbNextClick()
{
    try {
        m_tabela->next();
    } catch (const StoreError &e) {
        m_ctx.dialogs.error(e.message(), this);
        return;
    }
    carregar();
    DeleteSup();
}

void TFUsuarios::fechar()
{
    if (m_tabela->isEditing())
        m_tabela->cancel();
    m_tabela->close();
}

void TFUsuarios::btnFecharClick()
{
    fechar();
    accept();
}

void TFUsuarios::reject()
{
    fechar();
    QDialog::reject();
}

void TFUsuarios::closeEvent(QCloseEvent *event)
{
    fechar();
    QDialog::closeEvent(event);
}

/*
 * Edits the shop's single empresa row through a FormBinder that ties each field to a widget, with
 * edit masks for the postal code and the phones. Save and delete run their table calls through
 * guarded with the app's dialogs, and executa returns what guarded reports. Closing goes through
 * done, which asks mayLeave about pending changes and closes the tables only when leaving goes
 * ahead. The optional logo table is opened with the form and closed with it.
 */
#include "TF_Empresa.h"
#include "ui_TF_Empresa.h"

#include "AppContext.h"
#include "Binders.h"
#include "Fields.h"
#include "Guard.h"
#include "KeyNavigation.h"
#include "PendingChanges.h"
#include "Table.h"

namespace E = Fields::empresa;

namespace
{

BindOptions comMascara(const QString &mascara)
{
    return BindOptions().withEditMask(mascara);
}

} // namespace

const QStringList &TF_Empresa::estados()
{
    static const QStringList uf = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO",
                                   "MA", "MG", "MS", "MT", "PA", "PB", "PE", "PI", "PR",
                                   "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};
    return uf;
}

TF_Empresa::TF_Empresa(AppContext &ctx, QWidget *parent, bool abreLogo)
    : QDialog(parent, Qt::Tool), m_ctx(ctx), m_ui(std::make_unique<Ui::TF_Empresa>()),
      m_empresa(std::make_unique<Table>(ctx.db, QStringLiteral("empresa.DB")))
{
    m_ui->setupUi(this);
    setFixedSize(690, 382);
    // The UF list is filled before binding, so the bound combo already holds every state code.
    m_ui->ComboUF->addItems(estados());
    if (abreLogo) {
        m_logo = std::make_unique<Table>(ctx.db, QStringLiteral("logo.db"));
        m_logo->open();
    }
    // The table is opened before the binder is made over it.
    m_empresa->open();

    // One mask, shared by the three phone fields.
    const QString fone = QStringLiteral("!\\(99\\)0000-0000;1;_");
    m_binder = new FormBinder(m_empresa.get(), this, &ctx.dialogs);
    m_binder->bind(m_ui->EditNome, E::Empresa);
    m_binder->bind(m_ui->EditCnpj, E::Cnpj);
    m_binder->bind(m_ui->EditIE, E::IE);
    m_binder->bind(m_ui->EditCep, E::Cep, comMascara(QStringLiteral("00000\\-999;1;_")));
    m_binder->bind(m_ui->EditEndereco, E::End);
    m_binder->bind(m_ui->EditBairro, E::Bairro);
    m_binder->bind(m_ui->EditCidade, E::Cidade);
    m_binder->bind(m_ui->ComboUF, E::Uf);
    m_binder->bind(m_ui->EditSite, E::Site);
    m_binder->bind(m_ui->EditEmail, E::Email);
    m_binder->bind(m_ui->EditTelefone, E::Telefone, comMascara(fone));
    m_binder->bind(m_ui->EditTelefone2, E::Telefone2, comMascara(fone));
    m_binder->bind(m_ui->EditTelefone3, E::Telefone3, comMascara(fone));

    // "Salvar" has something to save only while a change is pending.
    connect(m_empresa.get(), &Table::stateChanged, this,
            [this] { m_ui->btnSalvar->setEnabled(m_empresa->isEditing()); });

    KeyNavigation::install(this);
    connect(m_ui->btnSalvar, &QPushButton::clicked, this, &TF_Empresa::btnSalvarClick);
    connect(m_ui->btnDeletar, &QPushButton::clicked, this, &TF_Empresa::btnDeletarClick);
    connect(m_ui->btnSair, &QPushButton::clicked, this, &TF_Empresa::btnSairClick);
}

TF_Empresa::~TF_Empresa() = default;

bool TF_Empresa::executa(const std::function<void()> &acao)
{
    return guarded(m_ctx.dialogs, this, acao);
}

void TF_Empresa::btnSalvarClick()
{
    executa([this] {
        // On an empty table this starts its only row.
        if (!m_empresa->isEditing())
            m_empresa->edit();
        m_empresa->post();
    });
}

void TF_Empresa::btnDeletarClick()
{
    // Nothing to delete: there is no stored row and none is being inserted.
    if (m_empresa->isEmpty() && m_empresa->state() != Table::State::Insert)
        return;
    if (!m_ctx.dialogs.question(QStringLiteral("DESEJA EXCLUIR ESTE REGISTRO?"),
                                QStringLiteral("Exclusão"), this))
        return;
    // The row is removed only after the operator confirms, and a failing remove goes through
    // guarded like the save.
    executa([this] { m_empresa->remove(); });
}

void TF_Empresa::btnSairClick()
{
    close();
}

void TF_Empresa::done(int result)
{
    // When mayLeave refuses, the dialog stays open and its tables stay open.
    if (!mayLeave(m_ctx.dialogs, this, {m_empresa.get()}))
        return;
    m_empresa->close();
    // The logo table exists only when the form was built with abreLogo.
    if (m_logo)
        m_logo->close();
    QDialog::done(result);
}

/*
 * A password panel with OK and Cancel: both OK and Enter in the box only re-emit confirmado. The
 * receiver then calls confere, which checks the typed text through VendaStore against the users
 * table given in liga. Cancel clears the box and hides the panel. The properties and nomeia let
 * each instance carry its own message, button texts and object names.
 */
#include "PainelSenhaSupervisor.h"
#include "ui_PainelSenhaSupervisor.h"

#include "CaseForcing.h"
#include "Dialogs.h"
#include "VendaStore.h"

PainelSenhaSupervisor::PainelSenhaSupervisor(QWidget *parent)
    : QFrame(parent), m_ui(std::make_unique<Ui::PainelSenhaSupervisor>())
{
    m_ui->setupUi(this);
    forceLowerCase(m_ui->Senha);
    // This is a signal-to-signal connection, so no password is checked here. The receiver must
    // call confere.
    connect(m_ui->Ok, &QPushButton::clicked, this, &PainelSenhaSupervisor::confirmado);
    connect(m_ui->Senha, &QLineEdit::returnPressed, this, &PainelSenhaSupervisor::confirmado);
    connect(m_ui->Cancelar, &QPushButton::clicked, this, &PainelSenhaSupervisor::cancela);
}

PainelSenhaSupervisor::~PainelSenhaSupervisor() = default;

void PainelSenhaSupervisor::nomeia(const QString &mensagem, const QString &senha, const QString &ok,
                                   const QString &cancelar)
{
    // Only the object names change here. The shown texts are set through the properties.
    m_ui->Mensagem->setObjectName(mensagem);
    m_ui->Senha->setObjectName(senha);
    m_ui->Ok->setObjectName(ok);
    m_ui->Cancelar->setObjectName(cancelar);
}

void PainelSenhaSupervisor::liga(Table &usuarios, Dialogs &dialogs)
{
    m_usuarios = &usuarios;
    m_dialogs = &dialogs;
}

QString PainelSenhaSupervisor::mensagem() const
{
    return m_ui->Mensagem->text();
}

void PainelSenhaSupervisor::setMensagem(const QString &text)
{
    m_ui->Mensagem->setText(text);
}

QString PainelSenhaSupervisor::textoOk() const
{
    return m_ui->Ok->text();
}

void PainelSenhaSupervisor::setTextoOk(const QString &text)
{
    m_ui->Ok->setText(text);
}

QString PainelSenhaSupervisor::textoCancelar() const
{
    return m_ui->Cancelar->text();
}

void PainelSenhaSupervisor::setTextoCancelar(const QString &text)
{
    m_ui->Cancelar->setText(text);
}

QLineEdit *PainelSenhaSupervisor::senha() const
{
    return m_ui->Senha;
}

void PainelSenhaSupervisor::abre()
{
    show();
    m_ui->Senha->setFocus();
}

bool PainelSenhaSupervisor::confere()
{
    // m_usuarios and m_dialogs come from liga, which must run before confere.
    if (VendaStore::senhaSupervisorConfere(*m_usuarios, m_ui->Senha->text()))
        return true;
    m_dialogs->message(QStringLiteral("Senha Do Administrador Errada! Digite a Senha do Usuário "
                                      "SUP Corretamente para continuar!"),
                       QString(), Dialogs::Kind::Plain, window());
    // A wrong password is cleared, so the next attempt starts from an empty box.
    m_ui->Senha->clear();
    m_ui->Senha->setFocus();
    return false;
}

void PainelSenhaSupervisor::limpa()
{
    m_ui->Senha->clear();
}

void PainelSenhaSupervisor::cancela()
{
    // The password is cleared on cancel, so it does not remain typed when the panel is opened
    // again.
    limpa();
    hide();
}

/*
 * The login dialog's behaviour. showEvent resets it for each showing. OK accepts only when exactly
 * one user row matches the name and password and that row's STATUS is "S". It then logs the
 * session in, emits usuarioLogado and accepts. Esc and the window manager's close are refused
 * through reject() and closeEvent(), guarded by m_saindo, so only OK and Cancelar end it; Cancelar
 * also emits encerrarPrograma.
 */
#include "TFLogin.h"
#include "ui_TFLogin.h"

#include "AppContext.h"
#include "AppIcons.h"
#include "CaseForcing.h"
#include "KeyNavigation.h"
#include "StoreError.h"
#include "UsersStore.h"

#include <QCloseEvent>

TFLogin::TFLogin(AppContext &ctx, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_ui(std::make_unique<Ui::TFLogin>())
{
    m_ui->setupUi(this);
    // Kept above other windows and without close buttons, since the dialog must be answered.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowStaysOnTopHint);
    setFixedSize(390, 207);
    m_ui->Image1->setPixmap(AppIcons::pixmap(AppIcons::Glyph::Cadeado, 88, devicePixelRatioF()));
    QFont heading = m_ui->Label3->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.25);
    m_ui->Label3->setFont(heading);

    // Names are compared upper-case and passwords lower-case, whatever the caps-lock state.
    forceUpperCase(m_ui->ValorNome);
    forceLowerCase(m_ui->ValorSenha);
    // Enter, Enter, Enter: name, password, then OK (the focused button takes Enter).
    KeyNavigation::install(this)->restrictTo({m_ui->ValorNome, m_ui->ValorSenha});
    connect(m_ui->Button1, &QPushButton::clicked, this, &TFLogin::Button1Click);
    connect(m_ui->Button2, &QPushButton::clicked, this, &TFLogin::Button2Click);
}

TFLogin::~TFLogin() = default;

void TFLogin::limpar()
{
    m_ui->ValorNome->clear();
    m_ui->ValorSenha->clear();
}

void TFLogin::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Reset on each showing because the same instance is shown again after a logoff; otherwise a
    // leftover flag would let the title bar close it.
    m_saindo = false;
    limpar();
    m_ui->ValorNome->setFocus(Qt::OtherFocusReason);
}

void TFLogin::Button1Click()
{
    try {
        const QString nome = m_ui->ValorNome->text();
        const QString senha = m_ui->ValorSenha->text();
        // An empty name or password does nothing and shows no message.
        if (nome.isEmpty() || senha.isEmpty())
            return;
        const auto rows = UsersStore::matching(m_ctx.db, nome, senha);
        // Zero rows or more than one are both refused with the same message.
        if (rows.size() != 1) {
            m_ctx.dialogs.message(
                QStringLiteral("Nome ou senha do usuário inválidos.\n\nSe você esqueceu sua "
                               "senha, consulte\no administrador do sistema."),
                QStringLiteral("Login não autorizado"), Dialogs::Kind::Error, this);
            // Only the password is cleared; the name stays for a retry, and the focus goes back to
            // it.
            m_ui->ValorSenha->clear();
            m_ui->ValorNome->setFocus(Qt::OtherFocusReason);
            return;
        }
        // Any STATUS other than "S" counts as blocked, even with the right password.
        if (rows.first().status != QLatin1String("S")) {
            m_ctx.dialogs.message(
                QStringLiteral("Você foi Bloqueado!\nConsulte o administrador do sistema."),
                QStringLiteral("Login não autorizado"), Dialogs::Kind::Error, this);
            return;
        }
        // The session is logged in before the signal, so its slots already see the new user.
        m_ctx.session.logIn(nome);
        Q_EMIT usuarioLogado(nome, rows.first().login);
        m_logado = true;
        // Set before accept() so that any close during it is let through by closeEvent.
        m_saindo = true;
        accept();
    } catch (const StoreError &e) {
        m_ctx.dialogs.error(e.message(), this);
    }
}

// Calls QDialog::reject directly because this class's own reject() does nothing.
void TFLogin::Button2Click()
{
    m_saindo = true;
    QDialog::reject();
    // Emitted after the dialog is hidden, so the program can end without the dialog still showing.
    Q_EMIT encerrarPrograma();
}

// Empty on purpose; Esc and close both reach here and are ignored.
void TFLogin::reject()
{
    // Esc and the window manager's close: the dialog stays until OK or Cancelar.
}

void TFLogin::closeEvent(QCloseEvent *event)
{
    // Lets the window close only on a way out chosen through OK or Cancelar.
    if (m_saindo)
        event->accept();
    else
        event->ignore();
}

/*
 * Dialog where the logged-in user changes their own password. OK reads USUARIOS.DB from the start,
 * looking for the current session login whose stored SENHA passes Passwords::check against the
 * typed current password. It then compares the two new-password boxes and writes the hash of the
 * new one into that same row. A StoreError from the table is shown and leaves the dialog open.
 * done() empties all three boxes however the dialog ends, so a later showing starts blank.
 */
#include "TFAlteraSenha.h"
#include "ui_TFAlteraSenha.h"

#include "AppContext.h"
#include "AppIcons.h"
#include "CaseForcing.h"
#include "Passwords.h"
#include "StoreError.h"
#include "Table.h"
#include "UsersStore.h"

TFAlteraSenha::TFAlteraSenha(AppContext &ctx, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_ui(std::make_unique<Ui::TFAlteraSenha>())
{
    m_ui->setupUi(this);
    // Title bar without close or system buttons, so the dialog ends only through OK or Cancelar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    m_ui->Image1->setPixmap(AppIcons::pixmap(AppIcons::Glyph::Chave, 72, devicePixelRatioF()));
    // All three boxes are lower-cased as typed, so the current password is checked and the new one
    // hashed in lower case.
    forceLowerCase(m_ui->EditSenhaAtual);
    forceLowerCase(m_ui->EditNovaSenha);
    forceLowerCase(m_ui->EditRepetirSenha);
    connect(m_ui->BtnOK, &QPushButton::clicked, this, &TFAlteraSenha::BtnOKClick);
    connect(m_ui->BtnCancelar, &QPushButton::clicked, this, &TFAlteraSenha::BtnCancelarClick);
}

TFAlteraSenha::~TFAlteraSenha() = default;

void TFAlteraSenha::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_ui->EditSenhaAtual->setFocus(Qt::OtherFocusReason);
}

void TFAlteraSenha::BtnOKClick()
{
    const QString login = m_ctx.session.login();
    const QString erro = QStringLiteral("Erro");
    try {
        Table usuarios(m_ctx.db, QStringLiteral("USUARIOS.DB"));
        usuarios.open();
        // The row of the current login whose password is the one typed.
        bool achou = false;
        // The loop stops on the matching row, so the table's cursor is left on it and the edit
        // below changes that row and no other.
        for (usuarios.first(); !usuarios.eof(); usuarios.next()) {
            if (usuarios.value(QStringLiteral("LOGIN")).toString() == login &&
                Passwords::check(m_ui->EditSenhaAtual->text(),
                                 usuarios.value(QStringLiteral("SENHA")).toString())) {
                achou = true;
                break;
            }
        }
        // No row matches both the login and the typed current password; nothing is written.
        if (!achou) {
            m_ctx.dialogs.message(QStringLiteral("Senha Atual Incorreta"), erro,
                                  Dialogs::Kind::Error, this);
            m_ui->EditSenhaAtual->setFocus();
            return;
        }
        // The retyped password must match exactly; the current password has already passed at this
        // point.
        if (m_ui->EditNovaSenha->text() != m_ui->EditRepetirSenha->text()) {
            m_ctx.dialogs.message(
                QStringLiteral("A Nova Senha não confere com Repetir Nova Senha!"), erro,
                Dialogs::Kind::Error, this);
            m_ui->EditNovaSenha->setFocus();
            return;
        }
        usuarios.edit();
        // Only the hash is stored, never the typed text.
        usuarios.setValue(QStringLiteral("SENHA"), Passwords::hash(m_ui->EditNovaSenha->text()));
        usuarios.post();
    } catch (const StoreError &e) {
        m_ctx.dialogs.error(e.message(), this);
        return;
    }
    // Shown only after post() returned without a StoreError.
    m_ctx.dialogs.message(QStringLiteral("Senha Alterada com Sucesso!"),
                          QStringLiteral("Confiração"), Dialogs::Kind::Information, this);
    accept();
}

void TFAlteraSenha::BtnCancelarClick()
{
    reject();
}

void TFAlteraSenha::done(int result)
{
    // Runs for accept() and reject() alike, so no typed password outlives a showing of the dialog.
    m_ui->EditSenhaAtual->clear();
    m_ui->EditNovaSenha->clear();
    m_ui->EditRepetirSenha->clear();
    QDialog::done(result);
}

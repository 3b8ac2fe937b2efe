#pragma once

#include <QFrame>

#include <memory>

class Dialogs;
class QLineEdit;
class QPushButton;
class Table;
namespace Ui
{
class PainelSenhaSupervisor;
}

// The supervisor's password panel of the sales window: a masked box with OK and Cancel that
// lets a locked action go on only with the password of the users row LOGIN "SUP". The window
// has two (unlocking a finished order, editing its items' prices); each says what it is for
// through its properties and carries its own design names.
class PainelSenhaSupervisor : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(QString mensagem READ mensagem WRITE setMensagem)
    Q_PROPERTY(QString textoOk READ textoOk WRITE setTextoOk)
    Q_PROPERTY(QString textoCancelar READ textoCancelar WRITE setTextoCancelar)
public:
    explicit PainelSenhaSupervisor(QWidget *parent = nullptr);
    ~PainelSenhaSupervisor() override;

    // The objectNames of the message, the password box and the two buttons.
    void nomeia(const QString &mensagem, const QString &senha, const QString &ok,
                const QString &cancelar);
    // Where the password is looked up (a view of USUARIOS) and where a wrong one is said.
    void liga(Table &usuarios, Dialogs &dialogs);

    QString mensagem() const;
    void setMensagem(const QString &text);
    QString textoOk() const;
    void setTextoOk(const QString &text);
    QString textoCancelar() const;
    void setTextoCancelar(const QString &text);
    QLineEdit *senha() const;

    // Shows the panel with the focus in the password box.
    void abre();
    // True for the supervisor's password; otherwise the operator is told, and the box is
    // cleared and keeps the focus. Errors of the store are thrown as StoreError.
    bool confere();
    void limpa();

Q_SIGNALS:
    // OK, or Enter in the password box.
    void confirmado();

private:
    void cancela();

    std::unique_ptr<Ui::PainelSenhaSupervisor> m_ui;
    Table *m_usuarios = nullptr;
    Dialogs *m_dialogs = nullptr;
};

#pragma once

#include "ConnInfo.h"
#include "PgPass.h"

#include <QDialog>

#include <memory>

class ConnectionTester;
class Dialogs;
class QSettings;
namespace Ui
{
class TFConexaoServidor;
}

// "Conexão com o servidor": asked at start-up when the database server cannot be reached.
// Shows why, takes host, port, database, user and password, tries them ("Testar conexão")
// and on OK keeps them: the password in the password file libpq reads (never anywhere
// else), the rest in the "dados/servidor" connection string. Cancelar gives up.
class TFConexaoServidor : public QDialog
{
    Q_OBJECT
public:
    // erro: why the server could not be reached; servidor: the connection string in use,
    // whose values (and, where it has none, the PG* environment's) fill the boxes.
    TFConexaoServidor(Dialogs &dialogs, ConnectionTester &tester, QSettings &settings,
                      const QString &erro, const QString &servidor, QWidget *parent = nullptr);
    ~TFConexaoServidor() override;

    // The connection string the boxes make: the one in use with host, port, dbname and user
    // as typed (an empty box leaves the value to the environment), never a password.
    QString servidor() const;
    ConnInfo::Params parametros() const;
    // The password file's line key libpq will look for with these values.
    PgPass::Chave chave() const;
    QString arquivoDeSenhas() const;

    void btnTestarClick();
    void btnOKClick();

private:
    bool portaValida();

    Dialogs &m_dialogs;
    ConnectionTester &m_tester;
    QSettings &m_settings;
    std::unique_ptr<Ui::TFConexaoServidor> m_ui;
    // The string in use, without a password: the boxes' values replace theirs in place, and
    // what the program does not know is kept.
    ConnInfo::Params m_outros;
};

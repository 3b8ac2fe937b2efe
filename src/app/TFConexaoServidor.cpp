/*
 * Dialog that edits the libpq connection settings after the server could not be reached. The
 * constructor parses the connection string in use into m_outros, fills the host, port, database
 * and user boxes from it or from the PG* environment, and removes any password from it.
 * parametros() writes the trimmed boxes back over m_outros, so unknown keys survive; servidor()
 * formats that result for "dados/servidor". chave() works out the values libpq will look a
 * password up by, so the password goes only to the password file under that key. Both buttons
 * check the port first.
 */
#include "TFConexaoServidor.h"
#include "ui_TFConexaoServidor.h"

#include "ConnectionTester.h"
#include "Dialogs.h"
#include "KeyNavigation.h"

#include <QApplication>
#include <QSettings>

#include <pwd.h>
#include <unistd.h>

namespace
{

// Title of every message box this dialog shows.
QString caption()
{
    return QStringLiteral("Conexão com o servidor");
}

// The boxes and the keywords and variables libpq reads them from.
struct Campo {
    // Connection-string keyword, as used in m_outros.
    const char *key;
    // Environment variable libpq falls back on when the string lacks the keyword.
    const char *env;
};
constexpr Campo kHost{"host", "PGHOST"};
constexpr Campo kPorta{"port", "PGPORT"};
constexpr Campo kBanco{"dbname", "PGDATABASE"};
constexpr Campo kUsuario{"user", "PGUSER"};

QString usuarioDoSistema()
{
    // Name of the effective user from the password database, or $USER if it has no entry.
    if (const passwd *pw = ::getpwuid(::geteuid()))
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

// What libpq uses when neither the string nor the environment says.
QString efetivo(const QString &typed, const Campo &c, const QString &padrao)
{
    // Typed box first, then the environment variable, then the default; for example an empty port
    // box with PGPORT unset gives "5432".
    if (!typed.isEmpty())
        return typed;
    const QString env = qEnvironmentVariable(c.env);
    return env.isEmpty() ? padrao : env;
}

} // namespace

TFConexaoServidor::TFConexaoServidor(Dialogs &dialogs, ConnectionTester &tester,
                                     QSettings &settings, const QString &erro,
                                     const QString &servidor, QWidget *parent)
    : QDialog(parent), m_dialogs(dialogs), m_tester(tester), m_settings(settings),
      m_ui(std::make_unique<Ui::TFConexaoServidor>())
{
    m_ui->setupUi(this);
    // libpq indents its hints with a tab.
    m_ui->LabelErro->setText(QString(erro).replace(QStringLiteral("\n\t"), QStringLiteral("\n")));
    // The label is hidden when the dialog has no error to show.
    m_ui->LabelErro->setVisible(!erro.isEmpty());

    // A string that cannot be read is replaced on OK; the environment fills the boxes.
    m_outros = ConnInfo::parse(servidor).value_or(ConnInfo::Params());
    // The string's value wins over the environment variable; the box stays empty when neither has
    // one.
    auto preenche = [this](QLineEdit *edit, const Campo &c) {
        const QString key = QLatin1String(c.key);
        QString v = ConnInfo::value(m_outros, key);
        if (v.isEmpty())
            v = qEnvironmentVariable(c.env);
        edit->setText(v);
    };
    preenche(m_ui->EditServidor, kHost);
    preenche(m_ui->EditPorta, kPorta);
    preenche(m_ui->EditBanco, kBanco);
    preenche(m_ui->EditUsuario, kUsuario);
    // A password left in the string goes to the password file on OK, and out of the string.
    m_ui->EditSenha->setText(ConnInfo::value(m_outros, QStringLiteral("password")));
    // From here on m_outros has no password, so servidor() and parametros() never carry one.
    ConnInfo::set(m_outros, QStringLiteral("password"), QString());

    const QString usuario = usuarioDoSistema();
    m_ui->EditServidor->setPlaceholderText(QStringLiteral("localhost"));
    m_ui->EditPorta->setPlaceholderText(QStringLiteral("5432"));
    m_ui->EditUsuario->setPlaceholderText(usuario);
    // The database placeholder is the user name, matching libpq's default when no database is
    // given.
    m_ui->EditBanco->setPlaceholderText(usuario);
    m_ui->LabelArquivoSenha->setText(
        QStringLiteral("A senha fica no arquivo %1, que só o seu usuário pode ler.")
            .arg(arquivoDeSenhas()));

    // Enter moves through these five boxes only.
    KeyNavigation::install(this)->restrictTo(
        {m_ui->EditServidor, m_ui->EditPorta, m_ui->EditBanco, m_ui->EditUsuario, m_ui->EditSenha});
    connect(m_ui->btnTestar, &QPushButton::clicked, this, &TFConexaoServidor::btnTestarClick);
    connect(m_ui->btnOK, &QPushButton::clicked, this, &TFConexaoServidor::btnOKClick);
    connect(m_ui->btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // At least 480 pixels wide, keeping the height the layout asks for.
    resize(sizeHint().expandedTo(QSize(480, 0)));
}

TFConexaoServidor::~TFConexaoServidor() = default;

ConnInfo::Params TFConexaoServidor::parametros() const
{
    // Starts from the parsed string, so keywords the dialog has no box for are kept as they were.
    ConnInfo::Params p = m_outros;
    ConnInfo::set(p, QLatin1String(kHost.key), m_ui->EditServidor->text().trimmed());
    ConnInfo::set(p, QLatin1String(kPorta.key), m_ui->EditPorta->text().trimmed());
    ConnInfo::set(p, QLatin1String(kBanco.key), m_ui->EditBanco->text().trimmed());
    ConnInfo::set(p, QLatin1String(kUsuario.key), m_ui->EditUsuario->text().trimmed());
    return p;
}

QString TFConexaoServidor::servidor() const
{
    return ConnInfo::format(parametros());
}

PgPass::Chave TFConexaoServidor::chave() const
{
    PgPass::Chave c;
    // libpq looks an empty host (the local socket) up as "localhost", an empty port as
    // 5432, the database as the user's name.
    c.host = efetivo(m_ui->EditServidor->text().trimmed(), kHost, QStringLiteral("localhost"));
    c.port = efetivo(m_ui->EditPorta->text().trimmed(), kPorta, QStringLiteral("5432"));
    c.user = efetivo(m_ui->EditUsuario->text().trimmed(), kUsuario, usuarioDoSistema());
    // The user is worked out first because the database defaults to it: with both boxes empty and
    // no PGUSER or PGDATABASE, a system user "caixa" gives user and database "caixa".
    c.database = efetivo(m_ui->EditBanco->text().trimmed(), kBanco, c.user);
    return c;
}

QString TFConexaoServidor::arquivoDeSenhas() const
{
    // A passfile keyword in the string is handed to PgPass::path, which gives the file's path.
    return PgPass::path(ConnInfo::value(m_outros, QStringLiteral("passfile")));
}

bool TFConexaoServidor::portaValida()
{
    const QString porta = m_ui->EditPorta->text().trimmed();
    bool ok = true;
    const int n = porta.toInt(&ok);
    // An empty box passes and is left to the environment or 5432; "abc" fails toInt, and "0" or
    // "65536" fail the range, all three getting the warning.
    if (porta.isEmpty() || (ok && n >= 1 && n <= 65535))
        return true;
    m_dialogs.message(QStringLiteral("A porta deve ser um número de 1 a 65535."), caption(),
                      Dialogs::Kind::Warning, this);
    // Focus and selection go to the port so it can be retyped at once.
    m_ui->EditPorta->setFocus(Qt::OtherFocusReason);
    m_ui->EditPorta->selectAll();
    return false;
}

void TFConexaoServidor::btnTestarClick()
{
    // An invalid port stops the test before any connection attempt.
    if (!portaValida())
        return;
    // A server that does not answer keeps the window waiting up to the time-out.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The typed password goes only to the tester here; nothing is saved.
    const QString erro = m_tester.testar(parametros(), m_ui->EditSenha->text());
    // Restored before the message box, so the result is not shown under a wait cursor.
    QApplication::restoreOverrideCursor();
    if (erro.isEmpty())
        m_dialogs.message(QStringLiteral("Conexão estabelecida com sucesso."), caption(),
                          Dialogs::Kind::Information, this);
    else
        m_dialogs.message(QStringLiteral("Não foi possível conectar ao servidor:\n\n%1").arg(erro),
                          caption(), Dialogs::Kind::Error, this);
}

void TFConexaoServidor::btnOKClick()
{
    if (!portaValida())
        return;
    const QString senha = m_ui->EditSenha->text();
    // An empty password box writes nothing to the password file, so a line already there is kept.
    if (!senha.isEmpty()) {
        // The password is saved before the settings, so a failure here leaves the stored
        // connection string unchanged.
        const QString erro = PgPass::save(arquivoDeSenhas(), chave(), senha);
        if (!erro.isEmpty()) {
            m_dialogs.error(erro, this);
            return;
        }
    }
    m_settings.setValue(QStringLiteral("dados/servidor"), servidor());
    // sync() writes at once, so status() reports a write failure while the dialog can still show
    // it and stay open.
    m_settings.sync();
    if (m_settings.status() != QSettings::NoError) {
        m_dialogs.error(QStringLiteral("Não foi possível gravar a configuração em \"%1\".")
                            .arg(m_settings.fileName()),
                        this);
        return;
    }
    // Reached only after the password, if any, and the settings were both written.
    accept();
}

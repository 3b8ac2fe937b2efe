/*
 * Builds the main window: a ShellMenu, three background panels stacked in one grid cell, a
 * five-label status bar and a one-second clock timer, all in the constructor. The first show
 * queues FormActivate, which opens the panels' tables, hides the splash, makes sure a supervisor
 * exists and runs the login dialog; a refused login closes the window. Every menu or button choice
 * reaches executar, which turns its ShellCommand into opening a registered window, a logoff, an
 * outside program or closing. The configuration read here is published through ctx.config for as
 * long as this window lives, and closing stops both timers and emits fechado.
 */
#include "TFormMenu.h"
#include "ui_TFormMenu.h"

#include "AppContext.h"
#include "AppIcons.h"
#include "Database.h"
#include "ExternalPrograms.h"
#include "Guard.h"
#include "PainelAviso.h"
#include "PainelLogo.h"
#include "PainelPermissao.h"
#include "ShellMenu.h"
#include "TFLogin.h"
#include "TFormInicial.h"
#include "Theme.h"
#include "UsersStore.h"
#include "WindowRegistry.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QStatusTipEvent>
#include <QTimer>

namespace
{
const QString kPainel4 = QStringLiteral(" Programa Atualizado - 18/05/2016");
} // namespace

// m_launch starts as ExternalPrograms::startDetached; setLauncher can replace it, and calculadora
// and atualizar use whichever launcher is set at the time.
TFormMenu::TFormMenu(AppContext &ctx, WindowRegistry &janelas, TFLogin &login, QWidget *parent)
    : QMainWindow(parent), m_ctx(ctx), m_janelas(janelas), m_login(login),
      m_ui(std::make_unique<Ui::TFormMenu>()), m_launch(&ExternalPrograms::startDetached)
{
    m_ui->setupUi(this);
    setWindowIcon(AppIcons::icon(AppIcons::Glyph::Venda));
    // Read once: a change saved in the configuration window reaches the text receipt at the
    // next start.
    m_config = ConfigIni::read(ConfigIni::pathFor(ctx.programFolder));
    // ctx.config points into this object, so it is valid only while the window exists; the
    // destructor clears it again.
    ctx.config = &m_config;

    // The menu calls executar for each chosen entry; it is built before PainelPermissao, which is
    // given a reference to it.
    m_menu = std::make_unique<ShellMenu>(this, m_ui->Panel1,
                                         [this](const ShellEntry &e) { executar(e); });

    QPalette pal = m_ui->PanelFundo->palette();
    pal.setColor(QPalette::Window, Qt::white);
    m_ui->PanelFundo->setPalette(pal);
    m_ui->Image1->setPixmap(AppIcons::backgroundPicture(QSize(520, 300)));
    m_aviso = new PainelAviso(ctx, m_ui->PanelFundo);
    m_permissao = new PainelPermissao(ctx, *m_menu, m_ui->Image1, m_ui->PanelFundo);
    m_logo = new PainelLogo(ctx, m_ui->Image1, m_ui->PanelFundo);
    // All three panels go into cell 0,0 of layoutFundo, centred, so they overlap and the one shown
    // decides what the background displays.
    for (QWidget *p : {static_cast<QWidget *>(m_aviso), static_cast<QWidget *>(m_permissao),
                       static_cast<QWidget *>(m_logo)})
        m_ui->layoutFundo->addWidget(p, 0, 0, Qt::AlignCenter);

    criarBarraStatus();

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(1000);
    connect(m_timer1, &QTimer::timeout, this, &TFormMenu::Timer1Timer);
    m_timer1->start();
    // One direct call so the clock panel shows the time at once rather than a second later.
    Timer1Timer();

    // Runs after each accepted login, the first one and every one after a logoff.
    connect(&m_login, &TFLogin::usuarioLogado, this, &TFormMenu::aplicarLogin);
}

TFormMenu::~TFormMenu()
{
    if (m_ctx.config == &m_config)
        m_ctx.config = nullptr;
}

void TFormMenu::setSplash(TFormInicial *splash)
{
    m_splash = splash;
}

void TFormMenu::criarBarraStatus()
{
    // Panel widths in order: the clock, the second panel, the status tips, the fixed text and the
    // user's name.
    const int larguras[5] = {100, 250, 300, 200, 50};
    for (int i = 0; i < 5; ++i) {
        auto *l = new QLabel(m_ui->StatusBar1);
        l->setObjectName(QStringLiteral("StatusPanel%1").arg(i + 1));
        if (i == 3) {
            // Wide enough for its fixed text whatever the font.
            l->setText(kPainel4);
            // Takes the larger of the set width and the text's own width; e.g. a size hint of 230
            // gives max(200, 234) = 234.
            l->setFixedWidth(qMax(larguras[i], l->sizeHint().width() + 4));
        } else if (i < 4) {
            l->setFixedWidth(larguras[i]);
        } else
            l->setMinimumWidth(larguras[i]);
        if (i < 2)
            l->setAlignment(Qt::AlignCenter);
        m_ui->StatusBar1->addWidget(l, i == 4 ? 1 : 0);
        m_painel[i] = l;
    }
}

QTimer *TFormMenu::timerAviso() const
{
    return m_aviso->timerAviso();
}

QString TFormMenu::painel(int n) const
{
    // n counts from 1: painel(1) is the clock text, while 0 or 6 give an empty string instead of
    // reading outside the array.
    return (n >= 1 && n <= 5) ? m_painel[n - 1]->text() : QString();
}

bool TFormMenu::event(QEvent *event)
{
    // A status tip goes to the empty third panel: shown as a status bar message it would
    // hide the clock and the user's name.
    if (event->type() == QEvent::StatusTip) {
        QLabel *dica = m_painel[2];
        const QString tip = static_cast<QStatusTipEvent *>(event)->tip();
        // Elided to the label's width, so a long tip ends in an ellipsis; returning true keeps
        // QMainWindow from also showing it as a message.
        dica->setText(
            dica->fontMetrics().elidedText(tip, Qt::ElideRight, dica->contentsRect().width()));
        return true;
    }
    return QMainWindow::event(event);
}

void TFormMenu::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The zero-delay call lets the window appear before FormActivate opens its modal prompts;
    // m_ativado keeps later shows from queueing it again.
    if (!m_ativado)
        QTimer::singleShot(0, this, &TFormMenu::FormActivate);
}

void TFormMenu::closeEvent(QCloseEvent *event)
{
    m_timer1->stop();
    m_aviso->timerAviso()->stop();
    event->accept();
    Q_EMIT fechado();
}

void TFormMenu::abrirTabelas()
{
    m_aviso->abrirTabelas();
    m_logo->abrirTabela();
    m_permissao->abrirTabela();
}

void TFormMenu::FormActivate()
{
    // FormActivate is public and also queued from showEvent, so this flag makes every call after
    // the first do nothing.
    if (m_ativado)
        return;
    m_ativado = true;
    abrirTabelas();
    if (m_splash) {
        // The splash's timer is stopped before hiding it so it does not fire again once the menu
        // is active.
        m_splash->timer1()->stop();
        m_splash->hide();
    }
    Timer1Timer();

    // Becomes true only when ensureSupervisor returns false, that is when the operator gave up the
    // first-access prompts.
    bool semSupervisor = false;
    guarded(m_ctx.dialogs, this,
            [&] { semSupervisor = !UsersStore::ensureSupervisor(m_ctx, this); });
    if (semSupervisor) {
        m_ctx.dialogs.message(
            QStringLiteral("Sem a senha do supervisor o programa não pode ser usado."), QString(),
            Dialogs::Kind::Information, this);
        // close runs closeEvent, which stops the timers and emits fechado.
        close();
        return;
    }

    // Cleared before each exec, here and at logoff.
    m_login.limpar();
    if (m_login.exec() != QDialog::Accepted) {
        close();
        return;
    }

    // Reminders and the background picture come only after an accepted login.
    m_aviso->avisar();
    m_logo->carregarFundo();
}

void TFormMenu::Timer1Timer()
{
    // Time comes from ctx.clock, not straight from the system clock.
    m_painel[0]->setText(m_ctx.clock.time().toString(QStringLiteral("HH:mm:ss")));
}

void TFormMenu::TimerAvisoTimer()
{
    m_aviso->TimerAvisoTimer();
}

void TFormMenu::aplicarLogin(const QString &nome, const QString &login)
{
    // The action named Logoffde1 must exist in the menu; its text, tool tip and status tip all
    // become e.g. "Logoff de: SUP".
    QAction *logoff = m_menu->action(QStringLiteral("Logoffde1"));
    logoff->setText(QStringLiteral("Logoff de: ") + login);
    logoff->setToolTip(logoff->text());
    logoff->setStatusTip(logoff->text());
    m_painel[4]->setText(QStringLiteral(" Usuário: ") + nome);
    // Permissions are checked again for the user who just logged in.
    VerificaSuper();
}

void TFormMenu::VerificaSuper()
{
    m_permissao->VerificaSuper();
}

void TFormMenu::Logoffde1Click()
{
    // The supervisor's panels must not stay open for whoever logs in next.
    m_permissao->hide();
    m_logo->hide();
    m_ui->Image1->show();
    m_login.limpar();
    // A refused login at logoff closes the whole main window.
    if (m_login.exec() != QDialog::Accepted)
        close();
}

void TFormMenu::executar(const ShellEntry &entrada)
{
    // The entry's window name becomes the key looked up in the WindowRegistry.
    const QString janela = QLatin1String(entrada.action.window);
    switch (entrada.action.command) {
    case ShellCommand::None:
        break;
    case ShellCommand::Open:
        abrir(janela);
        break;
    case ShellCommand::OpenClosingStore:
        abrirFechandoTabelas(janela);
        break;
    case ShellCommand::OpenWithoutSkin:
        abrirSemTema(janela);
        break;
    case ShellCommand::Logoff:
        Logoffde1Click();
        break;
    case ShellCommand::Update:
        atualizar();
        break;
    case ShellCommand::Calculator:
        calculadora();
        break;
    case ShellCommand::Close:
        close();
        break;
    case ShellCommand::AskToClose:
        perguntarSair();
        break;
    case ShellCommand::BackgroundPanel:
        m_logo->mostrar();
        break;
    case ShellCommand::PermissionPanel:
        m_permissao->mostrar();
        break;
    }
}

void TFormMenu::perguntarSair()
{
    if (m_ctx.dialogs.question(QStringLiteral("DESEJA ENCERRAR O PROGRAMA?"),
                               QStringLiteral("SAIR"), this))
        close();
}

void TFormMenu::abrir(const QString &janela)
{
    m_janelas.open(janela, m_ctx, this);
}

void TFormMenu::abrirSemTema(const QString &janela)
{
    // The skin is off while the logo window is open, and back as it was however it closes.
    const bool ativo = Theme::isActive();
    // Only a registered window runs without the skin; for an unknown name the not-available box
    // keeps it. WindowRegistry::open catches store and standard errors, so the saved state is put
    // back after a failure too.
    if (m_janelas.contains(janela))
        Theme::setActive(false);
    abrir(janela);
    Theme::setActive(ativo);
}

void TFormMenu::abrirFechandoTabelas(const QString &janela)
{
    // The backup packs and unpacks the store's files: nothing may hold them open.
    m_ctx.db.closeAllConnections();
    abrir(janela);
    // The opener returns only when its window closes, so the panels' tables are reopened after the
    // backup window is done.
    abrirTabelas();
}

// ---- outside programs --------------------------------------------------------------------

void TFormMenu::calculadora()
{
    // An empty path means no calculator was found.
    const QString calc = ExternalPrograms::findCalculator();
    if (calc.isEmpty()) {
        m_ctx.dialogs.information(
            QStringLiteral("Nenhuma calculadora foi encontrada neste computador.\nInstale uma "
                           "calculadora (por exemplo gnome-calculator ou galculator)."),
            QStringLiteral("Calculadora"), this);
        return;
    }
    // Started with an empty working directory and not waited for.
    if (!m_launch(calc, QString()))
        m_ctx.dialogs.message(QStringLiteral("Não foi possível iniciar a calculadora."),
                              QStringLiteral("Calculadora"), Dialogs::Kind::Error, this);
}

void TFormMenu::atualizar()
{
    // Empty when the updater is not in the program folder.
    const QString updater = ExternalPrograms::updaterPath(m_ctx.programFolder);
    if (updater.isEmpty()) {
        m_ctx.dialogs.information(
            QStringLiteral("O programa de atualização (Atualizar) não foi encontrado na pasta "
                           "do programa."),
            QStringLiteral("Atualização"), this);
        return;
    }
    // The updater runs in the program folder and the menu does not wait for it.
    if (!m_launch(updater, m_ctx.programFolder))
        m_ctx.dialogs.message(QStringLiteral("Não foi possível iniciar o programa de atualização."),
                              QStringLiteral("Atualização"), Dialogs::Kind::Error, this);
}

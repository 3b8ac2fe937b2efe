#pragma once

#include "ConfigIni.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>

struct AppContext;
class PainelAviso;
class PainelLogo;
class PainelPermissao;
class QLabel;
class QTimer;
class ShellMenu;
struct ShellEntry;
class TFLogin;
class TFormInicial;
class WindowRegistry;
namespace Ui
{
class TFormMenu;
}

// The main window: button bar and menus (ShellMenu), clock, due-date reminders (PainelAviso),
// background picture (PainelLogo) and permissions (PainelPermissao). Every other window is
// opened through the WindowRegistry.
class TFormMenu : public QMainWindow
{
    Q_OBJECT
public:
    // Starts an outside program without waiting; false when it could not be started.
    using Launcher = std::function<bool(const QString &program, const QString &workingDir)>;

    TFormMenu(AppContext &ctx, WindowRegistry &janelas, TFLogin &login, QWidget *parent = nullptr);
    ~TFormMenu() override;

    // The splash is hidden and its timer stopped at the first activation.
    void setSplash(TFormInicial *splash);
    void setLauncher(Launcher launcher) { m_launch = std::move(launcher); }

    const ConfigIni &config() const { return m_config; }
    QTimer *timer1() const { return m_timer1; }
    QTimer *timerAviso() const;
    // The text of a status bar panel, 1 to 5.
    QString painel(int n) const;

    // Handlers, with their design names.
    void FormActivate();
    void Timer1Timer();
    void TimerAvisoTimer();
    void VerificaSuper();
    void Logoffde1Click();
    void abrir(const QString &janela);

Q_SIGNALS:
    void fechado();

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void criarBarraStatus();
    void abrirTabelas();
    void aplicarLogin(const QString &nome, const QString &login);
    // What choosing a button or menu entry does.
    void executar(const ShellEntry &entrada);
    void perguntarSair();
    void calculadora();
    void atualizar();
    void abrirSemTema(const QString &janela);
    void abrirFechandoTabelas(const QString &janela);

    AppContext &m_ctx;
    WindowRegistry &m_janelas;
    TFLogin &m_login;
    std::unique_ptr<Ui::TFormMenu> m_ui;
    QPointer<TFormInicial> m_splash;
    Launcher m_launch;
    ConfigIni m_config;
    bool m_ativado = false;

    std::unique_ptr<ShellMenu> m_menu;
    PainelAviso *m_aviso = nullptr;
    PainelPermissao *m_permissao = nullptr;
    PainelLogo *m_logo = nullptr;
    QTimer *m_timer1 = nullptr;
    QLabel *m_painel[5] = {};
};

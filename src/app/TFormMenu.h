#pragma once

#include "ConfigIni.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>

struct AppContext;
class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QTableView;
class TableModel;
class QTimer;
class QToolButton;
class Table;
class TFLogin;
class TFormInicial;
class WindowRegistry;

// The main window: button bar, menus, clock, due-date reminders, background picture and the
// permission panel. Every other window is opened through the WindowRegistry.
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
    QTimer *timerAviso() const { return m_timerAviso; }
    // The text of a status bar panel, 1 to 5.
    QString painel(int n) const;

    // Handlers, with their design names.
    void FormActivate();
    void Timer1Timer();
    void TimerAvisoTimer();
    void VerificaSuper();
    void VerificaPermissao();
    void Logoffde1Click();
    void Button2Click();          // "Alterar Logo Tela Inicial..."
    void SpeedButton10Click();    // "Salvar e Fechar ..."
    void BtnSalvarTestarClick();  // "Salvar / Testar"
    void BtnSairPermissaoClick(); // "Sair" of the permission panel
    void abrir(const QString &janela);

Q_SIGNALS:
    void fechado();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void criarBotoes();
    void criarMenus();
    void criarAreaTrabalho();
    void criarPainelAviso();
    void criarPainelPermissao();
    void criarPainelLogo();
    void criarBarraStatus();

    void abrirTabelas();
    void aplicarLogin(const QString &nome, const QString &login);
    void Aviso_hoje();
    void Aviso_vencidas();
    void totalizar_vencidas();
    void totalizar_hoje();
    void alerta_vecidas();
    void alerta_hoje();
    void preencherGradeAviso();
    void carregarFundo();
    void mostrarImagem(const QImage &image);
    // Shows a picture file, or the loader's error in the standard error box.
    void mostrarArquivo(const QString &caminho);
    void mostrarPainelPermissao();
    void perguntarSair();
    void calculadora();
    void atualizar();
    void backup();
    void logoMarca();
    void mostrarPainelLogo();

    QWidget *controle(const QString &name) const;
    void setMostrado(const QString &control, bool on);
    void setHabilitado(const QString &control, bool on);

    AppContext &m_ctx;
    WindowRegistry &m_janelas;
    TFLogin &m_login;
    QPointer<TFormInicial> m_splash;
    Launcher m_launch;
    ConfigIni m_config;
    bool m_ativado = false;

    QString m_dataInicio, m_dataFim, m_dataVencidas;

    std::unique_ptr<Table> m_tapagarAviso; // Tapagar_aviso
    std::unique_ptr<Table> m_taviso2;      // Taviso2
    std::unique_ptr<Table> m_dadosImagen;  // Dados_Imagen
    std::unique_ptr<Table> m_tbCheckBox;   // Tb_CheckBox

    QTimer *m_timer1 = nullptr;
    QTimer *m_timerAviso = nullptr;
    QLabel *m_painel[5] = {};
    QWidget *m_areaTrabalho = nullptr;
    QLabel *m_image1 = nullptr;

    QFrame *m_paviso = nullptr;
    QLabel *m_ldataDia = nullptr;
    QTableView *m_grade = nullptr;
    TableModel *m_modeloAviso = nullptr;
    QLabel *m_ltotalAviso = nullptr;
    QLabel *m_ltotalAviso2 = nullptr;
    QLabel *m_lfechando = nullptr;
    QProgressBar *m_progress = nullptr;
    QPushButton *m_btnCancelarAviso = nullptr;

    QFrame *m_panPermissao = nullptr;
    QHash<QString, QCheckBox *> m_checks;

    QFrame *m_panel5 = nullptr;
    QLineEdit *m_dbEditLogo = nullptr;

    QAction *m_logoff = nullptr;
};

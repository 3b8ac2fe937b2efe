// Renders the shell's windows to PNG files, to look at them on a real X server:
//   xvfb-run -s "-screen 0 1366x768x24" shell_screenshots /tmp/telas
#include "AppContext.h"
#include "Formats.h"
#include "Passwords.h"
#include "Permissions.h"
#include "Shell.h"
#include "TFAlteraSenha.h"
#include "TFLogin.h"
#include "TFUsuarios.h"
#include "TFormInicial.h"
#include "TFormMenu.h"
#include "TempStore.h"
#include "Theme.h"
#include "WindowRegistry.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace
{

class PrintedDialogs : public Dialogs
{
public:
    void message(const QString &t, const QString &, Kind, QWidget *) override { say(t); }
    void showError(const QString &t, QWidget *) override { say(t); }
    bool question(const QString &t, const QString &, QWidget *) override { return say(t), false; }
    bool prompt(const QString &, const QString &, QString &, bool, QWidget *) override
    {
        return false;
    }
    QString openFile(const QString &, const QString &, const QString &, QWidget *) override
    {
        return {};
    }
    QString saveFile(const QString &, const QString &, const QString &, QWidget *) override
    {
        return {};
    }

private:
    static void say(const QString &t) { std::printf("caixa: %s\n", qPrintable(t)); }
};

// Ten rounds of event processing with 20 ms waits, about 200 ms in all, let layouts, timers and
// deferred shows finish before a grab.
void settle()
{
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(20);
    }
}

// Writes <dir>/<name>.png and prints its path, so the run lists each file it produced.
void save(QWidget *w, const QString &dir, const QString &name)
{
    settle();
    const QString file = QDir(dir).filePath(name + ".png");
    w->grab().save(file);
    std::printf("%s\n", qPrintable(file));
}

void logar(TFLogin &login, const QString &nome, const QString &senha)
{
    // Queued 50 ms ahead so the keys land after the caller's next step has shown the login window.
    // The name and password are copied; the login is held by reference and must outlive the timer.
    QTimer::singleShot(50, [&login, nome, senha] {
        QTest::keyClicks(login.findChild<QLineEdit *>("ValorNome"), nome);
        QTest::keyClicks(login.findChild<QLineEdit *>("ValorSenha"), senha);
        QTest::mouseClick(login.findChild<QPushButton *>("Button1"), Qt::LeftButton);
    });
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QGuiApplication::setApplicationDisplayName(Shell::titulo());
    Theme::install();
    Formats::installBrazilianLocale();
    // The first argument is the output folder, /tmp when absent; mkpath also creates missing
    // parents.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp");
    QDir().mkpath(out);
    // The available area of the primary screen; with no panels, a 1366x768 screen gives the suffix
    // "_1366x768", which keeps shots of different sizes apart.
    const QRect tela = QGuiApplication::primaryScreen()->availableGeometry();
    const QString sufixo = QStringLiteral("_%1x%2").arg(tela.width()).arg(tela.height());

    TempStore store;
    PrintedDialogs dialogs;
    // A fixed clock makes dates and due-date reminders identical between runs.
    FixedClock clock(QDateTime(QDate(2026, 12, 16), QTime(9, 41, 7)));
    Session session;
    QTemporaryDir programa;
    AppContext ctx{store.db(), dialogs, clock, session, programa.path(), nullptr};
    store.insert("USUARIOS.DB", {{"LOGIN", "SUP"},
                                 {"NOME", "SUPERVISOR"},
                                 {"STATUS", "S"},
                                 {"SENHA", Passwords::hash("sup")}});
    store.insert("USUARIOS.DB", {{"LOGIN", "ANA"},
                                 {"NOME", "ANA PAULA"},
                                 {"STATUS", "S"},
                                 {"SENHA", Passwords::hash("ana")}});
    // Each row gives a day offset from today: three payables fall due today and one is two days
    // overdue, which fills the reminder panel.
    const QList<QVariantList> contas = {{"ENERGIA", "COELBA", 0, 312.47},
                                        {"ALUGUEL", "IMOBILIARIA CENTRO LTDA", 0, 2500.0},
                                        {"FORNECEDOR", "DISTRIBUIDORA NORDESTE", 0, 1289.9},
                                        {"INTERNET", "PROVEDOR NET", -2, 99.9}};
    int codigo = 1;
    for (const QVariantList &c : contas)
        store.insert("tbpagar.DB", {{"Codigo", codigo++},
                                    {"Fantasia", c[0]},
                                    {"Nome", c[1]},
                                    {"DataVencimento", clock.today().addDays(c[2].toInt())},
                                    {"Valordocumento", c[3]}});

    TFormInicial splash(ctx);
    splash.show();
    save(&splash, out, "splash" + sufixo);
    splash.hide();

    WindowRegistry registry;
    Shell::registerShellWindows(registry);
    TFLogin login(ctx);
    login.show();
    QTest::keyClicks(login.findChild<QLineEdit *>("ValorNome"), "sup");
    QTest::keyClicks(login.findChild<QLineEdit *>("ValorSenha"), "sup");
    save(&login, out, "login" + sufixo);
    login.hide();

    // The menu reuses this login window for each log-in, so it must stay alive as long as the
    // menu.
    TFormMenu menu(ctx, registry, login);
    menu.setGeometry(tela);
    logar(login, "sup", "sup");
    menu.FormActivate();
    menu.show();
    // Set again after show, since showing the window can change its geometry.
    menu.setGeometry(tela);
    save(&menu, out, "menu_lembrete" + sufixo);
    // Printed to compare with the screen width in the suffix.
    std::printf("largura mínima da janela principal: %d\n", menu.minimumSizeHint().width());

    // Each panel is closed before the next one opens, so every shot shows exactly one extra panel.
    menu.findChild<QPushButton *>("BtnFecharLembrete")->click();
    menu.findChild<QAction *>("PermissaodeAcesso1")->trigger();
    save(&menu, out, "menu_permissoes" + sufixo);
    menu.findChild<QPushButton *>("BtnSairPermissao")->click();
    menu.findChild<QAction *>("LogoTelaInicial1")->trigger();
    save(&menu, out, "menu_logo" + sufixo);
    menu.findChild<QPushButton *>("SpeedButton10")->click();
    save(&menu, out, "menu" + sufixo);

    // One permission row: the fields 01, 02, 11, 14 and 15 are "False" and every other field is
    // "True". It is stored before the second user's log-off and log-in, so that session opens with
    // the restricted menu.
    QVariantMap negadas;
    for (const auto &e : Permissions::entries())
        negadas.insert(e.field, QStringList{"01", "02", "11", "14", "15"}.contains(e.field)
                                    ? "False"
                                    : "True");
    store.insert("Checkbox.db", negadas);
    logar(login, "ana", "ana");
    menu.findChild<QAction *>("Logoffde1")->trigger();
    save(&menu, out, "menu_secundario" + sufixo);

    // Both windows take the menu as parent, as they would when opened from it.
    TFUsuarios usuarios(ctx, &menu);
    usuarios.show();
    save(&usuarios, out, "usuarios" + sufixo);
    usuarios.close();
    TFAlteraSenha senha(ctx, &menu);
    senha.show();
    save(&senha, out, "senha" + sufixo);
    return 0;
}

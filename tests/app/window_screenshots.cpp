// Renders every window and panel to PNG files, on an offscreen screen of the size asked for,
// and tells what does not fit it:
//   window_screenshots /tmp/telas 1366x768
#include "AppContext.h"
#include "FeatureWindows.h"
#include "Formats.h"
#include "ScriptedDialogs.h"
#include "Session.h"
#include "Shell.h"
#include "Telas.h"
#include "TempStore.h"
#include "Theme.h"
#include "WindowRegistry.h"
#ifdef QUILON_HAVE_SETTINGS
#include "BrowserView.h"
#endif

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdio>

int main(int argc, char **argv)
{
    // Both arguments are optional: the folder defaults to /tmp/telas and the size to 1366x768,
    // which is split at the x into width and height.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/telas");
    const QStringList medida =
        QString::fromLatin1(argc > 2 ? argv[2] : "1366x768").split(QLatin1Char('x'));
    QTemporaryDir programa;
    // A size that does not split into exactly two parts skips the offscreen setup, and the
    // application's own screen is used instead; both setup calls run before QApplication is built.
    if (medida.size() == 2)
        Telas::telaOffscreen(QSize(medida[0].toInt(), medida[1].toInt()), programa.path());
#ifdef QUILON_HAVE_SETTINGS
    EmbeddedBrowser::prepareProcess();
#endif
    QApplication app(argc, argv);
    Theme::install();
    Formats::installBrazilianLocale();
    QDir().mkpath(out);
    // The screen's available area names the files and is the area each window is checked against.
    const QRect tela = QGuiApplication::primaryScreen()->availableGeometry();
    const QString sufixo = QStringLiteral("_%1x%2").arg(tela.width()).arg(tela.height());

    TempStore store;
    ScriptedDialogs dialogs;
    // A fixed clock makes the dates shown on the windows the same on every run, and the store is
    // filled relative to its day.
    FixedClock clock(QDateTime(QDate(2026, 12, 16), QTime(9, 41, 7)));
    Session session;
    QSettings settings(QDir(programa.path()).filePath(QStringLiteral("quilon.ini")),
                       QSettings::IniFormat);
    AppContext ctx{store.db(), dialogs, clock, session, programa.path(), &settings};
    Telas::povoa(store, clock.today());

    WindowRegistry registry;
    Shell::registerShellWindows(registry);
    featureHooks().registerWindows(registry);
    registry.createStartupWindows(ctx);

    int n = 0;
    const QStringList semJanela =
        Telas::percorre(registry, ctx, dialogs, [&](const QString &nome, QWidget *janela) {
            QString arquivo = nome;
            // Each run of characters outside ASCII letters, digits and the À–ú range becomes one
            // underscore. With the counter padded to two digits and the size suffix, a window
            // named "Contas a Pagar / Busca" that comes third is saved as
            // 03_Contas_a_Pagar_Busca_1366x768.png.
            arquivo.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9À-ú]+")),
                            QStringLiteral("_"));
            arquivo = QStringLiteral("%1_%2%3.png")
                          .arg(++n, 2, 10, QLatin1Char('0'))
                          .arg(arquivo, sufixo);
            janela->grab().save(QDir(out).filePath(arquivo));
            std::printf("%s\n", qPrintable(arquivo));
            // Each problem foraDaTela reports for the window is printed, indented, under its file
            // name.
            for (const QString &e : Telas::foraDaTela(janela, tela))
                std::printf("    %s\n", qPrintable(e));
        });
    // The names percorre visited without getting a window are printed last.
    for (const QString &a : semJanela)
        std::printf("sem janela: %s\n", qPrintable(a));
    registry.destroyStartupWindows();
    return 0;
}

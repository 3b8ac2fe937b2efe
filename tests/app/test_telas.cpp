// Every window, with every panel it shows, fits a 1366×768 screen: frame, buttons and grids.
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
#include "EnderecosWeb.h"
#endif

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

class TestTelas : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        Theme::install();
        Formats::installBrazilianLocale();
    }
    void todasCabemEm1366x768();
};

void TestTelas::todasCabemEm1366x768()
{
    // The offscreen screen set up in main must really be 1366×768 at the origin, since this
    // rectangle is what foraDaTela measures every window against.
    const QRect tela = QGuiApplication::primaryScreen()->availableGeometry();
    QCOMPARE(tela, QRect(0, 0, 1366, 768));

    // The temporary directory is both the program path in ctx and the home of the ini file. It is
    // removed when the function returns.
    QTemporaryDir programa;
    TempStore store;
    ScriptedDialogs dialogs;
    // A fixed clock makes the dates windows show and the data povoa seeds the same on every run.
    FixedClock clock(QDateTime(QDate(2026, 12, 16), QTime(9, 41, 7)));
    Session session;
    // The settings live in the temporary directory, so the test never touches the real user
    // settings.
    QSettings settings(QDir(programa.path()).filePath(QStringLiteral("quilon.ini")),
                       QSettings::IniFormat);
    // ctx is built from the locals above. They are declared before registry, so they are destroyed
    // after it.
    AppContext ctx{store.db(), dialogs, clock, session, programa.path(), &settings};
    // The store is filled, dated from the clock's today, before any window is created.
    Telas::povoa(store, clock.today());
#ifdef QUILON_HAVE_SETTINGS
    // The maps and tracking pages from a port of this machine where nothing answers: the
    // browser shows its error page, with no outside network.
    settings.setValue(QLatin1String(EnderecosWeb::kChaveMapas), QStringLiteral("127.0.0.1:9"));
    settings.setValue(QLatin1String(EnderecosWeb::kChaveRastreamento),
                      QStringLiteral("127.0.0.1:9"));
#endif
    // Shell windows are registered first, then the feature windows. createStartupWindows then
    // builds the startup windows with ctx.
    WindowRegistry registry;
    Shell::registerShellWindows(registry);
    featureHooks().registerWindows(registry);
    registry.createStartupWindows(ctx);

    // The states that bring up a panel, and the panels the operator then sees.
    const QList<QPair<QString, QStringList>> paineis{
        {QStringLiteral("TFormMenu) / lembrete"), {QStringLiteral("Paviso")}},
        {QStringLiteral("TFormMenu) / permissões"), {QStringLiteral("Pan_premissao")}},
        {QStringLiteral("TFormMenu) / logo"), {QStringLiteral("Panel5")}},
        {QStringLiteral("TFormControle) / entrega (F4)"), {QStringLiteral("PanelEndereco")}},
        {QStringLiteral("TFormControle) / entrega e localizar"),
         {QStringLiteral("PanelEndereco"), QStringLiteral("PanelLocalizar")}},
        {QStringLiteral("TFormControle) / localizar"), {QStringLiteral("PanelLocalizar")}},
        {QStringLiteral("TFormControle) / número inicial"), {QStringLiteral("PanelNumeroInicial")}},
        {QStringLiteral("TFormControle) / senha do preço"), {QStringLiteral("PanelSenhaPreco")}},
        {QStringLiteral("TFormControle) / edição de preço"), {QStringLiteral("PanelEdicaoPreco")}},
        {QStringLiteral("TFormControle) / quatro painéis"),
         {QStringLiteral("PanelEndereco"), QStringLiteral("PanelLocalizar"),
          QStringLiteral("PanelNumeroInicial"), QStringLiteral("PanelSenhaPreco")}},
        {QStringLiteral("TFormControle) / entrega e pagamento (F6)"),
         {QStringLiteral("PanelEndereco"), QStringLiteral("P_Recebimento")}},
        {QStringLiteral("TFormControle) / pagamento (F6)"), {QStringLiteral("P_Recebimento")}},
        {QStringLiteral("TFormControle) / valor recebido"), {QStringLiteral("Preceber")}},
        {QStringLiteral("TFormControle) / valor recebido e entrega"),
         {QStringLiteral("Preceber"), QStringLiteral("PanelEndereco")}},
        {QStringLiteral("TFormControle) / senha do supervisor"), {QStringLiteral("PanelSenha")}},
        {QStringLiteral("TForm1) / busca por quem pagou"), {QStringLiteral("DBGrid1")}},
        {QStringLiteral("TFormEntrada) / localizar produto"), {QStringLiteral("PLocalizar")}},
        {QStringLiteral("TForm_Pesquisa) / imprimir do vendedor"),
         {QStringLiteral("BtnImprimirVendedor")}},
        {QStringLiteral("TF_GoMaps) / mapa"), {QStringLiteral("Navegador")}},
        {QStringLiteral("TFormRastrear) / rastreamento"), {QStringLiteral("Navegador")}},
        {QStringLiteral("TFMigrar) / resumo da cópia"), {QStringLiteral("ListaResumo")}},
    };

    // Failures are collected as text, so one run reports every window and panel at fault instead
    // of stopping at the first.
    QStringList erros;
    // Every name the callback sees is recorded, so after the walk each state in paineis can be
    // proven reached.
    QStringList vistas;
    const QStringList semJanela =
        Telas::percorre(registry, ctx, dialogs, [&](const QString &nome, QWidget *janela) {
            // The list percorre returns must end up empty; its entries become the failure message
            // below.
            vistas << nome;
            for (const auto &[estado, nomes] : paineis) {
                // Matching is by suffix, with the class and ") / " in each label. So a name ending
                // "TFormControle) / entrega e localizar" does not match the label "TFormControle)
                // / localizar", and checks only its own two panels.
                if (!nome.endsWith(estado))
                    continue;
                for (const QString &painel : nomes) {
                    // findChild searches the whole tree by object name. A missing panel and a
                    // hidden one are both errors.
                    auto *w = janela->findChild<QWidget *>(painel);
                    if (!w || !w->isVisible())
                        erros << nome + QStringLiteral(": o painel ") + painel +
                                     QStringLiteral(" não está à vista");
                }
            }
            // foraDaTela yields one message per problem found against the screen rectangle. Each
            // message is prefixed with the window name.
            for (const QString &e : Telas::foraDaTela(janela, tela))
                erros << nome + QStringLiteral(": ") + e;
        });
    // Windows are destroyed before the checks, because a failing QVERIFY2 returns from the
    // function and would skip this line.
    registry.destroyStartupWindows();
    // Each failure is printed on its own line, since the QVERIFY2 message below carries only the
    // count.
    for (const QString &e : erros)
        qWarning("%s", qPrintable(e));
    QVERIFY2(erros.isEmpty(), qPrintable(QString::number(erros.size()) + " falhas"));
    QVERIFY2(semJanela.isEmpty(), qPrintable(semJanela.join(", ")));
    // Each state label must have been seen at least once. Otherwise a state no longer reached
    // would pass with none of its panels checked.
    for (const auto &[estado, nomes] : paineis)
        QVERIFY2(std::any_of(vistas.begin(), vistas.end(),
                             [&](const QString &v) { return v.endsWith(estado); }),
                 qPrintable(estado));
}

int main(int argc, char **argv)
{
    // The screen the windows must fit, before the application picks its platform.
    QTemporaryDir pasta;
    // pasta is declared before app, so it outlives the application that uses its path.
    Telas::telaOffscreen(QSize(1366, 768), pasta.path());
#ifdef QUILON_HAVE_SETTINGS
    // Called before QApplication is constructed, like the screen setup above.
    EmbeddedBrowser::prepareProcess();
#endif
    QApplication app(argc, argv);
    TestTelas t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_telas.moc"

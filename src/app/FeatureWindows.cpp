/*
 * Builds the shell's hooks for whichever feature folders were compiled in. Each register function
 * adds window keys to the registry. A key maps either to a handler that builds a window and runs
 * it modally, or to a startup window. Without its macro, a register function leaves the registry
 * untouched. The command-line hook tries the import command first and otherwise hands the
 * arguments to the backup command. The tidy-up hook clears archive leftovers in the data folder.
 */
#include "FeatureWindows.h"

#include "AppContext.h"
#include "ProgramFiles.h"
#include "ShellActions.h"
#include "WindowRegistry.h"

#include <QTextStream>

#ifdef QUILON_HAVE_STOCK
#include "TFGeraCodigoBarra.h"
#include "TFRelatoriosRidovid.h"
#include "TFReposicao.h"
#include "TFormEntrada.h"
#endif
#ifdef QUILON_HAVE_PEOPLE
#include "PeopleWindows.h"
#endif
#ifdef QUILON_HAVE_SALES
#include "SalesWindows.h"
#include "TF_ajudaos.h"
#include "TFormConfig.h"
#endif
#ifdef QUILON_HAVE_FINANCE
#include "FinanceWindows.h"
#endif
#ifdef QUILON_HAVE_SETTINGS
#include "SettingsWindows.h"
#endif
#ifdef QUILON_HAVE_BACKUP
#include "BackupCommand.h"
#include "DatabaseArchive.h"
#include "TFBackup.h"
#include "TFMigrar.h"
#endif
#ifdef QUILON_HAVE_IMPORT
#include "ImportarCommand.h"
#include "TFImportar.h"
#include <QCoreApplication>
#endif

namespace
{

void registerStock(WindowRegistry &r)
{
#ifdef QUILON_HAVE_STOCK
    // The EAN-13 window lives for the whole run, keeping its last entries.
    r.addStartupWindow(10, QStringLiteral("TFGeraCodigoBarra"),
                       [](AppContext &ctx) { return new TFGeraCodigoBarra(ctx); });
    // The handler captures the registry by reference and looks the window up only when run, so the
    // registry must outlive it; each run shows the same startup instance rather than a new one.
    r.add(QLatin1String(Janela::GeraCodigoBarra), [&r](AppContext &, QWidget *) {
        runModal(r.startupWindow(QStringLiteral("TFGeraCodigoBarra")));
    });
    // One handler serves two keys, so the product register and the product reports open the same
    // form; exec runs only when abrirCadastro reports success.
    auto cadastro = [](AppContext &ctx, QWidget *parent) {
        TFormEntrada w(ctx, parent);
        if (w.abrirCadastro())
            w.exec();
    };
    r.add(QLatin1String(Janela::CadastroProduto), cadastro);
    r.add(QLatin1String(Janela::RelatoriosProdutos), cadastro);
    // Same form as the register, entered through abrirAlterarPreco instead.
    r.add(QLatin1String(Janela::AlterarPreco), [](AppContext &ctx, QWidget *parent) {
        TFormEntrada w(ctx, parent);
        if (w.abrirAlterarPreco())
            w.exec();
    });
    // No exec here: relatorioRidovid is called on a stack window that is never run modally and is
    // destroyed when the lambda returns.
    r.add(QLatin1String(Janela::RelatorioRidovid), [](AppContext &ctx, QWidget *parent) {
        TFormEntrada w(ctx, parent);
        w.relatorioRidovid();
    });
    // TFReposicao has two pages; the key picks which page abrir opens, and a false return skips
    // showing it.
    r.add(QLatin1String(Janela::Reposicao), [](AppContext &ctx, QWidget *parent) {
        TFReposicao w(ctx, parent);
        if (w.abrir(TFReposicao::PaginaReposicao))
            w.exec();
    });
    r.add(QLatin1String(Janela::Fornecedor), [](AppContext &ctx, QWidget *parent) {
        TFReposicao w(ctx, parent);
        if (w.abrir(TFReposicao::PaginaFornecedor))
            w.exec();
    });
    r.add(QLatin1String(Janela::RelatoriosZoziru), [](AppContext &ctx, QWidget *parent) {
        TFRelatoriosRidovid w(ctx, parent);
        w.exec();
    });
#else
    Q_UNUSED(r);
#endif
}

void registerPeople(WindowRegistry &r)
{
#ifdef QUILON_HAVE_PEOPLE
    r.add(QLatin1String(Janela::CadastroCliente), &PeopleWindows::abrirCadastroCliente);
    r.add(QLatin1String(Janela::Vendedores), &PeopleWindows::abrirVendedores);
    r.add(QLatin1String(Janela::RelatorioComissao), &PeopleWindows::abrirRelatorioComissao);
    r.add(QLatin1String(Janela::PesquisaGeral), &PeopleWindows::abrirPesquisaGeral);
#else
    Q_UNUSED(r);
#endif
}

void registerSales(WindowRegistry &r)
{
#ifdef QUILON_HAVE_SALES
    // The help window's start-up instance only runs its creation; it is made anew when shown.
    r.addStartupWindow(4, QStringLiteral("TF_ajudaos"),
                       [](AppContext &) { return new TF_ajudaos; });
#ifdef QUILON_HAVE_PEOPLE
    // With the people folder present, the sales-order handler is built from the customer windows
    // PeopleWindows supplies; without it the plain handler is registered.
    r.add(QLatin1String(Janela::PedidoVenda),
          SalesWindows::pedidoVenda(PeopleWindows::janelasDeCliente()));
#else
    r.add(QLatin1String(Janela::PedidoVenda), &SalesWindows::abrirPedidoVenda);
#endif
    // Like the help window, its start-up instance only reads CONFIG.INI.
    r.addStartupWindow(11, QStringLiteral("TFormConfig"),
                       [](AppContext &ctx) { return new TFormConfig(ctx); });
    r.add(QLatin1String(Janela::ImpressoraNaoFiscal), &SalesWindows::abrirImpressoraNaoFiscal);
#else
    Q_UNUSED(r);
#endif
}

void registerBackup(WindowRegistry &r)
{
#ifdef QUILON_HAVE_BACKUP
    r.add(QLatin1String(Janela::BackUp), [](AppContext &ctx, QWidget *parent) {
        TFBackup w(ctx, parent);
        w.exec();
    });
    r.add(QLatin1String(Janela::MigrarBanco), [](AppContext &ctx, QWidget *parent) {
        TFMigrar w(ctx, parent);
        w.exec();
    });
#else
    Q_UNUSED(r);
#endif
}

void registerImport(WindowRegistry &r)
{
#ifdef QUILON_HAVE_IMPORT
    r.add(QLatin1String(Janela::ImportarDados), [](AppContext &ctx, QWidget *parent) {
        TFImportar w(ctx, parent);
        w.exec();
    });
#else
    Q_UNUSED(r);
#endif
}

void registerFinanceSettings(WindowRegistry &r)
{
#ifdef QUILON_HAVE_FINANCE
    r.add(QLatin1String(Janela::EmitirRecibo), &FinanceWindows::abrirEmitirRecibo);
    r.add(QLatin1String(Janela::EmitirNP), &FinanceWindows::abrirEmitirNP);
    r.add(QLatin1String(Janela::ContasReceber), &FinanceWindows::abrirContasReceber);
    r.add(QLatin1String(Janela::ContasPagar), &FinanceWindows::abrirContasPagar);
    r.add(QLatin1String(Janela::FluxoCaixa), &FinanceWindows::abrirFluxoCaixa);
#endif
#ifdef QUILON_HAVE_SETTINGS
    r.add(QLatin1String(Janela::DadosEmpresa), &SettingsWindows::abrirDadosEmpresa);
    r.add(QLatin1String(Janela::Empresa), &SettingsWindows::abrirEmpresa);
    r.add(QLatin1String(Janela::LogoMarca), &SettingsWindows::abrirLogoMarca);
    r.add(QLatin1String(Janela::MapsGoogle), &SettingsWindows::abrirMapsGoogle);
    r.add(QLatin1String(Janela::CorreiosEncomenda), &SettingsWindows::abrirCorreiosEncomenda);
#endif
    // Q_UNUSED sits outside both blocks because either or both may be compiled out, leaving r
    // unreferenced.
    Q_UNUSED(r);
}

} // namespace

ShellHooks featureHooks()
{
    ShellHooks hooks;
    hooks.registerWindows = [](WindowRegistry &registry) {
        registerPeople(registry);
        registerSales(registry);
        registerStock(registry);
        registerBackup(registry);
        registerFinanceSettings(registry);
        registerImport(registry);
    };
#if defined(QUILON_HAVE_BACKUP) || defined(QUILON_HAVE_IMPORT)
    // Import is recognised first and reads from standard input; any other arguments go to the
    // backup command, and without the backup folder they end with exit value 2.
    hooks.commandLine = [](const QStringList &args, const DatabaseOptions &store) {
        QTextStream err(stderr);
#ifdef QUILON_HAVE_IMPORT
        if (ImportarCommand::isCommand(args)) {
            QTextStream in(stdin);
            return ImportarCommand::run(args, store, in, err, ProgramFiles::folder());
        }
#endif
#ifdef QUILON_HAVE_BACKUP
        return BackupCommand::run(args, store, err, ProgramFiles::folder());
#else
        return 2;
#endif
    };
#endif
#ifdef QUILON_HAVE_BACKUP
    // Only built with the backup folder; removes what DatabaseArchive leaves behind in the store's
    // data folder.
    hooks.tidyUp = [](const DatabaseOptions &store) {
        DatabaseArchive::removeLeftovers(store.dataFolder);
    };
#endif
    return hooks;
}

#pragma once

// Names under which the main window opens the other windows (WindowRegistry). Each button and
// menu entry of the main window calls one of them; the folder that owns a window registers an
// opener under its name.
namespace Janela
{

// Button bar
inline constexpr char Vendedores[] = "Vendedores";           // TForm_Tecnicos
inline constexpr char CadastroCliente[] = "CadastroCliente"; // TFormCadastro
inline constexpr char PedidoVenda[] = "PedidoVenda";         // TFormControle
inline constexpr char PesquisaGeral[] = "PesquisaGeral";     // TForm_Pesquisa
inline constexpr char EmitirRecibo[] = "EmitirRecibo";       // TForm1, receipt page
inline constexpr char EmitirNP[] = "EmitirNP";               // TForm1, promissory note page
inline constexpr char ContasPagar[] = "ContasPagar";         // Tfpagar
inline constexpr char ContasReceber[] = "ContasReceber";     // Tfreceber
inline constexpr char FluxoCaixa[] = "FluxoCaixa";           // TFFluxo
inline constexpr char GeraCodigoBarra[] = "GeraCodigoBarra"; // TFGeraCodigoBarra

// Menus
inline constexpr char RelatoriosProdutos[] = "RelatoriosProdutos";   // TFormEntrada as created
inline constexpr char RelatoriosZoziru[] = "RelatoriosZoziru";       // TFRelatoriosRidovid
inline constexpr char RelatorioRidovid[] = "RelatorioRidovid";       // TFormEntrada stock report
inline constexpr char RelatorioComissao[] = "RelatorioComissao";     // TFCalculoComissao
inline constexpr char AlterarPreco[] = "AlterarPreco";               // TFormEntrada after Localizar
inline constexpr char ControleUsuarios[] = "ControleUsuarios";       // TFUsuarios
inline constexpr char AlterarSenha[] = "AlterarSenha";               // TFAlteraSenha
inline constexpr char CadastroProduto[] = "CadastroProduto";         // TFormEntrada
inline constexpr char Reposicao[] = "Reposicao";                     // TFReposicao, first page
inline constexpr char Fornecedor[] = "Fornecedor";                   // TFReposicao, suppliers page
inline constexpr char BackUp[] = "BackUp";                           // TFBackup
inline constexpr char ImportarDados[] = "ImportarDados";             // TFImportar
inline constexpr char MigrarBanco[] = "MigrarBanco";                 // TFMigrar
inline constexpr char DadosEmpresa[] = "DadosEmpresa";               // TF_Empresa
inline constexpr char Empresa[] = "Empresa";                         // TF_Empresa with logo.db
inline constexpr char LogoMarca[] = "LogoMarca";                     // TF_LogoEmpresa
inline constexpr char ImpressoraNaoFiscal[] = "ImpressoraNaoFiscal"; // TFormConfig
inline constexpr char MapsGoogle[] = "MapsGoogle";                   // TF_GoMaps
inline constexpr char CorreiosEncomenda[] = "CorreiosEncomenda";     // TFormRastrear

} // namespace Janela

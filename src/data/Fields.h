/*
 * Declares, for each stored table, a namespace of QString constants that hold its field names, all
 * grouped under Fields. Each constant is an inline const QString built with QStringLiteral, so
 * every name has a single instance shared by all translation units and its text is fixed when the
 * program is built. The header holds only data and checks nothing itself. The namespace name, with
 * its exact case, is part of every use, as in Fields::TbProduto::Qtd.
 */
#pragma once

#include <QString>

// The stored field names, one constant per field and per table, so windows name fields
// through the compiler instead of repeating literals. Constants carry the field name with
// accents, spaces and signs left out ("Nº Controle" is tbControle::NControle); the value is
// the name exactly as stored. Kept beside Schema.cpp: a field added there gets its constant
// here (tests/data check every table's constants against the schema).
//
// Names whose meaning differs from what they say:
//   tbControle: MODELO the progress of an order ("EM ABERTO" ... "FINALIZADO"), CARRO the
//   customer's district, Valor2 the discount, Pago the subtotal, Valor the total;
//   TbProduto: RidovidAtual the stock balance ("Ridovid" is the shop's word for stock);
//   "Zoziru" in window and report names means sales.
namespace Fields
{

namespace tbControle
{
// Every table namespace here except tb_mensagems, USUARIOS and Checkbox has a Chave constant. Each
// namespace is its own scope, so tbControle::Chave and tbItem::Chave are separate objects with
// equal text, and either can be used where the text is all that matters.
inline const QString Chave = QStringLiteral("Chave");
inline const QString Data = QStringLiteral("Data");
inline const QString Nome = QStringLiteral("Nome");
// tbControle stores Cic, Rg and Uf in mixed case, while tbCliente stores CIC, RG and UF in
// capitals. The constants keep each table's own spelling, so code that copies a customer into an
// order should take the source name from tbCliente and the target name from tbControle.
inline const QString Cic = QStringLiteral("Cic");
inline const QString Rg = QStringLiteral("Rg");
inline const QString Endereco = QStringLiteral("Endereco");
inline const QString Email = QStringLiteral("Email");
inline const QString Valor = QStringLiteral("Valor");
inline const QString Pago = QStringLiteral("Pago");
inline const QString Diferencia = QStringLiteral("Diferencia");
inline const QString Apelido = QStringLiteral("Apelido");
inline const QString Uf = QStringLiteral("Uf");
inline const QString Cidade = QStringLiteral("Cidade");
inline const QString CEP = QStringLiteral("CEP");
inline const QString Qualificado = QStringLiteral("Qualificado");
inline const QString Enviado = QStringLiteral("Enviado");
// The stored name has a space and "º". A bare word in filter text ends at a space, so there this
// field must be written in brackets or quotes, e.g. [Nº Controle] = 5.
inline const QString NoControle = QStringLiteral("Nº Controle");
// The stored name holds a space, so filter text needs it bracketed or quoted, as with NoControle.
inline const QString FEnvio = QStringLiteral("F Envio");
// The filter lexer accepts accented letters inside a bare word, so Negociação can be written
// without brackets in filter text. Only names with spaces or other signs need them.
inline const QString Negociacao = QStringLiteral("Negociação");
inline const QString MODELO = QStringLiteral("MODELO");
// CARRO, MODELO, ANO, PLACA and FABRICANTE also exist in tbCliente with the same text, so one
// literal would match in both tables. The constants stay separate so each use names its table.
inline const QString CARRO = QStringLiteral("CARRO");
inline const QString ANO = QStringLiteral("ANO");
inline const QString PLACA = QStringLiteral("PLACA");
inline const QString FABRICANTE = QStringLiteral("FABRICANTE");
inline const QString FONE = QStringLiteral("FONE");
inline const QString Status = QStringLiteral("Status");
inline const QString Valor2 = QStringLiteral("Valor2");
inline const QString Datevento = QStringLiteral("Datevento");
inline const QString Datadevolucao = QStringLiteral("Datadevolucao");
inline const QString Horadaentrega = QStringLiteral("Horadaentrega");
inline const QString Celular = QStringLiteral("Celular");
inline const QString Tecnico = QStringLiteral("Tecnico");
inline const QString Mensagem01 = QStringLiteral("Mensagem01");
inline const QString Codigo = QStringLiteral("Codigo");
// Payment method is stored as FormaDePagamento here but as FormaPagamento in tbreposicao. The two
// constants are not interchangeable.
inline const QString FormaDePagamento = QStringLiteral("FormaDePagamento");
} // namespace tbControle

namespace tbItem
{
// Every field name in tbItem is a plain word except Conteúdo, so all of them can appear bare in
// filter text.
inline const QString Chave = QStringLiteral("Chave");
inline const QString Curso = QStringLiteral("Curso");
inline const QString Inicio = QStringLiteral("Inicio");
inline const QString Termino = QStringLiteral("Termino");
inline const QString Valor = QStringLiteral("Valor");
// The stored name carries "ú". The constant drops the accent but the value keeps it, so a lookup
// must use the constant and not its identifier spelled out.
inline const QString Conteudo = QStringLiteral("Conteúdo");
inline const QString Link = QStringLiteral("Link");
inline const QString Punitario = QStringLiteral("Punitario");
inline const QString QTD = QStringLiteral("QTD");
inline const QString VrUnit = QStringLiteral("VrUnit");
inline const QString Total = QStringLiteral("Total");
inline const QString Data = QStringLiteral("Data");
// Produto, Referencia and Codigo appear with this same text in tbItem, TbProduto, tbCadastro and
// tbreposicao.
inline const QString Produto = QStringLiteral("Produto");
inline const QString Referencia = QStringLiteral("Referencia");
inline const QString Codigo = QStringLiteral("Codigo");
} // namespace tbItem

namespace TbProduto
{
// This namespace begins with a capital T, as TbAtendentes does, unlike the other tb tables.
inline const QString Chave = QStringLiteral("Chave");
inline const QString Data = QStringLiteral("Data");
// TbProduto stores Qtd in mixed case, while tbItem stores QTD in capitals, so the two quantity
// fields have different text.
inline const QString Qtd = QStringLiteral("Qtd");
inline const QString VrCompra = QStringLiteral("VrCompra");
inline const QString VrVenda = QStringLiteral("VrVenda");
inline const QString Produto = QStringLiteral("Produto");
inline const QString Referencia = QStringLiteral("Referencia");
inline const QString Modelo = QStringLiteral("Modelo");
inline const QString Modulo = QStringLiteral("Modulo");
inline const QString PorcetagemVenda = QStringLiteral("PorcetagemVenda");
inline const QString RidovidAtual = QStringLiteral("RidovidAtual");
inline const QString Codigo = QStringLiteral("Codigo");
} // namespace TbProduto

namespace tbCadastro
{
// All seven names in tbCadastro also occur in TbProduto with the same text. A row's shared fields
// can therefore be carried between the two by name alone.
inline const QString Chave = QStringLiteral("Chave");
inline const QString Data = QStringLiteral("Data");
inline const QString Produto = QStringLiteral("Produto");
inline const QString Referencia = QStringLiteral("Referencia");
inline const QString Modelo = QStringLiteral("Modelo");
inline const QString Modulo = QStringLiteral("Modulo");
inline const QString Codigo = QStringLiteral("Codigo");
} // namespace tbCadastro

namespace tbCliente
{
// tbCliente repeats many tbControle fields, among them Nome, Endereco, Email, Apelido, Cidade, CEP
// and Celular, with the same text. The case differs only for CIC, RG and UF, and the phone field
// is Fone here against FONE in tbControle.
inline const QString Chave = QStringLiteral("Chave");
inline const QString Data = QStringLiteral("Data");
inline const QString Codigo = QStringLiteral("Codigo");
inline const QString Nome = QStringLiteral("Nome");
inline const QString CIC = QStringLiteral("CIC");
inline const QString RG = QStringLiteral("RG");
inline const QString Fone = QStringLiteral("Fone");
inline const QString Endereco = QStringLiteral("Endereco");
inline const QString Email = QStringLiteral("Email");
inline const QString Obs = QStringLiteral("Obs");
inline const QString Apelido = QStringLiteral("Apelido");
inline const QString UF = QStringLiteral("UF");
inline const QString Cidade = QStringLiteral("Cidade");
inline const QString CEP = QStringLiteral("CEP");
inline const QString CARRO = QStringLiteral("CARRO");
inline const QString MODELO = QStringLiteral("MODELO");
inline const QString ANO = QStringLiteral("ANO");
inline const QString PLACA = QStringLiteral("PLACA");
inline const QString FABRICANTE = QStringLiteral("FABRICANTE");
// Msg is a plain stored name with no accents, so it can be used bare in filter text.
inline const QString Msg = QStringLiteral("Msg");
inline const QString Celular = QStringLiteral("Celular");
} // namespace tbCliente

namespace tbreceber
{
// The first thirty-three constants of tbreceber match tbpagar one for one, in order, name and
// text. Code working on either table can use the same strings for every field except ChavePedido,
// which only tbreceber has.
inline const QString Chave = QStringLiteral("Chave");
inline const QString DocParcela = QStringLiteral("DocParcela");
inline const QString Letra = QStringLiteral("Letra");
inline const QString Fantasia = QStringLiteral("Fantasia");
inline const QString Nome = QStringLiteral("Nome");
inline const QString Codigo = QStringLiteral("Codigo");
inline const QString DataEmissao = QStringLiteral("DataEmissao");
inline const QString DataVencimento = QStringLiteral("DataVencimento");
inline const QString DataPagamento = QStringLiteral("DataPagamento");
inline const QString NumeroPedido = QStringLiteral("NumeroPedido");
inline const QString Cartorio = QStringLiteral("Cartorio");
inline const QString Observacoes = QStringLiteral("Observacoes");
inline const QString ValorTitulo = QStringLiteral("ValorTitulo");
inline const QString Valordocumento = QStringLiteral("Valordocumento");
inline const QString CodBanco = QStringLiteral("CodBanco");
inline const QString CodAgencia = QStringLiteral("CodAgencia");
inline const QString NConta = QStringLiteral("NConta");
inline const QString NTituloBanco = QStringLiteral("NTituloBanco");
inline const QString Carteira = QStringLiteral("Carteira");
inline const QString Especie = QStringLiteral("Especie");
inline const QString Transacao = QStringLiteral("Transacao");
inline const QString Intrucao = QStringLiteral("Intrucao");
inline const QString PrazoProt = QStringLiteral("PrazoProt");
inline const QString NChequeTerceiro = QStringLiteral("NChequeTerceiro");
inline const QString DataChequeTerc = QStringLiteral("DataChequeTerc");
inline const QString CodBancoTerc = QStringLiteral("CodBancoTerc");
inline const QString NomeAgenciaTerc = QStringLiteral("NomeAgenciaTerc");
inline const QString Emitente = QStringLiteral("Emitente");
inline const QString CodAgenciaTerc = QStringLiteral("CodAgenciaTerc");
inline const QString NumeroContaTerc = QStringLiteral("NumeroContaTerc");
inline const QString ValorChequeTerc = QStringLiteral("ValorChequeTerc");
// Codfatura and Tipopgto are stored in this exact case in both tbreceber and tbpagar.
inline const QString Codfatura = QStringLiteral("Codfatura");
inline const QString Tipopgto = QStringLiteral("Tipopgto");
inline const QString ChavePedido = QStringLiteral("ChavePedido"); // the sale's order (Chave)
} // namespace tbreceber

namespace tbpagar
{
// Same field list as tbreceber, minus ChavePedido. A field added to one of the two is not added to
// the other by anything in this header.
inline const QString Chave = QStringLiteral("Chave");
inline const QString DocParcela = QStringLiteral("DocParcela");
inline const QString Letra = QStringLiteral("Letra");
inline const QString Fantasia = QStringLiteral("Fantasia");
inline const QString Nome = QStringLiteral("Nome");
inline const QString Codigo = QStringLiteral("Codigo");
inline const QString DataEmissao = QStringLiteral("DataEmissao");
inline const QString DataVencimento = QStringLiteral("DataVencimento");
inline const QString DataPagamento = QStringLiteral("DataPagamento");
inline const QString NumeroPedido = QStringLiteral("NumeroPedido");
inline const QString Cartorio = QStringLiteral("Cartorio");
inline const QString Observacoes = QStringLiteral("Observacoes");
inline const QString ValorTitulo = QStringLiteral("ValorTitulo");
inline const QString Valordocumento = QStringLiteral("Valordocumento");
inline const QString CodBanco = QStringLiteral("CodBanco");
inline const QString CodAgencia = QStringLiteral("CodAgencia");
inline const QString NConta = QStringLiteral("NConta");
inline const QString NTituloBanco = QStringLiteral("NTituloBanco");
inline const QString Carteira = QStringLiteral("Carteira");
inline const QString Especie = QStringLiteral("Especie");
inline const QString Transacao = QStringLiteral("Transacao");
inline const QString Intrucao = QStringLiteral("Intrucao");
inline const QString PrazoProt = QStringLiteral("PrazoProt");
inline const QString NChequeTerceiro = QStringLiteral("NChequeTerceiro");
inline const QString DataChequeTerc = QStringLiteral("DataChequeTerc");
inline const QString CodBancoTerc = QStringLiteral("CodBancoTerc");
inline const QString NomeAgenciaTerc = QStringLiteral("NomeAgenciaTerc");
inline const QString Emitente = QStringLiteral("Emitente");
inline const QString CodAgenciaTerc = QStringLiteral("CodAgenciaTerc");
inline const QString NumeroContaTerc = QStringLiteral("NumeroContaTerc");
inline const QString ValorChequeTerc = QStringLiteral("ValorChequeTerc");
inline const QString Codfatura = QStringLiteral("Codfatura");
inline const QString Tipopgto = QStringLiteral("Tipopgto");
} // namespace tbpagar

namespace tbreposicao
{
// Status also exists in tbControle, and Vazio through Vazio4 also exist in tbtecnicos, each with
// identical text.
inline const QString Chave = QStringLiteral("Chave");
inline const QString Data = QStringLiteral("Data");
inline const QString Codigo = QStringLiteral("Codigo");
inline const QString Produto = QStringLiteral("Produto");
inline const QString Referencia = QStringLiteral("Referencia");
inline const QString Fornecedor = QStringLiteral("Fornecedor");
inline const QString Qtd = QStringLiteral("Qtd");
inline const QString Preco = QStringLiteral("Preco");
inline const QString NotaFiscal = QStringLiteral("NotaFiscal");
inline const QString FormaPagamento = QStringLiteral("FormaPagamento");
inline const QString Status = QStringLiteral("Status");
// These names are kept as stored. The constants give no meaning to them beyond the name.
inline const QString Vazio = QStringLiteral("Vazio");
inline const QString Vazio2 = QStringLiteral("Vazio2");
inline const QString Vazio3 = QStringLiteral("Vazio3");
inline const QString Vazio4 = QStringLiteral("Vazio4");
inline const QString Toatl2 = QStringLiteral("Toatl2");
} // namespace tbreposicao

namespace tbfornecedor
{
// The underscore in CNPJ_CPF is legal in a C++ identifier and in a bare filter word, so the
// constant and the stored name read alike.
inline const QString Chave = QStringLiteral("Chave");
inline const QString Codigo = QStringLiteral("Codigo");
inline const QString Nome = QStringLiteral("Nome");
inline const QString Contato = QStringLiteral("Contato");
inline const QString CNPJ_CPF = QStringLiteral("CNPJ_CPF");
inline const QString TipoServico = QStringLiteral("TipoServico");
inline const QString Transportadora = QStringLiteral("Transportadora");
inline const QString CndPagamento = QStringLiteral("CndPagamento");
inline const QString Desconto = QStringLiteral("Desconto");
inline const QString EntregaDias = QStringLiteral("EntregaDias");
inline const QString Situacao = QStringLiteral("Situacao");
inline const QString Telefone = QStringLiteral("Telefone");
} // namespace tbfornecedor

namespace tbtecnicos
{
// The underscore in Nome_OS is stored, unlike TbAtendentes, whose name is "Nome OS" with a space.
// Hence the constants differ too: Nome_OS here, NomeOS there.
inline const QString Chave = QStringLiteral("Chave");
inline const QString Codigo = QStringLiteral("Codigo");
inline const QString Nome = QStringLiteral("Nome");
inline const QString Nome_OS = QStringLiteral("Nome_OS");
inline const QString Endereco = QStringLiteral("Endereco");
inline const QString Cidade = QStringLiteral("Cidade");
inline const QString CPF = QStringLiteral("CPF");
inline const QString RG = QStringLiteral("RG");
inline const QString Celular = QStringLiteral("Celular");
inline const QString Telefone = QStringLiteral("Telefone");
inline const QString Email = QStringLiteral("Email");
inline const QString Vazio = QStringLiteral("Vazio");
inline const QString Vazio2 = QStringLiteral("Vazio2");
inline const QString Vazio3 = QStringLiteral("Vazio3");
inline const QString Vazio4 = QStringLiteral("Vazio4");
// Comissao is stored without an accent, so the identifier and the value are the same word.
inline const QString Comissao = QStringLiteral("Comissao");
} // namespace tbtecnicos

namespace TbAtendentes
{
inline const QString Chave = QStringLiteral("Chave");
inline const QString Nome = QStringLiteral("Nome");
// Here the stored text is "Endereço" with "ç", while tbControle, tbCliente and tbtecnicos store
// "Endereco". The constants share one identifier but hold different text.
inline const QString Endereco = QStringLiteral("Endereço");
inline const QString Cidade = QStringLiteral("Cidade");
inline const QString CPF = QStringLiteral("CPF");
inline const QString RG = QStringLiteral("RG");
inline const QString Telefone = QStringLiteral("Telefone");
inline const QString Celular = QStringLiteral("Celular");
inline const QString Email = QStringLiteral("Email");
inline const QString Atualizar = QStringLiteral("Atualizar");
inline const QString Atulizar1 = QStringLiteral("Atulizar1");
inline const QString Atualizar2 = QStringLiteral("Atualizar2");
inline const QString Codigo = QStringLiteral("Codigo");
// Because of its space, this name must be bracketed or quoted in filter text, e.g. [Nome OS].
inline const QString NomeOS = QStringLiteral("Nome OS");
} // namespace TbAtendentes

namespace cadastro
{
// cadastro is a separate namespace from tbCadastro, with a different field list. Only Chave and
// Codigo are common to both.
inline const QString Chave = QStringLiteral("Chave");
inline const QString Codigo = QStringLiteral("Codigo");
inline const QString Codigo2 = QStringLiteral("Codigo2");
inline const QString Valor = QStringLiteral("Valor");
inline const QString Reci = QStringLiteral("Reci");
inline const QString End = QStringLiteral("End");
inline const QString Importancia = QStringLiteral("Importancia");
inline const QString Referente = QStringLiteral("Referente");
inline const QString Cidade = QStringLiteral("Cidade");
// The stored name is "Dia mes" with a space, so filter text needs it in brackets or quotes.
inline const QString Diames = QStringLiteral("Dia mes");
inline const QString Emitente = QStringLiteral("Emitente");
inline const QString Cpf = QStringLiteral("Cpf");
inline const QString End2 = QStringLiteral("End2");
inline const QString Empresa = QStringLiteral("Empresa");
inline const QString Tel = QStringLiteral("Tel");
inline const QString Outros = QStringLiteral("Outros");
inline const QString Valor2 = QStringLiteral("Valor2");
inline const QString Cpfpagador = QStringLiteral("Cpfpagador");
inline const QString Rg_pagador = QStringLiteral("Rg_pagador");
inline const QString UF = QStringLiteral("UF");
inline const QString Celular = QStringLiteral("Celular");
inline const QString Rgemitente = QStringLiteral("Rgemitente");
inline const QString DataVecimento = QStringLiteral("DataVecimento");
inline const QString Aos = QStringLiteral("Aos");
inline const QString Pagarei = QStringLiteral("Pagarei");
inline const QString Ncpf = QStringLiteral("Ncpf");
inline const QString Nemitente = QStringLiteral("Nemitente");
inline const QString Nrg_emitente = QStringLiteral("Nrg_emitente");
inline const QString Ncpf_emitente = QStringLiteral("Ncpf_emitente");
// The stored name keeps its "ç", like TbAtendentes::Endereco. The accent does not stop it being a
// bare filter word.
inline const QString Nendereco = QStringLiteral("Nendereço");
inline const QString Obs = QStringLiteral("Obs");
inline const QString Data2 = QStringLiteral("Data2");
inline const QString Mes = QStringLiteral("Mes");
inline const QString Obs_recibo = QStringLiteral("Obs_recibo");
} // namespace cadastro

namespace Db_Nota
{
// Db_Nota shares Aos, Cpf, Cidade, Emitente, Importancia, Pagarei and Obs-like fields with
// cadastro. Its Obs text differs, as noted below.
inline const QString Chave = QStringLiteral("Chave");
inline const QString Codigo = QStringLiteral("Codigo");
inline const QString Dia = QStringLiteral("Dia");
inline const QString Mes = QStringLiteral("Mes");
inline const QString Ano = QStringLiteral("Ano");
inline const QString Valor = QStringLiteral("Valor");
inline const QString Aos = QStringLiteral("Aos");
inline const QString Cpf = QStringLiteral("Cpf");
inline const QString Sua_ordem = QStringLiteral("Sua_ordem");
inline const QString Cidade = QStringLiteral("Cidade");
inline const QString Uf = QStringLiteral("Uf");
inline const QString Data = QStringLiteral("Data");
inline const QString Emitente = QStringLiteral("Emitente");
inline const QString Rg_emitente = QStringLiteral("Rg_emitente");
inline const QString Cpf_emitente = QStringLiteral("Cpf_emitente");
inline const QString End_emitente = QStringLiteral("End_emitente");
// The stored name is "Obs:" with a trailing colon, unlike the plain "Obs" of cadastro and
// tbCliente. A colon ends a bare filter word, so this field must be bracketed or quoted, e.g.
// [Obs:].
inline const QString Obs = QStringLiteral("Obs:");
inline const QString Vazio = QStringLiteral("Vazio");
inline const QString Importancia = QStringLiteral("Importancia");
inline const QString Pagarei = QStringLiteral("Pagarei");
inline const QString DataeMes = QStringLiteral("DataeMes");
} // namespace Db_Nota

namespace empresa
{
// empresa::Logo and logo::Logo hold the same text but belong to different tables.
inline const QString Chave = QStringLiteral("Chave");
inline const QString Empresa = QStringLiteral("Empresa");
inline const QString End = QStringLiteral("End");
inline const QString Cidade = QStringLiteral("Cidade");
inline const QString Telefone = QStringLiteral("Telefone");
inline const QString Bairro = QStringLiteral("Bairro");
inline const QString Site = QStringLiteral("Site");
inline const QString Email = QStringLiteral("Email");
inline const QString Cep = QStringLiteral("Cep");
inline const QString Cnpj = QStringLiteral("Cnpj");
inline const QString IE = QStringLiteral("IE");
inline const QString Telefone2 = QStringLiteral("Telefone2");
inline const QString Telefone3 = QStringLiteral("Telefone3");
inline const QString Logo = QStringLiteral("Logo");
inline const QString Uf = QStringLiteral("Uf");
} // namespace empresa

namespace logo
{
// Unlike empresa, logo has several Logo fields: Logo through Logo5 plus LogoCaminho.
inline const QString Chave = QStringLiteral("Chave");
inline const QString Logo = QStringLiteral("Logo");
inline const QString Logo2 = QStringLiteral("Logo2");
inline const QString Logo3 = QStringLiteral("Logo3");
inline const QString Logo4 = QStringLiteral("Logo4");
inline const QString Logo5 = QStringLiteral("Logo5");
inline const QString LogoCaminho = QStringLiteral("LogoCaminho");
} // namespace logo

namespace tb_mensagems
{
// tb_mensagems declares no Chave constant, only its two message fields.
inline const QString Mensagem1 = QStringLiteral("Mensagem1");
inline const QString Mensagem2 = QStringLiteral("Mensagem2");
} // namespace tb_mensagems

namespace USUARIOS
{
// USUARIOS names are all capitals, and ID takes the place of the Chave used elsewhere.
inline const QString ID = QStringLiteral("ID");
inline const QString STATUS = QStringLiteral("STATUS");
inline const QString DT_INC = QStringLiteral("DT_INC");
inline const QString DT_ALT = QStringLiteral("DT_ALT");
inline const QString NOME = QStringLiteral("NOME");
inline const QString LOGIN = QStringLiteral("LOGIN");
inline const QString SENHA = QStringLiteral("SENHA");
} // namespace USUARIOS

namespace Checkbox
{
// The stored names are digit strings. An identifier cannot start with a digit, hence the f prefix.
// In filter text a bare 01 lexes as a number, so these fields must be written in brackets, e.g.
// [01] = 1.
inline const QString f01 = QStringLiteral("01");
inline const QString f02 = QStringLiteral("02");
inline const QString f03 = QStringLiteral("03");
inline const QString f04 = QStringLiteral("04");
inline const QString f05 = QStringLiteral("05");
inline const QString f06 = QStringLiteral("06");
inline const QString f07 = QStringLiteral("07");
inline const QString f09 = QStringLiteral("09");
inline const QString f10 = QStringLiteral("10");
inline const QString f11 = QStringLiteral("11");
inline const QString f12 = QStringLiteral("12");
inline const QString f13 = QStringLiteral("13");
inline const QString f14 = QStringLiteral("14");
inline const QString f15 = QStringLiteral("15");
} // namespace Checkbox

} // namespace Fields

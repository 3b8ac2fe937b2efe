/*
 * Holds the fixed catalogue of store tables and the Portuguese-aware text folding used for their
 * sort keys. The Schema constructor registers each table through one helper, which maps its field
 * names, flags indexed text fields for a sort key and prepends a primary index on the
 * auto-increment field. instance() builds that catalogue once, and table(), field() and the index
 * lookups return pointers into it. ptFold and ptCompare fold and order text in C++. ptFoldSqlStep
 * emits the same letter mapping as nested SQL replace() calls split into steps, and sortKeyColumn
 * names one column per step.
 */
#include "Schema.h"

#include <QFileInfo>
#include <QHash>

#include <array>

namespace
{

// Builds a field definition. A text field given no size gets 20, so F("Nome", Alpha) has size 20,
// while other types keep the size passed, including 0.
FieldDef F(const char *name, FieldType type, int size = 0)
{
    if (type == FieldType::Alpha && size == 0)
        size = 20;
    return FieldDef{QString::fromUtf8(name), type, size};
}
FieldDef A(const char *name, int size)
{
    return F(name, FieldType::Alpha, size);
}

// Builds a non-unique index from its key fields in order, plus the included fields it only carries
// without sorting on them. An empty name leaves the index reachable only through indexForFields.
IndexDef I(const char *name, std::initializer_list<const char *> fields,
           std::initializer_list<const char *> included = {})
{
    IndexDef d;
    d.name = QString::fromUtf8(name);
    for (const char *f : fields)
        d.fields << QString::fromUtf8(f);
    for (const char *f : included)
        d.included << QString::fromUtf8(f);
    return d;
}

// An index on the key that numbers the table's rows.
IndexDef U(const char *name, std::initializer_list<const char *> fields)
{
    IndexDef d = I(name, fields);
    d.unique = true;
    return d;
}

// A product code: up to 13 digits (an EAN-13 value), shown zero-padded.
constexpr int kCodigoProduto = 13;

constexpr auto AutoInc = FieldType::AutoInc;
constexpr auto Long = FieldType::Long;
constexpr auto Number = FieldType::Number;
constexpr auto MoneyT = FieldType::Money;
constexpr auto Date = FieldType::Date;
constexpr auto Time = FieldType::Time;
constexpr auto Memo = FieldType::Memo;
constexpr auto Graphic = FieldType::Graphic;

// Field list shared by the receivables and payables tables. Each caller copies it and appends its
// own last field, so field positions up to Tipopgto match in both tables.
QList<FieldDef> receberFields()
{
    return {
        F("Chave", AutoInc),
        F("DocParcela", Number),
        A("Letra", 1),
        A("Fantasia", 30),
        A("Nome", 60),
        F("Codigo", Number),
        F("DataEmissao", Date),
        F("DataVencimento", Date),
        F("DataPagamento", Date),
        F("NumeroPedido", Number),
        A("Cartorio", 20),
        F("Observacoes", Memo, 30),
        F("ValorTitulo", Number),
        F("Valordocumento", Number),
        A("CodBanco", 10),
        A("CodAgencia", 10),
        A("NConta", 20),
        A("NTituloBanco", 15),
        A("Carteira", 15),
        A("Especie", 8),
        A("Transacao", 10),
        F("Intrucao", Memo, 15),
        F("PrazoProt", Date),
        A("NChequeTerceiro", 15),
        F("DataChequeTerc", Date),
        A("CodBancoTerc", 10),
        A("NomeAgenciaTerc", 20),
        A("Emitente", 30),
        A("CodAgenciaTerc", 10),
        A("NumeroContaTerc", 20),
        F("ValorChequeTerc", MoneyT),
        A("Codfatura", 10),
        A("Tipopgto", 10),
    };
}

} // namespace

// Case-folds without removing accents, so "CODIGO" and "codigo" fold alike, but an accented letter
// and its plain letter stay different.
QString Schema::fold(const QString &name)
{
    return name.toCaseFolded();
}

// Trims, drops a trailing ".db" in any letter case and lowers the rest, so " TbProduto.DB" becomes
// "tbproduto". A name without the suffix is only trimmed and lowered.
QString Schema::sqlNameOf(const QString &fileName)
{
    QString base = fileName.trimmed();
    if (base.endsWith(QLatin1String(".db"), Qt::CaseInsensitive))
        base.chop(3);
    return base.toLower();
}

Schema::Schema()
{
    // Registers one table. The exact and folded name maps, the sort-key flags and the primary
    // index are all derived here from the field list before the table is appended.
    auto add = [this](const char *file, QList<FieldDef> fields, QList<IndexDef> indexes) {
        TableDef t;
        t.fileName = QString::fromUtf8(file);
        t.sqlName = sqlNameOf(t.fileName);
        t.fields = std::move(fields);
        t.indexes = std::move(indexes);
        for (int i = 0; i < t.fields.size(); ++i) {
            // fieldIndex tries exact names first, and folded names catch other letter cases. If
            // two fields folded alike, foldedNames would keep only the later position.
            t.exactNames.insert(t.fields[i].name, i);
            t.foldedNames.insert(fold(t.fields[i].name), i);
        }
        // Only indexed text keeps a key: every key makes each write of the row dearer.
        for (const IndexDef &ix : t.indexes)
            for (const QString &name : ix.fields) {
                // Each indexed field name must name a field of the same table; the assertion
                // checks this in debug builds.
                const int i = t.fieldIndex(name);
                Q_ASSERT(i >= 0);
                FieldDef &f = t.fields[i];
                // Only the fields an index sorts on get flagged; included fields do not. Numeric,
                // date and money keys are set to false.
                f.sortKey = f.type == FieldType::Alpha || f.type == FieldType::Memo;
            }
        // For example, tbControle has Chave as AutoInc, so its list becomes an unnamed primary
        // index on Chave, then bycontrole, byData and the unnamed Nome index. Checkbox.db and
        // tb_mensagems.db have no AutoInc field and get no primary index.
        if (t.hasAutoInc()) {
            IndexDef pk;
            pk.fields << t.autoIncField();
            pk.primary = true;
            // Prepending keeps the primary index first, so indexForFields("Chave") on tbreposicao
            // finds it before byChave.
            t.indexes.prepend(pk);
        }
        m_tables << t;
    };

    add("tbControle.DB",
        {F("Chave", AutoInc),
         F("Data", Date),
         A("Nome", 50),
         A("Cic", 20),
         A("Rg", 20),
         A("Endereco", 60),
         A("Email", 40),
         F("Valor", MoneyT),
         F("Pago", MoneyT),
         F("Diferencia", MoneyT),
         A("Apelido", 40),
         A("Uf", 2),
         A("Cidade", 50),
         A("CEP", 9),
         A("Qualificado", 3),
         A("Enviado", 200),
         F("Nº Controle", Number),
         A("F Envio", 200),
         A("Negociação", 255),
         A("MODELO", 100),
         A("CARRO", 100),
         A("ANO", 100),
         A("PLACA", 100),
         A("FABRICANTE", 255),
         A("FONE", 20),
         A("Status", 100),
         F("Valor2", Number),
         F("Datevento", Date),
         F("Datadevolucao", Date),
         F("Horadaentrega", Time),
         A("Celular", 20),
         A("Tecnico", 100),
         F("Mensagem01", Memo, 1),
         F("Codigo", Long),
         A("FormaDePagamento", 30)},
        {U("bycontrole", {"Nº Controle"}), I("byData", {"Data"}), I("", {"Nome"})});

    add("tbItem.db",
        {F("Chave", AutoInc), F("Curso", Number), F("Inicio", Date), F("Termino", Date),
         F("Valor", MoneyT), A("Conteúdo", 255), F("Link", Long), F("Punitario", MoneyT),
         F("QTD", Number), F("VrUnit", MoneyT), F("Total", MoneyT), F("Data", Date),
         A("Produto", 50), A("Referencia", 50), F("Codigo", Number, kCodigoProduto)},
        // The stock balance adds up a product's sold quantities and the orders they belong to
        // from the code index alone.
        {I("byLink", {"Link"}), I("ByData", {"Data"}), I("", {"Codigo"}, {"QTD", "Link"})});

    add("TbProduto.DB",
        {F("Chave", AutoInc), F("Data", Date), F("Qtd", Number), F("VrCompra", MoneyT),
         F("VrVenda", MoneyT), A("Produto", 45), A("Referencia", 30), A("Modelo", 15),
         A("Modulo", 15), F("PorcetagemVenda", Number), F("RidovidAtual", Number),
         F("Codigo", Number, kCodigoProduto)},
        {U("byCodigo", {"Codigo"}), I("ByProduto", {"Produto"}), I("byData", {"Data"})});

    add("tbCadastro.DB",
        {F("Chave", AutoInc), F("Data", Date), A("Produto", 45), A("Referencia", 30),
         A("Modelo", 15), A("Modulo", 15), F("Codigo", Number, kCodigoProduto)},
        {I("byCodigo", {"Codigo"})});

    add("tbCliente.DB",
        {F("Chave", AutoInc), F("Data", Date),   F("Codigo", Long),   A("Nome", 50),
         A("CIC", 20),        A("RG", 20),       A("Fone", 20),       A("Endereco", 60),
         A("Email", 60),      F("Obs", Memo, 1), A("Apelido", 20),    A("UF", 2),
         A("Cidade", 40),     A("CEP", 9),       A("CARRO", 30),      A("MODELO", 30),
         A("ANO", 30),        A("PLACA", 10),    A("FABRICANTE", 30), F("Msg", Memo, 240),
         A("Celular", 20)},
        {I("byData", {"Data"}), U("byCodigo", {"Codigo"}), I("byNome", {"Nome"})});

    // The due and payment dates carry what the receivables and payables windows filter and
    // add up, so that their filters and totals over many rows read the indexes alone.
    // A sale's receivable holds its order's key (ChavePedido): one receivable per order. Its
    // Codigo is the order's number, which a manual entry may hold as well, so it repeats.
    auto receber = receberFields();
    // ChavePedido goes after the shared fields and is the only key field of byPedido below.
    receber << F("ChavePedido", Long);
    add("tbreceber.DB", receber,
        {I("ByCodigo", {"Codigo"}),
         I("BydataVenc", {"DataVencimento"}, {"DataPagamento", "Valordocumento"}),
         I("Bydatapagamento", {"DataPagamento"}, {"DataVencimento", "Valordocumento"}),
         I("byfantasia", {"Fantasia"}), U("byPedido", {"ChavePedido"})});

    {
        // The same shared list, ending with Checkbox instead of ChavePedido.
        auto pagar = receberFields();
        pagar << A("Checkbox", 3);
        add("tbpagar.DB", pagar,
            {U("ByCodigo", {"Codigo"}),
             I("Bydataven", {"DataVencimento"}, {"DataPagamento", "Valordocumento"}),
             I("byfantasia", {"Fantasia"})});
    }

    add("tbreposicao.DB",
        {F("Chave", AutoInc), F("Data", Date), F("Codigo", Number, kCodigoProduto),
         A("Produto", 200),
         A("Referencia", 200), A("Fornecedor", 100), F("Qtd", Number), F("Preco", MoneyT),
         F("NotaFiscal", Number), A("FormaPagamento", 100), A("Status", 15), A("Vazio", 100),
         F("Vazio2", Number), F("Vazio3", Number), A("Vazio4", 100), F("Toatl2", MoneyT)},
        {I("ByCodigo", {"Codigo"}, {"Qtd"}), I("byChave", {"Chave"}), I("byData", {"Data"})});

    add("tbfornecedor.db",
        {F("Chave", AutoInc), F("Codigo", Number), A("Nome", 100), A("Contato", 30),
         A("CNPJ_CPF", 30), A("TipoServico", 255), A("Transportadora", 50), A("CndPagamento", 50),
         F("Desconto", Number), F("EntregaDias", Number), A("Situacao", 30), A("Telefone", 15)},
        {I("byChave", {"Chave"}), I("", {"Nome"})});

    add("tbtecnicos.db",
        {F("Chave", AutoInc), F("Codigo", Number), A("Nome", 200), A("Nome_OS", 50),
         A("Endereco", 255), A("Cidade", 200), A("CPF", 20), A("RG", 30), A("Celular", 20),
         A("Telefone", 20), A("Email", 255), A("Vazio", 100), A("Vazio2", 100), A("Vazio3", 200),
         F("Vazio4", Number), F("Comissao", Number)},
        {I("ByCodigo", {"Codigo"}), I("ByNomeOS", {"Nome_OS"}), I("", {"Nome"})});

    add("TbAtendentes.DB",
        {F("Chave", AutoInc), A("Nome", 255), A("Endereço", 255), A("Cidade", 255), A("CPF", 30),
         A("RG", 30), A("Telefone", 20), A("Celular", 20), A("Email", 100), A("Atualizar", 255),
         A("Atulizar1", 255), A("Atualizar2", 255), F("Codigo", Number), A("Nome OS", 30)},
        {});

    add("cadastro.DB",
        {F("Chave", AutoInc),
         F("Codigo", Long),
         F("Codigo2", Number),
         F("Valor", Number),
         A("Reci", 255),
         A("End", 255),
         A("Importancia", 255),
         A("Referente", 255),
         A("Cidade", 255),
         A("Dia mes", 255),
         A("Emitente", 255),
         A("Cpf", 50),
         A("End2", 255),
         A("Empresa", 255),
         A("Tel", 50),
         A("Outros", 255),
         A("Valor2", 255),
         A("Cpfpagador", 50),
         A("Rg_pagador", 50),
         A("UF", 2),
         A("Celular", 15),
         A("Rgemitente", 50),
         A("DataVecimento", 100),
         A("Aos", 255),
         A("Pagarei", 255),
         A("Ncpf", 100),
         A("Nemitente", 255),
         A("Nrg_emitente", 100),
         A("Ncpf_emitente", 100),
         A("Nendereço", 255),
         F("Obs", Memo, 1),
         F("Data2", Number),
         A("Mes", 30),
         A("Obs_recibo", 255)},
        {U("byCodigo", {"Codigo"}), I("bynome", {"Reci"}), I("ByEmitente", {"Emitente"})});

    add("Db_Nota.DB",
        {F("Chave", AutoInc),
         F("Codigo", Number),
         F("Dia", Number),
         A("Mes", 20),
         F("Ano", Number),
         A("Valor", 200),
         A("Aos", 250),
         A("Cpf", 100),
         A("Sua_ordem", 200),
         A("Cidade", 200),
         A("Uf", 2),
         F("Data", Date),
         A("Emitente", 200),
         A("Rg_emitente", 100),
         A("Cpf_emitente", 100),
         A("End_emitente", 200),
         F("Obs:", Memo, 1),
         A("Vazio", 200),
         A("Importancia", 200),
         A("Pagarei", 255),
         A("DataeMes", 200)},
        {U("byCodigo", {"Codigo"})});

    add("empresa.DB",
        {F("Chave", AutoInc), A("Empresa", 50), A("End", 100), A("Cidade", 50), A("Telefone", 20),
         A("Bairro", 30), A("Site", 200), A("Email", 200), A("Cep", 10), A("Cnpj", 20), A("IE", 25),
         A("Telefone2", 20), A("Telefone3", 20), F("Logo", Graphic, 5), A("Uf", 2)},
        {});

    add("logo.db",
        {F("Chave", AutoInc), F("Logo", Graphic, 2), F("Logo2", Graphic, 2), F("Logo3", Graphic, 2),
         F("Logo4", Graphic, 2), F("Logo5", Graphic, 2), A("LogoCaminho", 255)},
        {});

    add("tb_mensagems.db", {F("Mensagem1", Memo, 1), F("Mensagem2", Memo, 1)}, {});

    // SENHA is widened from 15 to hold an Argon2id string.
    add("USUARIOS.DB",
        {F("ID", AutoInc), A("STATUS", 1), F("DT_INC", Date), F("DT_ALT", Date), A("NOME", 30),
         A("LOGIN", 15), A("SENHA", 128)},
        {I("", {"LOGIN"})});

    add("Checkbox.db",
        {A("01", 5), A("02", 5), A("03", 5), A("04", 5), A("05", 5), A("06", 5), A("07", 5),
         A("09", 5), A("10", 5), A("11", 5), A("12", 5), A("13", 5), A("14", 5), A("15", 5)},
        {});
}

const Schema &Schema::instance()
{
    // A function-local static is built on first call, with initialisation thread-safe since C++11,
    // and kept for the program's life. Pointers from table(), field() and index() therefore stay
    // valid.
    static const Schema schema;
    return schema;
}

const TableDef *Schema::table(const QString &anySpelling) const
{
    // Every spelling reduces to one SQL name, so "TBCONTROLE.db" and " tbControle.DB " find the
    // same table. The lookup is a linear scan and returns nullptr when nothing matches.
    const QString wanted = sqlNameOf(anySpelling);
    for (const TableDef &t : m_tables)
        if (t.sqlName == wanted)
            return &t;
    return nullptr;
}

int TableDef::fieldIndex(const QString &name) const
{
    // The untrimmed exact name is tried first. Only on a miss is the name trimmed and case-folded,
    // so " nº controle " finds "Nº Controle". Returns -1 when neither map has the name.
    if (const auto it = exactNames.constFind(name); it != exactNames.constEnd())
        return *it;
    return foldedNames.value(Schema::fold(name.trimmed()), -1);
}

const FieldDef *TableDef::field(const QString &name) const
{
    const int i = fieldIndex(name);
    return i < 0 ? nullptr : &fields[i];
}

const IndexDef *TableDef::index(const QString &name) const
{
    // Matches names ignoring letter case and surrounding spaces. A blank name returns nullptr at
    // once. Unnamed indexes, the primary one included, are skipped, so only indexForFields can
    // reach them.
    const QString wanted = Schema::fold(name.trimmed());
    if (wanted.isEmpty())
        return nullptr;
    for (const IndexDef &ix : indexes)
        if (!ix.name.isEmpty() && Schema::fold(ix.name) == wanted)
            return &ix;
    return nullptr;
}

const IndexDef *TableDef::indexForFields(const QString &fieldNames) const
{
    QStringList wanted;
    // Field names are separated by ';' with empty parts dropped, so "Codigo;" and ";Codigo" both
    // mean one field.
    for (const QString &f : fieldNames.split(';', Qt::SkipEmptyParts))
        wanted << Schema::fold(f.trimmed());
    // The list must match an index's key fields in count and order, ignoring case. Included fields
    // are not compared, so "DataVencimento" finds BydataVenc on tbreceber even though that index
    // also carries two other fields. The first match in declaration order wins.
    for (const IndexDef &ix : indexes) {
        if (ix.fields.size() != wanted.size())
            continue;
        bool same = true;
        for (int i = 0; i < wanted.size() && same; ++i)
            same = Schema::fold(ix.fields[i]) == wanted[i];
        if (same)
            return &ix;
    }
    return nullptr;
}

bool TableDef::hasAutoInc() const
{
    return !autoIncField().isEmpty();
}

QString TableDef::autoIncField() const
{
    // Returns the first AutoInc field by position, or an empty string when there is none;
    // hasAutoInc tests for that empty string.
    for (const FieldDef &f : fields)
        if (f.type == FieldType::AutoInc)
            return f.name;
    return {};
}

namespace
{

// The one fold table: each letter and the plain lower-case letter it sorts as. A-Z are in it
// too, rather than left to SQL lower(), which changes other letters as well when SQLite is
// built with ICU.
struct FoldRow {
    // A null-terminated string, walked unit by unit in foldPairs.
    const char16_t *letters;
    // Zero means each letter in the row folds to its own lower case rather than to one shared
    // letter.
    char16_t plain;
};
constexpr FoldRow kFoldRows[] = {
    {u"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 0}, // each to its own lower case
    {u"\u00E0\u00E1\u00E2\u00E3\u00E4\u00E5\u00C0\u00C1\u00C2\u00C3\u00C4\u00C5", u'a'},
    {u"\u00E7\u00C7", u'c'},
    {u"\u00E8\u00E9\u00EA\u00EB\u00C8\u00C9\u00CA\u00CB", u'e'},
    {u"\u00EC\u00ED\u00EE\u00EF\u00CC\u00CD\u00CE\u00CF", u'i'},
    {u"\u00F1\u00D1", u'n'},
    {u"\u00F2\u00F3\u00F4\u00F5\u00F6\u00D2\u00D3\u00D4\u00D5\u00D6", u'o'},
    {u"\u00F9\u00FA\u00FB\u00FC\u00D9\u00DA\u00DB\u00DC", u'u'},
    {u"\u00FD\u00FF\u00DD\u0178", u'y'},
};

struct FoldPair {
    char16_t from, to;
};

const QList<FoldPair> &foldPairs()
{
    // Pairs are kept in table order. ptFoldSqlStep slices this list by position, so reordering
    // kFoldRows changes which pairs each SQL step applies.
    static const QList<FoldPair> pairs = [] {
        QList<FoldPair> out;
        for (const FoldRow &row : kFoldRows)
            for (const char16_t *c = row.letters; *c; ++c)
                out.append({*c, row.plain ? row.plain : char16_t(*c + ('a' - 'A'))});
        return out;
    }();
    return pairs;
}

// SQLite before 3.46 overflows its parser stack near 30 nested calls in a table definition.
constexpr int kFoldSqlStep = 20;

// Every letter of the table is below U+0180.
constexpr char16_t kFoldLimit = 0x180;

const std::array<char16_t, kFoldLimit> &foldMap()
{
    // Starts as an identity map over all units below the limit, then the pairs overwrite it.
    // Digits, and any letter below U+0180 absent from the table, map to themselves.
    static const std::array<char16_t, kFoldLimit> map = [] {
        std::array<char16_t, kFoldLimit> m{};
        for (char16_t c = 0; c < kFoldLimit; ++c)
            m[c] = c;
        for (const FoldPair &p : foldPairs())
            m[p.from] = p.to;
        return m;
    }();
    return map;
}

// UTF-16 units ordered as their code points (surrogates after U+E000..U+FFFF), which is
// the order of the UTF-8 bytes the engine compares.
int compareByCodePoint(QStringView a, QStringView b)
{
    // Surrogates move up by 0x2000 to 0xF800..0xFFFF, and units from U+E000 move down by 0x800 to
    // 0xD800..0xF7FF. Any surrogate therefore ranks after every other unit: U+E000 ranks 0xD800,
    // while a high surrogate 0xD800 ranks 0xF800.
    auto rank = [](char16_t u) -> uint {
        if (u >= 0xD800 && u < 0xE000)
            return uint(u) + 0x2000;
        return u >= 0xE000 ? uint(u) - 0x800 : uint(u);
    };
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x != y)
            return rank(x) < rank(y) ? -1 : 1;
    }
    // When one string is a prefix of the other, the shorter orders first, so "Ana" comes before
    // "Anac". Equal length gives 0.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

} // namespace

QString ptFold(const QString &text)
{
    const auto &map = foldMap();
    // Works one UTF-16 unit at a time, so "NOME" becomes "nome". Units at or above U+0180,
    // surrogates included, are copied unchanged.
    QString out = text;
    for (QChar &c : out)
        if (c.unicode() < kFoldLimit)
            c = QChar(map[c.unicode()]);
    return out;
}

int ptFoldSqlSteps()
{
    // Rounds the pair count up over 20 per step: 80 pairs give (80 + 19) / 20 = 4 steps.
    return int((foldPairs().size() + kFoldSqlStep - 1) / kFoldSqlStep);
}

QString ptFoldSqlStep(int step, const QString &input)
{
    const auto &pairs = foldPairs();
    QString sql = input;
    // Step k applies pairs 20k through 20k+19, clipped to the list. With 80 pairs, step 3 covers
    // 60..79, and a step of 4 or more gives an empty range and returns the input unchanged.
    const int end = std::min(int(pairs.size()), (step + 1) * kFoldSqlStep);
    for (int i = step * kFoldSqlStep; i < end; ++i)
        sql = QStringLiteral("replace(%1,'%2','%3')")
                  .arg(sql, QString(QChar(pairs[i].from)), QString(QChar(pairs[i].to)));
    return sql;
}

int ptCompare(const QString &a, const QString &b)
{
    // Folded order decides first, and raw code-point order only breaks ties. "Ana" and "ana" fold
    // equal, then 'A' (0x41) sorts before 'a' (0x61), giving -1. Only identical strings compare 0.
    const int folded = compareByCodePoint(ptFold(a), ptFold(b));
    if (folded != 0)
        return folded;
    return compareByCodePoint(a, b);
}

QString sortKeyColumn(const QString &fieldName, int step)
{
    const QString key = fieldName + QLatin1String("__ptbr");
    // With 4 steps, steps 0, 1 and 2 give "Nome__ptbr1" through "Nome__ptbr3". The last step, or
    // any negative step, gives the bare "Nome__ptbr".
    return step < 0 || step >= ptFoldSqlSteps() - 1 ? key : key + QString::number(step + 1);
}

bool isSortKeyColumn(const QString &columnName)
{
    // The suffix is searched from the end, and 6 is the length of "__ptbr". Only digits may follow
    // it, so "Nome__ptbr" and "Nome__ptbr2" match while "Nome__ptbrX" does not.
    const qsizetype at = columnName.lastIndexOf(QLatin1String("__ptbr"));
    if (at < 0)
        return false;
    for (qsizetype i = at + 6; i < columnName.size(); ++i)
        if (!columnName[i].isDigit())
            return false;
    return true;
}

/*
 * Checks the import of an older installation into the program's store. Each test writes the
 * FixturaAntiga folder into a temporary directory and runs ImportacaoAnterior through Importa,
 * which records the replace and password questions the import asks. The results are read back
 * through Table, raw SQL, ConfigIni and Passwords. The cases cover every value type, totals and
 * stock that must reconcile, import from a backup archive, the question before replacing rows, and
 * protected tables with memos and pictures. A data-driven set of damaged inputs must each raise
 * ErroImportacao and leave the store and the program's files exactly as they were.
 */
#include "ConfigIni.h"
#include "FixturaAntiga.h"
#include "ImportacaoAnterior.h"
#include "Money.h"
#include "Passwords.h"
#include "StockBalance.h"
#include "Table.h"
#include "TBackupFile.h"
#include "TempStore.h"
#include "TotaisVenda.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTest>

namespace
{

// An import into `store` as the window and the command run it.
struct Importa {
    // A reference, so an Importa must not outlive the TempStore it writes into.
    TempStore &store;
    // The program's folder in a fresh temporary directory. config() and lista() resolve inside it,
    // so every Importa starts with no CONFIG.INI and no pick lists.
    QTemporaryDir programa;
    // What the password callback answers. Tests change it to a wrong value or clear it to reach
    // the two password errors.
    QString senha = QString::fromLatin1(FixturaAntiga::kSenhaUsuarios);
    // The answer given when the import asks to replace rows already in the store.
    bool substitui = true;
    // Counts replace questions across calls to operator(); bancoComDadosPerguntaAntes expects 1
    // and then 2.
    int perguntasSubstituir = 0;
    // Table names in the order the import asked for their password.
    QStringList senhasPedidas;

    explicit Importa(TempStore &s) : store(s) {}
    QString config() const { return ConfigIni::pathFor(programa.path()); }
    QString lista(const QString &nome) const
    {
        return QDir(programa.path()).filePath(nome);
    }
    // Builds new options on every call, and the lambdas read the fields through this only when
    // invoked. A test can therefore change senha or substitui between calls, or inside an Estraga,
    // and the next import sees it. Errors reach the test as exceptions.
    ResumoImportacao operator()(const QString &origem)
    {
        OpcoesImportacao o;
        o.arquivoConfig = config();
        o.pastaDasListas = programa.path();
        o.substituir = [this] {
            ++perguntasSubstituir;
            return substitui;
        };
        // Returning false for an empty password declines to give one. The "sem senha" case checks
        // that this refusal becomes an error.
        o.senha = [this](const QString &tabela, QString &s) {
            senhasPedidas << tabela;
            s = senha;
            return !senha.isEmpty();
        };
        return ImportacaoAnterior(store.db(), o).importar(origem);
    }
};

// Parses the Brazilian form with dot thousands and comma decimals, e.g. "1.234,5677" for
// 1234.5677.
Money dinheiro(const QString &texto)
{
    return *Money::parse(texto);
}

// Returns the marker "<ausente>" when the file cannot be opened, so a test can tell a missing file
// from an empty one.
QByteArray arquivo(const QString &nome)
{
    QFile f(nome);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

// The table name goes into the SQL text as given, so callers pass plain names such as
// "tbcontrole".
int linhas(TempStore &s, const char *tabela)
{
    return s.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabela))).toInt();
}

} // namespace

class TestImportacao : public QObject
{
    Q_OBJECT

private slots:
    // Each slot writes its own fixture folder and store; nothing is shared between tests.
    void importaCadaValor();
    void estoqueTotaisEContasConferem();
    void deUmBackup();
    void bancoComDadosPerguntaAntes();
    void protegidaComMemoEFigura();
    void falhaDeixaTudoComoEstava_data();
    void falhaDeixaTudoComoEstava();
};

void TestImportacao::importaCadaValor()
{
    QTemporaryDir antiga;
    FixturaAntiga::escreve(antiga.path());
    TempStore store;
    Importa importa(store);
    // A single import, reused by every check below.
    const ResumoImportacao r = importa(antiga.path());

    // Summary: rows per table, the unknown field, the refused row with its number.
    QCOMPARE(importa.perguntasSubstituir, 0); // a fresh store holds nothing
    // Of the folder's tables, only usuarios.db is protected, so only it asks for a password.
    QCOMPARE(importa.senhasPedidas, QStringList{QStringLiteral("usuarios.db")});
    QMap<QString, ResumoTabela> porTabela;
    for (const ResumoTabela &t : r.tabelas)
        porTabela.insert(t.tabela, t);
    // The fixture writes 8 .DB files. The summary keys them by the program's names, while arquivo
    // keeps the file's own letter case.
    QCOMPARE(porTabela.size(), 8);
    QCOMPARE(porTabela["tbControle.DB"].arquivo, QStringLiteral("TBCONTROLE.DB"));
    QCOMPARE(porTabela["tbControle.DB"].lidos, 2);
    QCOMPARE(porTabela["tbControle.DB"].importados, 2);
    // Extra exists in the old table but not in the program's, so it is reported as ignored rather
    // than failing the row.
    QCOMPARE(porTabela["tbControle.DB"].camposIgnorados, QStringList{QStringLiteral("Extra")});
    QCOMPARE(porTabela["tbCliente.DB"].paginaDeCodigo, QStringLiteral("CP850"));
    QCOMPARE(porTabela["tbCliente.DB"].lidos, 3);
    // Three rows are read and the 60-character name is refused. That refusal is counted and
    // explained, while the other two rows still go in.
    QCOMPARE(porTabela["tbCliente.DB"].importados, 2);
    QCOMPARE(porTabela["tbCliente.DB"].recusados, 1);
    QCOMPARE(porTabela["tbCliente.DB"].recusas,
             QStringList{QStringLiteral("registro 2: o campo Nome tem 60 caracteres; cabem 50")});
    QCOMPARE(r.recusados(), 1);
    // tbpagar.DB is not in the fixture; a missing table is listed, not treated as an error.
    QVERIFY(r.ausentes.contains(QStringLiteral("tbpagar.DB")));
    QVERIFY(r.texto().contains(QStringLiteral("tbCliente.DB: 3 lidos, 2 importados, 1 recusados")));

    // Orders: identities, accents of Windows-1252 (with the euro sign), four decimals, a
    // blank date, a time, a memo longer than its part in the row.
    Table c(store.db(), QStringLiteral("tbControle.DB"));
    c.open();
    QCOMPARE(c.recordCount(), 2);
    // Locating by Chave 41 shows that the old identity values are kept, not renumbered.
    QVERIFY(c.locate(QStringLiteral("Chave"), 41));
    QCOMPARE(c.value(QStringLiteral("Nome")).toString(), QStringLiteral("João Ação €"));
    QCOMPARE(c.value(QStringLiteral("Data")).toDate(), QDate(2019, 5, 2));
    // All four decimals survive: 1234.5677, not 1234.57.
    QCOMPARE(Money::fromVariant(c.value(QStringLiteral("Valor"))), dinheiro("1.234,5677"));
    QCOMPARE(c.value(QStringLiteral("Nº Controle")).toDouble(), 7.0);
    // Order 41 was written with no Datevento, so the field reads as null rather than as some
    // default date.
    QVERIFY(c.value(QStringLiteral("Datevento")).isNull());
    QCOMPARE(c.value(QStringLiteral("Horadaentrega")).toTime(), QTime(14, 30));
    QCOMPARE(c.value(QStringLiteral("Codigo")).toLongLong(), 12);
    QCOMPARE(c.value(QStringLiteral("Negociação")).toString(), QStringLiteral("Entregar à tarde"));
    // All 304 characters arrive, though the row held only one of them.
    QCOMPARE(c.value(QStringLiteral("Mensagem01")).toString(), FixturaAntiga::memoLongo());
    QVERIFY(c.locate(QStringLiteral("Chave"), 42));
    QCOMPARE(c.value(QStringLiteral("Status")).toString(), QStringLiteral("Orçamento"));
    QCOMPARE(c.value(QStringLiteral("Datevento")).toDate(), QDate(2019, 6, 3));
    QVERIFY(c.value(QStringLiteral("Horadaentrega")).isNull());
    QVERIFY(c.value(QStringLiteral("Mensagem01")).isNull());
    c.close();
    // The next order takes the identity after the highest imported.
    QCOMPARE(store.insert(QStringLiteral("tbControle.DB"), {{"Nome", "NOVO"}}), 43);

    // CP850 text, a memo that lives in the row.
    Table cli(store.db(), QStringLiteral("tbCliente.DB"));
    cli.open();
    QVERIFY(cli.locate(QStringLiteral("Codigo"), 1));
    QCOMPARE(cli.value(QStringLiteral("Nome")).toString(), QStringLiteral("JOSÉ CONCEIÇÃO"));
    // Codigo 2 is the refused 60-character name, so it must be absent.
    QVERIFY(!cli.locate(QStringLiteral("Codigo"), 2));
    QVERIFY(cli.locate(QStringLiteral("Codigo"), 3));
    QCOMPARE(cli.value(QStringLiteral("Obs")).toString(), QStringLiteral("boa cliente"));
    cli.close();

    // Pictures: a bitmap larger than a block of the .MB file and a small one, byte for byte.
    Table logo(store.db(), QStringLiteral("logo.db"));
    logo.open();
    QCOMPARE(logo.value(QStringLiteral("Logo")).toByteArray(), FixturaAntiga::bmpGrande());
    QCOMPARE(logo.value(QStringLiteral("Logo2")).toByteArray(), FixturaAntiga::bmpPequeno());
    QCOMPARE(QImage::fromData(logo.value(QStringLiteral("Logo")).toByteArray()).size(),
             QSize(48, 40));
    // LOGO.DB has no Logo3 field, so the program's column is left null.
    QVERIFY(logo.value(QStringLiteral("Logo3")).isNull());
    logo.close();

    // Users: the password hashed, never in clear; it still lets the user in.
    Table u(store.db(), QStringLiteral("USUARIOS.DB"));
    u.open();
    QVERIFY(u.locate(QStringLiteral("LOGIN"), QStringLiteral("SUP")));
    const QString senha = u.value(QStringLiteral("SENHA")).toString();
    QVERIFY2(Passwords::isHashed(senha), qPrintable(senha));
    QVERIFY(Passwords::check(QStringLiteral("segredo"), senha));
    QVERIFY(!Passwords::check(QStringLiteral("outra"), senha));
    QCOMPARE(u.value(QStringLiteral("DT_INC")).toDate(), QDate(2015, 2, 1));
    QVERIFY(u.locate(QStringLiteral("LOGIN"), QStringLiteral("CX")));
    QCOMPARE(u.value(QStringLiteral("STATUS")).toString(), QStringLiteral("N"));
    QVERIFY(Passwords::check(QStringLiteral("cx1"), u.value(QStringLiteral("SENHA")).toString()));
    // Neither cleartext password may appear in any row, hashed or not.
    QVERIFY(!store.scalar(QStringLiteral("SELECT COUNT(*) FROM usuarios WHERE SENHA LIKE "
                                         "'%segredo%' OR SENHA = 'cx1'"))
                 .toInt());
    u.close();

    // A logical field into the permissions' text.
    QCOMPARE(store.scalar(QStringLiteral("SELECT \"01\" || '/' || \"02\" FROM checkbox")).toString(),
             QStringLiteral("True/False"));

    // CONFIG.INI's values and the pick list, where the program keeps them.
    const ConfigIni ini = ConfigIni::read(importa.config());
    QCOMPARE(ini.nome, QStringLiteral("LOJA DO JOÃO"));
    QCOMPARE(ini.naoFiscal, QStringLiteral("LPT2"));
    // CONFIG.INI has no address, so the program's default must remain.
    QCOMPARE(ini.endereco, ConfigIni::defaults().endereco);
    QCOMPARE(QString::fromUtf8(arquivo(importa.lista(QStringLiteral("lista_receber.txt")))),
             QStringLiteral("Aluguel\r\nSalário\r\n"));
    // Lists the copied files under the program's names, with the pick list renamed to lower case.
    QCOMPARE(r.arquivos,
             (QStringList{QStringLiteral("CONFIG.INI"), QStringLiteral("lista_receber.txt")}));
}

void TestImportacao::estoqueTotaisEContasConferem()
{
    QTemporaryDir antiga;
    FixturaAntiga::escreve(antiga.path());
    TempStore store;
    Importa importa(store);
    importa(antiga.path());

    // Stock: the program's balance of the product equals what the old table held.
    const double codigo = 7891234567895.0;
    // 10 received minus 3 sold gives 7; the quote of 2 must not count. This matches RidovidAtual.
    QCOMPARE(StockBalance::balance(store.db(), codigo, StockBalance::EntryForm::Product), 7.0);
    Table p(store.db(), QStringLiteral("TbProduto.DB"));
    p.open();
    QCOMPARE(p.value(QStringLiteral("RidovidAtual")).toDouble(), 7.0);
    // Recomputing from the imported items must leave 7, so stored and derived stock agree.
    StockBalance::AtualizaRidovid(p, StockBalance::EntryForm::Product);
    QCOMPARE(p.value(QStringLiteral("RidovidAtual")).toDouble(), 7.0);
    QCOMPARE(Money::fromVariant(p.value(QStringLiteral("VrVenda"))), dinheiro("333,3333"));
    p.close();

    // Order totals: what the program computes from the items equals the stored totals.
    Table c(store.db(), QStringLiteral("tbControle.DB"));
    c.open();
    // For each order, items are filtered by Link = Chave. Order 41: 3 × 333.3333 + 244.5678 =
    // 1244.5677, which is Pago, and less Valor2 10 gives Valor 1234.5677. Order 42: 2 × 10 = 20
    // for both.
    for (c.first(); !c.eof(); c.next()) {
        Table itens(store.db(), QStringLiteral("tbItem.db"));
        itens.setFilter(QStringLiteral("Link = %1").arg(c.value(QStringLiteral("Chave")).toInt()));
        itens.setFiltered(true);
        itens.open();
        QList<TotaisVenda::Item> lista;
        for (itens.first(); !itens.eof(); itens.next())
            lista.append({itens.value(QStringLiteral("QTD")).toDouble(),
                          Money::fromVariant(itens.value(QStringLiteral("Punitario")))});
        const auto totais = TotaisVenda::calcula(
            lista, Money::fromVariant(c.value(QStringLiteral("Valor2"))));
        QCOMPARE(totais.subtotal, Money::fromVariant(c.value(QStringLiteral("Pago"))));
        QCOMPARE(totais.total, Money::fromVariant(c.value(QStringLiteral("Valor"))));
    }
    c.close();

    // Accounts: the open receivables add up to what was open before.
    Table rec(store.db(), QStringLiteral("tbreceber.DB"));
    // The test expects this filter to pass the two rows with no payment date (codes 7 and 10) and
    // drop the paid row (code 9).
    rec.setFilter(QStringLiteral("DataPagamento < '01/01/1990'"));
    rec.setFiltered(true);
    rec.open();
    QCOMPARE(rec.recordCount(), 2);
    // 1234.5678 + 100 = 1334.5678.
    QCOMPARE(rec.sum(QStringLiteral("Valordocumento")), dinheiro("1.334,5678"));
    QVERIFY(rec.locate(QStringLiteral("Codigo"), 7));
    QCOMPARE(rec.value(QStringLiteral("Intrucao")).toString(), QStringLiteral("curta"));
}

void TestImportacao::deUmBackup()
{
    QTemporaryDir antiga;
    FixturaAntiga::escreve(antiga.path());
    QTemporaryDir arquivos;
    const QString bck = arquivos.filePath(QStringLiteral("ANTIGO.bck"));
    TBackupFile a;
    // The "*.*" pattern puts every fixture file in one archive, which is then imported by its path
    // instead of a folder.
    QVERIFY(a.backup({QDir(antiga.path()).filePath(QStringLiteral("*.*"))}, bck));

    TempStore store;
    Importa importa(store);
    const ResumoImportacao r = importa(bck);
    QCOMPARE(r.tabelas.size(), 8);
    QCOMPARE(linhas(store, "tbcontrole"), 2);
    QCOMPARE(linhas(store, "tbitem"), 3);
    QCOMPARE(store.scalar(QStringLiteral("SELECT Nome FROM tbcliente WHERE Codigo = 1")).toString(),
             QStringLiteral("JOSÉ CONCEIÇÃO"));
    QCOMPARE(ConfigIni::read(importa.config()).nome, QStringLiteral("LOJA DO JOÃO"));

    // A damaged archive: a clear message, nothing stored.
    QFile f(bck);
    QVERIFY(f.open(QIODevice::ReadWrite));
    // Cutting the archive to half its size must give a read error naming the backup file.
    f.resize(f.size() / 2);
    f.close();
    // A second store shows that the failed import wrote no rows.
    TempStore outro;
    Importa denovo(outro);
    try {
        denovo(bck);
        QFAIL("a truncated archive was imported");
    } catch (const ErroImportacao &e) {
        QVERIFY2(e.texto().startsWith(QStringLiteral("Não foi possível ler o arquivo de Back-up")),
                 qPrintable(e.texto()));
    }
    QCOMPARE(linhas(outro, "tbcontrole"), 0);
}

void TestImportacao::bancoComDadosPerguntaAntes()
{
    QTemporaryDir antiga;
    FixturaAntiga::escreve(antiga.path());
    TempStore store;
    // One existing row makes the store non-empty, so the import must ask before replacing.
    store.insert(QStringLiteral("tbControle.DB"), {{"Nome", "ATUAL"}});
    Importa importa(store);
    importa.substitui = false;
    try {
        importa(antiga.path());
        QFAIL("imported over the store's rows without asking");
    } catch (const ErroImportacao &e) {
        // Declining the question cancels the import, and cancelada() tells this apart from a
        // failure.
        QVERIFY(e.cancelada());
    }
    QCOMPARE(importa.perguntasSubstituir, 1);
    QCOMPARE(linhas(store, "tbcontrole"), 1);
    QCOMPARE(linhas(store, "tbitem"), 0);
    // A cancelled import must not have written CONFIG.INI either.
    QCOMPARE(arquivo(importa.config()), QByteArray("<ausente>"));

    importa.substitui = true;
    importa(antiga.path());
    // The question is asked again on the second call. This time the old row is replaced, not kept
    // beside the imported ones.
    QCOMPARE(importa.perguntasSubstituir, 2);
    QCOMPARE(linhas(store, "tbcontrole"), 2);
    QCOMPARE(store.scalar(QStringLiteral("SELECT COUNT(*) FROM tbcontrole WHERE Nome = 'ATUAL'"))
                 .toInt(),
             0);
}

void TestImportacao::protegidaComMemoEFigura()
{
    // A protected table keeps its .MB enciphered too: read with the table's password.
    QTemporaryDir antiga;
    FixturaAntiga::escreve(antiga.path());
    const QDir pasta(antiga.path());
    // The .MB files go too, so the rewritten tables start without the old memo and picture files.
    for (const char *n : {"tbCliente.DB", "tbCliente.MB", "LOGO.DB", "LOGO.MB"})
        QFile::remove(pasta.filePath(QLatin1String(n)));
    {
        // Code page 1252 and the fixture password make these tables protected, so their memo and
        // picture data must be read with the password.
        EscritorParadox t(pasta.filePath(QStringLiteral("tbCliente.DB")),
                          {pxAuto("Codigo"), pxMemo("Obs", 1)}, 1252,
                          FixturaAntiga::kSenhaUsuarios);
        t.linha({1, FixturaAntiga::memoLongo()});
        t.linha({2, QStringLiteral("x")});
        EscritorParadox l(pasta.filePath(QStringLiteral("LOGO.DB")),
                          {pxGraphic("Logo", 10), pxGraphic("Logo2", 10)}, 1252,
                          FixturaAntiga::kSenhaUsuarios);
        // The large bitmap exceeds a block of the .MB file, so the read has to follow more than
        // one enciphered block.
        l.linha({FixturaAntiga::bmpGrande(), FixturaAntiga::bmpPequeno()});
    }
    TempStore store;
    Importa importa(store);
    importa(antiga.path());
    // Both rewritten tables must ask for a password, not only usuarios.db.
    QVERIFY(importa.senhasPedidas.contains(QStringLiteral("tbCliente.DB")));
    QVERIFY(importa.senhasPedidas.contains(QStringLiteral("LOGO.DB")));
    QCOMPARE(store.scalar(QStringLiteral("SELECT Obs FROM tbcliente WHERE Codigo = 1")).toString(),
             FixturaAntiga::memoLongo());
    QCOMPARE(store.scalar(QStringLiteral("SELECT Obs FROM tbcliente WHERE Codigo = 2")).toString(),
             QStringLiteral("x"));
    QCOMPARE(store.scalar(QStringLiteral("SELECT Logo FROM logo")).toByteArray(),
             FixturaAntiga::bmpGrande());
    QCOMPARE(store.scalar(QStringLiteral("SELECT Logo2 FROM logo")).toByteArray(),
             FixturaAntiga::bmpPequeno());
}

using Estraga = std::function<void(const QString &pasta, Importa &importa)>;
// Lets QTest store the damage function as a column value.
Q_DECLARE_METATYPE(Estraga)

void TestImportacao::falhaDeixaTudoComoEstava_data()
{
    // Each row damages the freshly written folder, or the answers of Importa, and gives a text the
    // error message must contain.
    QTest::addColumn<Estraga>("estraga");
    QTest::addColumn<QString>("mensagem");
    auto arquivoEm = [](const QString &pasta, const char *nome) {
        return QDir(pasta).filePath(QLatin1String(nome));
    };
    QTest::newRow("DB truncado") << Estraga([=](const QString &p, Importa &) {
        QFile f(arquivoEm(p, "tbitem.DB"));
        f.open(QIODevice::ReadWrite);
        // Cuts tbitem.DB to 0x400 bytes, which must be reported as a truncated file.
        f.resize(0x400);
    }) << QStringLiteral("A tabela tbitem.DB está danificada (arquivo truncado).");
    QTest::newRow("DB corrompido") << Estraga([=](const QString &p, Importa &) {
        QFile f(arquivoEm(p, "TbProduto.DB"));
        f.open(QIODevice::ReadWrite);
        f.seek(0);
        // Overwrites the first 64 bytes with 0x7f, which must be reported as not a data file.
        f.write(QByteArray(64, '\x7f'));
    }) << QStringLiteral("A tabela TbProduto.DB está danificada (não é um arquivo de dados).");

    // Damaged headers on which pxlib's own open reads for ever or past the row.
    auto remenda = [=](const QString &p, const char *tabela, qint64 onde, QByteArray bytes) {
        QFile f(arquivoEm(p, tabela));
        f.open(QIODevice::ReadWrite);
        f.seek(onde);
        f.write(bytes);
    };
    auto danificada = [](const char *tabela, const char *porque) {
        return QStringLiteral("A tabela %1 está danificada (%2).")
            .arg(QLatin1String(tabela), QString::fromUtf8(porque));
    };
    // Each entry names the case, the table, the offset, the bytes written there and the reason
    // expected in the message.
    const struct {
        const char *nome;
        const char *tabela;
        qint64 onde;
        QByteArray bytes;
        const char *porque;
    } cabecalhos[] = {
        {"cabeçalho além do arquivo", "TbProduto.DB", 0x02, QByteArray("\x00\xf0", 2),
         "arquivo truncado"},
        {"tamanho de bloco inválido", "TbProduto.DB", 0x05, QByteArray("\x05", 1),
         "tamanho de bloco inválido"},
        {"mais blocos que o arquivo", "TbProduto.DB", 0x0C, QByteArray("\xff\x7f", 2),
         "número de blocos não confere com o arquivo"},
        {"primeiro bloco além do arquivo", "TbProduto.DB", 0x0E, QByteArray("\x50\x00", 2),
         "número de blocos não confere com o arquivo"},
        {"sem primeiro bloco", "TbProduto.DB", 0x0E, QByteArray("\x00\x00", 2),
         "número de blocos não confere com o arquivo"},
        {"registros demais", "TbProduto.DB", 0x06, QByteArray("\x00\x00\x01\x00", 4),
         "arquivo truncado"},
        {"um registro a mais", "tbitem.DB", 0x06, QByteArray("\x04\x00\x00\x00", 4),
         "número de registros não confere com os blocos"},
        {"campos demais", "TbProduto.DB", 0x21, QByteArray("\x00\x03", 2),
         "número de campos inválido"},
        {"nenhum campo", "TbProduto.DB", 0x21, QByteArray("\x00\x00", 2),
         "número de campos inválido"},
        {"campo sem tamanho", "TbProduto.DB", 0x79, QByteArray("\x00", 1),
         "campo 1 com tamanho inválido"},
        {"registro maior que os campos", "TbProduto.DB", 0x00, QByteArray("\xff\x01", 2),
         "tamanho de registro inválido"},
    };
    // The lambda captures the entry and remenda by value, so each row keeps its own offset and
    // bytes after the loop ends.
    for (const auto &c : cabecalhos)
        QTest::newRow(c.nome) << Estraga([=](const QString &p, Importa &) {
            remenda(p, c.tabela, c.onde, c.bytes);
        }) << danificada(c.tabela, c.porque);
    QTest::newRow("blocos em laço") << Estraga([=](const QString &p, Importa &) {
        // The first data block names itself as the next.
        QFile f(arquivoEm(p, "TbProduto.DB"));
        f.open(QIODevice::ReadWrite);
        const QByteArray cabecalho = f.read(4);
        // Bytes 2 and 3 combined little-endian; e.g. 0x00 0x08 gives 0x0800, the offset where the
        // link is overwritten with 1.
        const int tamanho = quint8(cabecalho[2]) | quint8(cabecalho[3]) << 8;
        f.seek(tamanho);
        f.write(QByteArray("\x01\x00", 2));
    }) << danificada("TbProduto.DB", "cadeia de blocos danificada");
    // The same in a protected table, where the links are enciphered with the blocks.
    for (const quint16 proximo : {1, 9}) {
        QTest::newRow(qPrintable(QStringLiteral("protegida, próximo bloco %1").arg(proximo)))
            << Estraga([=](const QString &p, Importa &) {
                   QVERIFY(reescreveBlocoCifrado(arquivoEm(p, "usuarios.db"), 1,
                                                 [&](QByteArray &bloco) {
                                                     // Low byte first, e.g. 9 is written as 0x09 0x00.
                                                     bloco[0] = char(proximo & 0xff);
                                                     bloco[1] = char(proximo >> 8);
                                                 }));
               })
            << danificada("usuarios.db", "cadeia de blocos danificada");
    }
    QTest::newRow("sem o MB") << Estraga([=](const QString &p, Importa &) {
        // TBCONTROLE has memo fields, so its .MB must be present.
        QFile::remove(arquivoEm(p, "TBCONTROLE.MB"));
    }) << QStringLiteral("Falta o arquivo TBCONTROLE.MB");
    QTest::newRow("MB danificado") << Estraga([=](const QString &p, Importa &) {
        QFile f(arquivoEm(p, "LOGO.MB"));
        f.open(QIODevice::ReadWrite);
        // Cutting LOGO.MB to 4096 bytes must be reported with the record and the field that could
        // not be read.
        f.resize(4096);
    }) << QStringLiteral("O arquivo .MB da tabela LOGO.DB está danificado (registro 1, campo Logo)");
    QTest::newRow("senha errada") << Estraga([](const QString &, Importa &i) {
        // A wrong password must be reported as incorrect for that table.
        i.senha = QStringLiteral("errada");
    }) << QStringLiteral("Senha incorreta para a tabela usuarios.db.");
    QTest::newRow("sem senha") << Estraga([](const QString &, Importa &i) {
        // An empty answer makes the password callback return false, which must end in an error,
        // not a skipped table.
        i.senha.clear();
    }) << QStringLiteral("A tabela usuarios.db é protegida por senha");
    QTest::newRow("tipo diferente") << Estraga([=](const QString &p, Importa &) {
        QFile::remove(arquivoEm(p, "TbProduto.DB"));
        // Qtd rewritten as a Date, a type that must be reported by field and table.
        EscritorParadox t(arquivoEm(p, "TbProduto.DB"), {pxAuto("Chave"), pxDate("Qtd")});
        t.linha({1, QDate(2020, 1, 1)});
    }) << QStringLiteral("O campo Qtd da tabela TbProduto.DB é do tipo Date");
    QTest::newRow("identidade repetida") << Estraga([=](const QString &p, Importa &) {
        QFile::remove(arquivoEm(p, "TBRECEBER.DB"));
        EscritorParadox t(arquivoEm(p, "TBRECEBER.DB"), {pxAuto("Chave"), pxNumber("Codigo")});
        t.linha({1, 1.0});
        t.linha({2, 2.0});
        // Chave 2 appears twice, so record 3 must fail the whole import, unlike the wide name,
        // which only refuses its row.
        t.linha({2, 3.0});
    }) << QStringLiteral("Tabela TBRECEBER.DB, registro 3:");
}

void TestImportacao::falhaDeixaTudoComoEstava()
{
    QFETCH(Estraga, estraga);
    QFETCH(QString, mensagem);
    QTemporaryDir antiga;
    FixturaAntiga::escreve(antiga.path());
    TempStore store;
    // Rows and a CONFIG.INI put in beforehand, so the checks below can prove they were left
    // untouched.
    store.insert(QStringLiteral("tbControle.DB"), {{"Nome", "ATUAL"}});
    store.insert(QStringLiteral("tbreceber.DB"), {{"Nome", "ATUAL"}, {"Codigo", 1}});
    Importa importa(store);
    const QByteArray iniAntes("[EMPRESA]\nNOME=LOJA ATUAL\n");
    {
        QFile ini(importa.config());
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(iniAntes);
    }
    // Applied after Importa exists, so damage that changes senha reaches its callback.
    estraga(antiga.path(), importa);

    try {
        importa(antiga.path());
        QFAIL("the import did not fail");
    } catch (const ErroImportacao &e) {
        QVERIFY2(e.texto().contains(mensagem), qPrintable(e.texto()));
    }
    // One failure anywhere must leave every table as before: the seeded rows stay, and no table,
    // damaged or not, keeps imported rows.
    QCOMPARE(linhas(store, "tbcontrole"), 1);
    QCOMPARE(store.scalar(QStringLiteral("SELECT Nome FROM tbreceber")).toString(),
             QStringLiteral("ATUAL"));
    QCOMPARE(linhas(store, "tbitem"), 0);
    QCOMPARE(linhas(store, "usuarios"), 0);
    QCOMPARE(linhas(store, "logo"), 0);
    // The INI must keep its old bytes, and no pick list may have been copied.
    QCOMPARE(arquivo(importa.config()), iniAntes);
    QCOMPARE(arquivo(importa.lista(QStringLiteral("lista_receber.txt"))),
             QByteArray("<ausente>"));
}

QTEST_MAIN(TestImportacao)
#include "test_importacao.moc"

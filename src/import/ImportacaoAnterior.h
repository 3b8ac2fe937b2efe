#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

class Database;

// What became of one table.
struct ResumoTabela {
    QString arquivo;        // as found in the folder: "TBPRODUTO.DB"
    QString tabela;         // as the program names it: "TbProduto.DB"
    QString paginaDeCodigo; // of its text
    int lidos = 0;
    int importados = 0;
    int recusados = 0;
    QStringList camposIgnorados; // fields the program does not have
    QStringList recusas;         // "registro 12: ..." for each row refused
};

struct ResumoImportacao {
    QList<ResumoTabela> tabelas;
    QStringList ausentes; // tables of the program the folder does not hold
    QStringList arquivos; // CONFIG.INI and the pick lists brought
    int recusados() const;
    // The summary as the operator reads it, one line per table and one per refusal.
    QString texto() const;
};

// A failed or cancelled import; the store is as it was.
class ErroImportacao : public std::runtime_error
{
public:
    explicit ErroImportacao(const QString &texto, bool cancelada = false)
        : std::runtime_error(texto.toStdString()), m_texto(texto), m_cancelada(cancelada)
    {
    }
    QString texto() const { return m_texto; }
    bool cancelada() const { return m_cancelada; }

private:
    QString m_texto;
    bool m_cancelada;
};

struct OpcoesImportacao {
    // Where the program keeps CONFIG.INI (ConfigIni::pathFor) and the pick lists.
    QString arquivoConfig;
    QString pastaDasListas;
    // The store already holds rows in tables being imported: true replaces them. None: cancel.
    std::function<bool()> substituir;
    // The password of a protected table; false when the operator gives none.
    std::function<bool(const QString &tabela, QString &senha)> senha;
    // The tables about to be read, with their row counts, before the first row is stored.
    std::function<void(const QList<ResumoTabela> &tabelas)> inicio;
    // Rows done of the table at that position of the list given to `inicio`.
    std::function<void(int tabela, int feitos)> progresso;
};

// Brings an older installation's data into the store: its Paradox tables (a folder, the
// folder above its "Tabelas", or a .bck archive of it), CONFIG.INI and the pick lists.
// All or nothing: the rows go in one transaction and the files are put back when it fails.
// Rows keep their identities and numbers; passwords are stored hashed; text wider than the
// program's field refuses its row, which the summary lists with its number.
class ImportacaoAnterior
{
public:
    ImportacaoAnterior(Database &db, OpcoesImportacao opcoes);

    // Throws ErroImportacao.
    ResumoImportacao importar(const QString &origem);

    // The pick-list files an installation keeps beside its tables.
    static QStringList listas();

private:
    Database &m_db;
    OpcoesImportacao m_opcoes;
};

/*
 * Imports the older program's tables and side files into the store, all or nothing. importar takes
 * a folder or a backup archive, unpacks an archive into a temporary folder, and finds the folder
 * that holds the tables, which may be a "Tabelas" subfolder. It then opens each table the schema
 * knows, maps the file's fields onto the program's fields and checks their types before the store
 * is touched. CONFIG.INI and the pick lists become pending writes that remember what they replace.
 * Rows go in inside one transaction, and the files are written just before the commit and put back
 * if anything fails; ResumoImportacao reports the counts and the refusals.
 */
#include "ImportacaoAnterior.h"

#include "BackupFormat.h"
#include "ConfigIni.h"
#include "Database.h"
#include "Passwords.h"
#include "Schema.h"
#include "StoreError.h"
#include "TBackupFile.h"
#include "TabelaParadox.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTime>

#include <cmath>
#include <memory>
#include <optional>

namespace
{

// Rows between two progress reports: often enough for a bar, rarely enough to cost nothing.
constexpr int kPasso = 512;

// Paths shown in messages use the platform's separators.
QString nativo(const QString &caminho)
{
    return QDir::toNativeSeparators(caminho);
}

// The file of `pasta` named `nome` in any letter case; empty when there is none.
QString achaArquivo(const QString &pasta, const QString &nome)
{
    // The list is sorted by name, so when two files differ only in letter case, the first in name
    // order is returned.
    const QFileInfoList arquivos = QDir(pasta).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo &fi : arquivos)
        if (fi.fileName().compare(nome, Qt::CaseInsensitive) == 0)
            return fi.absoluteFilePath();
    return QString();
}

// Tells a folder of tables from the installation folder: true when at least one ".db" file, of any
// letter case, has a file name the schema recognises.
bool temTabela(const QString &pasta)
{
    const QFileInfoList arquivos = QDir(pasta).entryInfoList(QDir::Files);
    for (const QFileInfo &fi : arquivos)
        if (fi.suffix().compare(QLatin1String("db"), Qt::CaseInsensitive) == 0 &&
            Schema::instance().table(fi.fileName()))
            return true;
    return false;
}

// Names of the older file's types, used only in the type-mismatch message; Outro, and any value
// outside the cases, falls through to "desconhecido".
QString nomeDoTipo(CampoParadox::Tipo t)
{
    switch (t) {
    case CampoParadox::Alpha:
        return QStringLiteral("Alpha");
    case CampoParadox::Data:
        return QStringLiteral("Date");
    case CampoParadox::Curto:
        return QStringLiteral("Short");
    case CampoParadox::Longo:
        return QStringLiteral("Long");
    case CampoParadox::Moeda:
        return QStringLiteral("Money");
    case CampoParadox::Numero:
        return QStringLiteral("Number");
    case CampoParadox::Logico:
        return QStringLiteral("Logical");
    case CampoParadox::Memo:
        return QStringLiteral("Memo");
    case CampoParadox::Blob:
        return QStringLiteral("Graphic/BLOB");
    case CampoParadox::Bytes:
        return QStringLiteral("Bytes");
    case CampoParadox::Hora:
        return QStringLiteral("Time");
    case CampoParadox::AutoInc:
        return QStringLiteral("AutoInc");
    case CampoParadox::Bcd:
        return QStringLiteral("BCD");
    case CampoParadox::Outro:
        break;
    }
    return QStringLiteral("desconhecido");
}

// Names of the program's types for the same message; a value matching no case gives an empty
// string.
QString nomeDoTipo(FieldType t)
{
    switch (t) {
    case FieldType::AutoInc:
        return QStringLiteral("AutoInc");
    case FieldType::Long:
        return QStringLiteral("Long");
    case FieldType::Number:
        return QStringLiteral("Number");
    case FieldType::Money:
        return QStringLiteral("Money");
    case FieldType::Alpha:
        return QStringLiteral("Alpha");
    case FieldType::Date:
        return QStringLiteral("Date");
    case FieldType::Time:
        return QStringLiteral("Time");
    case FieldType::Memo:
        return QStringLiteral("Memo");
    case FieldType::Graphic:
        return QStringLiteral("Graphic");
    }
    return QString();
}

// Used by cabe for Number and Money targets, so any numeric older type, BCD included, may go
// there.
bool numerico(CampoParadox::Tipo t)
{
    return t == CampoParadox::Curto || t == CampoParadox::Longo || t == CampoParadox::AutoInc ||
           t == CampoParadox::Moeda || t == CampoParadox::Numero || t == CampoParadox::Bcd;
}

// Whether a value of the older field can go into the program's field as it stands.
bool cabe(CampoParadox::Tipo de, FieldType para)
{
    // For example, a Logico field may go into Alpha (it becomes "True"/"False" below), a Moeda may
    // not go into Long, and a Memo may go into Alpha, with its width checked per record.
    switch (para) {
    case FieldType::AutoInc:
    case FieldType::Long:
        return de == CampoParadox::Curto || de == CampoParadox::Longo ||
               de == CampoParadox::AutoInc;
    case FieldType::Number:
    case FieldType::Money:
        return numerico(de);
    case FieldType::Alpha:
        return de == CampoParadox::Alpha || de == CampoParadox::Memo ||
               de == CampoParadox::Logico;
    case FieldType::Memo:
        return de == CampoParadox::Alpha || de == CampoParadox::Memo;
    case FieldType::Date:
        return de == CampoParadox::Data;
    case FieldType::Time:
        return de == CampoParadox::Hora;
    case FieldType::Graphic:
        return de == CampoParadox::Blob || de == CampoParadox::Bytes;
    }
    return false;
}

// One table of the folder, opened, with where each of its fields goes.
struct Fonte {
    const TableDef *def = nullptr;
    std::unique_ptr<TabelaParadox> tabela;
    // For file fields A, X, B where X is unknown to the program, destino is [dA, -1, dB] and
    // origem is [0, 2].
    QList<int> destino; // per field of the file: index in def->fields, or -1
    QList<int> origem;  // per stored column: index in the file's fields
    bool senhaDoUsuario = false;
    // This holds a position in origem, which is also the bind index k of the insert, not an index
    // among the file's fields.
    int indiceSenha = -1; // column of USUARIOS.DB's SENHA
};

// A file the import writes, with what it held before, to put back if the store refuses.
struct Escrita {
    QString destino;
    QByteArray conteudo;
    // When this is empty, undoing the write removes the file instead of restoring it.
    std::optional<QByteArray> anterior; // none: the file did not exist
};

std::optional<QByteArray> conteudoDe(const QString &arquivo)
{
    // Gives nullopt both for a missing file and for one that cannot be opened; callers cannot tell
    // the two apart.
    QFile f(arquivo);
    if (!f.exists() || !f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}

// Creates the folder first. QSaveFile replaces the file only on commit, so a short or failed write
// leaves the earlier content in place and fills erro.
bool grava(const QString &arquivo, const QByteArray &conteudo, QString *erro)
{
    if (!QDir().mkpath(QFileInfo(arquivo).absolutePath())) {
        *erro = QStringLiteral("Não foi possível criar a pasta de \"%1\".").arg(nativo(arquivo));
        return false;
    }
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly) || f.write(conteudo) != conteudo.size() || !f.commit()) {
        *erro = QStringLiteral("Não foi possível gravar \"%1\": %2")
                    .arg(nativo(arquivo), f.errorString());
        return false;
    }
    return true;
}

// A pick list as the program keeps it: UTF-8; the older program wrote Windows-1252.
QByteArray listaEmUtf8(const QByteArray &bytes)
{
    // Bytes that decode as UTF-8 with no error, pure ASCII included, are kept unchanged; anything
    // else is decoded as code page 1252 and re-encoded.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString texto = utf8(bytes);
    if (!utf8.hasError())
        return bytes;
    return textoDaPagina(bytes.constData(), bytes.size(), 1252).toUtf8();
}

} // namespace

int ResumoImportacao::recusados() const
{
    // Total of refused records over all tables read.
    int n = 0;
    for (const ResumoTabela &t : tabelas)
        n += t.recusados;
    return n;
}

// One line per table, such as "X: 10 lidos, 9 importados, 1 recusados", followed by its ignored
// fields and each refusal, then the missing tables and the files brought over.
QString ResumoImportacao::texto() const
{
    QString s;
    for (const ResumoTabela &t : tabelas) {
        s += QStringLiteral("%1: %2 lidos, %3 importados, %4 recusados\n")
                 .arg(t.tabela)
                 .arg(t.lidos)
                 .arg(t.importados)
                 .arg(t.recusados);
        if (!t.camposIgnorados.isEmpty())
            s += QStringLiteral("  campos ignorados (o Quilon não os tem): %1\n")
                     .arg(t.camposIgnorados.join(QStringLiteral(", ")));
        for (const QString &r : t.recusas)
            s += QStringLiteral("  %1\n").arg(r);
    }
    if (!ausentes.isEmpty())
        s += QStringLiteral("Tabelas não encontradas (mantidas como estavam): %1\n")
                 .arg(ausentes.join(QStringLiteral(", ")));
    if (!arquivos.isEmpty())
        s += QStringLiteral("Arquivos trazidos: %1\n").arg(arquivos.join(QStringLiteral(", ")));
    return s;
}

ImportacaoAnterior::ImportacaoAnterior(Database &db, OpcoesImportacao opcoes)
    : m_db(db), m_opcoes(std::move(opcoes))
{
}

// Pick-list files copied from the source folder into pastaDasListas; the source is searched in any
// letter case.
QStringList ImportacaoAnterior::listas()
{
    return {QStringLiteral("lista_receber.txt"), QStringLiteral("receber_credor.txt"),
            QStringLiteral("lista_saida.txt"), QStringLiteral("lista_credor.txt")};
}

// Every failure throws ErroImportacao. The checks, the occupancy question and the file writes are
// arranged so that a throw leaves the store uncommitted and the files as they were.
ResumoImportacao ImportacaoAnterior::importar(const QString &origem)
{
    const QFileInfo info(origem);
    if (!info.exists())
        throw ErroImportacao(QStringLiteral("\"%1\" não foi encontrado.").arg(nativo(origem)));

    // A backup archive is unpacked into a folder of its own, gone when the import ends.
    std::unique_ptr<QTemporaryDir> desempacotado;
    // A folder given directly is read in place; an archive replaces this path with its temporary
    // folder at 528.
    QString pasta = info.absoluteFilePath();
    if (info.isFile()) {
        desempacotado = std::make_unique<QTemporaryDir>();
        if (!desempacotado->isValid())
            throw ErroImportacao(QStringLiteral("Não foi possível criar uma pasta temporária."));
        TBackupFile arquivador;
        arquivador.setRestoreMode(TBackupFile::rmAll);
        arquivador.setRestoreFullPath(false);
        bool faltaVolume = false;
        // Stops the restore when the next volume file is absent and remembers it, so the message
        // can say a volume is missing instead of giving a generic error.
        arquivador.onNeedDisk = [&](TBackupFile &, quint16 disco, bool &continua) {
            if (!QFileInfo::exists(BackupFormat::volumeName(info.absoluteFilePath(), disco))) {
                faltaVolume = true;
                continua = false;
            }
        };
        // Errors are not handled during the restore; the reason is taken afterwards from
        // lastErrorDetail.
        arquivador.onError = [](TBackupFile &, int, const QString &) {};
        bool ok = false;
        // A BackupError thrown by restore is treated the same as a false return.
        try {
            ok = arquivador.restore(info.absoluteFilePath(), desempacotado->path());
        } catch (const BackupError &) {
            ok = false;
        }
        if (!ok) {
            QString porque = arquivador.lastErrorDetail();
            // Reason in order of preference: the archiver's detail, then the missing volume, then
            // the text for the last error code.
            if (porque.isEmpty())
                porque = faltaVolume ? QStringLiteral("falta um volume do Back-up.")
                                     : TBackupFile::errorText(arquivador.lastError());
            throw ErroImportacao(QStringLiteral("Não foi possível ler o arquivo de Back-up "
                                                "\"%1\": %2")
                                     .arg(nativo(origem), porque));
        }
        pasta = desempacotado->path();
    }
    // The installation folder holds its tables in "Tabelas".
    if (!temTabela(pasta)) {
        const QFileInfoList sub = QDir(pasta).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QFileInfo &fi : sub)
            if (fi.fileName().compare(QLatin1String("Tabelas"), Qt::CaseInsensitive) == 0 &&
                temTabela(fi.absoluteFilePath()))
                pasta = fi.absoluteFilePath();
    }

    ResumoImportacao resumo;
    std::vector<Fonte> fontes;
    // Each schema table is looked up as sqlName + ".db". Missing ones are listed by fileName and,
    // having no Fonte, are never deleted from or written to.
    for (const TableDef &t : Schema::instance().tables()) {
        QString arquivo = achaArquivo(pasta, t.sqlName + QStringLiteral(".db"));
        if (arquivo.isEmpty()) {
            resumo.ausentes << t.fileName;
            continue;
        }
        Fonte f;
        f.def = &t;
        f.tabela = std::make_unique<TabelaParadox>(arquivo);
        fontes.push_back(std::move(f));
    }
    if (fontes.empty())
        throw ErroImportacao(QStringLiteral("Nenhuma tabela do sistema anterior foi encontrada "
                                            "em \"%1\".")
                                 .arg(nativo(origem)));

    // Every table opened and checked before the store is touched.
    for (Fonte &f : fontes) {
        // Summaries are appended in the same order as fontes, so resumo.tabelas[n] at 670 matches
        // fontes[n].
        ResumoTabela r;
        r.arquivo = QFileInfo(f.tabela->arquivo()).fileName();
        r.tabela = f.def->fileName;
        try {
            QString senha;
            // A protected table needs the senha callback to supply the password; an unprotected
            // one is opened with an empty one.
            if (TabelaParadox::protegida(f.tabela->arquivo())) {
                if (!m_opcoes.senha || !m_opcoes.senha(r.arquivo, senha))
                    throw ErroImportacao(
                        QStringLiteral("A tabela %1 é protegida por senha; sem a senha, nada "
                                       "foi importado.")
                            .arg(r.arquivo),
                        true);
            }
            f.tabela->abrir(senha);
        } catch (const ErroParadox &e) {
            throw ErroImportacao(e.texto());
        }
        r.paginaDeCodigo = f.tabela->paginaDeCodigo();
        r.lidos = f.tabela->registros();
        const QList<CampoParadox> &campos = f.tabela->campos();
        for (int i = 0; i < campos.size(); ++i) {
            // Fields the program lacks are kept as -1 in destino and named in the summary instead
            // of failing the import.
            const int d = f.def->fieldIndex(campos[i].nome);
            f.destino << d;
            if (d < 0) {
                r.camposIgnorados << campos[i].nome;
                continue;
            }
            // indexOf finds the first occurrence, so a target already mapped by an earlier field
            // is not at the last position: with destino [3, -1, 3], indexOf(3) is 0, not 2, and
            // the import stops.
            if (f.destino.indexOf(d) != f.destino.size() - 1)
                throw ErroImportacao(QStringLiteral("A tabela %1 tem o campo %2 duas vezes.")
                                         .arg(r.arquivo, campos[i].nome));
            const FieldDef &alvo = f.def->fields[d];
            // One mismatched field stops the whole import before the store or any file has been
            // written.
            if (!cabe(campos[i].tipo, alvo.type))
                throw ErroImportacao(
                    QStringLiteral("O campo %1 da tabela %2 é do tipo %3; o Quilon guarda nele "
                                   "o tipo %4. Nada foi importado.")
                        .arg(campos[i].nome, r.arquivo, nomeDoTipo(campos[i].tipo),
                             nomeDoTipo(alvo.type)));
            f.origem << i;
            if (f.def->sqlName == QLatin1String("usuarios") &&
                alvo.name == QLatin1String("SENHA")) {
                f.senhaDoUsuario = true;
                // Set to the position just appended to origem, so it matches k in the insert loop
                // at 719.
                f.indiceSenha = int(f.origem.size()) - 1;
            }
        }
        resumo.tabelas << r;
    }

    // CONFIG.INI beside the tables or in the installation folder above "Tabelas".
    QList<Escrita> escritas;
    {
        // Looks beside the tables first. For a folder that is not an unpacked archive it also
        // looks one level up, in the installation folder above "Tabelas".
        QString ini = achaArquivo(pasta, QStringLiteral("CONFIG.INI"));
        if (ini.isEmpty() && !desempacotado)
            ini = achaArquivo(QFileInfo(pasta).absolutePath(), QStringLiteral("CONFIG.INI"));
        // Skipped when the program has no config file path.
        if (!ini.isEmpty() && !m_opcoes.arquivoConfig.isEmpty()) {
            // The older file's values over what the program has; its other lines stay.
            const ConfigIni valores =
                ConfigIni::read(ini, ConfigIni::read(m_opcoes.arquivoConfig));
            QTemporaryDir rascunho;
            const QString novo = rascunho.filePath(QStringLiteral("CONFIG.INI"));
            // The draft starts as a copy of the program's current file before the merged values
            // are written into it.
            if (const auto atual = conteudoDe(m_opcoes.arquivoConfig)) {
                QString erro;
                grava(novo, *atual, &erro);
            }
            QString erro;
            if (!rascunho.isValid() || !valores.write(novo, &erro))
                throw ErroImportacao(QStringLiteral("Não foi possível preparar o CONFIG.INI: %1")
                                         .arg(erro));
            // Nothing is written to the real file yet: its new content is read back from the
            // draft, and its present content is kept for undo.
            escritas << Escrita{m_opcoes.arquivoConfig, conteudoDe(novo).value_or(QByteArray()),
                                conteudoDe(m_opcoes.arquivoConfig)};
            resumo.arquivos << QStringLiteral("CONFIG.INI");
        }
        for (const QString &nome : listas()) {
            const QString lista = achaArquivo(pasta, nome);
            // A list is skipped when absent or when no destination folder is set; one that exists
            // but cannot be read stops the import.
            if (lista.isEmpty() || m_opcoes.pastaDasListas.isEmpty())
                continue;
            const auto bytes = conteudoDe(lista);
            if (!bytes)
                throw ErroImportacao(
                    QStringLiteral("Não foi possível ler \"%1\".").arg(nativo(lista)));
            const QString destino = QDir(m_opcoes.pastaDasListas).filePath(nome);
            // The list is converted to UTF-8, and the destination's present content is kept for
            // undo.
            escritas << Escrita{destino, listaEmUtf8(*bytes), conteudoDe(destino)};
            resumo.arquivos << nome;
        }
    }

    // Lets the caller prepare its progress display from the table summaries before the store is
    // queried.
    if (m_opcoes.inicio)
        m_opcoes.inicio(resumo.tabelas);

    try {
        QSqlDatabase c = m_db.connection();
        // Rows already in the tables to import: replace them only when the operator says so.
        QList<bool> ocupada;
        bool algumaOcupada = false;
        for (const Fonte &f : fontes) {
            QSqlQuery q(c);
            if (!q.exec(QStringLiteral("SELECT 1 FROM %1 LIMIT 1")
                            .arg(Engine::quote(f.def->sqlName))))
                throw StoreError(q.lastError().text());
            ocupada << q.next();
            algumaOcupada = algumaOcupada || ocupada.last();
        }
        // Existing rows are replaced only when the substituir callback exists and returns true;
        // otherwise the import is cancelled before any change.
        if (algumaOcupada && (!m_opcoes.substituir || !m_opcoes.substituir()))
            throw ErroImportacao(QStringLiteral("Importação cancelada: o banco de dados já tem "
                                                "dados e nada foi alterado."),
                                 true);

        // Every delete and insert below takes effect only at the commit at 773.
        Transaction tx(m_db);
        const Engine &motor = m_db.engine();
        QVariantList valores;
        for (std::size_t n = 0; n < fontes.size(); ++n) {
            Fonte &f = fontes[n];
            ResumoTabela &r = resumo.tabelas[int(n)];
            const TableDef &t = *f.def;
            QSqlQuery q(c);
            // Only tables that had rows are emptied, and only tables found in the source folder.
            if (ocupada[int(n)] &&
                !q.exec(QStringLiteral("DELETE FROM %1").arg(Engine::quote(t.sqlName))))
                throw StoreError(m_db.describeWriteError(q.lastError()));
            QStringList colunas, marcas;
            // Columns are listed in origem order, so bind index k matches column k.
            for (int i : std::as_const(f.origem)) {
                colunas << Engine::quote(t.fields[f.destino[i]].name);
                marcas << QStringLiteral("?");
            }
            // A table with no mapped field gets no insert and no identity reset or progress
            // report, though it was already emptied above if it had rows.
            if (colunas.isEmpty()) {
                r.importados = 0;
                continue;
            }
            q.setForwardOnly(true);
            if (!q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(Engine::quote(t.sqlName), colunas.join(u','),
                                    marcas.join(u','))))
                throw StoreError(q.lastError().text());
            const QList<CampoParadox> &campos = f.tabela->campos();
            for (int reg = 0; reg < r.lidos; ++reg) {
                try {
                    f.tabela->ler(reg, valores);
                } catch (const ErroParadox &e) {
                    throw ErroImportacao(e.texto());
                }
                QString recusa;
                // Stops checking a record at its first refusal; a refused record is counted and
                // skipped, and reading goes on with the next one.
                for (int k = 0; k < f.origem.size() && recusa.isEmpty(); ++k) {
                    const int i = f.origem[k];
                    const FieldDef &alvo = t.fields[f.destino[i]];
                    QVariant v = valores[i];
                    // Logical values become the strings "True"/"False"; a null stays null.
                    if (campos[i].tipo == CampoParadox::Logico && v.isValid())
                        v = v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
                    // With size 30 and a 35-character value, record 7 is refused as "registro 7: o
                    // campo NOME tem 35 caracteres; cabem 30"; record numbers start at 1.
                    if (alvo.type == FieldType::Alpha && v.isValid()) {
                        const qsizetype largura = v.toString().size();
                        if (largura > alvo.size)
                            recusa = QStringLiteral("registro %1: o campo %2 tem %3 caracteres; "
                                                    "cabem %4")
                                         .arg(reg + 1)
                                         .arg(alvo.name)
                                         .arg(largura)
                                         .arg(alvo.size);
                    }
                    // NaN or infinite numbers are refused rather than stored.
                    if ((alvo.type == FieldType::Number || alvo.type == FieldType::Money) &&
                        v.isValid() && !std::isfinite(v.toDouble()))
                        recusa = QStringLiteral("registro %1: o campo %2 não tem um número")
                                     .arg(reg + 1)
                                     .arg(alvo.name);
                    // Non-empty passwords are hashed unless they already are, so importing hashed
                    // values again does not hash them twice.
                    if (k == f.indiceSenha && f.senhaDoUsuario && v.isValid() &&
                        !v.toString().isEmpty() && !Passwords::isHashed(v.toString()))
                        v = Passwords::hash(v.toString());
                    try {
                        // A value outside the store's money range refuses the record instead of
                        // aborting the import.
                        q.bindValue(k, motor.toStore(alvo, v));
                    } catch (const MoneyOverflow &) {
                        recusa = QStringLiteral("registro %1: o valor do campo %2 está fora da "
                                                "faixa que o Quilon guarda")
                                     .arg(reg + 1)
                                     .arg(alvo.name);
                    }
                }
                if (!recusa.isEmpty()) {
                    ++r.recusados;
                    r.recusas << recusa;
                } else if (!q.exec()) {
                    throw ErroImportacao(QStringLiteral("Tabela %1, registro %2: %3. Nada foi "
                                                        "importado.")
                                             .arg(r.arquivo)
                                             .arg(reg + 1)
                                             .arg(m_db.describeWriteError(q.lastError())));
                } else {
                    ++r.importados;
                }
                // Reports every 512 records (at 512, 1024, and so on); the call at 749 then
                // reports the full count.
                if (m_opcoes.progresso && (reg + 1) % kPasso == 0)
                    m_opcoes.progresso(int(n), reg + 1);
            }
            q.finish();
            // Runs once all of the table's rows are in, followed by marking the table touched in
            // m_db.
            motor.resetIdentity(c, t);
            m_db.touch(t.sqlName);
            if (m_opcoes.progresso)
                m_opcoes.progresso(int(n), r.lidos);
        }

        // The files go in before the commit and are put back if it fails.
        QList<Escrita> feitas;
        // Puts back every file written so far: its old content, or removal when it did not exist;
        // errors while undoing are ignored.
        auto desfaz = [&feitas] {
            for (const Escrita &e : std::as_const(feitas)) {
                QString ignora;
                if (e.anterior)
                    grava(e.destino, *e.anterior, &ignora);
                else
                    QFile::remove(e.destino);
            }
        };
        // Files are written in order before the commit; a failed write undoes the earlier ones,
        // and the transaction is never committed.
        for (const Escrita &e : std::as_const(escritas)) {
            QString erro;
            if (!grava(e.destino, e.conteudo, &erro)) {
                desfaz();
                throw ErroImportacao(erro + QStringLiteral(" Nada foi importado."));
            }
            feitas << e;
        }
        try {
            // If the commit throws, the files are put back and the exception passes on.
            tx.commit();
        } catch (...) {
            desfaz();
            throw;
        }
    } catch (const StoreError &e) {
        throw ErroImportacao(e.message() + QStringLiteral(" Nada foi importado."));
    }
    return resumo;
}

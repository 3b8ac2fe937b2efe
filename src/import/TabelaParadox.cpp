/*
 * Reads Paradox .DB tables, with their .MB memo files, one row at a time into QVariant values.
 * Before pxlib opens a file, cabecalhoDanificado checks the header, the field sizes and the block
 * chain against the file and returns that chain. abrir then lets pxlib read the header and the
 * field list, checks the password against the header, and loads Doc with the chain and the first
 * record number of each block. `ler` takes record n from Doc's cached block, copies it into
 * m_linha and decodes each field with pxlib's getters, following memo and blob pointers through
 * Memo.
 */
#include "TabelaParadox.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTime>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

extern "C" {
#include <paradox.h>
}

namespace
{

// Bytes 0x80-0xFF of code page 850 (the DOS code page of Brazilian installations).
constexpr std::array<char16_t, 128> kCp850 = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8,
    0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2,
    0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1,
    0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD,
    0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2,
    0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514, 0x2534,
    0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560,
    0x2550, 0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, 0x00D3, 0x00DF, 0x00D4,
    0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE, 0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD,
    0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8, 0x00B0,
    0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0};

// Bytes 0x80-0x9F of Windows-1252; the rest of the upper half is Latin-1.
constexpr std::array<char16_t, 32> kCp1252 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Paradox dates count days from 01/01/0001; the Julian day of that date less one.
constexpr qint64 kJulianoDoZero = 1721425;

// The size of each .MB block that Memo::blocoEm reads; offsets inside a shared block are checked
// against it.
constexpr int kBlocoMemo = 4096;
// Nothing in a shop's tables comes near this; a larger length is a damaged pointer.
constexpr qint64 kMaiorBlob = 256 * 1024 * 1024;

// Little-endian 32-bit read, as the header and the row pointers store their numbers.
quint32 le32(const unsigned char *p)
{
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

// Filled by anotaErro through pxlib's error callback; it keeps only the last error message, for
// the text of ErroParadox.
struct Erros {
    QString ultimo;
};

// Passed to PX_new3 with an Erros as its user data. Warnings are dropped, and each error's text
// replaces the one before it.
void anotaErro(pxdoc_t *, int tipo, const char *msg, void *dados)
{
    if (tipo == PX_Warning || !dados)
        return;
    static_cast<Erros *>(dados)->ultimo = QString::fromLocal8Bit(msg);
}

// Maps pxlib's field type codes to CampoParadox::Tipo. Any code not listed, timestamps among them,
// becomes Outro, which `ler` leaves null.
CampoParadox::Tipo tipoDe(char t)
{
    switch (t) {
    case pxfAlpha:
        return CampoParadox::Alpha;
    case pxfDate:
        return CampoParadox::Data;
    case pxfShort:
        return CampoParadox::Curto;
    case pxfLong:
        return CampoParadox::Longo;
    case pxfCurrency:
        return CampoParadox::Moeda;
    case pxfNumber:
        return CampoParadox::Numero;
    case pxfLogical:
        return CampoParadox::Logico;
    case pxfMemoBLOb:
    case pxfFmtMemoBLOb:
        return CampoParadox::Memo;
    case pxfBLOb:
    case pxfOLE:
    case pxfGraphic:
        return CampoParadox::Blob;
    case pxfBytes:
        return CampoParadox::Bytes;
    case pxfTime:
        return CampoParadox::Hora;
    case pxfAutoInc:
        return CampoParadox::AutoInc;
    case pxfBCD:
        return CampoParadox::Bcd;
    default:
        return CampoParadox::Outro;
    }
}

QString nomeDoArquivo(const QString &arquivo)
{
    return QFileInfo(arquivo).fileName();
}

// Builds the Ilegivel error from the bare file name and a reason, such as the one
// cabecalhoDanificado returns.
ErroParadox danificada(const QString &arquivo, const QString &porque)
{
    return ErroParadox(ErroParadox::Ilegivel,
                       QStringLiteral("A tabela %1 está danificada (%2).")
                           .arg(nomeDoArquivo(arquivo), porque));
}

// The password checksum pxlib keeps in a header: made by writing a scratch table with it.
unsigned long somaDaSenha(const QByteArray &senha)
{
    // Returns 0 when the scratch folder or the pxlib document cannot be made. abrir calls this
    // only for a header with a nonzero checksum, so a 0 here is reported as a wrong password.
    QTemporaryDir pasta;
    if (!pasta.isValid())
        return 0;
    Erros erros;
    pxdoc_t *d = PX_new3(anotaErro, nullptr, nullptr, nullptr, &erros);
    if (!d)
        return 0;
    // The scratch table needs only one Alpha field of one byte; no record is ever written to it.
    auto *campo = static_cast<pxfield_t *>(d->malloc(d, sizeof(pxfield_t), "campo"));
    campo->px_fname = PX_strdup(d, "a");
    campo->px_ftype = pxfAlpha;
    campo->px_flen = 1;
    campo->px_fdc = 0;
    unsigned long soma = 0;
    const QByteArray nome = QFile::encodeName(pasta.filePath(QStringLiteral("s.db")));
    if (PX_create_file(d, campo, 1, nome.constData(), pxfFileTypNonIndexDB) == 0) {
        // Setting the password parameter makes pxlib put the checksum in the header's
        // px_encryption, which is read before PX_close.
        if (PX_set_parameter(d, "password", senha.constData()) == 0)
            soma = d->px_head->px_encryption;
        PX_close(d);
    }
    // QTemporaryDir removes the scratch file when `pasta` goes out of scope.
    PX_delete(d);
    return soma;
}

// Little-endian 16-bit read, used for the header's sizes and counts and for the block links.
quint16 le16(const unsigned char *p)
{
    return quint16(p[0] | p[1] << 8);
}

// pxlib deciphers a protected table's blocks with these; the library exports them, its
// header does not declare them.
extern "C" void px_decrypt_db_block(unsigned char *src, unsigned char *dest,
                                    unsigned long encryption, unsigned long blocksize,
                                    unsigned long blockno);
extern "C" void px_decrypt_mb_block(unsigned char *src, unsigned char *dest,
                                    unsigned long encryption, unsigned long blocksize);

// The key of a protected table (0: not protected), as pxlib takes it from the header.
quint32 chaveDoCabecalho(const unsigned char *h)
{
    // The key is normally read at 0x25; the marker 0xFF00FF00 there sends the read to 0x5C
    // instead.
    const quint32 chave = le32(h + 0x25);
    return chave == 0xFF00FF00u ? le32(h + 0x5C) : chave;
}

// Bytes of a field in the row: 0 where any size up to 255 goes.
int tamanhoFixo(int tipo)
{
    // cabecalhoDanificado refuses a field whose declared size differs from the size given here,
    // such as a Long field declared as 2 bytes. Alpha, Bytes and the memo types return 0 and are
    // checked in other ways.
    switch (tipo) {
    case pxfLogical:
        return 1;
    case pxfShort:
        return 2;
    case pxfDate:
    case pxfLong:
    case pxfTime:
    case pxfAutoInc:
        return 4;
    case pxfCurrency:
    case pxfNumber:
    case pxfTimestamp:
        return 8;
    case pxfBCD:
        return 17;
    default:
        return 0;
    }
}

// One data block of the chain: its 1-based number in the file and the count of records it holds.
struct BlocoDeDados {
    int numero;
    int registros;
};

// pxlib trusts the header: a chain of data blocks that loops or leaves the file keeps its open
// reading for ever (a protected table's links are enciphered too), and field sizes that do not
// add up make it read past the row. Everything it relies on is checked here first.
// Empty when the file can be handed to pxlib; otherwise what is wrong.
// `cadeia` receives the data blocks in order with the records of each.
QString cabecalhoDanificado(const QString &arquivo, QList<BlocoDeDados> *cadeia = nullptr)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("não foi possível abrir o arquivo");
    const qint64 bytes = f.size();
    // 0x78 bytes cover every fixed header field read below; a shorter file cannot be a table.
    const QByteArray cab = f.read(0x78);
    if (cab.size() < 0x78)
        return QStringLiteral("arquivo truncado");
    const auto *h = reinterpret_cast<const unsigned char *>(cab.constData());
    const int tamanhoRegistro = le16(h);
    const qint64 tamanhoCabecalho = le16(h + 2);
    const int tipo = h[4];
    const int kb = h[5];
    // Only the two data-file types pass, so an index or another kind of Paradox file is refused.
    if (tipo != pxfFileTypIndexDB && tipo != pxfFileTypNonIndexDB)
        return QStringLiteral("não é um arquivo de dados");
    // The block size is in kilobytes and must be one of the listed values; for example, 4 gives
    // 4096-byte blocks.
    if (kb != 1 && kb != 2 && kb != 3 && kb != 4 && kb != 8 && kb != 16 && kb != 32)
        return QStringLiteral("tamanho de bloco inválido");
    if (tamanhoCabecalho < 0x78 || tamanhoCabecalho > bytes)
        return QStringLiteral("arquivo truncado");
    const qint64 tamanhoBloco = qint64(kb) * 1024;
    // Each block keeps 6 bytes for its link and its count ahead of the records, so one record must
    // fit in the rest. With 4 KB blocks a record can be at most 4090 bytes.
    if (tamanhoRegistro == 0 || tamanhoRegistro > tamanhoBloco - 6)
        return QStringLiteral("tamanho de registro inválido");
    // Counts only the whole blocks after the header; a partial block at the end is not counted.
    const qint64 blocos = (bytes - tamanhoCabecalho) / tamanhoBloco;
    const int declarados = le16(h + 0x0C);
    const int primeiro = le16(h + 0x0E);
    const int ultimo = le16(h + 0x10);
    // The first and last block numbers must be both zero (no blocks in use) or both set, and
    // neither may exceed the declared count.
    if (declarados > blocos || primeiro > declarados || ultimo > declarados ||
        (primeiro == 0) != (ultimo == 0))
        return QStringLiteral("número de blocos não confere com o arquivo");
    const qint64 registros = le32(h + 6);
    // The most records one block can hold. With 4096-byte blocks and 100-byte records this is
    // (4096-6)/100 = 40, so 3 declared blocks cap the header's record count at 120.
    const qint64 porBloco = (tamanhoBloco - 6) / tamanhoRegistro;
    if (registros > qint64(declarados) * porBloco || (registros > 0 && primeiro == 0))
        return QStringLiteral("arquivo truncado");

    // Fields: type and size of each after the fixed header (Paradox 4 and later add 0x20
    // bytes to it), adding up to the record.
    const int campos = le16(h + 0x21);
    const qint64 descricoes = h[0x39] >= 5 ? 0x78 : 0x58;
    if (campos < 1 || campos > 255 || descricoes + 2 * qint64(campos) > tamanhoCabecalho)
        return QStringLiteral("número de campos inválido");
    if (!f.seek(descricoes))
        return QStringLiteral("arquivo truncado");
    const QByteArray desc = f.read(2 * campos);
    if (desc.size() != 2 * campos)
        return QStringLiteral("arquivo truncado");
    int soma = 0;
    for (int i = 0; i < campos; ++i) {
        const int t = quint8(desc[2 * i]);
        const int n = quint8(desc[2 * i + 1]);
        const int fixo = tamanhoFixo(t);
        // The last 10 bytes of a memo, blob, OLE or graphic field's space hold the pointer that
        // `blob` reads, so the field needs at least 10 bytes.
        const bool noMemo = t == pxfMemoBLOb || t == pxfFmtMemoBLOb || t == pxfBLOb ||
                            t == pxfOLE || t == pxfGraphic;
        if (n == 0 || (fixo && n != fixo) || (noMemo && n < 10))
            return QStringLiteral("campo %1 com tamanho inválido").arg(i + 1);
        soma += n;
    }
    // The sizes must add up exactly to the record size; otherwise reading a field would run into
    // the next record.
    if (soma != tamanhoRegistro)
        return QStringLiteral("tamanho de registro inválido");

    // The chain of data blocks: inside the file, each block once, no longer than the header
    // says, holding the records the header counts.
    const quint32 chave = chaveDoCabecalho(h);
    // Indexed by block number from 1 to declarados; index 0 is unused, because a link of 0 ends
    // the chain.
    QList<bool> visto(declarados + 1, false);
    QByteArray bloco;
    qint64 contados = 0;
    int passos = 0;
    // The walk stops as damage on a block number beyond the count, a block seen before, or more
    // steps than there are declared blocks. A link of 0 ends it normally.
    for (int b = primeiro; b != 0; ++passos) {
        if (b > declarados || visto[b] || passos >= declarados)
            return QStringLiteral("cadeia de blocos danificada");
        visto[b] = true;
        if (!f.seek(tamanhoCabecalho + (b - 1) * tamanhoBloco))
            return QStringLiteral("arquivo truncado");
        // An unprotected block needs only its 6-byte head. A protected block is read whole,
        // because it is deciphered as a full block keyed by its number.
        bloco = f.read(chave ? tamanhoBloco : 6);
        if (bloco.size() != (chave ? tamanhoBloco : 6))
            return QStringLiteral("arquivo truncado");
        auto *p = reinterpret_cast<unsigned char *>(bloco.data());
        if (chave)
            px_decrypt_db_block(p, p, chave, tamanhoBloco, b);
        // The signed word at offset 4 holds (records - 1) times the record size, so -recordSize
        // means an empty block. For example, 200 with 100-byte records gives (200+100)/100 = 3
        // records.
        const int extra = qint16(le16(p + 4));
        if (extra < -tamanhoRegistro || (extra + tamanhoRegistro) % tamanhoRegistro != 0 ||
            (extra + tamanhoRegistro) / tamanhoRegistro > porBloco)
            return QStringLiteral("bloco %1 danificado").arg(b);
        contados += (extra + tamanhoRegistro) / tamanhoRegistro;
        if (cadeia)
            cadeia->append({b, (extra + tamanhoRegistro) / tamanhoRegistro});
        // The link to the next block is the first word of the head.
        b = le16(p);
    }
    // Together the blocks must hold exactly the header's record count. `ler` bounds its index by
    // that count and then reads records through this chain.
    if (contados != registros)
        return QStringLiteral("número de registros não confere com os blocos");
    return QString();
}

} // namespace

// pxlib for the header and the values; the data blocks read here, one whole block at a time
// along the chain checked at opening (pxlib's own reader goes to the file for every record,
// many times slower over a large table).
struct TabelaParadox::Doc {
    Erros erros;
    pxdoc_t *px = nullptr;
    bool aberto = false;
    QFile arquivo;
    QList<BlocoDeDados> cadeia;
    QList<qint64> primeiro; // the first record of each block of the chain
    qint64 cabecalho = 0;
    qint64 tamanhoBloco = 0;
    int tamanhoRegistro = 0;
    quint32 chave = 0;
    int lido = -1; // the block of the chain in `bloco`
    // One block buffer, sized to the block size in abrir and reused for every block read.
    QByteArray bloco;

    // pxlib's document is closed only if PX_open_file succeeded, and it is deleted in either case.
    ~Doc()
    {
        if (px) {
            if (aberto)
                PX_close(px);
            PX_delete(px);
        }
    }
    // The record `n` (0 first) within its block, or null when unreadable.
    const char *registro(qint64 n)
    {
        // Records are asked for in order, so most calls find the block already held. Otherwise
        // upper_bound finds the last block whose first record is not past n. For example, firsts
        // 0, 40 and 80 with n = 45 give block index 1.
        if (lido < 0 || n < primeiro[lido] || n >= primeiro[lido] + cadeia[lido].registros) {
            const auto i = std::upper_bound(primeiro.cbegin(), primeiro.cend(), n) -
                           primeiro.cbegin() - 1;
            if (i < 0 || n >= primeiro[i] + cadeia[i].registros)
                return nullptr;
            // Reset before reading, so a failed read never leaves a half-filled buffer marked as
            // valid.
            lido = -1;
            const int numero = cadeia[i].numero;
            if (!arquivo.seek(cabecalho + (numero - 1) * tamanhoBloco) ||
                arquivo.read(bloco.data(), tamanhoBloco) != tamanhoBloco)
                return nullptr;
            if (chave) {
                auto *p = reinterpret_cast<unsigned char *>(bloco.data());
                px_decrypt_db_block(p, p, chave, tamanhoBloco, numero);
            }
            lido = int(i);
        }
        // Records follow the 6-byte head one after another. In the example above, record 45 is the
        // sixth record of its block.
        return bloco.constData() + 6 + (n - primeiro[lido]) * tamanhoRegistro;
    }
};

// The .MB file, read block by block. pxlib's own reader of it overruns its stack in the
// version Debian ships, so the pointers of the rows are followed here. A protected table's
// .MB file is enciphered in runs of 256 bytes, each on its own, with the table's key.
struct TabelaParadox::Memo {
    QFile arquivo;
    qint64 tamanho = 0;
    quint32 chave = 0;
    // Start offset of the block held in `bloco`, or -1 when none is valid.
    qint64 blocoLido = -1;
    QByteArray bloco;

    bool abrir(const QString &nome, quint32 chaveDaTabela)
    {
        arquivo.setFileName(nome);
        if (!arquivo.open(QIODevice::ReadOnly))
            return false;
        tamanho = arquivo.size();
        chave = chaveDaTabela;
        return true;
    }
    // Caches one block; `blob` reads the type byte and the table of a shared block from it.
    const unsigned char *blocoEm(qint64 inicio)
    {
        if (inicio != blocoLido) {
            blocoLido = -1;
            bloco = ler(inicio, kBlocoMemo);
            if (bloco.size() != kBlocoMemo)
                return nullptr;
            blocoLido = inicio;
        }
        return reinterpret_cast<const unsigned char *>(bloco.constData());
    }
    QByteArray ler(qint64 inicio, qint64 n)
    {
        // A range outside the file gives an empty array; callers compare sizes and treat it as
        // damage.
        if (inicio < 0 || n < 0 || inicio + n > tamanho)
            return QByteArray();
        if (!chave)
            return arquivo.seek(inicio) ? arquivo.read(n) : QByteArray();
        // Whole runs of 256 bytes around the data, deciphered.
        const qint64 de = inicio & ~qint64(255);
        const qint64 ate = std::min(tamanho, (inicio + n + 255) & ~qint64(255));
        if (!arquivo.seek(de))
            return QByteArray();
        QByteArray b = arquivo.read(ate - de);
        // If the file does not end on a 256-byte boundary and the run reaches its end, the run
        // comes back short and the read fails.
        if (b.size() != ate - de || b.size() % 256 != 0)
            return QByteArray();
        auto *p = reinterpret_cast<unsigned char *>(b.data());
        px_decrypt_mb_block(p, p, chave, b.size());
        return b.mid(inicio - de, n);
    }
};

TabelaParadox::TabelaParadox(const QString &arquivoDb) : m_arquivo(arquivoDb) {}

TabelaParadox::~TabelaParadox() = default;

// Checks the header first, so a damaged file reports its damage before pxlib opens it. The local
// Doc closes the file on return or on a throw.
bool TabelaParadox::protegida(const QString &arquivoDb)
{
    if (const QString porque = cabecalhoDanificado(arquivoDb); !porque.isEmpty())
        throw danificada(arquivoDb, porque);
    Doc doc;
    doc.px = PX_new3(anotaErro, nullptr, nullptr, nullptr, &doc.erros);
    const QByteArray nome = QFile::encodeName(arquivoDb);
    if (!doc.px || PX_open_file(doc.px, nome.constData()) != 0)
        throw ErroParadox(ErroParadox::Ilegivel,
                          QStringLiteral("O arquivo %1 não é uma tabela Paradox legível.")
                              .arg(nomeDoArquivo(arquivoDb)));
    doc.aberto = true;
    return doc.px->px_head->px_encryption != 0;
}

void TabelaParadox::abrir(const QString &senha)
{
    const QString nome = nomeDoArquivo(m_arquivo);
    // Builds the error with pxlib's last message in parentheses, or with no reason when the
    // message is empty.
    auto ilegivel = [&](const QString &porque) {
        QString t = QStringLiteral("O arquivo %1 não é uma tabela Paradox legível").arg(nome);
        if (!porque.isEmpty())
            t += QStringLiteral(" (%1)").arg(porque);
        return ErroParadox(ErroParadox::Ilegivel, t + u'.');
    };
    m_doc = std::make_unique<Doc>();
    m_doc->px = PX_new3(anotaErro, nullptr, nullptr, nullptr, &m_doc->erros);
    if (!m_doc->px)
        throw ilegivel(QString());
    // A header that does not fit the file is refused before pxlib walks its blocks.
    QList<BlocoDeDados> cadeia;
    // The checked chain is kept, because Doc reads records only along it and never through pxlib's
    // reader.
    if (const QString porque = cabecalhoDanificado(m_arquivo, &cadeia); !porque.isEmpty())
        throw danificada(m_arquivo, porque);
    const QByteArray arquivo = QFile::encodeName(m_arquivo);
    if (PX_open_file(m_doc->px, arquivo.constData()) != 0)
        throw ilegivel(m_doc->erros.ultimo);
    m_doc->aberto = true;
    const pxhead_t *h = m_doc->px->px_head;
    // What was checked in the file must be what pxlib read.
    if (h->px_numrecords < 0 || h->px_recordsize <= 0 || h->px_numfields <= 0)
        throw danificada(m_arquivo, QStringLiteral("cabeçalho inválido"));

    if (h->px_encryption != 0) {
        // SenhaNecessaria lets the caller tell a missing password from a wrong one.
        if (senha.isEmpty())
            throw ErroParadox(ErroParadox::SenhaNecessaria,
                              QStringLiteral("A tabela %1 é protegida por senha.").arg(nome));
        // The header keeps 32 bits, which pxlib may read back sign-extended.
        if (quint32(somaDaSenha(senha.toLatin1())) != quint32(h->px_encryption))
            throw ErroParadox(ErroParadox::SenhaIncorreta,
                              QStringLiteral("Senha incorreta para a tabela %1.").arg(nome));
    }

    // Zero for an unprotected table, which turns off deciphering in both Doc and Memo.
    m_chave = quint32(h->px_encryption);
    m_doc->arquivo.setFileName(m_arquivo);
    if (!m_doc->arquivo.open(QIODevice::ReadOnly))
        throw ilegivel(m_doc->arquivo.errorString());
    m_doc->cadeia = cadeia;
    qint64 antes = 0;
    // The first record number of each block is a running sum of the counts: counts 40, 40 and 12
    // give 0, 40 and 80.
    for (const BlocoDeDados &b : std::as_const(cadeia)) {
        m_doc->primeiro << antes;
        antes += b.registros;
    }
    m_doc->cabecalho = h->px_headersize;
    // Read as the block size in kilobytes, in the same way the header check read its block size.
    m_doc->tamanhoBloco = qint64(h->px_maxtablesize) * 1024;
    m_doc->tamanhoRegistro = h->px_recordsize;
    m_doc->chave = m_chave;
    m_doc->bloco = QByteArray(m_doc->tamanhoBloco, '\0');
    // Any DOS code page other than 850 is read as Windows-1252.
    m_codePage = h->px_doscodepage == 850 ? 850 : 1252;
    m_registros = h->px_numrecords;
    m_campos.clear();
    m_inicio.clear();
    const pxfield_t *f = PX_get_fields(m_doc->px);
    int inicio = 0;
    bool temBlob = false;
    for (int i = 0; i < h->px_numfields; ++i) {
        CampoParadox c;
        // Field names end at their first null or at 256 bytes, and are decoded with the code page
        // just chosen.
        c.nome = texto(f[i].px_fname, qstrnlen(f[i].px_fname, 256));
        c.tipo = tipoDe(f[i].px_ftype);
        c.tamanho = f[i].px_flen;
        c.decimais = f[i].px_fdc;
        c.grafico = f[i].px_ftype == pxfGraphic;
        const bool noMemo = c.tipo == CampoParadox::Memo || c.tipo == CampoParadox::Blob;
        // The same size rule as the header check, applied again to the fields pxlib returned.
        if (c.tamanho <= 0 || (noMemo && c.tamanho < 10))
            throw danificada(m_arquivo,
                             QStringLiteral("campo %1 com tamanho inválido").arg(c.nome));
        temBlob = temBlob || noMemo;
        m_campos << c;
        // m_inicio holds each field's byte offset in the row; sizes 10, 4 and 8 give offsets 0, 10
        // and 14.
        m_inicio << inicio;
        inicio += c.tamanho;
    }
    if (inicio != h->px_recordsize)
        throw danificada(m_arquivo, QStringLiteral("tamanho de registro inválido"));
    m_linha = QByteArray(h->px_recordsize, '\0');

    // Drops the memo reader of an earlier opening; a table with no memo or blob field needs no .MB
    // file.
    m_memo.reset();
    if (temBlob) {
        // Beside the table, with its base name in any letter case.
        const QFileInfo info(m_arquivo);
        const QString base = info.completeBaseName();
        QString mb;
        // If more than one file matches, the last one listed wins.
        for (const QFileInfo &fi : info.dir().entryInfoList(QDir::Files))
            if (fi.completeBaseName().compare(base, Qt::CaseInsensitive) == 0 &&
                fi.suffix().compare(QLatin1String("mb"), Qt::CaseInsensitive) == 0)
                mb = fi.absoluteFilePath();
        m_memo = std::make_unique<Memo>();
        if (mb.isEmpty() || !m_memo->abrir(mb, m_chave))
            throw ErroParadox(ErroParadox::SemMemo,
                              QStringLiteral("Falta o arquivo %1.MB, com os textos e as figuras "
                                             "da tabela %2.")
                                  .arg(base, nome));
    }
}

QString TabelaParadox::paginaDeCodigo() const
{
    return m_codePage == 850 ? QStringLiteral("CP850") : QStringLiteral("Windows-1252");
}

// Bytes below 0x80 are ASCII in both pages. For 850 the upper half comes from kCp850; for 1252
// only 0x80 to 0x9F come from kCp1252 and the rest map to the same code point.
QString textoDaPagina(const char *bytes, qsizetype n, int codePage)
{
    QString s(n, Qt::Uninitialized);
    QChar *out = s.data();
    for (qsizetype i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80)
            out[i] = QChar(c);
        else if (codePage == 850)
            out[i] = QChar(kCp850[c - 0x80]);
        else
            out[i] = QChar(c < 0xA0 ? kCp1252[c - 0x80] : char16_t(c));
    }
    return s;
}

QString TabelaParadox::texto(const char *bytes, qsizetype n) const
{
    return textoDaPagina(bytes, n, m_codePage);
}

QByteArray TabelaParadox::blob(const char *dado, int tamanho, bool grafico, int registro,
                               const CampoParadox &campo)
{
    auto corrompido = [&] {
        return ErroParadox(ErroParadox::Ilegivel,
                           QStringLiteral("O arquivo .MB da tabela %1 está danificado (registro "
                                          "%2, campo %3).")
                               .arg(nomeDoArquivo(m_arquivo))
                               .arg(registro + 1)
                               .arg(campo.nome));
    };
    // The pointer takes the last 10 bytes of the field's space, and its first 8 bytes give a
    // 32-bit position and a 32-bit length. The bytes before the pointer can hold a short value
    // kept in the row.
    const int noRegistro = tamanho - 10;
    const auto *ponteiro = reinterpret_cast<const unsigned char *>(dado + noRegistro);
    const quint32 posicao = le32(ponteiro);
    const qint64 comprimento = le32(ponteiro + 4);
    // A length of zero is an empty value; `ler` leaves it null.
    if (comprimento == 0)
        return QByteArray();
    QByteArray dados;
    if (posicao == 0) {
        // Short enough to live in the row itself.
        if (comprimento > noRegistro)
            throw corrompido();
        dados = QByteArray(dado, comprimento);
    } else {
        if (!m_memo || comprimento > kMaiorBlob)
            throw corrompido();
        // The position splits into a block offset in its upper 24 bits and an index in its low
        // byte. For example, 0x00001203 means block offset 0x1200 and entry 3.
        const qint64 bloco = qint64(posicao & 0xFFFFFF00u);
        const int indice = int(posicao & 0xFF);
        const unsigned char *b = m_memo->blocoEm(bloco);
        if (!b)
            throw corrompido();
        if (indice == 0xFF) {
            // A block (or run of blocks) of its own: type 2, its length, the data after 9 bytes.
            if (b[0] != 2 || le32(b + 3) < comprimento)
                throw corrompido();
            // Read through `ler` rather than from the cached block, since a blob with a block of
            // its own can run past 4096 bytes.
            dados = m_memo->ler(bloco + 9, comprimento);
        } else {
            // A block shared by small blobs: type 3, a table of 64 five-byte entries at 12.
            if (b[0] != 3 || indice >= 64)
                throw corrompido();
            const unsigned char *entrada = b + 12 + indice * 5;
            // An entry's first byte gives the data offset in 16-byte units, so 5 gives offset 80.
            // A zero byte is refused.
            const qint64 inicio = qint64(entrada[0]) * 16;
            if (entrada[0] == 0 || inicio + comprimento > kBlocoMemo)
                throw corrompido();
            dados = QByteArray(reinterpret_cast<const char *>(b + inicio), comprimento);
        }
        // A short read means the .MB file ends before the length the row claims.
        if (dados.size() != comprimento)
            throw corrompido();
    }
    // Paradox keeps a picture behind a header of eight bytes; a bitmap starts with "BM".
    if (grafico && !dados.startsWith("BM") && dados.size() > 8 && dados.mid(8, 2) == "BM")
        dados.remove(0, 8);
    return dados;
}

void TabelaParadox::ler(int registro, QVariantList &valores)
{
    // Also refused when abrir has not succeeded, because then there is no Doc.
    if (!m_doc || registro < 0 || registro >= m_registros)
        throw ErroParadox(ErroParadox::Ilegivel,
                          QStringLiteral("Registro %1 inexistente na tabela %2.")
                              .arg(registro + 1)
                              .arg(nomeDoArquivo(m_arquivo)));
    pxdoc_t *px = m_doc->px;
    char *linha = m_linha.data();
    const char *dados = m_doc->registro(registro);
    if (dados)
        std::memcpy(linha, dados, size_t(m_linha.size()));
    else
        throw ErroParadox(ErroParadox::Ilegivel,
                          QStringLiteral("Não foi possível ler o registro %1 da tabela %2 "
                                         "(arquivo danificado ou truncado).")
                              .arg(registro + 1)
                              .arg(nomeDoArquivo(m_arquivo)));
    // Every value is reset, so nothing from the previous row remains, and a field that cannot be
    // read stays null.
    valores.resize(m_campos.size());
    for (int i = 0; i < m_campos.size(); ++i) {
        const CampoParadox &c = m_campos[i];
        char *dado = linha + m_inicio[i];
        QVariant &v = valores[i];
        v = QVariant();
        switch (c.tipo) {
        case CampoParadox::Alpha: {
            // Alpha text ends at its first null or fills the field; an empty value stays null
            // rather than becoming an empty string.
            const qsizetype n = qstrnlen(dado, size_t(c.tamanho));
            if (n > 0)
                v = texto(dado, n);
            break;
        }
        case CampoParadox::Data: {
            long dias = 0;
            // pxlib returns a positive result when a value is present, and a day count of 0 or
            // less is left null. For example, day 1 gives Julian day 1721426.
            if (PX_get_data_long(px, dado, c.tamanho, &dias) > 0 && dias > 0) {
                const QDate d = QDate::fromJulianDay(qint64(dias) + kJulianoDoZero);
                if (d.isValid())
                    v = d;
            }
            break;
        }
        case CampoParadox::Hora: {
            long ms = 0;
            // Milliseconds since midnight; any value outside one day is left null.
            if (PX_get_data_long(px, dado, c.tamanho, &ms) > 0 && ms >= 0 && ms < 86400000)
                v = QTime::fromMSecsSinceStartOfDay(int(ms));
            break;
        }
        case CampoParadox::Curto: {
            short s = 0;
            if (PX_get_data_short(px, dado, c.tamanho, &s) > 0)
                v = qint64(s);
            break;
        }
        case CampoParadox::Longo:
        case CampoParadox::AutoInc: {
            long l = 0;
            if (PX_get_data_long(px, dado, c.tamanho, &l) > 0)
                v = qint64(l);
            break;
        }
        case CampoParadox::Moeda:
        case CampoParadox::Numero: {
            double d = 0;
            if (PX_get_data_double(px, dado, c.tamanho, &d) > 0)
                v = d;
            break;
        }
        case CampoParadox::Logico: {
            char b = 0;
            if (PX_get_data_byte(px, dado, c.tamanho, &b) > 0)
                v = b != 0;
            break;
        }
        case CampoParadox::Bcd: {
            char *s = nullptr;
            if (PX_get_data_bcd(px, reinterpret_cast<unsigned char *>(dado), c.decimais, &s) > 0 && s) {
                bool ok = false;
                const double d = QByteArray(s).toDouble(&ok);
                if (ok)
                    v = d;
            }
            if (s)
                px->free(px, s);
            break;
        }
        case CampoParadox::Memo: {
            const QByteArray b = blob(dado, c.tamanho, false, registro, c);
            if (!b.isEmpty()) {
                qsizetype n = b.size();
                // Trailing nulls of the memo are dropped before decoding.
                while (n > 0 && b[n - 1] == '\0')
                    --n;
                v = texto(b.constData(), n);
            }
            break;
        }
        case CampoParadox::Bytes:
            // Bytes fields are copied raw, trailing zeros included.
            v = QByteArray(dado, c.tamanho);
            break;
        case CampoParadox::Blob: {
            const QByteArray b = blob(dado, c.tamanho, c.grafico, registro, c);
            if (!b.isEmpty())
                v = b;
            break;
        }
        // Timestamps and any unknown type stay null.
        case CampoParadox::Outro:
            break;
        }
    }
}

#pragma once

// Writes small Paradox tables with pxlib's own writer, as an older installation left them,
// for the import's tests and benchmark.

#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QList>
#include <QString>
#include <QTime>
#include <QVariant>

#include <cstring>
#include <stdexcept>

extern "C" {
#include <paradox.h>
// Exported by pxlib, not declared in its header: how a protected table is enciphered.
void px_encrypt_mb_block(unsigned char *src, unsigned char *dest, unsigned long encryption,
                         unsigned long blocksize);
void px_encrypt_db_block(unsigned char *src, unsigned char *dest, unsigned long encryption,
                         unsigned long blocksize, unsigned long blockno);
void px_decrypt_db_block(unsigned char *src, unsigned char *dest, unsigned long encryption,
                         unsigned long blocksize, unsigned long blockno);
}

#include <functional>
#include <memory>

struct CampoEscrito {
    QByteArray nome;
    char tipo; // pxfAlpha, pxfDate, ...
    int tamanho;
    int decimais = 0;
};

// Field helpers, with pxlib's sizes.
inline CampoEscrito pxAlpha(const char *nome, int n)
{
    return {nome, pxfAlpha, n};
}
inline CampoEscrito pxAuto(const char *nome)
{
    return {nome, pxfAutoInc, 4};
}
inline CampoEscrito pxLong(const char *nome)
{
    return {nome, pxfLong, 4};
}
inline CampoEscrito pxShort(const char *nome)
{
    return {nome, pxfShort, 2};
}
inline CampoEscrito pxNumber(const char *nome)
{
    return {nome, pxfNumber, 8};
}
inline CampoEscrito pxMoney(const char *nome)
{
    return {nome, pxfCurrency, 8};
}
inline CampoEscrito pxDate(const char *nome)
{
    return {nome, pxfDate, 4};
}
inline CampoEscrito pxTime(const char *nome)
{
    return {nome, pxfTime, 4};
}
inline CampoEscrito pxLogical(const char *nome)
{
    return {nome, pxfLogical, 1};
}
// Memo n: n characters in the row, the rest in the .MB file.
inline CampoEscrito pxMemo(const char *nome, int n)
{
    return {nome, pxfMemoBLOb, n + 10};
}
inline CampoEscrito pxFmtMemo(const char *nome, int n)
{
    return {nome, pxfFmtMemoBLOb, n + 10};
}
inline CampoEscrito pxGraphic(const char *nome, int n)
{
    return {nome, pxfGraphic, n + 10};
}

class EscritorParadox
{
public:
    // Text values are QByteArray (bytes as stored, in the table's code page) or QString
    // (Latin-1 letters, the same bytes in Windows-1252); blobs QByteArray; null leaves blank.
    EscritorParadox(const QString &arquivo, QList<CampoEscrito> campos, int codePage = 1252,
                    const QByteArray &senha = QByteArray())
        : m_campos(std::move(campos))
    {
        m_px = PX_new();
        auto *f = static_cast<pxfield_t *>(
            m_px->malloc(m_px, sizeof(pxfield_t) * size_t(m_campos.size()), "campos"));
        bool blob = false;
        for (int i = 0; i < m_campos.size(); ++i) {
            f[i].px_fname = PX_strdup(m_px, m_campos[i].nome.constData());
            f[i].px_ftype = m_campos[i].tipo;
            f[i].px_flen = m_campos[i].tamanho;
            f[i].px_fdc = m_campos[i].decimais;
            blob = blob || m_campos[i].tipo == pxfMemoBLOb || m_campos[i].tipo == pxfGraphic ||
                   m_campos[i].tipo == pxfFmtMemoBLOb || m_campos[i].tipo == pxfBLOb;
        }
        const QByteArray nome = QFile::encodeName(arquivo);
        if (PX_create_file(m_px, f, int(m_campos.size()), nome.constData(),
                           pxfFileTypNonIndexDB) != 0)
            throw std::runtime_error("PX_create_file");
        PX_set_value(m_px, "codepage", float(codePage));
        if (!senha.isEmpty())
            PX_set_parameter(m_px, "password", senha.constData());
        if (blob) {
            QByteArray mb = nome;
            mb.chop(2);
            mb += "MB";
            // pxlib looks for room in a protected table's .MB through its deciphering reader
            // but writes it in clear, which garbles it: the table is written in clear and
            // enciphered whole when closed, as Paradox leaves it.
            if (!senha.isEmpty()) {
                m_chave = quint32(m_px->px_head->px_encryption);
                m_px->px_head->px_encryption = 0;
                m_arquivo = arquivo;
                m_mb = QFile::decodeName(mb);
            }
            if (PX_set_blob_file(m_px, mb.constData()) != 0)
                throw std::runtime_error("PX_set_blob_file");
        }
        m_linha.resize(PX_get_recordsize(m_px));
    }
    ~EscritorParadox() { fechar(); }

    // Rows laid in the data blocks here, in a table without password or .MB: pxlib's own
    // writer takes hours over a million rows. Called before the first row.
    void blocosProprios(const QString &arquivo)
    {
        const pxhead_t *h = m_px->px_head;
        m_tamanhoBloco = h->px_maxtablesize * 1024;
        m_cabecalho = h->px_headersize;
        m_blocos = std::make_unique<QFile>(arquivo);
        if (!m_blocos->open(QIODevice::ReadWrite))
            throw std::runtime_error("blocos");
        m_bloco = QByteArray(m_tamanhoBloco, '\0');
    }

    void fechar()
    {
        if (!m_px)
            return;
        PX_close(m_px);
        PX_delete(m_px);
        m_px = nullptr;
        if (m_chave)
            cifra();
        if (m_blocos) {
            if (m_noBloco > 0)
                gravaBloco();
            // The header pxlib left with no rows, now counting the blocks written.
            auto poe = [&](int onde, quint32 v, int n) {
                QByteArray b;
                for (int i = 0; i < n; ++i)
                    b.append(char(v >> (8 * i)));
                m_blocos->seek(onde);
                m_blocos->write(b);
            };
            if (m_numeroBloco > 0)
                poe(m_cabecalho + (m_numeroBloco - 1) * m_tamanhoBloco, 0, 2); // the last
            poe(0x06, quint32(m_registros), 4);
            poe(0x0A, quint32(m_numeroBloco), 2);
            poe(0x0C, quint32(m_numeroBloco), 2);
            poe(0x0E, m_numeroBloco ? 1 : 0, 2);
            poe(0x10, quint32(m_numeroBloco), 2);
            m_blocos.reset();
        }
    }

    void linha(const QVariantList &valores)
    {
        std::memset(m_linha.data(), 0, size_t(m_linha.size()));
        char *p = m_linha.data();
        for (int i = 0; i < m_campos.size(); ++i) {
            const CampoEscrito &c = m_campos[i];
            const QVariant v = i < valores.size() ? valores[i] : QVariant();
            if (v.isValid() && !v.isNull()) {
                QByteArray b = v.typeId() == QMetaType::QByteArray ? v.toByteArray()
                                                                   : v.toString().toLatin1();
                switch (c.tipo) {
                case pxfAlpha:
                    b.resize(std::min<qsizetype>(b.size(), c.tamanho));
                    b.append('\0');
                    PX_put_data_alpha(m_px, p, c.tamanho, b.data());
                    break;
                case pxfDate:
                    PX_put_data_long(m_px, p, 4, int(v.toDate().toJulianDay() - 1721425));
                    break;
                case pxfTime:
                    PX_put_data_long(m_px, p, 4, v.toTime().msecsSinceStartOfDay());
                    break;
                case pxfShort:
                    PX_put_data_short(m_px, p, 2, short(v.toInt()));
                    break;
                case pxfLong:
                case pxfAutoInc:
                    PX_put_data_long(m_px, p, 4, v.toInt());
                    break;
                case pxfNumber:
                case pxfCurrency:
                    PX_put_data_double(m_px, p, 8, v.toDouble());
                    break;
                case pxfLogical:
                    PX_put_data_byte(m_px, p, 1, v.toBool() ? 1 : 0);
                    break;
                default: // memo, graphic, blob
                    PX_put_data_blob(m_px, p, c.tamanho, b.data(), int(b.size()));
                    break;
                }
            }
            p += c.tamanho;
        }
        if (m_blocos) {
            const int n = int(m_linha.size());
            std::memcpy(m_bloco.data() + 6 + m_noBloco * n, m_linha.constData(), size_t(n));
            ++m_registros;
            if (++m_noBloco == (m_tamanhoBloco - 6) / n)
                gravaBloco();
            return;
        }
        if (PX_put_record(m_px, m_linha.data()) < 0)
            throw std::runtime_error("PX_put_record");
    }

private:
    std::unique_ptr<QFile> m_blocos;
    QByteArray m_bloco;
    int m_tamanhoBloco = 0;
    int m_cabecalho = 0;
    int m_noBloco = 0;
    int m_numeroBloco = 0;
    qint64 m_registros = 0;

    // Block k links to k - 1 and k + 1; the last to none.
    void gravaBloco()
    {
        ++m_numeroBloco;
        const int anterior = m_numeroBloco - 1;
        const int extra = (m_noBloco - 1) * int(m_linha.size());
        m_bloco[0] = char(m_numeroBloco + 1);
        m_bloco[1] = char((m_numeroBloco + 1) >> 8);
        m_bloco[2] = char(anterior);
        m_bloco[3] = char(anterior >> 8);
        m_bloco[4] = char(extra);
        m_bloco[5] = char(extra >> 8);
        m_blocos->seek(m_cabecalho + qint64(m_numeroBloco - 1) * m_tamanhoBloco);
        m_blocos->write(m_bloco);
        m_bloco.fill('\0');
        m_noBloco = 0;
    }

    QList<CampoEscrito> m_campos;
    pxdoc_t *m_px = nullptr;
    QByteArray m_linha;
    quint32 m_chave = 0; // of a protected table with a .MB file, enciphered when closed
    QString m_arquivo;
    QString m_mb;

    // Every data block (and the whole .MB, in runs of 256 bytes) enciphered with the key the
    // header then names.
    void cifra()
    {
        QFile db(m_arquivo);
        if (!db.open(QIODevice::ReadWrite))
            return; // the reading test then fails on the clear table
        QByteArray tudo = db.readAll();
        const int cabecalho = quint8(tudo[2]) | quint8(tudo[3]) << 8;
        const int tamanhoBloco = quint8(tudo[5]) * 1024;
        auto poe32 = [&](int onde, quint32 v) {
            for (int i = 0; i < 4; ++i)
                tudo[onde + i] = char(v >> (8 * i));
        };
        poe32(0x25, 0xFF00FF00u);
        poe32(0x5C, m_chave);
        for (int n = 1; cabecalho + qint64(n) * tamanhoBloco <= tudo.size(); ++n) {
            auto *p = reinterpret_cast<unsigned char *>(tudo.data()) + cabecalho +
                      (n - 1) * tamanhoBloco;
            px_encrypt_db_block(p, p, m_chave, tamanhoBloco, n);
        }
        db.seek(0);
        db.write(tudo);
        QFile mb(m_mb);
        if (!mb.open(QIODevice::ReadWrite))
            return;
        QByteArray b = mb.readAll();
        b.resize((b.size() + 255) / 256 * 256, '\0');
        auto *p = reinterpret_cast<unsigned char *>(b.data());
        px_encrypt_mb_block(p, p, m_chave, b.size());
        mb.seek(0);
        mb.write(b);
    }
};

// Changes data block `numero` (1 first) of a protected table as deciphered, enciphering it back.
inline bool reescreveBlocoCifrado(const QString &arquivo, int numero,
                                  const std::function<void(QByteArray &)> &muda)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    const QByteArray cab = f.read(0x78);
    if (cab.size() != 0x78)
        return false;
    auto le = [&](int onde, int n) {
        quint32 v = 0;
        for (int i = n - 1; i >= 0; --i)
            v = v << 8 | quint8(cab[onde + i]);
        return v;
    };
    quint32 chave = le(0x25, 4);
    if (chave == 0xFF00FF00u)
        chave = le(0x5C, 4);
    const qint64 tamanhoBloco = qint64(quint8(cab[5])) * 1024;
    const qint64 onde = le(2, 2) + (numero - 1) * tamanhoBloco;
    if (!chave || !f.seek(onde))
        return false;
    QByteArray bloco = f.read(tamanhoBloco);
    if (bloco.size() != tamanhoBloco)
        return false;
    auto *p = reinterpret_cast<unsigned char *>(bloco.data());
    px_decrypt_db_block(p, p, chave, tamanhoBloco, numero);
    muda(bloco);
    p = reinterpret_cast<unsigned char *>(bloco.data());
    px_encrypt_db_block(p, p, chave, tamanhoBloco, numero);
    return f.seek(onde) && f.write(bloco) == tamanhoBloco;
}

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <stdexcept>

// What went wrong reading a Paradox table, in Portuguese for the operator.
class ErroParadox : public std::runtime_error
{
public:
    enum Tipo { Ilegivel, SemMemo, SenhaNecessaria, SenhaIncorreta };
    ErroParadox(Tipo tipo, const QString &texto)
        : std::runtime_error(texto.toStdString()), m_tipo(tipo), m_texto(texto)
    {
    }
    Tipo tipo() const { return m_tipo; }
    QString texto() const { return m_texto; }

private:
    Tipo m_tipo;
    QString m_texto;
};

// Text of an older installation's files in its code page (1252 or 850), as Unicode.
QString textoDaPagina(const char *bytes, qsizetype n, int codePage);

// A field as the table's header declares it.
struct CampoParadox {
    enum Tipo {
        Alpha,
        Data,
        Curto,   // short integer
        Longo,   // long integer
        Moeda,   // money
        Numero,
        Logico,
        Memo,    // memo and formatted memo
        Blob,    // graphic, binary and OLE, in the .MB file
        Bytes,   // a few bytes kept in the row
        Hora,
        AutoInc,
        Bcd,
        Outro    // timestamp and anything else: read as null
    };
    QString nome;
    Tipo tipo = Outro;
    int tamanho = 0; // bytes in the row
    int decimais = 0; // of a BCD field
    bool grafico = false;
};

// One table of an older installation: the .DB file through pxlib, its memo and picture data
// from the .MB file beside it. Text comes in the table's own code page (Windows-1252 or
// CP850, from its header). A table protected by a password opens only with that password.
//
// Values: text as QString, dates as QDate and times as QTime (blank: null), integers as
// qint64, number and money as double, logical as bool, pictures and other binary data as
// QByteArray. Every failure is an ErroParadox, never a crash.
class TabelaParadox
{
public:
    explicit TabelaParadox(const QString &arquivoDb);
    ~TabelaParadox();
    TabelaParadox(const TabelaParadox &) = delete;
    TabelaParadox &operator=(const TabelaParadox &) = delete;

    // Whether the table is protected, read from its header alone (throws when unreadable).
    static bool protegida(const QString &arquivoDb);

    void abrir(const QString &senha = QString());

    QString arquivo() const { return m_arquivo; }
    int registros() const { return m_registros; }
    const QList<CampoParadox> &campos() const { return m_campos; }
    // "Windows-1252" or "CP850".
    QString paginaDeCodigo() const;

    // Reads the row (0 first) into `valores`, one per field.
    void ler(int registro, QVariantList &valores);

private:
    struct Doc;
    struct Memo;
    QByteArray blob(const char *dado, int tamanho, bool grafico, int registro,
                    const CampoParadox &campo);
    QString texto(const char *bytes, qsizetype n) const;

    QString m_arquivo;
    std::unique_ptr<Doc> m_doc;
    std::unique_ptr<Memo> m_memo;
    QList<CampoParadox> m_campos;
    QList<int> m_inicio; // where each field starts in the row
    QByteArray m_linha;
    int m_registros = 0;
    int m_codePage = 1252;
    quint32 m_chave = 0; // a protected table's, for its .MB file
};

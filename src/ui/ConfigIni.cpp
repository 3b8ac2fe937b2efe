/*
 * Reads and writes the company and printer settings of CONFIG.INI. One table of nine section/key
 * pairs, each pointing to a ConfigIni member, serves both directions: read() overlays the values
 * found in the file on the defaults it is given, and write() edits the existing text in place,
 * replacing the line the reader would take, inserting missing keys into their section and keeping
 * every other line. Files are read as UTF-8 with a Latin-1 fallback and written as UTF-8 through
 * QSaveFile.
 */
#include "ConfigIni.h"

#include "ProgramFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QStringDecoder>

#include <array>

QString ConfigIni::defaultNome()
{
    return QStringLiteral("NOME DA EMPRESA");
}

QString ConfigIni::defaultCodePage()
{
    return QStringLiteral("WINDOWS-1252");
}

ConfigIni ConfigIni::defaults()
{
    const QString naoInformado = QStringLiteral("Não Informado");
    return {defaultNome(),
            naoInformado,
            naoInformado,
            naoInformado,
            QStringLiteral("(00)0000-0000"),
            QStringLiteral("LPT1"),
            naoInformado,
            naoInformado,
            defaultCodePage()};
}

// Differs from defaults() only in the case of the placeholder text and in the sample telephone.
ConfigIni ConfigIni::windowDefaults()
{
    const QString naoInformado = QStringLiteral("Não informado");
    return {defaultNome(),
            naoInformado,
            naoInformado,
            naoInformado,
            QStringLiteral("(11)1234-5678"),
            QStringLiteral("LPT1"),
            naoInformado,
            naoInformado,
            defaultCodePage()};
}

namespace
{

struct Chave {
    const char *section;
    const char *key;
    // A pointer to member, so read() and write() share this table instead of naming each field
    // twice.
    QString ConfigIni::*member;
};

// Every key of the file. CNPJ and IE live with the printer, not with the company.
const std::array<Chave, 9> &chaves()
{
    static const std::array<Chave, 9> c{{
        {"EMPRESA", "NOME", &ConfigIni::nome},
        {"EMPRESA", "ENDERECO", &ConfigIni::endereco},
        {"EMPRESA", "BAIRRO", &ConfigIni::bairro},
        {"EMPRESA", "CIDADE", &ConfigIni::cidade},
        {"EMPRESA", "TELEFONE", &ConfigIni::telefone},
        {"IMPRESSORAS", "NAOFISCAL", &ConfigIni::naoFiscal},
        {"IMPRESSORAS", "CNPJ", &ConfigIni::cnpj},
        {"IMPRESSORAS", "IE", &ConfigIni::ie},
        {"IMPRESSORAS", "CODEPAGE", &ConfigIni::codePage},
    }};
    return c;
}

// UTF-8 or, failing that, Latin-1 (a file written by the older program).
QString textoDoArquivo(const QString &fileName, bool *existe = nullptr)
{
    // The existence flag is set even when the file cannot be opened; an unreadable file gives
    // empty text, which readIni() treats as having no keys.
    QFile f(fileName);
    if (existe)
        *existe = f.exists();
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = f.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    // One invalid UTF-8 sequence anywhere switches the whole file to Latin-1.
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    return text;
}

QString secaoDaLinha(const QString &raw)
{
    const QString line = raw.trimmed();
    // "[ Empresa ]" gives "EMPRESA"; "[]" gives an empty name and so is not taken as a section.
    if (line.startsWith(u'[') && line.endsWith(u']'))
        return line.mid(1, line.size() - 2).trimmed().toUpper();
    return QString();
}

// The key of a "key=value" line, upper case; empty for any other line.
QString chaveDaLinha(const QString &raw)
{
    const QString line = raw.trimmed();
    if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#') || line.startsWith(u'['))
        return QString();
    const qsizetype eq = line.indexOf(u'=');
    // No "=" at all, or an empty key as in "=x", is not a key line.
    if (eq <= 0)
        return QString();
    return line.left(eq).trimmed().toUpper();
}

// Reads an INI file the way Windows does: sections and keys without regard to case, the value
// as it stands after "=" (commas included); the first of two equal keys counts.
QHash<QString, QString> readIni(const QString &fileName)
{
    QHash<QString, QString> values;
    QString section;
    // Split on LF only; a CR left at the end is dropped by trimmed().
    for (const QString &raw : textoDoArquivo(fileName).split(QLatin1Char('\n'))) {
        const QString s = secaoDaLinha(raw);
        if (!s.isEmpty()) {
            section = s;
            continue;
        }
        const QString key = chaveDaLinha(raw);
        if (key.isEmpty())
            continue;
        const QString line = raw.trimmed();
        // The value starts after the first "=", so "NOME=A=B" gives "A=B"; one pair of surrounding
        // double quotes is removed.
        QString value = line.mid(line.indexOf(u'=') + 1).trimmed();
        if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
            value = value.mid(1, value.size() - 2);
        // Keys before any section get an id starting with "/", which no entry of the table
        // matches.
        const QString id = section + u'/' + key;
        if (!values.contains(id))
            values.insert(id, value);
    }
    return values;
}

} // namespace

// A key missing from the file keeps its default; a key present with an empty value replaces the
// default with an empty text.
ConfigIni ConfigIni::read(const QString &iniFile, const ConfigIni &defaults)
{
    ConfigIni c = defaults;
    const QHash<QString, QString> ini = readIni(iniFile);
    for (const Chave &k : chaves()) {
        const QString id = QLatin1String(k.section) + u'/' + QLatin1String(k.key);
        if (ini.contains(id))
            c.*k.member = ini.value(id);
    }
    return c;
}

bool ConfigIni::write(const QString &iniFile, QString *error) const
{
    bool existe = false;
    const QString texto = textoDoArquivo(iniFile, &existe);
    // CRLF when the file already uses it anywhere or does not exist yet, otherwise LF.
    const QString fim = texto.contains(QLatin1String("\r\n")) || !existe ? QStringLiteral("\r\n")
                                                                         : QStringLiteral("\n");
    QStringList linhas;
    if (!texto.isEmpty()) {
        linhas = texto.split(QLatin1Char('\n'));
        for (QString &l : linhas)
            if (l.endsWith(u'\r'))
                l.chop(1);
        // The empty piece after a final newline is dropped, so join() plus the closing newline
        // does not add a blank line on every write.
        if (linhas.last().isEmpty())
            linhas.removeLast();
    }

    for (const Chave &k : chaves()) {
        const QString secao = QLatin1String(k.section);
        const QString linhaNova = QLatin1String(k.key) + u'=' + this->*k.member;
        // The line the reader takes: the first of the key in any block of its section.
        QString atual;
        // Points just after the last non-blank line of the first block of the section, so a new
        // key goes before that block's trailing blank lines: with "[EMPRESA]", "NOME=x", "", a
        // missing BAIRRO goes in at index 2.
        qsizetype fimDoPrimeiroBloco = -1; // after the last key line of the first block
        bool noPrimeiroBloco = false;
        bool feito = false;
        for (qsizetype i = 0; i < linhas.size() && !feito; ++i) {
            const QString s = secaoDaLinha(linhas[i]);
            if (!s.isEmpty()) {
                // Leaving the section's first block ends the insertion tracking; later blocks of
                // the same section are still searched for the key but never receive new lines.
                if (atual == secao)
                    noPrimeiroBloco = false;
                atual = s;
                if (s == secao && fimDoPrimeiroBloco < 0) {
                    noPrimeiroBloco = true;
                    fimDoPrimeiroBloco = i + 1;
                }
                continue;
            }
            if (atual != secao)
                continue;
            if (chaveDaLinha(linhas[i]) == QLatin1String(k.key)) {
                linhas[i] = linhaNova;
                feito = true;
            } else if (noPrimeiroBloco && !linhas[i].trimmed().isEmpty()) {
                fimDoPrimeiroBloco = i + 1;
            }
        }
        if (feito)
            continue;
        if (fimDoPrimeiroBloco >= 0) {
            linhas.insert(fimDoPrimeiroBloco, linhaNova);
        } else {
            // When the section does not exist, it is appended after a blank separator line, with
            // the key under it.
            if (!linhas.isEmpty() && !linhas.last().trimmed().isEmpty())
                linhas << QString();
            linhas << u'[' + secao + u']' << linhaNova;
        }
    }

    const QFileInfo info(iniFile);
    // mkpath() also succeeds when the folder already exists.
    if (!QDir().mkpath(info.absolutePath())) {
        if (error)
            *error = QStringLiteral("Não foi possível criar a pasta %1.").arg(info.absolutePath());
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit(), so a failed
    // write leaves the old file as it was.
    QSaveFile f(iniFile);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    // Every line, the last included, ends with the chosen line ending.
    f.write((linhas.join(fim) + fim).toUtf8());
    if (!f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

QString ConfigIni::pathFor(const QString &programFolder)
{
    return ProgramFiles::configIni(programFolder);
}

/*
 * Loads the company and printer settings from an INI file into ConfigIni, with a default for every
 * key, and picks where that file lives. readIni flattens the file into a map keyed "SECTION/KEY"
 * in upper case, and read looks each setting up there.
 */
#include "ConfigIni.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>
#include <QStringDecoder>

QString ConfigIni::defaultNome()
{
    return QStringLiteral("NOME DA EMPRESA");
}

namespace
{
// Reads an INI file the way Windows does: sections and keys without regard to case, the value
// as it stands after "=" (commas included), UTF-8 or, failing that, Latin-1.
QHash<QString, QString> readIni(const QString &fileName)
{
    QHash<QString, QString> values;
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return values;
    const QByteArray bytes = f.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    // Bytes that are not valid UTF-8 are reread as Latin-1, which accepts any byte.
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    QString section;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            // Upper-casing section and key names lets "[Empresa]" with "nome=" match the lookups
            // of EMPRESA/NOME.
            section = line.mid(1, line.size() - 2).trimmed().toUpper();
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // Skips lines without "=" and lines whose key would be empty.
        if (eq <= 0)
            continue;
        QString value = line.mid(eq + 1).trimmed();
        // Surrounding double quotes are dropped: NOME="LOJA X" gives LOJA X.
        if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
            value = value.mid(1, value.size() - 2);
        const QString key = section + u'/' + line.left(eq).trimmed().toUpper();
        // The first occurrence of a key wins and later duplicates are ignored; keys before any
        // section are stored under "/KEY".
        if (!values.contains(key))
            values.insert(key, value);
    }
    return values;
}
} // namespace

ConfigIni ConfigIni::read(const QString &iniFile)
{
    const QString naoInformado = QStringLiteral("Não Informado");
    ConfigIni c;
    const QHash<QString, QString> ini = readIni(iniFile);
    auto get = [&](const char *section, const char *key, const QString &def) {
        return ini.value(QLatin1String(section) + u'/' + QLatin1String(key), def);
    };
    c.nome = get("EMPRESA", "NOME", defaultNome());
    c.endereco = get("EMPRESA", "ENDERECO", naoInformado);
    c.bairro = get("EMPRESA", "BAIRRO", naoInformado);
    c.cidade = get("EMPRESA", "CIDADE", naoInformado);
    c.telefone = get("EMPRESA", "TELEFONE", QStringLiteral("(00)0000-0000"));
    c.naoFiscal = get("IMPRESSORAS", "NAOFISCAL", QStringLiteral("LPT1"));
    // CNPJ and IE live with the printer, not with the company.
    c.cnpj = get("IMPRESSORAS", "CNPJ", naoInformado);
    c.ie = get("IMPRESSORAS", "IE", naoInformado);
    return c;
}

QString ConfigIni::pathFor(const QString &programFolder)
{
    const QString beside = QDir(programFolder).filePath(QStringLiteral("CONFIG.INI"));
    const QFileInfo folder(programFolder);
    // The file beside the program is used when it exists, even in a read-only folder, or when the
    // folder is writable, even if the file is still absent.
    if (QFileInfo::exists(beside) || (folder.isDir() && folder.isWritable()))
        return beside;
    const QString user = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    return QDir(user).filePath(QStringLiteral("CONFIG.INI"));
}

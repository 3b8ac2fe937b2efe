/*
 * Reads and rewrites the libpq password file, one entry per line: host, port, database, user and
 * password, separated by unescaped colons. save puts the new line where libpq's first-match lookup
 * will find it and drops exact duplicates of the same key. The file is kept readable by its owner
 * only before, during and after the write.
 */
#include "PgPass.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PgPass
{

namespace
{

// One field of a line as libpq reads it: up to an unescaped ":", "\" taking the next
// character as it is.
struct Campo {
    QByteArray value;
    bool wildcard = false;
};

QList<Campo> campos(const QByteArray &line, int count)
{
    QList<Campo> out;
    qsizetype i = 0;
    // A field is taken only when a ":" ends it, so the fourth field needs the password after it;
    // asking for 4 never reads the password.
    while (out.size() < count && i <= line.size()) {
        const qsizetype start = i;
        Campo c;
        while (i < line.size() && line[i] != ':') {
            // A trailing "\" has nothing to escape and is kept as it is.
            if (line[i] == '\\' && i + 1 < line.size())
                ++i;
            c.value += line[i++];
        }
        if (i >= line.size())
            break; // a line with too few fields never matches
        // The raw text is tested, so an escaped "\*" is a literal star, not a wildcard.
        c.wildcard = line.mid(start, i - start) == "*";
        out << c;
        ++i;
    }
    return out;
}

QByteArray escaped(const QString &field)
{
    return escape(field).toUtf8();
}

bool proprioSomente(const QString &file)
{
    return QFile::permissions(file) ==
           (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
}

} // namespace

QString path(const QString &passfileOption)
{
    // Precedence: the passfile option, then PGPASSFILE, then .pgpass in the home folder.
    if (!passfileOption.isEmpty())
        return passfileOption;
    const QString env = qEnvironmentVariable("PGPASSFILE");
    if (!env.isEmpty())
        return env;
    return QDir::home().filePath(QStringLiteral(".pgpass"));
}

QString escape(const QString &field)
{
    // Only a whole-field "*" is a wildcard, so it alone gets that escape; "a:b\c" becomes
    // "a\:b\\c".
    if (field == QLatin1String("*"))
        return QStringLiteral("\\*");
    QString out;
    for (const QChar c : field) {
        if (c == u':' || c == u'\\')
            out += u'\\';
        out += c;
    }
    return out;
}

QString save(const QString &file, const Chave &chave, const QString &password)
{
    const QString tudo = chave.host + chave.port + chave.database + chave.user + password;
    // A line break would split the entry across lines, so such input is refused before the file is
    // touched.
    if (tudo.contains(u'\n') || tudo.contains(u'\r') || tudo.contains(QChar(0)))
        return QStringLiteral("Os dados da conexão não podem ter quebras de linha.");
    const QList<QByteArray> chaveBytes{chave.host.toUtf8(), chave.port.toUtf8(),
                                       chave.database.toUtf8(), chave.user.toUtf8()};
    const QByteArray nova = escaped(chave.host) + ':' + escaped(chave.port) + ':' +
                            escaped(chave.database) + ':' + escaped(chave.user) + ':' +
                            escaped(password);
    const QByteArray nomeLocal = QFile::encodeName(file);

    // Owner-only before a byte of it is written: a new file is made so, an existing one
    // that others could read is closed to them first (libpq would ignore it anyway).
    QByteArray antes;
    if (QFileInfo::exists(file)) {
        if (!proprioSomente(file) && ::chmod(nomeLocal.constData(), 0600) != 0)
            return QStringLiteral("Não foi possível proteger o arquivo \"%1\".").arg(file);
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return QStringLiteral("Não foi possível ler o arquivo \"%1\": %2")
                .arg(file, f.errorString());
        antes = f.readAll();
    } else {
        // O_EXCL fails if the file appeared after the existence check, instead of reusing it with
        // its own modes.
        const int fd = ::open(nomeLocal.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0)
            return QStringLiteral("Não foi possível criar o arquivo \"%1\".").arg(file);
        ::close(fd);
    }

    QList<QByteArray> linhas = antes.split('\n');
    // An empty file, or one ending in a newline, splits into a last empty piece, which is dropped
    // so that no blank line is written back.
    const bool terminava = antes.isEmpty() || antes.endsWith('\n');
    if (terminava)
        linhas.removeLast();
    qsizetype lugar = -1;
    for (qsizetype i = 0; i < linhas.size();) {
        QByteArray l = linhas[i];
        if (l.endsWith('\r'))
            l.chop(1);
        // Comment lines give no fields and so never match.
        const QList<Campo> c = l.startsWith('#') ? QList<Campo>() : campos(l, 4);
        bool igual = c.size() == 4;
        bool responde = c.size() == 4;
        for (qsizetype k = 0; k < c.size(); ++k) {
            igual = igual && !c[k].wildcard && c[k].value == chaveBytes[k];
            responde = responde && (c[k].wildcard || c[k].value == chaveBytes[k]);
        }
        // lugar is the first line libpq would use for this key, exact or wildcard: with
        // "*:*:*:*:old" first, the new line goes above it and the wildcard line stays.
        if (responde && lugar < 0)
            lugar = i;
        // Exact non-wildcard lines for the key are removed; when one of them is the first match,
        // the new line takes its place.
        if (igual) {
            linhas.removeAt(i);
            continue;
        }
        ++i;
    }
    if (lugar < 0)
        linhas.append(nova);
    else
        linhas.insert(lugar, nova);

    // QSaveFile writes a temporary file and replaces the target on commit, so a failed write
    // leaves the old file whole.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
            .arg(file, out.errorString());
    out.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    out.write(linhas.join('\n') + '\n');
    if (!out.commit())
        return QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
            .arg(file, out.errorString());
    if (!proprioSomente(file) && ::chmod(nomeLocal.constData(), 0600) != 0)
        return QStringLiteral("Não foi possível proteger o arquivo \"%1\".").arg(file);
    return QString();
}

} // namespace PgPass

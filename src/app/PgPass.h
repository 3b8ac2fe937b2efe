#pragma once

#include <QString>

// The password file libpq reads (~/.pgpass): the one place the server's password is kept.
// Lines "host:port:database:user:password", ":" and "\" escaped by "\", "*" matching
// anything, "#" a comment; libpq takes the first line that matches and ignores the file
// when others may read it.
namespace PgPass
{

struct Chave {
    QString host;
    QString port;
    QString database;
    QString user;
};

// The file libpq reads: the connection string's passfile, else PGPASSFILE, else ~/.pgpass.
QString path(const QString &passfileOption = QString());

// A field escaped for the file; a lone "*" is escaped too, so it is not a wildcard.
QString escape(const QString &field);

// Stores the password of `chave`: its line replaced (or added before the first line that would
// also answer for it), every other line kept as it was. The file is created owner-only and
// stays so, and is replaced whole or not at all. Empty on success, else the reason.
QString save(const QString &file, const Chave &chave, const QString &password);

} // namespace PgPass

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The code pages the non-fiscal printer may take (CODEPAGE in CONFIG.INI). The text receipt is
// built as text and turned into bytes here, one character at a time: a character the page
// cannot hold becomes '?'. Qt's converters know neither CP850 nor CP860, hence the tables.
namespace PaginaDeCodigo
{

enum class Pagina { Windows1252, Cp850, Cp860, Utf8 };

// "WINDOWS-1252", "CP850", "CP860", "UTF-8": as CONFIG.INI holds them, the default first.
QStringList nomes();
QString nome(Pagina pagina);
// By its name, without regard to case; nullopt for a name not in the list.
std::optional<Pagina> porNome(const QString &nome);

QByteArray codifica(const QString &texto, Pagina pagina);

} // namespace PaginaDeCodigo

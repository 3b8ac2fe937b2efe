#pragma once

#include <QHash>
#include <QList>
#include <QString>

class Database;

// The shared permissions of secondary users: one row of Checkbox.db, each field "True" or
// "False". A permission is granted unless its field reads "False".
namespace Permissions
{

enum class Effect { Show, Enable, None };
enum class Group { Permitir, CadastroPermitir };

struct Entry {
    QString field;   // "01" ... "15"
    QString caption; // the check box's caption
    Group group;
    // The button, menu or menu entry of the main window it gates and what denying it does,
    // as the main window's table of entries says (ShellMenu).
    QString control;
    Effect effect = Effect::None;
};

// In the order they are applied: 01 to 06, then 09 to 15 (07 is stored only).
const QList<Entry> &entries();

// Field values of the single row; empty when the table has no row.
QHash<QString, QString> read(Database &db);
inline bool granted(const QString &value)
{
    return value != QLatin1String("False");
}

} // namespace Permissions

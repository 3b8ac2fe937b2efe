#pragma once

#include "Database.h"

#include <QStringList>

// Where the store lives: the "dados/pasta" setting, overridden by --dados DIR, defaulting to
// the "Tabelas" folder in the user's data location. Settings live in the user's
// configuration folder (Quilon/Quilon.conf).
namespace StoreSettings {

QString defaultDataFolder();
// Reads the settings and the command line (arguments as given to main).
DatabaseOptions fromSettings(const QStringList &arguments = {});
void saveDataFolder(const QString &folder);

} // namespace StoreSettings

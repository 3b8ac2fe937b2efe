#pragma once

#include "Database.h"

#include <QString>

// Where the store lives: the "dados/pasta" setting, overridden by --dados DIR, defaulting to
// the "Tabelas" folder in the user's data location. Settings live in the user's
// configuration folder (Quilon/Quilon.conf).
namespace StoreSettings {

QString defaultDataFolder();
// Reads the settings; dataFolder, when not empty, is the folder of --dados (ProgramArguments).
DatabaseOptions fromSettings(const QString &dataFolder = QString());

} // namespace StoreSettings

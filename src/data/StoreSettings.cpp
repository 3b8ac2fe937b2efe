/*
 * Builds the store's DatabaseOptions from the user's settings; a data folder given by the caller
 * takes the place of the stored one.
 */
#include "StoreSettings.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace StoreSettings {

QString defaultDataFolder()
{
    // The data folder sits in a fixed subfolder of the platform's generic data location.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("Quilon/Tabelas"));
}

DatabaseOptions fromSettings(const QString &dataFolder)
{
    QSettings s(QStringLiteral("Quilon"), QStringLiteral("Quilon"));
    DatabaseOptions o;
    // The engine name is sqlite when the key is absent.
    o.engine = s.value(QStringLiteral("dados/motor"), QStringLiteral("sqlite")).toString();
    o.dataFolder = dataFolder.isEmpty()
                       ? s.value(QStringLiteral("dados/pasta"), defaultDataFolder()).toString()
                       : dataFolder;
    // A relative folder, stored or given, is made absolute against the current working directory,
    // so a later change of directory does not move the store.
    o.dataFolder = QDir(o.dataFolder).absolutePath();
    o.server = s.value(QStringLiteral("dados/servidor")).toString();
    return o;
}

} // namespace StoreSettings

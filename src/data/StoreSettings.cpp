#include "StoreSettings.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace StoreSettings {

QString defaultDataFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("Quilon/Tabelas"));
}

DatabaseOptions fromSettings(const QStringList &arguments)
{
    QSettings s(QStringLiteral("Quilon"), QStringLiteral("Quilon"));
    DatabaseOptions o;
    o.engine = s.value(QStringLiteral("dados/motor"), QStringLiteral("sqlite")).toString();
    o.dataFolder = s.value(QStringLiteral("dados/pasta"), defaultDataFolder()).toString();
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        if (a == QLatin1String("--dados") && i + 1 < arguments.size())
            o.dataFolder = arguments[++i];
        else if (a.startsWith(QLatin1String("--dados=")))
            o.dataFolder = a.mid(8);
    }
    o.dataFolder = QDir(o.dataFolder).absolutePath();
    return o;
}

void saveDataFolder(const QString &folder)
{
    QSettings s(QStringLiteral("Quilon"), QStringLiteral("Quilon"));
    s.setValue(QStringLiteral("dados/pasta"), folder);
}

} // namespace StoreSettings

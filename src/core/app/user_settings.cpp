/*
 * Reads and writes the user's INI file, opening a new QSettings object for each access. Because
 * the path is looked up every time, a change through SetFilePath takes effect at the next call.
 */
#include "core/app/user_settings.h"

#include "core/app/identity.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace KvUserSettings {

namespace {
QString g_filePath;
} // namespace

void SetFilePath(const QString& path)
{
    g_filePath = path;
}

QString FilePath()
{
    if (!g_filePath.isEmpty())
        return g_filePath;
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(dir).filePath(QStringLiteral("RoVuruv/Kvon.ini"));
}

namespace {
QSettings Open()
{
    // QSettings can be neither copied nor moved; this return works because the object is
    // constructed directly in the caller.
    return QSettings(FilePath(), QSettings::IniFormat);
}
} // namespace

QVariant Value(const QString& key, const QVariant& fallback)
{
    return Open().value(key, fallback);
}

void SetValue(const QString& key, const QVariant& value)
{
    QSettings s = Open();
    s.setValue(key, value);
    s.sync();
}

void Remove(const QString& key)
{
    QSettings s = Open();
    s.remove(key);
    s.sync();
}

bool Contains(const QString& key)
{
    return Open().contains(key);
}

QString AppKey()
{
    // The version is part of the key, so values saved under one version are not found under
    // another.
    return QStringLiteral("Software/RoVuruv/%1/%2").arg(KvIdentity::InternalName, KvIdentity::Version);
}

QString TabLabelKey(int moduleId)
{
    return AppKey() + QStringLiteral("/tablabel_%1").arg(moduleId);
}

} // namespace KvUserSettings

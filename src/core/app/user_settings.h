#pragma once

#include <QString>
#include <QVariant>

// The user's own settings, kept per user rather than per account set: the
// last login (year file, operator, root folder, login form, list style), the
// modules' tab labels and the folders last chosen for reports and printed
// PDF files. An INI file in the user's configuration folder, keys written as
// paths under the program's key ("Software/RoVuruv/Kvon/A4.2/DataDir").
namespace KvUserSettings {
// Path of the INI file.
QString FilePath();
// Points the settings at another file (tests); empty restores the default.
void SetFilePath(const QString& path);
QVariant Value(const QString& key, const QVariant& fallback = {});
void SetValue(const QString& key, const QVariant& value);
void Remove(const QString& key);
bool Contains(const QString& key);
// "Software/RoVuruv/Kvon/A4.2": the key of the login settings.
QString AppKey();
// The key of a module's tab label.
QString TabLabelKey(int moduleId);
} // namespace KvUserSettings

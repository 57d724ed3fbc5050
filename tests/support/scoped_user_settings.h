#pragma once

#include "core/app/user_settings.h"
#include "temp_dir.h"

// Points the user settings at a file in a temporary folder for the life of
// the object and back at the default file afterwards, also when a fatal
// assertion leaves the test early.
class ScopedUserSettings
{
public:
    ScopedUserSettings() { KvUserSettings::SetFilePath(m_dir.file(QStringLiteral("user.ini"))); }
    ~ScopedUserSettings() { KvUserSettings::SetFilePath(QString()); }
    ScopedUserSettings(const ScopedUserSettings&) = delete;
    ScopedUserSettings& operator=(const ScopedUserSettings&) = delete;

private:
    TempDir m_dir;
};

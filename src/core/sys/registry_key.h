#pragma once

#include <QString>
#include <QStringList>

// Predefined roots of the settings registry.
enum class RegistryRoot { CurrentUser, ClassesRoot };

// Holder of one key of the settings registry, a settings file in INI format
// in the user's configuration folder (RegistryStorePath). Keys keep their
// paths ("Software/RoVuruv/..."; "\" is accepted as separator). The
// operations answer error codes: 0 success, 2 no such key or value,
// 5 the store cannot be written, 6 no key open.
class CRegistryKey
{
public:
    static constexpr long kSuccess = 0;
    static constexpr long kNotFound = 2;
    static constexpr long kAccessDenied = 5;
    static constexpr long kInvalidHandle = 6;

    CRegistryKey() = default;
    virtual ~CRegistryKey();
    CRegistryKey(const CRegistryKey&) = delete;
    CRegistryKey& operator=(const CRegistryKey&) = delete;

    // Opens an existing key (the key held before is closed first).
    long Open(RegistryRoot root, const QString& subKey);
    // Opens the key, creating it when missing.
    long Create(RegistryRoot root, const QString& subKey);
    void Close();
    bool IsOpen() const { return !m_group.isEmpty(); }

    // Writes a text value of the held key.
    long SetValue(const QString& value, const QString& valueName);
    // Reads a text value of the held key; out is left alone on failure.
    long QueryString(QString& out, const QString& valueName) const;
    // The values of subKey below the held key (the key itself when subKey
    // is empty), in name order; both lists are emptied first.
    long EnumValues(QStringList& values, QStringList& names, const QString& subKey) const;

private:
    QString m_group;   // group path of the open key in the store
};

// Path of the settings file that holds the registry.
QString RegistryStorePath();

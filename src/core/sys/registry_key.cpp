/*
 * Emulates registry keys as groups of an INI file. Open and Create turn root and subkey into a
 * group name and keep it in the object; the value functions need that name and otherwise return
 * kInvalidHandle. No QSettings is held between calls: each operation opens the store anew, and
 * writes are synced before they return, so their result code covers the file itself.
 */
#include "core/sys/registry_key.h"

#include <QSettings>
#include <QStandardPaths>

namespace {

// A created key without values is kept by this marker value.
const QString kKeyMarker = QStringLiteral("__key__");

QString RootName(RegistryRoot root)
{
    return root == RegistryRoot::ClassesRoot ? QStringLiteral("HKEY_CLASSES_ROOT")
                                             : QStringLiteral("HKEY_CURRENT_USER");
}

// "a\\b//c/" -> "a/b/c"
QString NormaliseKeyPath(const QString& path)
{
    // Both slash kinds separate, and empty parts vanish, so different spellings of a path reach
    // the same group.
    QString p = path;
    p.replace(u'\\', u'/');
    return p.split(u'/', Qt::SkipEmptyParts).join(u'/');
}

QString GroupOf(RegistryRoot root, const QString& subKey)
{
    const QString sub = NormaliseKeyPath(subKey);
    return sub.isEmpty() ? RootName(root) : RootName(root) + u'/' + sub;
}

bool GroupExists(QSettings& s, const QString& group)
{
    s.beginGroup(group);
    // An INI group exists only through its entries. allKeys also looks into subgroups, so a parent
    // counts as existing once something below it holds a value.
    const bool exists = !s.allKeys().isEmpty();
    s.endGroup();
    return exists;
}

long Flush(QSettings& s)
{
    s.sync();
    return s.status() == QSettings::NoError ? CRegistryKey::kSuccess : CRegistryKey::kAccessDenied;
}

} // namespace

QString RegistryStorePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/RoVuruv/Kvon.ini");
}

CRegistryKey::~CRegistryKey()
{
    Close();
}

void CRegistryKey::Close()
{
    // Only forgets the name; SetValue has already synced what it wrote.
    m_group.clear();
}

long CRegistryKey::Open(RegistryRoot root, const QString& subKey)
{
    // The former key is given up first, so after a failure the object is closed rather than still
    // on the old key.
    Close();
    const QString group = GroupOf(root, subKey);
    QSettings s(RegistryStorePath(), QSettings::IniFormat);
    if (!GroupExists(s, group))
        return kNotFound;
    m_group = group;
    return kSuccess;
}

long CRegistryKey::Create(RegistryRoot root, const QString& subKey)
{
    Close();
    const QString group = GroupOf(root, subKey);
    QSettings s(RegistryStorePath(), QSettings::IniFormat);
    if (!GroupExists(s, group)) {
        // Without an entry the new group would leave no trace in the file, and a later Open would
        // return kNotFound.
        s.setValue(group + u'/' + kKeyMarker, QString());
        if (const long rc = Flush(s); rc != kSuccess)
            return rc;
    }
    m_group = group;
    return kSuccess;
}

long CRegistryKey::SetValue(const QString& value, const QString& valueName)
{
    if (!IsOpen())
        return kInvalidHandle;
    QSettings s(RegistryStorePath(), QSettings::IniFormat);
    s.setValue(m_group + u'/' + valueName, value);
    return Flush(s);
}

long CRegistryKey::QueryString(QString& out, const QString& valueName) const
{
    if (!IsOpen())
        return kInvalidHandle;
    QSettings s(RegistryStorePath(), QSettings::IniFormat);
    const QString key = m_group + u'/' + valueName;
    // Tested first, so that out keeps its content when the value is absent and an empty value
    // still counts as found.
    if (!s.contains(key))
        return kNotFound;
    out = s.value(key).toString();
    return kSuccess;
}

long CRegistryKey::EnumValues(QStringList& values, QStringList& names, const QString& subKey) const
{
    // Cleared before any check, so a failed call leaves both lists empty.
    values.clear();
    names.clear();
    if (!IsOpen())
        return kInvalidHandle;
    const QString sub = NormaliseKeyPath(subKey);
    const QString group = sub.isEmpty() ? m_group : m_group + u'/' + sub;
    QSettings s(RegistryStorePath(), QSettings::IniFormat);
    if (!GroupExists(s, group))
        return kNotFound;
    s.beginGroup(group);
    // Direct values only; those of subkeys are left out.
    const QStringList keys = s.childKeys();
    for (const QString& name : keys) {
        // The marker only keeps the key alive and is no value of the caller's; a key holding
        // nothing else gives empty lists and kSuccess.
        if (name == kKeyMarker)
            continue;
        // Both lists grow together, so values[i] belongs to names[i].
        names.append(name);
        values.append(s.value(name).toString());
    }
    return kSuccess;
}

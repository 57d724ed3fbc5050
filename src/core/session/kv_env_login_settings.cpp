/*
 * Keeps the login values of one program name and version in the user's INI file. Loading and
 * saving build the same key prefix, so values come back only for the pair they were saved under.
 * Loading needs all five entries and hands nothing over when one is absent; the two numbers are
 * stored as decimal text and parsed back by ReadInt.
 */
#include "core/session/kv_env.h"

#include "core/app/user_settings.h"

#include <QSettings>

namespace {

QString LoginKey(const QString& internalName, const QString& version)
{
    return QStringLiteral("Software/RoVuruv/%1/%2/").arg(internalName, version);
}

// The leading decimal integer of a text, as "%d" reads it.
bool ReadInt(const QString& text, int& out)
{
    // " -3x" is trimmed to "-3x", the scan stops at the x with n = 2, and "-3" gives -3. A lone
    // sign or a number beyond the int range returns false and leaves out as it was.
    const QString t = text.trimmed();
    qsizetype n = 0;
    if (n < t.size() && (t[n] == QLatin1Char('-') || t[n] == QLatin1Char('+')))
        ++n;
    const qsizetype digitsFrom = n;
    // isDigit also accepts digits of other scripts, which toInt does not parse, so only ASCII ones
    // count.
    while (n < t.size() && t[n].isDigit() && t[n].unicode() < 128)
        ++n;
    if (n == digitsFrom)
        return false;
    bool ok = false;
    const int v = t.left(n).toInt(&ok);
    if (ok)
        out = v;
    return ok;
}

} // namespace

bool CKvEnv::LoadLoginSettings(QString& dataFile, QString& operatorNo, const QString& internalName,
                               const QString& version, QString& rootFolder, int& loginMode, int& listStyle)
{
    QSettings s(KvUserSettings::FilePath(), QSettings::IniFormat);
    const QString key = LoginKey(internalName, version);
    const char* names[] = {"DataDir", "Opno", "RootDir", "IsFileDialogOpenMode", "ListStyle"};
    // Filled in the order of names, so the indexes below must follow that array.
    QString values[5];
    for (int i = 0; i < 5; ++i) {
        const QString name = key + QLatin1String(names[i]);
        if (!s.contains(name))
            return false;
        values[i] = s.value(name).toString();
    }
    dataFile = values[0];
    operatorNo = values[1];
    rootFolder = values[2];
    int mode = 0, style = 0;
    if (!ReadInt(values[3], mode) || !ReadInt(values[4], style))
        return false;
    loginMode = mode;
    listStyle = style;
    return true;
}

bool CKvEnv::SaveLoginSettings(const QString& dataFile, const QString& operatorNo, const QString& internalName,
                               const QString& version, const QString& rootFolder, int loginMode, int listStyle)
{
    QSettings s(KvUserSettings::FilePath(), QSettings::IniFormat);
    if (!s.isWritable())
        return false;
    const QString key = LoginKey(internalName, version);
    s.setValue(key + QStringLiteral("DataDir"), dataFile);
    s.setValue(key + QStringLiteral("Opno"), operatorNo);
    s.setValue(key + QStringLiteral("IsFileDialogOpenMode"), QString::number(loginMode));
    s.setValue(key + QStringLiteral("ListStyle"), QString::number(listStyle));
    s.setValue(key + QStringLiteral("RootDir"), rootFolder);
    // Writes the file now, so that status() reports a failed write as well.
    s.sync();
    return s.status() == QSettings::NoError;
}

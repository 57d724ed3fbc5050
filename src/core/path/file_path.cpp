/*
 * Text work on paths and file names; only DamagedAsideName looks at the disk.
 */
#include "core/path/file_path.h"

#include <QFileInfo>

qsizetype LastPathSeparator(const QString& path)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i)
        if (IsPathSeparator(path[i]))
            return i;
    return -1;
}

QString GetFileExtension(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    // A "." before the last separator belongs to a folder name: "a.b/c" has no extension.
    if (dot < 0 || dot < LastPathSeparator(path))
        return QString();
    return path.mid(dot + 1).toUpper();
}

QString SafeFileName(const QString& name)
{
    static const QString refused = QStringLiteral(":*?\"<>|");
    QString out = name;
    bool leading = true;
    for (QChar& c : out) {
        // Stays true only while every character so far was a ".", so "..a.b" becomes "__a.b" and
        // the inner "." is kept.
        leading = leading && c == u'.';
        if (leading || IsPathSeparator(c) || refused.contains(c) || c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = u'_';
    }
    return out;
}

QString DamagedAsideName(const QString& path)
{
    QString name = path + QStringLiteral(".damaged");
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = path + QStringLiteral(".damaged%1").arg(n);
    return name;
}

#include "core/path/common_tools.h"

#include "core/path/file_path.h"
#include "core/text/c_format.h"
#include "core/text/number_text.h"
#include "core/text/separated_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstring>

#ifdef Q_OS_UNIX
#include <dirent.h>
#endif

namespace {

// The entry of folder that is title.ext with the extension in any case and
// no folder, the first in name order; empty when there is none.
QString EntryWithExtensionInAnyCase(const QString& folder, const QString& title, const QString& ext)
{
    const QString wanted = title + u'.' + ext;
    const auto matches = [&](const QString& name) {
        return name.size() == wanted.size() && name.startsWith(title)
               && name.mid(title.size()).compare(wanted.mid(title.size()), Qt::CaseInsensitive) == 0;
    };
    QString best;
#ifdef Q_OS_UNIX
    // The names alone, read straight from the folder: a folder of sub-table
    // files is walked for every report opened from it.
    DIR* dir = opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return QString();
    const QByteArray prefix = QFile::encodeName(title);
    while (const dirent* entry = readdir(dir)) {
        if (std::strncmp(entry->d_name, prefix.constData(), size_t(prefix.size())) != 0)
            continue;
        const QString name = QFile::decodeName(entry->d_name);
        if (matches(name) && (best.isEmpty() || name < best) && !QFileInfo(folder + u'/' + name).isDir())
            best = name;
    }
    closedir(dir);
#else
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& fi : entries) {
        if (matches(fi.fileName())) {
            best = fi.fileName();
            break;
        }
    }
#endif
    return best.isEmpty() ? QString() : folder + u'/' + best;
}

// folder/title.ext with the extension in any case; empty when no such file.
QString ExistingWithExtension(const QString& folder, const QString& title, const QString& ext)
{
    const QString exact = folder + u'/' + title + u'.' + ext;
    if (QFileInfo(exact).isFile())
        return exact;
    const QString lower = folder + u'/' + title + u'.' + ext.toLower();
    if (QFileInfo(lower).isFile())
        return lower;
    return EntryWithExtensionInAnyCase(folder, title, ext);
}

bool SearchTree(const QString& pattern, const QString& folder, QString* found)
{
    const QDir dir(folder);
    const QDir::Filters common = QDir::NoSymLinks | QDir::Hidden | QDir::System;
    const QFileInfoList files =
        dir.entryInfoList(QStringList{pattern}, QDir::Files | common, QDir::Name);
    if (!files.isEmpty()) {
        *found = dir.filePath(files.first().fileName());
        return true;
    }
    const QFileInfoList subs =
        dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | common, QDir::Name);
    for (const QFileInfo& sub : subs)
        if (SearchTree(pattern, dir.filePath(sub.fileName()), found))
            return true;
    return false;
}

} // namespace

QString CCommonTools::GetFileTitle(const QString& path)
{
    const qsizetype sep = LastPathSeparator(path);
    const qsizetype dot = path.lastIndexOf(u'.');
    const qsizetype end = (dot >= 0 && dot > sep) ? dot : path.size();
    return path.mid(sep + 1, end - sep - 1);
}

QString CCommonTools::GetParentFolder(const QString& path)
{
    QString p = path;
    if (!p.isEmpty() && IsPathSeparator(p.back()))
        p.chop(1);
    const qsizetype sep = LastPathSeparator(p);
    return sep < 0 ? QString() : p.left(sep);
}

QString CCommonTools::FindReportFileUpward(const QString& path)
{
    QString p = path;
    const qsizetype dot = p.lastIndexOf(u'.');
    if (dot >= 0 && dot > LastPathSeparator(p))
        p.truncate(dot);
    for (;;) {
        const qsizetype sep = LastPathSeparator(p);
        if (sep < 0)
            return QString();
        const QString title = p.mid(sep + 1);
        const QString folder = p.left(sep);
        if (title.isEmpty() || folder.isEmpty())
            return QString();
        const QString found = ExistingWithExtension(folder, title, QStringLiteral("JVQ"));
        if (!found.isEmpty())
            return found;
        p = folder;
    }
}

bool CCommonTools::FindBsjFile(const QString& path)
{
    const QString folder = GetParentFolder(path);
    const QString title = GetFileTitle(path);
    if (!ExistingWithExtension(folder, title, QStringLiteral("BSJ")).isEmpty())
        return true;
    QString tree = folder + u'/' + title;
    return FindFileInTree(QStringLiteral("*.BSJ"), tree);
}

bool CCommonTools::FindFileInTree(const QString& pattern, QString& folder)
{
    QString start = folder;
    if (start.size() > 1 && IsPathSeparator(start.back()))
        start.chop(1);
    for (QChar c : pattern)
        if (c == u' ' || c == u'#' || c == u'%' || c == u';' || IsPathSeparator(c))
            return false;
    QString found;
    if (!SearchTree(pattern, start, &found))
        return false;
    folder = found;
    return true;
}

int CCommonTools::ParseReportPath(const QString& path, QString* file, int* number, QString* subPath)
{
    const QString ext = GetFileExtension(path);
    if (ext == u"JVQ")
        return 2;
    if (ext == u"BSJ")
        return 3;
    if (!ext.isEmpty())
        return -2;

    QString p = path;
    p.replace(u'\\', u'/');
    while (p.size() > 1 && p.endsWith(u'/'))
        p.chop(1);
    const QStringList parts = p.split(u'/');
    qsizetype first = parts.size();   // start of the trailing run of numbers
    while (first > 0 && !parts[first - 1].isEmpty() && IsAllDigits(parts[first - 1]))
        --first;
    *file = parts.mid(0, first).join(u'/');
    *number = first < parts.size() ? ScanInt(parts[first]) : 0;
    *subPath = first + 1 < parts.size() ? parts.mid(first + 1).join(u'/') : QString();
    return 1;
}

void CCommonTools::ResolveReportPath(QString& path, const QString& base)
{
    path.replace(u'\\', u'/');
    QString fileP, subP;
    int numberP = 0;
    if (ParseReportPath(path, &fileP, &numberP, &subP) != 1)
        return;   // a report or sub-table file, or no reference: left as it is
    if (!fileP.isEmpty()) {
        path = fileP + u'/' + QString::number(numberP);
        if (!subP.isEmpty())
            path += u'/' + subP;
        return;
    }
    QString fileB, subB;
    int numberB = 0;
    if (ParseReportPath(base, &fileB, &numberB, &subB) != 1 || fileB.isEmpty())
        return;   // nothing to complete against
    QString rest = QString::number(numberB) + u'/' + subB;
    const int components = CountFields(path, u'/', u'"');
    for (int i = 0; i < components; ++i)
        rest = GetParentFolder(rest);
    fileB.replace(u'\\', u'/');
    path = rest.isEmpty() ? fileB + u'/' + path : fileB + u'/' + rest + u'/' + path;
}

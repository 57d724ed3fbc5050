#include "core/path/common_tools.h"

#include "core/path/file_path.h"
#include "core/text/c_format.h"
#include "core/text/number_text.h"
#include "core/text/separated_text.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <utility>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif
#ifdef Q_OS_LINUX
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// QFileInfo(path).isFile() (a link counts as what it points to) in one
// system call.
bool IsFile(const QString& path)
{
#ifdef Q_OS_UNIX
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
#else
    return QFileInfo(path).isFile();
#endif
}

// Whether path names an entry that is no folder (a link counts as what it
// points to; a broken link counts). One system call for a missing entry.
bool IsEntryButNoFolder(const QString& path)
{
#ifdef Q_OS_UNIX
    const QByteArray native = QFile::encodeName(path);
    struct stat st;
    if (::lstat(native.constData(), &st) != 0)
        return false;
    if (!S_ISLNK(st.st_mode))
        return !S_ISDIR(st.st_mode);
    return ::stat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode);
#else
    const QFileInfo entry(path);
    return (entry.exists() || entry.isSymLink()) && !entry.isDir();
#endif
}

// An entry of a folder: its name after "title." and its type as the
// folder lists it (DT_*).
using ListedSpelling = std::pair<QString, unsigned char>;

// The entries of folder named title.ext with the extension in any case, in
// one read of the folder; false when it cannot be read.
bool ListSpellings(const QString& folder, const QString& title, const QString& ext, QList<ListedSpelling>* listed)
{
#ifdef Q_OS_LINUX
    const QByteArray stem = QFile::encodeName(title + u'.');
    const QByteArray lowerExt = ext.toLatin1().toLower();
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    alignas(dirent64) char buffer[16384];
    for (;;) {
        const ssize_t n = ::getdents64(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ::close(fd);
            return n == 0;
        }
        for (ssize_t at = 0; at < n;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
            at += entry->d_reclen;
            const char* name = entry->d_name;
            if (std::strlen(name) != size_t(stem.size() + lowerExt.size())
                || std::memcmp(name, stem.constData(), size_t(stem.size())) != 0)
                continue;
            const char* spelling = name + stem.size();
            bool same = true;
            for (qsizetype i = 0; i < lowerExt.size() && same; ++i) {
                const char c = spelling[i];
                same = (c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c) == lowerExt[i];
            }
            if (same)
                listed->append({QString::fromLatin1(spelling, lowerExt.size()), entry->d_type});
        }
    }
#else
    Q_UNUSED(folder);
    Q_UNUSED(title);
    Q_UNUSED(ext);
    Q_UNUSED(listed);
    return false;
#endif
}

// folder/title.ext with the extension in any case and the title as it is:
// the exact name first, then the extension in lower case, then the other
// spellings in name order; never a folder. Empty when there is none. Past
// the exact name one read of the folder tells which spellings exist, so
// that only an entry whose type the folder does not tell is probed.
QString ExistingWithExtension(const QString& folder, const QString& title, const QString& ext)
{
    const QString stem = folder + u'/' + title + u'.';
    const QString exact = stem + ext;
    if (IsFile(exact))
        return exact;
    const QString lowerExt = ext.toLower();
    QList<ListedSpelling> listed;
    const bool asciiExt = std::all_of(ext.cbegin(), ext.cend(), [](QChar c) { return c.unicode() < 0x80; });
    if (asciiExt && ListSpellings(folder, title, ext, &listed)) {
#ifdef Q_OS_LINUX
        std::sort(listed.begin(), listed.end());
        const auto lower = std::find_if(listed.cbegin(), listed.cend(),
                                        [&](const ListedSpelling& e) { return e.first == lowerExt; });
        if (lowerExt != ext && lower != listed.cend()
            && (lower->second == DT_REG
                || ((lower->second == DT_LNK || lower->second == DT_UNKNOWN) && IsFile(stem + lowerExt))))
            return stem + lowerExt;
        for (const auto& [spelling, type] : listed) {
            if (spelling == ext || spelling == lowerExt || type == DT_DIR)
                continue;
            if ((type != DT_LNK && type != DT_UNKNOWN) || IsEntryButNoFolder(stem + spelling))
                return stem + spelling;
        }
#endif
        return QString();
    }
    // The folder cannot be read: each spelling probed on its own.
    if (lowerExt != ext && IsFile(stem + lowerExt))
        return stem + lowerExt;
    // Every other spelling of the extension, letters in either case.
    const QString upper = ext.toUpper();
    QStringList spellings;
    const int letters = int(upper.size());
    for (int mask = 0; mask < (1 << letters); ++mask) {
        QString spelling = upper;
        for (int i = 0; i < letters; ++i)
            if (mask & (1 << i))
                spelling[i] = spelling[i].toLower();
        if (spelling != ext && spelling != lowerExt && !spellings.contains(spelling))
            spellings.append(spelling);
    }
    spellings.sort();
    for (const QString& spelling : spellings)
        if (IsEntryButNoFolder(stem + spelling))
            return stem + spelling;
    return QString();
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
    // Whether there is one is all that is asked: the first found ends the
    // walk, whatever its order.
    QDirIterator it(folder + u'/' + title, {QStringLiteral("*.BSJ")},
                    QDir::Files | QDir::NoSymLinks | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    return it.hasNext();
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

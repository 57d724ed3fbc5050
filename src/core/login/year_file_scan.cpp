/*
 * Looks for year files by name and, where needed, by opening them. The recursive walks go by file
 * name alone and gather a year range or a list of paths over a whole folder tree. ListYearTitles
 * stays in one folder but opens its candidates through ProbeYearFile, which works on a throw-away
 * session of its own.
 */
#include "core/login/year_file_scan.h"

#include "core/session/kv_env.h"
#include "core/session/operator.h"

#include <QDir>
#include <QFileInfo>

namespace KvYearFileScan {

namespace {

// Hidden folders are walked but hidden files are not listed, because only this filter names
// QDir::Hidden.
constexpr QDir::Filters kFolders = QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks | QDir::Hidden;
constexpr QDir::Filters kFiles = QDir::Files | QDir::NoSymLinks;

QString TitleOf(const QFileInfo& fi)
{
    const QString name = fi.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

void RangeIn(const QString& folder, const QString& ext, int& smallest, int& largest)
{
    const QDir dir(folder);
    for (const QFileInfo& sub : dir.entryInfoList(kFolders, QDir::Name))
        RangeIn(sub.filePath(), ext, smallest, largest);
    for (const QFileInfo& fi : dir.entryInfoList(kFiles, QDir::Name)) {
        if (!HasExtension(fi.fileName(), ext) || !IsYearTitle(TitleOf(fi)))
            continue;
        const int year = TitleOf(fi).toInt();
        // Both values at 0 mean that no year has been met yet. IsYearTitle refuses a leading zero,
        // so a real year is never 0.
        if (smallest == 0 && largest == 0) {
            smallest = largest = year;
        } else {
            smallest = qMin(smallest, year);
            largest = qMax(largest, year);
        }
    }
}

void FilesIn(const QString& folder, const QString& name, QStringList& out)
{
    const QDir dir(folder);
    for (const QFileInfo& sub : dir.entryInfoList(kFolders, QDir::Name))
        FilesIn(sub.filePath(), name, out);
    for (const QFileInfo& fi : dir.entryInfoList(kFiles, QDir::Name))
        if (fi.fileName().compare(name, Qt::CaseInsensitive) == 0)
            out.append(fi.absoluteFilePath());
}

} // namespace

bool IsYearTitle(const QString& title)
{
    // Nine digits reach 999999999 at most, which still fits an int, so the toInt in RangeIn cannot
    // overflow.
    if (title.isEmpty() || title.size() > 9 || title[0] == QLatin1Char('0'))
        return false;
    for (const QChar c : title)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

bool HasExtension(const QString& fileName, const QString& ext)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 && fileName.mid(dot + 1).compare(ext, Qt::CaseInsensitive) == 0;
}

void FindYearRange(const QString& folder, const QString& ext, int& smallest, int& largest)
{
    smallest = largest = 0;
    if (folder.isEmpty())
        return;
    RangeIn(folder, ext, smallest, largest);
}

QStringList FindYearFiles(const QString& folder, int year, const QString& ext)
{
    QStringList out;
    if (!folder.isEmpty())
        FilesIn(folder, QString::number(year) + QLatin1Char('.') + ext, out);
    return out;
}

bool ProbeYearFile(const QString& path, const QString& ext, CKvEnv* info,
                   const std::function<void(CKvEnv& open)>& whileOpen)
{
    CKvEnv scratch;
    scratch.SetReadOnlyProbe(true);
    bool ok = false;
    try {
        ok = scratch.Open(path, COperator::kAdministrator, false, ext);
        if (ok && whileOpen)
            whileOpen(scratch);
    } catch (...) {
        // An exception from the opening or from whileOpen counts as a failed probe and does not
        // reach the caller.
        ok = false;
    }
    scratch.Close();
    // Copied only after Close and only on success; a failed probe leaves info as it was.
    if (ok && info)
        *info = scratch;
    return ok;
}

QStringList ListYearTitles(const QString& folder, const QString& ext)
{
    QStringList titles;
    if (folder.isEmpty())
        return titles;
    const QDir dir(folder);
    for (const QFileInfo& fi : dir.entryInfoList(kFiles, QDir::Name)) {
        const QString title = TitleOf(fi);
        // The name tests come first because a probe has to open the file. Titles can repeat where
        // the file system tells extensions apart by case; the second file is then probed only if
        // the first did not open.
        if (!HasExtension(fi.fileName(), ext) || title.size() != 4 || titles.contains(title))
            continue;
        if (ProbeYearFile(fi.absoluteFilePath(), ext))
            titles.append(title);
    }
    titles.sort();
    return titles;
}

} // namespace KvYearFileScan

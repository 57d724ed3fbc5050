/*
 * Walks the writable places of the machine, or one given place, for folders that hold year files.
 * SearchPlaces drops places inside others, Search walks the rest one after another into one shared
 * list, and SearchFolder calls itself for subfolders. ResultPath joins a folder and a year into a
 * file path, and FindOpenFolder locates the folder already open among the results.
 */
#include "core/login/account_set_search.h"

#include "core/app/app_services.h"
#include "core/db/dao_exception.h"
#include "core/login/year_file_scan.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace {

// Category of the operation log for the search.
constexpr int kLogSearch = 4;

bool IsPseudoFileSystem(const QByteArray& type)
{
    static const QList<QByteArray> pseudo = {
        "proc",     "sysfs",      "devtmpfs", "devpts",   "tmpfs",   "cgroup",      "cgroup2",
        "securityfs", "debugfs",  "tracefs",  "pstore",   "bpf",     "mqueue",      "hugetlbfs",
        "configfs", "fusectl",    "autofs",   "binfmt_misc", "efivarfs", "nsfs",     "rpc_pipefs",
        "ramfs",    "iso9660",    "udf",      "squashfs", "cdfs",    "fuse.portal", "selinuxfs"};
    return pseudo.contains(type);
}

// The added slash keeps the match to whole folder names: /data2 is not inside /data. The root
// needs its own case, since "//" would match no ordinary path.
bool Inside(const QString& path, const QString& place)
{
    if (place == QLatin1String("/"))
        return path != place;
    return path.startsWith(place + QLatin1Char('/'));
}

} // namespace

CAccountSetSearch::CAccountSetSearch(const QString& ext) : m_ext(ext) {}

QStringList CAccountSetSearch::SearchPlaces()
{
    QStringList places;
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        if (!v.isValid() || !v.isReady() || v.isReadOnly() || IsPseudoFileSystem(v.fileSystemType()))
            continue;
        places.append(v.rootPath());
    }
    places.append(QDir::homePath());
    // Equal paths do not count as inside each other below, so a duplicate left here would be
    // searched twice.
    places.removeDuplicates();
    QStringList kept;
    for (const QString& p : places) {
        bool inner = false;
        // With / and /home both listed, only / is kept, because its walk covers /home too.
        for (const QString& q : places)
            if (q != p && Inside(p, q))
                inner = true;
        if (!inner)
            kept.append(p);
    }
    return kept;
}

QStringList CAccountSetSearch::Search(const QString& place)
{
    QStringList found;
    const QStringList places = place.isEmpty() ? SearchPlaces() : QStringList{place};
    for (const QString& p : places)
        SearchFolder(p, found);
    return found;
}

void CAccountSetSearch::SearchFolder(const QString& folder, QStringList& found)
{
    QString dirPath = folder;
    while (dirPath.size() > 1 && dirPath.endsWith(QLatin1Char('/')))
        dirPath.chop(1);
    const QDir dir(dirPath);
    // Set by the first file that passes the probe. Later files of this folder are then skipped
    // without being opened, but its subfolders are still walked.
    bool listed = false;
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::NoSymLinks | QDir::Hidden, QDir::Name);
    for (const QFileInfo& fi : entries) {
        if (fi.isSymLink())
            continue;
        if (fi.isDir()) {
            if (m_progress)
                m_progress(fi.absoluteFilePath());
            SearchFolder(fi.absoluteFilePath(), found);
            continue;
        }
        if (listed || !fi.isFile() || fi.isHidden() || !fi.isWritable())
            continue;
        const QString name = fi.fileName();
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        // A last dot at index 4 means a title of four characters, as in 2023.ext; the cheap name
        // tests come before the probe opens the file.
        if (dot != 4 || !KvYearFileScan::HasExtension(name, m_ext))
            continue;
        if (KvYearFileScan::ProbeYearFile(fi.absoluteFilePath(), m_ext)) {
            listed = true;
            const QString where = fi.absolutePath();
            if (!found.contains(where))
                found.append(where);
        }
    }
}

QStringList CAccountSetSearch::ListYears(const QString& folder) const
{
    return KvYearFileScan::ListYearTitles(folder, m_ext);
}

QString CAccountSetSearch::ResultPath(const QString& folder, const QString& year) const
{
    if (folder.isEmpty() || year.isEmpty())
        return QString();
    QString dir = folder;
    while (dir.size() > 1 && dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    return dir + QLatin1Char('/') + year + QLatin1Char('.') + m_ext;
}

int CAccountSetSearch::FindOpenFolder(const QStringList& found, const QString& openFolder)
{
    // Compares exact text, so openFolder must be written like the found paths.
    const int index = openFolder.isEmpty() ? -1 : int(found.indexOf(openFolder));
    if (index >= 0) {
        // A log that cannot be written does not spoil the search; the index is still returned.
        try {
            AppServices::WriteLog(AppServices::kFrameworkModule, kLogSearch, QStringLiteral("搜索账套"));
        } catch (const CDaoException&) {
        }
    }
    return index;
}

/*
 * Answers the generator's questions from the disk: which folders exist, which file bears a name in
 * any case, and which sub-tables a year file lists. FolderTree drops the cached folder listings,
 * FindFile fills them again as folders are asked for, and OpenYearFile chooses the database that
 * SubTables then queries. That database is either the borrowed open one or a read-only one owned
 * here until the next OpenYearFile call.
 */
#include "report/engine/bb_sum_sources.h"

#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"
#include "report/engine/bb_catalog_entry.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

// The entry of a folder whose name equals name in any case (the exact one
// first); empty when none.
QString EntryAnyCase(const QDir& dir, const QString& name)
{
    if (QFileInfo::exists(dir.filePath(name)))
        return dir.filePath(name);
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                              QDir::Name);
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(e);
    return QString();
}

// The canonical path decides whether a folder was visited, which ends loops and repeats, while the
// list receives the path as it was reached. A folder goes in before its subfolders.
void Walk(const QString& folder, QSet<QString>* seen, QStringList* out)
{
    const QString key = QFileInfo(folder).canonicalFilePath();
    if (key.isEmpty() || seen->contains(key))
        return;
    seen->insert(key);
    out->append(folder);
    const QDir dir(folder);
    for (const QString& e : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks | QDir::Hidden,
                                          QDir::Name))
        Walk(dir.filePath(e), seen, out);
}

} // namespace

// Kept in canonical form, so that OpenYearFile recognises the open file under another spelling of
// its path.
CBbSumDiskSources::CBbSumDiskSources(CDaoDatabase* openDb, const QString& openPath)
    : m_openDb(openDb), m_openPath(QFileInfo(openPath).canonicalFilePath())
{
}

CBbSumDiskSources::~CBbSumDiskSources() = default;

QString CBbSumDiskSources::FindAnyCase(const QString& path)
{
    if (QFileInfo::exists(path))
        return path;
    const QString clean = QDir::cleanPath(QDir::fromNativeSeparators(path));
    const QStringList parts = clean.split(u'/');
    // Each part is looked up in the folder found so far, beginning at the root or the current
    // folder. With /data/Books on disk, "/DATA/books" gives "/data/Books"; one part without a
    // match gives an empty result.
    QString found = clean.startsWith(u'/') ? QStringLiteral("/") : QString();
    for (const QString& part : parts) {
        if (part.isEmpty())
            continue;
        found = found.isEmpty() ? EntryAnyCase(QDir::current(), part) : EntryAnyCase(QDir(found), part);
        if (found.isEmpty())
            return QString();
    }
    return found;
}

QStringList CBbSumDiskSources::FolderTree(const QString& folder)
{
    // Folder contents may have changed since the last search, so listings last only until the next
    // tree is asked for.
    m_listings.clear();
    const QString found = FindAnyCase(folder);
    QStringList out;
    if (found.isEmpty() || !QFileInfo(found).isDir())
        return out;
    QSet<QString> seen;
    Walk(found, &seen, &out);
    return out;
}

// The reference points into m_listings and must not be kept across a call to FolderTree, which
// clears it.
const CBbSumDiskSources::Listing& CBbSumDiskSources::ListingOf(const QString& folder)
{
    auto it = m_listings.find(folder);
    if (it != m_listings.end())
        return *it;
    Listing listing;
    for (const QString& e : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                       | QDir::NoDotAndDotDot,
                                                   QDir::Name)) {
        listing.names.insert(e);
        const QString folded = e.toCaseFolded();
        // When names differ only in case, the first in the listing's order is the one found by its
        // folded form.
        if (!listing.folded.contains(folded))
            listing.folded.insert(folded, e);
    }
    return *m_listings.insert(folder, listing);
}

QString CBbSumDiskSources::FindFile(const QString& folder, const QString& name)
{
    // A year range names many files: the folder is listed once for them.
    const Listing& listing = ListingOf(folder);
    QString entry;
    // The exact spelling wins over a match in another case.
    if (listing.names.contains(name))
        entry = name;
    else
        entry = listing.folded.value(name.toCaseFolded());
    if (entry.isEmpty())
        return QString();
    const QString path = QDir(folder).filePath(entry);
    // The listing holds folders too, and a folder named like a year file must not be returned.
    return QFileInfo(path).isFile() ? path : QString();
}

bool CBbSumDiskSources::OpenYearFile(const QString& path)
{
    // Cleared before anything is opened: after a failure SubTables finds no database and returns
    // no rows. The pointer goes first because it may point at the database that m_other releases.
    m_current = nullptr;
    m_other.reset();
    // The file already open is read through its existing connection instead of being opened a
    // second time.
    if (m_openDb && m_openDb->IsOpen() && QFileInfo(path).canonicalFilePath() == m_openPath) {
        m_current = m_openDb;
        return true;
    }
    try {
        auto db = std::make_unique<CDaoDatabase>();
        db->Open(path, DaoOpenMode::ReadOnly);
        // Handed over only after Open has succeeded, so m_other never holds a database that failed
        // to open.
        m_other = std::move(db);
        m_current = m_other.get();
        return true;
    } catch (const CDaoException&) {
        return false;
    }
}

QList<QPair<int, QString>> CBbSumDiskSources::SubTables(qint64 from, qint64 to, const QString& pattern)
{
    QList<QPair<int, QString>> rows;
    if (!m_current)
        return rows;
    CBbCatalogEntryArray list;
    try {
        CBbCatalogEntry().Query(CBbCatalogFilter::Matching(from, to, pattern), &list, m_current);
    } catch (const CDaoException&) {
        // A year file without a readable catalogue has no sub-tables.
        return rows;
    }
    for (const CBbCatalogEntry& e : list)
        rows.append({e.nNo, e.sSubNo});
    return rows;
}

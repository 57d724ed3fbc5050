#pragma once

#include "report/engine/bb_sum_generator.h"

#include <QHash>
#include <QSet>

#include <memory>

class CDaoDatabase;

// The generator's folders and year files on the disk. Folder walks do not
// follow links and visit each folder once; folders and file names are found
// in any case. A folder's entries are listed once for all the names looked
// up in it, until the next folder walk (a block's years and folders). Year
// files are opened read-only, the open year file on its own connection.
class CBbSumDiskSources final : public IBbSumSources
{
public:
    // openDb: the open year file at openPath, or null.
    CBbSumDiskSources(CDaoDatabase* openDb, const QString& openPath);
    ~CBbSumDiskSources() override;

    QStringList FolderTree(const QString& folder) override;
    QString FindFile(const QString& folder, const QString& name) override;
    bool OpenYearFile(const QString& path) override;
    QList<QPair<int, QString>> SubTables(qint64 from, qint64 to, const QString& pattern) override;

    // The existing path that names the same entry in any case; empty when
    // there is none.
    static QString FindAnyCase(const QString& path);

private:
    // A folder's entries: by name, and by name in any case (the first in
    // name order).
    struct Listing
    {
        QSet<QString> names;
        QHash<QString, QString> folded;
    };
    const Listing& ListingOf(const QString& folder);

    QHash<QString, Listing> m_listings;
    CDaoDatabase* m_openDb;
    QString m_openPath;
    std::unique_ptr<CDaoDatabase> m_other;
    CDaoDatabase* m_current = nullptr;
};

#pragma once

#include "core/db/dao_database.h"

#include <QHash>
#include <QString>

#include <initializer_list>
#include <memory>

// What data functions keep for the rest of a run of evaluations (a form's
// formulas, a report's calculation), and what the program keeps of a file
// from one command to the next (KeptFileData): entries under a key per open
// database, all of a database dropped as soon as anything was written to
// it, by this program or another, or it was closed. An evaluator and its
// nested evaluators share one; a caller that runs several evaluators for
// one job may give them the same. An entry answers for the state of the
// file it was read from: read it and keep it inside one read transaction,
// and look it up inside one.
class CFetchRunCache
{
public:
    // With a limit, a database holding that many entries starts afresh at
    // the next one, and the store keeps the entries of kMaxFiles databases at
    // most (a closed one is not heard of again).
    static constexpr int kMaxFiles = 4;
    explicit CFetchRunCache(int maxEntries = 0) : m_maxEntries(maxEntries) {}

    // The entry kept under key for db; null when there is none or db was
    // written to since it was kept.
    template <class T>
    std::shared_ptr<T> Find(CDaoDatabase* db, const QString& key)
    {
        return std::static_pointer_cast<T>(FindEntry(db, key));
    }
    // Keeps an entry for db as it stands now.
    void Keep(CDaoDatabase* db, const QString& key, std::shared_ptr<void> entry);
    // The entry kept under key, or else the one read() returns, kept.
    template <class T, class Read>
    std::shared_ptr<const T> FindOrRead(CDaoDatabase* db, const QString& key, Read read)
    {
        if (std::shared_ptr<const T> kept = Find<T>(db, key))
            return kept;
        auto entry = std::make_shared<T>(read());
        Keep(db, key, entry);
        return entry;
    }
    void Clear() { m_files.clear(); }

private:
    std::shared_ptr<void> FindEntry(CDaoDatabase* db, const QString& key);

    struct File
    {
        DaoChangeStamp stamp;
        QHash<QString, std::shared_ptr<void>> entries;
    };
    // By connection and file name: a connection opened again on another
    // file keeps nothing of the first.
    QHash<QString, File> m_files;
    int m_maxEntries;
};

// A key made of several texts, each kept apart from the next whatever it
// holds: no two lists of texts give the same key.
QString KeptKey(std::initializer_list<QString> parts);

// What the program keeps of its files' data from one command to the next (a
// form's layout and figures, its page settings), at most 64 entries a file.
CFetchRunCache& KeptFileData();

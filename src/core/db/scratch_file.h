#pragma once

#include <QLockFile>
#include <QString>
#include <QStringList>

#include <memory>

// A file built beside a database file under a fresh name, to take the
// database's place when it is whole. Its name ends in kSuffix, and a lock file
// beside it (the same name plus ".lock") is held while this program uses it.
// A program killed half-way leaves both; the next program to open a year file
// or build a scratch file in that folder removes every scratch file whose lock
// no running program holds. A file another running program is still writing
// is never touched.
class CScratchFile
{
public:
    static constexpr const char* kSuffix = ".kvtmp";

    // Picks "<prefix><random>.kvtmp", a name no file or lock uses, and takes
    // its lock. Leftovers in the same folder are removed first.
    explicit CScratchFile(const QString& prefix);
    // Removes the file, its journals and the lock.
    ~CScratchFile();
    CScratchFile(const CScratchFile&) = delete;
    CScratchFile& operator=(const CScratchFile&) = delete;

    const QString& Path() const { return m_path; }
    // Whether the lock was taken; without it no file is built.
    bool IsLocked() const { return m_lock && m_lock->isLocked(); }

    // Removes the scratch files of the folder that no running program holds,
    // with their journals and locks. Returns the names removed.
    static QStringList RemoveLeftovers(const QString& folder);

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};

#include "core/db/scratch_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>

namespace {

const QString kLockSuffix = QStringLiteral(".lock");

void RemoveWithJournals(const QString& path)
{
    QFile::remove(path);
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
}

// A lock that counts as free only when its holder is no longer running on
// this machine: never by age alone.
std::unique_ptr<QLockFile> MakeLock(const QString& path)
{
    auto lock = std::make_unique<QLockFile>(path + kLockSuffix);
    lock->setStaleLockTime(0);
    return lock;
}

} // namespace

CScratchFile::CScratchFile(const QString& prefix)
{
    const QString folder = QFileInfo(prefix).absolutePath();
    RemoveLeftovers(folder);
    for (int tries = 0; tries < 100; ++tries) {
        const QString name =
            prefix + QString::number(QRandomGenerator::global()->generate64(), 16) + QLatin1String(kSuffix);
        if (QFileInfo::exists(name) || QFileInfo::exists(name + kLockSuffix))
            continue;
        auto lock = MakeLock(name);
        if (!lock->tryLock(0)) {
            if (lock->error() == QLockFile::LockFailedError)
                continue;
            break; // the folder takes no files: creating the scratch file fails too
        }
        m_path = name;
        m_lock = std::move(lock);
        return;
    }
    // No lock can be taken: the name is still fresh, and the file is removed
    // when done like any other.
    m_path = prefix + QString::number(QRandomGenerator::global()->generate64(), 16) + QLatin1String(kSuffix);
}

CScratchFile::~CScratchFile()
{
    RemoveWithJournals(m_path);
    if (m_lock)
        m_lock->unlock();
}

QStringList CScratchFile::RemoveLeftovers(const QString& folder)
{
    const QDir dir(folder);
    const QString suffix = QLatin1String(kSuffix);
    QSet<QString> names;
    for (const QString& entry : dir.entryList({QLatin1Char('*') + suffix + QLatin1Char('*')},
                                              QDir::Files | QDir::Hidden | QDir::System)) {
        const qsizetype end = entry.lastIndexOf(suffix);
        const QString rest = entry.mid(end + suffix.size());
        if (rest.isEmpty() || rest == kLockSuffix || rest == QLatin1String("-journal") || rest == QLatin1String("-wal")
            || rest == QLatin1String("-shm"))
            names.insert(entry.left(end + suffix.size()));
    }
    QStringList removed;
    for (const QString& name : names) {
        const QString path = dir.filePath(name);
        auto lock = MakeLock(path);
        if (!lock->tryLock(0))
            continue; // a running program holds it, or the folder takes no changes
        RemoveWithJournals(path);
        lock->unlock();
        removed << name;
    }
    removed.sort();
    return removed;
}

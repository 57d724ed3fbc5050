#pragma once

#include <QLockFile>
#include <QString>

// The lock a program holds on a report kept in files while it checks and
// writes them, and while it finishes a carry of rows and columns into them
// (sub_table_carry.h): a lock file beside the report file ("<report
// file>.lock"), held for the life of this object once taken. Another
// program's lock is waited for a few seconds; one left by a program of
// this computer that is no longer running is taken over. One from another
// computer never is: whether its program still runs cannot be told here.
class CReportFileLock
{
public:
    explicit CReportFileLock(const QString& reportFile);
    ~CReportFileLock() = default;
    CReportFileLock(const CReportFileLock&) = delete;
    CReportFileLock& operator=(const CReportFileLock&) = delete;

    // True once taken, or when the folder takes no lock file (it takes no
    // report file either, and the write says so). False, with *error, while
    // another running program holds it; a lock of another computer is
    // named with that computer and the lock file's path.
    bool Take(QString* error);
    QString LockPath() const;

private:
    QString m_reportFile;
    QLockFile m_lock;
};

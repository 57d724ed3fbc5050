#pragma once

#include <QString>

// The lock a program holds on a report kept in files while it checks and
// writes them, and while it finishes a carry of rows and columns into them
// (sub_table_carry.h): a lock file beside the report file ("<report
// file>.lock"), held for the life of this object once taken. The lock file
// is written whole under a name of its own and only then takes the lock's
// name, so a program killed on the way never leaves a lock that cannot be
// read. Another program's lock is waited for a few seconds; one left by a
// program of this computer that is no longer running is taken over, and so
// is one that cannot be read once it is older than any save takes. One
// from another computer never is: whether its program still runs cannot be
// told here.
class CReportFileLock
{
public:
    explicit CReportFileLock(const QString& reportFile);
    ~CReportFileLock(); // the lock file goes once taken
    CReportFileLock(const CReportFileLock&) = delete;
    CReportFileLock& operator=(const CReportFileLock&) = delete;

    // True once taken. False, with *error naming the lock file, while
    // another program holds it (a lock of another computer named with that
    // computer) or when the lock file cannot be made.
    bool Take(QString* error);
    QString LockPath() const;

    // How old a lock file that cannot be read must be to count as left by
    // a program that ended: far more than any save keeps the lock.
    static constexpr int kUnreadableStaleSeconds = 600;

private:
    QString m_reportFile;
    QString m_lockPath;
    bool m_held = false;
};

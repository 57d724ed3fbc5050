#include "report/engine/report_file_lock.h"

#include <QDir>

namespace {
// How long another program's save may keep the report.
constexpr int kWaitMs = 5000;
} // namespace

CReportFileLock::CReportFileLock(const QString& reportFile)
    : m_reportFile(reportFile), m_lock(reportFile + QStringLiteral(".lock"))
{
    // Free only when its holder no longer runs, never by age alone.
    m_lock.setStaleLockTime(0);
}

bool CReportFileLock::Take(QString* error)
{
    if (m_lock.tryLock(kWaitMs) || m_lock.error() != QLockFile::LockFailedError)
        return true;
    *error = QStringLiteral("报表“%1”正由其他程序存盘，请稍后再试！").arg(QDir::toNativeSeparators(m_reportFile));
    return false;
}

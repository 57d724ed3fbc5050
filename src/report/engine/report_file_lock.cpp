#include "report/engine/report_file_lock.h"

#include <QDir>
#include <QSysInfo>

namespace {
// How long another program's save may keep the report.
constexpr int kWaitMs = 5000;
} // namespace

CReportFileLock::CReportFileLock(const QString& reportFile) : m_reportFile(reportFile), m_lock(LockPath())
{
    // Free only when its holder no longer runs, never by age alone.
    m_lock.setStaleLockTime(0);
}

QString CReportFileLock::LockPath() const
{
    return m_reportFile + QStringLiteral(".lock");
}

bool CReportFileLock::Take(QString* error)
{
    if (m_lock.tryLock(kWaitMs) || m_lock.error() != QLockFile::LockFailedError)
        return true;
    const QString report = QDir::toNativeSeparators(m_reportFile);
    qint64 pid = 0;
    QString host, program;
    // Whether the holder still runs can be told only on this computer: a
    // lock from another one stays until the user, knowing that computer
    // down, removes the file.
    if (m_lock.getLockInfo(&pid, &host, &program) && !host.isEmpty() && host != QSysInfo::machineHostName()) {
        *error = QStringLiteral("报表“%1”正由计算机“%2”上的程序存盘，请稍后再试！\n\n"
                                "若该计算机已关机或其上的程序已退出，请删除锁文件后再存盘：\n    %3")
                     .arg(report, host, QDir::toNativeSeparators(LockPath()));
        return false;
    }
    *error = QStringLiteral("报表“%1”正由其他程序存盘，请稍后再试！").arg(report);
    return false;
}

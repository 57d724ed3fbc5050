#include "report/engine/report_file_lock.h"

#include "core/path/file_bytes.h"
#include "core/path/file_replacement.h"
#include "core/path/file_steps.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QSysInfo>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <optional>

namespace {
// How long another program's save may keep the report.
constexpr int kWaitMs = 5000;

// The lock files this process holds: one of this process that none of its
// locks holds was left by a lock whose file could not be removed.
QMutex g_heldMutex;
QSet<QString> g_held;

// What a lock file says of its holder, in the lines other programs of
// this kind read: process number, program, computer.
struct Holder
{
    qint64 pid = 0;
    QString host;
};

QByteArray LockContent()
{
    return QByteArray::number(QCoreApplication::applicationPid()) + '\n' + QCoreApplication::applicationName().toUtf8()
           + '\n' + QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n'
           + QSysInfo::bootUniqueId() + '\n';
}

// The holder a lock file names; nullopt when it cannot be read or names
// none.
std::optional<Holder> ReadHolder(const QString& path)
{
    QByteArray bytes;
    if (!FileBytes::Read(path, &bytes))
        return std::nullopt;
    const QList<QByteArray> lines = bytes.split('\n');
    bool ok = false;
    Holder holder;
    holder.pid = lines.value(0).toLongLong(&ok);
    if (!ok || holder.pid <= 0 || lines.size() < 3)
        return std::nullopt;
    holder.host = QString::fromUtf8(lines.at(2));
    return holder;
}

bool IsRunning(qint64 pid)
{
#ifdef Q_OS_UNIX
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
#else
    Q_UNUSED(pid);
    return true;
#endif
}
} // namespace

CReportFileLock::CReportFileLock(const QString& reportFile)
    : m_reportFile(reportFile), m_lockPath(reportFile + QStringLiteral(".lock"))
{
}

CReportFileLock::~CReportFileLock()
{
    if (!m_held)
        return;
    CFileSteps::Remove(m_lockPath);
    const QMutexLocker locker(&g_heldMutex);
    g_held.remove(QFileInfo(m_lockPath).absoluteFilePath());
}

QString CReportFileLock::LockPath() const
{
    return m_lockPath;
}

bool CReportFileLock::Take(QString* error)
{
    const QString report = QDir::toNativeSeparators(m_reportFile);
    const QString lock = QDir::toNativeSeparators(m_lockPath);
    const QString absolute = QFileInfo(m_lockPath).absoluteFilePath();
    const QByteArray content = LockContent();
    const QDeadlineTimer deadline(kWaitMs);
    for (;;) {
        CFileReplacement file(m_lockPath);
        if (file.Open() && file.Create(content)) {
            const QMutexLocker locker(&g_heldMutex);
            g_held.insert(absolute);
            m_held = true;
            return true;
        }
        if (!file.IsNameTaken() && !QFileInfo::exists(m_lockPath)) {
            *error = QStringLiteral("报表“%1”的锁文件不能建立，报表未存盘！\n    %2").arg(report, lock);
            return false;
        }
        // Whose lock it is, and whether its holder can still be running.
        const std::optional<Holder> holder = ReadHolder(m_lockPath);
        bool stale = false;
        if (!holder) {
            const QDateTime made = QFileInfo(m_lockPath).lastModified();
            stale = made.isValid() && made.secsTo(QDateTime::currentDateTime()) > kUnreadableStaleSeconds;
        } else if (holder->host.isEmpty() || holder->host == QSysInfo::machineHostName()) {
            if (holder->pid == QCoreApplication::applicationPid()) {
                const QMutexLocker locker(&g_heldMutex);
                stale = !g_held.contains(absolute);
            } else {
                stale = !IsRunning(holder->pid);
            }
        } else {
            // Whether the holder still runs can be told only on its own
            // computer: the lock stays until the user, knowing that
            // computer down, removes the file.
            *error = QStringLiteral("报表“%1”正由计算机“%2”上的程序存盘，请稍后再试！\n\n"
                                    "若该计算机已关机或其上的程序已退出，请删除锁文件后再存盘：\n    %3")
                         .arg(report, holder->host, lock);
            return false;
        }
        if (stale) {
            if ((CFileSteps::Remove(m_lockPath) || !QFileInfo::exists(m_lockPath)) && !deadline.hasExpired())
                continue;
            if (!QFileInfo::exists(m_lockPath))
                break;
            *error = QStringLiteral("报表“%1”的锁文件不能删除，报表未存盘！\n    %2").arg(report, lock);
            return false;
        }
        if (deadline.hasExpired())
            break;
        QThread::msleep(50);
    }
    if (!ReadHolder(m_lockPath))
        *error = QStringLiteral("报表“%1”的锁文件不能读出，请稍后再试！\n\n"
                                "若没有程序正在存盘，请删除锁文件后再存盘：\n    %2")
                     .arg(report, lock);
    else
        *error = QStringLiteral("报表“%1”正由其他程序存盘，请稍后再试！\n\n锁文件：\n    %2").arg(report, lock);
    return false;
}

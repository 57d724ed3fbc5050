#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <cstddef>
#include <cstdio>

#include <unistd.h>

// The memory of this process as the system counts it (resident set), in MiB.
namespace BenchMemory {

// Now.
inline double ResidentMiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

// The most it held so far (since it was started: the count the system
// keeps per process would also take the parent's memory at the fork).
inline double PeakMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// A child's line of figures: now, the most, and how many things it holds
// (that its work is not optimised away).
inline void PrintProcess(std::size_t held)
{
    std::printf("%.1f %.1f %zu\n", ResidentMiB(), PeakMiB(), held);
}

} // namespace BenchMemory

/*
 * Reads the processor time of the whole process when a clock is made and again in Check, and ends
 * the run when the difference passes the limit.
 */
#include "fuzz_cpu_clock.h"

#include "fuzz_support.h"

#include <QString>

#include <ctime>

namespace KvFuzz {

namespace {
double CpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}
} // namespace

CpuClock::CpuClock() : m_start(CpuSeconds()) {}

void CpuClock::Check() const
{
    // Worked out once per process; a value that is missing, not a number, zero or negative gives 1
    // second.
    static const double limit = [] {
        bool ok = false;
        const double seconds = qEnvironmentVariable("KV_FUZZ_CPU_SECONDS").toDouble(&ok);
        return ok && seconds > 0 ? seconds : 1.0;
    }();
    const double used = CpuSeconds() - m_start;
    if (used > limit)
        Fail(QStringLiteral("hang: the input took %1 s of processor time (limit %2 s)").arg(used).arg(limit));
}

} // namespace KvFuzz

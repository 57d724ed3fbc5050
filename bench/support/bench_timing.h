#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

#include <time.h>

// The clock and the median every benchmark reports its runs with.
namespace BenchTiming {

using Clock = std::chrono::steady_clock;

// Seconds from t0 to now.
inline double Since(Clock::time_point t0)
{
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// The middle value of the runs (the upper one of an even count); 0 for none.
inline double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The CPU time this thread has used, in seconds: on a loaded machine it
// leaves out the time spent waiting for a core.
inline double ThreadCpu()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

} // namespace BenchTiming

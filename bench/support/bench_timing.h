#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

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

// Runs each work once a round, one after the other (ABAB...), so that load
// which comes and goes falls on every work alike rather than on whichever
// ran in a bad moment. Each work times its own part and gives its seconds.
// The seconds of each work's runs, in the order of the works.
inline std::vector<std::vector<double>> InterleavedRuns(int rounds,
                                                        const std::vector<std::function<double()>>& works)
{
    std::vector<std::vector<double>> runs(works.size());
    for (int round = 0; round < rounds; ++round)
        for (size_t w = 0; w < works.size(); ++w)
            runs[w].push_back(works[w]());
    return runs;
}

// The median of each work's interleaved runs, in the order of the works.
inline std::vector<double> InterleavedMedians(int rounds, const std::vector<std::function<double()>>& works)
{
    std::vector<double> medians;
    for (const std::vector<double>& r : InterleavedRuns(rounds, works))
        medians.push_back(Median(r));
    return medians;
}

// The median of the ratios of runs made in the same round: each pair ran
// side by side, under the same load.
inline double MedianRatio(const std::vector<double>& a, const std::vector<double>& b)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (b[i] > 0)
            ratios.push_back(a[i] / b[i]);
    return Median(ratios);
}

} // namespace BenchTiming

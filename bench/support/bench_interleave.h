#pragma once

#include "bench_timing.h"

#include <functional>
#include <vector>

// Works timed side by side, run by run, so that the machine's load falls on
// each alike.
namespace BenchTiming {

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

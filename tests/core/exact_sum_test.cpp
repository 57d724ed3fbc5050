#include "core/text/exact_sum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {
double Sum(const std::vector<double>& values)
{
    CExactSum s;
    for (double v : values)
        s.Add(v);
    return s.Value();
}
} // namespace

TEST(ExactSumTest, GivesTheExactSumRoundedOnce)
{
    struct Case
    {
        std::vector<double> values;
        double sum;
    } cases[] = {
        {{}, 0},
        {{0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1}, 1.0}, // added in turn: 0.9999999999999999
        {{1e16, 1, -1e16}, 1},
        {{1e100, 1, -1e100, 1e-100}, 1},
        {{1, 1e-16, 1e-16}, 1.0000000000000002}, // the halves below tip the rounding
        {{12.34, -12.34}, 0},
        {{std::numeric_limits<double>::infinity(), 1}, std::numeric_limits<double>::infinity()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Sum(c.values), c.sum) << c.values.size();
    EXPECT_TRUE(std::isnan(Sum({std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()})));
}

TEST(ExactSumTest, OrderDoesNotChangeABit)
{
    // Amounts of cents and quantities of many sizes and both signs.
    std::mt19937 rng(7);
    std::vector<double> values;
    for (int i = 0; i < 5000; ++i) {
        const double cents = double(int(rng() % 2000000) - 1000000) / 100;
        values.push_back(i % 3 == 0 ? cents * 1e6 : i % 3 == 1 ? cents : cents / 7);
    }
    const double sum = Sum(values);
    for (int i = 0; i < 5; ++i) {
        std::shuffle(values.begin(), values.end(), rng);
        EXPECT_EQ(Sum(values), sum);
    }
    std::sort(values.begin(), values.end());
    EXPECT_EQ(Sum(values), sum);
    std::reverse(values.begin(), values.end());
    EXPECT_EQ(Sum(values), sum);
}

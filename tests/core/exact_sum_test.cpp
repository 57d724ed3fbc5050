#include "core/text/exact_sum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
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

TEST(ExactSumTest, WholeMultiplesAndOtherValuesRoundAlike)
{
    // Ties and near-ties of values that all add exactly in one wide integer,
    // signed zeros, and sums that leave it (too large, too fine, overflow).
    const double ulp = std::ldexp(1.0, -13); // the spacing of doubles at 2^39
    const double top = std::ldexp(1.0, 39);
    struct Case
    {
        std::vector<double> values;
        double sum;
    } cases[] = {
        {{top, ulp / 2}, top},                             // a tie goes to the even neighbour
        {{top, ulp, ulp / 2}, top + 2 * ulp},              // so does this one, upwards
        {{top, ulp / 2, std::ldexp(1.0, -64)}, top + ulp}, // just above the tie
        {{-top, -ulp / 2, -std::ldexp(1.0, -64)}, -top - ulp},
        {{-0.0}, -0.0},
        {{-0.0, -0.0}, -0.0},
        {{-0.0, 0.0}, 0.0},
        {{-0.0, 1.5, -1.5}, 0.0},
        {{1e300, 0.01, -1e300}, 0.01},
        {{1e-30, 0.5, -0.5}, 1e-30},
    };
    for (const Case& c : cases) {
        const double sum = Sum(c.values);
        EXPECT_EQ(sum, c.sum) << c.values.size();
        EXPECT_EQ(std::signbit(sum), std::signbit(c.sum)) << c.values.size();
    }
    // Beyond the wide integer's reach by count: the sum goes on in partials.
    const double large = std::ldexp(1.0, 39) * 1.9;
    CExactSum many;
    for (int i = 0; i < 9000000; ++i)
        many.Add(large);
    EXPECT_EQ(many.Value(), large * 9000000);

    // Cents and fractions summed alone, with values that take the other way
    // (one far larger, cancelled; one far finer), and all scaled out of range.
    std::mt19937 rng(11);
    for (int round = 0; round < 20; ++round) {
        std::vector<double> values;
        for (int i = 0; i < 2000; ++i) {
            const double cents = double(int(rng() % 20000000) - 10000000) / 100;
            values.push_back(i % 4 == 0 ? cents / 3 : i % 4 == 1 ? cents * 1e3 : cents);
        }
        const double alone = Sum(values);
        std::vector<double> mixed = values;
        mixed.push_back(1e200);
        mixed.push_back(-1e200);
        std::shuffle(mixed.begin(), mixed.end(), rng);
        EXPECT_EQ(Sum(mixed), alone);
        mixed.push_back(1e-200);
        std::shuffle(mixed.begin(), mixed.end(), rng);
        EXPECT_EQ(Sum(mixed), alone); // a 1e-200 does not move a sum of this size
        // Scaled by a power of two out of the wide integer's range, every
        // value takes the partials: the sum scales exactly.
        for (int scale : {-100, 100}) {
            std::vector<double> scaled;
            for (double v : values)
                scaled.push_back(std::ldexp(v, scale));
            EXPECT_EQ(Sum(scaled), std::ldexp(alone, scale)) << scale;
        }
    }
}

TEST(ExactSumTest, SumsMergedGiveTheSumOfAllTheirValues)
{
    // Split anywhere into three sums, merged in any order: the same bits as
    // every value added to one sum, whichever way each part went (the wide
    // integer, partials, its overflow, infinities, signed zeros).
    const double large = std::ldexp(1.0, 39) * 1.9;
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<std::vector<double>> lists = {
        {0.1, 0.2, 0.3, -0.6, 12.34, 1e-30},
        {1e100, 1, -1e100, 1e-100, 7.5},
        {large, large, large, large, -1.25, 1e200, -1e200},
        {-0.0, -0.0, -0.0},
        {-0.0, 0.0, -0.0},
        {inf, 1, 2.5},
        {inf, 3, -inf},
    };
    for (const std::vector<double>& values : lists) {
        const double whole = Sum(values);
        for (size_t i = 0; i <= values.size(); ++i)
            for (size_t j = i; j <= values.size(); ++j) {
                CExactSum parts[3];
                for (size_t k = 0; k < values.size(); ++k)
                    parts[k < i ? 0 : k < j ? 1 : 2].Add(values[k]);
                for (const std::array<int, 3>& order : {std::array{0, 1, 2}, std::array{2, 0, 1}}) {
                    CExactSum merged;
                    for (int p : order)
                        merged.Add(parts[p]);
                    const double sum = merged.Value();
                    EXPECT_TRUE(std::memcmp(&sum, &whole, sizeof sum) == 0 || (std::isnan(sum) && std::isnan(whole)))
                        << values.size() << " split at " << i << ", " << j << ": " << sum << " against " << whole;
                }
            }
    }
    // The wide integer of the merged sum overflows: the rest goes on in partials.
    CExactSum a, b;
    for (int i = 0; i < 5000000; ++i) {
        a.Add(large);
        b.Add(large);
    }
    a.Add(b);
    EXPECT_EQ(a.Value(), large * 10000000);
}

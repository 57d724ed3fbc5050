#include "inventory/bills/figure_text.h"

#include "core/text/number_format.h"
#include "core/text/number_text.h"
#include "qstring_printer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

// The two steps FigureColumnText stands for: the figure's text, then the
// form's number formatting of that text in its column.
QString InTwoSteps(double value, int minDecimals, int decimals, double factor, int columnDecimals)
{
    const double read = TextToDouble(FigureText(value, minDecimals, decimals));
    return FormatNumber(read * factor, 0, 0, columnDecimals).remove(u',');
}

} // namespace

TEST(FigureText, RoundsOnceToItsDecimalsWithoutSeparators)
{
    EXPECT_EQ(FigureText(1234567.1234567, 0, 6), QStringLiteral("1234567.123457"));
    EXPECT_EQ(FigureText(-1234.5, 2, 2), QStringLiteral("-1234.50"));
    EXPECT_EQ(FigureText(0.0000004, 0, 6), QString());
}

TEST(FigureText, ColumnTextIsTheFormattedFigureTextInOneStep)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Figures whose rounding to 6 decimals carries them over a column's
    // rounding boundary (shown as rounded twice), near zero, huge, not
    // finite, and where doubles are coarser than the decimals.
    const double values[] = {0,           -0.0,        1.2349996,   0.0049996,      -0.0049996,
                             10.0049996,  0.0000004,   -0.0000005,  0.0000005,      2.5e-7,
                             0.125,       0.135,       -2.675,      1.0000005,      123456789.125,
                             1e15 / 3,    8589934592.1234565,       9007199254740993.0,
                             -4503599627370497.5,      1e300,       -1e300,         inf,
                             -inf,        std::nan(""), 5e-324};
    const int scales[] = {-3, -1, 0, 1, 2};
    const int columnDecimals[] = {0, 1, 2, 4, 6, 8};
    for (const double v : values)
        for (const int decimals : {6, 2})
            for (const int scale : scales)
                for (const int column : columnDecimals) {
                    const double factor = std::pow(10.0, scale);
                    EXPECT_EQ(FigureColumnText(v, decimals, factor, column),
                              InTwoSteps(v, decimals == 2 ? 2 : 0, decimals, factor, column))
                        << v << " to " << decimals << " scale " << scale << " column " << column;
                }

    // Random figures of a few decimals, a part of them a hair off a half.
    std::mt19937_64 random(44);
    std::uniform_int_distribution<long long> cents(-1'000'000'000'000LL, 1'000'000'000'000LL);
    std::uniform_int_distribution<int> places(0, 9);
    for (int i = 0; i < 4000; ++i) {
        double v = double(cents(random)) / std::pow(10.0, places(random));
        if (i % 3 == 0)
            v += (i % 2 ? 4e-7 : -4e-7);
        const int scale = scales[i % 5];
        const int column = columnDecimals[i % 6];
        const double factor = std::pow(10.0, scale);
        ASSERT_EQ(FigureColumnText(v, 6, factor, column), InTwoSteps(v, 0, 6, factor, column))
            << v << " scale " << scale << " column " << column;
    }
}

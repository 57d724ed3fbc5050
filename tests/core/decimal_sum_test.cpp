#include "core/text/decimal_sum.h"

#include <gtest/gtest.h>

TEST(DecimalSum, AddsAsDecimalsRoundingHalfAwayFromZero)
{
    const struct
    {
        const char* total;
        const char* add;
        int scale;
        int decimals;
        const char* sum;
    } cases[] = {
        {"", "12.345", 0, 2, "12.35"}, // 12.345 is no binary fraction: still up
        {"12.35", "0.005", 0, 2, "12.36"},
        {"", "1500", 2, 2, "15"},      // a hundredth of the source
        {"1", "1", 6, 6, "1.000001"},
        {"10", "-10", 0, 2, ""},       // zero is the empty text
        {"0.004", "", 0, 2, ""},
        {"", "-1.005", 0, 2, "-1.01"}, // away from zero below it too
        {"2.5", "", 0, 0, "3"},
        {"-2.5", "", 0, 0, "-3"},
        {"1.20", "0.30", 0, 2, "1.5"}, // no trailing zeros, no bare point
        {"-", ".", 0, 2, ""},          // numbers being typed count as 0
        {"10000000.005", "", 0, 2, "10000000.01"},
        {"123456789012345678.125", "0.005", 0, 2, "123456789012345678.13"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecimalSum::Add(QString::fromLatin1(c.total), QString::fromLatin1(c.add), c.scale, c.decimals),
                  QString::fromLatin1(c.sum))
            << c.total << " + " << c.add;
}

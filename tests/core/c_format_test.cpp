/*
 * Pins down number scanning and printing at their edges. ScanDouble and ScanInt read the longest
 * leading number, skip blanks before it and report through ok whether there was one, while
 * PrintFixed writes the exact stored binary value in decimals.
 */
#include "core/text/c_format.h"

#include "qstring_printer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(ScanDouble, ReadsTheLeadingDecimalNumber)
{
    const double inf = std::numeric_limits<double>::infinity();
    // An exponent without digits is dropped, so "1e" reads as 1. Overflow gives infinity and
    // underflow 0, both with ok true, but the words inf and nan are no numbers.
    struct { const char* text; double value; bool ok; } cases[] = {
        {" \t12.5abc", 12.5, true},
        {"-.5e1x", -5.0, true},
        {"+3", 3.0, true},
        {"1e", 1.0, true},
        {"", 0.0, false},
        {"abc", 0.0, false},
        {"+-1", 0.0, false},
        {"- 1", 0.0, false},
        {".", 0.0, false},
        {"inf", 0.0, false},
        {"nan", 0.0, false},
        {"-infinity", 0.0, false},
        {"1e400", inf, true},
        {"-1e99999999999999999999", -inf, true},
        {"1e-400", 0.0, true},
    };
    for (const auto& c : cases) {
        // Starting from the opposite of the expected flag exposes a scan that never sets it.
        bool ok = !c.ok;
        EXPECT_EQ(ScanDouble(QString::fromLatin1(c.text), &ok), c.value) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }
    // Too many digits for a double, with no exponent to say so.
    EXPECT_EQ(ScanDouble(QString(400, u'9')), inf);
    EXPECT_EQ(ScanDouble(QStringLiteral("0.") + QString(400, u'0') + QStringLiteral("1")), 0.0);
}

TEST(ScanInt, ReadsTheLeadingIntegerAndSaturates)
{
    struct { const char* text; int value; bool ok; } cases[] = {
        {"  42x", 42, true}, {"-7", -7, true}, {"2.7", 2, true}, {"+-1", 0, false},
        {"", 0, false}, {"99999999999", 2147483647, true}, {"-99999999999", -2147483647 - 1, true},
    };
    for (const auto& c : cases) {
        bool ok = !c.ok;
        EXPECT_EQ(ScanInt(QString::fromLatin1(c.text), &ok), c.value) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }
}

TEST(PrintFixed, WritesEveryDigitExactly)
{
    EXPECT_EQ(PrintFixed(2.5, -1), QStringLiteral("2.500000"));
    // -0.125 is stored exactly and lies halfway; the tie goes to the even digit, -0.12.
    EXPECT_EQ(PrintFixed(-0.125, 2), QStringLiteral("-0.12"));
    // 0.1 is stored as 0.1000000000000000055511151231257827021181583404541015625.
    EXPECT_EQ(PrintFixed(0.1, 58),
              QStringLiteral("0.1000000000000000055511151231257827021181583404541015625000"));
    // 2^-70 has 70 decimals; digits beyond the 60th are kept too.
    EXPECT_EQ(PrintFixed(std::ldexp(1.0, -70), 72),
              QStringLiteral("0.000000000000000000000847032947254300339068322500679641962051391601562500"));
}

} // namespace

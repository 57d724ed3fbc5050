#include "core/text/number_format.h"

#include "qstring_printer.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

namespace {

struct FormatCase
{
    double value;
    int width, minDec, maxDec;
    const char* expected;
};

TEST(FormatNumber, Table)
{
    const FormatCase cases[] = {
        {1234567.891, 0, 0, 2, "1,234,567.89"},
        {1200, 0, 0, 2, "1,200"},
        {0.0000001, 4, 0, 2, "    "},
        {0.0000001, 0, 0, 2, ""},
        {0.004, 3, 0, 2, "   "},              // rounds to zero
        {12345.6, 5, 0, 1, "*****"},
        {1234.5, 6, 0, 1, "1234.5"},          // no room for the separator
        {5, 0, 2, 2, "5.00"},
        {-1234.5, 0, 0, 2, "-1,234.5"},
        {-1234.5, 8, 0, 2, "-1,234.5"},
        {-1234.5, 7, 0, 2, "-1234.5"},
        {-1234.5, 6, 0, 2, "******"},
        {-1234.5, -10, 0, 2, "  -1,234.5"},   // a negative width counts as its size
        {1234.5, 10, 0, 2, "   1,234.5"},
        {2.5, 0, 2, 0, "2.50"},               // max below min uses min for both
        {2.675, 0, 0, 2, "2.68"},
        {-0.5, 0, 0, 0, "-1"},
        {999.999, 0, 0, 2, "1,000"},
        {123, 0, -3, -1, "123"},
        {100, 3, 0, 0, "100"},
        {1000, 4, 0, 0, "1000"},
        {1000, 3, 0, 0, "***"},
        {-100, 3, 0, 0, "***"},
        {123456789012.5, 0, 1, 1, "123,456,789,012.5"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(FormatNumber(c.value, c.width, c.minDec, c.maxDec), QString::fromUtf8(c.expected))
            << c.value << " w" << c.width << " " << c.minDec << "-" << c.maxDec;
    EXPECT_EQ(FormatIntNumber(-1234567, 0, 0, 2), QStringLiteral("-1,234,567"));
    EXPECT_EQ(FormatIntNumber(0, 3, 2, 2), QStringLiteral("   "));
}

TEST(FormatNumber, IgnoresTheUserLocale)
{
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = old ? old : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
    EXPECT_EQ(FormatNumber(1234.5, 0, 2, 2), QStringLiteral("1,234.50"));
    EXPECT_DOUBLE_EQ(RoundTo(2.675, 2), 2.68);
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(RoundTo, HalfAwayFromZero)
{
    EXPECT_DOUBLE_EQ(RoundTo(2.675, 2), 2.68);
    EXPECT_DOUBLE_EQ(RoundTo(-2.5, 0), -3.0);
    EXPECT_DOUBLE_EQ(RoundTo(2.5, 0), 3.0);
    EXPECT_DOUBLE_EQ(RoundTo(1.005, 2), 1.01);
    EXPECT_DOUBLE_EQ(RoundTo(-1.234, 1), -1.2);
    EXPECT_DOUBLE_EQ(RoundTo(0.0, 3), 0.0);
    EXPECT_DOUBLE_EQ(RoundTo(1.23456789, -1), 1.23456789);
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(RoundTo(inf, 2), inf);
    EXPECT_EQ(RoundTo(-inf, 2), -inf);
    EXPECT_TRUE(std::isnan(RoundTo(std::numeric_limits<double>::quiet_NaN(), 2)));
}

TEST(NumberToShortText, Table)
{
    struct { double v; int d; bool keep; const char* expected; } cases[] = {
        {1.5, 2, false, "1.50"},
        {1.23456, 2, true, "1.23"},
        {1.23456, 2, false, "1.2346"},
        {3.0, 0, false, "3"},
        {3.1, -2, true, "3.1"},
        {2.000049, 9, true, "2.0000"},   // at most four decimals
        {-0.25, 0, true, "-0.25"},
        {100, 0, false, "100"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberToShortText(c.v, c.d, c.keep), QString::fromLatin1(c.expected)) << c.v;
}

TEST(FormatZeroPadded, PadsCutsAndFlags)
{
    struct { int v, width; bool showZero; const char* text; bool ok; } cases[] = {
        {5, 2, false, "05", true},
        {123, 6, false, "000123", true},
        {1234567, 6, false, "234567", false},   // cut to the last digits
        {-7, 3, false, "007", false},           // negative
        {0, 2, false, "", false},
        {0, 2, true, "00", true},
        {12, 2, false, "12", true},
    };
    for (const auto& c : cases) {
        QString out = QStringLiteral("x");
        EXPECT_EQ(FormatZeroPadded(c.v, &out, c.width, c.showZero), c.ok) << c.v;
        EXPECT_EQ(out, QString::fromLatin1(c.text)) << c.v;
    }
}

TEST(PadNumberText, ReadsLeadingInteger)
{
    QString t = QStringLiteral("7");
    EXPECT_TRUE(PadNumberText(&t, 2, false));
    EXPECT_EQ(t, QStringLiteral("07"));
    t = QStringLiteral("abc");
    EXPECT_FALSE(PadNumberText(&t, 6, false));
    EXPECT_EQ(t, QString());
    t = QStringLiteral("42x");
    EXPECT_TRUE(PadNumberText(&t, 6, false));
    EXPECT_EQ(t, QStringLiteral("000042"));
}

TEST(SignWithTolerance, Bounds)
{
    EXPECT_EQ(SignWithTolerance(2e-7), 1);
    EXPECT_EQ(SignWithTolerance(1e-7), 0);
    EXPECT_EQ(SignWithTolerance(-1e-7), 0);
    EXPECT_EQ(SignWithTolerance(-2e-7), -1);
}

} // namespace

/*
 * Pins down how numbers become text: rounding, grouping, padding, blanks for zero and stars for
 * overflow. Small tables hold cases that can be checked by eye. For breadth, slow references
 * rebuild the text from RoundTo and PrintFixed, and FormatNumber and FormatPlainNumber must agree
 * with them over WideValues; FormatUngroupedNumber is held against FormatNumber in turn. Because
 * the references lean on RoundTo, its own results are fixed separately with plain expected values.
 */
#include "core/text/number_format.h"

#include "core/text/c_format.h"

#include "qstring_printer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

struct FormatCase
{
    double value;
    int width, minDec, maxDec;
    const char* expected;
};

TEST(FormatNumber, Table)
{
    // Width 0 sets no limit. Any other width is tried with separators, then without, then filled
    // with stars: -1234.5 takes 8 places grouped, fits 7 ungrouped and turns to stars at 6.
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

// The reference: the value rounded by RoundTo, written digit by digit with
// PrintFixed, then trimmed, grouped and padded.
QString ReferenceFormat(double value, int width, int minDecimals, int maxDecimals)
{
    width = std::abs(width);
    minDecimals = std::max(minDecimals, 0);
    maxDecimals = std::max(maxDecimals, minDecimals);
    // Rounding comes before the sign and zero tests: 0.004 at two decimals is 0 and gives blanks,
    // while -0.5 at none is -1 and keeps its sign.
    const double v = RoundTo(value, maxDecimals);
    const bool negative = v < -1e-7;
    if (AbsDouble(v) <= 1e-7)
        return QString(width, u' ');
    QString t = PrintFixed(AbsDouble(v), maxDecimals);
    const qsizetype point = t.indexOf(u'.');
    // Zeros are dropped only behind a point, or 100 would shrink to 1. With a minimum of 0,
    // 1200.00 loses both zeros and then the bare point.
    if (point >= 0) {
        while (t.size() - point - 1 > minDecimals && t.endsWith(u'0'))
            t.chop(1);
        if (t.endsWith(u'.'))
            t.chop(1);
    }
    const qsizetype d = point >= 0 ? point : t.size();
    const int sign = negative ? 1 : 0;
    if (width > 0 && t.size() + sign > width)
        return QString(width, u'*');
    const qsizetype groups = (d - 1) / 3;
    if (width > 0 && t.size() + groups + sign > width) {
        QString r = QString(width - t.size(), u' ') + t;
        // A blank is there for the sign because the star test above already counted it: -1234.5 in
        // 7 places has 6 characters without its sign, which leaves one blank.
        if (negative)
            r[width - t.size() - 1] = u'-';
        return r;
    }
    QString r;
    if (negative)
        r += u'-';
    for (qsizetype i = 0; i < t.size(); ++i) {
        // Counts from the point leftwards: with d = 4 a comma goes in before i = 1. The test i > 0
        // avoids a leading comma for 123, and i < d leaves the decimals ungrouped.
        if (i > 0 && i < d && (d - i) % 3 == 0)
            r += u',';
        r += t[i];
    }
    if (r.size() < width)
        r = QString(width - r.size(), u' ') + r;
    return r;
}

// Values where rounding, the zero test, the separators and the widths turn:
// ties of every decimal place, values next to them, the 1e-7 edge, powers
// of ten and of two up to where whole numbers end, and a spread of values
// drawn from a fixed seed.
std::vector<double> WideValues()
{
    // Includes 2^52, from which doubles have no fraction, and the value half a unit below it, as
    // well as the smallest subnormal, smallest normal and largest finite doubles.
    std::vector<double> v{0.0, -0.0, 1e-7, 1.0000001e-7, 9.999e-8, 1.5e-7, 4.9999e-8, 5e-8, 0.5, 1.5, 2.5, 0.125,
                          0.375, 2.675, 1.005, 1.0049999999, 999.995, 999999.995, 0.049999999, 12345.675, 0.3,
                          0.1 + 0.2, 1e15, 999999999999999.0, 1e15 - 0.5, 99999999999999.99, 9999999999999.995,
                          4503599627370495.5, 4503599627370496.0, 9007199254740993.0, 1e16, 1.7976931348623157e308,
                          4.9e-324, 2.2250738585072014e-308, std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN()};
    for (int e = -12; e <= 16; ++e) {
        const double p = std::pow(10.0, e);
        for (double m : {1.0, 1.5, 2.5, 4.99999, 5.0, 5.00001, 9.99999999, 123.456789, 0.123456789012})
            v.push_back(m * p);
    }
    for (int e = -40; e <= 60; e += 3) {
        v.push_back(std::ldexp(1.0, e));
        v.push_back(std::ldexp(1.0, e) + std::ldexp(1.0, e - 1)); // a tie at the next bit
        v.push_back(std::nextafter(std::ldexp(1.0, e), 0.0));
    }
    // Ties of each place: k + 0.5 units of that place, and the doubles next to them.
    for (int d = 0; d <= 10; ++d)
        for (double k : {0.0, 1.0, 2.0, 7.0, 12344.0, 99999.0, 1234567.0}) {
            // For d = 2 and k = 7 this is 0.075, which has no exact double. The neighbours on both
            // sides are added so that an error in either direction shows.
            const double tie = (k + 0.5) / std::pow(10.0, d);
            v.push_back(tie);
            v.push_back(std::nextafter(tie, 0.0));
            v.push_back(std::nextafter(tie, 1e300));
        }
    // Fixed, so a failure comes back on the next run. It must not be 0, since shifts and xors
    // would keep it at 0.
    std::uint64_t seed = 0x9e3779b97f4a7c15ULL;
    auto next = [&seed] {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        return seed;
    };
    for (int i = 0; i < 1500; ++i) {
        // The top 53 bits, as many as a double's significand holds, over 2^53: an exact value from
        // 0 up to but not including 1.
        const double unit = double(next() >> 11) / double(1ULL << 53);
        const int e = int(next() % 34) - 12;
        v.push_back(unit * std::pow(10.0, e));
        v.push_back(double(std::int64_t(next() % 2000000000)) / 100.0); // cents
        v.push_back(std::bit_cast<double>(next()));                     // any bit pattern
    }
    // Taken before the loop, which appends to v; testing v.size() there would never end.
    const size_t positive = v.size();
    for (size_t i = 0; i < positive; ++i)
        v.push_back(-v[i]);
    return v;
}

TEST(FormatNumber, SameTextsAsTheDigitByDigitFormatting)
{
    const std::vector<double> values = WideValues();
    const int decimals[][2] = {{0, 0}, {0, 1}, {0, 2}, {2, 2}, {0, 4}, {2, 4}, {1, 3}, {0, 6}, {3, 6}, {0, 7},
                               {7, 7}, {0, 8}, {0, 9}, {9, 9}, {4, 9}, {0, 10}, {0, 12}, {5, 2}, {-2, 3}, {15, 15}};
    const int widths[] = {0, 1, 3, 6, 9, 12, 17, 24, -10};
    int compared = 0;
    for (const auto& d : decimals)
        for (const int w : widths)
            for (const double x : values) {
                const QString expected = ReferenceFormat(x, w, d[0], d[1]);
                const QString got = FormatNumber(x, w, d[0], d[1]);
                // Stops at the first difference, as a broken formatter could report over a
                // million. The bits are printed because neighbouring doubles can look alike in
                // decimal.
                if (got != expected) {
                    ADD_FAILURE() << "value " << x << " (bits " << std::bit_cast<std::uint64_t>(x) << ") w" << w
                                  << " " << d[0] << "-" << d[1] << ": " << got.toStdString() << " instead of "
                                  << expected.toStdString();
                    return;
                }
                ++compared;
            }
    // WideValues gives 10260 numbers; with 20 decimal pairs and 9 widths that makes 1846800
    // comparisons. The bound catches sets that come out empty or much smaller.
    EXPECT_GT(compared, 500000);
}

// A cell's text: the width-0 text with its separators taken out, over both
// the fast and the general path (stars, blanks and exponents included).
TEST(FormatUngroupedNumber, IsTheGroupedTextWithoutSeparators)
{
    const std::vector<double> values = WideValues();
    const int decimals[][2] = {{0, 0}, {0, 2}, {2, 2}, {0, 6}, {0, 7}, {9, 9}, {0, 12}, {5, 2}, {-2, 3}, {15, 15}};
    for (const auto& d : decimals)
        for (const double x : values) {
            const QString expected = FormatNumber(x, 0, d[0], d[1]).remove(u',');
            const QString got = FormatUngroupedNumber(x, d[0], d[1]);
            if (got != expected) {
                ADD_FAILURE() << "value " << x << " (bits " << std::bit_cast<std::uint64_t>(x) << ") " << d[0] << "-"
                              << d[1] << ": " << got.toStdString() << " instead of " << expected.toStdString();
                return;
            }
        }
    EXPECT_EQ(FormatUngroupedNumber(-1234567.891, 0, 2), QStringLiteral("-1234567.89"));
    EXPECT_EQ(FormatUngroupedNumber(0.00000004, 0, 9), QString());
}

// The plain text of a number (formula results, cells before formatting):
// the value rounded, written with every digit and its trailing zeros
// dropped, over both the fast and the general path.
TEST(FormatPlainNumber, SameTextsAsRoundingAndWritingEveryDigit)
{
    const auto reference = [](double x, int minDec, int maxDec) {
        minDec = std::max(minDec, 0);
        maxDec = std::min(std::max(maxDec, minDec), 340);
        // Brings the minimum down to the cap too: (400, 2) first gives a maximum of 400, then 340,
        // and the minimum follows to 340.
        minDec = std::min(minDec, maxDec);
        const double v = RoundTo(x, maxDec);
        if (!std::isfinite(x) || std::fabs(v) <= 1e-7)
            return QString();
        QString t = PrintFixed(v, maxDec);
        if (const qsizetype point = t.indexOf(u'.'); point >= 0) {
            qsizetype keep = t.size();
            while (keep > point + 1 + minDec && t[keep - 1] == u'0')
                --keep;
            // When no decimal is left the point goes as well: 3.00 stops at keep = 2, just behind
            // the point, and is cut to 3.
            t.truncate(keep == point + 1 ? point : keep);
        }
        return t;
    };
    const std::vector<double> values = WideValues();
    const int decimals[][2] = {{0, 0}, {0, 2},  {2, 2},  {0, 4}, {0, 6},  {3, 6},   {0, 7},  {0, 9},
                               {9, 9}, {0, 10}, {0, 15}, {5, 2}, {-2, 3}, {0, 400}, {400, 2}};
    for (const auto& d : decimals)
        for (const double x : values) {
            const QString expected = reference(x, d[0], d[1]);
            const QString got = FormatPlainNumber(x, d[0], d[1]);
            // Null and empty texts compare equal in Qt, so the null state is checked on its own.
            if (got != expected || got.isNull() != expected.isNull()) {
                ADD_FAILURE() << "value " << x << " (bits " << std::bit_cast<std::uint64_t>(x) << ") " << d[0] << "-"
                              << d[1] << ": " << got.toStdString() << " instead of " << expected.toStdString();
                return;
            }
        }
}

TEST(FormatNumber, IgnoresTheUserLocale)
{
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // Copied at once, since the next setlocale call may overwrite the text old points to.
    const std::string saved = old ? old : "C";
    // Both locales write a decimal comma. If neither is installed, the locale stays as it was and
    // the checks run under that.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
    EXPECT_EQ(FormatNumber(1234.5, 0, 2, 2), QStringLiteral("1,234.50"));
    EXPECT_DOUBLE_EQ(RoundTo(2.675, 2), 2.68);
    // The locale belongs to the whole process, so later tests would inherit it. The checks above
    // use EXPECT, which goes on after a failure and still gets here.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(RoundTo, HalfAwayFromZero)
{
    // The double nearest to 2.675 lies just below it, and so does the one for 1.005 further on;
    // both must still round up as their decimal text suggests.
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
    // With keep, a positive d gives exactly that many decimals, up to four. Without it, d is the
    // least and up to four appear, so 1.23456 at d = 2 gives 1.23 or 1.2346.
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
        // Preset, so the zero case proves that out is emptied and not just left alone.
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
    // A text without leading digits reads as 0, which without the zero flag clears the text and
    // returns false.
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
    // The bound itself still counts as zero, the same limit at which the formatters go blank.
    EXPECT_EQ(SignWithTolerance(1e-7), 0);
    EXPECT_EQ(SignWithTolerance(-1e-7), 0);
    EXPECT_EQ(SignWithTolerance(-2e-7), -1);
}

} // namespace

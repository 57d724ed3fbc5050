/*
 * Runs the text helpers for numbers, class codes and dates over tables of inputs and expected
 * results. Each helper gets plain text or integers and is judged by its return value alone, so the
 * tests share no state and can run in any order. Where a table is used, the failing input is
 * printed with the mismatch.
 */
#include "core/text/date_text.h"
#include "core/text/number_text.h"

#include "qstring_printer.h"

#include <gtest/gtest.h>

namespace {

TEST(IsNumberText, Table)
{
    // Three decimals against a limit of 2 make "0.255" fail. Text without a digit, such as "-" or
    // ".", is accepted, so acceptance does not promise a value to convert.
    struct { const char* text; int maxInt, maxDec; bool ok; } cases[] = {
        {"007.500", 1, 1, true},   // leading and trailing zeros do not count
        {"12.3.4", -1, -1, false},
        {"1-2", -1, -1, false},
        {"--1", -1, -1, false},
        {"", -1, -1, true},
        {"-", -1, -1, true},
        {".", -1, -1, true},
        {"-.", -1, -1, true},
        {"-0.25", 1, 2, true},
        {"0.255", 1, 2, false},
        {"123", 2, 0, false},
        {"123", 3, 0, true},
        {"1a", -1, -1, false},
        {" 1", -1, -1, false},
        {"+1", -1, -1, false},
        {"1e5", -1, -1, false},
        {"１２", -1, -1, false},   // full-width digits are no digits
    };
    // The table holds full-width digits as UTF-8; reading it as Latin-1 would test other
    // characters.
    for (const auto& c : cases)
        EXPECT_EQ(IsNumberText(QString::fromUtf8(c.text), c.maxInt, c.maxDec), c.ok) << c.text;
}

TEST(TextToNumber, OnlyWhatIsNumberTextAccepts)
{
    EXPECT_EQ(TextToInt(QStringLiteral("12.7")), 12);
    // Refused text gives 0, not its leading 1, so 0 alone does not tell bad text from a real zero.
    EXPECT_EQ(TextToInt(QStringLiteral("1a")), 0);
    EXPECT_EQ(TextToInt(QStringLiteral("-42")), -42);
    EXPECT_EQ(TextToInt(QStringLiteral("-")), 0);
    EXPECT_EQ(TextToLong(QStringLiteral("99999")), 99999L);
    EXPECT_DOUBLE_EQ(TextToDouble(QStringLiteral("-007.500")), -7.5);
    EXPECT_DOUBLE_EQ(TextToDouble(QStringLiteral("12.")), 12.0);
    EXPECT_DOUBLE_EQ(TextToDouble(QStringLiteral(".5")), 0.5);
    EXPECT_DOUBLE_EQ(TextToDouble(QStringLiteral("1,5")), 0.0);
    EXPECT_DOUBLE_EQ(TextToDouble(QStringLiteral(".")), 0.0);
    EXPECT_TRUE(IsAllDigits(QString()));
    EXPECT_TRUE(IsAllDigits(QStringLiteral("0123")));
    EXPECT_FALSE(IsAllDigits(QStringLiteral("01.2")));
}

TEST(IsClassCodeText, Table)
{
    // maxSep limits the separators and -1 lifts the limit: "01-3-12" has two, so it fails at 1.
    struct { const char* code; int maxSep; char sep; bool ok; } cases[] = {
        {"01-3-12", 7, '-', true},
        {"01-03", 7, '-', false},   // a segment after the first starts with 1 to 9
        {"01--3", 7, '-', false},
        {"01-3-12", 1, '-', false},
        {"01-3-12", -1, '-', true},
        {"-01", 7, '-', false},
        {"01-", 7, '-', false},
        {"01a", 7, '-', false},
        {"", 0, '-', true},
        {"0.1.2", 7, '.', true},
        {"0-1", 7, '.', false},
        {"012", 0, '-', true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsClassCodeText(QString::fromLatin1(c.code), c.maxSep, QLatin1Char(c.sep)), c.ok)
            << c.code << " " << c.maxSep;
}

TEST(Dates, DaysInMonthAndCheckDateText)
{
    EXPECT_EQ(DaysInMonth(2000, 2), 29);
    EXPECT_EQ(DaysInMonth(1900, 2), 28);
    EXPECT_EQ(DaysInMonth(2004, 2), 29);
    EXPECT_EQ(DaysInMonth(2001, 2), 28);
    EXPECT_EQ(DaysInMonth(2001, 4), 30);
    EXPECT_EQ(DaysInMonth(2001, 12), 31);
    // A month outside 1 to 12 gives -1, which must not be used as a day count.
    EXPECT_EQ(DaysInMonth(2001, 0), -1);
    EXPECT_EQ(DaysInMonth(2001, 13), -1);

    // The result names the first part that fails: -1 length, -2 year, -3 month, -4 day. 1899 stops
    // at the year, while 1900 gets as far as its missing 29 February.
    struct { const char* text; int result; } cases[] = {
        {"20000229", 0},
        {"19000229", -4},
        {"2000022", -1},
        {"18991231", -2},
        {"20001301", -3},
        {"20000100", -4},
        {"20000431", -4},
        {"abcd0101", -2},
        {"2000xx01", -3},
        {"2002123112", -4},   // the day is the rest of the text
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckDateText(QString::fromLatin1(c.text)), c.result) << c.text;
}

} // namespace

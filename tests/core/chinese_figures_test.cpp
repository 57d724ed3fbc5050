/*
 * Checks how amounts turn into Chinese money wording, integers into Chinese digits, and Chinese
 * text into pinyin initials. The money and pinyin tests run tables of input and expected text
 * through a loop that prints the failing input, so a new case is one more row.
 */
#include "core/text/chinese_figures.h"
#include "core/text/pinyin.h"

#include "qstring_printer.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(MoneyToChinese, Table)
{
    // 整 closes an amount that has no 分, and 零 fills a gap between figures: 10.05 has no 角, hence
    // 壹拾元零伍分. An amount below half a 分, such as -0.004, gives an empty text without 负.
    struct { double amount; const char* text; } cases[] = {
        {1234.50, "壹仟贰佰叁拾肆元伍角整"},
        {1005, "壹仟零伍元整"},
        {100000000, "壹亿元整"},
        {0.05, "伍分"},
        {-12, "负壹拾贰元整"},
        {10.05, "壹拾元零伍分"},
        {100010, "壹拾万零壹拾元整"},
        {0.004, ""},
        {-0.004, ""},
        {0.1, "壹角整"},
        {120000000.5, "壹亿贰仟万元零伍角整"},
        {999999999999.99, "玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MoneyToChinese(c.amount), QString::fromUtf8(c.text)) << c.amount;
    // No figures, and no lone sign, for values that are not amounts.
    EXPECT_EQ(MoneyToChinese(-std::numeric_limits<double>::infinity()), QString());
    EXPECT_EQ(MoneyToChinese(std::numeric_limits<double>::quiet_NaN()), QString());
}

TEST(ChineseFigures, DigitsAndUnits)
{
    EXPECT_EQ(ChineseMoneyDigit(3, 2), QStringLiteral("叁佰"));
    // The second argument is a power of ten. A zero still yields 万 at position 4, but nothing at
    // position 3.
    EXPECT_EQ(ChineseMoneyDigit(0, 4), QStringLiteral("万"));
    EXPECT_EQ(ChineseMoneyDigit(0, 3), QString());
    EXPECT_EQ(ChineseMoneyDigit(5, -2), QStringLiteral("伍分"));
    // The highest digit of 999999999999.99 stands at position 11, so 12 is out of range.
    EXPECT_EQ(ChineseMoneyDigit(5, 12), QString());
    EXPECT_EQ(NumberToChineseDigits(2002), QStringLiteral("二○○二"));
    EXPECT_EQ(NumberToChineseDigits(-19), QStringLiteral("-一九"));
    EXPECT_EQ(NumberToChineseDigits(9000000000000000000LL),
              QStringLiteral("九○○○○○○○○○○○○○○○○○○"));
}

TEST(Pinyin, InitialsInGb2312Order)
{
    struct { const char* text; char initial; } cases[] = {
        {"", '0'}, {"abc", '0'}, {"啊", 'A'}, {"安", 'A'}, {"笆", 'B'}, {"北京", 'B'},
        {"擦", 'C'}, {"中", 'Z'}, {"匝", 'Z'}, {"座", 'Z'}, {"张", 'Z'}, {"压", 'Y'},
        {"昔", 'X'}, {"王", 'W'}, {"哦", 'O'}, {"李", 'L'}, {"击", 'J'}, {"哈", 'H'},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetPinyinInitial(QString::fromUtf8(c.text)), c.initial) << c.text;
    EXPECT_EQ(GetPinyinInitials(QStringLiteral("北京A-1分公司")), QStringLiteral("BJFGS"));
    EXPECT_EQ(GetPinyinInitials(QStringLiteral("abc123")), QString());
    EXPECT_EQ(GetPinyinInitials(QStringLiteral("，。")), QString());   // symbols sort below 啊
}

} // namespace

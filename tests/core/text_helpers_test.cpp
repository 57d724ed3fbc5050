/*
 * Pins down the edge cases of the text helpers: separated fields with and without quotes, trimming
 * and replacing, cutting off half characters, and column letters and numbered codes. Most cases
 * are tables of input and expected output, so a new edge case is usually one more row.
 */
#include "core/text/column_letters.h"
#include "core/text/separated_text.h"
#include "core/text/text_helpers.h"

#include "qstring_printer.h"

#include <gtest/gtest.h>

namespace {

TEST(SeparatedText, CountAndGetWithQuotes)
{
    const QString text = QStringLiteral("a,\"b,c\",d");
    EXPECT_EQ(CountFields(text, u',', u'"'), 3);
    EXPECT_EQ(GetField(text, 0, u',', u'"'), QStringLiteral("a"));
    // The separator inside the quotes does not split, and the quotes stay part of the field.
    EXPECT_EQ(GetField(text, 1, u',', u'"'), QStringLiteral("\"b,c\""));
    EXPECT_EQ(GetField(text, 2, u',', u'"'), QStringLiteral("d"));
    EXPECT_EQ(GetField(text, 3, u',', u'"'), QString());
    EXPECT_EQ(GetField(text, -1, u',', u'"'), QString());
    // Without a quote character every separator counts.
    EXPECT_EQ(CountFields(text, u','), 4);
    // Split at each comma the fields are a, "b, c" and d, so index 2 ends in a stray quote.
    EXPECT_EQ(GetField(text, 2, u','), QStringLiteral("c\""));
    // The count is the separators plus one, so an empty text still has one field.
    EXPECT_EQ(CountFields(QString(), u','), 1);
    EXPECT_EQ(CountFields(QStringLiteral(",,"), u','), 3);
    EXPECT_EQ(GetField(QStringLiteral("x,,"), 2, u','), QString());
    EXPECT_EQ(CountFields(QStringLiteral("5\\2"), u'\\', u'"'), 2);
}

TEST(TextHelpers, BeforeLastReplaceTrim)
{
    EXPECT_EQ(TextBeforeLast(QStringLiteral("01-3-12"), u'-'), QStringLiteral("01-3"));
    EXPECT_EQ(TextBeforeLast(QStringLiteral("01"), u'-'), QString());

    EXPECT_EQ(ReplaceAll(QStringLiteral("aaa"), QStringLiteral("a"), QStringLiteral("aa")),
              QStringLiteral("aaaaaa"));   // inserted text is not searched again
    EXPECT_EQ(ReplaceAll(QStringLiteral("abab"), QStringLiteral("ab"), QString()), QString());
    // An empty search text changes nothing.
    EXPECT_EQ(ReplaceAll(QStringLiteral("abc"), QString(), QStringLiteral("x")), QStringLiteral("abc"));

    // Mode 1 trims the front, 2 the end, 3 drops every blank but keeps TABs, and 7 changes
    // nothing. The flag tells whether the input held only white space, so " \t" in mode 3 gives
    // true although a TAB remains.
    struct { const char* in; int mode; const char* out; bool blank; } trims[] = {
        {"  a b \t", 1, "a b \t", false},
        {"  a b \t", 2, "  a b", false},
        {"  a b \t", 3, "ab\t", false},
        {"  a b \t", 7, "  a b \t", false},
        {" \t\r\n", 1, "", true},
        {" \t", 3, "\t", true},
        {"", 0, "", true},
    };
    for (const auto& c : trims) {
        QString t = QString::fromLatin1(c.in);
        EXPECT_EQ(TrimText(t, c.mode), c.blank) << c.in << c.mode;
        EXPECT_EQ(t, QString::fromLatin1(c.out)) << c.in << c.mode;
    }

    EXPECT_EQ(TrimCharSet(QStringLiteral(" \t\r\nab c\n "), QStringLiteral(" \t\r\n")),
              QStringLiteral("ab c"));
    EXPECT_EQ(TrimCharSet(QStringLiteral("xx"), QStringLiteral("x")), QString());
    EXPECT_EQ(TrimCharSet(QStringLiteral("中文中"), QStringLiteral("中")), QStringLiteral("文"));
}

TEST(TextHelpers, DropTrailingLeadByte)
{
    EXPECT_EQ(DropTrailingLeadByte(QByteArray("ab\xD6\xD0\xD6")), QByteArray("ab\xD6\xD0"));
    // \xD0 could itself begin a character, so the last byte alone does not decide; the pairs have
    // to be followed from the front.
    EXPECT_EQ(DropTrailingLeadByte(QByteArray("ab\xD6\xD0")), QByteArray("ab\xD6\xD0"));
    EXPECT_EQ(DropTrailingLeadByte(QByteArray("\xD6")), QByteArray());
    EXPECT_EQ(DropTrailingLeadByte(QByteArray()), QByteArray());
    QString withHalf = QStringLiteral("ab");
    // A high surrogate without its partner, the UTF-16 counterpart of a lone lead byte.
    withHalf += QChar(0xD83D);
    EXPECT_EQ(DropTrailingLeadByte(withHalf), QStringLiteral("ab"));
    EXPECT_EQ(DropTrailingLeadByte(QStringLiteral("中文")), QStringLiteral("中文"));
}

TEST(ColumnLetters, BothWaysAndSteps)
{
    // There is no zero digit: after Z (25) comes AA (26), and after ZZ (701) comes AAA (702).
    struct { int index; const char* letters; } cases[] = {
        {0, "A"}, {25, "Z"}, {26, "AA"}, {27, "AB"}, {51, "AZ"}, {52, "BA"}, {701, "ZZ"}, {702, "AAA"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ColumnIndexToLetters(c.index), QString::fromLatin1(c.letters));
        EXPECT_EQ(ColumnLettersToIndex(QString::fromLatin1(c.letters)), c.index);
    }
    EXPECT_EQ(ColumnIndexToLetters(-1), QString());

    // Only the digits at the end are stepped, and their width is kept: A10 goes down to A09. A99
    // would need a third digit and A00 a negative number, so both are refused and left unchanged.
    struct { const char* code; bool up; bool ok; const char* result; } steps[] = {
        {"A09", true, true, "A10"},
        {"A10", false, true, "A09"},
        {"A99", true, false, "A99"},
        {"A00", false, false, "A00"},
        {"AB", true, false, "AB"},
        {"", true, false, ""},
        {"1-199", true, true, "1-200"},
        {"7", false, true, "6"},
    };
    for (const auto& s : steps) {
        QString code = QString::fromLatin1(s.code);
        EXPECT_EQ(StepTrailingNumber(code, s.up), s.ok) << s.code;
        EXPECT_EQ(code, QString::fromLatin1(s.result)) << s.code;
    }
}

} // namespace

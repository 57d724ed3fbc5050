#include "core/mask/input_mask.h"

#include "qstring_printer.h"

#include <gtest/gtest.h>

namespace {

// A whole value typed into an empty field.
bool Whole(const char* value, const char* mask, int limit, int limit2)
{
    return IsValidInput(QString::fromUtf8(value), QString(), 0, QString::fromUtf8(mask), limit, limit2);
}

// Types a text key by key at the end; true when every key is accepted.
bool TypeKeys(const QString& text, const QString& mask, int limit, int limit2)
{
    QString current;
    for (QChar c : text) {
        if (!IsValidInput(QString(c), current, int(current.size()), mask, limit, limit2))
            return false;
        current += c;
    }
    return true;
}

struct MaskCase
{
    const char* mask;
    int limit, limit2;
    const char* value;
    bool ok;
};

TEST(InputMask, WholeValues)
{
    const MaskCase cases[] = {
        // names
        {"MDBSTRING", 50, 0, "北京分公司", true},
        {"MDBSTRING", 50, 0, "O'Brien", false},
        {"MDBSTRING", 50, 0, "a[1]", false},
        {"MDBSTRING", 50, 0, "a|b", false},
        {"MDBSTRING", 4, 0, "中文", true},
        {"MDBSTRING", 4, 0, "中文a", false},     // 5 bytes
        {"  MDBSTRING", 0, 0, "any length at all", true},
        // numbers
        {"NUMBER 1 9", 1, 0, "0", true},          // a positive minimum only keeps negatives out
        {"NUMBER 1 9", 1, 0, "9", true},
        {"NUMBER 1 9", 1, 0, "10", false},
        {"NUMBER 1 9", 1, 0, "-1", false},
        {"NUMBER -1 1", 0, 0, "-1", true},
        {"NUMBER -1 1", 0, 0, "0", true},
        {"NUMBER -1 1", 0, 0, "1", true},
        {"NUMBER -1 1", 0, 0, "2", false},
        {"NUMBER -1 1", 0, 0, "-2", false},
        {"NUMBER", 3, 2, "123.45", true},
        {"NUMBER", 3, 2, "1234", false},
        {"NUMBER", 3, 2, "1.234", false},
        {"NUMBER", 0, 0, "-5", true},             // no range: negatives allowed
        {"NUMBER", 0, 0, "1a", false},
        {"NUMBER 0 99", 0, 0, "100", false},
        {"NUMBER 0 99", 0, 0, "-0", false},
        {"NUMBER - +", 0, 0, "-1000", true},
        {"NUMBER -", 0, 0, "-1000", true},
        {"NUMBER - 5", 0, 0, "6", false},
        {"NUMBER 0 -", 0, 0, "100000", true},
        {"NUMBER -9 -1", 0, 0, "0.5", false},     // negative maximum: nothing above zero
        {"NUMBER -9 -1", 0, 0, "-3", true},
        {"NUMBER -9 0", 0, 0, "7", true},         // a maximum of 0 sets no bound
        // dates
        {"TIMESTRING", 111, 0, "20000229", true},
        {"TIMESTRING", 111, 0, "20010229", false},
        {"TIMESTRING", 111, 0, "19891231", false},
        {"TIMESTRING", 111, 0, "20001301", false},
        {"TIMESTRING", 111, 0, "20000100", false},
        {"TIMESTRING", 111, 0, "200001011", false},
        {"TIMESTRING", 111, 0, "2000-1-1", false},
        {"TIMESTRING", 111, 0, "2000.101", false},
        {"TIMESTRING", 110, 0, "200012", true},
        {"TIMESTRING", 11, 0, "0229", true},      // no year: checked against 2000
        {"TIMESTRING", 11, 0, "0230", false},
        {"TIMESTRING", 100, 0, "1989", false},
        // codes
        {"CLASSNOSTRING", 7, 14, "01-3-12", true},
        {"CLASSNOSTRING", 7, 14, "01-03", false},
        {"CLASSNOSTRING", 7, 14, "01-", false},   // a final code may not end with the separator
        {"CLASSNOSTRING", 7, 14, "012345678901234", false},
        {"CLASSNOSTRING", 7, 14, "01234567890123", true},
        {"CLASSNOSTRING", 1, 0, "01-3-12", false},
        {"CLASSNOSTRING .", 7, 0, "01.3", true},
        {"CLASSNOSTRING .", 7, 0, "01-3", false},
        // strings
        {"STRING DIGIT", 0, 0, "0123", true},
        {"STRING DIGIT", 0, 0, "12a", false},
        {"STRING UPPERCHAR", 0, 0, "ABC", true},
        {"STRING UPPERCHAR", 0, 0, "ABc", false},
        {"STRING UPPERCHAR", 0, 0, "中", false},
        {"STRING LOWERCHAR", 0, 0, "abc", true},
        {"STRING CHAR_DIGIT", 0, 0, "aZ9", true},
        {"STRING CHAR_DIGIT", 0, 0, "a_9", false},
        {"STRING CHAR", 0, 0, "a9", false},
        {"STRING ASCII", 0, 0, "a b~", true},
        {"STRING ASCII", 0, 0, "a中", false},
        {"STRING SPACE", 0, 0, " \t", true},
        {"STRING ABC", 0, 0, "CAB", true},          // a list of allowed characters
        {"STRING ABC", 0, 0, "ABD", false},
        {"STRING 中文", 0, 0, "文中", true},
        {"STRING NOT xy", 0, 0, "abc", true},
        {"STRING NOT xy", 0, 0, "abx", false},
        {"STRING", 0, 0, "a", false},              // no class: nothing typed passes
        {"STRING NOT", 3, 0, "abcd", false},
        // other masks
        {"TEXT", 1, 1, "anything at all", true},
        {"", 0, 0, "x", true},
    };
    for (const MaskCase& c : cases)
        EXPECT_EQ(Whole(c.value, c.mask, c.limit, c.limit2), c.ok)
            << "mask \"" << c.mask << "\" value \"" << c.value << "\"";
}

TEST(InputMask, CharacterClassesWorkOnCharacters)
{
    // The second GBK bytes of 癩, 奫 and 亅 are "]", "[" and "|"; they are
    // ordinary characters all the same.
    EXPECT_TRUE(Whole("癩奫亅", "MDBSTRING", 0, 0));
    EXPECT_EQ(MatchCharClass(QStringLiteral("DIGIT"), QStringLiteral("1a")), 0);
    EXPECT_EQ(MatchCharClass(QStringLiteral("DIGIT"), QStringLiteral("ab")), -1);
    EXPECT_EQ(MatchCharClass(QStringLiteral("DIGIT"), QString()), 1);
    EXPECT_TRUE(IsCharInClass(QStringLiteral("NOT"), QChar(u'中')));
    EXPECT_FALSE(IsCharInClass(QStringLiteral("ASCII"), QChar(u'中')));
    EXPECT_FALSE(IsCharInClass(QStringLiteral("DIGIT"), QChar(u'１')));
}

TEST(InputMask, KeystrokesCheckTheCandidate)
{
    const QString cls = QStringLiteral("CLASSNOSTRING");
    // "-" typed at the end of 01 makes 01-1, which passes.
    EXPECT_TRUE(IsValidInput(QStringLiteral("-"), QStringLiteral("01"), 2, cls, 7, 14));
    EXPECT_FALSE(IsValidInput(QStringLiteral("0"), QStringLiteral("01-"), 3, cls, 7, 14));
    EXPECT_TRUE(IsValidInput(QStringLiteral("3"), QStringLiteral("01-"), 3, cls, 7, 14));
    // Inside the code the separator is checked as it stands.
    EXPECT_FALSE(IsValidInput(QStringLiteral("-"), QStringLiteral("010"), 2, cls, 7, 14));
    EXPECT_FALSE(IsValidInput(QStringLiteral("-"), QStringLiteral("01-3"), 3, cls, 7, 14));
    EXPECT_FALSE(IsValidInput(QStringLiteral("5"), QStringLiteral("0123456789-123"), 14, cls, 7, 14));
    EXPECT_TRUE(TypeKeys(QStringLiteral("01-3-12"), cls, 7, 14));
    EXPECT_FALSE(IsValidValue(QStringLiteral("01-"), cls, 7, 14));
    EXPECT_TRUE(IsValidValue(QStringLiteral("01-3"), cls, 7, 14));

    // The string class looks at the typed text, the length at the whole.
    const QString digits = QStringLiteral("STRING DIGIT");
    EXPECT_TRUE(IsValidInput(QStringLiteral("5"), QStringLiteral("abc"), 3, digits, 4, 0));
    EXPECT_FALSE(IsValidInput(QStringLiteral("5"), QStringLiteral("abcd"), 4, digits, 4, 0));
    EXPECT_FALSE(IsValidInput(QStringLiteral("x"), QStringLiteral("123"), 1, digits, 0, 0));
    EXPECT_TRUE(IsValidInput(QString(), QStringLiteral("abc"), 0, digits, 1, 0));   // nothing typed

    // A number is typed digit by digit; the caret places the key.
    const QString level = QStringLiteral("NUMBER 1 13");
    EXPECT_TRUE(IsValidInput(QStringLiteral("1"), QStringLiteral("3"), 0, level, 2, 0));
    EXPECT_FALSE(IsValidInput(QStringLiteral("5"), QStringLiteral("3"), 1, level, 2, 0));
    EXPECT_FALSE(IsValidInput(QStringLiteral("-"), QString(), 0, level, 2, 0));
    EXPECT_TRUE(IsValidInput(QStringLiteral("-"), QString(), 0, QStringLiteral("NUMBER -1 1"), 0, 0));
}

TEST(InputMask, DateTypedKeyByKey)
{
    const QString date = QStringLiteral("TIMESTRING");
    EXPECT_TRUE(TypeKeys(QStringLiteral("20000229"), date, 111, 0));
    EXPECT_TRUE(TypeKeys(QStringLiteral("19901231"), date, 111, 0));
    EXPECT_FALSE(TypeKeys(QStringLiteral("20010229"), date, 111, 0));   // refused at the last key
    EXPECT_TRUE(TypeKeys(QStringLiteral("2001022"), date, 111, 0));

    // Partial years pass while they can still reach 1990.
    struct { const char* typed; bool ok; } years[] = {
        {"1", true}, {"19", true}, {"199", true}, {"198", false}, {"18", false},
        {"0", false}, {"2", true}, {"3", true}, {"1989", false}, {"1990", true},
    };
    for (const auto& y : years)
        EXPECT_EQ(IsValidInput(QString::fromLatin1(y.typed), QString(), 0, date, 111, 0), y.ok) << y.typed;

    // Month and day are checked once complete.
    EXPECT_TRUE(IsValidInput(QStringLiteral("1"), QStringLiteral("2000"), 4, date, 111, 0));
    EXPECT_FALSE(IsValidInput(QStringLiteral("3"), QStringLiteral("20001"), 5, date, 111, 0));
    EXPECT_FALSE(IsValidInput(QStringLiteral("0"), QStringLiteral("200012"), 6, date, 111, 0) &&
                 IsValidInput(QStringLiteral("0"), QStringLiteral("2000120"), 7, date, 111, 0));
    EXPECT_FALSE(IsValidInput(QStringLiteral("2"), QStringLiteral("2000123"), 7, date, 111, 0));
    EXPECT_FALSE(IsValidInput(QStringLiteral("-"), QStringLiteral("2000"), 4, date, 111, 0));
    EXPECT_FALSE(IsValidInput(QStringLiteral("1"), QStringLiteral("20001231"), 8, date, 111, 0));

    // A final date must be complete.
    EXPECT_FALSE(IsValidValue(QStringLiteral("200012"), date, 111, 0));
    EXPECT_TRUE(IsValidValue(QStringLiteral("20001231"), date, 111, 0));
    EXPECT_TRUE(IsValidValue(QString(), date, 111, 0));   // an empty value is not checked
}

} // namespace

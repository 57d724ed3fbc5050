/*
 * Evaluates the text functions registered for SQL, such as Mid, Instr, Val and Str, through real
 * SELECT statements, then calls Val directly to compare its results with strtod.
 */
#include "core/db/dao_exception.h"
#include "core/db/kv_dbset.h"
#include "core/db/sql_text_functions.h"
#include "db_test_fixture.h"

#include <cstdlib>

TEST_F(DbTest, SqlTextFunctionsInSql)
{
    struct Case
    {
        const char* expr;
        const char* expected; // as text; "NULL" for a null result
    };
    // Positions count characters from 1, and a search from position 4 still reports its hit from
    // the start of the text, hence 6. Str keeps a leading place for the sign, so 12 becomes " 12".
    const Case cases[] = {
        {"Mid('abcdef', 2, 3)", "bcd"},
        {"Mid('abcdef', 4)", "def"},
        {"Mid('abc', 5)", ""},
        {"Mid('中国人', 2, 1)", "国"},
        {"Mid(NULL, 1)", "NULL"},
        {"Len('中国abc')", "5"},
        {"Len('')", "0"},
        {"Len(NULL)", "NULL"},
        {"Instr('abcabc', 'c')", "3"},
        {"Instr(4, 'abcabc', 'c')", "6"},
        {"Instr('abc', 'B')", "2"},
        {"Instr('abc', 'x')", "0"},
        {"Instr(2, 'abc', '')", "2"},
        {"Val('12.5abc')", "12.5"},
        {"Val(' 1 2 3')", "123"},
        {"Val('-3e2')", "-300"},
        {"Val('&H1F')", "31"},
        {"Val('abc')", "0"},
        {"Val('')", "0"},
        {"Str(12)", " 12"},
        {"Str(-1.5)", "-1.5"},
        {"Str(0.5)", " .5"},
        {"iif(1 > 0, 'yes', 'no')", "yes"},
        {"RTrim('ab  ')", "ab"},
        {"Trim('  ab  ')", "ab"},
    };
    for (const Case& c : cases) {
        // The replacement text keeps a null result distinguishable from an empty string.
        const QString sql = QStringLiteral("SELECT coalesce(CAST(%1 AS TEXT), 'NULL')").arg(QString::fromUtf8(c.expr));
        EXPECT_EQ(DaoSelectString(&db, sql), QString::fromUtf8(c.expected)) << c.expr;
    }
    // Position 0 lies before the first character and is an error, whereas a start past the end
    // gives an empty text.
    EXPECT_THROW(DaoSelectString(&db, QStringLiteral("SELECT Mid('abc', 0)")), CDaoException);
}

// Whole numbers of plain digits come out as the same double as the number's
// text read in full, up to the longest and past it.
TEST(SqlTextVal, PlainDigitsGiveTheNumberReadInFull)
{
    // The longer numbers exceed what a double holds exactly: 9007199254740993 is 2^53 + 1 and must
    // round just as strtod rounds it.
    for (const char* text : {"0", "7", "00", "012", "10", "999999999999999", "000000000000001", "123456789012345",
                             "1234567890123456", "98765432109876543", "12345678901234567890", "9007199254740993"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(SqlText::Val(QString::fromLatin1(text)), std::strtod(text, nullptr));
    }
    // Anything but plain digits keeps the full reading.
    EXPECT_EQ(SqlText::Val(QStringLiteral("12 3")), 123.0);
    EXPECT_EQ(SqlText::Val(QStringLiteral("1-2")), 1.0);
    // Full-width digits do not count as digits, so nothing is read.
    EXPECT_EQ(SqlText::Val(QStringLiteral("１２")), 0.0);
    EXPECT_EQ(SqlText::Val(QStringLiteral("-12")), -12.0);
    EXPECT_EQ(SqlText::Val(QString()), 0.0);
}

/*
 * Runs Jet functions such as Mid, Instr and Val inside SELECT statements on the test database and
 * compares each result as text.
 */
#include "core/db/dao_exception.h"
#include "core/db/jet_functions.h"
#include "core/db/kv_dbset.h"
#include "db_test_fixture.h"

TEST_F(DbTest, JetFunctionsInSql)
{
    struct Case {
        const char* expr;
        const char* expected; // as text; "NULL" for a null result
    };
    // Positions count characters from 1. Instr ignores case and counts from the start of the text
    // even when told to begin later: Instr(4, 'abcabc', 'c') is 6. Str keeps a space where a minus
    // would stand.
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
        // The cast lets numbers be compared as text; coalesce keeps a null apart from an empty
        // result.
        const QString sql = QStringLiteral("SELECT coalesce(CAST(%1 AS TEXT), 'NULL')").arg(QString::fromUtf8(c.expr));
        EXPECT_EQ(DaoSelectString(&db, sql), QString::fromUtf8(c.expected)) << c.expr;
    }
    // A start past the end gives an empty text, but a start of 0 is an error.
    EXPECT_THROW(DaoSelectString(&db, QStringLiteral("SELECT Mid('abc', 0)")), CDaoException);
}

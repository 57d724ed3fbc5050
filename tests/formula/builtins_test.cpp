/*
 * Checks the functions built into the formula language by evaluating formula texts and comparing
 * value, type and error code. Functions with a fixed answer stand in one table that goes through
 * RunCases, where each formula is read fresh and then run again from its kept program. date() has
 * a test of its own because its answer changes with the day, so the expected text has to be built
 * while the test runs.
 */
#include "calc_test_util.h"

#include <QDate>

#include <iterator>

#include <gtest/gtest.h>

using calc_test::Case;
using calc_test::N;
using calc_test::RunCases;
using calc_test::S;

// Tiered tables list the bounds first and then one rate per tier. caseif adds up the tiers: for
// 6000 with bounds 0, 1000, 5000 it is 1000*0.05 + 4000*0.1 + 1000*0.2 = 650. caseone gives only
// the rate of the tier reached, and a value equal to a bound, such as 1000, still takes the lower
// tier's rate. Values under the first bound use the first rate, so -100 gives -10.
TEST(Builtins, Table)
{
    // Lengths and positions count a Chinese character as two, so len of "中a" is 3, and a cut
    // through the middle of one drops it whole: left("中文",3) leaves only "中". Number results
    // differ in form by function: round gives an empty text for zero, as in round(0.001,2), while
    // abs, sign and the other mathematical ones write six decimals, zero included. With three
    // arguments round takes the least and the most decimals, so 1.2 stays 1.2 and 1.23456 becomes
    // 1.235. In a failing case the text and type columns are not compared.
    const Case cases[] = {
        // iif evaluates only the chosen value
        {"iif(1,2,3)", 0, "2", N},
        {"iif(0,2,3)", 0, "3", N},
        {"iif(1,\"x\",3)", 0, "x", S},
        {"iif(0,2,1/0)", CALC_ERR_DIVIDE_BY_ZERO, "", 0},
        {"iif(1,2,1/0)", 0, "2", N},
        {"iif(1, ,3)", CALC_ERR_TOO_FEW_ARGS, "", 0},
        {"iif( ,2,3)", CALC_ERR_TOO_FEW_ARGS, "", 0},
        {"iif(1,2)", CALC_ERR_TOO_FEW_ARGS, "", 0},
        {"iif(1,2,3,4)", CALC_ERR_TOO_MANY_ARGS, "", 0},
        {"iif(\"a\",2,3)", CALC_ERR_TYPE_MISMATCH, "", 0},
        {"iif(1>2,\"a\",iif(1,\"b\",\"c\"))", 0, "b", S},
        {"IIF(1,2,3)", CALC_ERR_FUNCTION_NAME, "", 0},   // names match with case
        {"Round(1)", CALC_ERR_FUNCTION_NAME, "", 0},
        // tiered tables
        {"caseif()", 0, "0", N},
        {"caseif(5,1)", CALC_ERR_TOO_FEW_ARGS, "", 0},
        {"caseif(1500,0,1000,0.1,0.2)", 0, "200.000000", N},
        {"caseif(6000,0,1000,5000,0.05,0.1,0.2)", 0, "650.000000", N},
        {"caseif(-100,0,1000,0.1,0.2)", 0, "-10.000000", N},
        {"caseone(1500,0,1000,0.1,0.2)", 0, "0.200000", N},
        {"caseone(-5,0,1000,0.1,0.2)", 0, "0.100000", N},
        {"caseone(1000,0,1000,0.1,0.2)", 0, "0.100000", N},
        {"caseif(1,\"a\",2)", CALC_ERR_TYPE_MISMATCH, "", 0},
        // strrepl
        {"strrepl(\"abcabc\",\"b\",\"XY\")", 0, "aXYcaXYc", S},
        {"strrepl(\"aaa\",\"a\",\"aa\")", 0, "aaaaaa", S},
        {"strrepl(\"abc\",\"\",\"x\")", 0, "abc", S},
        {"strrepl(12.50,5,7)", 0, "12.7", S},
        {"strrepl(\"abc\", ,\"x\")", CALC_ERR_TOO_FEW_ARGS, "", 0},
        // formatcode
        {"formatcode(25,5)", 0, "00025", S},
        {"formatcode(25,5,\"*\")", 0, "***25", S},
        {"formatcode(\"A7\",2)", 0, "A7", S},
        {"formatcode(123456,5)", CALC_ERR_TYPE_MISMATCH, "", 0},
        {"formatcode(25,\"a\")", CALC_ERR_TYPE_MISMATCH, "", 0},
        {"formatcode(25,5,\"ab\")", CALC_ERR_TYPE_MISMATCH, "", 0},
        {"formatcode(25, )", CALC_ERR_TOO_FEW_ARGS, "", 0},
        {"formatcode(25)", CALC_ERR_TOO_FEW_ARGS, "", 0},
        // round
        {"round(2.345,2)", 0, "2.35", N},
        {"round(2.675,2)", 0, "2.68", N},
        {"round(2.5)", 0, "3", N},
        {"round(-2.5)", 0, "-3", N},
        {"round(2.5,2)", 0, "2.50", N},
        {"round(0.001,2)", 0, "", N},
        {"round(1.23456,1,3)", 0, "1.235", N},
        {"round(1.2,1,3)", 0, "1.2", N},
        {"round(1234567.5,2.9)", 0, "1234567.50", N},
        {"round[2.5]", 0, "3", N},
        {"round(\"a\")", CALC_ERR_TYPE_MISMATCH, "", 0},
        {"round()", CALC_ERR_TOO_FEW_ARGS, "", 0},
        {"round(1,2,3,4)", CALC_ERR_TOO_MANY_ARGS, "", 0},
        // len, val
        {"len(\"abc\")", 0, "3", N},
        {"len(1.50)", 0, "3", N},
        {"len(\"\")", 0, "0", N},
        {"len(\"中a\")", 0, "3", N},
        {"len(\"a)b\")", 0, "3", N},
        {"val(\"12ab\")", 0, "12", N},
        {"val(\" 1.5e1\")", 0, "15", N},
        {"val(\"ab\")", 0, "", N},
        // str, left, right, trim
        {"str(\"abcdef\",2)", 0, "cdef", S},
        {"str(\"abcdef\",1,3)", 0, "bcd", S},
        {"str(\"abcdef\",2.7)", 0, "cdef", S},
        {"str(\"abcdef\",-1,2)", 0, "ab", S},
        {"str(\"abc\",5)", 0, "", S},
        {"str(\"abc\",1,-1)", 0, "", S},
        {"str(\"abc\",1,100)", 0, "bc", S},
        {"str(1.50)", 0, "1.5", S},
        {"str(\"中文字\",2,2)", 0, "文", S},
        {"str(\"abc\",\"x\")", CALC_ERR_TYPE_MISMATCH, "", 0},
        {"str(\"abc\",1,2,3)", CALC_ERR_TOO_MANY_ARGS, "", 0},
        {"left(\"abc\",5)", 0, "abc", S},
        {"left(\"abc\",2)", 0, "ab", S},
        {"left(\"中文\",3)", 0, "中", S},
        {"right(\"abc\",-1)", 0, "", S},
        {"right(\"abc\",2)", 0, "bc", S},
        {"right(\"中文\",3)", 0, "文", S},
        {"trim(\" \ta b \")", 0, "a b", S},
        {"triml(\"  a \")", 0, "a ", S},
        {"trimr(\" a  \")", 0, " a", S},
        // Chinese figures
        {"money(1234.5)", 0, "壹仟贰佰叁拾肆元伍角整", S},
        {"money(1005)", 0, "壹仟零伍元整", S},
        {"money(100000000)", 0, "壹亿元整", S},
        {"money(0.05)", 0, "伍分", S},
        {"money(10.05)", 0, "壹拾元零伍分", S},
        {"money(-12)", 0, "负壹拾贰元整", S},
        {"money(0)", 0, "", S},
        {"money(\"a\")", CALC_ERR_TYPE_MISMATCH, "", 0},
        {"num(2001.7)", 0, "二○○一", S},
        // mathematics
        {"abs(-2)", 0, "2.000000", N},
        {"absz(-3)", 0, "0.000000", N},
        {"absf(-3)", 0, "3.000000", N},
        {"sign(0.00000001)", 0, "0.000000", N},
        {"sign(-3)", 0, "-1.000000", N},
        {"sqrt(4)", 0, "2.000000", N},
        {"exp(0)", 0, "1.000000", N},
        {"log(100)", 0, "2.000000", N},
        {"ln(1)", 0, "0.000000", N},
        {"cos(0)", 0, "1.000000", N},
        {"arctg(1)", 0, "0.785398", N},
        {"arctg(1)*4", 0, "3.141592", N},   // from the six-decimal text
        {"sqrt(-1)", CALC_ERR_MATH_DOMAIN, "", 0},
        {"ln(0)", CALC_ERR_MATH_DOMAIN, "", 0},
        {"log(-0.5)", CALC_ERR_MATH_DOMAIN, "", 0},
        {"ctg(0)", CALC_ERR_MATH_DOMAIN, "", 0},
        {"arcsin(2)", CALC_ERR_MATH_DOMAIN, "", 0},
        {"abs(\"a\")", CALC_ERR_TYPE_MISMATCH, "", 0},
        {"abs()", CALC_ERR_TOO_FEW_ARGS, "", 0},
        {"abs(1,2)", CALC_ERR_TOO_MANY_ARGS, "", 0},
        {"abs(1/0)", CALC_ERR_DIVIDE_BY_ZERO, "", 0},
        // calls nest inside arguments
        {"iif(1,round(2.345,2),0)", 0, "2.35", N},
        {"date(\"a\")", CALC_ERR_TYPE_MISMATCH, "", 0},
    };
    // The pre-pass stays off here, as it is the default of RunCases. A case that succeeds where it
    // should fail, or the reverse, ends the run at once, because ASSERT returns from RunCases; a
    // wrong value or type lets the later cases go on.
    RunCases(std::vector<Case>(std::begin(cases), std::end(cases)));
}

// One evaluator serves all four calls, so each call also has to replace the value left by the one
// before.
TEST(Builtins, DateUsesTheLocalDate)
{
    CCaculate calc;
    QString value;
    int type = 0;
    const QDate today = QDate::currentDate();
    // Without an argument the date is a string of eight digits, month and day padded with zeros.
    ASSERT_TRUE(calc.Evaluate(&value, &type, QStringLiteral("date()")));
    EXPECT_EQ(value, today.toString(QStringLiteral("yyyyMMdd")));
    EXPECT_EQ(type, S);
    // An argument picks one part as a number: 0 the year, 1 the month, 2 the day. Parts are not
    // padded, so March is 3 and not 03.
    ASSERT_TRUE(calc.Evaluate(&value, &type, QStringLiteral("date(1)")));
    EXPECT_EQ(value, QString::number(today.month()));
    EXPECT_EQ(type, N);
    ASSERT_TRUE(calc.Evaluate(&value, &type, QStringLiteral("date(0)")));
    EXPECT_EQ(value, QString::number(today.year()));
    ASSERT_TRUE(calc.Evaluate(&value, &type, QStringLiteral("date(2)")));
    EXPECT_EQ(value, QString::number(today.day()));
}

/*
 * Exercises the evaluator itself rather than its built-in functions: how numbers are written, how
 * operators bind, which error is reported and where, what the pre-pass removes, and how deep a
 * formula may nest. Plain formulas go through RunCases; the other tests call an evaluator
 * directly, because they look at what it keeps after a call, such as the error, the note or the
 * case label. Several of them reuse one evaluator on purpose, to show that a new formula replaces
 * that state. The last test derives a class to show that overridden hooks also work inside
 * function arguments.
 */
#include "calc_test_util.h"

#include <QDate>
#include <QHash>

#include <gtest/gtest.h>

using calc_test::Case;
using calc_test::N;
using calc_test::RunCases;
using calc_test::S;

// Computed numbers are rounded to six decimals without trailing zeros, and zero is the empty text,
// so a false numeric comparison is empty too; a false comparison of strings gives "0" instead. A
// difference of 0.00000001 does not count for > and !=, yet >= still tells 0.00000001 from
// 0.00000002.
TEST(Caculate, NumbersOperatorsAndErrors)
{
    // Powers group from the right, so 2^3^2 is 2^9 = 512, and a leading minus binds tighter than
    // the power, so -2^2 is 4. A round bracket may close a square one. A missing last operand is
    // tolerated after + but counts as zero after /, and the zero divisor is reported even where
    // the left side meets a string.
    RunCases({
        // canonical number text
        {"", 0, "", N},
        {"1-1", 0, "", N},
        {"2/4", 0, "0.5", N},
        {"10/3", 0, "3.333333", N},
        {"2/3", 0, "0.666667", N},
        {"0.0000005+0", 0, "0.000001", N},
        {"-0.0000005+0", 0, "-0.000001", N},
        {"0.00000004+0", 0, "", N},
        {"1000000*1000", 0, "1000000000", N},
        {"1.50", 0, "1.50", N},            // a literal keeps its text
        {"+1.50", 0, "1.5", N},
        // comparisons and logic
        {"0.1+0.2=0.3", 0, "1", N},
        {"1=2", 0, "", N},
        {"0.00000001>0", 0, "", N},
        {"0.00000001>=0.00000002", 0, "", N},
        {"3<=3", 0, "1", N},
        {"1!=1.00000001", 0, "", N},
        {"\"b\">\"a\"", 0, "1", N},
        {"\"a\">\"b\"", 0, "0", N},
        {"\"ab\"<\"abc\"", 0, "1", N},
        {"\"中\">\"a\"", 0, "1", N},
        {"1 || 0 && 0", 0, "", N},
        {"0 || 2", 0, "1", N},
        {"!0", 0, "1", N},
        {"!5", 0, "", N},
        // strings and numbers mixed
        {"1+\"a\"", 0, "1a", S},
        {"1.50+\"a\"", 0, "1.5a", S},
        {"\"01\"-\"02\"", 0, "01-02", S},
        {"\"a\"*2", CALC_ERR_TYPE_MISMATCH, "", 0},
        {"\"a\"&&1", CALC_ERR_TYPE_MISMATCH, "", 0},
        {"-\"a\"", CALC_ERR_TYPE_MISMATCH, "", 0},
        {"abc", 0, "abc", S},
        {"A1", 0, "A1", S},
        {"1.2.3+1", 0, "1.2.31", S},
        {"1e5", 0, "1e5", S},
        // precedence and associativity
        {"1+2*3", 0, "7", N},
        {"(1+2)*3", 0, "9", N},
        {"[1+2)*3", 0, "9", N},
        {"2^3^2", 0, "512", N},
        {"2^3^2^0.5", 0, "26.516289", N},   // each power written as canonical text
        {"(2^3)^2", 0, "64", N},
        {"-2^2", 0, "4", N},
        {"2^-1", 0, "0.5", N},
        {"1--2", 0, "3", N},
        {"8-2-1", 0, "5", N},
        {"8/2/2", 0, "2", N},
        {"1 2", 0, "1", N},
        {"1+", 0, "1", N},
        {"1\n+2", 0, "3", N},
        {"1\r\n*\r\n5", 0, "5", N},
        // errors
        {"(1+2", CALC_ERR_BRACKET, "", 0},
        {"1+2)", CALC_ERR_BRACKET, "", 0},
        {"7/0", CALC_ERR_DIVIDE_BY_ZERO, "", 0},
        {"7/\"x\"", CALC_ERR_DIVIDE_BY_ZERO, "", 0},
        {"2/", CALC_ERR_DIVIDE_BY_ZERO, "", 0},
        {"#a.b", CALC_ERR_NAME_CHAR, "", 0},
        {"#中", CALC_ERR_NAME_CHAR, "", 0},
        {"f.g(1)", CALC_ERR_NAME_CHAR, "", 0},
        {"abs(1", CALC_ERR_NO_RIGHT_BRACKET, "", 0},
        {"#x", CALC_ERR_VARIABLE_NAME, "", 0},
        {"foo(1)", CALC_ERR_FUNCTION_NAME, "", 0},
        {"--2", CALC_ERR_SYMBOL, "", 0},
        {"1<>2", CALC_ERR_SYMBOL, "", 0},
        {"1==2", CALC_ERR_SYMBOL, "", 0},
        {"*2", CALC_ERR_SYMBOL, "", 0},
        {"1&2", CALC_ERR_OPERATOR, "", 0},
        {"1|2", CALC_ERR_OPERATOR, "", 0},
        {"0^0", CALC_ERR_POWER, "", 0},
        {"0^2", 0, "", N},
        {"\"abc", CALC_ERR_UNPAIRED_QUOTE, "", 0},
        {"10^400", CALC_ERR_MATH_DOMAIN, "", 0},
        {"(0-8)^0.5", CALC_ERR_MATH_DOMAIN, "", 0},
    });
}

TEST(Caculate, ErrorMessagesAndPositions)
{
    EXPECT_EQ(CalcErrorMessage(CALC_ERR_NUMBER), QStringLiteral("数字出错！"));
    // A code that has no message gives an empty text.
    EXPECT_EQ(CalcErrorMessage(-18), QString());

    // The position is the number of characters read when the error is noticed, the last one
    // included. In "1+2)" the stray bracket is the fourth character, hence 4. A division is
    // carried out only after the operator behind it has been read, which is why the 7/0 case
    // reports 6 and not the place of the zero.
    struct P { const char* formula; bool prepass; int code; int position; };
    const P cases[] = {
        {"1+2)", false, CALC_ERR_BRACKET, 4},
        {"1 & 2", false, CALC_ERR_OPERATOR, 3},
        {"1+abs(2", false, CALC_ERR_NO_RIGHT_BRACKET, 7},
        {"1+\"ab", false, CALC_ERR_UNPAIRED_QUOTE, 5},
        {"/*xx*/1&2", true, CALC_ERR_OPERATOR, 2},   // counted after the pre-pass
        {"3: 7/0 + 1", true, CALC_ERR_DIVIDE_BY_ZERO, 6},  // " 7/0 +" read
    };
    for (const P& c : cases) {
        SCOPED_TRACE(c.formula);
        CCaculate calc;
        // The pre-pass has to be chosen before Evaluate, as it changes the text that positions are
        // counted in.
        calc.m_bPrepass = c.prepass;
        QString value;
        int type = 0;
        ASSERT_FALSE(calc.Evaluate(&value, &type, QString::fromUtf8(c.formula)));
        int code = 0;
        int position = 0;
        QString message;
        EXPECT_TRUE(calc.GetErrorInfo(&code, &message, &position));
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(position, c.position);
    }

    // No error: code 0, no position, the answer is false.
    CCaculate calc;
    QString value;
    int type = 0;
    ASSERT_TRUE(calc.Evaluate(&value, &type, QStringLiteral("1")));
    // Values other than the expected ones are set first, to show that GetErrorInfo clears all
    // three outputs even when it answers false.
    int code = 5, position = 5;
    QString message = QStringLiteral("x");
    EXPECT_FALSE(calc.GetErrorInfo(&code, &message, &position));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(position, 0);
    EXPECT_TRUE(message.isEmpty());
}

// A line comment drops the rest of the formula and not just its line, so the +5 after the line
// break is not added. Comment marks inside quotes stay part of the string, and an unclosed block
// comment runs to the end. "123:5" is not read as a label and comes back as a string.
TEST(Caculate, PrepassCommentsNotesAndCaseLabels)
{
    RunCases({
        {"/* only */", 0, "", N},
        {"// only", 0, "", N},
        {"1+1 // comment\n+5", 0, "2", N},
        {"\"a//b\"", 0, "a//b", S},
        {"\"a//b\"+1 // x", 0, "a//b1", S},
        {"\"a//b", CALC_ERR_UNPAIRED_QUOTE, "", 0},
        {"1+2 /* rest", 0, "3", N},
        {"1/*x*/+2/*y*/", 0, "3", N},
        {"\"/*\"+1", 0, "/*1", S},
        {"123:5", 0, "123:5", S},
    }, true);

    CCaculate calc;
    calc.m_bPrepass = true;
    QString value;
    int type = 0;
    ASSERT_TRUE(calc.Evaluate(&value, &type, QStringLiteral(" 3: 1+1")));
    EXPECT_EQ(value, QStringLiteral("2"));
    EXPECT_EQ(calc.m_nCaseLabel, 3);
    // Both notes are cut out, leaving 1+2, and the last one is kept. The label 3 of the formula
    // before is gone afterwards, since this formula has none.
    ASSERT_TRUE(calc.Evaluate(&value, &type, QStringLiteral("{first}1{第二}+2")));
    EXPECT_EQ(value, QStringLiteral("3"));
    EXPECT_EQ(calc.GetNote(), QStringLiteral("第二"));
    EXPECT_EQ(calc.m_nCaseLabel, 0);
    // A note that is never closed reaches to the end of the text and is no error.
    ASSERT_TRUE(calc.Evaluate(&value, &type, QStringLiteral("1+2 {open note")));
    EXPECT_EQ(value, QStringLiteral("3"));
    EXPECT_EQ(calc.GetNote(), QStringLiteral("open note"));
    ASSERT_TRUE(calc.Evaluate(&value, &type, QStringLiteral("0:4")));
    EXPECT_EQ(value, QStringLiteral("4"));
    EXPECT_EQ(calc.GetNote(), QString());

    // Case selection: other labels are skipped without touching the error code.
    calc.m_bSelectCase = true;
    calc.m_nSelectedCase = 2;
    // A formula skipped for its label still succeeds, with an empty number as its value. That is
    // also how zero is written, so only m_nCaseLabel tells the two apart.
    ASSERT_TRUE(calc.Evaluate(&value, &type, QStringLiteral("1: 5")));
    EXPECT_EQ(value, QString());
    EXPECT_EQ(type, N);
    EXPECT_EQ(calc.m_nCaseLabel, 1);
    ASSERT_TRUE(calc.Evaluate(&value, &type, QStringLiteral("2: 5")));
    EXPECT_EQ(value, QStringLiteral("5"));
    EXPECT_EQ(calc.m_nCaseLabel, 2);

    // Without the pre-pass a comment is ordinary text.
    CCaculate plain;
    EXPECT_FALSE(plain.Evaluate(&value, &type, QStringLiteral("1 // x")));
}

TEST(Caculate, ArgumentHelpers)
{
    // Blank text holds no argument, but a comma always opens another one, even if nothing follows
    // it. Commas within brackets or quotes do not separate, so the fourth text has three arguments
    // and not six.
    EXPECT_EQ(CCaculate::CountArguments(u" \t\r\n"), 0);
    EXPECT_EQ(CCaculate::CountArguments(u"1"), 1);
    EXPECT_EQ(CCaculate::CountArguments(u"1,"), 2);
    EXPECT_EQ(CCaculate::CountArguments(u"f(1,2),\"a,b\",[3,4]"), 3);
    int start = 0, end = 0;
    // Arguments are numbered from 0 and keep their blanks. The start is the first character and
    // the end is one past the last: 2 to 10 covers the eight characters of " f(1,2) ".
    EXPECT_EQ(CCaculate::GetArgument(u"a, f(1,2) ,c", 1, &start, &end), QStringLiteral(" f(1,2) "));
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 10);
    EXPECT_EQ(CCaculate::GetArgument(u"a,b", 2, &start, &end), QString());
    // A start of -1 marks an argument that does not exist, which the empty text alone could not
    // tell from an empty argument.
    EXPECT_EQ(start, -1);
    CCaculate calc;
    EXPECT_FALSE(calc.CheckArgumentCount(u"1", 2));
    EXPECT_EQ(calc.ErrorCode(), CALC_ERR_TOO_FEW_ARGS);
    EXPECT_FALSE(calc.CheckArgumentRange(u"1,2,3", 1, 2));
    EXPECT_EQ(calc.ErrorCode(), CALC_ERR_TOO_MANY_ARGS);
    // The empty text passes, having no character outside the set.
    EXPECT_TRUE(CCaculate::IsAllCharsInSet(u"", u"ab"));
    EXPECT_FALSE(CCaculate::IsAllCharsInSet(u"abc", u"ab"));
}

TEST(Caculate, EvaluateNumber)
{
    CCaculate calc;
    double x = 7;
    EXPECT_TRUE(calc.EvaluateNumber(&x, QStringLiteral("1+2*3")));
    EXPECT_DOUBLE_EQ(x, 7.0);
    EXPECT_FALSE(calc.EvaluateNumber(&x, QStringLiteral("\"a\"")));
    EXPECT_EQ(calc.ErrorCode(), CALC_ERR_TYPE_MISMATCH);
    // x still held 7 from the first call, so a failure sets the result to zero and does not leave
    // the old number in place.
    EXPECT_EQ(x, 0.0);
}

// Nesting beyond the evaluator's limit is reported as a bracket error even though the brackets
// pair up. The limit covers brackets and nested calls alike; 50 brackets and 40 calls must still
// work.
TEST(Caculate, RunawayNestingFailsCleanly)
{
    CCaculate calc;
    QString value;
    int type = 0;
    const QString brackets = QString(5000, u'(') + u'1' + QString(5000, u')');
    EXPECT_FALSE(calc.Evaluate(&value, &type, brackets));
    EXPECT_EQ(calc.ErrorCode(), CALC_ERR_BRACKET);
    QString calls = QStringLiteral("1");
    for (int i = 0; i < 1000; ++i)
        calls = QStringLiteral("abs(") + calls + u')';
    EXPECT_FALSE(calc.Evaluate(&value, &type, calls));
    EXPECT_EQ(calc.ErrorCode(), CALC_ERR_BRACKET);
    // Calls of two arguments each, nested: read in time proportional to the text.
    QString rounds = QStringLiteral("1");
    for (int i = 0; i < 1000; ++i)
        rounds = QStringLiteral("round(") + rounds + QStringLiteral(",2)");
    EXPECT_FALSE(calc.Evaluate(&value, &type, rounds));
    EXPECT_EQ(calc.ErrorCode(), CALC_ERR_BRACKET);
    QString fewer = QStringLiteral("1.234");
    for (int i = 0; i < 40; ++i)
        fewer = QStringLiteral("round(") + fewer + QStringLiteral(",2)");
    ASSERT_TRUE(calc.Evaluate(&value, &type, fewer));
    EXPECT_EQ(value, QStringLiteral("1.23"));
    QString powers = QStringLiteral("1");
    // Powers group from the right, so none of this chain can be computed before its end has been
    // read. Its length must not count as nesting.
    for (int i = 0; i < 200000; ++i)
        powers += QStringLiteral("^1");
    EXPECT_TRUE(calc.Evaluate(&value, &type, powers));
    EXPECT_EQ(value, QStringLiteral("1"));
    // Ordinary nesting is untouched.
    EXPECT_TRUE(calc.Evaluate(&value, &type, QString(50, u'(') + u'1' + QString(50, u')')));
}

// A subclass whose variables come from a table, as the application
// evaluator's do: its context must reach the nested evaluators.
namespace {
// Clone gives an empty evaluator of this same class and CopySettingsTo fills in its variables.
// Both are needed: without the first a nested evaluator would not know twice, and without the
// second it would not know the names in vars.
class CTableCaculate : public CCaculate
{
public:
    // Keys include the leading # of the name as written in the formula; each entry holds the
    // value's text and its type.
    QHash<QString, QPair<QString, int>> vars;
    QStringList calls;

    bool GetVariable(const QString& name, QString* value, int* type) override
    {
        auto it = vars.constFind(name);
        // A name not in the table is left to the base class, which reports it as an unknown
        // variable.
        if (it == vars.constEnd())
            return CCaculate::GetVariable(name, value, type);
        *value = it->first;
        *type = it->second;
        return true;
    }
    bool CallFunction(const QString& name, const QString& args, QString* value, int* type) override
    {
        if (name != QStringLiteral("twice"))
            return CCaculate::CallFunction(name, args, value, type);
        double x = 0;
        // The argument arrives as unevaluated text while this evaluator is still busy with the
        // outer formula, so another evaluator works it out.
        auto nested = CreateNested();
        if (!nested->EvaluateNumber(&x, args)) {
            // The error is recorded in the nested evaluator, and the caller asks only this one, so
            // it has to be copied before returning false.
            CopyErrorFrom(nested.get());
            return false;
        }
        *value = QString::number(2 * x);
        *type = CALC_TYPE_NUMBER;
        return true;
    }
    void CopySettingsTo(CCaculate* other) override
    {
        // The cast holds because Clone creates a CTableCaculate; a class derived from this one
        // needs a Clone of its own.
        static_cast<CTableCaculate*>(other)->vars = vars;
    }
    std::unique_ptr<CCaculate> Clone() const override { return std::make_unique<CTableCaculate>(); }
};
} // namespace

TEST(Caculate, HooksReachNestedEvaluators)
{
    CTableCaculate calc;
    calc.vars.insert(QStringLiteral("#c5"), {QStringLiteral("10"), N});
    calc.vars.insert(QStringLiteral("#s"), {QStringLiteral("ab"), S});
    QString value;
    int type = 0;
    // With #c5 as 10, round(10/3,2) is 3.33 and twice(10) is 20, together 23.33. Both arguments
    // see the variable only if the table was passed on.
    ASSERT_TRUE(calc.Evaluate(&value, &type, QStringLiteral("round(#c5/3,2)+twice(#c5)")));
    EXPECT_EQ(value, QStringLiteral("23.33"));
    // len gives the number 2, and adding the string "ab" joins the texts, so the result is the
    // string "2ab".
    ASSERT_TRUE(calc.Evaluate(&value, &type, QStringLiteral("len(#s)+#s")));
    EXPECT_EQ(value, QStringLiteral("2ab"));
    EXPECT_EQ(type, S);
    EXPECT_FALSE(calc.Evaluate(&value, &type, QStringLiteral("twice(#nope)")));
    EXPECT_EQ(calc.ErrorCode(), CALC_ERR_VARIABLE_NAME);
    // The division fails two levels down, in the argument of twice inside that of round, and its
    // code must come up unchanged through both.
    EXPECT_FALSE(calc.Evaluate(&value, &type, QStringLiteral("round(twice(1/0))")));
    EXPECT_EQ(calc.ErrorCode(), CALC_ERR_DIVIDE_BY_ZERO);
}

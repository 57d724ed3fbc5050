#include "core/schema/framework_tables.h"
#include "formula/caculate_child.h"
#include "formula/fetch_error.h"
#include "inventory/catalogue/inventory_tables.h"
#include "inventory_fixture.h"

namespace {

// Stock held and moved in 2026, business month 3 current:
//   opening  01-1 in 01: 10 for 100;  01-2 in 02: 5 for 50 (Null bill number)
//   month 2  purchase of 4 01-1 into 01 for 40 from party 1-1
//   month 3  sale of 2 01-1 out of 01, cost 22, 30 before discount, 27 net, tax 4.59
//            purchase of 3 01-2 into 02 for 33; 011 into 01 for 1000
//            move of 1 01-2 from 02 into 01 for 11
//   month 5  sale of 1 02-1 out of 01, cost 5, 8 before discount, 7 net, tax 1.19
//   month 6  purchase of 2.5 03 into 01 for 1.23456789
class ChStockFunctionTest : public InventoryYearTest
{
protected:
    void SetUp() override
    {
        InventoryYearTest::SetUp();
        const P3Row rows[] = {
            {"", "", "01", "01", "01-1", 1, 10, 100},
            {"", nullptr, "01", "02", "01-2", 1, 5, 50},
            {"0", "000001", "02", "01", "01-1", 1, 4, 40, 0, 0, 0, "1-1"},
            {"1", "000001", "03", "01", "01-1", -1, 2, 22, 30, 27, 4.59, "2-1"},
            {"0", "000002", "03", "02", "01-2", 1, 3, 33},
            {"0", "000003", "03", "01", "011", 1, 1, 1000},
            {"4", "000001", "03", "02", "01-2", -1, 1, 11},
            {"4", "000001", "03", "01", "01-2", 1, 1, 11},
            {"1", "000002", "05", "01", "02-1", -1, 1, 5, 8, 7, 1.19},
            {"0", "000004", "06", "01", "03", 1, 2.5, 1.23456789},
        };
        for (const P3Row& r : rows)
            InsertP3(db, r);
        calc.SetSession(app.Session());
        calc.m_varSet.m_vars.Add(CFormulaVar(QStringLiteral("#z"), QStringLiteral("zw()"), CALC_TYPE_STRING, {}));
        calc.m_varSet.m_vars.Add(CFormulaVar(QStringLiteral("#y"), QStringLiteral("3"), CALC_TYPE_NUMBER, {}));
        ASSERT_TRUE(calc.Prepare());
    }

    // A formula's value, or its error, from an evaluator of its own whose
    // one call reads its own sum.
    QString Alone(const QString& formula)
    {
        CCaculateChild own;
        own.SetSession(app.Session());
        own.m_varSet = calc.m_varSet;
        own.Prepare();
        QString value;
        int type = 0;
        return own.Evaluate(&value, &type, formula) ? value : QStringLiteral("error %1").arg(own.ErrorCode());
    }
    // The same from the test's evaluator, whose run keeps what it read.
    QString InRun(const QString& formula)
    {
        QString value;
        int type = 0;
        return calc.Evaluate(&value, &type, formula) ? value : QStringLiteral("error %1").arg(calc.ErrorCode());
    }

    CCaculateChild calc;
};

} // namespace

TEST_F(ChStockFunctionTest, StockFunctionsInFormulas)
{
    // Another year file in the same folder, read by name.
    const QString other = dir.file(QStringLiteral("甲/2025.chd"));
    {
        CDaoDatabase prev;
        prev.Create(other);
        prev.CreateTable(FrameworkTables::SysTab());
        prev.CreateTable(InventoryTables::P3());
        InsertP3(&prev, {"0", "000001", "01", "01", "01-1", 1, 7, 70});
    }
    const QString otherArg = u'"' + other + u'"';

    const struct { QString formula; const char* value; int error; } cases[] = {
        // Amounts for words in lower case, quantities with capitals.
        {"chfj(01,3)", "44", 0},
        {"chFJ(01,3)", "4", 0},
        {"chfd(01,3)", "33", 0},
        {"chnj(01,3)", "11", 0},
        {"chnd(01,3)", "-11", 0},
        // Balances of warehouse 01 at the end of the current month (#y).
        {"chyjm(01\\01)", "129", 0},
        {"chydm(01\\01)", "-129", 0},
        {"chYJM(01\\01)", "13", 0},
        // The start of month 1 is the opening balance, Null bill numbers too.
        {"chyjc(01,1)", "150", 0},
        {"chYJC(01,1)", "15", 0},
        {"chydc(01,1)", "-150", 0},
        {"chyjc(01,3)", "190", 0},
        // Other spellings of the words.
        {"chjf(01,3)", "44", 0},
        {"chf(01,3)", "44", 0},
        {"chn(01,3)", "11", 0},
        {"chy(01\\01)", "129", 0},
        {"chym(01\\01)", "129", 0},
        {"chyc(01,1)", "150", 0},
        {"chdym(01\\01)", "-129", 0},
        {"chfj(01)", "44", 0},
        // Sales columns after a lower-case word; sale lines only.
        {"chfd0(01,3)", "27", 0},
        {"chfd1(01,3)", "30", 0},
        {"chfd2(01,3)", "4.59", 0},
        {"chfd00(01,3)", "22", 0},
        {"chfd25(01;02,3:5)", "27", 0},
        // Ranges and lists of months and codes, wildcards, the other parts.
        {"chfj(01,1:3)", "84", 0},
        {"chfj(01,2;3)", "84", 0},
        {"chFD(01-1;02,3:5)", "3", 0},
        {"chfj(01-?,3)", "44", 0},
        {"chfj(0?,3)", "44", 0},
        {"chfd(\\02,3)", "11", 0},
        {"chfj(\\\\0,3)", "1033", 0},
        {"chfj(\\\\\\1-1,1:12)", "40", 0},
        {"chfj(\"0\"+\"1\",3)", "44", 0},
        {"chfj(01,3)+chfd(01,3)", "77", 0},
        // Six decimals at most, trailing zeros dropped; nothing found is empty.
        {"chfj(03,6)", "1.234568", 0},
        {"chFJ(03,6)", "2.5", 0},
        {"chfj(09,3)", "", 0},
        {"chfj(01,1," + otherArg + ")", "70", 0},
        // Failures.
        {"chyjm(01,1:3)", "", FETCH_ERR_BLOCK_ARG},
        {"chyjc(01,2;3)", "", FETCH_ERR_PARALLEL_ARG},
        {"chfj(01,\"x\")", "", FETCH_ERR_MONTH},
        {"chfj()", "", CALC_ERR_TOO_FEW_ARGS},
        {"chfj(01,3,#z,4)", "", CALC_ERR_TOO_MANY_ARGS},
        {"chfj(1\\2\\3\\4\\5,3)", "", FETCH_ERR_CODE_PARTS},
        {"chfj(01,3,\"/nowhere/2026.chd\")", "", FETCH_ERR_OPEN_DATABASE},
        // Not stock functions.
        {"chFJ1(01,3)", "", CALC_ERR_FUNCTION_NAME},
        {"chfj3(01,3)", "", CALC_ERR_FUNCTION_NAME},
        {"chtjm(01)", "", CALC_ERR_FUNCTION_NAME},
        {"chxx(01)", "", CALC_ERR_FUNCTION_NAME},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.formula.toStdString());
        QString value;
        int type = 0;
        const bool ok = calc.Evaluate(&value, &type, k.formula);
        EXPECT_EQ(ok, k.error == 0);
        EXPECT_EQ(calc.ErrorCode(), k.error);
        if (ok) {
            EXPECT_EQ(value, QString::fromLatin1(k.value));
            EXPECT_EQ(type, CALC_TYPE_NUMBER);
        }
    }

    int code = 0, position = 0;
    QString message;
    for (const auto& [formula, text] : {std::pair{"chfj(01,3,\"/nowhere/2026.chd\")", "打开数据库失败！"},
                                        std::pair{"chfj(1\\2\\3\\4\\5)", "代码参数不能多于四部分！"}}) {
        QString value;
        int type = 0;
        EXPECT_FALSE(calc.Evaluate(&value, &type, QString::fromLatin1(formula)));
        calc.GetErrorInfo(&code, &message, &position);
        EXPECT_EQ(message, QString::fromUtf8(text));
    }
}

TEST_F(ChStockFunctionTest, CallsOfOneShapeAnswerAsAloneAndFollowEveryWrite)
{
    // Many codes of each shape: the later calls add up the run's groups.
    const char* const codes[] = {"01",   "01-1",        "01-2",    "011",          "02",    "02-1",
                                 "03",   "0?",          "01-?",    "0*",           "01;02", "01-1;01",
                                 "\\01", "\\02",        "01\\01",  "\\\\0",        "\\\\1", "\\\\\\1-1",
                                 "09",   "\"0\"+\"1\"", "\\01;02", "01\\01\\\\2-1"};
    int answered = 0;
    for (const char* word : {"chfj", "chFD", "chnj", "chnd", "chyjm", "chYJC", "chfd0", "chfd2"}) {
        for (const char* months : {"3", "1:12", "2;5"}) {
            const bool balance = QByteArray(word).contains("yj") || QByteArray(word).contains("YJ");
            if (balance && QByteArray(months) != "3")
                continue;
            for (const char* code : codes) {
                const QString formula =
                    QStringLiteral("%1(%2,%3)").arg(QLatin1String(word), QLatin1String(code), QLatin1String(months));
                SCOPED_TRACE(formula.toStdString());
                const QString expected = Alone(formula);
                EXPECT_FALSE(expected.startsWith(QLatin1String("error")));
                EXPECT_EQ(InRun(formula), expected);
                ++answered;
            }
        }
    }
    EXPECT_GT(answered, 100);

    // A write of this program, kept or not, and one of another program:
    // the run reads the lines again.
    EXPECT_EQ(InRun("chfj(01,3)"), "44");
    InsertP3(db, {"0", "000009", "03", "01", "01-1", 1, 1, 6});
    EXPECT_EQ(InRun("chfj(01,3)"), "50");
    EXPECT_EQ(InRun("chfj(01-1,3)"), "6");
    {
        CDaoTransaction tr(db);
        InsertP3(db, {"0", "000010", "03", "01", "01-1", 1, 1, 1000});
        EXPECT_EQ(InRun("chfj(01,3)"), "1050");
    }
    EXPECT_EQ(InRun("chfj(01,3)"), "50");
    CDaoDatabase other;
    other.Open(file);
    InsertP3(&other, {"0", "000011", "03", "02", "01-2", 1, 1, 0.5});
    EXPECT_EQ(InRun("chfj(01,3)"), "50.5");
    EXPECT_EQ(InRun("chfj(01-2,3)"), "44.5"); // the purchase, the move in and the new line
}

TEST_F(ChStockFunctionTest, ShapesReadTogetherAnswerAsAlone)
{
    // Lines that test each part of a condition: a direction of 0 and 2, an
    // opening row inside a month, figures and codes missing, and amounts
    // whose sum depends on the order they are added in.
    const P3Row rows[] = {
        {"0", "000005", "03", "01", "01-1", 0, 1, 7},    {"0", "000006", "04", "02", "01-1", 2, 1, 0.1},
        {"", "", "03", "01", "01-1", 1, 2, 20},          {"0", "000007", "04", "01", "01-2", 1, 1, 0.1},
        {"0", "000008", "04", "01", "01-2", 1, 1, 0.2},  {"1", "000009", "04", "01", "01-2", -1, 1, 0.3, 0.7, 0.6, 0.1},
        {"0", "000010", "04", "01", "01-2", 1, 1, 1e16}, {"1", "000011", "04", "01", "01-2", -1, 1, 1e16, 1, 1, 1},
        {"0", "000012", "04", "02", "01-1", 1, 3, 99},   {"0", "000013", "04", "02", "01-1", 1, 3, 98},
        {"0", "000014", "04", "02", "01-1", 1, 3, 97},
    };
    for (const P3Row& r : rows)
        InsertP3(db, r);
    Exec(QStringLiteral("Update P3 Set MY = Null Where GNO = '000012'"));
    Exec(QStringLiteral("Update P3 Set KNO = Null Where GNO = '000013'"));
    Exec(QStringLiteral("Update P3 Set F = Null Where GNO = '000014'"));

    // More shapes than one read takes: every one is asked once (each reads
    // its own sum) before any is asked again, so the later calls find many
    // shapes waiting to be read together.
    QStringList shapes;
    for (const char* word : {"chfj", "chFD", "chnj", "chnd", "chNJ", "chfd0", "chfj1", "chfd2"})
        for (const char* months : {"3", "1:12", "2;4", "4:3"})
            shapes << QStringLiteral("%1(%2,%3)").arg(QLatin1String(word), QStringLiteral("%1"), QLatin1String(months));
    for (const char* word : {"chyjm", "chyjc", "chYJM", "chydc"})
        for (const char* month : {"1", "3", "4", "12"})
            shapes << QStringLiteral("%1(%2,%3)").arg(QLatin1String(word), QStringLiteral("%1"), QLatin1String(month));
    ASSERT_GT(shapes.size(), 40);
    for (const char* code : {"01", "\\01", "01\\\\0"})
        for (const QString& shape : shapes) {
            const QString formula = shape.arg(QLatin1String(code));
            SCOPED_TRACE(formula.toStdString());
            EXPECT_EQ(InRun(formula), Alone(formula));
        }
    for (const char* code : {"01-1", "01-2", "0?", "01;02", "09", "\\02", "01-2\\01", "01-1\\02\\0"})
        for (const QString& shape : shapes) {
            const QString formula = shape.arg(QLatin1String(code));
            SCOPED_TRACE(formula.toStdString());
            const QString expected = Alone(formula);
            EXPECT_FALSE(expected.startsWith(QLatin1String("error")));
            EXPECT_EQ(InRun(formula), expected);
        }
    // Spot checks that the awkward lines count as the statements count them.
    EXPECT_EQ(InRun("chnj(01-1,4)"), "0.2");  // F 2 counts twice; without F or MY nothing
    EXPECT_EQ(InRun("chfj(01-1,4)"), "");     // F 2, F missing, MY missing, KNO missing
    EXPECT_EQ(InRun("chFJ(01-1,4)"), "3");    // the quantity of the line without MY
    EXPECT_EQ(InRun("chyjc(01-1,3)"), "160"); // the opening row of month 3
    EXPECT_EQ(InRun("chnj(01-2,4)"), "");     // 0.1 + 0.2 - 0.3 + 1e16 - 1e16, exactly
}

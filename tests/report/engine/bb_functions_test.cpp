/*
 * Evaluates report formulas against a small made-up report and checks the value, type, error code
 * or message that comes back. The fixture sets up an application holding the report module, and a
 * temporary year database that a fake session points to. Default loads the report and the module's
 * variables into an evaluator, and Run then evaluates one formula on it. Default has to come
 * first, except where the lack of a report is the case under test. A few checks call the module
 * directly instead.
 */
#include "core/app/kv_app.h"
#include "core/db/dao_database.h"
#include "fake_fetch_session.h"
#include "formula/caculate_child.h"
#include "formula/fetch_error.h"
#include "formula/fetch_session.h"
#include "formula/formula_var_set.h"
#include "report/engine/bb_data_type.h"
#include "report/engine/report_tables.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

namespace {

// Serves only as text for building references such as /d/2026.chd/12. The database itself is
// created in the temporary folder, so no file has to exist at this path.
const QString kFile = QStringLiteral("/d/2026.chd");

// The result of one evaluation. After a success code stays 0 and message stays empty, because Run
// asks for the error only after a failure.
struct Outcome
{
    bool ok = false;
    QString value;
    int type = 0;
    int code = 0;
    QString message;
};

} // namespace

class ReportFunctionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto owned = std::make_unique<CBbDataType>();
        // Taken before the move below hands the module to app; the plain pointer is valid only as
        // long as app keeps the module.
        module = owned.get();
        app.AddDataType(std::move(owned));
        // The global application now points at a fixture member, so TearDown has to reset it
        // before that member is destroyed.
        SetKvApp(&app);
        db.Create(dir.file(QStringLiteral("2026.chd")));
        ReportTables::CreateReportTables(&db);
        session.db = &db;
        session.year = 2026;
        session.operatorName.clear();
    }
    void TearDown() override { SetKvApp(nullptr); }

    // A 3 x 3 report being computed, at cell B2.
    void Default(CCaculateChild& calc, const QString& reference = kFile + QStringLiteral("/12"))
    {
        // The texts run row by row, so A1:A3 holds 1, x and 2.5, and C3 holds 001234.5000. The
        // expected totals in the tests rest on these cells: the numbers of the whole sheet give 1
        // + 1 + 0 + 2.5 + 2 + 1234.5 = 1241.
        calc.m_srcDefault.SetData(reference, 3, 3,
                                  {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("abc"),      //
                                   QStringLiteral("x"), QString(), QStringLiteral("0"),                 //
                                   QStringLiteral("2.5"), QStringLiteral("2"), QStringLiteral("001234.5000")});
        // Column and row count from 0 here, whereas formulas count from 1: col() and row() both
        // give 2, and #u gives B2.
        calc.m_srcDefault.m_nCol = 1;
        calc.m_srcDefault.m_nRow = 1;
        module->GetDefaultVariables(calc.m_varSet);
    }
    static Outcome Run(CCaculateChild& calc, const QString& formula)
    {
        Outcome o;
        o.ok = calc.Evaluate(&o.value, &o.type, formula);
        if (!o.ok) {
            int position = 0;
            calc.GetErrorInfo(&o.code, &o.message, &position);
        }
        return o;
    }

    // Members are destroyed in reverse order, so db goes before dir, the folder its file lies in.
    TempDir dir;
    CDaoDatabase db;
    FakeFetchSession session;
    CKvApp app;
    CBbDataType* module = nullptr;
};

TEST_F(ReportFunctionsTest, TableOfFunctions)
{
    constexpr int N = CALC_TYPE_NUMBER, S = CALC_TYPE_STRING;
    struct Case
    {
        const char* reference; // the report being computed, after the file
        const char* formula;
        int code;
        const char* value;
        int type;
    };
    // The argument of dir, dirt and dirn is the number of levels to drop from the end: for /12/3,
    // dirn() is 3 and dirn(1) is 12. get wants one cell inside the sheet and fails on K1, while
    // sum cuts A1:Z999 down to the cells that exist and takes corners in either order. Text adds
    // nothing to a sum but is counted: A1:A3 sums to 1 + 2.5 = 3.5 and counts 3. Naming the same
    // report twice, as in #d;#d, adds A1 twice.
    const Case cases[] = {
        {"/12", "dir()", 0, "/d/2026.chd/12", S},
        {"/12", "dir(1)", 0, "/d/2026.chd", S},
        {"/12", "dirt(1)", 0, "2026.chd", S},
        {"/12", "dirt()", 0, "12", S},
        {"/12/3", "dirn()", 0, "3", N},
        {"/12/3", "dirn(1)", 0, "12", N},
        {"/12/3", "dir(1,\"/e/2025.chd/7/1\")", 0, "/e/2025.chd/7", S},
        {"/12/3x", "dirn()", CALC_ERR_TYPE_MISMATCH, "", 0},
        {"/12", "dir(\"a\")", CALC_ERR_TYPE_MISMATCH, "", 0},
        {"/12", "dir(2000000000)", 0, "", S},
        {"/12", "col()", 0, "2", N},
        {"/12", "row()", 0, "2", N},
        {"/12", "char(1)", 0, "A", S},
        {"/12", "char(26)", 0, "Z", S},
        {"/12", "char(27)", 0, "AA", S},
        {"/12", "char(0)", 0, "", S},
        {"/12", "#u", 0, "B2", S},
        {"/12", "get(C3)", 0, "1234.5", N},
        {"/12", "get(C2)", 0, "", N},
        {"/12", "get(C1)", 0, "abc", S},
        {"/12", "get(K1)", FETCH_ERR_RANGE, "", 0},
        {"/12", "get(A0)", FETCH_ERR_RANGE, "", 0},
        {"/12", "get(A1:B2)", FETCH_ERR_RANGE, "", 0},
        {"/12", "get(A1;B1)", FETCH_ERR_RANGE, "", 0},
        {"/12", "get(A1,a;b)", FETCH_ERR_TOO_MANY_FILES, "", 0},
        {"/12", "get(A1,\"/nowhere/x.JVQ\")", FETCH_ERR_NO_SUCH_REPORT, "", 0},
        {"/12", "sum(A1:A3)", 0, "3.500000", N},
        {"/12", "count(A1:A3)", 0, "3.000000", N},
        {"/12", "count(B1:B3,,#k=0)", 0, "2.000000", N},
        {"/12", "sum(C3:A1)", 0, "1241.000000", N},
        {"/12", "sum(A1:C3)", 0, "1241.000000", N},
        {"/12", "sum(A1:Z999)", 0, "1241.000000", N},
        {"/12", "sum(A1:A3;C3)", 0, "1238.000000", N},
        {"/12", "sum(A1,#d;#d)", 0, "2.000000", N},
        {"/12", "sum(A1:A3,,\"x\")", CALC_ERR_TYPE_MISMATCH, "", 0},
        {"/12", "sum(A)", FETCH_ERR_RANGE, "", 0},
        {"/12", "len(page())", 0, "1", N},
        {"/12", "char()", CALC_ERR_TOO_FEW_ARGS, "", 0},
        {"/12", "dir(1,2,3)", CALC_ERR_TOO_MANY_ARGS, "", 0},
        {"/12", "col(1)", CALC_ERR_TOO_MANY_ARGS, "", 0},
        {"/12", "Dir()", CALC_ERR_FUNCTION_NAME, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        // A new evaluator for each case, so a position or error left by one formula can't affect
        // the next.
        CCaculateChild calc;
        Default(calc, kFile + QString::fromUtf8(c.reference));
        const Outcome o = Run(calc, QString::fromUtf8(c.formula));
        // For a failing case only the code is compared; its value and type entries are filler.
        if (c.code == 0) {
            ASSERT_TRUE(o.ok) << o.code;
            EXPECT_EQ(o.value, QString::fromUtf8(c.value));
            EXPECT_EQ(o.type, c.type);
        } else {
            ASSERT_FALSE(o.ok) << o.value.toStdString();
            EXPECT_EQ(o.code, c.code);
        }
    }
}

// The table above checks error codes; this one checks the text that GetErrorInfo returns with
// them.
TEST_F(ReportFunctionsTest, EachFailureShowsItsMessage)
{
    struct Case
    {
        const char* formula;
        bool withDefault;
        const char* message;
    };
    const Case cases[] = {
        {"char()", true, "函数参数数目过少！"},
        {"row(1)", true, "函数参数数目过多！"},
        {"char(\"a\")", true, "数据类型不匹配！"},
        {"get(K1)", true, "报表区域参数出错！"},
        {"sum(A1)", false, "未设置默认报表！"},
        {"get(A1,\"/nowhere/x.JVQ\")", true, "无此报表！"},
        {"get(A1,a;b)", true, "文件名参数不能多于两个文件！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        CCaculateChild calc;
        // Without Default the evaluator has neither a report nor the module's variables, which is
        // what sum(A1) needs to fail for want of a default report.
        if (c.withDefault)
            Default(calc);
        const Outcome o = Run(calc, QString::fromUtf8(c.formula));
        EXPECT_FALSE(o.ok);
        EXPECT_EQ(o.message, QString::fromUtf8(c.message));
    }
}

TEST_F(ReportFunctionsTest, GroupPositionFollowsTheLastCellVisited)
{
    // One evaluator serves the whole test on purpose, since the position has to carry over from
    // one formula to the next. It starts at 1; sum(A1:B2) ends on B2, the second cell across and
    // down, so horz() and vert() then both give 2.
    CCaculateChild calc;
    Default(calc);
    EXPECT_EQ(Run(calc, QStringLiteral("horz()")).value, QStringLiteral("1"));
    ASSERT_TRUE(Run(calc, QStringLiteral("sum(A1:B2)")).ok);
    EXPECT_EQ(Run(calc, QStringLiteral("horz()")).value, QStringLiteral("2"));
    EXPECT_EQ(Run(calc, QStringLiteral("vert()")).value, QStringLiteral("2"));
    // #v names the visited cell inside a condition.
    EXPECT_EQ(Run(calc, QStringLiteral("count(A1:C3,,#v=\"C3\")")).value, QStringLiteral("1.000000"));
}

TEST_F(ReportFunctionsTest, NamesAreComparedWithTheirCase)
{
    CCaculateChild calc;
    Default(calc);
    QString value;
    int type = 0;
    // A return of 0 means the module doesn't serve the call. Through Evaluate the same name ends
    // in CALC_ERR_FUNCTION_NAME, as the table of functions shows for Dir().
    EXPECT_EQ(module->EvalFunction(&calc, QStringLiteral("Dir"), QString(), value, type), 0);
    EXPECT_EQ(module->EvalFunction(&calc, QStringLiteral("SUM"), QStringLiteral("A1"), value, type), 0);
    // Only the evaluator that knows reports is served.
    CCaculate plain;
    EXPECT_EQ(module->EvalFunction(&plain, QStringLiteral("dir"), QString(), value, type), 0);

    // Walking up stops once nothing is left.
    EXPECT_EQ(Run(calc, QStringLiteral("dirt(2000000000)")).value, QString());
}

TEST_F(ReportFunctionsTest, BbnaReadsTheOpenYearFilesCatalogue)
{
    // Sub-numbers are stored with a backslash between levels, so the reference /12/3/1 matches nNo
    // 12 and sSubNo 3\1. The doubled quote is SQL's way of writing the single one in O'Neil.
    db.Execute(QStringLiteral("INSERT INTO bbInfo7 (nNo, sSubNo, sNa, srptNo) VALUES (12, '', '资产表', ''), "
                              "(12, '3', '三月', ''), (12, '3\\1', 'O''Neil', '')"));
    struct Case
    {
        const char* reference;
        const char* formula;
        bool ok;
        const char* value;
    };
    // Without an argument bbna names the level above the current report: /12/3 gives the name of
    // 12, and /12/3/1 that of 12/3. With an argument it names that very report, looked up in the
    // open database even if the path gives another year file. A number without a row, such as 13,
    // succeeds with an empty text.
    const Case cases[] = {
        {"/12/3", "bbna()", true, "资产表"},
        {"/12/3/1", "bbna()", true, "三月"},
        {"/12", "bbna(dir())", true, "资产表"},
        {"/12", "bbna(\"/other/2020.chd/12/3/1\")", true, "O'Neil"},
        {"/12", "bbna(\"/d/2026.chd/13\")", true, ""},
        {"/12", "bbna(\"/d/x.JVQ\")", false, ""},
        {"/12", "bbna(1,2)", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        CCaculateChild calc;
        Default(calc, kFile + QString::fromUtf8(c.reference));
        const Outcome o = Run(calc, QString::fromUtf8(c.formula));
        EXPECT_EQ(o.ok, c.ok) << o.code;
        if (c.ok) {
            EXPECT_EQ(o.value, QString::fromUtf8(c.value));
            EXPECT_EQ(o.type, CALC_TYPE_STRING);
        } else {
            EXPECT_NE(o.code, 0);
        }
    }
}

TEST_F(ReportFunctionsTest, DefaultVariablesAreTheModulesTwentyFive)
{
    CFormulaVarSet set;
    module->GetDefaultVariables(set);
    // Has to be an ASSERT: the fixed indexes below, up to 24, are valid only if the list has its
    // full length. They also pin the order of the variables.
    ASSERT_EQ(set.m_vars.GetSize(), 25);
    EXPECT_EQ(set.m_vars[1].m_sName, QStringLiteral("#z1"));
    // Expressions are compared as stored text and not evaluated; without the C++ escapes this one
    // contains "\..\" between zw() and str(#n-1).
    EXPECT_EQ(set.m_vars[1].m_sExpression, QStringLiteral("zw()+\"\\..\\\"+str(#n-1)+right(zw(),4)"));
    EXPECT_EQ(set.m_vars[11].m_sExpression, QStringLiteral("str(#n)+\"年 \"+#y+\"月 \"+#m+日"));
    EXPECT_EQ(set.m_vars[15].m_nType, 100);
    EXPECT_EQ(set.m_vars[24].m_sNote, QStringLiteral("子表级次(1、2、3、4)"));
}

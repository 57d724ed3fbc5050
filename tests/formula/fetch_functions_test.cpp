/*
 * Evaluates formulas with CCaculateChild against the fixture's files and compares value, type and
 * error code. The data functions work on the file named by the variable #z unless a path is passed
 * as their last argument, so most tests add a #z first. Much of the rest pins down what a formula
 * may not do: write, read protected columns, open databases that are no year files, loop through
 * variables, or use unbounded work and memory. Tables of cases drive the longer tests, with the
 * code compared for failures and the value for successes.
 */
#include "core/app/kv_app.h"
#include "core/db/kv_dbset.h"
#include "formula/caculate_child.h"
#include "formula/fetch_error.h"
#include "fetch_fixture.h"
#include "qstring_printer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace {

using fetch_test::Eval;
using fetch_test::Result;

// Turns a path into a text literal of the formula language, ready to be passed as an argument; the
// path must contain no double quote itself.
QString Quoted(const QString& path)
{
    return u'"' + path + u'"';
}

} // namespace

TEST_F(FetchTest, ZwDayAndTypes)
{
    CCaculateChild calc;
    // February 2000 has 29 days because 2000 divides by 400, while 1900 divides by 100 but not by
    // 400 and has 28. Month 0 and month 13 mark the two ends of the valid range.
    const struct { const char* formula; bool ok; const char* value; int code; } cases[] = {
        {"day(2000, 2)", true, "29", 0},
        {"day(1900, 2)", true, "28", 0},
        {"day(2001, 12)", true, "31", 0},
        {"day(2001, 13)", false, "", FETCH_ERR_DAY_MONTH},
        {"day(2001, 0)", false, "", FETCH_ERR_DAY_MONTH},
        {"day(-1, 1)", false, "", FETCH_ERR_DAY_YEAR},
        {"day(\"2000\", 2)", false, "", CALC_ERR_TYPE_MISMATCH},
        {"day(2000)", false, "", CALC_ERR_TOO_FEW_ARGS},
        {"zw(1)", false, "", CALC_ERR_TOO_MANY_ARGS},
        {"nosuch(1)", false, "", CALC_ERR_FUNCTION_NAME},
    };
    for (const auto& k : cases) {
        // Names the formula in a failure, as all cases share the same assertions.
        SCOPED_TRACE(k.formula);
        const Result r = Eval(calc, QString::fromUtf8(k.formula));
        EXPECT_EQ(r.ok, k.ok);
        if (k.ok)
            EXPECT_EQ(r.value, QString::fromUtf8(k.value));
        else
            EXPECT_EQ(r.code, k.code);
    }
    const Result zw = Eval(calc, QStringLiteral("zw()"));
    EXPECT_TRUE(zw.ok);
    EXPECT_EQ(zw.value, yearPath);
    EXPECT_EQ(zw.type, CALC_TYPE_STRING);

    int code = 0, position = 0;
    QString message;
    // The result is dropped on purpose: GetErrorInfo reports on the evaluation that ran last on
    // this calc.
    Eval(calc, QStringLiteral("day(1, 14)"));
    EXPECT_TRUE(calc.GetErrorInfo(&code, &message, &position));
    EXPECT_EQ(message, QStringLiteral("取月末日函数据的月参数出错！"));
}

TEST_F(FetchTest, VariablesTypesAndSelfReference)
{
    // Each variable is a name, a formula and a declared type. #s refers to itself, while #p and #q
    // refer to each other, so the loop is found one step later.
    CCaculateChild calc;
    calc.m_varSet.m_vars.Add(CFormulaVar(QStringLiteral("#n"), QStringLiteral("\"text\""), CALC_TYPE_NUMBER, {}));
    calc.m_varSet.m_vars.Add(CFormulaVar(QStringLiteral("#a"), QStringLiteral("\"text\""), CALC_TYPE_AUTO, {}));
    calc.m_varSet.m_vars.Add(CFormulaVar(QStringLiteral("#s"), QStringLiteral("1+#s"), CALC_TYPE_NUMBER, {}));
    calc.m_varSet.m_vars.Add(CFormulaVar(QStringLiteral("#p"), QStringLiteral("#q*2"), CALC_TYPE_NUMBER, {}));
    calc.m_varSet.m_vars.Add(CFormulaVar(QStringLiteral("#q"), QStringLiteral("#p+1"), CALC_TYPE_NUMBER, {}));
    calc.m_varSet.m_vars.Add(
        CFormulaVar(QStringLiteral("#c"), QStringLiteral("2: 5 // five\n{note}"), CALC_TYPE_NUMBER, {}));
    calc.m_varSet.m_vars.Add(CFormulaVar(QStringLiteral("#y"), QStringLiteral("pzt(1)"), CALC_TYPE_NUMBER, {}));

    // The formula gives a text but #n is declared a number, which is an error; #a has the same
    // formula with the automatic type and takes the text.
    EXPECT_EQ(Eval(calc, QStringLiteral("#n")).code, CALC_ERR_TYPE_MISMATCH);
    EXPECT_EQ(Eval(calc, QStringLiteral("#a")).value, QStringLiteral("text"));
    // Neither the leading "2:" nor the two kinds of remark change the number, so this is 5 * 2.
    EXPECT_EQ(Eval(calc, QStringLiteral("#c*2")).value, QStringLiteral("10"));
    // The unknown function sits inside the variable's formula, and its error comes out as the
    // error of the whole.
    EXPECT_EQ(Eval(calc, QStringLiteral("#y")).code, CALC_ERR_FUNCTION_NAME);
    EXPECT_EQ(Eval(calc, QStringLiteral("#missing")).code, CALC_ERR_VARIABLE_NAME);
    // The third formula reaches the loop from inside a function argument: #q needs #p, which needs
    // #q again.
    for (const char* loop : {"#s", "#p", "1+iif(1, #q, 0)"}) {
        SCOPED_TRACE(loop);
        const Result r = Eval(calc, QString::fromLatin1(loop));
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.code, FETCH_ERR_VARIABLE_LOOP);
    }
}

TEST_F(FetchTest, DataFunctionsReadTheSessionTheEvaluatorWasGiven)
{
    // Nothing installed: an evaluator given no session has no year file,
    // one given a session reads it, and so do its nested evaluators (#z).
    SetFetchSession(nullptr);
    CCaculateChild calc;
    calc.m_varSet.m_vars.Add(CFormulaVar(QStringLiteral("#z"), QStringLiteral("zw()"), CALC_TYPE_STRING, {}));
    // With no session at all, the path comes back empty.
    EXPECT_EQ(Eval(calc, QStringLiteral("zw()")).value, QString());
    // The fourth argument is the name that co(3) gives back below.
    calc.SetSession(CKvSession(&yearDb, 2001, QStringLiteral("101"), QStringLiteral("李四")));
    EXPECT_EQ(Eval(calc, QStringLiteral("zw()")).value, yearDb.GetName());
    EXPECT_EQ(Eval(calc, QStringLiteral("co(3)")).value, QStringLiteral("李四"));
    // The default file is the year file here, and the session's own connection is used for it
    // rather than a second one.
    EXPECT_EQ(calc.FetchDatabase(), &yearDb);

    // An installed session answers in place of the one given.
    SetFetchSession(&session);
    // The installed session wins even when it has no database: the one given to calc still has
    // yearDb, yet the path is empty.
    session.db = nullptr;
    EXPECT_EQ(Eval(calc, QStringLiteral("zw()")).value, QString());
    session.db = &yearDb;
    // This name belongs to the fake session, which shows that the name given to calc above is
    // passed over as well.
    EXPECT_EQ(Eval(calc, QStringLiteral("co(3)")).value, QStringLiteral("张三"));
}

TEST_F(FetchTest, CoReadsTheUnitOfTheChosenFile)
{
    CCaculateChild calc;
    calc.m_varSet.m_vars.Add(CFormulaVar(QStringLiteral("#z"), QStringLiteral("zw()"), CALC_TYPE_STRING, {}));
    // SYSTAB stores the name with two trailing blanks, which must be gone from the value. Without
    // arguments co reads the NA column; co(1) reads KJ.
    EXPECT_EQ(Eval(calc, QStringLiteral("co()")).value, QStringLiteral("年度单位"));
    EXPECT_EQ(calc.FetchDatabase(), &yearDb);
    EXPECT_EQ(Eval(calc, QStringLiteral("co(1)")).value, QStringLiteral("K01"));
    // This value comes from the session, not from SYSTAB.
    EXPECT_EQ(Eval(calc, QStringLiteral("co(3)")).value, QStringLiteral("张三"));

    // Another file is opened read-only.
    const Result book = Eval(calc, QStringLiteral("co(0, ") + Quoted(bookPath) + u')');
    EXPECT_EQ(book.value, QStringLiteral("账簿单位"));
    // Stops the test before the pointer is used in the next line.
    ASSERT_NE(calc.FetchDatabase(), nullptr);
    EXPECT_TRUE(calc.FetchDatabase()->IsReadOnly());

    // A mistyped path creates nothing and leaves no dangling database behind.
    const QString missing = dir.file(QStringLiteral("1999.CWD"));
    const Result bad = Eval(calc, QStringLiteral("co(0, ") + Quoted(missing) + u')');
    EXPECT_FALSE(bad.ok);
    EXPECT_EQ(bad.code, FETCH_ERR_OPEN_DATABASE);
    // SQLite by default creates a file that is missing when it is opened, so a typing error in a
    // formula could otherwise leave an empty database in the folder.
    EXPECT_FALSE(QFile::exists(missing));
    // The book opened before is no longer offered after the failure, so a caller cannot go on
    // reading the wrong file.
    EXPECT_EQ(calc.FetchDatabase(), nullptr);
    int code = 0, pos = 0;
    QString message;
    calc.GetErrorInfo(&code, &message, &pos);
    EXPECT_EQ(message, QStringLiteral("打开数据库失败！"));

    // A file that is no year file is not read.
    for (const char* name : {"empty.chd", "2003.chd"}) {
        // Neither file has any tables. The second name looks like a year file's, so the name alone
        // does not make it pass.
        CDaoDatabase empty;
        empty.Create(dir.file(QString::fromLatin1(name)));
        empty.Close();
        EXPECT_EQ(Eval(calc, QStringLiteral("co(0, ") + Quoted(dir.file(QString::fromLatin1(name))) + u')').code,
                  FETCH_ERR_NOT_YEAR_FILE)
            << name;
    }
}

TEST_F(FetchTest, ZDataFileAndItsErrors)
{
    CCaculateChild calc;
    calc.m_varSet.m_vars.Add(CFormulaVar(QStringLiteral("#z"), Quoted(bookPath), CALC_TYPE_STRING, {}));
    // #z now names the book, so co() without a path answers from there instead of from the open
    // year file.
    EXPECT_EQ(Eval(calc, QStringLiteral("co()")).value, QStringLiteral("账簿单位"));
    CDaoDatabase* z = calc.FetchDatabase();
    // The path argument is itself a formula. It holds for this call alone: the next co(1) reads
    // the book again.
    EXPECT_EQ(Eval(calc, QStringLiteral("co(0, zw())")).value, QStringLiteral("年度单位"));
    EXPECT_EQ(Eval(calc, QStringLiteral("co(1)")).value, QStringLiteral("KJ2"));
    EXPECT_EQ(calc.FetchDatabase(), z);   // the #z file stays open

    // A #z that needs a data file itself stops instead of recursing.
    CCaculateChild loop;
    // co() needs the default file, which needs #z, which calls co() once more; without the loop
    // check this would not end.
    loop.m_varSet.m_vars.Add(CFormulaVar(QStringLiteral("#z"), QStringLiteral("co()"), CALC_TYPE_AUTO, {}));
    EXPECT_FALSE(Eval(loop, QStringLiteral("co()")).ok);
    EXPECT_EQ(loop.ErrorCode(), FETCH_ERR_VARIABLE_LOOP);

    CCaculateChild broken;
    broken.m_varSet.m_vars.Add(CFormulaVar(QStringLiteral("#z"), QStringLiteral("1/0"), CALC_TYPE_AUTO, {}));
    // The path itself is good, but #z is evaluated along the way, and its division by zero is
    // reported as an error of the default file.
    EXPECT_FALSE(broken.SetDataFile(bookPath));
    EXPECT_EQ(broken.ErrorCode(), FETCH_ERR_DEFAULT_DATA_FILE);
    // Without #z any file counts as another file.
    CCaculateChild plain;
    EXPECT_TRUE(plain.OpenDataFile(bookPath));
    // Opening the book by hand does not stand in for #z: co() without a path still asks for the
    // variable.
    EXPECT_EQ(Eval(plain, QStringLiteral("co()")).code, CALC_ERR_VARIABLE_NAME);
}

TEST_F(FetchTest, SqlReadsOnly)
{
    CCaculateChild calc;
    calc.m_varSet.m_vars.Add(CFormulaVar(QStringLiteral("#z"), QStringLiteral("zw()"), CALC_TYPE_STRING, {}));
    // The second argument picks the result type: 1 gives a text, 2 or none gives a number. A
    // number that is 0 or NULL comes back as an empty value that still has the number type, as the
    // count of amounts over 5 and the sum over no rows show. The printf case would build
    // 10,000,000 x 10 characters and fails while running, whereas zeroblob is refused as a
    // function. In the last case the first row is "01": upper gives "01", Mid from place 2 gives
    // "1", together "011".
    const struct { const char* formula; bool ok; const char* value; int type; int code; } cases[] = {
        {"sql(\"select count(*) from P3\")", true, "3", CALC_TYPE_NUMBER, 0},
        {"sql(\"select count(*) from P3 where My > 5\")", true, "", CALC_TYPE_NUMBER, 0},
        {"sql(\"select KNO from P3 order by KNO desc\", 1)", true, "03", CALC_TYPE_STRING, 0},
        {"sql(\"select sum(My) from P3\", 2)", true, "3.75", CALC_TYPE_NUMBER, 0},
        {"sql(\"select sum(My) from P3 where 1=0\", 2)", true, "", CALC_TYPE_NUMBER, 0},
        {"sql(\"\")", false, "", 0, CALC_ERR_TOO_FEW_ARGS},
        {"sql(\"select * from nosuch\")", false, "", 0, FETCH_ERR_QUERY},
        {"sql(\"delete from P3\")", false, "", 0, FETCH_ERR_NOT_QUERY},
        {"sql(\"update P3 set My = 0\")", false, "", 0, FETCH_ERR_NOT_QUERY},
        {"sql(\"drop table P3\")", false, "", 0, FETCH_ERR_NOT_QUERY},
        {"sql(\"select 1; delete from P3\")", false, "", 0, FETCH_ERR_NOT_QUERY},
        {"sql(\"attach database 'x.db' as x\")", false, "", 0, FETCH_ERR_NOT_QUERY},
        {"sql(\"pragma writable_schema=1\")", false, "", 0, FETCH_ERR_NOT_QUERY},
        {"sql(\"begin\")", false, "", 0, FETCH_ERR_NOT_QUERY},
        {"sql(\"select load_extension('x')\")", false, "", 0, FETCH_ERR_NOT_QUERY},
        // Hostile statements: engine internals, pragma tables, unknown
        // functions, endless or huge work.
        {"sql(\"select hex(fts3_tokenizer('simple'))\", 1)", false, "", 0, FETCH_ERR_NOT_QUERY},
        {"sql(\"select sqlite_version()\", 1)", false, "", 0, FETCH_ERR_NOT_QUERY},
        {"sql(\"select length(zeroblob(1000000000))\")", false, "", 0, FETCH_ERR_NOT_QUERY},
        {"sql(\"select count(*) from pragma_table_info('P3')\")", false, "", 0, FETCH_ERR_NOT_QUERY},
        {"sql(\"with recursive r(x) as (select 1 union all select x + 1 from r) select count(*) from r\")",
         false, "", 0, FETCH_ERR_QUERY_WORK},
        {"sql(\"select length(replace(printf('%.*c', 10000000, 'x'), 'x', 'xxxxxxxxxx'))\")", false, "", 0,
         FETCH_ERR_QUERY},
        {"sql(\"select upper(KNO) || Mid(KNO, 2) from P3 order by KNO\", 1)", true, "011", CALC_TYPE_STRING, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.formula);
        const Result r = Eval(calc, QString::fromUtf8(k.formula));
        EXPECT_EQ(r.ok, k.ok);
        if (k.ok) {
            EXPECT_EQ(r.value, QString::fromUtf8(k.value));
            EXPECT_EQ(r.type, k.type);
        } else {
            // Value and type are not compared after a failure, so those columns are just fillers
            // in the refused cases.
            EXPECT_EQ(r.code, k.code);
        }
    }
    // The amounts 1.5 and 2.25 are still there, so neither the delete nor the update took effect.
    EXPECT_EQ(DaoSelectLong(&yearDb, QStringLiteral("select count(*) from P3 where My > 0")), 2);
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("x.db"))));
    // The refused begin must not leave a transaction open on the shared connection.
    EXPECT_EQ(yearDb.TransactionDepth(), 0);
    // The year file itself still takes writes after a refused statement.
    EXPECT_EQ(yearDb.Execute(QStringLiteral("update P3 set My = 1 where KNO = '03'")), 1);

    // A statement against another file given as the third argument.
    EXPECT_EQ(Eval(calc, QStringLiteral("sql(\"select T1 from SYSTAB\", 1, ") + Quoted(bookPath) + u')').value,
              QStringLiteral("T2"));
}

TEST_F(FetchTest, SqlNeverReachesAVirtualTableOfAnotherFile)
{
    // A file built outside the program with a full-text table: the forged
    // tokenizer attack needs its module, which no connection of ours has.
    const QString path = dir.file(QStringLiteral("2002.chd"));
    // SQLite is called directly because the program's own connections lack the fts3 module needed
    // to create the table.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &raw), SQLITE_OK);
    // SYSTAB is included, and the file is named like a year file, so that the statements are not
    // turned down merely as FETCH_ERR_NOT_YEAR_FILE.
    ASSERT_EQ(sqlite3_exec(raw,
                           "CREATE TABLE SYSTAB (NA TEXT); CREATE VIRTUAL TABLE f USING fts3(t); "
                           "INSERT INTO f VALUES ('a');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);

    CCaculateChild calc;
    calc.m_varSet.m_vars.Add(CFormulaVar(QStringLiteral("#z"), QStringLiteral("zw()"), CALC_TYPE_STRING, {}));
    for (const char* statement : {"select count(*) from f", "select fts3_tokenizer('simple', x'0100000000000000')"}) {
        SCOPED_TRACE(statement);
        // Both places are filled by one arg call, so a percent sign inside the statement or the
        // path is not taken for a place marker.
        const Result r = Eval(calc, QStringLiteral("sql(\"%1\", 0, %2)").arg(QString::fromUtf8(statement), Quoted(path)));
        EXPECT_FALSE(r.ok);
        // Either the engine fails on the table or the statement is refused beforehand; both keep
        // the formula from a result.
        EXPECT_TRUE(r.code == FETCH_ERR_QUERY || r.code == FETCH_ERR_NOT_QUERY) << r.code;
    }
}

TEST_F(FetchTest, FormulasReadNoPasswordsOrRightsAndOnlyYearFiles)
{
    // Operators and rights in the open year file and in the year file of
    // another account set.
    const QString otherSet = dir.file(QStringLiteral("乙厂/2001.chd"));
    // SQLite creates a missing file but not a missing folder.
    QDir().mkpath(QFileInfo(otherSet).path());
    CDaoDatabase other;
    other.Create(otherSet);
    MakeSysTab(&other, QStringLiteral("乙厂"), QString(), QString());
    // Both files get the same tables, so the protection is tested on the open year file and on one
    // opened by path.
    for (CDaoDatabase* db : {&yearDb, &other}) {
        db->Execute(QStringLiteral("CREATE TABLE OPR (OPNO TEXT, NA TEXT, PSD TEXT)"));
        db->Execute(QStringLiteral("INSERT INTO OPR VALUES ('101', '管理员', '$6$salt$digest')"));
        db->Execute(QStringLiteral("CREATE TABLE PWR (OPNO TEXT, PWR TEXT)"));
        db->Execute(QStringLiteral("INSERT INTO PWR VALUES ('101', '0001')"));
    }
    other.Close();
    // Databases that are no year files: the settings, the log, a year file
    // under another extension.
    for (const char* name : {"Kvon.PST", "2001_chd.rdq", "2001.db"}) {
        CDaoDatabase db;
        db.Create(dir.file(QString::fromLatin1(name)));
        // Each of them has a SYSTAB, so missing tables cannot be the reason for the refusal
        // expected below.
        MakeSysTab(&db, QStringLiteral("x"), QString(), QString());
    }

    CCaculateChild calc;
    calc.m_varSet.m_vars.Add(CFormulaVar(QStringLiteral("#z"), QStringLiteral("zw()"), CALC_TYPE_STRING, {}));
    // Completes a formula that stops after its statement: result type 1, the other file's path and
    // the closing bracket.
    const QString inOther = QStringLiteral(", 1, ") + Quoted(otherSet) + u')';
    // OPR may be read except for PSD, while PWR is closed altogether, even to a bare count. PSD is
    // refused wherever a statement uses it: in the output, inside max, in a condition that would
    // reveal it through a count, and through the star of an inner select whose outer part wants NA
    // alone. Upper and lower case make no difference, as SQL names ignore it.
    const struct
    {
        QString formula;
        bool ok;
        const char* value;
        int code;
    } cases[] = {
        {QStringLiteral("sql(\"select NA from OPR where OPNO = '101'\", 1)"), true, "管理员", 0},
        {QStringLiteral("sql(\"select count(*) from OPR\")"), true, "1", 0},
        {QStringLiteral("sql(\"select PSD from OPR\", 1)"), false, "", FETCH_ERR_PROTECTED},
        {QStringLiteral("sql(\"select max(psd) from opr\", 1)"), false, "", FETCH_ERR_PROTECTED},
        {QStringLiteral("sql(\"select count(*) from OPR where PSD like '$6$%'\")"), false, "", FETCH_ERR_PROTECTED},
        {QStringLiteral("sql(\"with o as (select * from OPR) select NA from o\", 1)"), false, "", FETCH_ERR_PROTECTED},
        {QStringLiteral("sql(\"select PWR from PWR\", 1)"), false, "", FETCH_ERR_PROTECTED},
        {QStringLiteral("sql(\"select count(*) from pwr\")"), false, "", FETCH_ERR_PROTECTED},
        {QStringLiteral("sql(\"select NA from SYSTAB\"") + inOther, true, "乙厂", 0},
        {QStringLiteral("sql(\"select PSD from OPR\"") + inOther, false, "", FETCH_ERR_PROTECTED},
        {QStringLiteral("sql(\"select OPNO from PWR\"") + inOther, false, "", FETCH_ERR_PROTECTED},
        {QStringLiteral("sql(\"select NA from SYSTAB\", 1, ") + Quoted(dir.file(QStringLiteral("Kvon.PST"))) + u')',
         false, "", FETCH_ERR_NOT_YEAR_FILE},
        {QStringLiteral("sql(\"select NA from SYSTAB\", 1, ") + Quoted(dir.file(QStringLiteral("2001_chd.rdq"))) + u')',
         false, "", FETCH_ERR_NOT_YEAR_FILE},
        {QStringLiteral("sql(\"select NA from SYSTAB\", 1, ") + Quoted(dir.file(QStringLiteral("2001.db"))) + u')',
         false, "", FETCH_ERR_NOT_YEAR_FILE},
        {QStringLiteral("co(0, ") + Quoted(dir.file(QStringLiteral("Kvon.PST"))) + u')', false, "",
         FETCH_ERR_NOT_YEAR_FILE},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.formula.toStdString());
        const Result r = Eval(calc, k.formula);
        EXPECT_EQ(r.ok, k.ok);
        if (k.ok)
            EXPECT_EQ(r.value, QString::fromUtf8(k.value));
        else
            EXPECT_EQ(r.code, k.code);
    }
    int code = 0, position = 0;
    QString message;
    // The message is read after a fresh evaluation, since the last case of the table ended with
    // another error.
    Eval(calc, QStringLiteral("sql(\"select PSD from OPR\", 1)"));
    calc.GetErrorInfo(&code, &message, &position);
    EXPECT_EQ(message, QStringLiteral("不能读取操作员的口令和权限！"));
}

namespace {

// Stands in for a program module that adds functions to formulas. The answer 1 means the value is
// set, 0 that the name is not known here, and -1 that the function failed and has put its error
// code into the evaluator.
class ModuleFunctions : public CKvDataType
{
public:
    int EvalFunction(CCaculate* evaluator, const QString& name, const QString& args, QString& value,
                     int& valueType) override
    {
        if (name == QLatin1String("twice")) {
            // The arguments arrive as unevaluated text: ab has no quotes and would be no valid
            // text literal.
            value = args + args;
            valueType = CALC_TYPE_STRING;
            return 1;
        }
        if (name == QLatin1String("bad")) {
            evaluator->SetErrorCode(FETCH_ERR_MONTH);
            return -1;
        }
        return 0;
    }
};

} // namespace

TEST_F(FetchTest, ModuleFunctionsAfterOwnNames)
{
    CKvApp app;
    // The app takes ownership of the module.
    app.AddDataType(std::make_unique<ModuleFunctions>());
    SetKvApp(&app);
    CCaculateChild calc;
    EXPECT_EQ(Eval(calc, QStringLiteral("twice(ab)")).value, QStringLiteral("abab"));
    EXPECT_EQ(Eval(calc, QStringLiteral("bad()")).code, FETCH_ERR_MONTH);
    // The module answers 0 here, and the evaluator then reports the name as unknown.
    EXPECT_EQ(Eval(calc, QStringLiteral("other()")).code, CALC_ERR_FUNCTION_NAME);
    EXPECT_EQ(Eval(calc, QStringLiteral("day(2000, 2)")).value, QStringLiteral("29"));
    // The pointer is global and app is a local, so it is cleared before app is destroyed.
    SetKvApp(nullptr);
}

TEST_F(FetchTest, HostileFormulasEndWithAFormulaError)
{
    // One calc serves all cases. #v31 is 1 and each step down doubles it, so #v20 is 2^11 = 2048
    // and takes 4095 evaluations, which the budget still allows. #t30 has 8 characters; #t13 would
    // reach 2^20, the longest text allowed, and #t12 goes past it.
    CCaculateChild calc;
    // #v1 uses #v2 twice, which uses #v3 twice, ...: 2^31 evaluations.
    for (int i = 1; i <= 31; ++i)
        calc.m_varSet.m_vars.Add(CFormulaVar(QStringLiteral("#v%1").arg(i),
                                             i == 31 ? QStringLiteral("1") : QStringLiteral("#v%1+#v%1").arg(i + 1),
                                             CALC_TYPE_NUMBER, {}));
    // The same doubling on a text.
    for (int i = 1; i <= 30; ++i)
        calc.m_varSet.m_vars.Add(CFormulaVar(QStringLiteral("#t%1").arg(i),
                                             i == 30 ? QStringLiteral("\"xxxxxxxx\"") : QStringLiteral("#t%1+#t%1").arg(i + 1),
                                             CALC_TYPE_STRING, {}));
    // Texts of 16, 256, 4096 and 2^20 characters (the longest allowed): a
    // replacement that would make 2^32 of them asked for 8 GiB before its
    // length was checked.
    const QString a16(16, u'a');
    calc.m_varSet.m_vars.Add(CFormulaVar(QStringLiteral("#s16"), u'"' + a16 + u'"', CALC_TYPE_STRING, {}));
    // Each "a" is replaced by 16 characters: 16 x 16 = 256. The next two steps give 256 x 16 =
    // 4096 and 4096 x 256 = 1048576.
    calc.m_varSet.m_vars.Add(
        CFormulaVar(QStringLiteral("#s256"), QStringLiteral("strrepl(#s16,\"a\",#s16)"), CALC_TYPE_STRING, {}));
    calc.m_varSet.m_vars.Add(
        CFormulaVar(QStringLiteral("#s4096"), QStringLiteral("strrepl(#s256,\"a\",#s16)"), CALC_TYPE_STRING, {}));
    calc.m_varSet.m_vars.Add(
        CFormulaVar(QStringLiteral("#m"), QStringLiteral("strrepl(#s4096,\"a\",#s256)"), CALC_TYPE_STRING, {}));
    // The last two strrepl cases start from a text already at the limit. One would make 2^20 x
    // 2^12 = 2^32 characters, the other 2^21, just twice the limit.
    const struct
    {
        const char* formula;
        int code;
    } cases[] = {
        {"#v1", CALC_ERR_TOO_MUCH_WORK},
        {"#t1", CALC_ERR_TEXT_TOO_LONG},
        {"formatcode(\"1\",2147483647)", CALC_ERR_TEXT_TOO_LONG},
        {"formatcode(\"1\",2147483647,\"x\")", CALC_ERR_TEXT_TOO_LONG},
        {"strrepl(#m,\"a\",#s4096)", CALC_ERR_TEXT_TOO_LONG},
        {"strrepl(#m,\"a\",\"aa\")", CALC_ERR_TEXT_TOO_LONG},
        // Numbers beyond an integer's range are refused before they become one.
        {"co(9999999999)", CALC_ERR_MATH_DOMAIN},
        {"co(-9999999999)", CALC_ERR_MATH_DOMAIN},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.formula);
        // The same calc goes on after every failure, so an error must not spoil the evaluations
        // that follow.
        const Result r = Eval(calc, QString::fromUtf8(k.formula));
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.code, k.code);
    }
    // The budget is per evaluation: the next formula starts afresh.
    EXPECT_EQ(Eval(calc, QStringLiteral("#v20")).value, QStringLiteral("2048"));
    // The same function with a reasonable width: "1" is filled with zeros on the left to 5
    // characters.
    EXPECT_EQ(Eval(calc, QStringLiteral("formatcode(\"1\",5)")).value, QStringLiteral("00001"));
    // A text of exactly the greatest length is still accepted.
    EXPECT_EQ(Eval(calc, QStringLiteral("len(#m)")).value, QStringLiteral("1048576"));
}

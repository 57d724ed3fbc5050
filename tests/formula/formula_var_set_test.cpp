/*
 * Exercises sets of formula variables: their built-in defaults, lookup, comparison and copying,
 * and their storage in a database. Beside its list of variables a set carries a scope, the pair
 * nSoft and nNo, which Save and Load use to pick the rows, so it has to be filled in before either
 * call. MakeSet builds a set to be saved and LoadScope reads a scope back into a new one.
 * Comparison leaves the scope out, so loaded sets are checked against sets of scope 0, 0.
 */
#include "core/app/kv_app.h"
#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"
#include "core/db/kv_dbset.h"
#include "core/schema/framework_tables.h"
#include "formula/caculate.h"
#include "formula/formula_var_set.h"
#include "qstring_printer.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

namespace {

class FormulaVarStore : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db.Create(dir.file(QStringLiteral("2024.chd")));
        db.CreateTable(FrameworkTables::KvVar());
    }

    static CFormulaVarSet MakeSet(int soft, int no, std::initializer_list<CFormulaVar> vars)
    {
        CFormulaVarSet set;
        set.nSoft = soft;
        set.nNo = no;
        for (const CFormulaVar& v : vars)
            set.m_vars.Add(v);
        return set;
    }

    // Load adds to whatever the list already holds, so it starts here from a new set and the
    // result is just what is stored for the scope.
    CFormulaVarSet LoadScope(int soft, int no)
    {
        CFormulaVarSet set;
        set.nSoft = soft;
        set.nNo = no;
        set.Load(&db);
        return set;
    }

    // The order matters: members are destroyed last to first, so the database object is gone
    // before the directory that holds its file.
    TempDir dir;
    CDaoDatabase db;
};

class ModuleWithDefaults : public CKvDataType
{
public:
    // SetDefaults matches this id with the nSoft of a set: 7 finds the type in the test below, 9
    // finds nothing and leaves the set empty.
    explicit ModuleWithDefaults(int id) { m_nModuleId = id; }
    void GetDefaultVariables(CFormulaVarSet& set) override
    {
        // The inner quotes belong to the expression, which makes it a string constant of the
        // formula language.
        set.m_vars.Add(CFormulaVar(QStringLiteral("#d"), QStringLiteral("\"r.JVQ\""), CALC_TYPE_STRING,
                                   QStringLiteral("默认报表")));
    }
};

} // namespace

TEST(FormulaVarSet, CommonDefaultsAndModuleDefaults)
{
    CFormulaVarSet common;
    // The scope is left as constructed, which selects the three common defaults instead of those
    // of a module.
    common.SetDefaults();
    ASSERT_EQ(common.m_vars.GetSize(), 3);
    EXPECT_EQ(common.m_vars[0], CFormulaVar(QStringLiteral("#z"), QStringLiteral("zw()"), CALC_TYPE_STRING,
                                            QStringLiteral("当前账务数据文件名")));
    EXPECT_EQ(common.m_vars[1].m_sName, QStringLiteral("#y"));
    EXPECT_EQ(common.m_vars[2].m_sExpression, QStringLiteral("\"1:\"+str(pzt(1))"));
    // pzt is defined nowhere: the defaults fail until the user changes them.
    CCaculate calc;
    QString value;
    int type = 0;
    EXPECT_FALSE(calc.Evaluate(&value, &type, common.m_vars[1].m_sExpression));
    EXPECT_EQ(calc.ErrorCode(), CALC_ERR_FUNCTION_NAME);

    CKvApp app;
    app.AddDataType(std::make_unique<ModuleWithDefaults>(7));
    CKvApp* previous = KvApp();
    // SetDefaults reaches the modules through this global pointer, so the application has to be
    // installed before the two calls.
    SetKvApp(&app);
    CFormulaVarSet module;
    module.nSoft = 7;
    module.SetDefaults();
    CFormulaVarSet unknown;
    unknown.nSoft = 9;
    unknown.SetDefaults();
    // Put back before the ASSERT below, which may leave the test early; the global pointer would
    // then still name a local that no longer exists.
    SetKvApp(previous);
    ASSERT_EQ(module.m_vars.GetSize(), 1);
    EXPECT_EQ(module.m_vars[0].m_sName, QStringLiteral("#d"));
    EXPECT_EQ(unknown.m_vars.GetSize(), 0);
}

TEST(FormulaVarSet, LookupEqualityAndCopies)
{
    const CFormulaVar a(QStringLiteral("#a"), QStringLiteral("1"), CALC_TYPE_NUMBER, QString());
    const CFormulaVar b(QStringLiteral("#b"), QStringLiteral("2"), CALC_TYPE_AUTO, QStringLiteral("n"));
    CFormulaVarSet ab;
    ab.m_vars.Add(a);
    ab.m_vars.Add(b);
    CFormulaVarSet ba;
    ba.nSoft = 3;
    ba.m_vars.Add(b);
    ba.m_vars.Add(a);
    EXPECT_NE(ab, ba);                   // order matters
    CFormulaVarSet copy = ba;
    EXPECT_EQ(copy.nSoft, 3);
    copy.nSoft = 0;
    EXPECT_EQ(copy, ba);                 // scopes are not compared
    // The note counts in the comparison, and the copy has a list of its own: with a shared list
    // both sets would change and stay equal.
    copy.m_vars[0].m_sNote = QStringLiteral("m");
    EXPECT_NE(copy, ba);

    CFormulaVar found;
    EXPECT_TRUE(ab.Lookup(QStringLiteral("#b"), &found));
    EXPECT_EQ(found, b);
    EXPECT_FALSE(ab.Lookup(QStringLiteral("#B"), &found));   // with case
    ab.Clear();
    EXPECT_EQ(ab.m_vars.GetSize(), 0);
}

TEST_F(FormulaVarStore, SaveReplacesOneScopeAndLoadReadsItBack)
{
    // The apostrophes would end an SQL text literal early if the values were pasted into a
    // statement unescaped; they have to come back whole.
    const CFormulaVar quoted(QStringLiteral("#q"), QStringLiteral("\"it's\"+1"), CALC_TYPE_STRING,
                             QStringLiteral("O'Neil 的说明"));
    const CFormulaVar number(QStringLiteral("#n"), QStringLiteral("2*3"), CALC_TYPE_NUMBER, QString());
    MakeSet(3, 12, {quoted, number}).Save(&db);
    MakeSet(3, 13, {number}).Save(&db);

    const CFormulaVarSet loaded = LoadScope(3, 12);
    EXPECT_EQ(loaded, MakeSet(0, 0, {number, quoted}));   // ordered by name
    EXPECT_EQ(loaded.m_vars[1].m_sNote, QStringLiteral("O'Neil 的说明"));

    // Saving replaces the scope's rows; an empty set deletes them.
    MakeSet(3, 12, {quoted}).Save(&db);
    EXPECT_EQ(LoadScope(3, 12), MakeSet(0, 0, {quoted}));
    MakeSet(3, 12, {}).Save(&db);
    EXPECT_EQ(LoadScope(3, 12).m_vars.GetSize(), 0);
    EXPECT_EQ(LoadScope(3, 13).m_vars.GetSize(), 1);   // other scopes untouched

    // Loading twice without clearing holds every variable twice.
    CFormulaVarSet twice = LoadScope(3, 13);
    twice.Load(&db);
    EXPECT_EQ(twice.m_vars.GetSize(), 2);
}

TEST_F(FormulaVarStore, OverWideTextsAreRefusedAndNothingChanges)
{
    const CFormulaVar ok(QStringLiteral("#ok"), QStringLiteral("1"), CALC_TYPE_NUMBER, QString());
    MakeSet(0, 0, {ok}).Save(&db);

    struct W { CFormulaVar var; const char* word; };
    // Each case is one character over a limit: 11 for the name, its # included, 201 for the
    // expression and 61 for the note.
    const W cases[] = {
        {CFormulaVar(QStringLiteral("#abcdefghij"), QStringLiteral("1"), 4, QString()), "变量名超过10个字符"},
        {CFormulaVar(QStringLiteral("#e"), QString(201, u'1'), 4, QString()), "表达式超过200个字符"},
        {CFormulaVar(QStringLiteral("#n"), QStringLiteral("1"), 4, QString(61, u'说')), "说明超过60个字符"},
    };
    for (const W& c : cases) {
        SCOPED_TRACE(c.word);
        try {
            // The acceptable #new goes first, so a save that deleted the old row or wrote #new
            // before finding the bad variable would show in the comparison after the catch.
            MakeSet(0, 0, {CFormulaVar(QStringLiteral("#new"), QStringLiteral("2"), 4, QString()), c.var})
                .Save(&db);
            FAIL() << "saved";
        } catch (const CDaoException& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.word))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(c.var.m_sName));
        }
        EXPECT_EQ(LoadScope(0, 0), MakeSet(0, 0, {ok}));
    }
    // The widest allowed texts fit.
    const CFormulaVar widest(QStringLiteral("#abcdefghi"), QString(200, u'1'), 4, QString(60, u'说'));
    // Exactly at the limits: 10, 200 and 60. The note shows that characters are counted and not
    // UTF-8 bytes, of which it would need 180.
    MakeSet(0, 0, {widest}).Save(&db);
    EXPECT_EQ(LoadScope(0, 0), MakeSet(0, 0, {widest}));
}

TEST_F(FormulaVarStore, AFailedSaveKeepsTheOldRows)
{
    const CFormulaVar ok(QStringLiteral("#ok"), QStringLiteral("1"), CALC_TYPE_NUMBER, QString());
    MakeSet(5, 1, {ok}).Save(&db);
    // A rule of the store that the width check does not know refuses the
    // second insert: the delete and the first insert are undone.
    db.Execute(QStringLiteral("CREATE TRIGGER no_bad BEFORE INSERT ON KVVAR WHEN NEW.SVAR = '#bad' "
                              "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const CFormulaVar other(QStringLiteral("#o"), QStringLiteral("2"), CALC_TYPE_NUMBER, QString());
    const CFormulaVar bad(QStringLiteral("#bad"), QStringLiteral("3"), CALC_TYPE_NUMBER, QString());
    // The order counts: #o passes the trigger, then #bad is refused. ABORT takes back only the
    // statement that failed, so the return of #ok and the absence of #o depend on one transaction
    // around the whole save.
    EXPECT_THROW(MakeSet(5, 1, {other, bad}).Save(&db), CDaoException);
    EXPECT_EQ(LoadScope(5, 1), MakeSet(0, 0, {ok}));
}

/*
 * Checks how stored formula topics are evaluated, edited, pasted and guarded by rights, against a
 * temporary year file. Topics are mostly put in by a helper whose own check grants every right; a
 * second CDataCheck on the same database then works on them and asks the fixture's right set. A
 * result near 0 makes a topic balanced, a larger one unbalanced, and an evaluation error failed.
 * An open check holds its rows, so Refill runs before topics added elsewhere are looked up in it.
 * One test goes below CDataCheck and lets two threads write through the store.
 */
#include "core/db/dao_exception.h"
#include "core/db/kv_dbset.h"
#include "core/schema/framework_tables.h"
#include "formula/data_check.h"
#include "fetch_fixture.h"
#include "qstring_printer.h"

#include <QSet>

#include <thread>

namespace {

class DataCheckTest : public FetchTest
{
protected:
    void SetUp() override
    {
        // The base creates the year file, so it has to run before tables can be added to it.
        FetchTest::SetUp();
        yearDb.CreateTable(FrameworkTables::SysCsTab());
        yearDb.CreateTable(FrameworkTables::KvVar());
    }

    // The true and the 0 ask for a new topic, which has no old number. A failed assertion ends
    // this helper, not the calling test.
    void AddTopic(int number, const char* topic, const char* formula)
    {
        QString message;
        CDataCheck admin(CKvSession(&yearDb), [](const QString&) { return true; });
        ASSERT_TRUE(admin.SaveTopic(true, 0, {number, QString::fromUtf8(topic), QString::fromUtf8(formula)}, &message))
            << message.toStdString();
    }

    QSet<QString> rights{QStringLiteral("0003"), QStringLiteral("0004")};
    // Holds this rather than a copy of the set, so taking a code out of rights also changes the
    // answer for a check that is already open.
    CDataCheck::RightCheck hasRight = [this](const QString& code) { return rights.contains(code); };
};

} // namespace

TEST_F(DataCheckTest, StatesOfTheCheckedTopics)
{
    // A rest of 0.05 still counts as balanced and -0.1 does not, so the tolerance lies between
    // these two sizes.
    AddTopic(1, "平衡", "0.05");
    AddTopic(2, "不平衡", "-0.1");
    AddTopic(3, "未知函数", "nosuch(1)");
    // P3 holds 1.5, 2.25 and 0, so the sum less 3.75 is 0.
    AddTopic(5, "表内关系", "sql(\"select sum(My) from P3\", 2) - 3.75");
    AddTopic(7, "变量", "#y1");

    CDataCheck check(CKvSession(&yearDb), hasRight);
    check.Open();
    // The first opening stored the common defaults.
    const CFormulaVarSet common = check.LoadCommonVariables();
    ASSERT_EQ(common.m_vars.GetSize(), 3);
    EXPECT_EQ(common.m_vars[0].m_sName, QStringLiteral("#y"));   // ordered by name as stored

    ASSERT_EQ(check.Topics().size(), 5);
    // Only the selected topics are checked.
    ASSERT_TRUE(check.Check(3, {1, 3}));
    // Rows count from 0: {1, 3} are topics 2 and 5, and row 0 keeps its first state.
    EXPECT_EQ(check.State(0), DATA_CHECK_NOT_RUN);
    EXPECT_EQ(check.State(1), DATA_CHECK_UNBALANCED);
    EXPECT_EQ(check.State(3), DATA_CHECK_BALANCED);

    ASSERT_TRUE(check.Check(3, {}));
    const QList<int> expected = {DATA_CHECK_BALANCED, DATA_CHECK_UNBALANCED, DATA_CHECK_FAILED, DATA_CHECK_BALANCED,
                                 DATA_CHECK_FAILED};   // #y1 calls pzt, which nobody defines
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(check.State(i), expected[i]) << i;

    // States follow their topics across refills; a new topic starts unchecked.
    AddTopic(4, "新", "1");
    // Topic 4 was stored through another CDataCheck. Rows may shift, so the states below are
    // looked up by number through RowOf.
    check.Refill();
    EXPECT_EQ(check.State(check.RowOf(4)), DATA_CHECK_NOT_RUN);
    EXPECT_EQ(check.State(check.RowOf(5)), DATA_CHECK_BALANCED);
    EXPECT_EQ(check.State(check.RowOf(3)), DATA_CHECK_FAILED);

    rights.remove(QStringLiteral("0003"));
    EXPECT_FALSE(check.Check(3, {}));
}

TEST_F(DataCheckTest, TopicsChangePasteAndRights)
{
    AddTopic(1, "甲", "1-1");
    AddTopic(2, "乙", "2-2");
    CDataCheck check(CKvSession(&yearDb), hasRight);
    check.Open();
    QString message;

    // Changing a topic to the number of another is refused; keeping it is not.
    EXPECT_FALSE(check.SaveTopic(false, 1, {2, QStringLiteral("甲"), QStringLiteral("1")}, &message));
    EXPECT_EQ(message, QStringLiteral("此序号的主题已存在！"));
    EXPECT_TRUE(check.SaveTopic(false, 1, {1, QStringLiteral("甲改"), QStringLiteral("1")}, &message));
    EXPECT_TRUE(check.SaveTopic(false, 1, {9, QStringLiteral("甲改"), QStringLiteral("1")}, &message));
    // Moving topic 1 to 9 leaves nothing under 1. The next number is the highest plus one, 9 + 1,
    // so the gap is not filled.
    EXPECT_FALSE(check.Store().Select(1, nullptr));
    EXPECT_EQ(check.Store().NextNumber(), 10);

    // Pasting copied topics adds them again after the highest number.
    check.Refill();
    const QString clip = check.CopyText({1, 0});
    EXPECT_EQ(clip, QStringLiteral("乙\n2-2\n甲改\n1\n"));
    EXPECT_EQ(check.Paste(clip), (QList<int>{10, 11}));
    EXPECT_EQ(check.Paste(QStringLiteral("丙\n3")), (QList<int>{12}));   // the last formula without "\n"
    CDataCheckTopic t;
    ASSERT_TRUE(check.Store().Select(12, &t));
    EXPECT_EQ(t.formula, QStringLiteral("3"));

    // Without right 0004 nothing changes.
    rights.remove(QStringLiteral("0004"));
    EXPECT_TRUE(check.Paste(clip).isEmpty());
    EXPECT_FALSE(check.SaveTopic(true, 0, {20, QStringLiteral("x"), QStringLiteral("1")}, &message));
    // A missing right leaves the message empty, unlike the taken number above.
    EXPECT_TRUE(message.isEmpty());
    EXPECT_FALSE(check.RemoveTopic(9));
    CFormulaVarSet edited = check.LoadCommonVariables();
    edited.m_vars.RemoveAll();
    EXPECT_FALSE(check.SaveCommonVariables(edited, check.LoadCommonVariables()));
    check.Refill();
    // Topics 2, 9, 10, 11 and 12 remain: the refused calls added and removed nothing.
    EXPECT_EQ(check.Topics().size(), 5);

    rights.insert(QStringLiteral("0004"));
    EXPECT_TRUE(check.RemoveTopic(9));
    EXPECT_TRUE(check.SaveCommonVariables(edited, check.LoadCommonVariables()));
    EXPECT_EQ(check.LoadCommonVariables().m_vars.GetSize(), 0);
    // An unchanged set is not saved again.
    EXPECT_FALSE(check.SaveCommonVariables(edited, check.LoadCommonVariables()));
}

TEST_F(DataCheckTest, TwoProgramsAddingTopicsNeverShareANumber)
{
    // Two connections on the year file, as two programs would have, each
    // adding topics the two ways a user can: typed with the proposed number
    // (retried when the other took it) and pasted.
    CDaoDatabase mine, theirs;
    mine.Open(yearDb.GetName());
    theirs.Open(yearDb.GetName());
    // An exception leaving a thread's function would end the program, so it is caught here and its
    // text handed back through failure.
    auto adder = [](CDaoDatabase* db, int count, QString* failure) {
        CDataCheckStore store(db);
        try {
            for (int i = 0; i < count; ++i) {
                if (i % 2 == 0) {
                    store.Paste(QStringLiteral("主题\n1\n"));
                    continue;
                }
                // Save answers with a message while the number is taken; asking NextNumber again
                // in each round gets past it.
                while (!store.Save(true, 0, {store.NextNumber(), QStringLiteral("主题"), QStringLiteral("1")})
                            .isEmpty()) {
                }
            }
        } catch (const CDaoException& e) {
            *failure = e.message();
        }
    };
    QString theirFailure, myFailure;
    std::thread other(adder, &theirs, 60, &theirFailure);
    adder(&mine, 60, &myFailure);
    // The join comes before theirFailure is read, because the other thread writes it.
    other.join();
    EXPECT_TRUE(myFailure.isEmpty()) << myFailure.toStdString();
    EXPECT_TRUE(theirFailure.isEmpty()) << theirFailure.toStdString();
    // Each of the 2 x 60 steps adds one topic; a number used twice would make the distinct count
    // below smaller than 120.
    EXPECT_EQ(DaoSelectLong(&yearDb, QStringLiteral("SELECT count(*) FROM SysCsTab")), 120);
    EXPECT_EQ(DaoSelectLong(&yearDb, QStringLiteral("SELECT count(DISTINCT CSN) FROM SysCsTab")), 120);
}

TEST_F(DataCheckTest, HostileTopicsFailAndTheOthersStillRun)
{
    AddTopic(1, "长文字", "formatcode(\"1\",2147483647)");
    AddTopic(2, "无尽查询", "sql(\"with recursive r(x) as (select 1 union all select x + 1 from r) select count(*) from r\")");
    AddTopic(3, "库地址", "sql(\"select hex(fts3_tokenizer('simple'))\", 1)");
    AddTopic(4, "平衡", "0");
    CDataCheck check(CKvSession(&yearDb), hasRight);
    check.Open();
    ASSERT_TRUE(check.Check(3, {}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(check.State(i), DATA_CHECK_FAILED) << i;
    EXPECT_EQ(check.State(3), DATA_CHECK_BALANCED);
}

/*
 * Tests the report tree, whose nodes come from the catalogue table bbInfo7. The database tests add
 * rows with Add, call Build or Generate, and read the result through Texts or Subs. The path tests
 * need no database: they convert between node texts, paths and the key of report number and
 * sub-number, and pick the selection after a change. In a sub-number a backslash separates the
 * levels, so "3\12" is node 12 below node 3.
 */
#include "core/app/message_sink.h"
#include "core/db/dao_statement.h"
#include "core/db/kv_dbset.h"
#include "qstring_printer.h"
#include "report/engine/report_tree_model.h"
#include "report_fixture.h"

#include <gtest/gtest.h>

namespace {

class ReportTreeModelTest : public ReportDbTest
{
protected:
    void Add(int nNo, const QString& sub, const QString& name)
    {
        db.Execute(QStringLiteral("INSERT INTO bbInfo7 (nNo, sSubNo, sNa, srptNo) VALUES (?, ?, ?, '')"),
                   {nNo, sub, name});
    }
    // Leaves out the report's own row, whose sSubNo is empty. Ordering by rowid shows the order in
    // which the rows were inserted, not a sorted one.
    QStringList Subs(int nNo)
    {
        QStringList out;
        CDaoStatement st(&db, QStringLiteral("SELECT sSubNo || ':' || sNa FROM bbInfo7 WHERE nNo = ? AND sSubNo <> '' "
                                             "ORDER BY rowid"));
        st.Bind({nNo});
        while (st.Step())
            out << st.ColumnText(0);
        return out;
    }
    CRecordingSink sink;
};

QStringList Texts(const QList<ReportTree::Node>& nodes)
{
    QStringList out;
    for (const ReportTree::Node& n : nodes)
        out << n.text;
    return out;
}

TEST_F(ReportTreeModelTest, NodesSortByValueAtEveryLevel)
{
    Add(9, "", QStringLiteral("利润表"));
    Add(5, "", QStringLiteral("资产表"));
    // As text "10" would come before "2"; by value it comes last. "7\1" has no row for its parent
    // "7", and the expected tree does not show it.
    for (const char* sub : {"10", "1", "2", "1\\3", "7\\1"})
        Add(5, QString::fromLatin1(sub), QStringLiteral("月"));
    const QList<ReportTree::Node> reports = ReportTree::Build(&db);
    EXPECT_EQ(Texts(reports), (QStringList{QStringLiteral("(5)资产表"), QStringLiteral("(9)利润表")}));
    EXPECT_EQ(Texts(reports[0].children),
              (QStringList{QStringLiteral("(1)月"), QStringLiteral("(2)月"), QStringLiteral("(10)月")}));
    EXPECT_EQ(Texts(reports[0].children[0].children), (QStringList{QStringLiteral("(3)月")}));
    EXPECT_EQ(reports[0].children[0].children[0].sSubNo, QStringLiteral("1\\3"));
}

TEST(ReportTreePaths, TextsKeysAndPaths)
{
    QStringList path;
    // The result is the depth below the root: -1 for no texts or a text without a number, 0 for
    // the root alone, 3 for three levels.
    EXPECT_EQ(ReportTree::PathFromTexts({}, &path), -1);
    EXPECT_EQ(ReportTree::PathFromTexts({QStringLiteral("我的报表")}, &path), 0);
    // The number is taken from the leading brackets, so the later "(产)" in the name does no harm.
    EXPECT_EQ(ReportTree::PathFromTexts({QStringLiteral("我的报表"), QStringLiteral("(5)资(产)"),
                                         QStringLiteral("(3)月"), QStringLiteral("(12)季")},
                                        &path),
              3);
    EXPECT_EQ(path, (QStringList{"5", "3", "12"}));
    EXPECT_EQ(ReportTree::PathFromTexts({QStringLiteral("我的报表"), QStringLiteral("无括号")}, &path), -1);
    int nNo = 0;
    QString sub;
    // The first element becomes the report number and the rest are joined with backslashes. An
    // empty path gives -1, and KeyToPath turns -1 back into an empty path.
    ReportTree::PathToKey({"5", "3", "12"}, &nNo, &sub);
    EXPECT_EQ(nNo, 5);
    EXPECT_EQ(sub, QStringLiteral("3\\12"));
    ReportTree::PathToKey({}, &nNo, &sub);
    EXPECT_EQ(nNo, -1);
    // A slash separates levels here just as a backslash does.
    EXPECT_EQ(ReportTree::KeyToPath(5, QStringLiteral("3/12")), (QStringList{"5", "3", "12"}));
    EXPECT_EQ(ReportTree::KeyToPath(-1, QString()), QStringList());
}

TEST(ReportTreePaths, SelectionAfterAChange)
{
    using ReportTree::Node;
    const QList<Node> three{{3, {}, "(3)a", {}}, {7, {}, "(7)b", {{7, "1", "(1)月", {}}, {7, "2", "(2)月", {}}}},
                            {9, {}, "(9)c", {}}};
    EXPECT_EQ(ReportTree::SelectionFor(three, {}, false), (QList<int>{0}));
    // The result holds one index per level: report 7 is at index 1, and its sub-table 2 is at
    // index 1 among the children.
    EXPECT_EQ(ReportTree::SelectionFor(three, {"7", "2"}, false), (QList<int>{1, 1}));
    // Report 7 deleted: the next one; 9 deleted next: the last left.
    const QList<Node> noSeven{three[0], three[2]};
    // With 7 gone from {3, 9}, the next greater number is 9, at index 1.
    EXPECT_EQ(ReportTree::SelectionFor(noSeven, {"7"}, false), (QList<int>{1}));
    const QList<Node> onlyThree{three[0]};
    EXPECT_EQ(ReportTree::SelectionFor(onlyThree, {"9"}, false), (QList<int>{0}));
    // A sub-table path below a report without children selects the report.
    EXPECT_EQ(ReportTree::SelectionFor(three, {"9", "4"}, false), (QList<int>{2}));
    EXPECT_TRUE(ReportTree::SelectionFor({}, {"1"}, false).isEmpty());
}

TEST_F(ReportTreeModelTest, MonthsQuartersAndTheirLengths)
{
    Add(5, "", QStringLiteral("资产表"));
    ASSERT_TRUE(ReportTree::Generate(&db, ReportTree::Kind::Months, 5, QString()));
    EXPECT_EQ(Subs(5).size(), 12);
    EXPECT_EQ(Subs(5).first(), QStringLiteral("1:月"));
    EXPECT_EQ(Subs(5).last(), QStringLiteral("12:月"));

    struct Case
    {
        ReportTree::Kind kind;
        int length;
        bool accepted;
    };
    // A new sub-number is parent, backslash and number, and must fit 15 characters. Months need
    // two digits: 12 + 1 + 2 = 15 fits, 13 does not. Quarters need one: 13 + 1 + 1 = 15 fits, 14
    // does not.
    const QList<Case> cases{{ReportTree::Kind::Months, 12, true},
                            {ReportTree::Kind::Months, 13, false},
                            {ReportTree::Kind::Quarters, 13, true},
                            {ReportTree::Kind::Quarters, 14, false}};
    int report = 10;
    for (const Case& c : cases) {
        // Builds a parent number of exactly c.length digits, a 2 followed by ones.
        const QString sub = QString(c.length - 1, u'1').prepend(u'2');
        Add(report, "", QStringLiteral("表"));
        Add(report, sub, QStringLiteral("节"));
        sink.Clear();
        EXPECT_EQ(ReportTree::Generate(&db, c.kind, report, sub), c.accepted) << c.length;
        EXPECT_EQ(sink.Last(), c.accepted ? QString() : QStringLiteral("该表子表的长度不够！"));
        // The parent's own row counts too: 1 + 12 months, 1 + 4 quarters, or 1 alone when refused.
        EXPECT_EQ(Subs(report).size(), c.accepted ? (c.kind == ReportTree::Kind::Months ? 13 : 5) : 1);
        ++report;
    }
}

TEST_F(ReportTreeModelTest, ANodeWithSubTablesAtAnyDepthGetsNoMore)
{
    Add(5, "", QStringLiteral("资产表"));
    Add(5, "3", QStringLiteral("季"));
    Add(5, "3\\1", QStringLiteral("月"));
    // The empty string stands for the report itself, which has "3" below it; "3" in turn has
    // "3\1".
    for (const QString& node : {QString(), QStringLiteral("3")}) {
        sink.Clear();
        EXPECT_FALSE(ReportTree::Generate(&db, ReportTree::Kind::Quarters, 5, node));
        EXPECT_EQ(sink.Last(), QStringLiteral("该表已有子表！"));
    }
    EXPECT_EQ(Subs(5).size(), 2);
    // "3" has children, "31" is not one of them.
    Add(6, "", QStringLiteral("表"));
    Add(6, "31", QStringLiteral("表"));
    // Children are recognised by the separator, not by a shared first digit. Node "3" has no
    // catalogue row of its own here, and generation still succeeds.
    EXPECT_TRUE(ReportTree::Generate(&db, ReportTree::Kind::Quarters, 6, QStringLiteral("3")));
}

TEST_F(ReportTreeModelTest, UnitsByTheValueOfTheirCodes)
{
    db.Execute(QStringLiteral("CREATE TABLE CKDW (KNO TEXT, NA TEXT)"));
    db.Execute(QStringLiteral("INSERT INTO CKDW VALUES ('9', '九厂'), ('12345', '总厂'), ('1', '一厂'), "
                              "('01', '重号'), ('0', '零号')"));
    Add(5, "", QStringLiteral("资产表"));
    int skipped = -1;
    ASSERT_TRUE(ReportTree::Generate(&db, ReportTree::Kind::Units, 5, QString(), &skipped));
    // '01' has the same value as '1', and '0' is zero, so both are skipped. The others keep the
    // order of the CKDW rows.
    EXPECT_EQ(skipped, 2);
    EXPECT_EQ(Subs(5), (QStringList{QStringLiteral("9:九厂"), QStringLiteral("12345:总厂"), QStringLiteral("1:一厂")}));
    // The greatest value decides the length: 12345 has five digits.
    Add(6, "", QStringLiteral("表"));
    // Ten characters, a backslash and five digits make 16, one too many; the nine-character parent
    // below gives exactly 15.
    Add(6, "1234567891", QStringLiteral("节"));
    EXPECT_FALSE(ReportTree::Generate(&db, ReportTree::Kind::Units, 6, QStringLiteral("1234567891")));
    EXPECT_EQ(sink.Last(), QStringLiteral("该表子表的长度不够！"));
    Add(7, "", QStringLiteral("表"));
    Add(7, "123456789", QStringLiteral("节"));
    EXPECT_TRUE(ReportTree::Generate(&db, ReportTree::Kind::Units, 7, QStringLiteral("123456789")));
}

TEST_F(ReportTreeModelTest, AFailedGenerationWritesNothing)
{
    Add(5, "", QStringLiteral("资产表"));
    // The insert for month 7 fails, so months written before it must be rolled back. Generate
    // reports this by returning false and sending the database's error text to the sink.
    db.Execute(QStringLiteral("CREATE TRIGGER t_fail BEFORE INSERT ON bbInfo7 WHEN NEW.sSubNo = '7' "
                              "BEGIN SELECT RAISE(ABORT, 'disk'); END"));
    EXPECT_FALSE(ReportTree::Generate(&db, ReportTree::Kind::Months, 5, QString()));
    EXPECT_EQ(sink.Last(), QStringLiteral("disk"));
    EXPECT_TRUE(Subs(5).isEmpty());
}

} // namespace

/*
 * Checks ReportGroups from two sides: the plain functions that turn a path format and the chosen
 * key values into file paths, and the stored definitions of formats, keys, values and groups. The
 * store tests share a fixture that fills four tables with a small linked set, run saves and
 * deletes against it, and compare text pictures of the tables before and after. The tables are
 * linked by number, so a renumbering or a delete is checked in the tables that point at the item
 * as well. Log lines are compared along with the rows, since a refused or failed write has to
 * leave no trace in either.
 */
#include "core/db/dao_exception.h"
#include "core/db/kv_dbset.h"
#include "log_lines.h"
#include "qstring_printer.h"
#include "report/engine/report_groups.h"
#include "report_fixture.h"

using namespace ReportGroups;

namespace {

// Each case gives a format, the keys with their chosen values, and the exact list expected, order
// included. Only placeholders that occur in the format count towards the product of the choices,
// so a key without a value empties the result just when its placeholder is present.
TEST(ReportGroupPaths, ExpandAsATable)
{
    const QList<KeyChoice> yearAndMonths{{1, {QStringLiteral("2026")}}, {2, {QStringLiteral("1"), QStringLiteral("3")}}};
    struct Case
    {
        const char* what;
        QString format;
        // Pairs of placeholder number and chosen values: number 2 with the values 1 and 3 puts
        // first 1, then 3, where placeholder 2 stands.
        QList<KeyChoice> keys;
        QStringList paths;
    } cases[] = {
        {"months 1 and 3, in order", QStringLiteral("D:/bb/<1>/<2>.JVQ"), yearAndMonths,
         {QStringLiteral("D:/bb/2026/1.JVQ"), QStringLiteral("D:/bb/2026/3.JVQ")}},
        {"2 x 1 x 3 values, first key outermost", QStringLiteral("/r/<1>-<2>-<3>"),
         {{1, {QStringLiteral("a"), QStringLiteral("b")}},
          {2, {QStringLiteral("x")}},
          {3, {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}}},
         {QStringLiteral("/r/a-x-1"), QStringLiteral("/r/a-x-2"), QStringLiteral("/r/a-x-3"), QStringLiteral("/r/b-x-1"),
          QStringLiteral("/r/b-x-2"), QStringLiteral("/r/b-x-3")}},
        {"an absent placeholder ignored, chosen or not", QStringLiteral("/r/<2>.JVQ"),
         {{1, {}}, {2, {QStringLiteral("5")}}, {3, {QStringLiteral("9")}}}, {QStringLiteral("/r/5.JVQ")}},
        {"a repeated placeholder replaced twice", QStringLiteral("/r/<1>/<1>.JVQ"), {{1, {QStringLiteral("2026")}}},
         {QStringLiteral("/r/2026/2026.JVQ")}},
        {"a present placeholder without a value: no path", QStringLiteral("/r/<1>/<2>.JVQ"),
         {{1, {QStringLiteral("2026")}}, {2, {}}}, {}},
        {"no placeholder: one file", QStringLiteral("/r/总表.JVQ"), yearAndMonths, {QStringLiteral("/r/总表.JVQ")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExpandPaths(c.format, c.keys), c.paths) << c.what;
}

// The key that leaves no path is the one opening by group names.
TEST(ReportGroupPaths, TheFirstKeyOfThePathWithoutAValueIsNamed)
{
    // The answer counts from 0 and -1 means that a path can be made. With key 2 empty the result
    // is therefore 1, and with both keys empty it is 0, the earlier one.
    const QString format = QStringLiteral("/r/<1>/<2>.JVQ");
    const QStringList year{QStringLiteral("2026")};
    EXPECT_EQ(KeyWithoutChoice(format, {{1, year}, {2, {QStringLiteral("1")}}}), -1);
    EXPECT_EQ(KeyWithoutChoice(format, {{1, year}, {2, {}}}), 1);
    EXPECT_EQ(KeyWithoutChoice(format, {{1, {}}, {2, {}}}), 0);
    EXPECT_EQ(KeyWithoutChoice(QStringLiteral("/r/<2>.JVQ"), {{1, {}}, {2, year}}), -1); // not in the path
    EXPECT_EQ(NoChoiceMessage(QStringLiteral("年度")), QStringLiteral("没有选择“年度”！"));
}

TEST(ReportGroupPaths, BackslashesSeparateAndOnlyAbsolutePathsNameAFile)
{
    EXPECT_EQ(FilePathOf(QStringLiteral("/home/u\\bb\\2026\\1.JVQ")), QStringLiteral("/home/u/bb/2026/1.JVQ"));
    // A drive letter does not make a path absolute on the platform these tests run on: without a
    // leading slash the result is empty, the same as for a plain relative path.
    EXPECT_EQ(FilePathOf(QStringLiteral("D:\\bb\\2026\\1.JVQ")), QString());
    EXPECT_EQ(FilePathOf(QStringLiteral("bb/1.JVQ")), QString());
    EXPECT_TRUE(InvalidPathMessage(QStringLiteral("D:\\bb")).endsWith(QStringLiteral("\n\n该文件名无效!")));
}

// Adds the group tables and a linked set of rows to the year file of the base class. FMT1 holds
// the formats by N1, FMT2 their keys by N1 and N2, FMT3 the values of a key by N1, N2 and N3. In
// SheetTab N1 is the group's own number and N2 the format it uses.
class ReportGroupStoreTest : public ReportDbTest
{
protected:
    void SetUp() override
    {
        // Has to come first: it creates the file and opens the connection that the lines below
        // write through.
        ReportDbTest::SetUp();
        for (const DaoTableDef& def : ReportTables::GroupTables())
            db.CreateTable(def);
        db.Execute(QStringLiteral("INSERT INTO FMT1 (N1, Na) VALUES (1, '年报表'), (2, '月报表')"));
        db.Execute(QStringLiteral("INSERT INTO FMT2 (N1, N2, Na) VALUES (1, 1, '年度'), (2, 1, '年度'), (2, 2, '月份')"));
        db.Execute(QStringLiteral("INSERT INTO FMT3 (N1, N2, N3, Na) VALUES (1, 1, 1, '2026'), (2, 1, 1, '2026'), "
                                  "(2, 2, 1, '1'), (2, 2, 2, '2')"));
        // The numbers cross, group 1 using format 2 and group 2 using format 1, so code that took
        // N1 for N2 would change the wrong row and show up in the compared text.
        db.Execute(QStringLiteral("INSERT INTO SheetTab (N1, N2, Na, pth) VALUES (1, 2, '月报', '/bb/<1>/<2>.JVQ'), "
                                  "(2, 1, '年报', '/bb/<1>.JVQ')"));
    }
    // Gives a table as text, cells parted by commas and each row ended by a semicolon, sorted by
    // the first two columns. Cells are trimmed, so blanks around a stored value do not affect a
    // comparison; an empty table gives an empty string.
    QString Rows(const char* table)
    {
        QString out;
        CDaoStatement st(&db, QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(QLatin1String(table)));
        while (st.Step()) {
            QStringList cells;
            for (int i = 0; i < st.ColumnCount(); ++i)
                cells << st.ColumnText(i).trimmed();
            out += cells.join(u',') + u';';
        }
        return out;
    }
    // Taken before a write that must not go through and compared after it, this catches a change
    // that reached just some of the linked tables.
    QString FourTables() { return Rows("FMT1") + '|' + Rows("FMT2") + '|' + Rows("FMT3") + '|' + Rows("SheetTab"); }

    LogLines log;
};

TEST_F(ReportGroupStoreTest, GroupsAreAddedChangedAndDeletedWithTheirLogLines)
{
    // The arguments after the database are the add flag, the number of the group to change, and
    // the new contents. Group 0 is added like any other number; the next call turns group 2 into
    // group 7 and moves it to format 2.
    EXPECT_EQ(SaveGroup(&db, true, 0, {0, 1, QStringLiteral("零号"), QStringLiteral("/z.JVQ"), {}}), SaveResult::Saved);
    EXPECT_EQ(SaveGroup(&db, false, 2, {7, 2, QStringLiteral("年报二"), QStringLiteral("/y.JVQ"), {}}), SaveResult::Saved);
    // A taken number is rolled back, adding or changing.
    const QString before = FourTables();
    // Number 1 is in the fixture and 0 was added above, so the add and the change of 7 to 0 both
    // meet a taken number.
    EXPECT_EQ(SaveGroup(&db, true, 0, {1, 1, QStringLiteral("重"), QStringLiteral("/q"), {}}), SaveResult::Duplicate);
    EXPECT_EQ(SaveGroup(&db, false, 7, {0, 1, QStringLiteral("重"), QStringLiteral("/q"), {}}), SaveResult::Duplicate);
    EXPECT_EQ(FourTables(), before);
    DeleteGroup(&db, 0);
    EXPECT_EQ(Rows("SheetTab"), QStringLiteral("1,2,月报,/bb/<1>/<2>.JVQ;7,2,年报二,/y.JVQ;"));
    // Three lines for five calls: the two refused saves log nothing. The line of a change gives
    // the old number, then the new one.
    EXPECT_EQ(log.lines, (QStringList{QStringLiteral("301:增加报表组定义：(0)零号"),
                                      QStringLiteral("301:增加报表组定义(2)为：(7)年报二"),
                                      QStringLiteral("301:删除报表组定义：(0)")}));
}

// With true, ReadGroups leaves out a group whose format number is not in FMT1; with false it
// returns that group too. Group 3 points at format 9, which does not exist.
TEST_F(ReportGroupStoreTest, AGroupWithoutItsFormatIsNotListed)
{
    db.Execute(QStringLiteral("INSERT INTO SheetTab (N1, N2, Na, pth) VALUES (3, 9, '孤', '/x')"));
    QStringList listed, all;
    for (const Group& g : ReadGroups(&db, true))
        listed << g.sNa + u'/' + g.sFormatName;
    for (const Group& g : ReadGroups(&db, false))
        all << g.sNa;
    EXPECT_EQ(listed, (QStringList{QStringLiteral("月报/月报表"), QStringLiteral("年报/年报表")}));
    EXPECT_EQ(all, (QStringList{QStringLiteral("月报"), QStringLiteral("年报"), QStringLiteral("孤")}));
    // Key 1 of format 2 has the single value 2026, so the longest is 4 characters. Key 9 has no
    // values, and then the answer is 6.
    EXPECT_EQ(LongestValue(&db, 2, 1), 4);
    EXPECT_EQ(LongestValue(&db, 2, 9), 6);
}

TEST_F(ReportGroupStoreTest, RenumberingAFormatMovesItsKeysValuesAndGroups)
{
    // After the kind and the add flag come the old format, key and value numbers, then the new
    // number and name; -1 fills a level that does not apply. Format 2 becomes 5, which changes N1
    // in the three FMT tables but N2 in SheetTab, where group 1 keeps its own number.
    EXPECT_EQ(SaveItem(&db, Formats, false, 2, -1, -1, 5, QStringLiteral("月表")), SaveResult::Saved);
    EXPECT_EQ(Rows("FMT1"), QStringLiteral("1,年报表;5,月表;"));
    EXPECT_EQ(Rows("FMT2"), QStringLiteral("1,1,年度;5,1,年度;5,2,月份;"));
    EXPECT_EQ(Rows("FMT3"), QStringLiteral("1,1,1,2026;5,1,1,2026;5,2,1,1;5,2,2,2;"));
    EXPECT_EQ(Rows("SheetTab"), QStringLiteral("1,5,月报,/bb/<1>/<2>.JVQ;2,1,年报,/bb/<1>.JVQ;"));
    // Onto a format that exists: refused, nothing changed.
    const QString before = FourTables();
    EXPECT_EQ(SaveItem(&db, Formats, false, 5, -1, -1, 1, QStringLiteral("月表")), SaveResult::Duplicate);
    EXPECT_EQ(FourTables(), before);
    EXPECT_EQ(log.lines, QStringList{QStringLiteral("300:修改组格式(2)为：(5)月表")});
}

TEST_F(ReportGroupStoreTest, RenumberingAKeyMovesItsValuesAndRewritesThePathFormats)
{
    // A key's number also stands in the path formats of the groups using its format, so group 1
    // must now have placeholder 5 where it had 2, or its path would no longer take the month.
    // Group 2 uses format 1 and keeps its path.
    EXPECT_EQ(SaveItem(&db, Keys, false, 2, 2, -1, 5, QStringLiteral("月")), SaveResult::Saved);
    EXPECT_EQ(Rows("FMT2"), QStringLiteral("1,1,年度;2,1,年度;2,5,月;"));
    EXPECT_EQ(Rows("FMT3"), QStringLiteral("1,1,1,2026;2,1,1,2026;2,5,1,1;2,5,2,2;"));
    EXPECT_EQ(Rows("SheetTab"), QStringLiteral("1,2,月报,/bb/<1>/<5>.JVQ;2,1,年报,/bb/<1>.JVQ;"));
    EXPECT_EQ(SaveItem(&db, Keys, false, 2, 5, -1, 1, QStringLiteral("月")), SaveResult::Duplicate);
    EXPECT_EQ(SaveItem(&db, Values, false, 2, 5, 2, 1, QStringLiteral("二")), SaveResult::Duplicate);
    // For an addition the item's own old number is -1 and the parents are given: value 3 goes
    // under key 5, and key 0 goes into format 2.
    EXPECT_EQ(SaveItem(&db, Values, true, 2, 5, -1, 3, QStringLiteral("3")), SaveResult::Saved);
    EXPECT_EQ(SaveItem(&db, Keys, true, 2, -1, -1, 0, QStringLiteral("零")), SaveResult::Saved);
    EXPECT_EQ(log.lines, (QStringList{QStringLiteral("300:修改组格式(2)的关键字(2)为：(5)月"),
                                      QStringLiteral("300:增加组格式：(3)3"), QStringLiteral("300:增加组格式：(0)零")}));
}

TEST_F(ReportGroupStoreTest, AUsedFormatStaysAndAnUnusedOneGoesWithItsKeysAndValues)
{
    const QString before = FourTables();
    EXPECT_EQ(DeleteItem(&db, Formats, 1, -1, -1), DeleteResult::Referenced);
    EXPECT_EQ(FourTables(), before);
    db.Execute(QStringLiteral("DELETE FROM SheetTab WHERE N2 = 1"));
    EXPECT_EQ(DeleteItem(&db, Formats, 1, -1, -1), DeleteResult::Deleted);
    EXPECT_EQ(Rows("FMT1"), QStringLiteral("2,月报表;"));
    EXPECT_EQ(Rows("FMT2"), QStringLiteral("2,1,年度;2,2,月份;"));
    EXPECT_EQ(Rows("FMT3"), QStringLiteral("2,1,1,2026;2,2,1,1;2,2,2,2;"));
    // Group 1 still uses format 2, yet a key and a value of it can go; here the reference check
    // held back just the format itself. Key 2 takes its two values along, and deleting value 1 of
    // key 1 removes the last row, which leaves FMT3 empty.
    EXPECT_EQ(DeleteItem(&db, Keys, 2, 2, -1), DeleteResult::Deleted);
    EXPECT_EQ(DeleteItem(&db, Values, 2, 1, 1), DeleteResult::Deleted);
    EXPECT_EQ(Rows("FMT3"), QString());
    EXPECT_EQ(log.lines, (QStringList{QStringLiteral("300:删除组格式：(1)"), QStringLiteral("300:删除组格式：(2)的关键字(2)"),
                                      QStringLiteral("300:删除组格式：(2)的关键字(1)的值(1)")}));
}

TEST_F(ReportGroupStoreTest, AFailureInACascadeLeavesTheFourTablesAsTheyWere)
{
    // No group uses format 8, so its delete passes the reference check and gets as far as the FMT3
    // row, where the trigger fires.
    db.Execute(QStringLiteral("INSERT INTO FMT1 (N1, Na) VALUES (8, '未用')"));
    db.Execute(QStringLiteral("INSERT INTO FMT2 (N1, N2, Na) VALUES (8, 1, 'k')"));
    db.Execute(QStringLiteral("INSERT INTO FMT3 (N1, N2, N3, Na) VALUES (8, 1, 1, 'v')"));
    struct Case
    {
        const char* trigger;
        std::function<void()> write;
    } cases[] = {
        {"BEFORE UPDATE ON SheetTab", [&] { SaveItem(&db, Formats, false, 2, -1, -1, 5, QStringLiteral("x")); }},
        {"BEFORE UPDATE ON SheetTab", [&] { SaveItem(&db, Keys, false, 2, 2, -1, 5, QStringLiteral("x")); }},
        {"BEFORE DELETE ON FMT3", [&] { DeleteItem(&db, Keys, 2, 2, -1); }},
        {"BEFORE DELETE ON FMT3", [&] { DeleteItem(&db, Formats, 8, -1, -1); }},
    };
    for (const Case& c : cases) {
        // In SQLite RAISE(ABORT) undoes just the statement that met the trigger. Rows changed by
        // earlier statements of the cascade go back only if the whole transaction is rolled back,
        // which the comparison below shows.
        db.Execute(QStringLiteral("CREATE TRIGGER fail %1 BEGIN SELECT RAISE(ABORT, 'injected'); END")
                       .arg(QLatin1String(c.trigger)));
        const QString before = FourTables();
        EXPECT_THROW(c.write(), CDaoException) << c.trigger;
        EXPECT_EQ(FourTables(), before) << c.trigger;
        // The next round creates a trigger of the same name, so this one has to go first.
        db.Execute(QStringLiteral("DROP TRIGGER fail"));
    }
    EXPECT_TRUE(log.lines.isEmpty());
}

// A second connection to the same file plays the other program, and nothing tells db about the row
// it adds. The delete must therefore look for groups in the file at that moment, not in a list
// read earlier.
TEST_F(ReportGroupStoreTest, AnotherProgramsGroupIsSeenInsideTheDeleteOfItsFormat)
{
    db.Execute(QStringLiteral("INSERT INTO FMT1 (N1, Na) VALUES (9, '新')"));
    CDaoDatabase other;
    other.Open(path);
    other.Execute(QStringLiteral("INSERT INTO SheetTab (N1, N2, Na, pth) VALUES (9, 9, '别人的', '/o')"));
    EXPECT_EQ(DeleteItem(&db, Formats, 9, -1, -1), DeleteResult::Referenced);
    EXPECT_EQ(DaoSelectLong(&db, QStringLiteral("SELECT count(*) FROM FMT1 WHERE N1 = 9")), 1);
}

} // namespace

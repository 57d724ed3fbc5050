/*
 * Checks that a task filter turns its choices of date, machine, operator and operation into the
 * right list of tasks. A test builds a filter from a date text, changes it through the Choose
 * calls and compares the task numbers that LoadTasks finds in the fixture's log. Choices add up
 * within one filter, so each expected list depends on all the calls before it. Deletion needs no
 * filter object and is checked by reading the log tables directly.
 */
#include "admin/log_task_filter.h"
#include "log_fixture.h"

namespace {

// Keeps the order of the rows, so a comparison with its result also checks how the tasks are
// sorted.
QList<int> Numbers(const QList<LogTaskRow>& rows)
{
    QList<int> out;
    for (const LogTaskRow& r : rows)
        out.append(r.nTask);
    return out;
}

using LogTaskFilterTest = LogFixture;

} // namespace

TEST_F(LogTaskFilterTest, ModuleComesFromTheOperationFilter)
{
    // The two blanks stand where the day would be, so the whole month is meant. Without an
    // operation the module is 0; with 301 it is 301 / 100 = 3.
    EXPECT_EQ(CLogTaskFilter(QStringLiteral("202602  "), {}, {}, {}).m_sModule, QStringLiteral("0"));
    EXPECT_EQ(CLogTaskFilter(QStringLiteral("202602  "), {}, {}, QStringLiteral("301 报表删除")).m_sModule,
              QStringLiteral("3"));
}

TEST_F(LogTaskFilterTest, DayPastTheMonthEndIsDroppedAndTheWholeMonthListed)
{
    CLogTaskFilter f(QStringLiteral("20260130"), {}, {}, {});
    // January has 31 days, and the empty entry for the whole month comes first: 32.
    EXPECT_EQ(f.DayList().size(), 32);
    ASSERT_TRUE(f.ChooseMonth(QStringLiteral("02")));
    const QStringList days = f.DayList();
    // February 2026 has 28 days, and with the empty entry that makes 29. Day 30 is not among them,
    // so the date shrinks from eight digits to six.
    EXPECT_EQ(days.size(), 29);
    EXPECT_EQ(days.first(), QString());
    EXPECT_EQ(days.last(), QStringLiteral("28"));
    EXPECT_EQ(f.m_sDate, QStringLiteral("202602"));
    EXPECT_EQ(f.Day(), QString());
    // Module 0 without an operation: tasks with lines of codes 0 to 99.
    EXPECT_EQ(Numbers(f.LoadTasks(Log())), (QList<int>{1, 5}));

    // A leap year keeps the 29th.
    CLogTaskFilter leap(QStringLiteral("20240229"), {}, {}, {});
    // 29 days and the empty entry.
    EXPECT_EQ(leap.DayList().size(), 30);
    EXPECT_EQ(leap.Day(), QStringLiteral("29"));
}

TEST_F(LogTaskFilterTest, StartRowsShowTheDottedStartTime)
{
    CLogTaskFilter f(QStringLiteral("20260210"), {}, {}, {});
    const QList<LogTaskRow> rows = f.LoadTasks(Log());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].nTask, 1);
    EXPECT_EQ(rows[0].sStart, QStringLiteral("2026.02.10 08:00:00"));
    EXPECT_EQ(rows[0].sComputer, QStringLiteral("PC-A"));
    EXPECT_EQ(rows[0].sUser, QStringLiteral("user1"));
}

TEST_F(LogTaskFilterTest, OperationAndOperatorNarrowAndModuleChangeEmptiesOperation)
{
    CLogTaskFilter f(QStringLiteral("202602  "), {}, {}, {});
    QStringList modules = CLogTaskFilter::ModuleList(app);
    EXPECT_EQ(modules, (QStringList{QStringLiteral("0 公共事务"), QStringLiteral("3 报表")}));

    ASSERT_TRUE(f.ChooseModule(QStringLiteral("3 报表")));
    EXPECT_EQ(f.OperationList(app),
              (QStringList{QString(), QStringLiteral("300 报表保存"), QStringLiteral("301 报表删除")}));
    // A module without an operation takes its whole hundred of codes: task 1 matches by 301, tasks
    // 2 and 3 by 300.
    EXPECT_EQ(Numbers(f.LoadTasks(Log())), (QList<int>{1, 2, 3}));

    ASSERT_TRUE(f.ChooseOperation(QStringLiteral("300 报表保存")));
    // Task 1 drops out because its only line of module 3 is 301.
    EXPECT_EQ(Numbers(f.LoadTasks(Log())), (QList<int>{2, 3}));
    ASSERT_TRUE(f.ChooseOperator(kClerk));
    EXPECT_EQ(Numbers(f.LoadTasks(Log())), (QList<int>{2}));
    // The operator has to be cleared before going on: 张三 has no line of module 0, so the list
    // expected below would be empty.
    ASSERT_TRUE(f.ChooseOperator(QString()));

    // Back to module 0: the operation of module 3 is emptied.
    ASSERT_TRUE(f.ChooseModule(QStringLiteral("0 公共事务")));
    const QStringList ops = f.OperationList(app);
    EXPECT_EQ(f.m_sOperation, QString());
    EXPECT_EQ(ops.first(), QString());
    EXPECT_GT(ops.size(), 1);
    EXPECT_EQ(Numbers(f.LoadTasks(Log())), (QList<int>{1, 5}));

    // A module no descriptor has: no operations.
    ASSERT_TRUE(f.ChooseModule(QStringLiteral("9")));
    EXPECT_EQ(f.OperationList(app), QStringList{QString()});
}

TEST_F(LogTaskFilterTest, OnlyLineConditionsRunTheLineQueryAgain)
{
    CLogTaskFilter f(QStringLiteral("202602  "), {}, {}, QStringLiteral("300 报表保存"));
    EXPECT_EQ(Numbers(f.LoadTasks(Log())), (QList<int>{2, 3}));
    EXPECT_EQ(f.m_nLineQueries, 1);

    // Machine and date reuse the kept set.
    ASSERT_TRUE(f.ChooseComputer(QStringLiteral("PC-A")));
    Line(1, kAdmin, QStringLiteral("20260210093000"), 300, QStringLiteral("late"));
    EXPECT_EQ(Numbers(f.LoadTasks(Log())), (QList<int>{3}));
    ASSERT_TRUE(f.ChooseDay(QStringLiteral("11")));
    EXPECT_EQ(Numbers(f.LoadTasks(Log())), (QList<int>{3}));
    EXPECT_EQ(f.m_nLineQueries, 1);

    // The same choice again changes nothing.
    EXPECT_FALSE(f.ChooseComputer(QStringLiteral("PC-A")));
    EXPECT_FALSE(f.ChooseOperation(QStringLiteral("300 报表保存")));

    ASSERT_TRUE(f.ChooseDay(QString()));
    ASSERT_TRUE(f.ChooseOperator(kAdmin));
    // The operator is a condition on lines, so the query runs again and now sees the late line of
    // task 1. PC-A is still chosen from before.
    EXPECT_EQ(Numbers(f.LoadTasks(Log())), (QList<int>{1, 3}));
    EXPECT_EQ(f.m_nLineQueries, 2);
}

TEST_F(LogTaskFilterTest, DeletingKeepsTheCurrentTaskAndLogsOneLine)
{
    const LogTaskDeletion d = CLogTaskFilter::DeleteTasks({2, 5, 3}, 5, Log());
    EXPECT_TRUE(d.keptCurrent);
    // The current task is passed over without stopping the others, and the rest keep the order in
    // which they were asked for.
    EXPECT_EQ(d.deleted, (QList<int>{2, 3}));
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM KvTask WHERE nTask IN (2, 3)")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM KvLog WHERE nTask IN (2, 3)")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM KvTask WHERE nTask = 5")), 1);
    QList<CKvLogLine> lines;
    CKvLog::LoadLines(5, lines, Log());
    // The opening line of task 5 and the one line, code 11, that records the deletion of both
    // tasks.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1].nTaskID, 11);
    // Each number is followed by a blank, so the note ends in one.
    EXPECT_EQ(d.note, QStringLiteral("清除任务：2 3 "));
    EXPECT_EQ(lines[1].sNote, QStringLiteral("清除任务：2 3"));   // read back right-trimmed

    // Only the current task: nothing deleted, nothing logged.
    const LogTaskDeletion none = CLogTaskFilter::DeleteTasks({5}, 5, Log());
    EXPECT_TRUE(none.deleted.isEmpty());
    // Still the two lines from before: a call that deletes nothing adds no line.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM KvLog WHERE nTask = 5")), 2);
}

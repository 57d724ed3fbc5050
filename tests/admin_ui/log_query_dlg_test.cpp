/*
 * Tests the dialog that picks a task from the operation log, on the tasks of the fixture log. Its
 * combos narrow the list by date, module, operation and computer; CheckInput or Enter then accepts
 * a single selected task, which ChosenTask returns. The dialogs are shown without exec, so the
 * tests act on them directly and can read result() afterwards.
 */
#include "admin_ui/log_query_dlg.h"
#include "admin_ui/log_task_list.h"

#include "../admin/log_fixture.h"

#include "core/session/command_ids.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTreeView>

namespace {

class LogQueryDlgTest : public LogFixture
{
protected:
    // Gives the task numbers in list order, so comparisons check the order as well.
    QList<int> Rows(const CLogQueryDlg& dlg) const
    {
        QList<int> out;
        for (int row = 0; row < dlg.TaskList()->ItemCount(); ++row)
            out.append(dlg.TaskList()->TaskAt(row));
        return out;
    }
    // setCurrentIndex doesn't emit activated, which Qt sends for choices made by the user, so it
    // is sent by hand once the new index is set. An empty text takes entry 0, which the first test
    // uses to lift the computer filter.
    static void Choose(QComboBox* box, const QString& text)
    {
        const int i = text.isEmpty() ? 0 : box->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        box->setCurrentIndex(i);
        box->activated(i);
    }
    static void Select(CLogQueryDlg& dlg, const QList<int>& tasks)
    {
        dlg.TaskList()->ClearSelection();
        for (int row = 0; row < dlg.TaskList()->ItemCount(); ++row)
            if (tasks.contains(dlg.TaskList()->TaskAt(row)))
                dlg.TaskList()->SelectRow(row);
    }
    static void Press(CLogQueryDlg& dlg, int key)
    {
        // sendEvent delivers at once and doesn't take ownership, so the event can live on the
        // stack.
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(dlg.TaskList()->DetailsView(), &e);
    }
};

} // namespace

TEST_F(LogQueryDlgTest, OpensOnTheFiltersAndNarrowsByChoices)
{
    CKvLog task;
    task.nTask = 1;
    CLogQueryDlg dlg(task, QStringLiteral("20260130"), {}, {}, {});
    dlg.show();
    EXPECT_EQ(Rows(dlg), QList<int>{});
    EXPECT_EQ(dlg.Combo(1070)->currentText(), QStringLiteral("0 公共事务"));
    EXPECT_EQ(dlg.Combo(1066)->currentText(), QStringLiteral("30"));

    // February has no 30th: the day goes and the whole month is listed.
    Choose(dlg.Combo(1001), QStringLiteral("02"));
    EXPECT_EQ(dlg.Combo(1066)->currentText(), QString());
    // The 28 days of February 2026 and a blank entry.
    EXPECT_EQ(dlg.Combo(1066)->count(), 29);
    EXPECT_EQ(Rows(dlg), (QList<int>{1, 5}));

    Choose(dlg.Combo(1070), QStringLiteral("3 报表"));
    EXPECT_EQ(Rows(dlg), (QList<int>{1, 2, 3}));
    Choose(dlg.Combo(1069), QStringLiteral("300 报表保存"));
    EXPECT_EQ(Rows(dlg), (QList<int>{2, 3}));
    Choose(dlg.Combo(1067), QStringLiteral("PC-B"));
    EXPECT_EQ(Rows(dlg), (QList<int>{2}));

    // Nothing or two rows selected: 打开 keeps the dialog open.
    Select(dlg, {});
    EXPECT_FALSE(dlg.CheckInput());
    // Lifting the computer filter brings task 3 back, which the next selection needs.
    Choose(dlg.Combo(1067), QString());
    Select(dlg, {2, 3});
    EXPECT_FALSE(dlg.CheckInput());
    Select(dlg, {3});
    EXPECT_TRUE(dlg.CheckInput());
    EXPECT_EQ(dlg.ChosenTask(), 3);
    // The date is cut to 202602 because no day is chosen.
    EXPECT_EQ(dlg.Filters(), (QStringList{QStringLiteral("202602"), QString(), QString(),
                                          QStringLiteral("300 报表保存")}));
}

TEST_F(LogQueryDlgTest, DeletingKeepsTheCurrentTask)
{
    CLogQueryDlg dlg(CKvLog(), QStringLiteral("202602  "), {}, {}, {});
    dlg.show();
    Choose(dlg.Combo(1070), QStringLiteral("3 报表"));
    Choose(dlg.Combo(1070), QStringLiteral("0 公共事务"));
    EXPECT_EQ(Rows(dlg), (QList<int>{1, 5}));
    // Task 5 is the current one: it is refused with the message and stays listed and selected,
    // while task 1 is deleted and noted in the log.
    Select(dlg, {1, 5});
    dlg.DeleteSelected();
    EXPECT_EQ(sink.Texts(), QStringList{QStringLiteral("不能删除当前任务！")});
    EXPECT_EQ(Rows(dlg), (QList<int>{5}));
    EXPECT_EQ(dlg.TaskList()->SelectedTasks(), QList<int>{5});
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM KvLog WHERE nTaskID = 11 AND sNote LIKE '清除任务：1%'")), 1);
}

TEST_F(LogQueryDlgTest, TaskListOpensOneTaskAndDeletesByKey)
{
    CLogQueryDlg dlg(CKvLog(), QStringLiteral("202602  "), {}, {}, {});
    dlg.show();
    Choose(dlg.Combo(1070), QStringLiteral("3 报表"));
    EXPECT_EQ(Rows(dlg), (QList<int>{1, 2, 3}));

    // The menu offers no adding, changing or clipboard.
    QList<int> commands;
    // Each command's action carries its id as data, so the menu is checked by id and not by
    // caption.
    for (QAction* a : dlg.TaskList()->PrepareContextMenu()->actions())
        commands.append(a->data().toInt());
    for (int c : {CommandId::New, CommandId::Modify, CommandId::EditCut, CommandId::EditCopy, CommandId::EditPaste})
        EXPECT_FALSE(commands.contains(c)) << c;
    EXPECT_TRUE(commands.contains(CommandId::Open));
    EXPECT_TRUE(commands.contains(CommandId::Delete));

    // Delete removes the selected task from the list and the log.
    Select(dlg, {2});
    Press(dlg, Qt::Key_Delete);
    EXPECT_EQ(Rows(dlg), (QList<int>{1, 3}));
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM KvTask WHERE nTask = 2")), 0);

    // Enter opens only a single task.
    Select(dlg, {1, 3});
    // Tried before the single task, as accepting would change the result; 0 is QDialog::Rejected,
    // which is also the value before any decision.
    Press(dlg, Qt::Key_Return);
    EXPECT_EQ(dlg.result(), 0);
    EXPECT_FALSE(dlg.TaskList()->IsCommandEnabled(CommandId::Open));
    Select(dlg, {3});
    EXPECT_TRUE(dlg.TaskList()->IsCommandEnabled(CommandId::Open));
    Press(dlg, Qt::Key_Return);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.ChosenTask(), 3);
}

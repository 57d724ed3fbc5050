#include "admin_ui/log_query_dlg.h"

#include "../admin/log_fixture.h"

#include <QComboBox>
#include <QTreeWidget>

namespace {

class LogQueryDlgTest : public LogFixture
{
protected:
    QList<int> Rows(const CLogQueryDlg& dlg) const
    {
        QList<int> out;
        for (int i = 0; i < dlg.TaskList()->topLevelItemCount(); ++i)
            out.append(dlg.TaskList()->topLevelItem(i)->text(0).toInt());
        return out;
    }
    static void Choose(QComboBox* box, const QString& text)
    {
        const int i = text.isEmpty() ? 0 : box->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        box->setCurrentIndex(i);
        box->activated(i);
    }
    static void Select(CLogQueryDlg& dlg, const QList<int>& tasks)
    {
        dlg.TaskList()->clearSelection();
        for (int i = 0; i < dlg.TaskList()->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = dlg.TaskList()->topLevelItem(i);
            item->setSelected(tasks.contains(item->text(0).toInt()));
        }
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
    Choose(dlg.Combo(1067), QString());
    Select(dlg, {2, 3});
    EXPECT_FALSE(dlg.CheckInput());
    Select(dlg, {3});
    EXPECT_TRUE(dlg.CheckInput());
    EXPECT_EQ(dlg.ChosenTask(), 3);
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
    Select(dlg, {1, 5});
    dlg.DeleteSelected();
    EXPECT_EQ(sink.Texts(), QStringList{QStringLiteral("不能删除当前任务！")});
    EXPECT_EQ(Rows(dlg), (QList<int>{5}));
    EXPECT_TRUE(dlg.TaskList()->topLevelItem(0)->isSelected());
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM KvLog WHERE nTaskID = 11 AND sNote LIKE '清除任务：1%'")), 1);
}

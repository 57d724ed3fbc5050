/*
 * Tests the dialog that edits the business month calendar, whose entries are yyyymmdd dates in
 * SysCsTab under CS 4. Drive opens it from the menu, runs a step inside it and closes it;
 * ChangeDay performs one edit through the list, the date field and the confirm button. The checks
 * compare three places: the list in the dialog, the stored row and the messages collected by sink.
 */
#include "admin_frame_fixture.h"
#include "admin_ui/business_month_dlg.h"
#include "admin_ui/business_month_list.h"
#include "core/session/command_ids.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

class BusinessMonthDlgTest : public AdminFrameTest
{
protected:
    // Entries count from 1 and list rows from 0, so list row 2 is entry 3.
    QString Stored(int entry)
    {
        return DaoSelectString(Db(), QStringLiteral("SELECT CSVAL FROM SysCsTab WHERE CS = 4 AND CSN = ?"), {entry});
    }
    // Opens the dialog from the menu and runs the step in it; the dialog is
    // closed afterwards.
    void Drive(const std::function<void(CBusinessMonthDlg*)>& step)
    {
        // Choose tells only that the item was enabled; this flag proves that the dialog came up
        // and the step ran.
        bool driven = false;
        WhenModal<CBusinessMonthDlg>([&](CBusinessMonthDlg* dlg) {
            driven = true;
            step(dlg);
            // A failed ASSERT in the step returns from the step only, so the dialog is still
            // closed and Choose can return.
            dlg->reject();
        });
        ASSERT_TRUE(Choose(CommandId::BusinessMonth));
        EXPECT_TRUE(driven);
    }
    // Modify on the row, the day typed over, then 确认.
    static void ChangeDay(CBusinessMonthDlg* dlg, int row, const QString& day)
    {
        dlg->List()->SelectRow(row);
        dlg->List()->RunCommand(CommandId::Modify);
        QLineEdit* edit = dlg->DateEdit();
        EXPECT_TRUE(edit->isEnabled());
        // Modify selects the day, the last two characters of yyyymmdd, so typing replaces just
        // that part: 20050301 with 05 typed becomes 20050305.
        EXPECT_EQ(edit->selectedText(), edit->text().mid(6, 2));
        UiTest::Type(edit, day);
        EXPECT_TRUE(dlg->ConfirmButton()->isEnabled());
        dlg->ConfirmButton()->click();
    }
};

} // namespace

TEST_F(BusinessMonthDlgTest, OpensForTheAdministratorOnly)
{
    Login(QStringLiteral("102"));
    EXPECT_FALSE(Choose(CommandId::BusinessMonth));
    Login(QStringLiteral("101"));
    Drive([](CBusinessMonthDlg* dlg) { EXPECT_EQ(dlg->windowTitle(), QStringLiteral("设置业务月")); });
}

TEST_F(BusinessMonthDlgTest, AnEntryIsChangedThroughModifyAndConfirm)
{
    Drive([this](CBusinessMonthDlg* dlg) {
        CBusinessMonthList* list = dlg->List();
        ASSERT_EQ(list->ItemCount(), 13);
        EXPECT_EQ(list->GetFirstSelected(), 0);
        EXPECT_EQ(dlg->NameLabel()->text(), QStringLiteral("一月起始日"));
        EXPECT_FALSE(dlg->DateEdit()->isEnabled());
        EXPECT_FALSE(dlg->ConfirmButton()->isEnabled());
        // Only modify is offered; with no row it is off.
        QMenu* menu = list->PrepareContextMenu();
        QList<int> ids;
        for (QAction* a : menu->actions())
            ids << a->data().toInt();
        for (int gone : {CommandId::Open, CommandId::New, CommandId::Delete, CommandId::EditCopy, CommandId::EditCut,
                         CommandId::EditPaste})
            EXPECT_FALSE(ids.contains(gone)) << gone;
        EXPECT_TRUE(ids.contains(CommandId::Modify));

        ChangeDay(dlg, 2, QStringLiteral("05"));
        EXPECT_EQ(sink.Texts(), QStringList());
        EXPECT_EQ(list->ItemText(2, 1), QStringLiteral("20050305"));
        EXPECT_EQ(Stored(3), QStringLiteral("20050305"));
        EXPECT_FALSE(dlg->DateEdit()->isEnabled());

        // A refused date keeps the edit open and the calendar as it was.
        ChangeDay(dlg, 1, QStringLiteral("30"));
        // 20050230 is refused because February 2005 has 28 days; row 1 keeps 20050201.
        EXPECT_EQ(sink.Last(), QStringLiteral("设置无效\n2005年2月份的有效时期范围是1日～28日"));
        EXPECT_TRUE(dlg->DateEdit()->isEnabled());
        EXPECT_EQ(list->ItemText(1, 1), QStringLiteral("20050201"));
        // Choosing another entry ends the change; Enter never closes the dialog.
        list->SelectRow(4);
        // The refused text is dropped with the edit, and the field shows the newly chosen row.
        EXPECT_FALSE(dlg->DateEdit()->isEnabled());
        EXPECT_EQ(dlg->DateEdit()->text(), QStringLiteral("20050501"));
        UiTest::Key(list->CurrentView(), Qt::Key_Return);
        UiTest::Key(dlg, Qt::Key_Return);
        EXPECT_TRUE(dlg->isVisible());
    });
}

TEST_F(BusinessMonthDlgTest, ADamagedCalendarIsRestoredOnRequestAndAnEmptyOneSilently)
{
    // Entries 1 to 5 remain. Answering no leaves them so, which is why the second opening asks
    // again.
    Db()->Execute(QStringLiteral("DELETE FROM SysCsTab WHERE CS = 4 AND CSN > 5"));
    const QString question = QStringLiteral("警告：\n\n\t月份参数已被破坏，是否恢复默认值?");
    sink.QueueAnswer(MsgAnswer::No);
    Drive([](CBusinessMonthDlg* dlg) { EXPECT_EQ(dlg->List()->ItemCount(), 5); });
    EXPECT_EQ(sink.Texts(), QStringList{question});
    sink.QueueAnswer(MsgAnswer::Yes);
    Drive([](CBusinessMonthDlg* dlg) { EXPECT_EQ(dlg->List()->ItemCount(), 13); });
    EXPECT_EQ(Stored(13), QStringLiteral("20051231"));

    sink.Clear();
    // An empty calendar isn't treated as a damaged one: the 13 default entries come back without a
    // question.
    Db()->Execute(QStringLiteral("DELETE FROM SysCsTab WHERE CS = 4"));
    Drive([](CBusinessMonthDlg* dlg) { EXPECT_EQ(dlg->List()->ItemCount(), 13); });
    EXPECT_TRUE(sink.Texts().isEmpty());
}

TEST_F(BusinessMonthDlgTest, AFailedChangeLeavesTheCalendarAsItWas)
{
    // The trigger makes SQLite abort each update of the table, so a valid day passes the date
    // check and fails at the write.
    Db()->Execute(
        QStringLiteral("CREATE TRIGGER t_fail BEFORE UPDATE ON SysCsTab BEGIN SELECT RAISE(ABORT, 'disk'); END"));
    Drive([this](CBusinessMonthDlg* dlg) {
        ChangeDay(dlg, 2, QStringLiteral("05"));
        // Guards last(), which must not be called on an empty list.
        ASSERT_FALSE(sink.Messages().isEmpty());
        EXPECT_EQ(sink.Messages().last().icon, MsgIcon::Error);
        EXPECT_EQ(dlg->List()->ItemText(2, 1), QStringLiteral("20050301"));
    });
    EXPECT_EQ(Stored(3), QStringLiteral("20050301"));
}

// The group dialogs as the tree's commands open them: 841 to open by group,
// 842 and 843 for the groups, 844 and 845 for their formats.
#include "core/db/dao_statement.h"
#include "core/db/kv_dbset.h"
#include "core/session/command_ids.h"
#include "fake_report_ui.h"
#include "qstring_printer.h"
#include "report/engine_ui/bb_group_dlg.h"
#include "report/engine_ui/bb_group_format_dlg.h"
#include "report/engine_ui/bb_group_open_dlg.h"
#include "report/engine_ui/kvar_tree.h"
#include "report_ui_fixture.h"
#include "screen_shot.h"
#include "ui/edit/mask_edit.h"
#include "ui/frame/main_window_ref.h"
#include "when_modal.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QScreen>

namespace {

// Runs the group commands on a filled tree with the fixture's recording sink and window maker, so
// a test can check the messages, the stored rows and the documents shown. Dialogs are driven by
// handlers registered before the command that opens them, because the command returns only after
// its dialog has closed.
class ReportGroupDlgTest : public ReportUiTest
{
protected:
    void SetUp() override
    {
        // The base goes first: it creates the reports object the tree is built on and logs in to
        // the year file that Fill needs.
        ReportUiTest::SetUp();
        tree = std::make_unique<CKvarTree>(reports);
        tree->Fill();
        groupsRoot = dir.file(QStringLiteral("bb"));
    }
    void TearDown() override
    {
        // The tree holds on to the reports object, so it goes before the base starts taking the
        // application down.
        tree.reset();
        ReportUiTest::TearDown();
    }
    // Writes the row straight into SheetTab, past the checks of the edit dialog, so any number,
    // format and path can be set up.
    void AddGroup(int nNo, int format, const QString& name, const QString& path)
    {
        Db()->Execute(QStringLiteral("INSERT INTO SheetTab (N1, N2, Na, pth) VALUES (?, ?, ?, ?)"),
                      {nNo, format, name, path});
    }
    // One string per stored group, "number:format:name:path" in number order, so that a whole
    // table compares in one expectation.
    QStringList Groups()
    {
        QStringList out;
        CDaoStatement st(Db(), QStringLiteral("SELECT N1, N2, trim(Na), trim(pth) FROM SheetTab ORDER BY N1"));
        // Name and path go into one two-argument arg() call, so a "%4" inside a name would not be
        // taken for a placeholder.
        while (st.Step())
            out << QStringLiteral("%1:%2:%3:%4").arg(st.ColumnInt(0)).arg(st.ColumnInt(1)).arg(st.ColumnText(2),
                                                                                               st.ColumnText(3));
        return out;
    }
    // Replaces the whole text; an empty string leaves the field empty.
    static void Type(CMaskEdit* edit, const QString& text)
    {
        edit->clear();
        edit->insert(text);
    }

    std::unique_ptr<CKvarTree> tree;
    QString groupsRoot;
    CFakeReportUi ui;
};

TEST_F(ReportGroupDlgTest, OpenByGroupOpensTheChosenMonthsInOrder)
{
    // No group is stored yet, so the command ends with a message and no handler is registered for
    // a dialog.
    tree->RunCommand(CommandId::ReportOpenByGroup);
    EXPECT_EQ(sink.Last(), QStringLiteral("未定义格式化报表组！"));

    // <1> stands for the first key's value and <2> for the second's: year 2026 and month 3 give
    // "\2026\3.JVQ" under the root, opened with forward slashes.
    AddGroup(1, 2, QStringLiteral("月报"), groupsRoot + QStringLiteral("\\<1>\\<2>.JVQ"));
    AddGroup(2, 1, QStringLiteral("盘符"), QStringLiteral("D:\\bb\\<1>.JVQ"));
    WhenModal<CBbGroupOpenDlg>([&](CBbGroupOpenDlg* dlg) {
        EXPECT_EQ(dlg->Groups()->count(), 2);
        ASSERT_EQ(dlg->KeyLists().size(), 2);
        // The lists follow the order of the format's keys, here the year and then the month.
        CBbGroupKeyList* year = dlg->KeyLists().at(0);
        CBbGroupKeyList* month = dlg->KeyLists().at(1);
        EXPECT_EQ(month->ItemCount(), 12);
        dlg->accept(); // nothing chosen: the first key is named
        EXPECT_EQ(sink.Last(), QStringLiteral("没有选择“年度”！"));
        year->SelectRow(0);
        dlg->accept(); // no month
        EXPECT_EQ(sink.Last(), QStringLiteral("没有选择“月份”！"));
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_TRUE(month->hasFocus());
        // Rows count from 0, so these are March and then January. SelectRow adds to the selection,
        // and the files are expected in row order, not in the order of choosing.
        month->SelectRow(2);
        month->SelectRow(0);
        dlg->accept();
    });
    tree->RunCommand(CommandId::ReportOpenByGroup);
    // An ASSERT, because the lines below index the list.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown.at(0)->FilePath(), groupsRoot + QStringLiteral("/2026/1.JVQ"));
    EXPECT_EQ(shown.at(1)->FilePath(), groupsRoot + QStringLiteral("/2026/3.JVQ"));

    // A path that is still not absolute names no file.
    WhenModal<CBbGroupOpenDlg>([&](CBbGroupOpenDlg* dlg) {
        // The second group has format 1, whose only key is the year, so the key lists shrink from
        // two to one.
        dlg->SetCurrentGroup(1);
        ASSERT_EQ(dlg->KeyLists().size(), 1);
        dlg->KeyLists().at(0)->SelectRow(0);
        dlg->accept();
    });
    tree->RunCommand(CommandId::ReportOpenByGroup);
    // Still the two documents of the first run, so nothing was opened. The message names the path
    // with its key filled in and its backslashes as stored.
    EXPECT_EQ(shown.size(), 2);
    EXPECT_EQ(sink.Last(), QStringLiteral("D:\\bb\\2026.JVQ\n\n该文件名无效!"));
}

TEST_F(ReportGroupDlgTest, GroupsAreAddedRefusedChangedAndDeletedInTheirDialog)
{
    AddGroup(1, 2, QStringLiteral("月报"), QStringLiteral("/bb/<1>/<2>.JVQ"));
    // The program's main window, maximised over the screen.
    QWidget main;
    main.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    main.show();
    SetKvMainWindow(&main);
    // Declared after the window, so the guard runs before the window is destroyed, also when an
    // assertion leaves the test early, and no pointer to it stays behind.
    const auto noMain = qScopeGuard([] { SetKvMainWindow(nullptr); });
    WhenModal<CBbGroupDlg>([&](CBbGroupDlg* groups) {
        CBbGroupList* list = groups->List();
        EXPECT_EQ(list->ItemCount(), 1);
        // Column 2 shows the name of the format, not its number 2.
        EXPECT_EQ(list->ItemText(0, 2), QStringLiteral("月报表"));
        // New: the dialog comes back after each save until it is cancelled,
        // over the group dialog and whole on the screen, then where it was
        // saved.
        QRect saved;
        WhenModal<CBbGroupEditDlg>([&](CBbGroupEditDlg* edit) {
            EXPECT_EQ(edit->windowTitle(), QStringLiteral("增加格式组报表"));
            EXPECT_TRUE(groups->frameGeometry().contains(edit->frameGeometry().center()));
            EXPECT_TRUE(edit->screen()->availableGeometry().contains(edit->frameGeometry()));
            KvScreenShot("group_edit");
            EXPECT_EQ(edit->Edit(1045)->text(), QStringLiteral("2"));
            // Number and name are both emptied, yet only the name is complained of: an empty
            // number is accepted.
            Type(edit->Edit(1045), QString());
            Type(edit->Edit(1046), QString());
            edit->accept();
            EXPECT_EQ(sink.Last(), QStringLiteral("未入报表名！"));
            Type(edit->Edit(1046), QStringLiteral("年报"));
            Type(edit->Edit(1047), QString());
            edit->accept();
            EXPECT_EQ(sink.Last(), QStringLiteral("未入报表路径格式！"));
            EXPECT_TRUE(edit->isVisible());
            Type(edit->Edit(1047), QStringLiteral("/bb/<1>.JVQ"));
            edit->Formats()->setCurrentIndex(0);
            // Registered inside the first handler, since the next dialog opens only after the
            // accept below has saved. It reads the saved geometry by reference, by then filled in.
            WhenModal<CBbGroupEditDlg>([&](CBbGroupEditDlg* again) {
                EXPECT_EQ(again->geometry(), saved);
                EXPECT_EQ(again->Edit(1045)->text(), QStringLiteral("2")); // one above the last row
                // Number 1 belongs to the group stored at the start, so the save is refused and
                // the dialog stays for another try.
                Type(again->Edit(1045), QStringLiteral("1"));
                again->accept();
                EXPECT_EQ(sink.Last(), QStringLiteral("报表序号重复！"));
                EXPECT_TRUE(again->isVisible());
                // Cancelling is what ends the series of new dialogs and lets OnNew return.
                again->reject();
            });
            // Taken before accept, while the dialog still stands where the next one must appear.
            saved = edit->geometry();
            edit->accept(); // an empty number is 0
        });
        list->OnNew();
        EXPECT_EQ(list->ItemCount(), 2);
        // The new group has number 0 and sorts before group 1, so the selected row 0 is the one
        // just added.
        EXPECT_EQ(list->GetFirstSelected(), 0);
        // Modify the group 1 into 5.
        list->ClearSelection();
        // Row 1 is group 1, as row 0 now holds group 0.
        list->SelectRow(1);
        WhenModal<CBbGroupEditDlg>([&](CBbGroupEditDlg* edit) {
            EXPECT_EQ(edit->windowTitle(), QStringLiteral("修改格式组报表"));
            Type(edit->Edit(1045), QStringLiteral("5"));
            edit->accept();
        });
        list->OnModify();
        list->ClearSelection();
        // Group 0 is still in row 0 after the other became 5, so this deletes the one added above.
        list->SelectRow(0);
        list->OnDelete();
        EXPECT_EQ(list->ItemCount(), 1);
        groups->accept(); // Enter never closes it
        EXPECT_TRUE(groups->isVisible());
        groups->reject();
    });
    tree->RunCommand(CommandId::ReportGroups);
    // Only the number has changed; format, name and path came through the edit dialog as they
    // were.
    EXPECT_EQ(Groups(), QStringList{QStringLiteral("5:2:月报:/bb/<1>/<2>.JVQ")});

    // Without a format the edit dialog ends at once.
    Db()->Execute(QStringLiteral("DELETE FROM FMT1"));
    WhenModal<CBbGroupDlg>([&](CBbGroupDlg* groups) {
        EXPECT_EQ(groups->List()->ItemCount(), 0); // its format is gone
        // No handler for an edit dialog is needed here, as OnNew ends with the message alone.
        groups->List()->OnNew();
        EXPECT_EQ(sink.Last(), QStringLiteral("未定义报表格式组！"));
        groups->reject();
    });
    tree->RunCommand(CommandId::ReportGroups);
}

TEST_F(ReportGroupDlgTest, FormatsKeysAndValuesInTheirDialog)
{
    AddGroup(1, 1, QStringLiteral("年报"), QStringLiteral("/bb/<1>.JVQ"));
    WhenModal<CBbGroupFormatDlg>([&](CBbGroupFormatDlg* dlg) {
        // The three lists depend on each other: the keys are those of the selected format, the
        // values those of the selected key.
        CBbGroupFormatList* formats = dlg->List(0);
        CBbGroupFormatList* keys = dlg->List(1);
        CBbGroupFormatList* values = dlg->List(2);
        EXPECT_EQ(formats->ItemCount(), 2);
        EXPECT_EQ(keys->ItemCount(), 1);   // format 1: 年度
        EXPECT_EQ(values->ItemCount(), 1); // this year
        formats->ClearSelection();
        // Format 2 has the keys year and month. The values fall back to the first key, so one year
        // is listed until the month is selected.
        formats->SelectRow(1);
        EXPECT_EQ(keys->ItemCount(), 2);
        EXPECT_EQ(values->ItemCount(), 1);
        keys->ClearSelection();
        keys->SelectRow(1);
        EXPECT_EQ(values->ItemCount(), 12);
        // Format 2 renumbered onto 1: refused, the dialog stays open.
        WhenModal<CBbGroupFormatEditDlg>([&](CBbGroupFormatEditDlg* edit) {
            EXPECT_EQ(edit->windowTitle(), QStringLiteral("修改"));
            Type(edit->NumberEdit(), QStringLiteral("1"));
            edit->accept();
            EXPECT_EQ(sink.Last(), QStringLiteral("序号重复！"));
            Type(edit->NameEdit(), QString());
            // Number 5 is free, so the save now gets as far as the empty name.
            Type(edit->NumberEdit(), QStringLiteral("5"));
            edit->accept();
            EXPECT_EQ(sink.Last(), QStringLiteral("未入名称！"));
            Type(edit->NameEdit(), QStringLiteral("月表"));
            edit->accept();
        });
        formats->OnModify();
        EXPECT_EQ(formats->ItemText(1, 0), QStringLiteral("5"));
        EXPECT_EQ(keys->ItemCount(), 2); // the keys went along
        // Format 1 is used by a group.
        formats->ClearSelection();
        // Format 1 is the one the group added at the start refers to, so its deletion is refused
        // and both formats stay.
        formats->SelectRow(0);
        formats->OnDelete();
        EXPECT_EQ(sink.Last(), QStringLiteral("该报表组格式已被引用！"));
        EXPECT_EQ(formats->ItemCount(), 2);
        dlg->reject();
    });
    tree->RunCommand(CommandId::ReportGroupFormats);
    // The values were renumbered with their format: 1 year and 12 months make 13. The dialog was
    // left by reject, so the change had been stored when the edit was accepted.
    EXPECT_EQ(DaoSelectLong(Db(), QStringLiteral("SELECT count(*) FROM FMT3 WHERE N1 = 5")), 13);
}

} // namespace

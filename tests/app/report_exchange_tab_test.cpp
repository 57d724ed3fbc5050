// The report tab's group and exchange commands in the running program:
// a report exported to a report data file and loaded back under another
// number shows in the tree.
#include "core/app/message_sink.h"
#include "core/session/command_ids.h"
#include "report/engine/kvar_data.h"
#include "report/engine/report_tables.h"
#include "report/engine_ui/bb_exchange_dlg.h"
#include "report/engine_ui/bb_group_dlg.h"
#include "report/engine_ui/bb_group_format_dlg.h"
#include "report/engine_ui/bb_group_open_dlg.h"
#include "report/engine_ui/kvar_tree.h"
#include "report_program.h"
#include "ui/edit/mask_edit.h"
#include "ui/frame/kv_template_box.h"
#include "ui/frame/mdi_client.h"
#include "when_modal.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>

namespace {

// Both tests build on ReportProgram, which supplies the running program, its report tree and a
// temporary folder. Button finds a dialog's push button by object name, whether a word like "ok"
// or a number like "1096"; findChild gives null for a name the dialog does not have, so the name
// must match exactly.
class ReportExchangeTabTest : public ReportProgram
{
protected:
    static QPushButton* Button(QWidget* dlg, const char* name)
    {
        return dlg->findChild<QPushButton*>(QString::fromLatin1(name));
    }
};

TEST_F(ReportExchangeTabTest, AReportExportedAndLoadedBackUnderAnotherNumber)
{
    CKvMainFrm* frame = Start(QStringLiteral("102"));
    ASSERT_NE(frame, nullptr);
    CKvarTree* tree = Tree(frame);
    ASSERT_NE(tree, nullptr);
    CRecordingSink sink;
    const QString file = m_dir.file(QStringLiteral("上报.bbdata"));

    // The handler is set before the command is chosen, because the dialog is modal and Choose does
    // not come back until it is closed.
    WhenModal<CBbExchangeDlg>([&](CBbExchangeDlg* dlg) {
        dlg->Tree()->SelectNode(QStringLiteral("5"));
        dlg->Tree()->RunCommand(CommandId::Open);
        ASSERT_EQ(dlg->List()->ItemCount(), 1);
        // Changes the number in the list from 5 to 9 before the export, so the file carries the
        // report as number 9 while the tree keeps it as 5.
        dlg->List()->Model()->item(0, 0)->setText(QStringLiteral("9"));
        // Set before the click on 1096, since that click is what asks for the file.
        ChooseFileWhenAsked(file);
        Button(dlg, "1096")->click();
        Button(dlg, "ok")->click();
        Button(dlg, "cancel")->click();
    });
    Choose(tree, QStringLiteral("导出报表 ..."));
    EXPECT_EQ(sink.Last(), QStringLiteral("已成功地将报表卸出到文件：\n\t%1！").arg(file));

    WhenModal<CBbExchangeDlg>([&](CBbExchangeDlg* dlg) {
        ChooseFileWhenAsked(file);
        Button(dlg, "1096")->click();
        ASSERT_EQ(dlg->List()->ItemCount(), 1);
        // The 9 can come only from the file here, as this is a new dialog and the tree still has
        // just report 5.
        EXPECT_EQ(dlg->List()->ItemText(0, 0), QStringLiteral("9"));
        Button(dlg, "ok")->click();
        Button(dlg, "cancel")->click();
    });
    Choose(tree, QStringLiteral("载入报表 ..."));
    EXPECT_EQ(sink.Last(), QStringLiteral("数据载入完毕！"));
    ASSERT_NE(tree->Root(), nullptr);
    QStringList reports;
    for (int i = 0; i < tree->Root()->childCount(); ++i)
        reports << tree->Root()->child(i)->text(0);
    // Loading adds a report beside the old one: 5 stays and 9 appears with the same title.
    EXPECT_EQ(reports, (QStringList{QStringLiteral("(5)资产负债表"), QStringLiteral("(9)资产负债表")}));
}

TEST_F(ReportExchangeTabTest, TheGroupCommandsOpenTheirDialogs)
{
    CKvMainFrm* frame = Start(QStringLiteral("102"));
    ASSERT_NE(frame, nullptr);
    CKvarTree* tree = Tree(frame);
    ASSERT_NE(tree, nullptr);
    CRecordingSink sink;

    // Run before any group exists, so the command answers with a message instead of a dialog.
    Choose(tree, QStringLiteral("用报表(文件)组打开 ..."));
    EXPECT_EQ(sink.Last(), QStringLiteral("未定义格式化报表组！"));
    WhenModal<CBbGroupDlg>([&](CBbGroupDlg* dlg) {
        // New opens the edit dialog from inside the group dialog, so its handler is set within the
        // outer one and before the command runs.
        WhenModal<CBbGroupEditDlg>([&](CBbGroupEditDlg* edit) {
            edit->Edit(1046)->setText(QStringLiteral("月报"));
            // The path holds two placeholders, <1> and <2>; the open dialog below is expected to
            // show two key lists.
            edit->Edit(1047)->setText(m_dir.file(QStringLiteral("bb/<1>/<2>.JVQ")));
            edit->Formats()->setCurrentIndex(1);
            // Clicking ok brings up a second dialog of the same class. This handler is set only
            // now, so that it meets that one and rejects it, leaving one group in the list.
            WhenModal<CBbGroupEditDlg>([](CBbGroupEditDlg* again) { again->reject(); });
            Button(edit, "ok")->click();
        });
        dlg->List()->RunCommand(CommandId::New);
        EXPECT_EQ(dlg->List()->ItemCount(), 1);
        Button(dlg, "cancel")->click();
    });
    Choose(tree, QStringLiteral("报表(文件)组 ..."));
    WhenModal<CBbGroupFormatDlg>([&](CBbGroupFormatDlg* dlg) {
        EXPECT_EQ(dlg->List(0)->ItemCount(), 2);
        Button(dlg, "cancel")->click();
    });
    Choose(tree, QStringLiteral("报表(文件)组格式 ..."));
    WhenModal<CBbGroupOpenDlg>([&](CBbGroupOpenDlg* dlg) {
        ASSERT_EQ(dlg->KeyLists().size(), 2);
        dlg->KeyLists().at(0)->SelectRow(0);
        dlg->KeyLists().at(1)->SelectRow(4);
        Button(dlg, "ok")->click();
    });
    Choose(tree, QStringLiteral("用报表(文件)组打开 ..."));
    // Lets queued events run before the windows are counted.
    QApplication::processEvents();
    EXPECT_EQ(frame->MdiClient()->subWindowList().size(), 1);
}

} // namespace

// Another program on the same year file, in the running program: a report
// it changed since the window opened is not saved over from 文件 › 保存, and
// a report number the save dialog proposed that it took meanwhile gives way
// to the next free one.
#include "core/app/message_sink.h"
#include "core/session/command_ids.h"
#include "message_shot.h"
#include "report/engine/bb_save_form.h"
#include "report/engine/kvar_doc.h"
#include "report/engine/report_cell_text.h"
#include "report/engine_ui/bb_save_dlg.h"
#include "report_program.h"
#include "screen_shot.h"
#include "ui/edit/mask_edit.h"
#include "ui/frame/kv_command_table.h"
#include "when_modal.h"

#include <QLineEdit>

#include <functional>

namespace {

// Plays the other program as a second database connection to the same year file, opened in the
// middle of a test while the report window holds its own copy of report 5. The window's text is
// typed into the first cell and the other program's goes into the second, so reading both cells
// back from the file shows whose write was stored. The saves themselves run through the main
// window's command actions.
class ReportTwoProgramsWindowTest : public ReportProgram
{
protected:
    // The other program writes report nNo, its second cell reading text.
    void OtherWrites(int nNo, const QString& text)
    {
        CDaoDatabase other;
        other.Open(m_login.file);
        CKvarData sheet;
        // Starts from stored report 5 whatever nNo is: 5 changes that report in place, while 6 or
        // 8 adds a copy of it under that number.
        ASSERT_TRUE(sheet.LoadFromDatabase(5, QString(), false, &other));
        ReportCellText::SetCellPart(sheet.arText[1], text, ReportCellText::MotherText);
        ASSERT_TRUE(sheet.SaveAllToDatabase(nNo, QString(), false, &other));
    }
    QString StoredText(int nNo, int cell)
    {
        CDaoDatabase db;
        db.Open(m_login.file);
        CKvarData sheet;
        // A report that cannot be loaded gives "(none)", which keeps it distinct from a stored
        // report whose cell is empty.
        return sheet.LoadFromDatabase(nNo, QString(), false, &db)
                   ? ReportCellText::GetPart(sheet.arText.value(cell), ReportCellText::MotherText)
                   : QStringLiteral("(none)");
    }
    void Run(int command)
    {
        m_frame->Commands().Action(command)->trigger();
        QApplication::processEvents();
    }
};

} // namespace

TEST_F(ReportTwoProgramsWindowTest, AReportAnotherProgramChangedIsNotSavedOver)
{
    CKvarChildFrm* w = OpenReport();
    ASSERT_NE(w, nullptr);
    Type(w, QStringLiteral("收入"));
    OtherWrites(5, QStringLiteral("他改"));
    {
        CRecordingSink sink;
        Run(CommandId::FileSave);
        EXPECT_EQ(sink.Texts(), QStringList{QStringLiteral("该报表已被其他操作修改，请重新打开！")});
    }
    EXPECT_TRUE(w->Doc().IsModified());
    // Still empty as the fixture stored it, so the typed 收入 never reached the file.
    EXPECT_EQ(StoredText(5, 0), QString());
    EXPECT_EQ(StoredText(5, 1), QStringLiteral("他改"));
    KvShotOfMessage("report_changed_elsewhere", [&] { Run(CommandId::FileSave); });
}

TEST_F(ReportTwoProgramsWindowTest, AProposedNumberTakenMeanwhileGivesWay)
{
    CKvarChildFrm* w = OpenReport();
    ASSERT_NE(w, nullptr);
    Type(w, QStringLiteral("收入"));
    bool asked = false;
    // Set up before the command runs, because the dialog is answered while Run is still inside
    // trigger().
    WhenModal<CBbSaveDlg>([&](CBbSaveDlg* dlg) {
        asked = true;
        EXPECT_EQ(dlg->Edit(CBbSaveForm::MotherNo)->text(), QStringLiteral("6"));
        dlg->Edit(CBbSaveForm::MotherName)->setText(QStringLiteral("新表"));
        OtherWrites(6, QStringLiteral("他表")); // while the dialog is open
        dlg->OkButton()->click();
    });
    CRecordingSink sink;
    Run(CommandId::FileSaveAs);
    EXPECT_TRUE(asked);
    EXPECT_EQ(sink.Texts(), QStringList{QStringLiteral("报表号6已被其他报表占用，本表改用报表号7存盘！")});
    // 5 was stored, 6 was proposed and then taken, which leaves 7.
    EXPECT_EQ(w->Doc().Number(), 7);
    EXPECT_EQ(w->Doc().TitleText(), QStringLiteral("(7)新表"));
    EXPECT_EQ(StoredText(6, 1), QStringLiteral("他表"));
    EXPECT_EQ(StoredText(7, 0), QStringLiteral("收入"));
    KvShotOfMessage("report_number_gave_way", [&] {
        WhenModal<CBbSaveDlg>([&](CBbSaveDlg* dlg) {
            dlg->Edit(CBbSaveForm::MotherName)->setText(QStringLiteral("又一表"));
            // Reports 5, 6 and 7 are stored by now, so the clash is repeated on 8.
            OtherWrites(8, QStringLiteral("他表"));
            dlg->OkButton()->click();
        });
        Run(CommandId::FileSaveAs);
    });
}

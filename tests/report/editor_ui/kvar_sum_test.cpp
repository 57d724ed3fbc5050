/*
 * Takes a consolidation from the key press to the undo record: stored sub-tables are added up into
 * the one that is open. The fixture stores a report and two filled sub-tables, then opens a third
 * as an in-memory document bound to the same database. The test sends F8, works the modal dialog
 * from a callback put in place beforehand, and reads the sums back from the document. That
 * document points at the fixture's database, so the main window is destroyed before the other
 * members go.
 */
#include "../editor/editor_fixture.h"

#include "core/app/kv_app.h"
#include "core/app/message_sink.h"
#include "core/db/dao_database.h"
#include "core/session/command_ids.h"
#include "report/editor_ui/kvar_child_frm.h"
#include "report/editor_ui/kvar_view.h"
#include "report/engine/report_tables.h"
#include "report/engine_ui/bb_sum_dlg.h"
#include "report_window_opener.h"
#include "scoped_user_settings.h"
#include "temp_dir.h"
#include "test_year_file.h"
#include "ui/frame/kv_command_table.h"
#include "ui/frame/kv_main_frm.h"
#include "ui/frame/mdi_client.h"
#include "when_modal.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Report 5 in a year file with sub-tables 1 and 2 (2 rows, 3 columns); its
// sub-table 3 open in the report window.
class ReportSumWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = dir.file(QStringLiteral("2026.chd"));
        db.Create(path);
        TestYearFile::CreateFrameworkTables(&db);
        ReportTables::CreateReportTables(&db);
        CKvarData sheet = GridSheet(2, 3);
        sheet.sNa = QStringLiteral("销售汇总");
        ASSERT_TRUE(sheet.SaveAllToDatabase(5, QString(), false, &db));
        // The unfilled texts are kept apart because the loop overwrites sheet.arText; built on the
        // sheet itself, sub-table 2 would carry the values of sub-table 1 as well.
        const QStringList mother = sheet.arText;
        for (int s = 1; s <= 2; ++s) {
            // Cell 4, for instance, gets 4.5 for s = 1 and 8.5 for s = 2, which add up to the 13
            // checked at the end.
            for (int i = 0; i < mother.size(); ++i)
                sheet.arText[i] = mother.at(i) + QChar(1) + QString::number(i * s) + QStringLiteral(".5");
            sheet.SaveSubTable(5, QString::number(s), false, &db);
        }

        main = std::make_unique<CKvMainFrm>(app);
        ASSERT_TRUE(main->Create());
        main->resize(1000, 700);
        main->show();
        auto doc = std::make_unique<CKvarDoc>();
        // This grid is not stored, so the database holds just sub-tables 1 and 2 when the summary
        // looks for its sources.
        doc->EditSheet() = GridSheet(2, 3);
        doc->EditSheet().sNa = QStringLiteral("销售汇总");
        doc->SetDatabase(&db);
        doc->SetNumber(5);
        doc->SetSubNumber(QStringLiteral("3"));
        doc->SetSubTable(true);
        ASSERT_NE(OpenReportWindow(std::move(doc), true), nullptr);
        frame = qobject_cast<CKvarChildFrm*>(main->MdiClient()->activeSubWindow());
        ASSERT_NE(frame, nullptr);
        QApplication::processEvents();
    }
    void TearDown() override { main.reset(); }

    TempDir dir;
    QString path;
    CDaoDatabase db;
    // Declared before app, so it exists when the application object is built and outlives it.
    ScopedUserSettings userSettings;
    CKvApp app;
    std::unique_ptr<CKvMainFrm> main;
    CKvarChildFrm* frame = nullptr;
    CRecordingSink sink;
};

} // namespace

TEST_F(ReportSumWindowTest, ConsolidatesIntoTheOpenSubTable)
{
    QAction* command = frame->Commands().Action(CommandId::ReportSummary);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->text(), QStringLiteral("报表汇总(&H)..."));
    frame->Commands().Refresh();
    EXPECT_TRUE(command->isEnabled());

    QString generated;
    // This has to precede the key event: the dialog runs inside the handling of F8, and sendEvent
    // returns only after the callback has pressed OK.
    WhenModal<CBbSumDlg>([&](CBbSumDlg* dlg) {
        auto* edit = dlg->Edit();
        EXPECT_TRUE(edit->toPlainText().startsWith(QStringLiteral("开始\n  文件 chd")));
        edit->setPlainText(QStringLiteral("开始\n  子表号 %  // 所有分表\n结束\n"));
        // Turns the program into source paths of the form file/report/sub-table, one per line,
        // which replace the text in the same edit box.
        dlg->findChild<QPushButton*>(QStringLiteral("1093"))->click();
        generated = edit->toPlainText();
        EXPECT_FALSE(dlg->findChild<QPushButton*>(QStringLiteral("1096"))->isEnabled());
        if (!qEnvironmentVariableIsEmpty("KV_SHOTS"))
            dlg->grab().save(qEnvironmentVariable("KV_SHOTS") + QStringLiteral("/sum_dlg.png"));
        dlg->OkButton()->click();
    });
    QKeyEvent f8(QEvent::KeyPress, Qt::Key_F8, Qt::NoModifier);
    QApplication::sendEvent(frame->Pane(0, 0), &f8);

    EXPECT_EQ(generated, path + QStringLiteral("/5/1\n") + path + QStringLiteral("/5/2\n"));
    CKvarDoc& doc = frame->Doc();
    EXPECT_EQ(doc.EditState(), 3);
    // Cell i holds i.5 in sub-table 1 and 2i.5 in sub-table 2.
    EXPECT_EQ(ReportCellText::GetPlainPart(doc.Sheet().arText[4], 3), QStringLiteral("13"));
    // The whole consolidation is one undo step, however many cells it fills.
    ASSERT_EQ(doc.History().UndoList().size(), 1);
    EXPECT_EQ(doc.History().UndoList().last().nKind, KvarUndoTexts);
    EXPECT_FALSE(doc.Sheet().sSumProgram.isEmpty());
    EXPECT_TRUE(doc.IsModified());

    // Read-only: the command is off.
    doc.SetReadOnly(true);
    frame->Commands().Refresh();
    EXPECT_FALSE(command->isEnabled());
}

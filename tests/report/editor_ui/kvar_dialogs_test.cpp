// The report window's dialog commands in the running main window.
#include "report_window_fixture.h"

#include "core/app/message_sink.h"
#include "core/session/command_ids.h"
#include "core/session/operator.h"
#include "fake_report_ui.h"
#include "report/editor_ui/bb_align_dlg.h"
#include "report/editor_ui/bb_line_dlg.h"
#include "report/editor_ui/bb_num_format_dlg.h"
#include "report/editor_ui/bb_page_setup_dlg.h"
#include "report/editor_ui/bb_password_dlg.h"
#include "report/editor_ui/bb_row_col_dlg.h"
#include "report/editor_ui/bb_size_dlg.h"
#include "report/editor_ui/kvar_child_frm.h"
#include "report/editor_ui/kvar_view.h"
#include "temp_dir.h"
#include "ui/frame/kv_command_table.h"
#include "ui_test_util.h"
#include "when_modal.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMenu>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

// Controls carry their number as object name, so 1038 is looked up as "1038". ASSERT_NE cannot
// stand in a function that returns a value, so a missing control is reported by EXPECT_NE together
// with its number.
template <typename T>
T* Child(QWidget* dlg, int id)
{
    T* w = dlg->findChild<T*>(QString::number(id));
    EXPECT_NE(w, nullptr) << id;
    return w;
}

void Ok(CKvDlg* dlg)
{
    dlg->OkButton()->click();
}

// Saves a picture of a dialog when KV_TEST_SHOTS names a folder.
void Shot(QWidget* w, const char* name)
{
    const QString folder = qEnvironmentVariable("KV_TEST_SHOTS");
    if (!folder.isEmpty())
        w->grab().save(QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
}

// The report window in the main window; the commands run from the main
// window's menus.
class ReportDialogsTest : public ReportWindowTest
{
protected:
    CKvarDoc& Doc() const { return frame->Doc(); }
    // Finds the first menu item whose data is the id and triggers it. A dialog command returns
    // only once its dialog has closed, so WhenModal has to be called before Run. The ASSERT leaves
    // Run alone, not the test that called it; an id found in no menu is a failure too.
    void Run(int id) const
    {
        for (QAction* m : main->menuBar()->actions()) {
            if (!m->menu())
                continue;
            // The menu is not opened on screen, so the signal is sent by hand and whatever is
            // connected to it runs before the item's state is read.
            Q_EMIT m->menu()->aboutToShow();
            for (QAction* a : m->menu()->actions())
                if (a->data().toInt() == id) {
                    ASSERT_TRUE(a->isEnabled()) << id;
                    a->trigger();
                    return;
                }
        }
        ADD_FAILURE() << "no menu item " << id;
    }
    // Ctrl+Z in the pane, as the user undoes.
    void UndoByKeys() const
    {
        // Qt announces a possible shortcut with ShortcutOverride before the key press itself, so
        // the pane is given both in that order.
        QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_Z, Qt::ControlModifier);
        QApplication::sendEvent(Pane(), &override);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
        QApplication::sendEvent(Pane(), &press);
    }
    // Sets the selection in the sheet directly, without the mouse. Columns and rows count from 0,
    // so 1, 1, 2, 3 is B2 to C4, with B2 as the current cell.
    void SelectRange(int left, int top, int right, int bottom) const
    {
        Doc().EditSheet().nSelMode = 2;
        Doc().EditSheet().rectSel = {left, top, right, bottom};
        Doc().EditSheet().ptCurCell = {left, top};
    }

    // Keeps the texts of the messages, so a refusal can be checked after its dialog has closed.
    CRecordingSink sink;
};

} // namespace

TEST_F(ReportDialogsTest, PageSetupInCentimetresAndLandscapeIsSeenAgainOnReopening)
{
    WhenModal<CBbPageSetupDlg>([](CBbPageSetupDlg* dlg) {
        Shot(dlg, "page_setup");
        Child<QRadioButton>(dlg, 1038)->click(); // 横向
        Child<QRadioButton>(dlg, 1035)->click(); // 厘米
        Child<QRadioButton>(dlg, 1035)->click(); // twice: converted once
        EXPECT_EQ(dlg->Edit(CBbPageSetup::PaperWidth)->text(), "21.00");
        QLineEdit* left = dlg->Edit(CBbPageSetup::LeftMargin);
        left->clear();
        UiTest::Type(left, "2.51");
        // Rows 4 and 5 are neighbours, which makes the first OK fail and keeps the dialog open
        // with the focus on the list at fault.
        dlg->RowList()->item(4)->setSelected(true);
        dlg->RowList()->item(5)->setSelected(true);
        Ok(dlg); // neighbouring breaks are refused
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(dlg->focusWidget(), dlg->RowList());
        dlg->RowList()->item(5)->setSelected(false);
        Ok(dlg);
    });
    Run(CommandId::FilePageSetup);
    EXPECT_EQ(sink.Last(), "行分页线不能连续！");
    EXPECT_EQ(Doc().Sheet().bIsRowFirst, 2);
    // Lengths are stored in tenths of a millimetre: 2.51 cm becomes 251, which the reopened dialog
    // shows as 25.10 mm.
    EXPECT_EQ(Doc().Sheet().rectBound.left, 251);
    // Landscape swaps the stored pair, not the edit: the width still reads 21.00 cm in the dialog,
    // while the sheet holds 2970 by 2100.
    EXPECT_EQ(Doc().Sheet().sizePaper, (KvarPair{2970, 2100}));
    EXPECT_EQ(Doc().Sheet().arRowBreak, QList<qint32>{4});
    EXPECT_TRUE(Doc().IsModified());
    // Page setup marks the report as modified but leaves no undo record.
    EXPECT_TRUE(Doc().History().UndoList().isEmpty());

    const CKvarData before = Doc().Sheet();
    WhenModal<CBbPageSetupDlg>([](CBbPageSetupDlg* dlg) {
        EXPECT_TRUE(Child<QRadioButton>(dlg, 1038)->isChecked());
        EXPECT_EQ(dlg->Edit(CBbPageSetup::LeftMargin)->text(), "25.10");
        EXPECT_EQ(dlg->Edit(CBbPageSetup::PaperWidth)->text(), "210.00");
        EXPECT_TRUE(dlg->RowList()->item(4)->isSelected());
        // Changing the unit rewrites the numbers in the edits; after Cancel the sheet must still
        // equal the copy taken before.
        Child<QRadioButton>(dlg, 1035)->click();
        dlg->reject(); // Cancel changes nothing
    });
    Run(CommandId::FilePageSetup);
    EXPECT_TRUE(SameStoredSheet(Doc().Sheet(), before));
}

TEST_F(ReportDialogsTest, InsertsAndDeletesRowsAndColumnsWithKindTenRecords)
{
    WhenModal<CBbRowColDlg>([](CBbRowColDlg* dlg) {
        Shot(dlg, "rows_columns");
        EXPECT_EQ(dlg->Edit(CBbRowColChoice::StartRow)->text(), "1");
        // The up button is named after its edit, with "up" added. One click brings the number of
        // rows to 1, and setText then replaces it.
        dlg->findChild<QAbstractButton*>("1030up")->click();
        EXPECT_EQ(dlg->Edit(CBbRowColChoice::Rows)->text(), "1");
        dlg->Edit(CBbRowColChoice::Rows)->setText("3");
        dlg->Edit(CBbRowColChoice::Columns)->setText("2");
        Ok(dlg);
    });
    Run(CommandId::ReportInsertRowsCols);
    // The sheet starts with 60 rows and 40 columns, so 3 and 2 more give 63 and 42.
    EXPECT_EQ(Doc().Sheet().nRowNum, 63);
    EXPECT_EQ(Doc().Sheet().nColNum, 42);
    // After the starting position, 0 0 here, the record holds the number of columns and then of
    // rows. A deletion writes them as negative numbers, so one of each gives "0 0 -1 -1 ".
    EXPECT_EQ(Doc().History().UndoList().last().sText, "0 0 2 3 ");

    WhenModal<CBbRowColDlg>([](CBbRowColDlg* dlg) {
        dlg->Edit(CBbRowColChoice::Rows)->setText("1");
        dlg->Edit(CBbRowColChoice::Columns)->setText("1");
        Ok(dlg);
    });
    Run(CommandId::ReportDeleteRowsCols);
    EXPECT_EQ(Doc().Sheet().nRowNum, 62);
    EXPECT_EQ(Doc().Sheet().nColNum, 41);
    EXPECT_EQ(Doc().History().UndoList().last().sText, "0 0 -1 -1 ");
    EXPECT_EQ(Doc().History().UndoSnapshots().size(), 2);
    EXPECT_EQ(Doc().RowColChanges().size(), 2);

    // 0 and 0: nothing recorded.
    WhenModal<CBbRowColDlg>([](CBbRowColDlg* dlg) { Ok(dlg); });
    Run(CommandId::ReportInsertRowsCols);
    EXPECT_EQ(Doc().History().UndoList().size(), 2);

    // Undo goes backwards: the first takes back the deletion, from 62 by 41 to 63 by 42, and the
    // second the insertion, to 60 by 40.
    UndoByKeys();
    EXPECT_EQ(Doc().Sheet().nRowNum, 63);
    EXPECT_EQ(Doc().Sheet().nColNum, 42);
    UndoByKeys();
    EXPECT_EQ(Doc().Sheet().nRowNum, 60);
    EXPECT_EQ(Doc().Sheet().nColNum, 40);
}

TEST_F(ReportDialogsTest, SizesSpanAndNumberFormatRecordEntriesThatUndo)
{
    SelectRange(1, 1, 2, 3);
    // A copy from before the first command; after each undo the arrays that command touched are
    // compared with it.
    const CKvarData start = Doc().Sheet();
    WhenModal<CBbSizeDlg>([](CBbSizeDlg* dlg) {
        Shot(dlg, "sizes");
        EXPECT_EQ(dlg->Edit(CBbSizeChoice::StartColumn)->text(), "B");
        EXPECT_EQ(dlg->Edit(CBbSizeChoice::Width)->text(), "25.0");
        // With the rows kept as they are the height edit is closed, and row 1 must still have its
        // height of 80 after OK.
        dlg->KeepRows()->click();
        EXPECT_FALSE(dlg->Edit(CBbSizeChoice::Height)->isEnabled());
        // 250 is refused with a message and the dialog stays open, so the same handler can correct
        // the width and press OK again.
        dlg->Edit(CBbSizeChoice::Width)->setText("250");
        Ok(dlg);
        EXPECT_TRUE(dlg->isVisible()); // "栏宽不合理！"
        dlg->Edit(CBbSizeChoice::Width)->setText("31.27");
        Ok(dlg);
    });
    Run(CommandId::ReportRowColSizes);
    EXPECT_EQ(sink.Last(), "栏宽不合理！");
    // The width is stored in tenths and the rest is cut off, not rounded: 31.27 gives 312. Both
    // selected columns, B and C, get it.
    EXPECT_EQ(Doc().Sheet().arColWidth[1], 312);
    EXPECT_EQ(Doc().Sheet().arColWidth[2], 312);
    EXPECT_EQ(Doc().Sheet().arRowHeight[1], 80);
    ASSERT_EQ(Doc().History().UndoList().last().nKind, KvarUndoSizes);
    UndoByKeys();
    EXPECT_EQ(Doc().Sheet().arColWidth, start.arColWidth);
    EXPECT_EQ(Doc().Sheet().arRowHeight, start.arRowHeight);
    // The range is set again before the next command, so the test does not depend on the selection
    // that undo leaves behind.
    SelectRange(1, 1, 2, 3);

    WhenModal<CBbAlignDlg>([](CBbAlignDlg* dlg) {
        Shot(dlg, "align");
        Child<QRadioButton>(dlg, 1047)->click(); // 跨栏居中
        Ok(dlg);
    });
    Run(CommandId::ReportCellLayout);
    // Cells lie row after row, 40 to a row, so 1 * 40 + 1 is B2, the top left cell of the range.
    EXPECT_EQ(Doc().Sheet().arAlign[1 * 40 + 1].first, 6);
    ASSERT_EQ(Doc().History().UndoList().last().nKind, KvarUndoAlign);
    UndoByKeys();
    EXPECT_EQ(Doc().Sheet().arAlign, start.arAlign);
    EXPECT_EQ(Doc().Sheet().arSpanStart, start.arSpanStart);
    SelectRange(1, 1, 2, 3);

    WhenModal<CBbNumFormatDlg>([](CBbNumFormatDlg* dlg) {
        Shot(dlg, "number_format");
        EXPECT_FALSE(dlg->KeepBox()->isChecked());
        dlg->findChild<QAbstractButton*>("1051up")->click();
        Ok(dlg);
    });
    Run(CommandId::ReportNumberFormat);
    EXPECT_EQ(Doc().Sheet().arNumFormat[1 * 40 + 2], (KvarPair{2, 3}));
    ASSERT_EQ(Doc().History().UndoList().last().nKind, KvarUndoNumFormats);
    // The record has a line for each cell: column, row and a pair of numbers. "2 1 2 2" is C2 with
    // 2 and 2, where the sheet now has 2 and 3.
    EXPECT_TRUE(Doc().History().UndoList().last().sText.startsWith("1 1 2 2\n2 1 2 2\n"));
    UndoByKeys();
    EXPECT_EQ(Doc().Sheet().arNumFormat, start.arNumFormat);
}

TEST_F(ReportDialogsTest, LinesFromTheRightButtonMenuAndGreyedWhenReadOnly)
{
    SelectRange(0, 0, 2, 2);
    WhenModal<CBbLineDlg>([](CBbLineDlg* dlg) {
        Shot(dlg, "lines");
        // Each line button remembers its own style, and the radio buttons follow the button
        // clicked last. Thick is chosen for 1021, 1020 still shows 1003, and going back to 1021
        // shows 1004 again.
        Child<QAbstractButton>(dlg, 1021)->click(); // 外框上边
        Child<QRadioButton>(dlg, 1004)->click();    // 粗实线
        Child<QAbstractButton>(dlg, 1020)->click(); // 网格线
        EXPECT_TRUE(Child<QRadioButton>(dlg, 1003)->isChecked());
        Child<QAbstractButton>(dlg, 1021)->click();
        EXPECT_TRUE(Child<QRadioButton>(dlg, 1004)->isChecked());
        Ok(dlg);
    });
    // The menu is made for this call and deleted by the test. Triggering its item runs the dialog,
    // so the handler above is already waiting.
    std::unique_ptr<QMenu> menu(frame->Pane(0, 0)->MakeContextMenu());
    for (QAction* a : menu->actions())
        if (a->text().startsWith(QStringLiteral("表线、背景色")))
            a->trigger();
    EXPECT_EQ(Doc().Sheet().arLineStyle[0].second, 2); // top edge of A1: horizontal thick
    // Line points number 41 to a row, one more than the 40 columns. 41 * 1 + 0 is therefore the
    // top edge of A2, a grid line inside the range, and it stays thin.
    EXPECT_EQ(Doc().Sheet().arLineStyle[41 * 1 + 0].second, 1);
    EXPECT_EQ(Doc().History().UndoList().last().nKind, KvarUndoLines);

    Doc().SetReadOnly(true);
    // The states are read below, so the commands are refreshed after the switch to read-only.
    frame->Commands().Refresh();
    for (int id : {CommandId::ReportLines, CommandId::ReportCellLayout, CommandId::ReportDeleteRowsCols,
                   CommandId::ReportNumberFormat, CommandId::ReportPasswords, CommandId::ReportInsertRowsCols})
        EXPECT_FALSE(frame->Commands().IsEnabled(id)) << id;
    EXPECT_TRUE(frame->Commands().IsEnabled(CommandId::ReportRowColSizes));
    // Execute must refuse a greyed command by itself; no handler is set up here, since no dialog
    // may open.
    EXPECT_FALSE(frame->Commands().Execute(CommandId::ReportLines));
}

// The file line names the report's file; a report of the year file has none.
TEST_F(ReportDialogsTest, ThePasswordDialogNamesTheFileOrShowsNoFileLine)
{
    const struct
    {
        QString path;
        QString line;
    } cases[] = {{QString(), QString()}, {QStringLiteral("/r/资产.JVQ"), QStringLiteral("文件:/r/资产.JVQ")}};
    for (const auto& c : cases) {
        CBbPasswordDlg dlg(c.path, QString(), QString());
        const QLabel* file = dlg.findChild<QLabel*>(QStringLiteral("1013"));
        // A label that does not exist counts as an empty line, which is what the case without a
        // path expects.
        EXPECT_EQ(file ? file->text() : QString(), c.line);
    }
}

// A confirmation of the read-only password alone: Return in its edit, the
// only one open, presses 确认.
TEST_F(ReportDialogsTest, ReturnInTheOnlyOpenConfirmationPressesOk)
{
    // The first password is empty, so there is nothing to confirm for writing and only the
    // read-only edit is open.
    CBbConfirmPasswordDlg confirm(QString(), QStringLiteral("r2"));
    confirm.show();
    UiTest::Type(confirm.ReadEdit(), "r2");
    confirm.ReadEdit()->setFocus();
    UiTest::Key(confirm.ReadEdit(), Qt::Key_Return);
    EXPECT_EQ(confirm.result(), QDialog::Accepted);
}

TEST_F(ReportDialogsTest, BothPasswordsSetSavedAndCheckedOnReopening)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("资产.JVQ"));
    WhenModal<CBbPasswordDlg>([](CBbPasswordDlg* dlg) {
        Shot(dlg, "passwords");
        EXPECT_TRUE(dlg->WriteEdit()->text().isEmpty());
        UiTest::Type(dlg->WriteEdit(), "Abc1!#"); // the two signs are refused
        EXPECT_EQ(dlg->WriteEdit()->text(), "Abc1");
        UiTest::Type(dlg->ReadEdit(), "r2");
        // The confirmation opens while the outer dialog handles its OK, so its handler is set up
        // in here, before the Return that brings it up.
        WhenModal<CBbConfirmPasswordDlg>([](CBbConfirmPasswordDlg* confirm) {
            Shot(confirm, "confirm_password");
            UiTest::Type(confirm->WriteEdit(), "Abc1");
            // r3 differs from the r2 typed before: OK reports it and leaves the confirmation open
            // for a second try.
            UiTest::Type(confirm->ReadEdit(), "r3");
            Ok(confirm);
            EXPECT_TRUE(confirm->isVisible());
            confirm->ReadEdit()->setText("r2");
            // One Return in the last edit presses 确认.
            confirm->ReadEdit()->setFocus();
            UiTest::Key(confirm->ReadEdit(), Qt::Key_Return);
            EXPECT_FALSE(confirm->isVisible());
        });
        // Return in the first edit moves on; in the last it presses 确认.
        dlg->WriteEdit()->setFocus();
        UiTest::Key(dlg->WriteEdit(), Qt::Key_Return);
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(dlg->focusWidget(), dlg->ReadEdit());
        UiTest::Key(dlg->ReadEdit(), Qt::Key_Return);
    });
    Run(CommandId::ReportPasswords);
    EXPECT_TRUE(sink.Texts().contains("确认的只读密码与先前输入的不一致。"));
    // The stored passwords are tested with CheckPassword instead of being compared as text.
    EXPECT_TRUE(COperator::CheckPassword("Abc1", Doc().Sheet().sWritePsd));
    EXPECT_TRUE(COperator::CheckPassword("r2", Doc().Sheet().sReadPsd));
    EXPECT_TRUE(Doc().IsModified());
    ASSERT_TRUE(Doc().Sheet().WriteFile(path));

    // Opened again: the placeholders stand for both; untouched 确认 changes nothing.
    Doc().ClearChangeCounters();
    WhenModal<CBbPasswordDlg>([](CBbPasswordDlg* dlg) {
        EXPECT_EQ(dlg->WriteEdit()->text(), CBbPasswordChoice::Placeholder());
        Ok(dlg);
    });
    Run(CommandId::ReportPasswords);
    // The counters were cleared just before, so a count here could only come from the untouched
    // OK.
    EXPECT_EQ(Doc().ChangeCounts()[8], 0);
    // Typing over the placeholder replaces it whole; a 21st character is refused.
    WhenModal<CBbPasswordDlg>([](CBbPasswordDlg* dlg) {
        UiTest::Type(dlg->ReadEdit(), QString(21, u'Z'));
        EXPECT_EQ(dlg->ReadEdit()->text(), QString(20, u'Z'));
        dlg->reject();
        EXPECT_TRUE(dlg->ReadEdit()->text().isEmpty()); // nothing typed is kept
    });
    Run(CommandId::ReportPasswords);
    EXPECT_EQ(Doc().ChangeCounts()[8], 0);
    frame->close();

    CFakeReportUi ui;
    // abc1 differs from the saved Abc1 only in its first letter's case, and that is enough for the
    // file to stay closed.
    ui.typedPasswords = {"abc1"};
    CKvarDoc wrong;
    wrong.SetDatabaseFormat(false);
    EXPECT_FALSE(wrong.OpenFromFile(path));
    ui.typedPasswords = {"Abc1"};
    CKvarDoc reopened;
    reopened.SetDatabaseFormat(false);
    EXPECT_TRUE(reopened.OpenFromFile(path));
    EXPECT_EQ(reopened.Sheet().nRowNum, 60);
}

// Typing and the format commands in a report window of the running main
// window.
#include "../editor/editor_fixture.h"

#include "core/app/kv_app.h"
#include "core/session/command_ids.h"
#include "report/editor_ui/kvar_child_frm.h"
#include "report/editor_ui/kvar_view.h"
#include "report_window_opener.h"
#include "scoped_user_settings.h"
#include "ui/font/font_attr_dlg.h"
#include "ui/frame/kv_command_table.h"
#include "ui/frame/kv_main_frm.h"
#include "ui/frame/mdi_client.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QRadioButton>
#include <QTabBar>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The escape character that opens a format code inside a cell's text. In the texts below G after
// it starts bold, H ends it and A starts italic.
const QString E = QString(QChar(0x1b));

// Each test starts with a main window and one editable report of its own. Open fills the document
// before its window is made, then points frame and pane at the new window, so a test that opens a
// second report goes on with that one.
class FormatWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        main = std::make_unique<CKvMainFrm>(app);
        ASSERT_TRUE(main->Create());
        main->resize(1000, 700);
        main->show();
        Open(GridSheet(20, 10), false);
    }
    void TearDown() override { main.reset(); }

    void Open(CKvarData sheet, bool readOnly)
    {
        auto doc = std::make_unique<CKvarDoc>();
        doc->EditSheet() = std::move(sheet);
        doc->SetReadOnly(readOnly);
        ASSERT_NE(OpenReportWindow(std::move(doc), true), nullptr);
        frame = qobject_cast<CKvarChildFrm*>(main->MdiClient()->activeSubWindow());
        ASSERT_NE(frame, nullptr);
        QApplication::processEvents();
        pane = frame->Pane(0, 0);
        pane->setFocus();
    }
    // Sends press and release straight to the pane. A typed character needs its text passed as
    // well; the keys that move or select go without.
    void Key(int key, Qt::KeyboardModifiers mods = {}, const QString& text = {})
    {
        QKeyEvent press(QEvent::KeyPress, key, mods, text);
        QApplication::sendEvent(pane, &press);
        QKeyEvent release(QEvent::KeyRelease, key, mods, text);
        QApplication::sendEvent(pane, &release);
    }
    QAction* Command(int id) const { return frame->Commands().Action(id); }
    QString Part(int column, int row) const
    {
        return frame->Doc().GetCellPartText(column, row, 0);
    }

    // Members are destroyed in reverse order, so the settings outlast the application object, and
    // that outlasts the main window built on it.
    ScopedUserSettings userSettings;
    CKvApp app;
    std::unique_ptr<CKvMainFrm> main;
    CKvarChildFrm* frame = nullptr;
    CKvarView* pane = nullptr;
};

} // namespace

TEST_F(FormatWindowTest, TypeATitleThroughTheInputMethodAndBoldAWord)
{
    // A commit string is how an input method delivers finished text, so this stands for typing
    // Chinese without any single key events.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("资产负债表"));
    QApplication::sendEvent(pane, &commit);
    EXPECT_EQ(Part(0, 0), QStringLiteral("资产负债表"));
    EXPECT_EQ(frame->Doc().History().UndoList().size(), 1);
    EXPECT_TRUE(pane->inputMethodQuery(Qt::ImEnabled).toBool());
    Key(Qt::Key_A, {}, QStringLiteral("A"));
    EXPECT_EQ(Part(0, 0), QStringLiteral("资产负债表A"));
    EXPECT_EQ(frame->Doc().History().UndoList().size(), 1) << "the commit and the key are one typing record";

    // The first word, selected with Shift+Right, made bold by "字体加粗".
    Key(Qt::Key_Home);
    // From the start of the text, two steps to the right select the two characters 资产.
    Key(Qt::Key_Right, Qt::ShiftModifier);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    QAction* bold = Command(CommandId::ReportBold);
    ASSERT_NE(bold, nullptr);
    EXPECT_EQ(bold->text(), QStringLiteral("字体加粗"));
    EXPECT_FALSE(bold->isChecked());
    bold->trigger();
    // The selected word is enclosed by the codes, so the rest of the text after H stays as it was.
    EXPECT_EQ(Part(0, 0), E + QStringLiteral("G资产") + E + QStringLiteral("H负债表A"));
    EXPECT_TRUE(bold->isChecked());
    EXPECT_EQ(frame->Doc().History().UndoList().size(), 2);
    EXPECT_TRUE(pane->hasFocus());

    // Tab moves to the next column, not the focus.
    Key(Qt::Key_Tab);
    EXPECT_EQ(frame->Doc().Sheet().ptCurCell, (KvarPair{1, 0}));
    EXPECT_TRUE(pane->hasFocus());
}

TEST_F(FormatWindowTest, CommandsGreyAndMarkWithTheSelection)
{
    CKvarDoc& doc = frame->Doc();
    // A range whose cells all span rows: "跨行居中" marked.
    for (int r = 2; r <= 3; ++r)
        for (int c = 1; c <= 2; ++c)
            doc.EditSheet().arAlign[doc.Sheet().CellIndex(c, r)] = {0, 4};
    // Starting at B3, one step down and one to the right with Shift give the range B3 to C4, the
    // same four cells that were set above.
    doc.EditSheet().ptCurCell = {1, 2};
    Key(Qt::Key_Down, Qt::ShiftModifier);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(doc.Sheet().rectSel, (KvarRect{1, 2, 2, 3}));
    EXPECT_TRUE(Command(CommandId::ReportSpanVCentre)->isChecked());
    EXPECT_FALSE(Command(CommandId::ReportVCentre)->isChecked());

    // A preset from the tool bar: one line record, the edges thick.
    Command(CommandId::ReportFrameThick)->trigger();
    EXPECT_EQ(doc.Sheet().arLineStyle[doc.Sheet().PointIndex(1, 2)].first, 2);
    EXPECT_EQ(doc.History().UndoList().last().nKind, KvarUndoLines);

    // Ctrl areas: the presets and the spanning buttons greyed, not bold.
    doc.EditSheet().arSelAreas = {KvarRect{5, 5, 5, 5}};
    // The areas were written straight into the sheet, past the window, so the bar has to be
    // updated by hand before the states are read.
    frame->UpdateFormatBar();
    for (int id : {CommandId::ReportFrameThickGridThin, CommandId::ReportNoFrame, CommandId::ReportSpanCentre,
                   CommandId::ReportSpanVCentre})
        EXPECT_FALSE(Command(id)->isEnabled()) << id;
    EXPECT_TRUE(Command(CommandId::ReportBold)->isEnabled());
    EXPECT_TRUE(Command(CommandId::ReportAlignLeft)->isEnabled());

    // The zoom box acts on a picked entry.
    QComboBox* zoom = frame->ZoomBox();
    zoom->setCurrentIndex(1);
    // Setting the index from code does not emit activated, which Qt keeps for a choice by the
    // user, so the test sends it itself.
    Q_EMIT zoom->activated(1);
    EXPECT_EQ(doc.Sheet().nScrFact, 50);
    EXPECT_EQ(doc.ChangeCounts()[8], 1);
    EXPECT_EQ(zoom->currentText(), QStringLiteral(" 50%"));

    // A face picked from its list over one cell.
    Key(Qt::Key_Escape);
    QComboBox* face = frame->FaceBox();
    ASSERT_GT(face->count(), 0);
    // The faces depend on the fonts of the machine, so the test takes the last entry, whatever it
    // is, after checking that there is one.
    const int pick = face->count() - 1;
    face->setCurrentIndex(pick);
    Q_EMIT face->activated(pick);
    EXPECT_TRUE(frame->Doc().History().UndoList().last().nKind == KvarUndoTypingClosed);
}

TEST_F(FormatWindowTest, ReadOnlyReportsKeepTheCharacterButtons)
{
    // Opens a second report, and frame and pane now belong to it. Font and frame commands are grey
    // there, while bold and centring across columns stay enabled.
    Open(GridSheet(4, 4), true);
    EXPECT_FALSE(Command(CommandId::ReportFont)->isEnabled());
    EXPECT_FALSE(Command(CommandId::ReportFrameThin)->isEnabled());
    EXPECT_TRUE(Command(CommandId::ReportBold)->isEnabled());
    EXPECT_TRUE(Command(CommandId::ReportSpanCentre)->isEnabled());
    // The typed letter must not reach the cell, yet the arrow key below still moves the current
    // cell.
    Key(Qt::Key_X, {}, QStringLiteral("x"));
    EXPECT_EQ(Part(0, 0), QString());
    Key(Qt::Key_Down);
    EXPECT_EQ(frame->Doc().Sheet().ptCurCell, (KvarPair{0, 1}));
    // The pane reports that it takes no input method text, so no composing can start in a
    // read-only report.
    EXPECT_FALSE(pane->inputMethodQuery(Qt::ImEnabled).toBool());
}

TEST_F(FormatWindowTest, TheFontDialogAppliesWhatTheUserSet)
{
    CKvarDoc& doc = frame->Doc();
    // A1 is bold and B1 is not, so the range of both has no single answer for bold.
    doc.EditSheet().arText[0] = Cell({E + QStringLiteral("Gx"), QString(), QString()});
    doc.EditSheet().arText[1] = Cell({QStringLiteral("y"), QString(), QString()});
    Key(Qt::Key_End);
    Key(Qt::Key_Right, Qt::ShiftModifier); // at the end of the text: the range grows
    EXPECT_EQ(doc.Sheet().nSelMode, 2);
    // Must be called before the command: trigger stays inside the dialog until it closes, and the
    // timer fires in the dialog's own event loop. The inner function copies ok, since it runs
    // after this call has returned.
    const auto answer = [](bool ok) {
        QTimer::singleShot(0, [ok] {
            auto* dlg = qobject_cast<CFontAttrDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            // Bold differs over the range: it opens as "keep as is".
            EXPECT_TRUE(dlg->StateButton(CFontAttrState::Keep)->isChecked());
            // Only italic is set. Bold stays on "keep", which is why A1 keeps its G behind the new
            // A and B1 gets the A alone.
            dlg->Tabs()->setCurrentIndex(CFontAttrState::Italic);
            dlg->StateButton(CFontAttrState::Yes)->click();
            if (ok)
                dlg->accept();
            else
                dlg->reject();
        });
    };
    answer(false);
    Command(CommandId::ReportFont)->trigger();
    // Cancel drops the choice of italic: the text is unchanged and no undo record is made.
    EXPECT_EQ(Part(0, 0), E + QStringLiteral("Gx"));
    EXPECT_TRUE(doc.History().UndoList().isEmpty());
    answer(true);
    Command(CommandId::ReportFont)->trigger();
    EXPECT_EQ(Part(0, 0), E + QStringLiteral("A") + E + QStringLiteral("Gx"));
    EXPECT_EQ(Part(1, 0), E + QStringLiteral("Ay"));
    // Both cells changed, but one OK makes one record.
    ASSERT_EQ(doc.History().UndoList().size(), 1);
    EXPECT_EQ(doc.History().UndoList().last().nKind, KvarUndoTexts);
}

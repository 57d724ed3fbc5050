/*
 * Edits cells in open report windows with key and mouse events and reads the results back from
 * each window's document. Undo and redo are reached by shortcut and by menu. A copied block goes
 * into a second window with its formatting, and then plain text goes in once the clipboard has
 * been overwritten. A block too large for its sheet is pasted too, and the message about the rest
 * is caught. The clipboard is shared by the whole application, so each test fills it before
 * pasting.
 */
#include "report_window_fixture.h"

#include "core/app/message_sink.h"
#include "core/session/command_ids.h"
#include "message_shot.h"
#include "report/engine/kvar_doc.h"
#include "ui/frame/kv_command_table.h"

#include <QClipboard>
#include <QKeyEvent>

namespace {

// Sends the ShortcutOverride that Qt puts before a possible shortcut and then the press. The
// events carry no text, so this serves for shortcuts and not for typing.
void Key(QWidget* w, int key, Qt::KeyboardModifiers modifiers = {})
{
    QKeyEvent override(QEvent::ShortcutOverride, key, modifiers);
    QApplication::sendEvent(w, &override);
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(w, &press);
}

// Format codes stay in the returned text, so a bold lost on the way shows up as a difference.
QString Part0(const CKvarDoc& doc, int column, int row)
{
    return ReportCellText::GetPart(doc.Sheet().arText.at(doc.Sheet().CellIndex(column, row)), 0);
}

// Looks only in the menu with this title, and returns null when the menu or the id is not there.
QAction* MenuAction(QMenuBar* bar, const QString& title, int id)
{
    for (QAction* m : bar->actions())
        if (m->menu() && m->text() == title)
            for (QAction* a : m->menu()->actions())
                if (a->data().toInt() == id)
                    return a;
    return nullptr;
}

} // namespace

TEST_F(ReportWindowTest, UndoAndRedoByKeysAndMenu)
{
    CKvarDoc& doc = frame->Doc();
    Click(Pane(), ClientOf(Pane(), 1, 1));
    ASSERT_EQ(doc.Sheet().ptCurCell, (KvarPair{1, 1}));
    QApplication::clipboard()->setText(QStringLiteral("收入"));
    Key(Pane(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Part0(doc, 1, 1), QStringLiteral("收入"));

    Key(Pane(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Part0(doc, 1, 1), QString());
    QAction* redo = MenuAction(main->menuBar(), QStringLiteral("编辑(&E)"), CommandId::EditRedo);
    ASSERT_NE(redo, nullptr);
    main->Commands().Refresh();
    ASSERT_TRUE(redo->isEnabled());
    redo->trigger();
    EXPECT_EQ(Part0(doc, 1, 1), QStringLiteral("收入"));
    // Alt+Backspace undoes as Ctrl+Z does, and Ctrl+Y below redoes as the menu item does.
    Key(Pane(), Qt::Key_Backspace, Qt::AltModifier);
    EXPECT_EQ(Part0(doc, 1, 1), QString());
    Key(Pane(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Part0(doc, 1, 1), QStringLiteral("收入"));
    // The one undone step has been redone, so after a refresh the menu item must be grey.
    main->Commands().Refresh();
    EXPECT_FALSE(redo->isEnabled());
}

TEST_F(ReportWindowTest, ABlockPastedIntoASecondReportKeepsItsBold)
{
    CKvarDoc& doc = frame->Doc();
    // The texts are put into the sheet directly, with the bold code ahead of A1's.
    doc.EditSheet().arText[doc.Sheet().CellIndex(0, 0)] = Cell({kEscG + QStringLiteral("项目"), QString(), QString()});
    doc.EditSheet().arText[doc.Sheet().CellIndex(1, 0)] = Cell({QStringLiteral("金额"), QString(), QString()});
    // A drag from A1 to B1 selects the range; Ctrl+C copies it.
    Press(Pane()->viewport(), ClientOf(Pane(), 0, 0));
    MoveHeld(Pane()->viewport(), ClientOf(Pane(), 1, 0));
    Release(Pane()->viewport(), ClientOf(Pane(), 1, 0));
    ASSERT_EQ(doc.Sheet().nSelMode, 2);
    Key(Pane(), Qt::Key_C, Qt::ControlModifier);
    // The plain text separates columns with a tab, ends the row with a line break and leaves out
    // the bold code. The bold found in the second report therefore cannot come from this text.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("项目\t金额\n"));

    OpenReportWindow(ReportDoc(GridSheet(5, 5)), true);
    auto* second = qobject_cast<CKvarChildFrm*>(main->MdiClient()->activeSubWindow());
    // Makes sure the new window is the active one; otherwise the paste would land in the first
    // report.
    ASSERT_TRUE(second && second != frame);
    QApplication::processEvents();
    second->Pane(0, 0)->setFocus();
    Key(second->Pane(0, 0), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Part0(second->Doc(), 0, 0), kEscG + QStringLiteral("项目"));
    EXPECT_EQ(Part0(second->Doc(), 1, 0), QStringLiteral("金额"));
    // Two cells were filled, but the paste is one undo step.
    ASSERT_EQ(second->Doc().History().UndoList().size(), 1);

    // Once another program put text there, the plain text pastes.
    QApplication::clipboard()->setText(QStringLiteral("甲\t乙\n"));
    Click(second->Pane(0, 0), ClientOf(second->Pane(0, 0), 0, 2));
    Key(second->Pane(0, 0), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Part0(second->Doc(), 0, 2), QStringLiteral("甲"));
}

TEST_F(ReportWindowTest, ABlockPastedOverTheEdgeKeepsWhatFitsAndNamesWhatItLeftOut)
{
    OpenReportWindow(ReportDoc(GridSheet(5, 5)), true);
    auto* small = qobject_cast<CKvarChildFrm*>(main->MdiClient()->activeSubWindow());
    ASSERT_TRUE(small && small != frame);
    QApplication::processEvents();
    CKvarView* pane = small->Pane(0, 0);
    pane->setFocus();
    // D4 in a sheet of 5 by 5 leaves room for two columns and two rows, so of the 4 by 4 block
    // only 1, 2, 5 and 6 fit.
    Click(pane, ClientOf(pane, 3, 3));
    CRecordingSink sink;
    QApplication::clipboard()->setText(QStringLiteral("1\t2\t3\t4\n5\t6\t7\t8\n9\t10\t11\t12\n13\t14\t15\t16\n"));
    Key(pane, Qt::Key_V, Qt::ControlModifier);
    const CKvarDoc& doc = small->Doc();
    EXPECT_EQ((QStringList{Part0(doc, 3, 3), Part0(doc, 4, 3), Part0(doc, 3, 4), Part0(doc, 4, 4)}),
              (QStringList{"1", "2", "5", "6"}));
    // The message counts rows and columns from 1 within the pasted block, not within the sheet:
    // its third and fourth are left out.
    EXPECT_EQ(sink.Texts(), QStringList{QStringLiteral("粘贴内容的第3至4行超出表格的最后一行，没有粘贴！\n"
                                                       "粘贴内容的第3至4列超出表格的最后一列，没有粘贴！")});
    // The same paste with the program's own box, pictured.
    Key(pane, Qt::Key_Z, Qt::ControlModifier);
    KvShotOfMessage("report_paste_left_out", [&] { Key(pane, Qt::Key_V, Qt::ControlModifier); });
    KvScreenShot("report_paste_kept");
}

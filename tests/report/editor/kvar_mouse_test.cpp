#include "editor_fixture.h"

#include "report/engine/kvar_sheet_selection.h"

#include <gtest/gtest.h>

namespace {

KvarRect Sel(const CKvarDoc& doc)
{
    return doc.Sheet().rectSel;
}

} // namespace

// Pane 600 x 400: row header 30, column header 20; columns 94, rows 30.
TEST(KvarMouse, HeaderClicksSelectWholeRowsColumnsOrTheSheet)
{
    EditorFixture f(GridSheet(10, 5));
    f.doc.EditSheet().ptCurCell = {3, 3};
    f.Click(QPoint(10, 10)); // the corner
    EXPECT_EQ(f.doc.Sheet().nSelMode, 2);
    EXPECT_EQ(Sel(f.doc), (KvarRect{0, 0, 4, 9}));
    EXPECT_EQ(f.doc.Sheet().ptCurCell, (KvarPair{0, 0}));

    f.doc.EditSheet().ptCurCell = {3, 3};
    f.Click(QPoint(10, 20 + 30 * 4 + 10)); // row header of row 4
    EXPECT_EQ(Sel(f.doc), (KvarRect{0, 4, 4, 4}));
    EXPECT_EQ(f.doc.Sheet().ptCurCell, (KvarPair{0, 4}));

    f.Click(QPoint(30 + 94 * 2 + 20, 10)); // column header of column 2
    EXPECT_EQ(Sel(f.doc), (KvarRect{2, 0, 2, 9}));
    EXPECT_EQ(f.doc.Sheet().ptCurCell, (KvarPair{2, 0}));

    // Shift on a header extends the range to it.
    f.Click(QPoint(30 + 94 * 4 + 20, 10), true);
    EXPECT_EQ(Sel(f.doc), (KvarRect{2, 0, 4, 9}));
}

TEST(KvarMouse, CtrlClicksKeepEarlierAreasAndAPlainClickDropsThem)
{
    EditorFixture f(GridSheet(10, 5));
    f.Click(f.In(0, 0));
    f.Click(f.In(2, 1), false, true);
    f.Click(f.In(4, 3), false, true);
    EXPECT_EQ(f.doc.Sheet().arSelAreas.size(), 2);
    EXPECT_EQ(f.doc.Sheet().arSelAreas[0], (KvarRect{0, 0, 0, 0}));
    EXPECT_EQ(f.doc.Sheet().arSelAreas[1], (KvarRect{2, 1, 2, 1}));
    EXPECT_EQ(Sel(f.doc), (KvarRect{4, 3, 4, 3}));
    EXPECT_EQ(f.doc.Sheet().nSelMode, 2);
    EXPECT_TRUE(KvarSheet::IsMultiArea(f.doc.Sheet()));

    f.Click(f.In(1, 1));
    EXPECT_TRUE(f.doc.Sheet().arSelAreas.isEmpty());
    EXPECT_EQ(f.doc.Sheet().nSelMode, 0);
    EXPECT_EQ(f.doc.Sheet().ptCurCell, (KvarPair{1, 1}));
}

TEST(KvarMouse, ShiftClickOnTheCurrentCellSelectsText)
{
    CKvarData sheet = GridSheet(4, 4);
    sheet.arText[0] = Cell({QStringLiteral("abcdefgh"), QString(), QString()});
    EditorFixture f(sheet);
    f.Click(f.In(0, 0, QPoint(3 + 8 * 2 + 2, 10))); // caret after "ab"
    EXPECT_EQ(f.doc.Sheet().nCaret, 2);
    f.Click(f.In(0, 0, QPoint(3 + 8 * 6 + 2, 10)), true);
    EXPECT_EQ(f.doc.Sheet().nSelMode, 1);
    EXPECT_EQ(f.doc.Sheet().nTextSelStart, 2);
    EXPECT_EQ(f.doc.Sheet().nTextSelEnd, 6);
    EXPECT_EQ(f.doc.Sheet().nCaret, 6);
}

TEST(KvarMouse, DragsExtendAndShrinkTheRange)
{
    EditorFixture f(GridSheet(10, 5));
    f.Press(f.In(1, 1));
    f.Move(f.In(3, 4));
    EXPECT_EQ(f.doc.Sheet().nSelMode, 2);
    EXPECT_EQ(Sel(f.doc), (KvarRect{1, 1, 3, 4}));
    f.Move(f.In(1, 1)); // back over the current cell
    EXPECT_EQ(Sel(f.doc), (KvarRect{1, 1, 1, 1}));
    f.Release();
    EXPECT_FALSE(f.mouse->IsCaptured());

    // From a row header: whole rows.
    f.Press(QPoint(10, 20 + 30 * 2 + 10));
    f.Move(QPoint(200, 20 + 30 * 5 + 10));
    EXPECT_EQ(Sel(f.doc), (KvarRect{0, 2, 4, 5}));
    f.Release();
}

TEST(KvarMouse, HoldingBelowThePaneMovesTheEndDownUntilTheLastRow)
{
    EditorFixture f(GridSheet(20, 3)); // 12 rows of 30 show in 380 pixels
    f.Press(f.In(0, 0));
    f.Move(QPoint(50, 420)); // below the pane
    const int first = Sel(f.doc).bottom;
    EXPECT_GE(first, 1);
    for (int tick = 1; tick <= 5; ++tick) {
        f.mouse->Tick({}, f.client);
        EXPECT_EQ(Sel(f.doc).bottom, std::min(first + tick, 19));
    }
    for (int tick = 0; tick < 30; ++tick)
        f.mouse->Tick({}, f.client);
    EXPECT_EQ(Sel(f.doc).bottom, 19);
    EXPECT_GT(f.editor->FirstRow(0), 0); // the pane follows the end
    f.Release();
    f.mouse->Tick({}, f.client);
    EXPECT_FALSE(f.mouse->IsCaptured());
    // Losing the focus ends the drag the same way.
    f.Press(f.In(0, f.editor->FirstRow(0)));
    f.mouse->Cancel();
    EXPECT_FALSE(f.mouse->IsCaptured());
}

TEST(KvarMouse, RowBorderDragsHideAndRestoreRows)
{
    EditorFixture f(GridSheet(10, 3));
    const int rowTop5 = 20 + 30 * 4; // row index 4 ("5")
    const int border = rowTop5 + 30;
    // Dragged 10 pixels above the row's top: the row is hidden, the one above
    // loses 10 pixels.
    ASSERT_TRUE(f.Press(QPoint(10, border)));
    EXPECT_EQ(f.mouse->HitKind(), kHitBorder);
    f.Move(QPoint(10, rowTop5 - 10));
    f.Release();
    EXPECT_EQ(f.editor->Geometry().Rows().Size(4), 0);
    EXPECT_EQ(f.editor->Geometry().Rows().Size(3), 20);
    ASSERT_EQ(f.doc.History().UndoList().size(), 1);
    EXPECT_EQ(f.doc.History().UndoList().last().nKind, KvarUndoSizes);
    EXPECT_TRUE(f.host.sizeInfo.last().isEmpty()); // cleared at the end

    // The band below the hidden row's border gives it a size again.
    const int hiddenAt = 20 + 30 * 3 + 20; // row 3's new bottom
    ASSERT_TRUE(f.Press(QPoint(10, hiddenAt + 2)));
    EXPECT_EQ(f.mouse->HitKind(), kHitHiddenBorder);
    f.Move(QPoint(10, hiddenAt + 2 + 25));
    f.Release();
    EXPECT_EQ(f.editor->Geometry().Rows().Size(4), 25);
    EXPECT_EQ(f.editor->Geometry().Rows().Size(3), 20);
    EXPECT_EQ(f.doc.History().UndoList().size(), 2);

    // A release where the size did not change records nothing.
    f.Press(QPoint(10, 20 + 30));
    f.Release();
    EXPECT_EQ(f.doc.History().UndoList().size(), 2);
}

TEST(KvarMouse, BorderDragShowsTheNewSize)
{
    EditorFixture f(GridSheet(10, 30));
    const int rowTop5 = 20 + 30 * 4;
    f.Press(QPoint(10, rowTop5 + 30));
    f.Move(QPoint(10, rowTop5 + 38));
    EXPECT_EQ(f.host.sizeInfo.last(), QStringLiteral("5 行高：10.0毫米")); // 38 / 3.79147
    EXPECT_TRUE(f.editor->TrackLine().active);
    f.Release();
    EXPECT_FALSE(f.editor->TrackLine().active);
    // A column border: the column letters and the width.
    f.Press(QPoint(30 + 94, 10));
    f.Move(QPoint(30 + 76, 10));
    EXPECT_EQ(f.host.sizeInfo.last(), QStringLiteral("A 栏宽：20.0毫米")); // 76 / 3.79147
    f.Release();
}

TEST(KvarMouse, ADoubleClickActsAsOneClick)
{
    // The pane ignores the second press; two plain clicks on one cell leave
    // it current with no selection.
    EditorFixture f(GridSheet(4, 4));
    f.Click(f.In(2, 2));
    f.Click(f.In(2, 2));
    EXPECT_EQ(f.doc.Sheet().ptCurCell, (KvarPair{2, 2}));
    EXPECT_EQ(f.doc.Sheet().nSelMode, 0);
}

TEST(KvarMouse, AnEmptySheetIgnoresTheMouse)
{
    EditorFixture f(BlankSheet(0, 0));
    EXPECT_FALSE(f.Press(QPoint(10, 10)));
    EXPECT_EQ(f.host.redraws, 0);
}

/*
 * Checks how stored sizes, zoom and scroll positions turn into pixels in a report pane. Most cases
 * build a sheet, wrap it in an EditorFixture, scroll or place the caret through the editor and
 * read the result back from the pane's geometry or the sheet. The scroll position lives in the
 * editor, so a pane is asked for again after each move. The axis search is tested by itself,
 * without an editor.
 */
#include "editor_fixture.h"

#include "report/editor/kvar_axis.h"

#include <gtest/gtest.h>

TEST(KvarGeometry, SizesAndHeadersFollowTheZoom)
{
    struct Case
    {
        // The zoom is applied before the fraction is cut off: at 200, 94.79 x 2 gives 189, where
        // doubling 94 would give 188. Headers are cut the same way: 30 x 25 / 100 = 7.5 draws as
        // 7.
        int zoom;
        int width;
        int pixels;
        int rowHeader;
        int columnHeader;
    } cases[] = {
        {100, 250, 94, 30, 20},                                                // 250 x 0.379147 = 94.79
        {25, 250, 23, 7, 5},      {200, 250, 189, 60, 40}, {0, 250, 23, 7, 5}, // a stored zoom below 25 draws at 25
        {1000, 250, 189, 60, 40},                                              // above 200 at 200
        {100, -40, 0, 30, 20},                                                 // a negative size draws as 0
    };
    for (const Case& c : cases) {
        CKvarData sheet = GridSheet(2, 2, c.width);
        sheet.nScrFact = c.zoom;
        EditorFixture f(sheet);
        const CKvarSheetGeometry& g = f.editor->Geometry();
        EXPECT_EQ(g.Columns().Size(0), c.pixels) << c.zoom << " " << c.width;
        EXPECT_EQ(g.RowHeaderWidth(), c.rowHeader) << c.zoom;
        EXPECT_EQ(g.ColumnHeaderHeight(), c.columnHeader) << c.zoom;
    }
}

TEST(KvarGeometry, PanesOfTheSecondSplitHaveNoHeaders)
{
    EditorFixture f(GridSheet(10, 10));
    const CKvarPaneGeometry first = f.Pane();
    EXPECT_EQ(first.CellOrigin(0, 0), QPoint(30, 20));
    // A pane right of the split has no row header, so its cells start at x 0, but it keeps the
    // column header above. The pane below is the other way round.
    KvarPanePlace right;
    right.splitColumn = 1;
    right.splitColumns = 2;
    EXPECT_EQ(f.Pane(right).CellOrigin(0, 0).x(), 0);
    EXPECT_EQ(f.Pane(right).CellOrigin(0, 0).y(), 20);
    KvarPanePlace below;
    below.splitRow = 1;
    EXPECT_EQ(f.Pane(below).CellOrigin(0, 0), QPoint(30, 0));
}

TEST(KvarGeometry, FindAtGivesTheColumnReachingThePosition)
{
    CKvarAxis none;
    none.Update({}, 0, 100, 1);
    CKvarAxis one;
    one.Update({100}, 1, 100, 1);
    CKvarAxis three;
    three.Update({100, 100, 100}, 3, 100, 1);
    struct Case
    {
        // A position on a border belongs to the column before it: 100 still finds column 0, 101
        // finds column 1. Past the end the last column is given, and an empty axis gives 0.
        const CKvarAxis* axis;
        int pos;
        int index;
        int start;
    } cases[] = {
        {&none, 50, 0, 0},     {&one, 250, 0, 0},     {&three, 0, 0, 0},     {&three, 100, 0, 0},
        {&three, 101, 1, 100}, {&three, 250, 2, 200}, {&three, 900, 2, 200},
    };
    for (const Case& c : cases) {
        // FindAt writes the found column's start over the position, so it gets a copy.
        int pos = c.pos;
        EXPECT_EQ(c.axis->FindAt(&pos), c.index) << c.pos;
        EXPECT_EQ(pos, c.start) << c.pos;
    }
}

TEST(KvarGeometry, ScrollingMovesByWholeColumnsAndRows)
{
    // Columns of 94 pixels; the pane shows 570 pixels of cells.
    EditorFixture f(GridSheet(50, 40));
    const auto first = [&] { return f.editor->FirstColumn(0); };
    // Six columns end at 564 pixels; the seventh, index 6, ends at 658.
    EXPECT_TRUE(f.editor->ScrollHorz(f.Pane(), KvarScrollCode::PageForward));
    EXPECT_EQ(first(), 6); // the first column ending beyond 570
    EXPECT_TRUE(f.editor->ScrollHorz(f.Pane(), KvarScrollCode::LineForward));
    EXPECT_EQ(first(), 7);
    f.editor->SetFirstColumn(0, 10);
    EXPECT_TRUE(f.editor->ScrollHorz(f.Pane(), KvarScrollCode::PageBack));
    EXPECT_EQ(first(), 4); // six columns (564 pixels) back, a seventh would pass 570
    EXPECT_TRUE(f.editor->ScrollHorz(f.Pane(), KvarScrollCode::Last));
    EXPECT_EQ(first(), 39);
    EXPECT_FALSE(f.editor->ScrollHorz(f.Pane(), KvarScrollCode::LineForward));
    EXPECT_TRUE(f.editor->ScrollHorz(f.Pane(), KvarScrollCode::Thumb, 94 * 3 + 10));
    EXPECT_EQ(first(), 3); // the column holding the thumb's position
    EXPECT_TRUE(f.editor->ScrollVert(f.Pane(), KvarScrollCode::LineForward));
    EXPECT_EQ(f.editor->FirstRow(0), 1);

    // A column wider than the pane: a page still moves one column.
    CKvarData wide = GridSheet(5, 5);
    // 3000 units are about 1137 pixels, so not one whole column fits and a page counted in whole
    // columns would not move at all.
    wide.arColWidth[0] = 3000;
    EditorFixture w(wide);
    EXPECT_TRUE(w.editor->ScrollHorz(w.Pane(), KvarScrollCode::PageForward));
    EXPECT_EQ(w.editor->FirstColumn(0), 1);
}

TEST(KvarGeometry, PanesOfOneSplitRowShareTheirFirstRow)
{
    EditorFixture f(GridSheet(50, 40));
    KvarPanePlace right;
    right.splitColumn = 1;
    right.splitColumns = 2;
    f.editor->ScrollVert(f.Pane(right), KvarScrollCode::LineForward);
    EXPECT_EQ(f.Pane().FirstRow(), 1);
    EXPECT_EQ(f.Pane(right).FirstRow(), 1);
    EXPECT_EQ(f.Pane().FirstColumn(), 0);
    f.editor->ScrollHorz(f.Pane(right), KvarScrollCode::LineForward);
    // The first column is kept for each split column by itself, unlike the first row.
    EXPECT_EQ(f.Pane(right).FirstColumn(), 1);
    EXPECT_EQ(f.Pane().FirstColumn(), 0);
}

TEST(KvarGeometry, TextScrollKeepsTheCaretInsideALongText)
{
    CKvarData sheet = GridSheet(3, 3);
    sheet.arText[0] = Cell({QString(60, QLatin1Char('x')), QString(), QString()});
    sheet.nCaret = 60;
    EditorFixture f(sheet);
    // Setting the current cell also fits nTextScroll to the caret, so it is called again below
    // after nCaret changes.
    f.editor->SetCurrentCell(f.Pane(), {0, 0}, 0);
    const QRect caret = f.editor->CaretInCell();
    EXPECT_GT(f.doc.Sheet().nTextScroll, 0);
    EXPECT_LT(caret.x(), 94 - 3);
    EXPECT_EQ(caret.width(), 16 / 15 + 1);
    EXPECT_EQ(caret.height(), 16);
    // Home: the whole text from its start again.
    f.doc.EditSheet().nCaret = 0;
    f.editor->SetCurrentCell(f.Pane(), {0, 0}, 0);
    EXPECT_EQ(f.doc.Sheet().nTextScroll, 0);
    EXPECT_EQ(f.editor->CaretInCell().x(), 3);
}

TEST(KvarGeometry, EnsureCellVisibleBringsTheCellsBottomIntoThePane)
{
    EditorFixture f(GridSheet(200, 10)); // rows of 30 pixels, 380 shown
    const KvarPair cell{0, 40};
    f.editor->EnsureCellVisible(f.Pane(), false, &cell);
    // Taken after the scrolling, since the cell's place depends on the first row.
    const CKvarPaneGeometry pane = f.Pane();
    const QRect rect = pane.CellRect(0, 40);
    const QRect area = pane.VisibleCellArea();
    EXPECT_LE(rect.bottom(), area.bottom());
    EXPECT_GE(rect.top(), area.top());
    // The cell ends less than one row above the area's end, so the view has not scrolled further
    // than needed.
    EXPECT_GT(rect.bottom(), area.bottom() - 30);
}

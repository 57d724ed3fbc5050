/*
 * Checks what the editor shows about the current cell and its formats, and how it treats stored
 * positions that lie outside the sheet. Each test builds a small sheet, hands it to an
 * EditorFixture and compares what the editor reads with what the document holds. The first two
 * tests change the selection after the fixture exists, so they read live state; the last one puts
 * its bad values in beforehand and looks at them once the fixture is built.
 */
#include "editor_fixture.h"

#include <gtest/gtest.h>

TEST(KvarBars, TheCellAddressNamesColumnLettersAndRowNumber)
{
    EditorFixture f(GridSheet(10, 30));
    // Column first, then row, both counted from 0: 25 is Z, 26 is AA, so 27 gives AB, and row 4 is
    // shown as 5.
    f.doc.EditSheet().ptCurCell = {27, 4};
    EXPECT_EQ(f.editor->CellAddress(), QStringLiteral("AB栏,5行"));
    EXPECT_EQ(f.editor->ReadFormatBar().address, QStringLiteral("AB栏,5行"));
}

TEST(KvarBars, MixedFormatsLeaveTheBoxesEmptyAndBoldOff)
{
    CKvarData sheet = GridSheet(3, 3);
    const QString esc(QChar(0x1b));
    const QString fs(QChar(0x1c));
    sheet.arText[0] =
        Cell({esc + QStringLiteral("G") + esc + QStringLiteral("O黑体") + fs + QStringLiteral("甲"), {}, {}});
    sheet.arText[1] = Cell({esc + QStringLiteral("G乙"), {}, {}});
    sheet.arText[2] = Cell({QStringLiteral("丙"), {}, {}});
    EditorFixture f(sheet);
    f.doc.EditSheet().nSelMode = 2;
    // Columns 0 to 1 of row 0: only the first cell names a face, so the faces differ and the box
    // stays empty, while size and weight agree.
    f.doc.EditSheet().rectSel = {0, 0, 1, 0};
    KvarFormatBarState state = f.editor->ReadFormatBar();
    EXPECT_TRUE(state.face.isEmpty());
    EXPECT_EQ(state.size, QStringLiteral("16"));
    EXPECT_TRUE(f.doc.FormatState().bold); // both bold

    f.doc.EditSheet().rectSel = {1, 0, 2, 0};
    state = f.editor->ReadFormatBar();
    EXPECT_EQ(state.face, QStringLiteral("宋体"));
    EXPECT_FALSE(f.doc.FormatState().bold); // weights differ
    EXPECT_EQ(f.doc.FormatState().hAlign, 0);
}

TEST(KvarBars, StoredStateOutsideTheSheetIsBroughtInside)
{
    CKvarData sheet = GridSheet(4, 3);
    sheet.arText[0] = Cell({QStringLiteral("abc"), {}, {}});
    sheet.ptCurCell = {9, 9};
    sheet.rectSel = {-5, 2, 40, 40};
    sheet.nSelMode = 7;
    // The first area is cut back to the last column 2 and row 3; the second starts beyond both and
    // is dropped, so one area remains.
    sheet.arSelAreas = {KvarRect{1, 1, 9, 9}, KvarRect{20, 20, 30, 30}};
    sheet.nCaret = 500;
    sheet.nTextScroll = -3;
    sheet.arRowHeight[1] = -50;
    sheet.arSpanStart[4] = {0, 0};
    sheet.arSpanEnd[4] = {12, 0};
    sheet.arAlign[4] = {6, 0};
    EditorFixture f(sheet);
    const CKvarData& d = f.doc.Sheet();
    EXPECT_EQ(d.ptCurCell, (KvarPair{2, 3}));
    EXPECT_EQ(d.rectSel, (KvarRect{0, 2, 2, 3}));
    ASSERT_EQ(d.arSelAreas.size(), 1);
    EXPECT_EQ(d.arSelAreas[0], (KvarRect{1, 1, 2, 3}));
    EXPECT_EQ(d.nSelMode, 0);
    EXPECT_EQ(d.nTextScroll, 0);
    EXPECT_EQ(f.editor->Geometry().Rows().Size(1), 0);

    // The caret is limited to the visible text of the current cell.
    f.doc.EditSheet().ptCurCell = {0, 0};
    f.doc.EditSheet().nCaret = 99;
    f.editor->SetCurrentCell(f.Pane(), {0, 0}, 0);
    EXPECT_EQ(f.doc.Sheet().nCaret, 3);
}

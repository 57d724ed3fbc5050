// The selection helpers and the layout operations of the report document:
// alignment and spans, lines and backgrounds, widths and heights.
#include "report/engine/kvar_doc.h"
#include "report/engine/kvar_sheet_align.h"
#include "report/engine/kvar_sheet_lines.h"
#include "report/engine/kvar_sheet_selection.h"
#include "report/engine/kvar_sheet_sizes.h"
#include "report_fixture.h"

#include <gtest/gtest.h>

namespace {

// A document over a blank sheet with the current cell at (0, 0).
struct Doc : CKvarDoc
{
    Doc(int rows, int columns) { EditSheet() = BlankSheet(rows, columns); }

    KvarPair Align(int c, int r) const { return Sheet().arAlign.at(Sheet().CellIndex(c, r)); }
    KvarPair From(int c, int r) const { return Sheet().arSpanStart.at(Sheet().CellIndex(c, r)); }
    KvarPair To(int c, int r) const { return Sheet().arSpanEnd.at(Sheet().CellIndex(c, r)); }
    void Select(KvarRect range, QList<KvarRect> areas = {})
    {
        EditSheet().nSelMode = 2;
        EditSheet().rectSel = range;
        EditSheet().arSelAreas = areas;
    }
    void Cell(int c, int r)
    {
        EditSheet().nSelMode = 0;
        EditSheet().ptCurCell = {c, r};
    }
};

} // namespace

TEST(KvarSelection, ClampSelectionBringsTheRangeIntoTheSheet)
{
    Doc doc(3, 4);
    doc.EditSheet().rectSel = {-1, 5, 7, -2};
    KvarSheet::ClampSelection(doc.EditSheet());
    EXPECT_EQ(doc.Sheet().rectSel, (KvarRect{0, 2, 3, 0}));

    Doc empty(0, 0);
    empty.EditSheet().rectSel = {3, -4, 5, 6};
    KvarSheet::ClampSelection(empty.EditSheet());
    EXPECT_EQ(empty.Sheet().rectSel, (KvarRect{0, 0, 0, 0}));
}

TEST(KvarSelection, AreaContainsCellsHeadersAndTheCorner)
{
    const Doc doc(3, 4); // rows 0..2, columns 0..3
    const struct
    {
        KvarRect area;
        int column, row;
        bool holds;
    } cases[] = {
        {{1, 1, 2, 2}, 2, 1, true},   {{1, 1, 2, 2}, 3, 1, false},   {{1, 1, 2, 2}, 1, 0, false},
        {{1, 0, 2, 2}, 2, -1, true},  {{1, 1, 2, 2}, 2, -1, false},  {{1, 0, 2, 2}, 3, -1, false},
        {{0, 1, 3, 1}, -1, 1, true},  {{0, 1, 2, 1}, -1, 1, false},  {{0, 1, 3, 1}, -1, 2, false},
        {{0, 0, 3, 2}, -1, -1, true}, {{0, 0, 3, 1}, -1, -1, false},
    };
    for (const auto& t : cases) {
        EXPECT_EQ(
            KvarSheet::AreaContains(doc.Sheet(), t.area.left, t.area.top, t.area.right, t.area.bottom, t.column, t.row),
            t.holds)
            << t.column << "," << t.row;
    }
}

TEST(KvarSelection, IsInMultiSelectionOnlyInCellRanges)
{
    Doc doc(5, 5);
    doc.EditSheet().rectSel = {3, 3, 1, 1}; // not normalised
    doc.EditSheet().arSelAreas = {{4, 0, 4, 0}};
    for (int mode : {0, 1}) {
        doc.EditSheet().nSelMode = mode;
        EXPECT_FALSE(KvarSheet::IsInMultiSelection(doc.Sheet(), 2, 2));
    }
    doc.EditSheet().nSelMode = 2;
    EXPECT_TRUE(KvarSheet::IsInMultiSelection(doc.Sheet(), 2, 2));
    EXPECT_TRUE(KvarSheet::IsInMultiSelection(doc.Sheet(), 4, 0));
    EXPECT_FALSE(KvarSheet::IsInMultiSelection(doc.Sheet(), 4, 1));
}

TEST(KvarAlignment, OneCellNeverSpans)
{
    Doc doc(5, 5);
    doc.Cell(1, 1);
    EXPECT_TRUE(KvarSheet::SetSelectionAlignment(doc.EditSheet(), 6, 0, true, false));
    EXPECT_EQ(doc.Align(1, 1), (KvarPair{2, 0}));
    EXPECT_FALSE(KvarSheet::SetSelectionAlignment(doc.EditSheet(), 2, 0, true, false)); // already so
    EXPECT_FALSE(KvarSheet::SetSelectionAlignment(doc.EditSheet(), 5, 1, false, false));
    EXPECT_FALSE(KvarSheet::SetSelectionAlignment(doc.EditSheet(), 0, 4, false, true)); // "跨行" on one cell is "居中"
    EXPECT_TRUE(KvarSheet::SetSelectionAlignment(doc.EditSheet(), 0, 1, false, true));
    EXPECT_EQ(doc.Align(1, 1), (KvarPair{2, 1}));
    Doc empty(0, 3);
    EXPECT_FALSE(KvarSheet::SetSelectionAlignment(empty.EditSheet(), 1, 1, true, true));
}

TEST(KvarAlignment, SpansOverSeveralAreasAreRefused)
{
    Doc doc(5, 5);
    doc.Select({0, 0, 1, 0}, {{3, 3, 4, 4}});
    const CKvarData before = doc.Sheet();
    EXPECT_FALSE(KvarSheet::SetSelectionAlignment(doc.EditSheet(), 6, 0, true, false));
    EXPECT_FALSE(KvarSheet::SetSelectionAlignment(doc.EditSheet(), 0, 4, false, true));
    EXPECT_TRUE(doc.Sheet().IsSameFormats(before));

    EXPECT_TRUE(KvarSheet::SetSelectionAlignment(doc.EditSheet(), 1, 2, true, true));
    for (const auto& [c, r] : {std::pair{0, 0}, {1, 0}, {3, 3}, {4, 4}})
        EXPECT_EQ(doc.Align(c, r), (KvarPair{1, 2}));
    EXPECT_EQ(doc.Align(2, 0), (KvarPair{0, 0}));
}

TEST(KvarAlignment, ASpanIsMadeOverARangeAndClearedFromAnyOfItsCells)
{
    Doc doc(6, 8);
    doc.Select({5, 3, 2, 3}); // "跨栏居中" over columns 2..5 of row 3
    ASSERT_TRUE(KvarSheet::SetSelectionAlignment(doc.EditSheet(), 6, 0, true, false));
    for (int c = 2; c <= 5; ++c) {
        EXPECT_EQ(doc.Align(c, 3).first, 6);
        EXPECT_EQ(doc.From(c, 3).first, 2);
        EXPECT_EQ(doc.To(c, 3).first, 5);
    }
    EXPECT_EQ(doc.Align(6, 3).first, 0);

    doc.Cell(4, 3); // "居左" on one of them
    ASSERT_TRUE(KvarSheet::SetSelectionAlignment(doc.EditSheet(), 0, 0, true, false));
    for (int c = 2; c <= 5; ++c) {
        EXPECT_EQ(doc.Align(c, 3).first, 0);
        EXPECT_EQ(doc.From(c, 3).first, 0);
        EXPECT_EQ(doc.To(c, 3).first, 0);
    }

    doc.Select({1, 1, 1, 4}); // "跨行" over rows 1..4 of column 1
    ASSERT_TRUE(KvarSheet::SetSelectionAlignment(doc.EditSheet(), 0, 4, false, true));
    EXPECT_EQ(doc.Align(1, 2), (KvarPair{0, 4}));
    EXPECT_EQ(doc.From(1, 4), (KvarPair{0, 1}));
    EXPECT_EQ(doc.To(1, 1), (KvarPair{0, 4}));
    KvarSheet::ClearCellSpan(doc.EditSheet(), 1, 3, false, true);
    for (int r = 1; r <= 4; ++r) {
        EXPECT_EQ(doc.Align(1, r), (KvarPair{0, 0}));
        EXPECT_EQ(doc.From(1, r), (KvarPair{0, 0}));
        EXPECT_EQ(doc.To(1, r), (KvarPair{0, 0}));
    }
}

TEST(KvarAlignment, UniformFlags)
{
    Doc doc(4, 4);
    doc.Select({0, 0, 2, 0});
    KvarSheet::SetSelectionAlignment(doc.EditSheet(), 7, 0, true, false);
    doc.Cell(1, 0); // one cell of a span: a span cannot be set on it
    KvarSelectionAlignment a = KvarSheet::GetSelectionAlignment(doc.Sheet());
    EXPECT_EQ(a.codes, (KvarPair{7, 0}));
    EXPECT_FALSE(a.horizontalUniform);
    EXPECT_TRUE(a.verticalUniform);

    doc.Select({0, 0, 2, 0});
    a = KvarSheet::GetSelectionAlignment(doc.Sheet());
    EXPECT_TRUE(a.horizontalUniform && a.verticalUniform && !a.multiArea);

    doc.EditSheet().arAlign[doc.Sheet().CellIndex(3, 2)] = {1, 2};
    doc.Select({3, 2, 0, 0}); // the anchor is the reference
    a = KvarSheet::GetSelectionAlignment(doc.Sheet());
    EXPECT_EQ(a.codes, (KvarPair{1, 2}));
    EXPECT_FALSE(a.horizontalUniform);
    EXPECT_FALSE(a.verticalUniform);

    doc.Select({3, 2, 3, 2}, {{3, 3, 3, 3}});
    a = KvarSheet::GetSelectionAlignment(doc.Sheet());
    EXPECT_TRUE(a.multiArea);
    EXPECT_FALSE(a.horizontalUniform);
}

TEST(KvarLines, InnerReference)
{
    Doc doc(4, 4);
    doc.Select({1, 1, 2, 2}); // 2 x 2: no reference
    KvarSelectionLines l;
    ASSERT_TRUE(KvarSheet::GetSelectionLines(doc.Sheet(), &l));
    EXPECT_EQ(l.innerStyle, 1);
    EXPECT_EQ(l.innerColor, 0xC0C0C0);
    EXPECT_FALSE(l.innerStyleGiven);
    EXPECT_FALSE(l.innerColorGiven);
    EXPECT_TRUE(l.edgeStyleGiven[0] && l.edgeColorGiven[3] && l.backgroundGiven);
    EXPECT_EQ(l.background, 0xFFFFFF);

    doc.Select({1, 0, 1, 2}); // 3 rows x 1 column: the line below the first row
    doc.EditSheet().arLineStyle[doc.Sheet().PointIndex(1, 1)].second = 3;
    doc.EditSheet().arLineColor[doc.Sheet().PointIndex(1, 1)].second = 0xFF;
    doc.EditSheet().arLineColor[doc.Sheet().PointIndex(1, 2)].second = 0xFF;
    ASSERT_TRUE(KvarSheet::GetSelectionLines(doc.Sheet(), &l));
    EXPECT_EQ(l.innerStyle, 3);
    EXPECT_EQ(l.innerColor, 0xFF);
    EXPECT_FALSE(l.innerStyleGiven); // the other inner line is thin
    EXPECT_TRUE(l.innerColorGiven);
}

TEST(KvarLines, EdgesAndBackgroundAreReadAndWritten)
{
    Doc doc(4, 4);
    doc.EditSheet().arBkColor[doc.Sheet().CellIndex(2, 2)] = 0xFF00;
    doc.EditSheet().arLineStyle[doc.Sheet().PointIndex(3, 2)].first = 2; // the right edge of (2, 2)
    doc.Select({1, 1, 2, 2});
    KvarSelectionLines l;
    ASSERT_TRUE(KvarSheet::GetSelectionLines(doc.Sheet(), &l));
    EXPECT_FALSE(l.backgroundGiven);
    EXPECT_EQ(l.edgeStyle[2], 2); // the reference is the bottom one
    EXPECT_FALSE(l.edgeStyleGiven[2]);

    const CKvarData before = doc.Sheet();
    KvarSelectionLines set;
    set.edgeStyle = {0, 2, 2, 3};
    set.edgeStyleGiven = {true, true, true, true};
    set.edgeColor = {0, 0x10, 0x20, 0x30};
    set.edgeColorGiven = {false, true, false, true};
    set.innerStyle = 0;
    set.innerStyleGiven = true;
    set.background = 0x123456;
    set.backgroundGiven = true;
    ASSERT_TRUE(KvarSheet::SetSelectionLines(doc.EditSheet(), set));
    const auto style = [&](int c, int r) { return doc.Sheet().arLineStyle.at(doc.Sheet().PointIndex(c, r)); };
    const auto color = [&](int c, int r) { return doc.Sheet().arLineColor.at(doc.Sheet().PointIndex(c, r)); };
    EXPECT_EQ(style(1, 1), (KvarPair{0, 2}));
    EXPECT_EQ(color(1, 1), (KvarPair{0, 0x10}));
    EXPECT_EQ(style(2, 1), (KvarPair{0, 2})); // inner vertical, top
    EXPECT_EQ(style(1, 2), (KvarPair{0, 0})); // left, inner horizontal
    EXPECT_EQ(style(3, 2), (KvarPair{2, 1})); // right edge; its horizontal line is the next cell's
    EXPECT_EQ(style(3, 1), (KvarPair{2, 1})); // the horizontal line of (right + 1, top) untouched
    EXPECT_EQ(color(3, 1), before.arLineColor.at(doc.Sheet().PointIndex(3, 1)));
    EXPECT_EQ(style(2, 3), (KvarPair{1, 3})); // bottom edge; its vertical line is the cell below's
    EXPECT_EQ(color(2, 3), (KvarPair{0, 0x30}));
    EXPECT_EQ(style(3, 3), (KvarPair{1, 1})); // the corner point (right + 1, bottom + 1)
    for (int r = 1; r <= 2; ++r) {
        for (int c = 1; c <= 2; ++c)
            EXPECT_EQ(doc.Sheet().arBkColor.at(doc.Sheet().CellIndex(c, r)), 0x123456);
    }
    EXPECT_EQ(doc.Sheet().arBkColor.at(doc.Sheet().CellIndex(3, 2)), 0xFFFFFF);

    ASSERT_TRUE(KvarSheet::GetSelectionLines(doc.Sheet(), &l));
    EXPECT_EQ(l.edgeStyle, (std::array<qint32, 4>{0, 2, 2, 3}));
    EXPECT_EQ(l.edgeStyleGiven, (std::array<bool, 4>{true, true, true, true}));
    EXPECT_TRUE(l.backgroundGiven);
}

TEST(KvarLines, SeveralAreasAndEmptySheetsAreLeftAlone)
{
    Doc doc(4, 4);
    doc.Select({0, 0, 1, 1}, {{3, 3, 3, 3}});
    KvarSelectionLines l;
    l.innerStyle = 42;
    EXPECT_FALSE(KvarSheet::GetSelectionLines(doc.Sheet(), &l));
    EXPECT_EQ(l.innerStyle, 42);
    const CKvarData before = doc.Sheet();
    l.innerStyleGiven = l.backgroundGiven = true;
    EXPECT_FALSE(KvarSheet::SetSelectionLines(doc.EditSheet(), l));
    EXPECT_TRUE(doc.Sheet().IsSameFormats(before));
    Doc empty(0, 0);
    EXPECT_FALSE(KvarSheet::GetSelectionLines(empty.Sheet(), &l));
    EXPECT_FALSE(KvarSheet::SetSelectionLines(empty.EditSheet(), l));
}

TEST(KvarSizes, FromTheScreen)
{
    const struct
    {
        int zoom;
        double scale;
        int width;
    } cases[] = {
        // the smallest size drawn at 100 pixels; a zoom outside 25..200 reads at the limit
        {100, 0.379147, 264}, {200, 0.379147, 132}, {0, 0.379147, 1055}, {-5, 0.379147, 1055}, {100, 0, 7},
    };
    for (const auto& t : cases) {
        Doc doc(2, 2);
        doc.EditSheet().arColWidth = {7, 7};
        doc.EditSheet().arRowHeight = {7, 7};
        doc.EditSheet().nScrFact = t.zoom;
        doc.SetScreenScale(t.scale, t.scale);
        KvarSheet::SetColumnWidthFromScreen(doc.EditSheet(), doc.ScreenScaleX(), 1, 100);
        KvarSheet::SetRowHeightFromScreen(doc.EditSheet(), doc.ScreenScaleY(), 0, 100);
        KvarSheet::SetColumnWidthFromScreen(doc.EditSheet(), doc.ScreenScaleX(), 2, 100); // past the sheet
        EXPECT_EQ(doc.Sheet().arColWidth, (QList<qint32>{7, t.width})) << t.zoom << " " << t.scale;
        EXPECT_EQ(doc.Sheet().arRowHeight, (QList<qint32>{t.width, 7}));
    }
}

TEST(KvarSizes, ADragResizesTheSelectionOnlyWhenItSpansWholeColumnsOrRows)
{
    Doc doc(3, 4);
    doc.EditSheet().arColWidth = {1, 1, 1, 1};
    doc.EditSheet().arRowHeight = {1, 1, 1};
    doc.Select({2, 2, 1, 0}); // columns 1..2, every row
    EXPECT_TRUE(
        KvarSheet::ResizeSelectionFromScreen(doc.EditSheet(), doc.ScreenScaleX(), doc.ScreenScaleY(), 2, -1, 100));
    EXPECT_EQ(doc.Sheet().arColWidth, (QList<qint32>{1, 264, 264, 1})); // drawn at 100 pixels
    EXPECT_FALSE(KvarSheet::ResizeSelectionFromScreen(doc.EditSheet(), doc.ScreenScaleX(), doc.ScreenScaleY(), 3, -1,
                                                      50)); // not in it
    EXPECT_FALSE(KvarSheet::ResizeSelectionFromScreen(doc.EditSheet(), doc.ScreenScaleX(), doc.ScreenScaleY(), -1, 1,
                                                      50)); // not every column
    doc.Select({0, 1, 1, 1});
    EXPECT_FALSE(KvarSheet::ResizeSelectionFromScreen(doc.EditSheet(), doc.ScreenScaleX(), doc.ScreenScaleY(), 0, -1,
                                                      50)); // not every row
    doc.Select({0, 1, 3, 2});
    doc.EditSheet().arSelAreas = {{0, 0, 0, 0}};
    EXPECT_FALSE(KvarSheet::ResizeSelectionFromScreen(doc.EditSheet(), doc.ScreenScaleX(), doc.ScreenScaleY(), -1, 1,
                                                      50)); // several areas
    doc.EditSheet().arSelAreas.clear();
    doc.EditSheet().nSelMode = 0;
    EXPECT_FALSE(
        KvarSheet::ResizeSelectionFromScreen(doc.EditSheet(), doc.ScreenScaleX(), doc.ScreenScaleY(), -1, 1, 50));
    doc.EditSheet().nSelMode = 2;
    EXPECT_TRUE(
        KvarSheet::ResizeSelectionFromScreen(doc.EditSheet(), doc.ScreenScaleX(), doc.ScreenScaleY(), -1, 1, 100));
    EXPECT_EQ(doc.Sheet().arRowHeight, (QList<qint32>{1, 264, 264}));
    EXPECT_EQ(doc.Sheet().arColWidth, (QList<qint32>{1, 264, 264, 1}));
}

TEST(KvarSizes, TheSizeDialogsRange)
{
    Doc doc(3, 4);
    doc.EditSheet().arColWidth = {300, 250, 250, 250};
    doc.EditSheet().arRowHeight = {70, 70, 80};
    doc.Select({3, 1, 1, 0});
    KvarSelectionSizes s = KvarSheet::GetSelectionSizes(doc.Sheet());
    EXPECT_EQ(s.range, (KvarRect{1, 0, 3, 1}));
    EXPECT_EQ(s.width, 250);
    EXPECT_EQ(s.height, 70);
    EXPECT_TRUE(s.widthsUniform && s.heightsUniform);
    doc.Select({0, 0, 1, 2});
    s = KvarSheet::GetSelectionSizes(doc.Sheet());
    EXPECT_EQ(s.width, 300);
    EXPECT_FALSE(s.widthsUniform);
    EXPECT_FALSE(s.heightsUniform);

    KvarSheet::SetRangeSizes(doc.EditSheet(), {2, 2, 1, 1}, 120, 90, true, false);
    EXPECT_EQ(doc.Sheet().arColWidth, (QList<qint32>{300, 120, 120, 250}));
    EXPECT_EQ(doc.Sheet().arRowHeight, (QList<qint32>{70, 70, 80}));
    KvarSheet::SetRangeSizes(doc.EditSheet(), {0, 1, 9, 9}, 5, 90, false, true); // cut to the sheet
    EXPECT_EQ(doc.Sheet().arRowHeight, (QList<qint32>{70, 90, 90}));
    EXPECT_EQ(doc.Sheet().arColWidth.size(), 4);
}

TEST(KvarSheet, OperationsGrowShortArraysToTheCounts)
{
    Doc doc(2, 3);
    doc.EditSheet().arBkColor.resize(2);
    doc.EditSheet().arLineStyle.resize(5);
    doc.EditSheet().arColWidth.clear();
    doc.Select({0, 0, 2, 1});
    EXPECT_TRUE(KvarSheet::SetSelectionAlignment(doc.EditSheet(), 1, 1, true, true));
    EXPECT_EQ(doc.Sheet().arBkColor.size(), 6);
    EXPECT_EQ(doc.Sheet().arLineStyle.size(), 12);
    EXPECT_EQ(doc.Sheet().arColWidth, (QList<qint32>{0, 0, 0}));
}

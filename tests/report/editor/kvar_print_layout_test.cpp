#include "editor_fixture.h"

#include "report/editor/kvar_print_layout.h"

#include <gtest/gtest.h>

namespace {

// A sheet of equal cells on a paper without margins; one device pixel per
// 0.1 mm, so device sizes are the stored ones at zoom 100.
CKvarDoc* Doc(CKvarDoc& doc, int rows, int columns, int width, int height, KvarPair paper)
{
    doc.EditSheet() = GridSheet(rows, columns, width, height);
    doc.EditSheet().sizePaper = paper;
    doc.EditSheet().rectBound = {0, 0, 0, 0};
    doc.EditSheet().rectStatic = {0, 0, 0, 0};
    return &doc;
}

} // namespace

TEST(PrintLayoutTest, PaperMarginsAndZoom)
{
    CKvarData sheet;
    sheet.sizePaper = {2970, 2100};
    sheet.bIsRowFirst = 2;
    EXPECT_EQ(CKvarPrintLayout::RequestedPaper(sheet), (KvarPair{2100, 2970}));
    sheet.bIsRowFirst = 0;
    EXPECT_EQ(CKvarPrintLayout::RequestedPaper(sheet), (KvarPair{2970, 2100}));
    EXPECT_EQ(CKvarPrintLayout::MarginWarning({50, 300, 200, 200}, {63, 63}), QStringLiteral("左边纸边距太小！"));
    EXPECT_EQ(CKvarPrintLayout::MarginWarning({1, 2, 3, 4}, {63, 63}), QStringLiteral("左上右下边纸边距太小！"));
    EXPECT_EQ(CKvarPrintLayout::MarginWarning({63, 63, 63, 63}, {63, 63}), QString());
    EXPECT_EQ(CKvarPrintLayout::PrintZoom(5), 10);
    EXPECT_EQ(CKvarPrintLayout::PrintZoom(1000), 400);
    EXPECT_EQ(CKvarPrintLayout::PrintZoom(90), 90);

    // A zoom out of range is drawn at the limit; the stored one stays.
    CKvarDoc doc;
    Doc(doc, 10, 4, 100, 100, {1000, 1000});
    doc.EditSheet().nLpFact = 1000;
    const CKvarPrintLayout big(doc, 1, 1, {0, 0});
    EXPECT_EQ(big.Columns().Size(0), 400);
    EXPECT_EQ(big.PageCount(), 4 * 10 / 2 / 2);
    EXPECT_EQ(doc.Sheet().nLpFact, 1000);
}

TEST(PrintLayoutTest, PageOrderInBothDirections)
{
    // 3 page columns x 2 page rows.
    CKvarDoc doc;
    Doc(doc, 4, 6, 100, 100, {250, 250});
    struct Case
    {
        int order;
        bool landscape;
        QList<KvarPair> pages;
    };
    const QList<KvarPair> columnsFirst{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}};
    const QList<KvarPair> rowsFirst{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}};
    for (const Case& c : {Case{1, false, columnsFirst}, Case{0, false, rowsFirst}, Case{1, true, columnsFirst},
                          Case{0, true, rowsFirst}}) {
        doc.EditSheet().bIsRowFirst = c.order + (c.landscape ? 2 : 0);
        const CKvarPrintLayout layout(doc, 1, 1, {0, 0});
        ASSERT_EQ(layout.PageColumns(), 3);
        ASSERT_EQ(layout.PageRows(), 2);
        QList<KvarPair> seen;
        for (int n = 1; n <= 6; ++n)
            seen << layout.PageAt(n);
        EXPECT_EQ(seen, c.pages) << c.order << c.landscape;
    }
}

TEST(PrintLayoutTest, BandsEdgesAndStrips)
{
    CKvarDoc doc;
    // One fixed left column, four body columns, a page of two body columns.
    Doc(doc, 3, 5, 100, 100, {310, 2000});
    doc.EditSheet().rectStatic = {1, 0, 0, 0};
    doc.EditSheet().rectBound = {0, 0, 0, 0};
    {
        const CKvarPrintLayout layout(doc, 1, 1, {0, 0});
        ASSERT_EQ(layout.PageColumns(), 2);
        const QList<KvarPrintBlock> blocks = layout.Blocks(2);
        ASSERT_EQ(blocks.size(), 2);
        EXPECT_EQ(blocks[0].origin, QPoint(0, 0));
        EXPECT_FALSE(blocks[0].rightEdges);
        EXPECT_EQ(blocks[1].firstColumn, 3);
        EXPECT_EQ(blocks[1].origin, QPoint(100, 0));
        EXPECT_TRUE(blocks[1].rightEdges); // the last body column of the page
        EXPECT_TRUE(blocks[1].bottomEdges);
        // Column D printed after A cuts the spans crossing its left edge;
        // on the first page B follows A as in the sheet.
        EXPECT_TRUE(blocks[1].leftCut);
        EXPECT_FALSE(layout.Blocks(1)[1].leftCut);
    }
    // With a fixed right column only that one draws its right edges.
    doc.EditSheet().rectStatic = {1, 0, 1, 0};
    doc.EditSheet().sizePaper = {410, 2000};
    {
        const CKvarPrintLayout layout(doc, 1, 1, {0, 0});
        const QList<KvarPrintBlock> blocks = layout.Blocks(1);
        ASSERT_EQ(blocks.size(), 3);
        EXPECT_FALSE(blocks[1].rightEdges);
        EXPECT_TRUE(blocks[2].rightEdges);
        EXPECT_EQ(blocks[2].firstColumn, 4);
        EXPECT_EQ(blocks[2].origin, QPoint(300, 0));
    }

    // Row-wise: two fixed top rows of 10 mm, a fixed bottom row of 8 mm,
    // body rows of 7 mm: strips of 35 mm one under the other. Margins move
    // the print area by what exceeds the printer's minimum.
    Doc(doc, 6, 2, 200, 70, {2100, 2970});
    doc.EditSheet().arRowHeight = {100, 100, 70, 70, 70, 80};
    doc.EditSheet().rectStatic = {0, 2, 0, 1};
    doc.EditSheet().rectBound = {100, 150, 100, 100};
    doc.SetPrintStrips({true, doc.PrintStrips().columns});
    const CKvarPrintLayout strips(doc, 1, 1, {63, 50});
    EXPECT_EQ(strips.PrintArea(), QRect(37, 100, 1900, 2720));
    QList<int> tops;
    QList<bool> cuts;
    for (const KvarPrintBlock& b : strips.Blocks(1)) {
        if (b.firstRow == 0)
            tops << b.origin.y();
        cuts << b.topCut;
    }
    EXPECT_EQ(tops, (QList<int>{100, 450, 800}));
    // Each strip's body row follows the fixed top rows only in the first
    // strip, the fixed bottom row follows it only in the last.
    EXPECT_EQ(cuts, (QList<bool>{true, false, true, true, true, true, true, true, false}));
    doc.SetPrintStrips({false, doc.PrintStrips().columns});

    // Margins that leave no width: no page.
    doc.EditSheet().rectBound = {1100, 0, 1100, 0};
    EXPECT_TRUE(CKvarPrintLayout(doc, 1, 1, {0, 0}).Blocks(1).isEmpty());
    doc.EditSheet().rectStatic = {0, 6, 0, 0};
    EXPECT_EQ(CKvarPrintLayout(doc, 1, 1, {0, 0}).PageCount(), 0);
}

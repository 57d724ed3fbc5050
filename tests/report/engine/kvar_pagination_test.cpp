// Dividing a report's body into printed pages.
#include "report/engine/kvar_doc.h"
#include "report/engine/kvar_sheet_pages.h"
#include "report_fixture.h"

#include <gtest/gtest.h>

namespace {

// A sheet on A4 with margins (200, 250, 200, 200): 1700 x 2520 inside them.
// One row of columns, or one column of rows; the first and the last are
// fixed.
struct Columns : CKvarDoc
{
    // Breaks are given as column indexes of the whole sheet, so the fixed column 0 counts too.
    explicit Columns(const QList<qint32>& widths, const QList<qint32>& breaks = {})
    {
        EditSheet() = BlankSheet(1, int(widths.size()));
        EditSheet().arColWidth = widths;
        EditSheet().arRowHeight = {100};
        // The four numbers count the fixed columns and rows at the left, top, right and bottom;
        // with five columns the body is columns 1 to 3.
        EditSheet().rectStatic = {1, 0, 1, 0};
        EditSheet().arColBreak = breaks;
    }
};

// Collects the half-open column range of each page across. Only the count takes the zoom; the
// ranges follow nLpFact in the sheet, so a zoom other than 100 needs a matching nLpFact or the two
// disagree.
QList<KvarPair> ColumnPages(const CKvarDoc& doc, int zoom = 100)
{
    QList<KvarPair> pages;
    const KvarPair count = KvarSheet::CountPrintPages(doc.Sheet(), doc.PrintStrips(), zoom);
    for (int p = 0; p < count.first; ++p) {
        const KvarRect r = KvarSheet::GetPageRange(doc.Sheet(), doc.PrintStrips(), p, 0);
        EXPECT_EQ(r.top, 0);
        EXPECT_EQ(r.bottom, 1);
        pages.append({r.left, r.right});
    }
    // The case whose fixed parts fill the width has no pages across, so the count down is checked
    // only when there are some.
    if (count.first > 0) {
        EXPECT_EQ(count.second, 1);
    }
    return pages;
}

} // namespace

TEST(KvarPagination, PrintableSize)
{
    // The paper is scaled first, then the fixed columns are taken off at their own size: at 50,
    // 3400 - 600 = 2800; at 30, 170000 / 30 truncates to 5666 and leaves 5066.
    Columns doc({300, 500, 500, 300});
    KvarPair size;
    EXPECT_TRUE(KvarSheet::GetPrintableSize(doc.Sheet(), 100, &size));
    EXPECT_EQ(size, (KvarPair{1100, 2520}));
    EXPECT_TRUE(KvarSheet::GetPrintableSize(doc.Sheet(), 50, &size));
    EXPECT_EQ(size, (KvarPair{2800, 5040}));
    EXPECT_TRUE(KvarSheet::GetPrintableSize(doc.Sheet(), 0, &size)); // as 100
    EXPECT_EQ(size, (KvarPair{1100, 2520}));
    EXPECT_TRUE(KvarSheet::GetPrintableSize(doc.Sheet(), 30, &size)); // truncated
    EXPECT_EQ(size, (KvarPair{5066, 8400}));

    // The fixed 900 + 800 use up all 1700, which leaves a width of exactly 0 and counts as
    // failure.
    doc.EditSheet().arColWidth = {900, 500, 500, 800};
    EXPECT_FALSE(KvarSheet::GetPrintableSize(doc.Sheet(), 100, &size)); // the fixed columns fill the page
    EXPECT_EQ(size.first, 0);
    // The only row is now fixed. The size comes back as the whole page, with the fixed columns not
    // taken off, and the page functions answer with zeros.
    doc.EditSheet().rectStatic = {1, 1, 1, 0}; // no body row
    EXPECT_FALSE(KvarSheet::GetPrintableSize(doc.Sheet(), 100, &size));
    EXPECT_EQ(size, (KvarPair{1700, 2520}));
    KvarRect body;
    EXPECT_FALSE(KvarSheet::GetBodyRange(doc.Sheet(), &body));
    EXPECT_EQ(KvarSheet::CountPrintPages(doc.Sheet(), doc.PrintStrips(), 100), (KvarPair{0, 0}));
    EXPECT_EQ(KvarSheet::GetPageRange(doc.Sheet(), doc.PrintStrips(), 0, 0), (KvarRect{0, 0, 0, 0}));
    // The end column and row are exclusive: columns 0 and 1 give 900 + 500. An end before the
    // start sums to 0.
    EXPECT_EQ(KvarSheet::SumSizes(doc.Sheet(), 0, 0, 2, 1), (KvarPair{1400, 100}));
    EXPECT_EQ(KvarSheet::SumSizes(doc.Sheet(), 2, 0, 1, 0), (KvarPair{0, 0}));
}

TEST(KvarPagination, ColumnsPerPage)
{
    // A page takes columns while their sum stays below the available width, but at least one. With
    // 600 fixed, 1100 remain: 500 + 500 share a page, while 600 + 500 reaches the limit and is
    // split.
    const struct
    {
        const char* name;
        QList<qint32> widths;
        // A break on column n still lets column n + 1 onto the page. When that is the last body
        // column or lies beyond it, no empty page follows.
        QList<qint32> breaks;
        // When set, each column is charged the fixed widths as well as its own. With 50 + 50
        // fixed, 1600 remain and a 300 costs 400, so a fourth column would reach 1600 and three
        // fit.
        bool columnWise;
        QList<KvarPair> pages; // (first column, column end) of each page
    } cases[] = {
        {"two of 500 beside fixed 300 + 300", {300, 500, 500, 500, 500, 500, 300}, {}, false, {{1, 3}, {3, 5}, {5, 6}}},
        {"as wide as the page: alone", {300, 1100, 200, 300}, {}, false, {{1, 2}, {2, 3}}},
        {"reaching the width: next page", {300, 600, 500, 300}, {}, false, {{1, 2}, {2, 3}}},
        {"a break on column 3 ends the page after 4",
         {300, 100, 100, 100, 100, 100, 100, 300},
         {3},
         false,
         {{1, 5}, {5, 7}}},
        {"a break on the last body column", {300, 100, 100, 100, 300}, {3}, false, {{1, 4}}},
        {"breaks ignored column-wise", {50, 100, 100, 100, 100, 100, 100, 50}, {3}, true, {{1, 7}}},
        {"column-wise, fixed 100: three of 300",
         {50, 300, 300, 300, 300, 300, 300, 300, 50},
         {},
         true,
         {{1, 4}, {4, 7}, {7, 8}}},
        {"column-wise, fixed 600: one of 500", {300, 500, 500, 500, 300}, {}, true, {{1, 2}, {2, 3}, {3, 4}}},
        {"a last column wider than the page", {300, 500, 1200, 300}, {}, false, {{1, 2}, {2, 3}}},
        {"a break before the last column", {300, 100, 100, 100, 300}, {2}, false, {{1, 4}}},
        {"fixed parts fill the page", {1000, 500, 700}, {}, false, {}},
    };
    for (const auto& t : cases) {
        Columns doc(t.widths, t.breaks);
        doc.SetPrintStrips({doc.PrintStrips().rows, t.columnWise});
        EXPECT_EQ(ColumnPages(doc), t.pages) << t.name;
        // A page number past the end must give an empty range, not the last page again.
        EXPECT_EQ(KvarSheet::GetPageRange(doc.Sheet(), doc.PrintStrips(), int(t.pages.size()) + 1, 0).left,
                  KvarSheet::GetPageRange(doc.Sheet(), doc.PrintStrips(), int(t.pages.size()) + 1, 0).right)
            << t.name;
    }
}

TEST(KvarPagination, ZoomAndPrintingZoom)
{
    // The five body columns add up to 2500: one page within 2800, three pages within 1100.
    Columns doc({300, 500, 500, 500, 500, 500, 300});
    EXPECT_EQ(KvarSheet::CountPrintPages(doc.Sheet(), doc.PrintStrips(), 50).first, 1); // 2800 available
    EXPECT_EQ(KvarSheet::CountPrintPages(doc.Sheet(), doc.PrintStrips(), 0),
              KvarSheet::CountPrintPages(doc.Sheet(), doc.PrintStrips(), 100));
    doc.EditSheet().nLpFact = 50; // the ranges follow the printing zoom
    EXPECT_EQ(KvarSheet::GetPageRange(doc.Sheet(), doc.PrintStrips(), 0, 0), (KvarRect{1, 0, 6, 1}));
    // Zero counts as 100 here too, so the second page is back to columns 3 and 4.
    doc.EditSheet().nLpFact = 0;
    EXPECT_EQ(KvarSheet::GetPageRange(doc.Sheet(), doc.PrintStrips(), 1, 0), (KvarRect{3, 0, 5, 1}));
}

TEST(KvarPagination, RowsBreaksAndRowWisePrinting)
{
    // rows of 300 between fixed rows 250 and 200: 2070 available
    CKvarDoc doc;
    doc.EditSheet() = BlankSheet(6, 3);
    doc.EditSheet().arColWidth = {300, 500, 300};
    doc.EditSheet().arRowHeight = {250, 300, 300, 300, 300, 200};
    doc.EditSheet().rectStatic = {1, 1, 1, 1};
    // The four body rows need only 1200 of 2070, so the second page comes from the break alone: it
    // ends the first page after row 3.
    doc.EditSheet().arRowBreak = {2};
    // A break on a fixed column is still reported as one, but the single body column stays on one
    // page.
    doc.EditSheet().arColBreak = {0};
    EXPECT_EQ(KvarSheet::CountPrintPages(doc.Sheet(), doc.PrintStrips(), 100), (KvarPair{1, 2}));
    EXPECT_EQ(KvarSheet::GetPageRange(doc.Sheet(), doc.PrintStrips(), 0, 1), (KvarRect{1, 4, 2, 5}));
    EXPECT_TRUE(KvarSheet::IsRowPageBreak(doc.Sheet(), 2));
    EXPECT_FALSE(KvarSheet::IsRowPageBreak(doc.Sheet(), 3));
    EXPECT_TRUE(KvarSheet::IsColumnPageBreak(doc.Sheet(), 0));

    doc.SetPrintStrips({true, false}); // each row costs 750: two to a page, the break ignored
    EXPECT_EQ(KvarSheet::CountPrintPages(doc.Sheet(), doc.PrintStrips(), 100), (KvarPair{1, 2}));
    EXPECT_EQ(KvarSheet::GetPageRange(doc.Sheet(), doc.PrintStrips(), 0, 0), (KvarRect{1, 1, 2, 3}));
    EXPECT_EQ(KvarSheet::GetPageRange(doc.Sheet(), doc.PrintStrips(), 0, 1), (KvarRect{1, 3, 2, 5}));

    // Only the sheet is replaced; the row-wise setting belongs to the document and stays on. The
    // body columns need 900 of 1100, so the second page across can only come from the column
    // break.
    doc.EditSheet() = BlankSheet(6, 5);
    doc.EditSheet().arColWidth = {300, 300, 300, 300, 300};
    doc.EditSheet().arRowHeight = {250, 300, 300, 300, 300, 200};
    doc.EditSheet().rectStatic = {1, 1, 1, 1};
    doc.EditSheet().arColBreak = {1}; // kept in row-wise printing
    EXPECT_EQ(KvarSheet::CountPrintPages(doc.Sheet(), doc.PrintStrips(), 100).first, 2);
}

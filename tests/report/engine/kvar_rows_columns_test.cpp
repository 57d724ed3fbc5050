// Inserting and deleting rows and columns of a report sheet, and the
// pending change each records for the sub-tables.
#include "report/engine/kvar_doc.h"
#include "report/engine/kvar_sheet_align.h"
#include "report/engine/kvar_sheet_pages.h"
#include "report_fixture.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// A document over a blank sheet whose texts name their cells ("c,r").
struct Doc : CKvarDoc
{
    // Rows come before columns here, whereas the accessors below and CellIndex take the column
    // first.
    Doc(int rows, int columns)
    {
        EditSheet() = BlankSheet(rows, columns);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c)
                EditSheet().arText[EditSheet().CellIndex(c, r)] = QStringLiteral("%1,%2").arg(c).arg(r);
        }
    }

    int Index(int c, int r) const { return Sheet().CellIndex(c, r); }
    // The first of each pair is the horizontal value, the second the vertical one; From and To
    // likewise hold a column and a row.
    KvarPair Align(int c, int r) const { return Sheet().arAlign.at(Index(c, r)); }
    KvarPair From(int c, int r) const { return Sheet().arSpanStart.at(Index(c, r)); }
    KvarPair To(int c, int r) const { return Sheet().arSpanEnd.at(Index(c, r)); }
    QString Text(int c, int r) const { return Sheet().arText.at(Index(c, r)); }
    // Joins the inclusive range by way of the selection, as SetSelectionAlignment works on that. A
    // code of -1 leaves its direction untouched. The selection mode is put back to 0 afterwards,
    // but rectSel keeps the range.
    void Span(KvarRect range, int horizontal, int vertical)
    {
        EditSheet().nSelMode = 2;
        EditSheet().rectSel = range;
        KvarSheet::SetSelectionAlignment(EditSheet(), horizontal, vertical, horizontal >= 0, vertical >= 0);
        EditSheet().nSelMode = 0;
    }
};

// Every list as long as the counts require.
void ExpectFullArrays(const CKvarData& d)
{
    const qsizetype cells = qsizetype(d.nRowNum) * d.nColNum, points = qsizetype(d.nRowNum + 1) * (d.nColNum + 1);
    EXPECT_EQ(d.arRowHeight.size(), d.nRowNum);
    EXPECT_EQ(d.arColWidth.size(), d.nColNum);
    for (qsizetype n : {d.arLineStyle.size(), d.arLineColor.size()})
        EXPECT_EQ(n, points);
    for (qsizetype n : {d.arBkColor.size(), d.arAlign.size(), d.arSpanStart.size(), d.arSpanEnd.size(),
                        d.arNumFormat.size(), d.arText.size()})
        EXPECT_EQ(n, cells);
}

} // namespace

TEST(KvarRowsColumns, InsertingRowsMovesAndGrowsVerticalSpans)
{
    const struct
    {
        int start;
        // The span starts as rows 0 to 3. Two rows put in at 0, 2 or 3 become part of it, even
        // those ahead of its first row; at 4 they come after its last row and it keeps its size.
        KvarPair span; // rows of the span over column 1 afterwards
    } cases[] = {{0, {0, 5}}, {2, {0, 5}}, {3, {0, 5}}, {4, {0, 3}}, {5, {0, 3}}};
    for (const auto& t : cases) {
        Doc doc(8, 3);
        doc.Span({1, 0, 1, 3}, -1, 4);
        ASSERT_TRUE(doc.InsertRowsColumns(0, t.start, 0, 2));
        ExpectFullArrays(doc.Sheet());
        for (int r = 0; r < 10; ++r) {
            // Cells outside the span must hold zeros, so a new row that wrongly took over a span's
            // bounds shows up here.
            const bool inSpan = r >= t.span.first && r <= t.span.second;
            EXPECT_EQ(doc.Align(1, r).second, inSpan ? 4 : 0) << t.start << " row " << r;
            EXPECT_EQ(doc.From(1, r).second, inSpan ? t.span.first : 0);
            EXPECT_EQ(doc.To(1, r).second, inSpan ? t.span.second : 0);
        }
        // New cells copy the format but not the text; the row that stood at the start is found two
        // rows further down.
        EXPECT_EQ(doc.Text(1, t.start), QString());
        EXPECT_EQ(doc.Text(1, t.start + 2), QStringLiteral("1,%1").arg(t.start));
    }
}

TEST(KvarRowsColumns, NewRowsAndColumnsCopyTheirNeighbour)
{
    Doc doc(3, 2);
    doc.EditSheet().arRowHeight = {50, 60, 90};
    doc.EditSheet().arColWidth = {200, 250};
    for (int c = 0; c < 2; ++c) {
        doc.EditSheet().arBkColor[doc.Index(c, 2)] = 0xFF00;
        doc.EditSheet().arAlign[doc.Index(c, 2)] = {1, 2};
        // A value unlike the default, to show that the number format is the one thing here that
        // new rows do not copy: they get {2, 2}.
        doc.EditSheet().arNumFormat[doc.Index(c, 2)] = {-1, 0};
    }
    doc.EditSheet().arLineStyle[doc.Sheet().PointIndex(1, 2)] = {3, 2}; // the last row's lines
    doc.EditSheet().arLineColor[doc.Sheet().PointIndex(1, 2)] = {0xAA, 0xBB};
    // Differs from the last row's lines, so the checks below can tell which of the two grid rows
    // the new rows were copied from.
    doc.EditSheet().arLineStyle[doc.Sheet().PointIndex(1, 3)] = {0, 0}; // the bottom grid row
    // A start past the last row is taken as the end, and with no row there to copy, the last one
    // serves as the model.
    ASSERT_TRUE(doc.InsertRowsColumns(0, 99, 0, 2));          // appends
    ExpectFullArrays(doc.Sheet());
    EXPECT_EQ(doc.Sheet().arRowHeight, (QList<qint32>{50, 60, 90, 90, 90}));
    for (int r : {3, 4}) {
        EXPECT_EQ(doc.Sheet().arBkColor.at(doc.Index(1, r)), 0xFF00);
        EXPECT_EQ(doc.Align(0, r), (KvarPair{1, 2}));
        EXPECT_EQ(doc.Sheet().arNumFormat.at(doc.Index(0, r)), (KvarPair{2, 2}));
        EXPECT_EQ(doc.Text(0, r), QString());
        EXPECT_EQ(doc.Sheet().arLineStyle.at(doc.Sheet().PointIndex(1, r)), (KvarPair{3, 2}));
        EXPECT_EQ(doc.Sheet().arLineColor.at(doc.Sheet().PointIndex(1, r)), (KvarPair{0xAA, 0xBB}));
    }
    // The bottom edge stays the bottom edge: its lines move from grid row 3 to 5 instead of being
    // left in the middle.
    EXPECT_EQ(doc.Sheet().arLineStyle.at(doc.Sheet().PointIndex(1, 5)), (KvarPair{0, 0}));

    ASSERT_TRUE(doc.InsertRowsColumns(1, 0, 1, 0)); // a column before column 1 copies it
    ExpectFullArrays(doc.Sheet());
    EXPECT_EQ(doc.Sheet().arColWidth, (QList<qint32>{200, 250, 250}));
    // This is the point set at column 1 above, moved one to the right by the new column.
    EXPECT_EQ(doc.Sheet().arLineStyle.at(doc.Sheet().PointIndex(2, 2)), (KvarPair{3, 2}));
    EXPECT_EQ(doc.Text(1, 0), QString());
    EXPECT_EQ(doc.Text(2, 0), QStringLiteral("1,0"));
}

TEST(KvarRowsColumns, InsertingIntoAnEmptyDirectionUsesDefaults)
{
    // With no row to copy, heights, lines and colours come from fixed defaults. The three columns
    // exist already, so two rows make 6 cells and 12 grid points.
    Doc rowsless(0, 3);
    ASSERT_TRUE(rowsless.InsertRowsColumns(0, 0, 0, 2));
    ExpectFullArrays(rowsless.Sheet());
    EXPECT_EQ(rowsless.Sheet().arRowHeight, (QList<qint32>{70, 70}));
    EXPECT_EQ(rowsless.EditSheet().arLineStyle.first(), (KvarPair{1, 1}));
    EXPECT_EQ(rowsless.Sheet().arLineColor.at(rowsless.Sheet().PointIndex(3, 1)), (KvarPair{0xC0C0C0, 0xC0C0C0}));
    EXPECT_EQ(rowsless.Sheet().arBkColor, (QList<qint32>(6, 0xFFFFFF)));
    EXPECT_EQ(rowsless.EditSheet().arNumFormat.first(), (KvarPair{2, 2}));

    Doc columnless(2, 0);
    // A start of -1 means the end, which in a sheet without columns is column 0.
    ASSERT_TRUE(columnless.InsertRowsColumns(-1, 0, 2, 0));
    ExpectFullArrays(columnless.Sheet());
    EXPECT_EQ(columnless.Sheet().arColWidth, (QList<qint32>{300, 300}));
    EXPECT_EQ(columnless.Sheet().arBkColor, (QList<qint32>(4, 0xFFFFFF)));

    CKvarDoc fresh; // a new sheet: the first rows and columns
    ASSERT_TRUE(fresh.InsertRowsColumns(0, 0, 4, 3));
    ExpectFullArrays(fresh.Sheet());
    // Three rows and four columns have 4 * 5 = 20 grid points, the outer edges included.
    EXPECT_EQ(fresh.Sheet().arLineColor, (QList<KvarPair>(20, {0xC0C0C0, 0xC0C0C0})));
    // A negative count is refused; removing goes through DeleteRowsColumns.
    EXPECT_FALSE(fresh.InsertRowsColumns(0, 0, 0, -1));
}

TEST(KvarRowsColumns, DeletingShrinksSpans)
{
    // The span's bounds are inclusive. Deleting 2 to 4 from a span over 3 to 6 leaves the old
    // columns 5 and 6, which now stand at 2 and 3.
    const struct
    {
        KvarPair span;    // columns of a span in row 0
        int first, count; // columns deleted
        // A span cut down to one column is no longer a span: code 6 becomes 2 and its bounds
        // return to zero.
        int code;         // of the span's remaining cells
        KvarPair after;
    } cases[] = {
        {{0, 4}, 1, 2, 6, {0, 2}}, {{3, 6}, 2, 3, 6, {2, 3}},
        {{2, 3}, 3, 1, 2, {0, 0}}, // one column left: the plain code
        {{2, 4}, 0, 1, 6, {1, 3}}, {{2, 4}, 5, 2, 6, {2, 4}},
    };
    for (const auto& t : cases) {
        Doc doc(2, 8);
        doc.Span({t.span.first, 0, t.span.second, 0}, 6, -1);
        ASSERT_TRUE(doc.DeleteRowsColumns(t.first, 0, t.count, 0));
        ExpectFullArrays(doc.Sheet());
        for (int c = 0; c < doc.Sheet().nColNum; ++c) {
            // The texts move with their cells, so the part before the comma gives the column a
            // cell had before the deletion, and with it whether the cell belonged to the span.
            const QString original = doc.Text(c, 0).section(QLatin1Char(','), 0, 0);
            const bool inSpan = original.toInt() >= t.span.first && original.toInt() <= t.span.second;
            EXPECT_EQ(doc.Align(c, 0).first, inSpan ? t.code : 0) << t.first << " column " << c;
            EXPECT_EQ(doc.From(c, 0).first, inSpan ? t.after.first : 0);
            EXPECT_EQ(doc.To(c, 0).first, inSpan ? t.after.second : 0);
        }
    }

    // Old rows 2 to 4 remain of the span and move up to 0 to 2; row 3 is then the old row 5, which
    // was never in it.
    Doc rows(6, 2); // a vertical span over rows 1..4 loses rows 0..1
    rows.Span({0, 1, 0, 4}, -1, 4);
    ASSERT_TRUE(rows.DeleteRowsColumns(0, 0, 0, 2));
    EXPECT_EQ(rows.From(0, 0), (KvarPair{0, 0}));
    EXPECT_EQ(rows.To(0, 2), (KvarPair{0, 2}));
    EXPECT_EQ(rows.Align(0, 3).second, 0);
}

TEST(KvarRowsColumns, DeletingKeepsTheRestAndTheCurrentCellInside)
{
    Doc doc(4, 3);
    doc.EditSheet().arRowHeight = {10, 20, 30, 40};
    doc.EditSheet().arColWidth = {5, 6, 7};
    doc.EditSheet().arLineStyle[doc.Sheet().PointIndex(2, 3)] = {3, 3};
    // The current cell is the last one of the sheet, so the deletion would leave it outside in
    // both directions if it stayed as it is.
    doc.EditSheet().ptCurCell = {2, 3};
    doc.EditSheet().nSelMode = 2;
    doc.EditSheet().rectSel = {0, 1, 2, 2};
    ASSERT_TRUE(doc.DeleteRowsColumns(1, 1, 1, 1));
    ExpectFullArrays(doc.Sheet());
    EXPECT_EQ(doc.Sheet().arRowHeight, (QList<qint32>{10, 30, 40}));
    EXPECT_EQ(doc.Sheet().arColWidth, (QList<qint32>{5, 7}));
    // Old column 2 and row 2 both move down by one index, and the text shows that the cell moved
    // as a whole.
    EXPECT_EQ(doc.Text(1, 1), QStringLiteral("2,2"));
    EXPECT_EQ(doc.Sheet().arLineStyle.at(doc.Sheet().PointIndex(1, 2)), (KvarPair{3, 3}));
    EXPECT_EQ(doc.Sheet().ptCurCell, (KvarPair{1, 2}));
    // The selection ended in column 2 and row 2 and now ends in 1 and 1; the selection mode is
    // cleared as well.
    EXPECT_EQ(doc.Sheet().rectSel, (KvarRect{0, 1, 1, 1}));
    EXPECT_EQ(doc.Sheet().nSelMode, 0);

    // The columns outlive the last row. The current cell then keeps its column and takes row 0,
    // although no such row exists.
    ASSERT_TRUE(doc.DeleteRowsColumns(0, 0, 0, 3)); // every row
    EXPECT_EQ(doc.Sheet().nRowNum, 0);
    ExpectFullArrays(doc.Sheet());
    EXPECT_EQ(doc.Sheet().ptCurCell, (KvarPair{1, 0}));
    EXPECT_EQ(doc.Sheet().rectSel, (KvarRect{0, 0, 1, 0}));
    ASSERT_TRUE(doc.DeleteRowsColumns(0, 0, 2, 0));
    EXPECT_EQ(doc.Sheet().ptCurCell, (KvarPair{0, 0}));
    // Without rows and columns one grid point is left, not none.
    EXPECT_EQ(doc.Sheet().arLineStyle.size(), 1);
}

TEST(KvarRowsColumns, ImpossibleDeletionsChangeNothing)
{
    const struct
    {
        // Start column, start row, column count, row count, on 4 rows and 3 columns. The last two
        // cases start past the end in both directions; {2, 0, 2, 0} fails because 2 + 2 exceeds 3.
        int a, b, c, d;
    } cases[] = {{0, 0, 0, 0}, {-1, 0, 1, 0}, {0, -1, 0, 1}, {0, 0, -1, 1},
                 {2, 0, 2, 0}, {0, 3, 0, 2},  {3, 4, 0, 1},  {3, 4, 1, 0}};
    for (const auto& t : cases) {
        Doc doc(4, 3);
        const CKvarData before = doc.Sheet();
        EXPECT_FALSE(doc.DeleteRowsColumns(t.a, t.b, t.c, t.d)) << t.a << t.b << t.c << t.d;
        EXPECT_TRUE(SameStoredSheet(doc.Sheet(), before));
        // A refused deletion must leave no pending change either, or the sub-tables would be told
        // of a change that never took place.
        EXPECT_TRUE(doc.RowColChanges().isEmpty());
    }
}

TEST(KvarRowsColumns, EachChangeRecordsItsPendingChange)
{
    Doc doc(4, 3);
    doc.SetNumber(5);
    // Being unmodified at this point makes the flag checked at the end the work of the changes
    // themselves.
    ASSERT_FALSE(doc.IsModified());
    ASSERT_TRUE(doc.InsertRowsColumns(1, 2, 2, 3));
    ASSERT_TRUE(doc.InsertRowsColumns(-1, 0, 1, 0)); // appends a column
    ASSERT_TRUE(doc.DeleteRowsColumns(0, 1, 2, 1));
    // The sheet has four columns by now, so column 4 is just past the last; that is allowed
    // because the row start is inside and no column is deleted.
    ASSERT_TRUE(doc.DeleteRowsColumns(4, 0, 0, 2)); // rows only, the column start past the last
    EXPECT_FALSE(doc.InsertRowsColumns(0, 0, 0, 0));
    // Deletions are recorded with negative counts, and the -1 of the append is replaced by the
    // real position: 3 + 2 columns, hence 5. The refused insertion adds no entry.
    const QList<KvarRowColChange> expected{{1, 2, 2, 3}, {5, 0, 1, 0}, {0, 1, -2, -1}, {4, 0, 0, -2}};
    ASSERT_EQ(doc.RowColChanges().size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const KvarRowColChange& got = doc.RowColChanges().at(i);
        const KvarRowColChange& want = expected.at(i);
        EXPECT_EQ((KvarRect{got.nStartCol, got.nStartRow, got.nColChange, got.nRowChange}),
                  (KvarRect{want.nStartCol, want.nStartRow, want.nColChange, want.nRowChange}))
            << "change " << i;
    }
    EXPECT_TRUE(doc.IsModified());
}

TEST(KvarRowsColumns, MixedChangesKeepTheSheetWhole)
{
    // The fixed seed repeats the same run with a given standard library; the distribution may
    // yield other numbers with another one.
    std::mt19937 random(47);
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    Doc doc(5, 4);
    // Column 7 lies outside the four columns, so the changes also have to cope with a break that
    // has no column.
    doc.EditSheet().arColBreak = {0, 2, 7};
    doc.EditSheet().arRowBreak = {1, 3};
    doc.EditSheet().arColWidth = {300, 300, 300, 300};
    doc.EditSheet().arRowHeight = {500, 500, 500, 500, 500};
    // A plain copy of the texts that goes through the same changes with simple list operations and
    // serves as the expected result.
    QList<QStringList> model; // the texts, row by row
    for (int r = 0; r < 5; ++r) {
        model.append(QStringList());
        for (int c = 0; c < 4; ++c)
            model[r].append(doc.Text(c, r));
    }
    for (int step = 0; step < 3000; ++step) {
        const int rows = doc.Sheet().nRowNum, columns = doc.Sheet().nColNum;
        const int what = pick(0, 9);
        // Two steps in ten make spans, four insert and four delete. On a sheet without cells there
        // is nothing to join, so such a step inserts instead.
        if (what < 2 && rows > 0 && columns > 0) {
            const int left = pick(0, columns - 1), top = pick(0, rows - 1);
            doc.Span({left, top, pick(left, columns - 1), pick(top, rows - 1)}, pick(0, 1) ? pick(4, 7) : -1,
                     pick(0, 1) ? 4 : -1);
        } else if (what < 6) {
            // The starts reach one beyond either end to cover appending. Once a direction has more
            // than 12 entries it stops growing, so it never exceeds 14.
            int startColumn = pick(-1, columns + 1), startRow = pick(-1, rows + 1);
            const int columnCount = columns > 12 ? 0 : pick(0, 2), rowCount = rows > 12 ? 0 : pick(0, 2);
            doc.InsertRowsColumns(startColumn, startRow, columnCount, rowCount);
            // The model has to follow the sheet's rule that a start outside the range appends.
            if (startColumn < 0 || startColumn > columns)
                startColumn = columns;
            if (startRow < 0 || startRow > rows)
                startRow = rows;
            // New rows get the old column count, and the loop below then widens old and new rows
            // alike. The count is read from the sheet because a model without rows cannot tell it.
            for (int k = 0; k < rowCount; ++k)
                model.insert(startRow, QStringList(columns, QString()));
            for (QStringList& row : model) {
                for (int k = 0; k < columnCount; ++k)
                    row.insert(startColumn, QString());
            }
        } else {
            const int a = pick(-1, columns), b = pick(-1, rows), c = pick(0, 3), d = pick(0, 3);
            // Often outside the sheet on purpose; after a successful deletion it must be inside
            // again.
            doc.EditSheet().ptCurCell = {pick(-2, columns + 2), pick(-2, rows + 2)};
            const bool done = doc.DeleteRowsColumns(a, b, c, d);
            // A start at the end is fine in one direction, not in both. With 3 columns and 4 rows,
            // {3, 0, 0, 2} deletes two rows, while {3, 4, 0, 0} is refused.
            const bool valid = a >= 0 && b >= 0 && (c > 0 || d > 0) && !(a >= columns && b >= rows) && a + c <= columns
                               && b + d <= rows;
            ASSERT_EQ(done, valid) << "step " << step;
            if (done) {
                model.remove(b, d);
                for (QStringList& row : model)
                    row.remove(a, c);
                EXPECT_EQ(doc.Sheet().nSelMode, 0);
                // An empty direction still allows index 0, hence the limit of at least 1.
                EXPECT_TRUE(doc.Sheet().ptCurCell.first >= 0
                            && doc.Sheet().ptCurCell.first < qMax(1, doc.Sheet().nColNum));
                EXPECT_TRUE(doc.Sheet().ptCurCell.second >= 0
                            && doc.Sheet().ptCurCell.second < qMax(1, doc.Sheet().nRowNum));
            }
        }
        const CKvarData& s = doc.Sheet();
        ExpectFullArrays(s);
        // Row after row, the order in which arText keeps its cells.
        QStringList texts;
        for (const QStringList& row : model)
            texts.append(row);
        ASSERT_EQ(s.nRowNum * s.nColNum, texts.size()) << "step " << step;
        ASSERT_EQ(s.arText, texts) << "step " << step;
        for (int r = 0; r < s.nRowNum; ++r) {
            for (int c = 0; c < s.nColNum; ++c) {
                const int i = s.CellIndex(c, r);
                const KvarPair from = s.arSpanStart.at(i), to = s.arSpanEnd.at(i);
                // Codes above 3 mark a joined cell. Its bounds must enclose the cell itself and
                // end inside the sheet; for other codes the bounds are not looked at.
                if (s.arAlign.at(i).first > 3) {
                    ASSERT_TRUE(0 <= from.first && from.first <= c && c <= to.first && to.first < s.nColNum)
                        << "step " << step;
                }
                if (s.arAlign.at(i).second > 3) {
                    ASSERT_TRUE(0 <= from.second && from.second <= r && r <= to.second && to.second < s.nRowNum)
                        << "step " << step;
                }
            }
        }
        // the printed pages cover the body, each once
        KvarRect body;
        const KvarPair pages = KvarSheet::CountPrintPages(doc.Sheet(), doc.PrintStrips(), 100);
        if (KvarSheet::GetBodyRange(doc.Sheet(), &body) && pages.first > 0) {
            // Each page across has to start where the one before ended and hold at least one
            // column, and the last must end with the body; so no column is skipped or printed
            // twice. Only the first row of pages is walked.
            int column = body.left;
            for (int p = 0; p < pages.first; ++p) {
                const KvarRect range = KvarSheet::GetPageRange(doc.Sheet(), doc.PrintStrips(), p, 0);
                ASSERT_EQ(range.left, column);
                ASSERT_LT(range.left, range.right);
                column = range.right;
            }
            ASSERT_EQ(column, body.right);
        }
    }
}

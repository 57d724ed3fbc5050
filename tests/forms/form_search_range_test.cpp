/*
 * Checks that a search visits the cells row by row from after its start, wraps at the end and
 * stops.
 */
#include "forms/form_search_range.h"

#include <QList>
#include <QPoint>

#include <gtest/gtest.h>

namespace {

// Refuses each cell offered, so the scan runs to its end and the list shows its whole path, as
// points of column and row.
QList<QPoint> Visited(const CFormSearchRange& range, int row, int column)
{
    QList<QPoint> cells;
    range.FindNext(row, column, [&](int r, int c) {
        cells.append(QPoint(c, r));
        return false;
    });
    return cells;
}

TEST(FormSearchRange, ScanWrapsAndEndsBeforeTheStart)
{
    // Columns 1..2 of rows 0..1.
    const CFormSearchRange range(1, 0, 2, 1);
    EXPECT_EQ(Visited(range, 0, 2), (QList<QPoint>{{1, 1}, {2, 1}, {1, 0}}));
    // A start outside the range examines every cell once and ends.
    EXPECT_EQ(Visited(range, 5, 0), (QList<QPoint>{{1, 0}, {2, 0}, {1, 1}, {2, 1}}));
    EXPECT_EQ(Visited(range, 0, 0), (QList<QPoint>{{1, 0}, {2, 0}, {1, 1}, {2, 1}}));

    // FindNext moves both variables to the cell it finds.
    int row = 1, column = 2;
    EXPECT_TRUE(range.FindNext(row, column, [](int r, int c) { return r == 0 && c == 2; }));
    EXPECT_EQ(row, 0);
    EXPECT_EQ(column, 2);
}

} // namespace

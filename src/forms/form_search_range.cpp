/*
 * Scans a rectangle of grid cells as a ring. Step alone holds the scan order; FindNext and ForEach
 * both call it and use CellCount as the limit of their steps. Scans leave the range itself
 * unchanged.
 */
#include "forms/form_search_range.h"

#include <algorithm>

CFormSearchRange CFormSearchRange::FromSelection(bool severalBodyCells, int row1, int column1, int row2,
                                                 int column2, int rowCount, int columnCount)
{
    // The corners may come in either order: rows 5 and 2 give rows 2 to 5. The constructor takes
    // columns before rows.
    if (severalBodyCells)
        return CFormSearchRange(std::min(column1, column2), std::min(row1, row2), std::max(column1, column2),
                                std::max(row1, row2));
    // With no rows the last row is -1, which makes the range empty.
    return CFormSearchRange(0, 0, columnCount - 1, rowCount - 1);
}

void CFormSearchRange::Step(int& row, int& column) const
{
    if (row < nFirstRow || row > nLastRow) {
        // Outside the rows: on at the range's first cell.
        row = nFirstRow;
        column = nFirstCol;
        return;
    }
    ++column;
    if (column < nFirstCol) {
        column = nFirstCol;
        return;
    }
    // In columns 1 to 3 of rows 2 to 4, row 4 column 3 is followed by row 2 column 1.
    if (column > nLastCol) {
        column = nFirstCol;
        ++row;
        if (row > nLastRow)
            row = nFirstRow;
    }
}

bool CFormSearchRange::FindNext(int& row, int& column, const std::function<bool(int, int)>& match) const
{
    if (IsEmpty())
        return false;
    const int startRow = row;
    const int startCol = column;
    int r = row;
    int c = column;
    // A start outside the range never comes round again: every cell of the
    // range is examined once.
    const int limit = CellCount();
    for (int n = 0; n < limit; ++n) {
        Step(r, c);
        // A start inside the range is met again on the last step, after all the other cells.
        if (r == startRow && c == startCol)
            return false;
        if (match(r, c)) {
            row = r;
            column = c;
            return true;
        }
    }
    return false;
}

void CFormSearchRange::ForEach(int startRow, int startColumn, const std::function<void(int, int)>& visit) const
{
    if (IsEmpty())
        return;
    int r = startRow;
    int c = startColumn;
    // A start inside the range is visited first, before any step.
    if (!Contains(r, c))
        Step(r, c);
    for (int n = CellCount(); n > 0; --n) {
        visit(r, c);
        Step(r, c);
    }
}

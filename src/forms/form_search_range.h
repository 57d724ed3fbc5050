#pragma once

#include <functional>

// The cells a grid view's find and replace walk through: a rectangle of
// body cells, scanned row by row from left to right; after the last column
// the scan goes on at the first column of the next row, after the last row
// back at the first row.
class CFormSearchRange
{
public:
    CFormSearchRange() = default;
    CFormSearchRange(int firstColumn, int firstRow, int lastColumn, int lastRow)
        : nFirstCol(firstColumn), nFirstRow(firstRow), nLastCol(lastColumn), nLastRow(lastRow)
    {
    }

    // The selected rectangle when the selection is several body cells,
    // otherwise every body cell.
    static CFormSearchRange FromSelection(bool severalBodyCells, int row1, int column1, int row2, int column2,
                                          int rowCount, int columnCount);

    bool IsEmpty() const { return nLastCol < nFirstCol || nLastRow < nFirstRow; }
    int CellCount() const { return IsEmpty() ? 0 : (nLastCol - nFirstCol + 1) * (nLastRow - nFirstRow + 1); }
    bool Contains(int row, int column) const
    {
        return row >= nFirstRow && row <= nLastRow && column >= nFirstCol && column <= nLastCol;
    }

    // The cell after (row, column) in scan order. A cell outside the range
    // steps into it.
    void Step(int& row, int& column) const;

    // Steps from the start cell until match accepts a cell, examining every
    // cell of the range at most once and the start cell only when the scan
    // came round to it from another cell (never when it lies inside the
    // range). False, with row and column unchanged, when nothing matched.
    bool FindNext(int& row, int& column, const std::function<bool(int row, int column)>& match) const;

    // Visits every cell of the range once, beginning at the start cell.
    void ForEach(int startRow, int startColumn, const std::function<void(int row, int column)>& visit) const;

    int nFirstCol = 0;
    int nFirstRow = 0;
    int nLastCol = -1;
    int nLastRow = -1;
};

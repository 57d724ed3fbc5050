#pragma once

#include <QString>

class IFormBodyCells;

// The rules of the grid commands that put one text into many cells: paste
// into several cells and fill a column.
class CFormCellFill
{
public:
    // The text of a clipboard text that is exactly one cell as
    // CountTextGrid counts it (one row of one column); false for any other.
    static bool SingleClipboardCell(const QString& clipboardText, QString& value);
    // Stores value into every existing editable cell of the rectangle
    // rows row0..row1, columns column0..column1, row by row from the left.
    static void FillRect(IFormBodyCells& cells, int row0, int column0, int row1, int column1, const QString& value);
    // Stores source into the column of every editable body row that is not
    // empty (some cell of its columnCount columns holds text), from the first
    // row down; each row is examined as the rows before it were stored.
    static void FillColumn(IFormBodyCells& cells, int column, int rowCount, int columnCount, const QString& source);
};

#pragma once

#include <QString>

// The cells of one area of a grid as the editing rules (find and replace,
// filling a column, pasting into several cells) reach them: the view answers
// for its cells, a test for a table of texts.
class IFormBodyCells
{
public:
    virtual ~IFormBodyCells() = default;

    // Whether the cell is there (a head or foot row has its own field count).
    virtual bool CellExists(int row, int column) = 0;
    virtual QString CellText(int row, int column) = 0;
    // Whether the user may change the cell.
    virtual bool IsCellEditable(int row, int column) = 0;
    // Stores a text into the cell as the rule's command stores it; false when
    // the cell refused it.
    virtual bool StoreText(int row, int column, const QString& text) = 0;
};

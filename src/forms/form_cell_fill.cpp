/*
 * Puts one text into many cells through the cell interface, which decides what exists and what may
 * be changed. Cells that cannot be edited are passed over without stopping the fill.
 */
#include "forms/form_cell_fill.h"

#include "core/text/text_grid.h"
#include "forms/form_body_cells.h"

// value is written only on success, so the caller's text survives a refusal.
bool CFormCellFill::SingleClipboardCell(const QString& clipboardText, QString& value)
{
    const TextGridSize size = CountTextGrid(clipboardText);
    if (size.rows != 1 || size.columns != 1)
        return false;
    value = GetTextGridCell(clipboardText, 0, 0);
    return true;
}

// Both ends are inclusive, and a rectangle whose end lies before its start stores nothing. A cell
// that refuses the text does not end the loop.
void CFormCellFill::FillRect(IFormBodyCells& cells, int row0, int column0, int row1, int column1, const QString& value)
{
    for (int r = row0; r <= row1; ++r)
        for (int c = column0; c <= column1; ++c)
            if (cells.CellExists(r, c) && cells.IsCellEditable(r, c))
                cells.StoreText(r, c, value);
}

void CFormCellFill::FillColumn(IFormBodyCells& cells, int column, int rowCount, int columnCount, const QString& source)
{
    for (int r = 0; r < rowCount; ++r) {
        if (!cells.IsCellEditable(r, column))
            continue;
        // One cell with text is enough, and the target column counts too; the scan stops at the
        // first one found.
        bool used = false;
        for (int c = 0; c < columnCount && !used; ++c)
            used = !cells.CellText(r, c).isEmpty();
        if (used)
            cells.StoreText(r, column, source);
    }
}

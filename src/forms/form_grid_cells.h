#pragma once

#include <QString>

// What a grid's editor (CFormGridEditor) asks of the grid it edits: the
// cells' texts with their input masks and rules, the body rows behind them,
// and the window that shows them. The cell and row hooks are the ones a form
// view forwards to its document; the window hooks scroll and repaint it.
// Rows and columns count from 0; an area is "TEXT" (the body), "HEAD" or
// "FOOT" (the note fields, where the column is the field's position).
class IFormGridCells
{
public:
    virtual ~IFormGridCells() = default;

    // ---- Cells ----------------------------------------------------------------
    // A cell's text, input mask and limits; entering is true when the editor
    // enters the cell (the text it is entered with).
    virtual void GetCellData(int row, int column, const QString& area, QString& text, QString& mask, int& limit,
                             int& limit2, bool entering) = 0;
    virtual void SetCellData(int row, int column, const QString& area, const QString& text) = 0;
    // Whether the user may change the cell.
    virtual bool IsCellEditable(int row, int column, const QString& area) = 0;
    // A cell was left, or changed by a command, with a text other than it
    // had when it was entered.
    virtual void OnCellChanged(const QString& text, int row, int column, const QString& area) = 0;
    // The caret leaves a cell for another one.
    virtual void OnLeaveCell(int row, int column, const QString& area) = 0;
    // The caret came to another cell.
    virtual void ShowCellInfo(int row, int column, const QString& area) = 0;

    // ---- Body rows -------------------------------------------------------------
    // Adds n rows at the end (removes -n when n is negative); the editor
    // counts them into the layout itself.
    virtual void AppendRows(int n) = 0;
    // Moves the rows from position to lastRow down by count (rows were added
    // at the end for them).
    virtual void InsertDeleteRows(int position, int lastRow, int count) = 0;
    // Moves the parts of a body row the grid does not show to another row;
    // from -1 gives the row those of a blank row.
    virtual void MoveRowHiddenData(int from, int to) = 0;
    virtual bool CanAutoAppendRow() = 0;
    // Adds a row after the last one when the current row is used.
    virtual void AutoAppendRow() = 0;

    // ---- Window ------------------------------------------------------------------
    // Body rows one page shows (0 or less: none fits) and the first shown.
    virtual int GridRowsPerPage() const = 0;
    virtual int GridScrollRow() const = 0;
    // Scrolls the body (the value is kept within the scroll range).
    virtual void GridScrollTo(int row) = 0;
    // Scrolls to the top left (home) or bottom right corner of the page.
    virtual void GridScrollToCorner(bool home) = 0;
    // Scrolls so that the current cell shows.
    virtual void GridShowCurrentCell() = 0;
    virtual void GridRepaintRow(int row, const QString& area) = 0;
    virtual void GridRepaint() = 0;
    // The number of body rows changed; repaint: the page is drawn again.
    virtual void GridRowCountChanged(bool repaint) = 0;
    // The current cell, the selection or the undo stacks moved.
    virtual void GridSelectionMoved() = 0;
    // Whether a move extends the selection besides the editor's own flag
    // (a held Shift key, a drag).
    virtual bool GridExtendsSelection() const = 0;
    // The caret index in a cell's text for a click at a page point.
    virtual int GridClickedCaret(const QString& text, int row, int column, const QString& area, int x, int y) = 0;
    // A typed key the cell's input mask refused: the note why.
    virtual void GridRefusedKey(const QString& note) = 0;
};

#pragma once

#include "core/mask/masked_paste.h"
#include "forms/form_undo_stacks.h"

#include <QList>
#include <QString>
#include <Qt>

struct CGridLayout;
class CGridPaste;
class IFormGridCells;

// What editing a form's grid means, apart from the widget: the current cell
// with its caret, the anchor of the selection and the cell last entered;
// what each key does; typing into a cell under its input mask and limits;
// copy, paste and delete of a selection; undo and redo. It reads and writes
// the cells through IFormGridCells and counts body rows into the layout; the
// view turns its events into these calls and paints.
//
// A cell is entered when the caret comes to it; leaving it (or a command
// that changes it) reports a changed text once with OnCellChanged.
class CFormGridEditor
{
public:
    // The caret, the selection's anchor and the editing flags. The levels
    // above a grid may place the caret and the anchor directly, then call
    // LoadCurrentCell (or repaint) themselves.
    struct CursorState
    {
        int row = 0;
        int column = 0;
        int caret = 0; // a character index into the cell's text
        QString area = QStringLiteral("TEXT");
        int anchorRow = 0;
        int anchorColumn = 0;
        int anchorCaret = 0;
        QString anchorArea = QStringLiteral("TEXT");
        bool editable = false;
        bool modified = false;
        // Moves extend the selection from the anchor (select all, a header).
        bool extending = false;
    };

    CFormGridEditor(IFormGridCells& cells, CGridLayout& layout);

    CursorState& Cursor() { return m_cursor; }
    const CursorState& Cursor() const { return m_cursor; }

    // ---- Cells and the selection ------------------------------------------------
    QString CellText(int row, int column, const QString& area);
    // Whether a cell of the area exists (head and foot rows have their own
    // field counts).
    bool CellExists(int row, int column, const QString& area) const;
    // Anchor and current cell differ in row, column or caret.
    bool HasSelection() const;
    bool IsSelectionInOneArea() const { return m_cursor.anchorArea == m_cursor.area; }
    // The selected rectangle: rows and columns from the smaller to the larger.
    void GetSelectedRect(int& row0, int& column0, int& row1, int& column1) const;

    // ---- Moving ----------------------------------------------------------------
    // Makes a cell current: reports the entered cell's change when the caret
    // enters another one, keeps the anchor while the selection is extended
    // (or resetAnchor is false), and takes the caret from a click (a page
    // point other than 0,0) through GridClickedCaret.
    void MoveTo(int row, int column, int caret, const QString& area, int clickX, int clickY, bool resetAnchor);
    // The current cell becomes the anchor and the entered cell.
    void LoadCurrentCell();
    void NextField(bool enter);
    void PreviousField();
    void MoveUp();
    void MoveDown();
    // What a key does (Qt key codes; Shift, Control and Alt count). Moving
    // keys end with the current cell shown; a key with a text and without
    // Control or Alt types it.
    void PressKey(int key, Qt::KeyboardModifiers modifiers, const QString& text);
    // A click on a heading: a whole row (TEXTL), a whole column (FORMHEAD)
    // or everything (any other), from the anchor when keepAnchor.
    void SelectHeading(const QString& hitName, int row, int column, bool keepAnchor);
    // A click on a blank line below the body rows, in that column: the last
    // row when it is blank, else a row appended after it.
    void ClickBelowRows(int column);
    // Adds a row after the last one when the current row holds a number
    // other than 0 or a text in a text column.
    void AutoAppendRow();

    // ---- Typing ------------------------------------------------------------------
    // Inserts typed text at the caret as the cell's mask allows; a refused
    // text is told through GridRefusedKey.
    void TypeText(const QString& typed);
    void DeleteChar(bool backspace);
    // Before text goes into the current cell: false (and the cell shown)
    // while the selection spans several cells; selected text in the cell is
    // deleted first.
    bool BeginCellInput();
    // Stores a text when the cell's input mask accepts it as a whole value
    // typed into an empty cell; reports it with OnCellChanged.
    bool StoreCheckedText(int row, int column, const QString& area, const QString& text);
    // Stores one cell's text of a paste of several cells as the cell's mask
    // takes it into an empty cell: whole, cut to fit a text field, or not at
    // all when the mask refuses a character of it (never with the character
    // taken out); reports it with OnCellChanged. A text not taken whole is
    // added to notes, for SayPastedCells.
    void StorePastedText(int row, int column, const QString& area, const QString& text,
                         QList<MaskedPaste::CellFit>* notes);
    // The one message after a paste of several cells: what comes before
    // (lines left out), then the cells that did not take their text whole.
    // Nothing when both are empty.
    static void SayPastedCells(const QList<MaskedPaste::CellFit>& notes, const QString& before = QString());
    // OnCellChanged for a change made by a command; when it is the entered
    // cell, its entry text becomes the new text (reported already).
    void ReportCellChange(const QString& text, int row, int column, const QString& area);
    // Reports a change of the entered cell now, as leaving it would, before
    // rows move under it.
    void FlushEnteredCell();

    // ---- Clipboard and delete -----------------------------------------------------
    // The text Copy puts on the clipboard: the selected text of the cell, or
    // the selected cells as TAB-separated rows (missing head and foot fields
    // as empty cells). False when there is no selection in one area.
    bool CopyText(QString& text);
    // Pastes a clipboard text (line feeds only): one value is typed in at
    // the caret; lines are pasted over a block of the body from the current
    // cell, or inserted as whole rows at the current row when they are as
    // wide as the body and start in its first column. Each line goes in as
    // the user would type it (CGridPaste::LineCells); the one message after
    // it names what found no place or not its whole text.
    void Paste(const QString& text);
    // Delete: text in the cell, a rectangle of cells or whole rows.
    void DeleteSelection();

    // ---- Undo and redo --------------------------------------------------------------
    const CFormUndoStacks& UndoStacks() const { return m_undo; }
    // The current cell as an undo record (taken before a change).
    CFormUndoRecord NoteUndo();
    // Records a change of the record's cell (after the change).
    void PushUndo(const CFormUndoRecord& before);
    void Undo();
    void Redo();
    // An edit changed cells without an undo record of its own: rows
    // inserted or deleted, a block or whole lines pasted, several cells
    // cleared, filled or replaced. Both stacks empty, as their records could
    // otherwise name a cell that now holds another row's text, or undo a
    // keystroke from before that edit; an undo never writes into a row other
    // than the one its record was taken in. Every such edit calls this.
    void CellsChangedWithoutUndo();

    // The calculator's starting expression from the selection: the number
    // of one selected number cell, else the sum of the selected cells.
    QString CalculatorExpression();

private:
    bool HasFieldsIn(const QString& area, int row) const;
    void DeleteInCell();
    void DeleteWholeRows(int row0, int row1);
    void UndoFrom(bool redo);
    void PasteLine(const CGridPaste& paste, int line, int row, int firstColumn, QList<MaskedPaste::CellFit>* notes);

    IFormGridCells& m_cells;
    CGridLayout& m_layout;
    CursorState m_cursor;
    CFormUndoStacks m_undo;
    // The cell the caret entered last and its text then.
    int m_enteredRow = 0;
    int m_enteredColumn = 0;
    QString m_enteredArea = QStringLiteral("TEXT");
    QString m_enteredText;
};

/*
 * Turns keys, clicks, clipboard text and undo requests into cursor moves and cell changes on a
 * form grid. The texts stay behind the cell interface; the editor keeps the cursor with its
 * selection anchor, and the entered cell with the text it had on entry. Moves go through MoveTo,
 * which reports a changed cell when it is left. An edit of one cell calls NoteUndo before the
 * store and PushUndo after it, while block pastes and deletes report cell by cell and clear the
 * undo stacks. Whoever adds or removes rows also adjusts bodyRows and then tells the window.
 */
#include "forms/form_grid_editor.h"

#include "core/app/message_sink.h"
#include "core/mask/input_mask.h"
#include "core/text/number_text.h"
#include "forms/form_grid_cells.h"
#include "forms/grid_layout.h"
#include "forms/grid_paste.h"
#include "forms/kv_doc.h"
#include "formula/sum_expression.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {
bool IsGridFieldArea(const QString& a)
{
    return a == FormArea::kHead || a == FormArea::kFoot;
}
} // namespace

CFormGridEditor::CFormGridEditor(IFormGridCells& cells, CGridLayout& layout) : m_cells(cells), m_layout(layout) {}

// ---- Cells and the selection ------------------------------------------------------

QString CFormGridEditor::CellText(int row, int column, const QString& area)
{
    QString text, mask;
    int limit = 0, limit2 = 0;
    // With entering false this is a plain read, so the cell does not count as entered and
    // m_enteredText stays as it is.
    m_cells.GetCellData(row, column, area, text, mask, limit, limit2, false);
    return text;
}

bool CFormGridEditor::CellExists(int row, int column, const QString& area) const
{
    if (row < 0 || column < 0)
        return false;
    if (area == FormArea::kText)
        return row < m_layout.bodyRows && column < m_layout.ColumnCount();
    // Head and foot rows can differ in length, so the limit is asked for the given row.
    if (IsGridFieldArea(area))
        return column < m_layout.FieldCount(area, row);
    return false;
}

bool CFormGridEditor::HasSelection() const
{
    const CursorState& c = m_cursor;
    // A differing caret alone is a selection too: anchor caret 2 and caret 5 in one cell select
    // its characters 2 to 4.
    return c.anchorRow != c.row || c.anchorColumn != c.column || c.anchorCaret != c.caret;
}

void CFormGridEditor::GetSelectedRect(int& row0, int& column0, int& row1, int& column1) const
{
    // Both ends belong to the rectangle: an anchor at row 4, column 1 and a cursor at row 2,
    // column 3 give rows 2 to 4 and columns 1 to 3.
    row0 = std::min(m_cursor.anchorRow, m_cursor.row);
    row1 = std::max(m_cursor.anchorRow, m_cursor.row);
    column0 = std::min(m_cursor.anchorColumn, m_cursor.column);
    column1 = std::max(m_cursor.anchorColumn, m_cursor.column);
}

bool CFormGridEditor::HasFieldsIn(const QString& area, int row) const
{
    return m_layout.FieldCount(area, row) > 0;
}

// ---- Moving ------------------------------------------------------------------------

void CFormGridEditor::LoadCurrentCell()
{
    // Makes the cursor's cell the entered one and collapses the selection onto it. The cell
    // entered before is not reported, so a pending change there must be reported first, as the
    // whole-row paste does with FlushEnteredCell.
    CursorState& c = m_cursor;
    c.anchorRow = m_enteredRow = c.row;
    c.anchorColumn = m_enteredColumn = c.column;
    c.anchorArea = m_enteredArea = c.area;
    c.anchorCaret = c.caret;
    QString mask;
    int limit = 0, limit2 = 0;
    m_cells.GetCellData(c.row, c.column, c.area, m_enteredText, mask, limit, limit2, true);
}

void CFormGridEditor::MoveTo(int row, int column, int caret, const QString& area, int clickX, int clickY,
                             bool resetAnchor)
{
    if (area != FormArea::kText && !IsGridFieldArea(area))
        return;
    CursorState& c = m_cursor;
    // Compared with the entered cell, not the cursor: a read-only grid moves its cursor without
    // updating the entered cell.
    const bool entered = row == m_enteredRow && column == m_enteredColumn && area == m_enteredArea;
    // Moving from one cell to another with nothing changed repaints the two
    // rows; a change or a selection of several cells repaints the page.
    const int oldRow = c.row;
    // Copied because the cursor is overwritten before the old row is repainted.
    const QString oldArea = c.area;
    bool onlyRows = c.anchorRow == c.row && c.anchorColumn == c.column && c.anchorArea == c.area;
    if (c.editable && !entered) {
        // Typing stores without reporting; the comparison on leaving decides. A cell entered with
        // "12", typed to "123" and taken back to "12" reports nothing.
        const QString text = CellText(m_enteredRow, m_enteredColumn, m_enteredArea);
        onlyRows = onlyRows && text == m_enteredText;
        if (text != m_enteredText)
            m_cells.OnCellChanged(text, m_enteredRow, m_enteredColumn, m_enteredArea);
        m_enteredRow = row;
        m_enteredColumn = column;
        m_enteredArea = area;
        QString mask;
        int limit = 0, limit2 = 0;
        // Read after OnCellChanged, so whatever that call altered in the new cell is already part
        // of its entered text and is not taken for a user's change later.
        m_cells.GetCellData(row, column, area, m_enteredText, mask, limit, limit2, true);
    }
    const bool same = row == c.row && column == c.column && area == c.area;
    if (!same)
        m_cells.OnLeaveCell(c.row, c.column, c.area);

    const QString text = CellText(row, column, area);
    // Callers may carry a caret over from a longer text: caret 7 in a text of 4 characters becomes
    // 4.
    caret = std::clamp(caret, 0, int(text.size()));
    // Click coordinates of 0, 0 mean that there was no click; otherwise the clicked point replaces
    // the caret passed in.
    if (clickX != 0 || clickY != 0)
        caret = m_cells.GridClickedCaret(text, row, column, area, clickX, clickY);
    const bool extending = c.extending || m_cells.GridExtendsSelection();
    // Leaving the anchor behind is what makes a selection grow. Edits pass resetAnchor as false
    // because they have already put the anchor where they want it.
    if (resetAnchor && !extending) {
        c.anchorRow = row;
        c.anchorColumn = column;
        c.anchorArea = area;
        c.anchorCaret = caret;
    }
    // The cursor changes only here, so OnLeaveCell ran with it still on the old cell and
    // ShowCellInfo runs with it on the new one.
    c.row = row;
    c.column = column;
    c.area = area;
    c.caret = caret;
    if (!same)
        m_cells.ShowCellInfo(row, column, area);
    // The window's buttons follow the selection and the undo stacks.
    m_cells.GridSelectionMoved();
    if (onlyRows && c.anchorRow == row && c.anchorColumn == column && c.anchorArea == area) {
        m_cells.GridRepaintRow(oldRow, oldArea);
        m_cells.GridRepaintRow(row, area);
    } else {
        m_cells.GridRepaint();
    }
}

void CFormGridEditor::AutoAppendRow()
{
    // The current row is the one tested for use, so callers put the cursor on the last row first.
    if (!m_cells.CanAutoAppendRow() || !m_cursor.editable)
        return;
    bool used = false;
    for (int c = 0; c < m_layout.ColumnCount() && !used; ++c) {
        QString text, mask;
        int l1 = 0, l2 = 0;
        m_cells.GetCellData(m_cursor.row, c, FormArea::kText, text, mask, l1, l2, false);
        // A number cell counts as used only when its value is not zero, so a row showing "0.00" is
        // still blank. Cells whose mask names neither a number nor a string do not count at all.
        if (mask.contains(QLatin1String("NUMBER")))
            used = std::fabs(TextToDouble(text)) > 0.0000001;
        else if (mask.contains(QLatin1String("CLASSNOSTRING")) || mask.contains(QLatin1String("STRING")))
            used = !text.isEmpty();
    }
    if (!used)
        return;
    // The rows are added before bodyRows counts them, and the window hears of it last, when both
    // agree.
    m_cells.AppendRows(1);
    m_layout.bodyRows += 1;
    m_cells.GridRowCountChanged(false);
}

void CFormGridEditor::NextField(bool enter)
{
    const CursorState& c = m_cursor;
    // Fields are counted for the cursor's own row, since note rows need not have the same number.
    const int last = c.area == FormArea::kText ? m_layout.ColumnCount() - 1 : m_layout.FieldCount(c.area, c.row) - 1;
    if (c.column < last) {
        MoveTo(c.row, c.column + 1, 0, c.area, 0, 0, true);
        return;
    }
    if (!enter)
        return;
    // MoveDown keeps the column, so the cursor goes to the first field before it goes down. When
    // there is nowhere further down, it stays on that first field.
    MoveTo(c.row, 0, 0, c.area, 0, 0, true);
    MoveDown();
}

void CFormGridEditor::PreviousField()
{
    if (m_cursor.column > 0)
        MoveTo(m_cursor.row, m_cursor.column - 1, 0, m_cursor.area, 0, 0, true);
}

void CFormGridEditor::MoveUp()
{
    const CursorState& c = m_cursor;
    const int caret = c.caret;
    const int R = m_cells.GridRowsPerPage();
    if (c.area == FormArea::kText) {
        if (c.row > 0) {
            // On the top row of the page the body scrolls up by one first, so that the target row
            // is showing when MoveTo repaints.
            if (c.row == m_cells.GridScrollRow())
                m_cells.GridScrollTo(c.row - 1);
            MoveTo(c.row - 1, c.column, caret, FormArea::kText, 0, 0, true);
            return;
        }
        // From the first body row the cursor goes to the lowest head row that has fields. The
        // column is cut to that row: column 5 over a row of 2 fields lands on column 1.
        for (int r = m_layout.headRows - 1; r >= 0; --r)
            if (HasFieldsIn(FormArea::kHead, r)) {
                MoveTo(r, std::min(c.column, m_layout.FieldCount(FormArea::kHead, r) - 1), caret, FormArea::kHead, 0, 0,
                       true);
                return;
            }
        return;
    }
    for (int r = c.row - 1; r >= 0; --r)
        if (HasFieldsIn(c.area, r)) {
            MoveTo(r, std::min(c.column, m_layout.FieldCount(c.area, r) - 1), caret, c.area, 0, 0, true);
            return;
        }
    if (c.area == FormArea::kFoot) {
        const int s = m_cells.GridScrollRow();
        // The foot leads back to the last body row on the page, not the last of the grid. With
        // scroll row 10, 5 rows per page and 12 body rows it is min(15, 12) - 1 = 11.
        const int row = std::min(s + R, m_layout.bodyRows) - 1;
        MoveTo(row, std::min(c.column, m_layout.ColumnCount() - 1), caret, FormArea::kText, 0, 0, true);
    }
}

void CFormGridEditor::MoveDown()
{
    const CursorState& c = m_cursor;
    const int caret = c.caret;
    const int R = m_cells.GridRowsPerPage();
    const int s = m_cells.GridScrollRow();
    if (c.area == FormArea::kText) {
        // This must come before the test below, which reads bodyRows again: an appended row
        // becomes the target, and without one the cursor goes on to the foot.
        if (c.row == m_layout.bodyRows - 1)
            m_cells.AutoAppendRow();
        if (c.row + 1 < m_layout.bodyRows) {
            // With scroll row 0 and 10 rows per page, going down from row 9 gives 10 >= 10, and
            // the body scrolls to row 1.
            if (c.row + 1 >= s + R)
                m_cells.GridScrollTo(s + 1);
            MoveTo(c.row + 1, c.column, caret, FormArea::kText, 0, 0, true);
            return;
        }
        for (int r = 0; r < m_layout.footRows; ++r)
            if (HasFieldsIn(FormArea::kFoot, r)) {
                MoveTo(r, std::min(c.column, m_layout.FieldCount(FormArea::kFoot, r) - 1), caret, FormArea::kFoot, 0, 0,
                       true);
                return;
            }
        return;
    }
    const int rows = c.area == FormArea::kHead ? m_layout.headRows : m_layout.footRows;
    for (int r = c.row + 1; r < rows; ++r)
        if (HasFieldsIn(c.area, r)) {
            MoveTo(r, std::min(c.column, m_layout.FieldCount(c.area, r) - 1), caret, c.area, 0, 0, true);
            return;
        }
    // Below the last head row with fields comes the first body row showing on the page, so the
    // body does not jump.
    if (c.area == FormArea::kHead)
        MoveTo(s, std::min(c.column, m_layout.ColumnCount() - 1), caret, FormArea::kText, 0, 0, true);
}

void CFormGridEditor::PressKey(int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    const CursorState& c = m_cursor;
    // Other modifier bits, such as the keypad's, are dropped here.
    const Qt::KeyboardModifiers mods = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int R = m_cells.GridRowsPerPage();
    switch (key) {
    case Qt::Key_Backspace: DeleteChar(true); break;
    case Qt::Key_Delete: DeleteChar(false); break;
    case Qt::Key_Backtab: PreviousField(); break;
    case Qt::Key_Tab:
        if (mods & Qt::ShiftModifier)
            PreviousField();
        else
            NextField(false);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter: NextField(true); break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (c.area == FormArea::kText) {
            const bool up = key == Qt::Key_PageUp;
            // Page and cursor move by the same number of rows, so the cell keeps its place on the
            // page until an end is reached. With 10 rows per page, PageUp from row 3 gives max(-7,
            // 0) = 0.
            m_cells.GridScrollTo(m_cells.GridScrollRow() + (up ? -R : R));
            const int row = up ? std::max(c.row - R, 0) : std::min(c.row + R, m_layout.bodyRows - 1);
            MoveTo(row, c.column, c.caret, FormArea::kText, 0, 0, true);
        }
        break;
    case Qt::Key_Home:
    case Qt::Key_End: {
        const bool home = key == Qt::Key_Home;
        if (mods & Qt::ControlModifier) {
            m_cells.GridScrollToCorner(home);
            if (home)
                MoveTo(0, 0, 0, FormArea::kText, 0, 0, true);
            else
                MoveTo(m_layout.bodyRows - 1, m_layout.ColumnCount() - 1, 0, FormArea::kText, 0, 0, true);
        } else if (!c.editable) {
            // A read-only grid has no caret to move within a text, so Home and End go to the first
            // and last field of the row.
            const int last =
                c.area == FormArea::kText ? m_layout.ColumnCount() - 1 : m_layout.FieldCount(c.area, c.row) - 1;
            MoveTo(c.row, home ? 0 : last, 0, c.area, 0, 0, true);
        } else {
            MoveTo(c.row, c.column, home ? 0 : int(CellText(c.row, c.column, c.area).size()), c.area, 0, 0, true);
        }
        break;
    }
    case Qt::Key_Left:
        // Left steps into the previous field only from the start of the text, and arrives there at
        // caret 0, not at the end of its text.
        if (c.editable && c.caret > 0)
            MoveTo(c.row, c.column, c.caret - 1, c.area, 0, 0, true);
        else
            PreviousField();
        break;
    case Qt::Key_Right: {
        const QString cell = CellText(c.row, c.column, c.area);
        if (c.editable && c.caret < cell.size())
            MoveTo(c.row, c.column, c.caret + 1, c.area, 0, 0, true);
        else
            NextField(false);
        break;
    }
    case Qt::Key_Up: MoveUp(); break;
    case Qt::Key_Down: MoveDown(); break;
    default:
        // Shift is let through, as capitals need it; with Ctrl or Alt held the text is not typed.
        // TypeText shows the cell itself after a store, hence the return before the shared call
        // below.
        if (!text.isEmpty() && !(mods & (Qt::ControlModifier | Qt::AltModifier)))
            TypeText(text);
        return;
    }
    m_cells.GridShowCurrentCell();
}

void CFormGridEditor::SelectHeading(const QString& hitName, int row, int column, bool keepAnchor)
{
    // The first pair is the anchor end and the second the cursor end, so the cursor finishes at
    // the left or top. A "TEXTL" hit on row 3 of a grid with 5 columns runs from column 4 to
    // column 0.
    int r1, c1, r2, c2;
    const int lastRow = m_layout.bodyRows - 1;
    const int lastCol = m_layout.ColumnCount() - 1;
    if (hitName == QLatin1String("TEXTL")) {
        r1 = row, c1 = lastCol, r2 = row, c2 = 0;
    } else if (hitName == QLatin1String("FORMHEAD")) {
        r1 = lastRow, c1 = column, r2 = 0, c2 = column;
    } else {
        r1 = lastRow, c1 = lastCol, r2 = 0, c2 = 0;
    }
    // Skipping this move keeps the earlier anchor, so the selection reaches from there to the new
    // cursor end.
    if (!keepAnchor)
        MoveTo(r1, c1, 0, FormArea::kText, 0, 0, true);
    // The flag stops the second MoveTo from pulling the anchor along. It has to be cleared
    // afterwards, or later moves would go on extending the selection.
    m_cursor.extending = true;
    MoveTo(r2, c2, 0, FormArea::kText, 0, 0, true);
    m_cells.GridShowCurrentCell();
    m_cursor.extending = false;
}

void CFormGridEditor::ClickBelowRows(int column)
{
    // The next keys are meant for a new line, not for the cell being left:
    // the click goes to the last row when it is blank, else to a row
    // appended after it, as Down from the last row does.
    const int last = m_layout.bodyRows - 1;
    // AutoAppendRow looks at the current row, so the last row has to be current first. This also
    // reports a change in the cell being left.
    MoveTo(last, column, 0, FormArea::kText, 0, 0, true);
    m_cells.AutoAppendRow();
    // A larger count than before the call is the only sign that a row was added.
    if (m_layout.bodyRows > last + 1)
        MoveTo(last + 1, column, 0, FormArea::kText, 0, 0, true);
    m_cells.GridShowCurrentCell();
}

// ---- Typing ------------------------------------------------------------------------

bool CFormGridEditor::BeginCellInput()
{
    // Prepares the current cell for typed or pasted text. A selection over several cells refuses
    // the input and only scrolls to the cursor; characters selected within one cell are deleted,
    // so the new text takes their place.
    const CursorState& c = m_cursor;
    if (c.anchorRow != c.row || c.anchorColumn != c.column || c.anchorArea != c.area) {
        m_cells.GridShowCurrentCell();
        return false;
    }
    // DeleteInCell pushes its own undo record, apart from the one the caller pushes for the new
    // text.
    if (c.anchorCaret != c.caret)
        DeleteInCell();
    return true;
}

void CFormGridEditor::TypeText(const QString& input)
{
    CursorState& c = m_cursor;
    if (!c.editable || m_cells.GridRowsPerPage() <= 0 || !m_cells.IsCellEditable(c.row, c.column, c.area))
        return;
    QString typed;
    // Control characters are dropped. Codes from 128 up skip the isPrint test, so both halves of a
    // surrogate pair get through.
    for (QChar ch : input)
        if (ch.unicode() >= 128 || ch.isPrint())
            typed += ch;
    if (typed.isEmpty())
        return;
    if (!BeginCellInput())
        return;
    QString text, mask;
    int limit = 0, limit2 = 0;
    // Read only after BeginCellInput, so that text and caret no longer include the deleted
    // selection.
    m_cells.GetCellData(c.row, c.column, c.area, text, mask, limit, limit2, false);
    const int caret = std::clamp(c.caret, 0, int(text.size()));
    const CFormUndoRecord before = NoteUndo();
    // Lets a full stop typed with a Chinese input method serve as the decimal point.
    if (mask.contains(QLatin1String("NUMBER")))
        typed.replace(QStringLiteral("。"), QStringLiteral("."));
    // The typed text is accepted or refused as a whole; a refusal stores nothing and adds no undo
    // record for it.
    if (!IsValidInput(typed, text, caret, mask, limit, limit2)) {
        m_cells.GridRefusedKey(MaskedPaste::RefusedKeyNote(typed, text, caret, mask, limit2));
        return;
    }
    const QString changed = text.left(caret) + typed + text.mid(caret);
    // Set before the move, which leaves the anchor alone; otherwise the new text would end up
    // selected. Typing "X" at caret 1 of "ab" gives "aXb" with anchor and caret at 2.
    c.anchorCaret = caret + int(typed.size());
    m_cells.SetCellData(c.row, c.column, c.area, changed);
    MoveTo(c.row, c.column, caret + int(typed.size()), c.area, 0, 0, false);
    m_cells.GridShowCurrentCell();
    c.modified = true;
    PushUndo(before);
}

void CFormGridEditor::DeleteChar(bool backspace)
{
    CursorState& c = m_cursor;
    if (!c.editable || !m_cells.IsCellEditable(c.row, c.column, c.area))
        return;
    QString text = CellText(c.row, c.column, c.area);
    int caret = std::clamp(c.caret, 0, int(text.size()));
    const CFormUndoRecord before = NoteUndo();
    if (backspace) {
        // With nothing to remove the method ends here, so neither the modified flag nor the undo
        // stack changes.
        if (caret == 0)
            return;
        // The caret steps back first: Backspace at caret 2 of "abc" removes the "b" and leaves the
        // caret at 1.
        text.remove(--caret, 1);
    } else {
        if (caret >= text.size())
            return;
        text.remove(caret, 1);
    }
    m_cells.SetCellData(c.row, c.column, c.area, text);
    c.anchorCaret = caret;
    MoveTo(c.row, c.column, caret, c.area, 0, 0, false);
    c.modified = true;
    PushUndo(before);
}

bool CFormGridEditor::StoreCheckedText(int row, int column, const QString& area, const QString& text)
{
    QString current, mask;
    int limit = 0, limit2 = 0;
    m_cells.GetCellData(row, column, area, current, mask, limit, limit2, false);
    // The text replaces the cell's whole content, so it is checked as if entered into an empty
    // cell. On false the cell keeps its old text; on success the change is reported but no undo
    // record is made.
    if (!IsValidInput(text, QString(), 0, mask, limit, limit2))
        return false;
    m_cells.SetCellData(row, column, area, text);
    ReportCellChange(text, row, column, area);
    return true;
}

void CFormGridEditor::StorePastedText(int row, int column, const QString& area, const QString& text,
                                      QList<MaskedPaste::CellFit>* notes)
{
    QString current, mask;
    int limit = 0, limit2 = 0;
    m_cells.GetCellData(row, column, area, current, mask, limit, limit2, false);
    // Fitted against an empty text because the paste replaces what the cell holds.
    const MaskedPaste::Fit fit = MaskedPaste::FitText(text, QString(), 0, mask, limit, limit2);
    if (fit.outcome != MaskedPaste::Outcome::Whole)
        notes->append({row, column, text, fit});
    // A refused text, or one cut down to nothing, leaves the old content in place and shows up
    // only in the notes. An empty text that fits whole is stored and clears the cell.
    if (fit.outcome == MaskedPaste::Outcome::Refused
        || (fit.outcome == MaskedPaste::Outcome::Cut && fit.text.isEmpty()))
        return;
    m_cells.SetCellData(row, column, area, fit.text);
    ReportCellChange(fit.text, row, column, area);
}

void CFormGridEditor::SayPastedCells(const QList<MaskedPaste::CellFit>& notes, const QString& before)
{
    QStringList parts;
    if (!before.isEmpty())
        parts << before;
    if (!notes.isEmpty())
        parts << MaskedPaste::CellsMessage(notes);
    if (parts.isEmpty())
        return;
    // Lines or cells left out and refused texts make it a warning; texts that were merely cut are
    // only information.
    const bool warn = !before.isEmpty() || MaskedPaste::AnyRefused(notes);
    KvMessageBox(parts.join(QStringLiteral("\n\n")), warn ? MsgIcon::Warning : MsgIcon::Information);
}

void CFormGridEditor::ReportCellChange(const QString& text, int row, int column, const QString& area)
{
    m_cells.OnCellChanged(text, row, column, area);
    // The reported text becomes the entered text, or MoveTo would find a difference on leaving and
    // report the same change again.
    if (row == m_enteredRow && column == m_enteredColumn && area == m_enteredArea)
        m_enteredText = text;
}

void CFormGridEditor::FlushEnteredCell()
{
    // The entered cell is known by its row number, so a pending change must be reported before
    // rows shift and the number means another row.
    if (!m_cursor.editable || !CellExists(m_enteredRow, m_enteredColumn, m_enteredArea))
        return;
    const QString text = CellText(m_enteredRow, m_enteredColumn, m_enteredArea);
    if (text != m_enteredText)
        ReportCellChange(text, m_enteredRow, m_enteredColumn, m_enteredArea);
}

// ---- Clipboard -------------------------------------------------------------------------

bool CFormGridEditor::CopyText(QString& out)
{
    const CursorState& c = m_cursor;
    if (!HasSelection() || !IsSelectionInOneArea())
        return false;
    out.clear();
    if (c.anchorRow == c.row && c.anchorColumn == c.column) {
        const QString text = CellText(c.row, c.column, c.area);
        // The anchor may stand after the caret, so the ends are put in order first: anchor 3 and
        // caret 1 in "abcd" copy "bc".
        const int a = std::clamp(std::min(c.anchorCaret, c.caret), 0, int(text.size()));
        const int b = std::clamp(std::max(c.anchorCaret, c.caret), 0, int(text.size()));
        out = text.mid(a, b - a);
    } else {
        int r0, c0, r1, c1;
        GetSelectedRect(r0, c0, r1, c1);
        // Tabs separate the cells and every row ends with a newline, the last one included, so a
        // block of 2 by 2 cells gives two tabs and two newlines.
        for (int r = r0; r <= r1; ++r)
            for (int col = c0; col <= c1; ++col) {
                // Head and foot rows may lack some of the fields: those copy
                // as empty cells.
                if (CellExists(r, col, c.area))
                    out += CellText(r, col, c.area);
                out += col < c1 ? u'\t' : u'\n';
            }
    }
    return true;
}

void CFormGridEditor::Paste(const QString& text)
{
    // A single piece goes in at the caret and can be undone. Several pieces go only into the body,
    // either over the cells from the current one on or as whole new rows, and both ways clear the
    // undo stacks.
    CursorState& c = m_cursor;
    if (!c.editable)
        return;
    if (!BeginCellInput())
        return;
    const CGridPaste paste(text);
    if (paste.IsOneCell()) {
        if (!m_cells.IsCellEditable(c.row, c.column, c.area))
            return;
        const QString piece = paste.Cell(0, 0);
        QString cell, mask;
        int limit = 0, limit2 = 0;
        m_cells.GetCellData(c.row, c.column, c.area, cell, mask, limit, limit2, false);
        const int caret = std::clamp(c.caret, 0, int(cell.size()));
        const MaskedPaste::Fit fit = MaskedPaste::FitText(piece, cell, caret, mask, limit, limit2);
        if (fit.outcome == MaskedPaste::Outcome::Refused) {
            KvMessageBox(MaskedPaste::RefusedMessage(piece, fit), MsgIcon::Warning);
            return;
        }
        // Both early exits come before NoteUndo, so a piece of which nothing fits leaves no undo
        // record of its own.
        if (fit.outcome == MaskedPaste::Outcome::Cut && fit.text.isEmpty()) {
            KvMessageBox(MaskedPaste::CutMessage(piece, fit), MsgIcon::Information);
            return;
        }
        const CFormUndoRecord before = NoteUndo();
        m_cells.SetCellData(c.row, c.column, c.area, cell.left(caret) + fit.text + cell.mid(caret));
        c.anchorCaret = caret + int(fit.text.size());
        MoveTo(c.row, c.column, caret + int(fit.text.size()), c.area, 0, 0, false);
        c.modified = true;
        PushUndo(before);
        if (fit.outcome == MaskedPaste::Outcome::Cut)
            KvMessageBox(MaskedPaste::CutMessage(piece, fit), MsgIcon::Information);
        return;
    }
    if (c.area != FormArea::kText || paste.Lines() < 1)
        return;
    const int n = m_layout.ColumnCount();
    const int row = c.row;
    if (!paste.InsertsWholeRows(c.column, n)) {
        // Overwrite a block from the current cell, clipped at the last
        // column. Lines below the last row get rows of their own, added at
        // the end as a used last row adds them.
        const int missing = row + paste.Lines() - m_layout.bodyRows;
        if (missing > 0 && m_cells.CanAutoAppendRow()) {
            m_cells.AppendRows(missing);
            m_layout.bodyRows += missing;
            m_cells.GridRowCountChanged(false);
        }
        // If no rows could be added, only the lines down to the last row are placed, here 10 - 8 =
        // 2 of the 5; LeftOut gets this number for the closing message.
        const int placed = std::min(paste.Lines(), m_layout.bodyRows - row);
        QList<MaskedPaste::CellFit> notes;
        for (int i = 0; i < placed; ++i)
            PasteLine(paste, i, row + i, c.column, &notes);
        CellsChangedWithoutUndo();
        // The current cell may hold another text now, so the caret and its anchor go back to the
        // start.
        c.caret = c.anchorCaret = 0;
        m_cells.GridRepaint();
        c.modified = true;
        SayPastedCells(notes, paste.LeftOut(placed, c.column, n));
        return;
    }
    // Whole rows: inserted at the current row.
    if (!m_cells.CanAutoAppendRow()) {
        KvMessageBox(QStringLiteral("此表格不能增加行，粘贴的%1行没有粘贴！").arg(paste.Lines()), MsgIcon::Warning);
        return;
    }
    const int oldCount = m_layout.bodyRows;
    // Has to run before the rows move, while the entered row number still names the row that was
    // edited.
    FlushEnteredCell();
    m_cells.AppendRows(paste.Lines());
    m_layout.bodyRows += paste.Lines();
    // The new rows are at the end, so the old ones move down into them. Inserting 3 lines at row 2
    // of 5 rows moves rows 2 to 4 to rows 5 to 7 and frees rows 2 to 4 for the paste.
    m_cells.InsertDeleteRows(row, oldCount - 1, paste.Lines());
    QList<MaskedPaste::CellFit> notes;
    for (int i = 0; i < paste.Lines(); ++i)
        PasteLine(paste, i, row + i, 0, &notes);
    CellsChangedWithoutUndo();
    // The cursor lands on the row after the pasted ones, which is the row it was on before; in the
    // example that is 2 + 3 = 5.
    c.row = std::clamp(row + paste.Lines(), 0, m_layout.bodyRows - 1);
    c.column = 0;
    c.caret = 0;
    // MoveTo would first compare the entered position, where a pasted row now stands, with the old
    // entered text.
    LoadCurrentCell();
    // The window learns the new count before it scrolls to the cell, and draws the page only after
    // that.
    m_cells.GridRowCountChanged(false);
    m_cells.GridShowCurrentCell();
    m_cells.GridRowCountChanged(true);
    c.modified = true;
    SayPastedCells(notes, paste.LeftOut(paste.Lines(), 0, n));
}

void CFormGridEditor::PasteLine(const CGridPaste& paste, int line, int row, int firstColumn,
                                QList<MaskedPaste::CellFit>* notes)
{
    for (const CGridPaste::Piece& piece : paste.LineCells(line, firstColumn, m_layout.ColumnCount())) {
        // The piece meant for a cell that cannot be edited is passed over without a note, and the
        // pieces after it keep their columns.
        if (!m_cells.IsCellEditable(row, piece.column, FormArea::kText))
            continue;
        // Nothing to clear: no change to report.
        if (piece.text.isEmpty() && CellText(row, piece.column, FormArea::kText).isEmpty())
            continue;
        StorePastedText(row, piece.column, FormArea::kText, piece.text, notes);
    }
}

// ---- Delete ---------------------------------------------------------------------------

void CFormGridEditor::DeleteInCell()
{
    CursorState& c = m_cursor;
    if (!m_cells.IsCellEditable(c.row, c.column, c.area))
        return;
    // Without selected characters this acts like the Delete key and removes the one after the
    // caret.
    if (c.anchorCaret == c.caret) {
        DeleteChar(false);
        return;
    }
    const CFormUndoRecord before = NoteUndo();
    QString text = CellText(c.row, c.column, c.area);
    const int a = std::clamp(std::min(c.anchorCaret, c.caret), 0, int(text.size()));
    const int b = std::clamp(std::max(c.anchorCaret, c.caret), 0, int(text.size()));
    // Anchor 4 and caret 1 in "abcdef" remove the characters 1 to 3 and leave "aef" with the caret
    // at 1.
    text.remove(a, b - a);
    m_cells.SetCellData(c.row, c.column, c.area, text);
    c.anchorCaret = a;
    MoveTo(c.row, c.column, a, c.area, 0, 0, false);
    c.modified = true;
    PushUndo(before);
}

void CFormGridEditor::DeleteSelection()
{
    CursorState& c = m_cursor;
    if (!c.editable || !IsSelectionInOneArea())
        return;
    if (c.anchorRow == c.row && c.anchorColumn == c.column) {
        DeleteInCell();
        return;
    }
    int r0, c0, r1, c1;
    GetSelectedRect(r0, c0, r1, c1);
    const QString area = c.area;
    // A selection of several cells that spans all body columns removes the rows themselves; a
    // narrower one only empties its cells.
    if (area == FormArea::kText && c0 == 0 && c1 >= m_layout.ColumnCount() - 1) {
        DeleteWholeRows(r0, r1);
    } else {
        for (int r = r0; r <= r1; ++r)
            for (int col = c0; col <= c1; ++col)
                if (CellExists(r, col, area) && m_cells.IsCellEditable(r, col, area)) {
                    m_cells.SetCellData(r, col, area, QString());
                    // The cells are reported one by one here, as the cursor never enters and
                    // leaves them.
                    ReportCellChange(QString(), r, col, area);
                }
        // The top-left cell becomes current; head and foot rows without
        // that field keep the current cell where it is.
        if (CellExists(r0, c0, area)) {
            c.row = r0;
            c.column = c0;
        }
        c.caret = 0;
        LoadCurrentCell();
        m_cells.GridRepaint();
    }
    // Both branches changed more than one undo record can bring back.
    CellsChangedWithoutUndo();
    c.modified = true;
}

void CFormGridEditor::DeleteWholeRows(int row0, int row1)
{
    const int n = m_layout.ColumnCount();
    const int count = m_layout.bodyRows;
    const QString area = FormArea::kText;
    // Rows that stay are packed upwards into dest, which lags behind row by the number dropped so
    // far. Deleting rows 1 and 2 of 6 moves rows 3, 4 and 5 to 1, 2 and 3, and the last two are
    // then removed.
    int dest = row0;
    int dropped = 0;
    int newCurrent = -1;
    for (int row = row0; row < count; ++row) {
        const bool selected = row <= row1;
        // The first row after the selection becomes the current one, noted by the place it moves
        // to.
        if (!selected && newCurrent < 0)
            newCurrent = dest;
        bool allEditable = true;
        for (int c = 0; c < n; ++c) {
            if (selected && m_cells.IsCellEditable(row, c, area)) {
                m_cells.SetCellData(row, c, area, QString());
                ReportCellChange(QString(), row, c, area);
                continue;
            }
            // A cell that cannot be edited keeps its text, and with it a selected row stays in the
            // grid, only emptied where editing is allowed.
            allEditable = false;
            // A row that stays where it is needs no copy.
            if (dest != row) {
                const QString text = CellText(row, c, area);
                m_cells.SetCellData(dest, c, area, text);
                ReportCellChange(text, dest, c, area);
            }
        }
        if (selected && allEditable) {
            ++dropped;
            continue;
        }
        // The hidden parts have to follow the visible texts, or the moved row would be joined to
        // those of another row.
        if (dest != row)
            m_cells.MoveRowHiddenData(row, dest);
        ++dest;
    }
    // One row is always left: dropping all 3 of 3 rows gives min(3, 2) = 2 removed.
    const int removed = std::min(dropped, count - 1);
    // Every row went: the one left is a blank row.
    if (removed < dropped)
        m_cells.MoveRowHiddenData(-1, 0);
    if (removed > 0) {
        m_cells.AppendRows(-removed);
        m_layout.bodyRows -= removed;
    }
    if (newCurrent < 0)
        newCurrent = dest;
    // When nothing followed the selection, dest is one past the last kept row. Deleting rows 3 and
    // 4 of 5 gives 3, clamped to row 2.
    m_cursor.row = std::clamp(newCurrent, 0, m_layout.bodyRows - 1);
    m_cursor.column = 0;
    m_cursor.caret = 0;
    m_cursor.area = area;
    // The rows have shifted, so the new current cell is loaded afresh rather than compared with
    // the old entered one by MoveTo.
    LoadCurrentCell();
    m_cells.GridRowCountChanged(false);
    m_cells.GridShowCurrentCell();
    m_cells.GridRepaint();
}

// ---- Undo and redo ---------------------------------------------------------------

CFormUndoRecord CFormGridEditor::NoteUndo()
{
    // Has to be taken before the cell's text is set, since the old text can be read only until
    // then.
    const CursorState& c = m_cursor;
    return CFormUndoRecord(c.caret, c.row, c.column, c.area, CellText(c.row, c.column, c.area));
}

void CFormGridEditor::PushUndo(const CFormUndoRecord& before)
{
    // Names the cell of the earlier record but reads its text and the caret as they are now, so
    // this runs after the store and the move.
    const CFormUndoRecord now(m_cursor.caret, before.nRow, before.nCol, before.sArea,
                              CellText(before.nRow, before.nCol, before.sArea));
    m_undo.Push(before, now);
}

void CFormGridEditor::Undo()
{
    UndoFrom(false);
}

void CFormGridEditor::Redo()
{
    UndoFrom(true);
}

void CFormGridEditor::CellsChangedWithoutUndo()
{
    // A record names its cell by row and column, which would point at other content once rows have
    // shifted.
    m_undo.Clear();
}

void CFormGridEditor::UndoFrom(bool redo)
{
    CursorState& c = m_cursor;
    if (!c.editable)
        return;
    // Taking the record removes it from its stack, so the early returns below use it up.
    const std::optional<CFormUndoRecord> taken = redo ? m_undo.TakeRedo() : m_undo.TakeUndo();
    if (!taken)
        return;
    const CFormUndoRecord& r = *taken;
    // A cell that no longer exists drops the record.
    if (!CellExists(r.nRow, r.nCol, r.sArea))
        return;
    const bool current = r.nRow == c.row && r.nCol == c.column && r.sArea == c.area;
    // The present state goes to the opposite stack, which is how Undo and Redo reverse each other.
    // The caret is known only for the current cell, so another cell gets 0.
    const CFormUndoRecord present(current ? c.caret : 0, r.nRow, r.nCol, r.sArea, CellText(r.nRow, r.nCol, r.sArea));
    if (present == r)
        return;
    if (redo)
        m_undo.AddUndo(present);
    else
        m_undo.AddRedo(present);
    // Entering the cell before its text changes back lets leaving it report
    // the change (OnCellChanged) like any other edit.
    if (!current)
        MoveTo(r.nRow, r.nCol, 0, r.sArea, 0, 0, true);
    m_cells.SetCellData(r.nRow, r.nCol, r.sArea, r.sText);
    // MoveTo clamps the caret to the stored text, so the recorded caret can be set only once the
    // recorded text is back.
    MoveTo(r.nRow, r.nCol, r.nCaret, r.sArea, 0, 0, true);
    m_cells.GridShowCurrentCell();
    c.modified = true;
}

// ---- Calculator --------------------------------------------------------------------

QString CFormGridEditor::CalculatorExpression()
{
    const CursorState& c = m_cursor;
    if (!HasSelection())
        return QString();
    if (c.anchorRow == c.row && c.anchorColumn == c.column && c.anchorArea == c.area) {
        QString text, mask;
        int limit = 0, limit2 = 0;
        m_cells.GetCellData(c.anchorRow, c.anchorColumn, c.anchorArea, text, mask, limit, limit2, false);
        // A number cell gives its whole text, even when only a part of it is selected. Any other
        // single cell goes through SumExpression like a block.
        if (mask.contains(QLatin1String("NUMBER")))
            return text;
    }
    int r0, c0, r1, c1;
    GetSelectedRect(r0, c0, r1, c1);
    QStringList cells;
    for (int r = r0; r <= r1; ++r)
        for (int col = c0; col <= c1; ++col)
            if (CellExists(r, col, c.area))
                cells.append(CellText(r, col, c.area));
    return SumExpression(cells);
}

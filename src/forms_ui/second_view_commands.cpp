// The editing commands of the second level: paste into several cells, fill
// a column, blank rows, select all, find and replace.

#include "forms_ui/second_view.h"

#include "core/mask/input_mask.h"
#include "forms/form_body_cells.h"
#include "forms/form_cell_fill.h"
#include "forms/kv_doc.h"
#include "forms_ui/find/form_find_dlg.h"
#include "forms_ui/form_view_commands.h"
#include "ui/frame/kv_command_table.h"
#include "ui/sys/clipboard_text.h"

#include <QDialog>

#include <functional>

// The cells of one area of the view; a text goes in through the command's
// own store step (a search has none: nothing is stored).
class CSecondView::CAreaCells final : public IFormBodyCells
{
public:
    using Store = std::function<bool(int row, int column, const QString& text)>;
    // The view is held by reference and the store is moved in, so an adapter is built on the stack
    // for one command and must not outlive the view or anything its store lambda captures by
    // reference.
    CAreaCells(CSecondView& view, const QString& area, Store store)
        : m_view(view), m_area(area), m_store(std::move(store))
    {
    }
    bool CellExists(int row, int column) override { return m_view.CellExists(row, column, m_area); }
    QString CellText(int row, int column) override { return m_view.CellText(row, column, m_area); }
    bool IsCellEditable(int row, int column) override { return m_view.IsCellEditable(row, column, m_area); }
    // An empty std::function tests false, so a search's adapter, built with {}, refuses every
    // store here instead of throwing std::bad_function_call.
    bool StoreText(int row, int column, const QString& text) override { return m_store && m_store(row, column, text); }

private:
    CSecondView& m_view;
    QString m_area;
    Store m_store;
};

// Base commands are registered first. Each entry pairs an action with a condition that reads the
// cursor whenever it is called, so no state is frozen at registration. The actions test most of
// these conditions again themselves, because they are public and can be called without the table.
void CSecondView::AddCommands(CKvCommandTable& table)
{
    CKvFormView::AddCommands(table);
    const auto editableText = [this] { return Cursor().editable && Cursor().area == FormArea::kText; };
    AddCommand(
        table, CommandId::PasteMany, [this] { PasteIntoCells(); },
        [this] { return Cursor().editable && ClipboardHasFormat(kClipFormatText) && IsSelectionInOneArea(); });
    // The shared condition is captured by copy, since the local lambda is gone once this method
    // returns. With fewer than two body rows there is no other row to fill.
    AddCommand(
        table, CommandId::FillColumn, [this] { this->FillColumn(); },
        [this, editableText] { return editableText() && m_layout.bodyRows >= 2; });
    AddCommand(
        table, CommandId::InsertRowAt, [this] { InsertBlankRow(false); }, editableText);
    AddCommand(
        table, CommandId::InsertRowAfter, [this] { InsertBlankRow(true); }, editableText);
    AddCommand(
        table, CommandId::EditSelectAll, [this] { this->SelectAll(); }, [] { return true; });
    AddCommand(
        table, CommandId::EditFind, [this] { this->Find(); }, [] { return true; });
    AddCommand(
        table, CommandId::EditFindNext, [this] { this->FindNext(); }, [this] { return m_findReplace.CanFindNext(); });
    AddCommand(
        table, CommandId::EditReplace, [this] { this->Replace(); }, editableText);
}

void CSecondView::PasteIntoCells()
{
    if (!Cursor().editable || !IsSelectionInOneArea())
        return;
    QString text;
    if (!ReadClipboardText(text))
        return;
    QString value;
    // Anything that does not yield a single cell ends the command here, before a cell or the
    // cursor state has changed.
    if (!CFormCellFill::SingleClipboardCell(text, value))
        return;
    int r0, c0, r1, c1;
    GetSelectedRect(r0, c0, r1, c1);
    const QString area = Cursor().area;
    QList<MaskedPaste::CellFit> notes;
    // This store reports success for each cell whatever StorePastedText made of the text. Remarks
    // gather in notes, so the user hears of them once after the whole rectangle is done rather
    // than cell by cell.
    CAreaCells cells(*this, area, [&](int r, int c, const QString& t) {
        StorePastedText(r, c, area, t, &notes);
        return true;
    });
    CFormCellFill::FillRect(cells, r0, c0, r1, c1, value);
    CellsChangedWithoutUndo();
    // Caret and anchor go back to 0 together: an offset of 7 would be past the end if the cell now
    // holds "AB", and differing values would leave a stretch of text selected.
    Cursor().caret = Cursor().anchorCaret = 0;
    Cursor().modified = true;
    viewport()->update();
    SayPastedCells(notes);
}

void CSecondView::FillColumn()
{
    if (!Cursor().editable || Cursor().area != FormArea::kText || m_layout.bodyRows < 2)
        return;
    const int column = Cursor().column;
    // The source text is read once, before any store, so every row gets the same value even if the
    // fill rewrites the current cell.
    const QString source = CellText(Cursor().row, column, FormArea::kText);
    // Unlike the paste, the result of StoreCheckedText is handed back, so the fill learns when a
    // cell refused the text.
    CAreaCells cells(*this, FormArea::kText,
                     [this](int r, int c, const QString& t) { return StoreCheckedText(r, c, FormArea::kText, t); });
    CFormCellFill::FillColumn(cells, column, m_layout.bodyRows, m_layout.ColumnCount(), source);
    CellsChangedWithoutUndo();
    Cursor().caret = Cursor().anchorCaret = 0;
    Cursor().modified = true;
    viewport()->update();
}

void CSecondView::InsertBlankRow(bool after)
{
    if (!CanAutoAppendRow() || !Cursor().editable || Cursor().area != FormArea::kText)
        return;
    // Text still being entered belongs to the row's present index, so it is flushed before the
    // rows shift.
    FlushEnteredCell();
    AppendRows(1);
    // The range ends at the last row as counted before the increment below. With 5 rows and the
    // cursor on row 2, inserting after passes 3 to 4 and inserting before passes 2 to 4; bodyRows
    // then becomes 6.
    InsertDeleteRows(after ? Cursor().row + 1 : Cursor().row, m_layout.bodyRows - 1, 1);
    m_layout.bodyRows += 1;
    CellsChangedWithoutUndo();
    // Inserting before leaves the blank row at the cursor's own index, so only inserting after has
    // to move the cursor onto it.
    if (after)
        Cursor().row += 1;
    Cursor().caret = 0;
    LoadCurrentCell();
    UpdateScrollSizes(true);
}

void CSecondView::SelectAll()
{
    // The selection is built backwards: with 10 rows and 4 columns it is anchored at (9, 3) and
    // extended to (0, 0), so the cursor and the visible part end at the top.
    MoveToCell(m_layout.bodyRows - 1, m_layout.ColumnCount() - 1, 0, FormArea::kText, 0, 0, true);
    Cursor().extending = true;
    MoveToCell(0, 0, 0, FormArea::kText, 0, 0, true);
    EnsureCellVisible();
    // Left set, this flag would make later cursor moves extend the selection too.
    Cursor().extending = false;
}

bool CSecondView::IsSeveralBodyCells() const
{
    // Both ends must lie in the body. From (2, 1) to (4, 1) is several cells; a lone cell, or a
    // selection with an end in another area, is not, and SearchRange then covers the whole body.
    const CFormGridEditor::CursorState& cur = Cursor();
    return cur.anchorArea == FormArea::kText && cur.area == FormArea::kText
           && (cur.anchorRow != cur.row || cur.anchorColumn != cur.column);
}

CFormSearchRange CSecondView::SearchRange() const
{
    const CFormGridEditor::CursorState& cur = Cursor();
    return CFormSearchRange::FromSelection(IsSeveralBodyCells(), cur.anchorRow, cur.anchorColumn, cur.row, cur.column,
                                           m_layout.bodyRows, m_layout.ColumnCount());
}

bool CSecondView::AskFindTexts(bool replace)
{
    CFormFindDlg dlg(PageSetDatabase(), replace ? CFormFindDlg::ReplaceMode : CFormFindDlg::FindMode,
                     CellText(Cursor().row, Cursor().column, Cursor().area), this);
    // Cancelling leaves the texts of the previous search untouched, so find next can go on with
    // them.
    if (dlg.exec() != QDialog::Accepted)
        return false;
    if (replace)
        m_findReplace.SetReplace(dlg.FindText(), dlg.ReplaceText(), dlg.WholeMatch());
    else
        m_findReplace.SetFind(dlg.FindText(), dlg.WholeMatch());
    return true;
}

void CSecondView::Find()
{
    if (!AskFindTexts(false))
        return;
    // Taken before any move, because MoveToCell below changes the selection this depends on.
    const bool several = IsSeveralBodyCells();
    m_findReplace.SetSearchRange(SearchRange());
    // Without a selection the search goes on from the current cell; with one it looks through the
    // selected range and ignores where the cursor stands in it.
    if (!several) {
        FindNext();
        return;
    }
    CAreaCells cells(*this, FormArea::kText, {});
    int row = 0;
    int column = 0;
    if (!m_findReplace.FindInRange(cells, row, column))
        return;
    MoveToCell(row, column, 0, FormArea::kText, 0, 0, true);
    EnsureCellVisible();
    viewport()->update();
}

void CSecondView::FindNext()
{
    CAreaCells cells(*this, FormArea::kText, {});
    // Row and column go in as the starting cell and come back as the match; when nothing is found
    // the cursor stays put.
    int row = Cursor().row;
    int column = Cursor().column;
    if (!m_findReplace.FindNext(cells, row, column))
        return;
    MoveToCell(row, column, 0, FormArea::kText, 0, 0, true);
    EnsureCellVisible();
    viewport()->update();
}

void CSecondView::Replace()
{
    if (!Cursor().editable || Cursor().area != FormArea::kText)
        return;
    const CFormSearchRange range = SearchRange();
    const bool several = IsSeveralBodyCells();
    // Without a selection replacing starts at the first body cell, not at the cursor, so rows
    // above it are covered as well.
    const int startRow = several ? range.nFirstRow : 0;
    const int startCol = several ? range.nFirstCol : 0;
    if (!AskFindTexts(true))
        return;
    CAreaCells cells(*this, FormArea::kText,
                     [this](int r, int c, const QString& t) { return StoreCheckedText(r, c, FormArea::kText, t); });
    // With no replacement made, the method leaves before the form is marked as modified.
    if (m_findReplace.ReplaceIn(range, startRow, startCol, cells) == 0)
        return;
    CellsChangedWithoutUndo();
    Cursor().caret = Cursor().anchorCaret = 0;
    viewport()->update();
    Cursor().modified = true;
}

// The editing commands of the second level: paste into several cells, fill
// a column, blank rows, select all, find and replace.

#include "forms_ui/second_view.h"

#include "core/mask/input_mask.h"
#include "core/text/text_grid.h"
#include "core/text/text_helpers.h"
#include "forms/kv_doc.h"
#include "forms_ui/find/form_find_dlg.h"
#include "forms_ui/form_view_commands.h"
#include "ui/frame/kv_command_table.h"
#include "ui/sys/clipboard_text.h"

#include <QDialog>

void CSecondView::AddCommands(CKvCommandTable& table)
{
    CKvFormView::AddCommands(table);
    const auto editableText = [this] { return m_bEditable && m_strCurArea == FormArea::kText; };
    AddCommand(
        table, CommandId::PasteMany, [this] { PasteIntoCells(); },
        [this] { return m_bEditable && ClipboardHasFormat(kClipFormatText) && IsSelectionInOneArea(); });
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
        table, CommandId::EditFindNext, [this] { this->FindNext(); }, [this] { return !m_strFind.isEmpty(); });
    AddCommand(
        table, CommandId::EditReplace, [this] { this->Replace(); }, editableText);
}

void CSecondView::PasteIntoCells()
{
    if (!m_bEditable || !IsSelectionInOneArea())
        return;
    QString text;
    if (!ReadClipboardText(text))
        return;
    const TextGridSize size = CountTextGrid(text);
    if (size.rows != 1 || size.columns != 1)
        return;
    const QString value = GetTextGridCell(text, 0, 0);
    int r0, c0, r1, c1;
    GetSelectedRect(r0, c0, r1, c1);
    const QString area = m_strCurArea;
    QList<MaskedPaste::CellFit> notes;
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            if (CellExists(r, c, area) && IsCellEditable(r, c, area))
                StorePastedText(r, c, area, value, &notes);
    CellsChangedWithoutUndo();
    m_nCurCaret = m_nAnchorCaret = 0;
    m_bModified = true;
    viewport()->update();
    SayPastedCells(notes);
}

void CSecondView::FillColumn()
{
    if (!m_bEditable || m_strCurArea != FormArea::kText || m_layout.bodyRows < 2)
        return;
    const int column = m_nCurCol;
    const QString source = CellText(m_nCurRow, column, FormArea::kText);
    const int n = m_layout.ColumnCount();
    for (int r = 0; r < m_layout.bodyRows; ++r) {
        if (!IsCellEditable(r, column, FormArea::kText))
            continue;
        bool used = false;
        for (int c = 0; c < n && !used; ++c)
            used = !CellText(r, c, FormArea::kText).isEmpty();
        if (used)
            StoreCheckedText(r, column, FormArea::kText, source);
    }
    CellsChangedWithoutUndo();
    m_nCurCaret = m_nAnchorCaret = 0;
    m_bModified = true;
    viewport()->update();
}

void CSecondView::InsertBlankRow(bool after)
{
    if (!CanAutoAppendRow() || !m_bEditable || m_strCurArea != FormArea::kText)
        return;
    FlushEnteredCell();
    AppendRows(1);
    InsertDeleteRows(after ? m_nCurRow + 1 : m_nCurRow, m_layout.bodyRows - 1, 1);
    m_layout.bodyRows += 1;
    CellsChangedWithoutUndo();
    if (after)
        m_nCurRow += 1;
    m_nCurCaret = 0;
    LoadCurrentCell();
    UpdateScrollSizes(true);
}

void CSecondView::SelectAll()
{
    MoveToCell(m_layout.bodyRows - 1, m_layout.ColumnCount() - 1, 0, FormArea::kText, 0, 0, true);
    m_bExtendSel = true;
    MoveToCell(0, 0, 0, FormArea::kText, 0, 0, true);
    EnsureCellVisible();
    m_bExtendSel = false;
}

CFormSearchRange CSecondView::SearchRange() const
{
    const bool several = m_strAnchorArea == FormArea::kText && m_strCurArea == FormArea::kText &&
                         (m_nAnchorRow != m_nCurRow || m_nAnchorCol != m_nCurCol);
    return CFormSearchRange::FromSelection(several, m_nAnchorRow, m_nAnchorCol, m_nCurRow, m_nCurCol, m_layout.bodyRows,
                                           m_layout.ColumnCount());
}

bool CSecondView::AskFindTexts(bool replace)
{
    CFormFindDlg dlg(PageSetDatabase(), replace ? CFormFindDlg::ReplaceMode : CFormFindDlg::FindMode,
                     CellText(m_nCurRow, m_nCurCol, m_strCurArea), this);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    if (replace) {
        m_strReplaceFind = dlg.FindText();
        m_strReplaceWith = dlg.ReplaceText();
    } else {
        m_strFind = dlg.FindText();
    }
    m_bWholeMatch = dlg.WholeMatch();
    return true;
}

void CSecondView::Find()
{
    if (!AskFindTexts(false))
        return;
    const bool several = m_strAnchorArea == FormArea::kText && m_strCurArea == FormArea::kText &&
                         (m_nAnchorRow != m_nCurRow || m_nAnchorCol != m_nCurCol);
    m_searchRange = SearchRange();
    if (!several) {
        FindNext();
        return;
    }
    // From the range's last cell, so that its first cell is examined first
    // and the last one at the end.
    int row = m_searchRange.nLastRow;
    int column = m_searchRange.nLastCol;
    const auto match = [this](int r, int c) {
        if (!CellExists(r, c, FormArea::kText))
            return false;
        const QString text = CellText(r, c, FormArea::kText);
        return m_bWholeMatch ? text == m_strFind : text.contains(m_strFind);
    };
    bool found = m_searchRange.FindNext(row, column, match);
    if (!found && match(row, column))
        found = true;
    if (!found)
        return;
    MoveToCell(row, column, 0, FormArea::kText, 0, 0, true);
    EnsureCellVisible();
    viewport()->update();
}

void CSecondView::FindNext()
{
    if (m_strFind.isEmpty())
        return;
    int row = m_nCurRow;
    int column = m_nCurCol;
    const bool found = m_searchRange.FindNext(row, column, [this](int r, int c) {
        if (!CellExists(r, c, FormArea::kText))
            return false;
        const QString text = CellText(r, c, FormArea::kText);
        return m_bWholeMatch ? text == m_strFind : text.contains(m_strFind);
    });
    if (!found)
        return;
    MoveToCell(row, column, 0, FormArea::kText, 0, 0, true);
    EnsureCellVisible();
    viewport()->update();
}

void CSecondView::Replace()
{
    if (!m_bEditable || m_strCurArea != FormArea::kText)
        return;
    const CFormSearchRange range = SearchRange();
    const bool several = m_strAnchorArea == FormArea::kText && (m_nAnchorRow != m_nCurRow || m_nAnchorCol != m_nCurCol);
    const int startRow = several ? range.nFirstRow : 0;
    const int startCol = several ? range.nFirstCol : 0;
    if (!AskFindTexts(true) || m_strReplaceFind.isEmpty())
        return;
    int count = 0;
    range.ForEach(startRow, startCol, [&](int r, int c) {
        if (!CellExists(r, c, FormArea::kText) || !IsCellEditable(r, c, FormArea::kText))
            return;
        const QString text = CellText(r, c, FormArea::kText);
        if (m_bWholeMatch && text != m_strReplaceFind)
            return;
        if (!text.contains(m_strReplaceFind))
            return;
        if (StoreCheckedText(r, c, FormArea::kText, ReplaceAll(text, m_strReplaceFind, m_strReplaceWith)))
            ++count;
    });
    if (count == 0)
        return;
    CellsChangedWithoutUndo();
    m_nCurCaret = m_nAnchorCaret = 0;
    viewport()->update();
    m_bModified = true;
}

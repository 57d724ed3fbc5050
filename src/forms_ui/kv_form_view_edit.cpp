// The clipboard, delete, undo and calculator commands of the grid engine.

#include "forms_ui/kv_form_view.h"

#include "core/app/message_sink.h"
#include "core/mask/input_mask.h"
#include "core/mask/masked_paste.h"
#include "forms/grid_paste.h"
#include "forms/kv_doc.h"
#include "forms_ui/form_view_commands.h"
#include "formula/sum_expression.h"
#include "ui/dialog/calculator_runner.h"
#include "ui/frame/kv_command_table.h"
#include "ui/sys/clipboard_text.h"

#include <algorithm>

namespace {
bool IsFieldArea(const QString& a)
{
    return a == FormArea::kHead || a == FormArea::kFoot;
}
} // namespace

void CKvFormView::AddCommands(CKvCommandTable& table)
{
    AddCommand(
        table, CommandId::EditCopy, [this] { CopySelection(); },
        [this] { return HasSelection() && IsSelectionInOneArea(); });
    AddCommand(
        table, CommandId::EditCut, [this] { CutSelection(); },
        [this] { return m_bEditable && HasSelection() && IsSelectionInOneArea(); });
    AddCommand(
        table, CommandId::EditPaste, [this] { PasteClipboard(); },
        [this] { return m_bEditable && ClipboardHasFormat(kClipFormatText); });
    AddCommand(
        table, CommandId::Delete, [this] { this->DeleteSelection(); },
        [this] { return m_bEditable && IsSelectionInOneArea(); });
    AddCommand(
        table, CommandId::EditUndo, [this] { this->Undo(); }, [this] { return m_bEditable && m_undo.CanUndo(); });
    AddCommand(
        table, CommandId::EditRedo, [this] { this->Redo(); }, [this] { return m_bEditable && m_undo.CanRedo(); });
    AddCommand(
        table, CommandId::Calculator, [this] { ShowCalculator(); }, [] { return true; });
}

// ---- Selection ----------------------------------------------------------------

bool CKvFormView::HasSelection() const
{
    return m_nAnchorRow != m_nCurRow || m_nAnchorCol != m_nCurCol || m_nAnchorCaret != m_nCurCaret;
}

void CKvFormView::GetSelectedRect(int& row0, int& column0, int& row1, int& column1) const
{
    row0 = std::min(m_nAnchorRow, m_nCurRow);
    row1 = std::max(m_nAnchorRow, m_nCurRow);
    column0 = std::min(m_nAnchorCol, m_nCurCol);
    column1 = std::max(m_nAnchorCol, m_nCurCol);
}

bool CKvFormView::CellExists(int row, int column, const QString& area) const
{
    if (row < 0 || column < 0)
        return false;
    if (area == FormArea::kText)
        return row < m_layout.bodyRows && column < m_layout.ColumnCount();
    if (IsFieldArea(area))
        return column < m_layout.FieldCount(area, row);
    return false;
}

QString CKvFormView::CellText(int row, int column, const QString& area)
{
    QString text, mask;
    int limit = 0, limit2 = 0;
    GetCellData(row, column, area, text, mask, limit, limit2, false);
    return text;
}

bool CKvFormView::StoreCheckedText(int row, int column, const QString& area, const QString& text)
{
    QString current, mask;
    int limit = 0, limit2 = 0;
    GetCellData(row, column, area, current, mask, limit, limit2, false);
    if (!IsValidInput(text, QString(), 0, mask, limit, limit2))
        return false;
    SetCellData(row, column, area, text);
    ReportCellChange(text, row, column, area);
    return true;
}

void CKvFormView::StorePastedText(int row, int column, const QString& area, const QString& text,
                                  QList<MaskedPaste::CellFit>* notes)
{
    QString current, mask;
    int limit = 0, limit2 = 0;
    GetCellData(row, column, area, current, mask, limit, limit2, false);
    const MaskedPaste::Fit fit = MaskedPaste::FitText(text, QString(), 0, mask, limit, limit2);
    if (fit.outcome != MaskedPaste::Outcome::Whole)
        notes->append({row, column, text, fit});
    if (fit.outcome == MaskedPaste::Outcome::Refused
        || (fit.outcome == MaskedPaste::Outcome::Cut && fit.text.isEmpty()))
        return;
    SetCellData(row, column, area, fit.text);
    ReportCellChange(fit.text, row, column, area);
}

void CKvFormView::SayPastedCells(const QList<MaskedPaste::CellFit>& notes, const QString& before)
{
    QStringList parts;
    if (!before.isEmpty())
        parts << before;
    if (!notes.isEmpty())
        parts << MaskedPaste::CellsMessage(notes);
    if (parts.isEmpty())
        return;
    const bool warn = !before.isEmpty() || MaskedPaste::AnyRefused(notes);
    KvMessageBox(parts.join(QStringLiteral("\n\n")), warn ? MsgIcon::Warning : MsgIcon::Information);
}

void CKvFormView::ReportCellChange(const QString& text, int row, int column, const QString& area)
{
    OnCellChanged(text, row, column, area);
    if (row == m_nEnteredRow && column == m_nEnteredCol && area == m_strEnteredArea)
        m_strEnteredText = text;
}

void CKvFormView::FlushEnteredCell()
{
    if (!m_bEditable || !CellExists(m_nEnteredRow, m_nEnteredCol, m_strEnteredArea))
        return;
    const QString text = CellText(m_nEnteredRow, m_nEnteredCol, m_strEnteredArea);
    if (text != m_strEnteredText)
        ReportCellChange(text, m_nEnteredRow, m_nEnteredCol, m_strEnteredArea);
}

// ---- Copy, cut, paste ----------------------------------------------------------

bool CKvFormView::CopySelection()
{
    if (!HasSelection() || !IsSelectionInOneArea())
        return false;
    QString out;
    if (m_nAnchorRow == m_nCurRow && m_nAnchorCol == m_nCurCol) {
        const QString text = CellText(m_nCurRow, m_nCurCol, m_strCurArea);
        const int a = std::clamp(std::min(m_nAnchorCaret, m_nCurCaret), 0, int(text.size()));
        const int b = std::clamp(std::max(m_nAnchorCaret, m_nCurCaret), 0, int(text.size()));
        out = text.mid(a, b - a);
    } else {
        int r0, c0, r1, c1;
        GetSelectedRect(r0, c0, r1, c1);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) {
                // Head and foot rows may lack some of the fields: those copy
                // as empty cells.
                if (CellExists(r, c, m_strCurArea))
                    out += CellText(r, c, m_strCurArea);
                out += c < c1 ? u'\t' : u'\n';
            }
    }
    return CopyTextToClipboard(out, kClipFormatText);
}

void CKvFormView::CutSelection()
{
    if (!m_bEditable)
        return;
    if (CopySelection())
        RunCommand(CommandId::Delete);
}

bool CKvFormView::ReadClipboardText(QString& text)
{
    if (!PasteTextFromClipboard(&text, kClipFormatText))
        return false;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return true;
}

void CKvFormView::PasteClipboard()
{
    if (!m_bEditable)
        return;
    QString text;
    if (!ReadClipboardText(text))
        return;
    if (!BeginCellInput())
        return;
    const CGridPaste paste(text);
    if (paste.IsOneCell()) {
        if (!IsCellEditable(m_nCurRow, m_nCurCol, m_strCurArea))
            return;
        const QString piece = paste.Cell(0, 0);
        QString cell, mask;
        int limit = 0, limit2 = 0;
        GetCellData(m_nCurRow, m_nCurCol, m_strCurArea, cell, mask, limit, limit2, false);
        const int caret = std::clamp(m_nCurCaret, 0, int(cell.size()));
        const MaskedPaste::Fit fit = MaskedPaste::FitText(piece, cell, caret, mask, limit, limit2);
        if (fit.outcome == MaskedPaste::Outcome::Refused) {
            KvMessageBox(MaskedPaste::RefusedMessage(piece, fit), MsgIcon::Warning);
            return;
        }
        if (fit.outcome == MaskedPaste::Outcome::Cut && fit.text.isEmpty()) {
            KvMessageBox(MaskedPaste::CutMessage(piece, fit), MsgIcon::Information);
            return;
        }
        const CFormUndoRecord before = NoteUndo();
        SetCellData(m_nCurRow, m_nCurCol, m_strCurArea, cell.left(caret) + fit.text + cell.mid(caret));
        m_nAnchorCaret = caret + int(fit.text.size());
        MoveToCell(m_nCurRow, m_nCurCol, caret + int(fit.text.size()), m_strCurArea, 0, 0, false);
        m_bModified = true;
        PushUndo(before);
        if (fit.outcome == MaskedPaste::Outcome::Cut)
            KvMessageBox(MaskedPaste::CutMessage(piece, fit), MsgIcon::Information);
        return;
    }
    if (m_strCurArea != FormArea::kText || paste.Lines() < 1)
        return;
    const int n = m_layout.ColumnCount();
    const int row = m_nCurRow;
    if (!paste.InsertsWholeRows(m_nCurCol, n)) {
        // Overwrite a block from the current cell, clipped at the last
        // column. Lines below the last row get rows of their own, added at
        // the end as a used last row adds them.
        const int missing = row + paste.Lines() - m_layout.bodyRows;
        if (missing > 0 && CanAutoAppendRow()) {
            AppendRows(missing);
            m_layout.bodyRows += missing;
            UpdateScrollSizes(false);
        }
        const int placed = std::min(paste.Lines(), m_layout.bodyRows - row);
        QList<MaskedPaste::CellFit> notes;
        for (int i = 0; i < placed; ++i)
            PasteLine(paste, i, row + i, m_nCurCol, &notes);
        m_undo.Clear();
        m_nCurCaret = m_nAnchorCaret = 0;
        viewport()->update();
        m_bModified = true;
        SayPastedCells(notes, paste.LeftOut(placed, m_nCurCol, n));
        return;
    }
    // Whole rows: inserted at the current row.
    if (!CanAutoAppendRow()) {
        KvMessageBox(QStringLiteral("此表格不能增加行，粘贴的%1行没有粘贴！").arg(paste.Lines()), MsgIcon::Warning);
        return;
    }
    const int oldCount = m_layout.bodyRows;
    FlushEnteredCell();
    AppendRows(paste.Lines());
    m_layout.bodyRows += paste.Lines();
    InsertDeleteRows(row, oldCount - 1, paste.Lines());
    QList<MaskedPaste::CellFit> notes;
    for (int i = 0; i < paste.Lines(); ++i)
        PasteLine(paste, i, row + i, 0, &notes);
    m_undo.Clear();
    m_nCurRow = std::clamp(row + paste.Lines(), 0, m_layout.bodyRows - 1);
    m_nCurCol = 0;
    m_nCurCaret = 0;
    LoadCurrentCell();
    UpdateScrollSizes(false);
    EnsureCellVisible();
    UpdateScrollSizes(true);
    m_bModified = true;
    SayPastedCells(notes, paste.LeftOut(paste.Lines(), 0, n));
}

void CKvFormView::PasteLine(const CGridPaste& paste, int line, int row, int firstColumn,
                            QList<MaskedPaste::CellFit>* notes)
{
    for (const CGridPaste::Piece& piece : paste.LineCells(line, firstColumn, m_layout.ColumnCount())) {
        if (!IsCellEditable(row, piece.column, FormArea::kText))
            continue;
        // Nothing to clear: no change to report.
        if (piece.text.isEmpty() && CellText(row, piece.column, FormArea::kText).isEmpty())
            continue;
        StorePastedText(row, piece.column, FormArea::kText, piece.text, notes);
    }
}

// ---- Delete ---------------------------------------------------------------------------

void CKvFormView::DeleteInCell()
{
    if (!IsCellEditable(m_nCurRow, m_nCurCol, m_strCurArea))
        return;
    if (m_nAnchorCaret == m_nCurCaret) {
        DeleteChar(false);
        return;
    }
    const CFormUndoRecord before = NoteUndo();
    QString text = CellText(m_nCurRow, m_nCurCol, m_strCurArea);
    const int a = std::clamp(std::min(m_nAnchorCaret, m_nCurCaret), 0, int(text.size()));
    const int b = std::clamp(std::max(m_nAnchorCaret, m_nCurCaret), 0, int(text.size()));
    text.remove(a, b - a);
    SetCellData(m_nCurRow, m_nCurCol, m_strCurArea, text);
    m_nAnchorCaret = a;
    MoveToCell(m_nCurRow, m_nCurCol, a, m_strCurArea, 0, 0, false);
    m_bModified = true;
    PushUndo(before);
}

void CKvFormView::DeleteSelection()
{
    if (!m_bEditable || !IsSelectionInOneArea())
        return;
    if (m_nAnchorRow == m_nCurRow && m_nAnchorCol == m_nCurCol) {
        DeleteInCell();
        return;
    }
    int r0, c0, r1, c1;
    GetSelectedRect(r0, c0, r1, c1);
    const QString area = m_strCurArea;
    if (area == FormArea::kText && c0 == 0 && c1 >= m_layout.ColumnCount() - 1) {
        DeleteWholeRows(r0, r1);
    } else {
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                if (CellExists(r, c, area) && IsCellEditable(r, c, area)) {
                    SetCellData(r, c, area, QString());
                    ReportCellChange(QString(), r, c, area);
                }
        // The top-left cell becomes current; head and foot rows without
        // that field keep the current cell where it is.
        if (CellExists(r0, c0, area)) {
            m_nCurRow = r0;
            m_nCurCol = c0;
        }
        m_nCurCaret = 0;
        LoadCurrentCell();
        viewport()->update();
    }
    m_undo.Clear();
    m_bModified = true;
}

void CKvFormView::DeleteWholeRows(int row0, int row1)
{
    const int n = m_layout.ColumnCount();
    const int count = m_layout.bodyRows;
    const QString area = FormArea::kText;
    int dest = row0;
    int dropped = 0;
    int newCurrent = -1;
    for (int row = row0; row < count; ++row) {
        const bool selected = row <= row1;
        if (!selected && newCurrent < 0)
            newCurrent = dest;
        bool allEditable = true;
        for (int c = 0; c < n; ++c) {
            if (selected && IsCellEditable(row, c, area)) {
                SetCellData(row, c, area, QString());
                ReportCellChange(QString(), row, c, area);
                continue;
            }
            allEditable = false;
            // A row that stays where it is needs no copy.
            if (dest != row) {
                const QString text = CellText(row, c, area);
                SetCellData(dest, c, area, text);
                ReportCellChange(text, dest, c, area);
            }
        }
        if (selected && allEditable) {
            ++dropped;
            continue;
        }
        if (dest != row)
            MoveRowHiddenData(row, dest);
        ++dest;
    }
    const int removed = std::min(dropped, count - 1);
    // Every row went: the one left is a blank row.
    if (removed < dropped)
        MoveRowHiddenData(-1, 0);
    if (removed > 0) {
        AppendRows(-removed);
        m_layout.bodyRows -= removed;
    }
    if (newCurrent < 0)
        newCurrent = dest;
    m_nCurRow = std::clamp(newCurrent, 0, m_layout.bodyRows - 1);
    m_nCurCol = 0;
    m_nCurCaret = 0;
    m_strCurArea = area;
    LoadCurrentCell();
    UpdateScrollSizes(false);
    EnsureCellVisible();
    viewport()->update();
}

// ---- Undo and redo ---------------------------------------------------------------

CFormUndoRecord CKvFormView::NoteUndo()
{
    return CFormUndoRecord(m_nCurCaret, m_nCurRow, m_nCurCol, m_strCurArea,
                           CellText(m_nCurRow, m_nCurCol, m_strCurArea));
}

void CKvFormView::PushUndo(const CFormUndoRecord& before)
{
    const CFormUndoRecord now(m_nCurCaret, before.nRow, before.nCol, before.sArea,
                              CellText(before.nRow, before.nCol, before.sArea));
    m_undo.Push(before, now);
}

void CKvFormView::Undo()
{
    UndoFrom(false);
}

void CKvFormView::Redo()
{
    UndoFrom(true);
}

void CKvFormView::UndoFrom(bool redo)
{
    if (!m_bEditable)
        return;
    const std::optional<CFormUndoRecord> taken = redo ? m_undo.TakeRedo() : m_undo.TakeUndo();
    if (!taken)
        return;
    const CFormUndoRecord& r = *taken;
    // A cell that no longer exists drops the record.
    if (!CellExists(r.nRow, r.nCol, r.sArea))
        return;
    const bool current = r.nRow == m_nCurRow && r.nCol == m_nCurCol && r.sArea == m_strCurArea;
    const CFormUndoRecord present(current ? m_nCurCaret : 0, r.nRow, r.nCol, r.sArea,
                                  CellText(r.nRow, r.nCol, r.sArea));
    if (present == r)
        return;
    if (redo)
        m_undo.AddUndo(present);
    else
        m_undo.AddRedo(present);
    // Entering the cell before its text changes back lets leaving it report
    // the change (OnCellChanged) like any other edit.
    if (!current)
        MoveToCell(r.nRow, r.nCol, 0, r.sArea, 0, 0, true);
    SetCellData(r.nRow, r.nCol, r.sArea, r.sText);
    MoveToCell(r.nRow, r.nCol, r.nCaret, r.sArea, 0, 0, true);
    EnsureCellVisible();
    m_bModified = true;
}

// ---- Calculator --------------------------------------------------------------------

QString CKvFormView::CalculatorExpression()
{
    if (!HasSelection())
        return QString();
    QString text, mask;
    int limit = 0, limit2 = 0;
    if (m_nAnchorRow == m_nCurRow && m_nAnchorCol == m_nCurCol && m_strAnchorArea == m_strCurArea) {
        GetCellData(m_nAnchorRow, m_nAnchorCol, m_strAnchorArea, text, mask, limit, limit2, false);
        if (mask.contains(QLatin1String("NUMBER")))
            return text;
    }
    int r0, c0, r1, c1;
    GetSelectedRect(r0, c0, r1, c1);
    QStringList cells;
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            if (CellExists(r, c, m_strCurArea))
                cells.append(CellText(r, c, m_strCurArea));
    return SumExpression(cells);
}

void CKvFormView::ShowCalculator()
{
    QString text, mask;
    int limit = 0, limit2 = 0;
    GetCellData(m_nCurRow, m_nCurCol, m_strCurArea, text, mask, limit, limit2, false);
    const bool canSend = m_bEditable && IsCellEditable(m_nCurRow, m_nCurCol, m_strCurArea) && RowFits() &&
                         mask.contains(QLatin1String("NUMBER"));
    const QString expression = CalculatorExpression();
    const CFormUndoRecord before = NoteUndo();
    QString result;
    if (!RunCalculator(canSend, expression, &result) || !canSend)
        return;
    m_nAnchorCaret = 0;
    SetCellData(m_nCurRow, m_nCurCol, m_strCurArea, result);
    MoveToCell(m_nCurRow, m_nCurCol, 0, m_strCurArea, 0, 0, false);
    EnsureCellVisible();
    m_bModified = true;
    PushUndo(before);
}

/*
 * Copies, deletes, pastes and undoes on the report sheet, reaching the document through the
 * editor. Commands that change cells first close an open typing record, then change the texts and
 * add a record of what was there before. Undo takes a record, puts its content back and adds the
 * inverse for the other direction, so one function per kind of record serves both undo and redo.
 * Texts are handled by part: the document's edit state picks which part of a cell is read or
 * written, while records of a single cell keep its whole stored text.
 */
#include "report/editor/kvar_edit_commands.h"

#include "core/app/message_sink.h"
#include "core/text/column_letters.h"
#include "core/text/text_grid.h"
#include "report/editor/kvar_editor.h"
#include "report/editor/kvar_editor_host.h"
#include "report/editor/kvar_typing.h"
#include "report/engine/kvar_doc.h"
#include "report/engine/kvar_sheet_selection.h"
#include "report/engine/report_cell_text.h"

#include <QStringList>

#include <algorithm>
#include <utility>

namespace {

// The first cell, in reading order, whose new text holds a part past the
// limit; the message shown. False when all fit.
bool RefuseTooLong(const QList<std::pair<KvarPair, QString>>& cells)
{
    // PasteBlock fills the list row by row, so the first hit is also the first in reading order,
    // and one message is shown however many cells are too long.
    for (const auto& [cell, text] : cells) {
        if (ReportCellText::TooLongPart(text) >= 0) {
            KvMessageBox(ReportCellText::TooLongMessage(cell.first, cell.second), MsgIcon::Warning);
            return true;
        }
    }
    return false;
}

// The parts of a pasted block that were not written, for the one message
// after the paste.
class CPasteLeftOut
{
public:
    // Clipboard row r (from 0) beyond the last row, or its column c (-1:
    // the whole row) beyond the last column.
    void NoteBeyond(int r, int c)
    {
        // A cell below the last row is noted by its row only, even when its column is outside too,
        // so the corner of an oversized block is not named twice.
        if (c < 0)
            Widen(m_rows, r);
        else
            Widen(m_columns, c);
    }
    void NoteMotherText(KvarPair cell)
    {
        // Ten names at most keep the message short while the count goes on: with 12 refused cells
        // Note lists ten and gives 12 as the total.
        if (m_motherCells.size() < kNamedCells)
            m_motherCells << ColumnIndexToLetters(cell.first) + QString::number(cell.second + 1);
        ++m_motherCount;
    }
    // Empty when everything was pasted.
    QString Note() const
    {
        QStringList lines;
        if (m_rows.first >= 0)
            lines << QStringLiteral("粘贴内容的%1超出表格的最后一行，没有粘贴！").arg(Span(m_rows, "行"));
        if (m_columns.first >= 0)
            lines << QStringLiteral("粘贴内容的%1超出表格的最后一列，没有粘贴！").arg(Span(m_columns, "列"));
        if (m_motherCount > 0) {
            QString cells = m_motherCells.join(QStringLiteral("、"));
            if (m_motherCount > m_motherCells.size())
                cells += QStringLiteral("等%1个单元格").arg(m_motherCount);
            lines << QStringLiteral("单元格%1有母表正文，不能输入子表数值，没有粘贴！").arg(cells);
        }
        return lines.join(QLatin1Char('\n'));
    }

private:
    static constexpr qsizetype kNamedCells = 10;
    using Range = std::pair<int, int>; // first and last, from 0; -1 none

    static void Widen(Range& range, int i)
    {
        // The first index replaces the -1 mark at both ends; later ones only stretch the range.
        // Rows 3 and 5 give 3 to 5, which Span, counting from one, names as 4 to 6.
        range = range.first < 0 ? Range{i, i} : Range{std::min(range.first, i), std::max(range.second, i)};
    }
    static QString Span(const Range& range, const char* unit)
    {
        return TextGridRangeName(range.first + 1, range.second + 1, QString::fromUtf8(unit));
    }

    Range m_rows{-1, -1};
    Range m_columns{-1, -1};
    QStringList m_motherCells;
    qsizetype m_motherCount = 0;
};

} // namespace

// Only a reference is kept, so the editor must outlive this object.
CKvarEditCommands::CKvarEditCommands(CKvarEditor& editor) : m_editor(editor) {}

QString CKvarEditCommands::CleanForeignText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // The CR writes the line feed and an LF right after it is skipped, so a pair does not make
        // an empty row: a CR LF b CR c becomes a LF b LF c, three rows.
        if (c == QLatin1Char('\r')) {
            out += QLatin1Char('\n');
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else if (c.unicode() >= 0x20 || c == QLatin1Char('\t') || c == QLatin1Char('\n')) {
            out += c;
        }
    }
    return out;
}

bool CKvarEditCommands::Copy(Copied* out)
{
    CKvarDoc& doc = m_editor.Doc();
    CKvarData& d = doc.EditSheet();
    // The stored selection may reach past the sheet, so it is cut to size before its cells are
    // walked.
    KvarSheet::ClampSelection(doc.EditSheet());
    if (m_editor.IsEmpty() || d.nSelMode <= 0 || !d.arSelAreas.isEmpty())
        return false;
    Copied copied;
    if (d.nSelMode == 2) {
        copied.range = true;
        const KvarRect r = KvarSheet::SelectionRange(doc.Sheet());
        for (int row = r.top; row <= r.bottom; ++row) {
            for (int column = r.left; column <= r.right; ++column) {
                const QString part = doc.GetCellPartText(column, row, doc.EditState());
                copied.withCodes += part;
                copied.text += ReportCellText::GetPlainText(part);
                // The last column ends with a line feed instead of a TAB: two by two cells give a
                // TAB b LF c TAB d LF. Both texts get the same separators, which lets Paste
                // recognise the buffer by its plain form.
                const QChar end = column < r.right ? QLatin1Char('\t') : QLatin1Char('\n');
                copied.withCodes += end;
                copied.text += end;
            }
        }
    } else {
        // CutTextRange returns the piece and takes it out of its argument. Here part is a
        // throwaway copy, so the cell keeps its text; DeleteSelection makes the same call for the
        // remainder.
        QString part = doc.GetCellPartText(d.ptCurCell.first, d.ptCurCell.second, doc.EditState());
        copied.text = KvarTyping::CutTextRange(part, d.nTextSelStart, d.nTextSelEnd);
    }
    // A range holds at least one line feed even when its cells are empty, so this catches an empty
    // text selection.
    if (copied.text.isEmpty())
        return false;
    *out = copied;
    return true;
}

void CKvarEditCommands::DeleteSelection(const CKvarPaneGeometry& pane)
{
    CKvarDoc& doc = m_editor.Doc();
    CKvarData& d = doc.EditSheet();
    if (m_editor.IsEmpty() || doc.IsReadOnly())
        return;
    doc.CloseTypingUndo();
    if (d.nSelMode == 1) {
        const int i = d.CellIndex(d.ptCurCell.first, d.ptCurCell.second);
        // before is the whole stored text, part only the portion being edited. The record takes
        // the whole, as UndoCellText writes it straight back into arText.
        const QString before = d.arText.value(i);
        const QString part = doc.GetCellPartText(d.ptCurCell.first, d.ptCurCell.second, doc.EditState());
        QString rest = part;
        KvarTyping::CutTextRange(rest, d.nTextSelStart, d.nTextSelEnd);
        // Checked before any write: a refused remainder leaves text, caret and selection as they
        // were.
        if (rest != part && KvarTyping::RefusesValue(doc, d.ptCurCell.first, d.ptCurCell.second, rest))
            return;
        if (rest != part) {
            CKvarUndoEntry entry;
            entry.nKind = KvarUndoTypingClosed;
            entry.sText = before;
            doc.AddUndoRecord(entry, true, true, true);
            doc.SetCellText(d.ptCurCell.first, d.ptCurCell.second, rest);
        }
        // A selection dragged backwards has its end before its start, so the caret goes to the
        // smaller of the two.
        d.nCaret = std::min(d.nTextSelStart, d.nTextSelEnd);
        d.nTextSelStart = d.nTextSelEnd = d.nCaret;
        d.nSelMode = 0;
        m_editor.Host().RedrawCell(d.ptCurCell.first, d.ptCurCell.second);
        Collapse(pane);
        return;
    }
    if (d.nSelMode != 2)
        return;
    // The full copy is what MakeTextDiff compares with once the cells are emptied. An empty result
    // means no text changed, and then no record is added.
    const CKvarData copy(d);
    const KvarRect r = KvarSheet::SelectionRange(doc.Sheet());
    for (int row = r.top; row <= r.bottom; ++row)
        for (int column = r.left; column <= r.right; ++column)
            doc.SetCellText(column, row, QString());
    KvarRect box;
    const QString block = d.MakeTextDiff(copy, &box);
    if (!block.isEmpty()) {
        // This record carries the corner of its box and passes false as second argument; the
        // single-cell record above sets no position and passes true.
        CKvarUndoEntry entry;
        entry.nKind = KvarUndoTexts;
        entry.sText = block;
        entry.nColumn = box.left;
        entry.nRow = box.top;
        entry.nCaret = 0;
        doc.AddUndoRecord(entry, false, true, true);
    }
    d.nCaret = 0;
    Collapse(pane);
    m_editor.Host().RedrawAllPanes(false);
}

bool CKvarEditCommands::Paste(const CKvarPaneGeometry& pane, const QString& clipboardText, QString& copyBuffer)
{
    CKvarDoc& doc = m_editor.Doc();
    CKvarData& d = doc.EditSheet();
    if (m_editor.IsEmpty() || doc.IsReadOnly())
        return false;
    doc.CloseTypingUndo();
    KvarSheet::ClampSelection(doc.EditSheet());
    if (d.nSelMode == 2) {
        Collapse(pane);
        return false;
    }
    // Our own copy keeps its codes; anything else is cleaned.
    const bool own = !copyBuffer.isEmpty() && ReportCellText::GetPlainText(copyBuffer) == clipboardText;
    const QString text = own ? clipboardText : CleanForeignText(clipboardText);
    if (text.isEmpty())
        return false;
    TextGridSize size = CountTextGrid(text);
    // A last row without its line feed still counts.
    if (!text.endsWith(QLatin1Char('\n')) && text.contains(QLatin1Char('\n')))
        ++size.rows;
    // A text without any line feed skips the step above, yet it still is one row.
    if (size.rows == 0)
        size.rows = 1;
    // A single cell goes in at the caret, inside the text already there; anything larger replaces
    // whole cell parts through PasteBlock.
    if (size.rows == 1 && size.columns == 1) {
        // A cell that takes no value refuses it before a selection in it is cut.
        const QString cell = GetTextGridCell(text, 0, 0);
        if (KvarTyping::RefusesValue(doc, d.ptCurCell.first, d.ptCurCell.second, cell))
            return false;
        // DeleteSelection leaves the caret at the start of the cut, where PasteCell then inserts.
        // It adds its own undo record, separate from that of the insertion.
        if (d.nSelMode == 1)
            DeleteSelection(pane);
        return PasteCell(pane, cell);
    }
    if (!own)
        copyBuffer.clear();
    if (d.nSelMode == 1)
        DeleteSelection(pane);
    QString leftOut;
    const bool changed = PasteBlock(own ? copyBuffer : text, &leftOut);
    Collapse(pane);
    m_editor.Host().RedrawAllPanes(false);
    if (!leftOut.isEmpty())
        KvMessageBox(leftOut, MsgIcon::Warning);
    return changed;
}

bool CKvarEditCommands::PasteCell(const CKvarPaneGeometry& pane, const QString& text)
{
    CKvarDoc& doc = m_editor.Doc();
    CKvarData& d = doc.EditSheet();
    const KvarPair cell = d.ptCurCell;
    const int i = d.CellIndex(cell.first, cell.second);
    const QString before = d.arText.value(i);
    // Two copies are worked on: part gets the insertion, after becomes the stored text with that
    // part replaced. The length check thus sees the final text, and a refusal has written nothing.
    QString part = doc.GetCellPartText(cell.first, cell.second, doc.EditState());
    // Codes of a formula part do not travel; the mother text keeps them.
    const QString insert = doc.EditState() == 0 ? text : ReportCellText::GetPlainText(text);
    int caret = d.nCaret;
    KvarTyping::InsertAtCaret(part, insert, caret);
    QString after = before;
    ReportCellText::SetCellPart(after, part, doc.EditState());
    if (RefuseTooLong({{cell, after}}))
        return false;
    CKvarUndoEntry entry;
    entry.nKind = KvarUndoTypingClosed;
    entry.sText = before;
    // The record is added while the cell still holds its old text and the caret its old place.
    doc.AddUndoRecord(entry, true, true, true);
    d.arText[i] = after;
    d.nCaret = caret;
    d.nSelMode = 0;
    Collapse(pane);
    m_editor.Host().RedrawCell(cell.first, cell.second);
    return true;
}

bool CKvarEditCommands::PasteBlock(const QString& text, QString* leftOutNote)
{
    CKvarDoc& doc = m_editor.Doc();
    CKvarData& d = doc.EditSheet();
    const KvarPair origin = d.ptCurCell;
    // The new texts first: one cell too long refuses the whole block.
    QList<std::pair<KvarPair, QString>> writes;
    // The box starts inside out, left and top past the sheet, right and bottom at -1, so the first
    // changed cell sets all four edges.
    KvarRect box{d.nColNum, d.nRowNum, -1, -1}; // the cells that change
    // What the paste leaves out: clipboard rows and columns beyond the
    // sheet's edge (those holding something), and values for cells whose
    // mother text shows, which keep their values as when one is typed there.
    CPasteLeftOut leftOut;
    const bool values = doc.EditState() == ReportCellText::ChildValue;
    const QStringList rows = text.split(QLatin1Char('\n'));
    for (int r = 0; r < rows.size(); ++r) {
        // A block ending in a line feed splits into one empty row too many; without this break
        // that row would empty the cell below the block.
        if (r == rows.size() - 1 && rows.at(r).isEmpty())
            break; // after the last line feed
        const QStringList cells = rows.at(r).split(QLatin1Char('\t'));
        for (int c = 0; c < cells.size(); ++c) {
            const KvarPair cell{origin.first + c, origin.second + r};
            // Blank means no visible text, codes aside. Blank cells beyond the edge are not
            // reported, while those inside the sheet are written and empty the edited part, even
            // where a mother text shows.
            const bool blank = ReportCellText::GetPlainText(cells.at(c)).isEmpty();
            if (cell.second >= d.nRowNum || cell.first >= d.nColNum) {
                if (!blank)
                    leftOut.NoteBeyond(r, cell.second >= d.nRowNum ? -1 : c);
                continue;
            }
            const QString& before = d.arText.at(d.CellIndex(cell.first, cell.second));
            if (values && !blank && !ReportCellText::TakesChildValue(before)) {
                leftOut.NoteMotherText(cell);
                continue;
            }
            QString after = before;
            ReportCellText::SetCellPart(after, cells.at(c), doc.EditState());
            // Equal texts stay out of both the list and the box, so pasting a block over itself
            // adds no record.
            if (after == before)
                continue;
            box = {std::min(box.left, cell.first), std::min(box.top, cell.second), std::max(box.right, cell.first),
                   std::max(box.bottom, cell.second)};
            writes.append({cell, after});
        }
    }
    d.nCaret = d.nTextSelStart = d.nTextSelEnd = 0;
    // Checked before the note is handed over: a refused block leaves leftOutNote empty, so Paste
    // shows no second message.
    if (!writes.isEmpty() && RefuseTooLong(writes))
        return false;
    *leftOutNote = leftOut.Note();
    if (writes.isEmpty())
        return false;
    // The undo block holds the old texts of the changed box, the unchanged
    // mark elsewhere in it.
    QStringList old(qsizetype(box.right - box.left + 1) * (box.bottom - box.top + 1),
                    QString(ReportCellText::kUnchangedMark));
    const int width = box.right - box.left + 1;
    for (const auto& [cell, after] : writes) {
        QString& stored = d.arText[d.CellIndex(cell.first, cell.second)];
        // The index counts row by row within the box. With left 2, top 3 and width 3, cell (3, 4)
        // lands at (4 - 3) * 3 + 3 - 2 = 4. The old text is saved before the next line overwrites
        // it.
        old[(cell.second - box.top) * width + cell.first - box.left] = stored;
        stored = after;
    }
    QString block;
    for (qsizetype i = 0; i < old.size(); ++i) {
        block += old.at(i);
        // With width 3, i = 2 gives 3 % 3 = 0 and ends the row with a line feed; the texts before
        // it are followed by a TAB.
        block += (i + 1) % width != 0 ? QLatin1Char('\t') : QLatin1Char('\n');
    }
    CKvarUndoEntry entry;
    entry.nKind = KvarUndoTexts;
    entry.sText = block;
    entry.nColumn = box.left;
    entry.nRow = box.top;
    doc.AddUndoRecord(entry, false, true, true);
    return true;
}

void CKvarEditCommands::Collapse(const CKvarPaneGeometry& pane)
{
    CKvarData& d = m_editor.Doc().EditSheet();
    // Read before the mode is cleared: only a range marks cells besides the current one, and these
    // need repainting. Callers set the caret beforehand, as the text selection is collapsed onto
    // it.
    const bool hadRange = d.nSelMode == 2;
    d.nSelMode = 0;
    d.arSelAreas.clear();
    d.rectSel = {d.ptCurCell.first, d.ptCurCell.second, d.ptCurCell.first, d.ptCurCell.second};
    d.nTextSelStart = d.nTextSelEnd = d.nCaret;
    if (hadRange)
        m_editor.Host().RedrawAllPanes(false);
    m_editor.EnsureCellVisible(pane, false);
}

bool CKvarEditCommands::UndoRedo(const CKvarPaneGeometry& pane, bool undo)
{
    CKvarDoc& doc = m_editor.Doc();
    if (doc.IsReadOnly())
        return false;
    // Open typing is closed before the pop, so that the newest record is complete.
    doc.CloseTypingUndo();
    CKvarUndoEntry entry;
    if (!doc.PopUndoRecord(&entry, undo))
        return false;
    // Compared before SetEditState overwrites the old state. The state goes back ahead of the
    // content because UndoCellText places the caret by the text of the part being edited.
    const bool stateChanged = doc.EditState() != entry.nEditState;
    doc.SetEditState(entry.nEditState);
    switch (entry.nKind) {
    case KvarUndoTypingClosed:
    case KvarUndoTyping: UndoCellText(pane, entry, undo, stateChanged); break;
    // Calculation and audit records are replayed as text blocks, the same way as a pasted block.
    case KvarUndoTexts:
    case KvarUndoCalculation:
    case KvarUndoAudit: UndoTextBlock(entry, undo); break;
    case KvarUndoSizes:
    case KvarUndoAlign:
    case KvarUndoLines: UndoLayout(entry, undo); break;
    case KvarUndoNumFormats: UndoNumberFormats(entry, undo); break;
    case KvarUndoRowsColumns:
        if (!UndoSnapshot(entry, undo))
            return false;
        break;
    default: return false; // a record of an unknown kind is dropped
    }
    if (stateChanged)
        m_editor.Host().RedrawAllPanes(false);
    Collapse(pane);
    m_editor.Host().UpdateFormatBar();
    return true;
}

// Swaps the record's text with the cell's present one. Text and caret are stored before
// SetCurrentCell, as that call measures the new text and fits the caret to it. A record pointing
// outside the sheet writes nothing and leaves no inverse.
void CKvarEditCommands::UndoCellText(const CKvarPaneGeometry& pane, const CKvarUndoEntry& entry, bool undo,
                                     bool stateChanged)
{
    CKvarDoc& doc = m_editor.Doc();
    CKvarData& d = doc.EditSheet();
    if (stateChanged)
        m_editor.Host().RedrawAllPanes(false);
    const int i = d.CellIndex(entry.nColumn, entry.nRow);
    if (entry.nColumn < 0 || entry.nRow < 0 || entry.nColumn >= d.nColNum || entry.nRow >= d.nRowNum
        || i >= d.arText.size())
        return;
    const QString present = d.arText.at(i);
    d.arText[i] = entry.sText;
    d.nCaret = entry.nCaret;
    m_editor.SetCurrentCell(pane, {entry.nColumn, entry.nRow}, 0);
    CKvarUndoEntry inverse = entry;
    inverse.sText = present;
    doc.AddUndoRecord(inverse, true, !undo, false);
}

void CKvarEditCommands::UndoTextBlock(const CKvarUndoEntry& entry, bool undo)
{
    CKvarDoc& doc = m_editor.Doc();
    CKvarData& d = doc.EditSheet();
    // ApplyTextDiff writes the block at its corner and returns the inverse block; an empty one
    // ends the step without a record.
    const QString inverse = d.ApplyTextDiff(entry.sText, entry.nColumn, entry.nRow);
    if (inverse.isEmpty())
        return;
    d.ptCurCell = {std::clamp(entry.nColumn, 0, d.nColNum - 1), std::clamp(entry.nRow, 0, d.nRowNum - 1)};
    d.nCaret = d.nTextSelStart = d.nTextSelEnd = 0;
    d.nSelMode = 0;
    m_editor.Host().RedrawAllPanes(false);
    // Kind and corner carry over and only the text is exchanged, so the opposite step meets the
    // same box.
    CKvarUndoEntry back = entry;
    back.sText = inverse;
    back.nCaret = 0;
    doc.AddUndoRecord(back, false, !undo, false);
}

void CKvarEditCommands::UndoLayout(const CKvarUndoEntry& entry, bool undo)
{
    CKvarDoc& doc = m_editor.Doc();
    // Copied before the old layout returns: comparing this copy with the result gives the inverse,
    // just as the dialog commands build their first record.
    const CKvarData copy(doc.Sheet());
    CKvarUndoEntry back = entry;
    bool any = false;
    switch (entry.nKind) {
    case KvarUndoSizes:
        doc.ApplySizeUndoText(entry);
        any = doc.MakeSizeUndoText(copy.arColWidth, copy.arRowHeight, &back);
        break;
    case KvarUndoAlign:
        doc.ApplyAlignUndoText(entry);
        any = doc.MakeAlignUndoText(copy.arAlign, copy.arSpanStart, copy.arSpanEnd, &back);
        break;
    // UndoRedo sends only sizes, alignments and lines here, so what remains is the line record.
    default:
        doc.ApplyLineUndoText(entry);
        any = doc.MakeLineUndoText(copy.arLineStyle, copy.arLineColor, copy.arBkColor, &back);
        break;
    }
    m_editor.Host().RedrawAllPanes(true);
    if (any)
        doc.AddUndoRecord(back, true, !undo, false);
}

void CKvarEditCommands::UndoNumberFormats(const CKvarUndoEntry& entry, bool undo)
{
    CKvarDoc& doc = m_editor.Doc();
    const QString inverse = doc.ApplyNumberFormatUndoText(entry.sText);
    if (inverse.isEmpty())
        return;
    m_editor.Host().RedrawAllPanes(false);
    CKvarUndoEntry back = entry;
    back.sText = inverse;
    doc.AddUndoRecord(back, true, !undo, false);
}

bool CKvarEditCommands::UndoSnapshot(const CKvarUndoEntry& entry, bool undo)
{
    CKvarDoc& doc = m_editor.Doc();
    CKvarData snapshot;
    // Without a snapshot the grid stays as it is and UndoRedo returns false.
    if (!doc.SwapRowColSnapshot(undo, &snapshot))
        return false;
    const QStringList numbers = entry.sText.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const auto number = [&numbers](int i) { return i < numbers.size() ? numbers.at(i).toInt() : 0; };
    // The text "2 5 1 0 " means start column 2, start row 5, one column and no rows inserted; its
    // negation is 2, 5, -1, 0. Missing numbers count as 0.
    const KvarRowColChange change{number(0), number(1), number(2), number(3)};
    const KvarRowColChange negated{change.nStartCol, change.nStartRow, -change.nColChange, -change.nRowChange};
    const auto same = [](const KvarRowColChange& a, const KvarRowColChange& b) {
        return a.nStartCol == b.nStartCol && a.nStartRow == b.nStartRow && a.nColChange == b.nColChange
               && a.nRowChange == b.nRowChange;
    };
    const QList<KvarRowColChange>& pending = doc.RowColChanges();
    // Undo takes the change back; a change saved already is reversed by its
    // negation. Redo mirrors it.
    const KvarRowColChange& reverse = undo ? negated : change;
    // Undo drops the last pending change. With none pending it appends the negation, say 2, 5, -1,
    // 0; a redo that finds this negation last removes it again, and otherwise appends the change
    // itself.
    if (undo ? !pending.isEmpty() : (!pending.isEmpty() && same(pending.last(), negated)))
        doc.RemoveLastRowColChange();
    else
        doc.AddRowColChange(reverse);
    // The grid, its texts, formats and selection come back; what the user
    // set about the report as a whole stays.
    CKvarData& d = doc.EditSheet();
    // CopyFrom replaces the sheet's content, so the settings to keep are held here and put back
    // one by one. A new setting of that sort needs its own line below, or undo would bring back
    // its old value.
    const CKvarData present(d);
    d.CopyFrom(snapshot);
    d.sWritePsd = present.sWritePsd;
    d.sReadPsd = present.sReadPsd;
    d.sNa = present.sNa;
    d.sTitle = present.sTitle;
    d.srptNo = present.srptNo;
    d.sSumProgram = present.sSumProgram;
    d.sCopyRight = present.sCopyRight;
    d.sizePaper = present.sizePaper;
    d.rectBound = present.rectBound;
    d.bIsRowFirst = present.bIsRowFirst;
    d.nScrFact = present.nScrFact;
    d.nLpFact = present.nLpFact;
    CKvarUndoEntry back = entry;
    doc.AddUndoRecord(back, true, !undo, false);
    // The grid may have shrunk, so cell, selection, caret and scroll positions are brought into
    // range before the repaint.
    m_editor.CheckStoredState();
    m_editor.Host().RedrawAllPanes(true);
    return true;
}

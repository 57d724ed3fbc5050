/*
 * Turns keys and typed text into cell moves, caret moves, text edits and their undo records.
 * KeyDown settles the selection through PrepareForKey for its keys other than Backspace and
 * Delete, hands the work to a handler or the editor, and then closes the typing record; Type is a
 * separate entry that keeps that record open. Caret, selection and range live in the document's
 * sheet data, where nSelMode is 0 for none, 1 for text in the current cell and 2 for a range of
 * cells. Caret positions count columns, one for ASCII and two for other characters, not QString
 * indices.
 */
#include "report/editor/kvar_keyboard.h"

#include "core/text/gbk.h"
#include "report/editor/kvar_editor.h"
#include "report/editor/kvar_editor_host.h"
#include "report/editor/kvar_rich_text.h"
#include "report/editor/kvar_typing.h"
#include "report/engine/kvar_doc.h"
#include "report/engine/kvar_sheet_selection.h"
#include "report/engine/kvar_support.h"
#include "report/engine/report_cell_text.h"

#include <QtCore/qnamespace.h>

#include <algorithm>

namespace {

// The keys after which a held Shift or button leaves the view where it is.
bool KeepsView(int key)
{
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down: return true;
    default: return false;
    }
}

// The width of the visible character that starts at pos of a text without
// codes; 0 at the end.
int WidthFrom(const QString& visible, int pos, bool before)
{
    // at counts columns. With before set, the result is how far back the character before pos
    // starts: in "A" followed by one wide character, pos 3 gives 2, while pos 2, inside the wide
    // one, gives 1, so the caret lands on its start.
    int at = 0;
    int last = 0;
    for (qsizetype i = 0; i < visible.size(); ++i) {
        const QChar ch = visible.at(i);
        // The high half has already counted the pair as one character of two columns.
        if (ch.isLowSurrogate())
            continue;
        const int width = ch.unicode() < 0x80 ? 1 : 2;
        if (!before && at >= pos)
            return width;
        if (before && at + width >= pos)
            return at + width == pos ? width : pos - at;
        at += width;
        last = width;
    }
    // Going forward, 0 leaves the caret where it is at the end; going back from past the end, the
    // last character's width is used.
    return before ? last : 0;
}

// Adds the record of a change of one cell's text, its position given.
void AddCellRecord(CKvarDoc& doc, int kind, int caret, KvarPair cell, const QString& before)
{
    CKvarUndoEntry entry;
    entry.nKind = kind;
    entry.nCaret = caret;
    entry.nColumn = cell.first;
    entry.nRow = cell.second;
    // For the typing kinds this is the cell's whole text before the change, for KvarUndoTexts the
    // diff over the range.
    entry.sText = before;
    doc.AddUndoRecord(entry, false, true, true);
}

} // namespace

bool CKvarKeyboard::KeyDown(const CKvarPaneGeometry& pane, int key, bool shift, bool ctrl, bool buttonDown)
{
    CKvarDoc& doc = m_editor.Doc();
    if (m_editor.IsEmpty())
        return false;
    const bool extend = shift || buttonDown;
    switch (key) {
    case Qt::Key_Backspace: DeleteKey(pane, false); break;
    case Qt::Key_Delete: DeleteKey(pane, true); break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        // Qt can report Shift+Tab as Key_Backtab, so both forms become Tab with Shift held. The
        // direction stays the same; Shift only extends.
        const bool held = shift || key == Qt::Key_Backtab;
        // Unlike the other keys, Tab moves first, so a selection that PrepareForKey collapses ends
        // up on the new cell.
        m_editor.MoveHorizontal(pane, true, held || buttonDown, false);
        PrepareForKey(pane, Qt::Key_Tab, held, buttonDown);
        break;
    }
    case Qt::Key_Escape: PrepareForKey(pane, key, shift, buttonDown); break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        PrepareForKey(pane, key, shift, buttonDown);
        if (!shift) {
            // Caret and text scroll belong to the sheet, not to a cell, so they are reset here or
            // the next cell would take over the old cell's position.
            doc.EditSheet().nCaret = 0;
            doc.EditSheet().nTextScroll = 0;
        }
        m_editor.MoveVertical(pane, true, extend, ctrl);
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        PrepareForKey(pane, key, shift, buttonDown);
        m_editor.MoveVertical(pane, key == Qt::Key_Down, extend, ctrl);
        break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        PrepareForKey(pane, key, shift, buttonDown);
        MoveByPage(pane, key == Qt::Key_PageDown, shift);
        break;
    case Qt::Key_Home:
    case Qt::Key_End:
        PrepareForKey(pane, key, shift, buttonDown);
        HomeEnd(pane, key == Qt::Key_End, shift, ctrl);
        break;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        PrepareForKey(pane, key, shift, buttonDown);
        const bool right = key == Qt::Key_Right;
        // The caret gets the first try; only when it can't step, as at the end of the text, does
        // the key move the current cell.
        if (!CaretStep(pane, right, shift, ctrl))
            m_editor.MoveHorizontal(pane, right, extend, ctrl);
        break;
    }
    default: return false;
    }
    // Text typed after any key handled here starts a new undo record. A key that is not handled
    // returns earlier and leaves the typing record open.
    doc.CloseTypingUndo();
    return true;
}

void CKvarKeyboard::KeyUp()
{
    if (!m_editor.IsEmpty() && m_editor.Doc().Sheet().nSelMode > 0)
        m_editor.Host().UpdateFormatBar();
}

void CKvarKeyboard::PrepareForKey(const CKvarPaneGeometry& pane, int key, bool shift, bool buttonDown)
{
    // Shift or Ctrl alone must not drop a selection that the next key may use, and Backspace and
    // Delete need it as what they are to empty. While the button is held the selection also stays
    // as it is.
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete || key == Qt::Key_Shift || key == Qt::Key_Control
        || buttonDown)
        return;
    CKvarDoc& doc = m_editor.Doc();
    CKvarData& d = doc.EditSheet();
    // Keys never make areas of their own: only a click with Ctrl does.
    const bool hadAreas =
        KvarSheet::BeginSelectionArea(doc.EditSheet(), d.ptCurCell.first, d.ptCurCell.second, shift, false);
    // Read before the collapse below, which sets nSelMode to 0.
    const bool hadSelection = d.nSelMode > 0 || hadAreas;
    // Shift with no selection yet also comes through here: it puts the anchor at the current cell
    // and caret, from which the coming move extends.
    if (!(shift && d.nSelMode > 0)) {
        d.nTextSelStart = d.nTextSelEnd = d.nCaret;
        d.rectSel = {d.ptCurCell.first, d.ptCurCell.second, d.ptCurCell.first, d.ptCurCell.second};
        d.nSelMode = 0;
    }
    if (shift && KeepsView(key))
        return;
    m_editor.EnsureCellVisible(pane, hadSelection && !shift);
}

void CKvarKeyboard::RedrawCurrent(const CKvarPaneGeometry& pane)
{
    const CKvarData& d = m_editor.Doc().Sheet();
    m_editor.SetCurrentCell(pane, d.ptCurCell, 1);
}

bool CKvarKeyboard::CaretStep(const CKvarPaneGeometry& pane, bool right, bool shift, bool ctrl)
{
    CKvarDoc& doc = m_editor.Doc();
    CKvarData& d = doc.EditSheet();
    // False tells KeyDown to move the current cell instead.
    if (m_editor.IsReadOnly() || ctrl || d.nSelMode == 2)
        return false;
    const QString visible =
        ReportCellText::GetPlainText(doc.GetCellPartText(d.ptCurCell.first, d.ptCurCell.second, doc.EditState()));
    const int length = Gbk::Width(visible);
    if (right ? d.nCaret >= length : d.nCaret <= 0)
        return false;
    // With "A" and one wide character the length is 3: Right from 1 adds 2 and gives 3, Left from
    // 3 goes back to 1. The bounds keep the caret between 0 and the length.
    d.nCaret = right ? std::min(d.nCaret + WidthFrom(visible, d.nCaret, false), length)
                     : std::max(d.nCaret - WidthFrom(visible, d.nCaret, true), 0);
    if (shift) {
        // Only the end follows the caret; nTextSelStart stays as the anchor that PrepareForKey set
        // when the selection began.
        d.nSelMode = 1;
        d.nTextSelEnd = d.nCaret;
    } else {
        // nSelMode is not reset here: on the way through KeyDown, PrepareForKey has already done
        // it.
        d.nTextSelStart = d.nTextSelEnd = d.nCaret;
    }
    RedrawCurrent(pane);
    return true;
}

bool CKvarKeyboard::CaretRight(const CKvarPaneGeometry& pane, bool shift, bool ctrl)
{
    return CaretStep(pane, true, shift, ctrl);
}

bool CKvarKeyboard::CaretLeft(const CKvarPaneGeometry& pane, bool shift, bool ctrl)
{
    return CaretStep(pane, false, shift, ctrl);
}

void CKvarKeyboard::HomeEnd(const CKvarPaneGeometry& pane, bool end, bool shift, bool ctrl)
{
    CKvarDoc& doc = m_editor.Doc();
    CKvarData& d = doc.EditSheet();
    // Where the caret can't be moved, or with Ctrl, the key moves by cells; Ctrl does so on both
    // axes, rows first.
    if (m_editor.IsReadOnly() || ctrl || d.nSelMode == 2) {
        if (!ctrl) {
            m_editor.MoveHorizontal(pane, end, shift, false);
            return;
        }
        m_editor.MoveVertical(pane, end, shift, true);
        m_editor.MoveHorizontal(pane, end, shift, true);
        return;
    }
    // This can leave a text selection with equal ends, as with Shift+End at the end of the text.
    // DeleteKey and Type therefore compare the two ends as well as the mode.
    if (shift)
        d.nSelMode = 1;
    if (end) {
        d.nCaret =
            KvarRichText::VisibleLength(doc.GetCellPartText(d.ptCurCell.first, d.ptCurCell.second, doc.EditState()));
    } else {
        d.nCaret = 0;
        d.nTextScroll = 0;
    }
    if (shift)
        d.nTextSelEnd = d.nCaret;
    else
        d.nTextSelStart = d.nTextSelEnd = d.nCaret;
    RedrawCurrent(pane);
}

int CKvarKeyboard::FindPageRow(const CKvarPaneGeometry& pane, bool down, int start) const
{
    const CKvarAxis& rows = pane.Rows();
    const int count = rows.Count();
    if (count <= 0 || start < 0 || start >= count)
        return -1;
    const int visible = pane.VisibleHeight();
    const int top = rows.Start(start);
    int target = start;
    // Takes the first row whose end reaches a page below start's top, or the last row if none
    // does. With rows 20 high, each ending where the next starts, a visible height of 100 and
    // start 10 (top 200), row 14 ends at 300 and is the target.
    if (down) {
        target = count - 1;
        for (int r = start + 1; r < count; ++r) {
            if (rows.End(r) >= top + visible) {
                target = r;
                break;
            }
        }
    } else {
        // At least one row is gone up, even if it is taller than the pane. With the same numbers
        // the walk goes on while the row above starts at 100 or later, and stops at row 5.
        target = std::max(start - 1, 0);
        while (target > 0 && rows.Start(target - 1) >= top - visible)
            --target;
    }
    // Target and start are equal only on the last row going down or on row 0 going up.
    return target == start ? -1 : target;
}

bool CKvarKeyboard::MoveByPage(const CKvarPaneGeometry& pane, bool down, bool shift)
{
    CKvarData& d = m_editor.Doc().EditSheet();
    const int first = pane.FirstRow();
    // Tested on the pane's first row, not on the current one: in a pane that already shows row 0
    // at its top, PageUp moves nothing.
    if (down ? first >= d.nRowNum - 1 : first <= 0)
        return false;
    // Without a range yet, Shift starts one from the current cell alone.
    if (shift && d.nSelMode != 2) {
        d.rectSel = {d.ptCurCell.first, d.ptCurCell.second, d.ptCurCell.first, d.ptCurCell.second};
    }
    const int start = shift ? d.rectSel.bottom : d.ptCurCell.second;
    const int target = FindPageRow(pane, down, start);
    if (target < 0)
        return false;
    if (shift) {
        // Only the range's end moves; the current cell and rectSel.top stay, so after PageUp
        // bottom may lie above top.
        d.nSelMode = 2;
        d.rectSel.bottom = target;
    } else {
        m_editor.SetCurrentCell(pane, {d.ptCurCell.first, target}, 0);
    }
    // If nothing was scrolled, the new range or current cell still has to be drawn.
    if (!m_editor.ScrollVert(pane, down ? KvarScrollCode::PageForward : KvarScrollCode::PageBack))
        m_editor.Host().RedrawAllPanes(false);
    return true;
}

void CKvarKeyboard::DeleteKey(const CKvarPaneGeometry& pane, bool forward)
{
    CKvarDoc& doc = m_editor.Doc();
    CKvarData& d = doc.EditSheet();
    if (m_editor.IsReadOnly() || m_editor.IsEmpty())
        return;
    // A text selection with equal ends counts as none, so one character is deleted instead.
    if (d.nSelMode == 2 || (d.nSelMode == 1 && d.nTextSelStart != d.nTextSelEnd)) {
        DeleteSelection(pane);
        return;
    }
    const KvarPair cur = d.ptCurCell;
    const int index = d.CellIndex(cur.first, cur.second);
    const QString whole = KvarSupport::At(d.arText, index);
    QString part = doc.GetCellPartText(cur.first, cur.second, doc.EditState());
    int caret = d.nCaret;
    // part and caret are copies, so a deletion that is refused or finds nothing leaves the
    // document as it was.
    if (!KvarTyping::DeleteAtCaret(part, caret, forward ? 1 : -1)
        || KvarTyping::RefusesValue(doc, cur.first, cur.second, part))
        return;
    doc.SetCellText(cur.first, cur.second, part);
    // Recorded only if the stored text really changed. d.nCaret still holds the old caret here, so
    // this must come before it is updated.
    if (KvarSupport::At(d.arText, index) != whole)
        AddCellRecord(doc, KvarUndoTypingClosed, d.nCaret, cur, whole);
    d.nCaret = caret;
    d.nSelMode = 0;
    m_editor.SetCurrentCell(pane, cur, 0);
}

void CKvarKeyboard::DeleteSelection(const CKvarPaneGeometry& pane)
{
    CKvarDoc& doc = m_editor.Doc();
    CKvarData& d = doc.EditSheet();
    if (m_editor.IsReadOnly() || m_editor.IsEmpty())
        return;
    const KvarPair cur = d.ptCurCell;
    if (d.nSelMode == 1) {
        QString part = doc.GetCellPartText(cur.first, cur.second, doc.EditState());
        KvarTyping::CutTextRange(part, d.nTextSelStart, d.nTextSelEnd);
        if (KvarTyping::RefusesValue(doc, cur.first, cur.second, part))
            return;
        CKvarUndoEntry entry;
        entry.nKind = KvarUndoTypingClosed;
        entry.sText = KvarSupport::At(d.arText, d.CellIndex(cur.first, cur.second));
        // Added while the cell still holds its old text. The entry carries no position of its own,
        // unlike those from AddCellRecord, hence the different second argument.
        doc.AddUndoRecord(entry, true, true, true);
        doc.SetCellText(cur.first, cur.second, part);
        // A selection made leftwards has its end before its start: from 4 back to 2 the caret must
        // land on 2.
        d.nCaret = d.nTextSelStart = d.nTextSelEnd = std::min(d.nTextSelStart, d.nTextSelEnd);
        d.nSelMode = 0;
        m_editor.SetCurrentCell(pane, cur, 0);
        return;
    }
    if (d.nSelMode != 2)
        return;
    // A full copy taken before the loop, since the diff for undo is made against it afterwards.
    const CKvarData before = d;
    const KvarRect range = KvarSheet::SelectionRange(doc.Sheet());
    for (int r = range.top; r <= range.bottom; ++r)
        for (int c = range.left; c <= range.right; ++c)
            doc.SetCellText(c, r, QString());
    d.ptCurCell = {range.left, range.top};
    d.rectSel = {range.left, range.top, range.left, range.top};
    d.nCaret = d.nTextSelStart = d.nTextSelEnd = d.nTextScroll = 0;
    d.nSelMode = 0;
    m_editor.Host().RedrawAllPanes(false);
    KvarRect box;
    const QString diff = d.MakeTextDiff(before, &box);
    // A range whose cells were already empty gives no diff and so no record. box supplies the
    // record's cell.
    if (!diff.isEmpty())
        AddCellRecord(doc, KvarUndoTexts, 0, {box.left, box.top}, diff);
    m_editor.SetCurrentCell(pane, d.ptCurCell, 1);
}

KvarTypeResult CKvarKeyboard::Type(const CKvarPaneGeometry& pane, const QString& text)
{
    CKvarDoc& doc = m_editor.Doc();
    CKvarData& d = doc.EditSheet();
    if (m_editor.IsReadOnly() || m_editor.IsEmpty())
        return KvarTypeResult::Ignored;
    QString printable;
    // Control characters are dropped one by one, so "a", a tab and "b" come in as "ab". Surrogates
    // are not control characters and pass.
    for (QChar ch : text)
        if (ch.unicode() >= 0x20 && ch.unicode() != 0x7F && ch.category() != QChar::Other_Control)
            printable += ch;
    if (printable.isEmpty())
        return KvarTypeResult::Ignored;
    // What is typed is never empty: a cell that takes no value refuses it
    // before a selection in it is cut.
    if (d.nSelMode != 2 && KvarTyping::RefusesValue(doc, d.ptCurCell.first, d.ptCurCell.second, printable))
        return KvarTypeResult::Refused;
    if (d.nSelMode == 1 && d.nTextSelStart != d.nTextSelEnd)
        DeleteSelection(pane);
    // Kept before PrepareForKey resets the mode. Text typed over a range is dropped, but the range
    // collapses, so the next text goes into the current cell.
    const bool overRange = d.nSelMode == 2;
    PrepareForKey(pane, 0, false, false);
    if (overRange)
        return KvarTypeResult::Ignored;
    const KvarPair cur = d.ptCurCell;
    const int index = d.CellIndex(cur.first, cur.second);
    const QString whole = KvarSupport::At(d.arText, index);
    QString part = doc.GetCellPartText(cur.first, cur.second, doc.EditState());
    int caret = d.nCaret;
    const KvarCaretCodes& codes = m_editor.caretCodes;
    // Codes take up no columns, so one caret position can stand for several places in part. The
    // remembered index settles which, but only while cell, state, caret and text are all
    // unchanged; otherwise InsertAtCaret finds the place.
    if (codes.cell == cur && codes.state == doc.EditState() && codes.caret == caret && codes.text == part
        && codes.index >= 0 && codes.index <= part.size()) {
        part.insert(codes.index, printable);
        caret += Gbk::Width(printable);
    } else {
        KvarTyping::InsertAtCaret(part, printable, caret);
    }
    // Tested on the copy, before the record is added and the cell's text is set.
    if (!KvarTyping::PartFits(doc, cur.first, cur.second, part))
        return KvarTypeResult::TooLong;
    m_editor.caretCodes = {};
    // Only the first insertion of a run adds a record, with the text and caret from before it;
    // typing "abc" in one cell gives one record.
    const bool typing = doc.History().IsTypingAt(cur.first, cur.second, doc.EditState());
    if (!typing)
        AddCellRecord(doc, KvarUndoTyping, d.nCaret, cur, whole);
    doc.SetCellText(cur.first, cur.second, part);
    d.nCaret = caret;
    m_editor.SetCurrentCell(pane, cur, 0);
    return KvarTypeResult::Inserted;
}

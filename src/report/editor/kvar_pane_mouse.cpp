/*
 * Turns mouse events in a report pane into selection changes, border drags and auto-scrolling on
 * the editor and its sheet. Press hit-tests the point, stores the result in m_kind and m_hit and
 * sets m_captured; until Release or Cancel, Move and Tick act on that stored hit. A border drag
 * moves a track line held by the editor, and the size is applied at Release; other drags edit the
 * sheet's selection at once. The sheet's nSelMode steers them: 0 for no selection, 1 for text in
 * the current cell, 2 for an area of cells.
 */
#include "report/editor/kvar_pane_mouse.h"

#include "report/editor/kvar_editor.h"
#include "report/editor/kvar_editor_host.h"
#include "report/engine/kvar_doc.h"
#include "report/engine/kvar_sheet_selection.h"

#include <algorithm>

namespace {

// The room beyond the client area the remembered pointer may keep while
// the button is held outside the cells.
constexpr int kAutoScrollRoom = 100;

// False for both outside marks a drag hit can carry: -1 before the first line and count past the
// last.
bool Inside(int i, int count)
{
    return i >= 0 && i < count;
}

} // namespace

// Runs the same two tests as Press, cells before headers, so the cursor shows what a press there
// would grab. It leaves the drag state alone.
int CKvarPaneMouse::Hover(KvarPanePlace place, QSize client, QPoint point)
{
    if (m_editor.IsEmpty())
        return kHitNone;
    const CKvarPaneGeometry pane = m_editor.Pane(place, client);
    KvarHit hit = KvarHitTest::Cell(pane, point, m_editor.Doc().Sheet().ptCurCell, false);
    if (hit.kind == kHitNone)
        hit = KvarHitTest::Header(pane, point);
    return hit.kind;
}

bool CKvarPaneMouse::Press(KvarPanePlace place, QSize client, QPoint point, bool shift, bool ctrl)
{
    CKvarDoc& doc = m_editor.Doc();
    // Comes before the empty check, so a press closes the typing undo on an empty report too.
    doc.CloseTypingUndo();
    if (m_editor.IsEmpty())
        return false;
    const CKvarPaneGeometry pane = m_editor.Pane(place, client);
    KvarHit hit = KvarHitTest::Cell(pane, point, doc.Sheet().ptCurCell, false);
    if (hit.kind == kHitNone)
        hit = KvarHitTest::Header(pane, point);
    m_kind = hit.kind;
    m_hit = hit.cell;
    if (m_kind == kHitNone)
        return false;
    m_last = point;
    if (IsBorderDrag()) {
        // MoveBorder subtracts this offset, so the line does not jump to the pointer: with an
        // offset of 3, a pointer at 210 puts the line at 207.
        m_grabOffset = hit.grabOffset;
        KvarTrackLine line;
        line.active = true;
        line.rowBorder = hit.rowBorder;
        line.split = hit.rowBorder ? place.splitRow : place.splitColumn;
        line.position = hit.dragLine;
        m_editor.SetTrackLine(line);
        m_editor.Host().ShowSizeInfo(m_editor.SizeInfoText(pane, m_hit, line.position));
    } else {
        SelectByClick(pane, point, shift, ctrl);
    }
    m_captured = true;
    return true;
}

// Applies the press at m_hit to the sheet's selection. A plain click starts afresh; with shift or
// ctrl an area's right and bottom go to the clicked cell, while left and top stay as
// BeginSelectionArea left them. ClampSelection follows each change of rectSel, before the redraw.
void CKvarPaneMouse::SelectByClick(const CKvarPaneGeometry& pane, QPoint point, bool shift, bool ctrl)
{
    CKvarDoc& doc = m_editor.Doc();
    CKvarData& d = doc.EditSheet();
    const int c = m_hit.first;
    const int r = m_hit.second;
    KvarSheet::BeginSelectionArea(doc.EditSheet(), c, r, shift, ctrl);
    // Selects whole columns or rows from a header hit, where -1 stands for "all" on that axis. In
    // a sheet of 6 columns a hit of (-1, 4) gives left 0, right 5, top and bottom 4; the corner
    // (-1, -1) takes the whole sheet.
    const auto wholeLines = [&](bool extendOnly) {
        d.nSelMode = 2;
        if (c == -1) {
            d.rectSel.left = 0;
            d.rectSel.right = d.nColNum - 1;
            d.ptCurCell.first = 0;
        } else {
            // When extending, left and the current column stay as the anchor: with left at 2,
            // header 5 gives columns 2 to 5.
            if (!extendOnly)
                d.rectSel.left = d.ptCurCell.first = c;
            d.rectSel.right = c;
        }
        if (r == -1) {
            d.rectSel.top = 0;
            d.rectSel.bottom = d.nRowNum - 1;
            d.ptCurCell.second = 0;
        } else {
            if (!extendOnly)
                d.rectSel.top = d.ptCurCell.second = r;
            d.rectSel.bottom = r;
        }
        d.nCaret = 0;
        KvarSheet::ClampSelection(doc.EditSheet());
        m_editor.Host().RedrawAllPanes(false);
        m_editor.Host().UpdateFormatBar();
    };
    if (!shift && !ctrl) {
        if (m_kind == kHitHeader) {
            wholeLines(false);
            return;
        }
        d.rectSel = {c, r, c, r};
        KvarSheet::ClampSelection(doc.EditSheet());
        // An area was selected until now: all panes are redrawn to remove its highlight, and the
        // caret goes to 0 in the clicked cell instead of to the pointer.
        if (d.nSelMode == 2) {
            d.nSelMode = 0;
            m_editor.Host().RedrawAllPanes(false);
            m_editor.SetCurrentCell(pane, {c, r}, 0);
            return;
        }
        d.nSelMode = 0;
        m_editor.SetCurrentCellByPoint(pane, point, 0, m_kind == kHitCurrentCell);
        return;
    }
    if (m_kind == kHitHeader) {
        wholeLines(true);
        return;
    }
    // Within the current cell shift or ctrl selects text up to the point, unless an area of cells
    // is already selected.
    if (d.nSelMode != 2 && m_kind == kHitCurrentCell) {
        d.nSelMode = 1;
        KvarSheet::ClampSelection(doc.EditSheet());
        m_editor.SetCurrentCellByPoint(pane, point, 1, true);
        return;
    }
    d.nSelMode = 2;
    d.rectSel.right = c;
    d.rectSel.bottom = r;
    KvarSheet::ClampSelection(doc.EditSheet());
    m_editor.Host().RedrawAllPanes(false);
}

void CKvarPaneMouse::Move(KvarPanePlace place, QSize client, QPoint point)
{
    if (!m_captured)
        return;
    m_last = point;
    if (IsBorderDrag())
        MoveBorder(m_editor.Pane(place, client), point);
    else
        DragSelect(place, client, point);
}

// Repeats the drag at m_last, so a pointer held still outside the cells goes on scrolling and
// selecting. A border drag is left out.
void CKvarPaneMouse::Tick(KvarPanePlace place, QSize client)
{
    if (m_captured && !IsBorderDrag())
        DragSelect(place, client, m_last);
}

// Continues the selection by what lies under the point now: text while in the current cell, an
// area once another cell is reached, whole lines if the press was on a header. A point that
// settles none of these goes to AutoScroll.
void CKvarPaneMouse::DragSelect(KvarPanePlace place, QSize client, QPoint point)
{
    if (m_editor.IsEmpty())
        return;
    CKvarDoc& doc = m_editor.Doc();
    CKvarData& d = doc.EditSheet();
    const CKvarPaneGeometry pane = m_editor.Pane(place, client);
    const KvarHit hit = KvarHitTest::Cell(pane, point, d.ptCurCell, true);
    if (hit.kind == kHitCurrentCell && m_kind != kHitHeader) {
        const int was = d.nSelMode;
        d.nSelMode = 1;
        // The pointer came back from other cells: this event just pulls the area's moving corner
        // here. The next one finds mode 1 and selects text.
        if (was == 2) {
            d.rectSel.right = hit.cell.first;
            d.rectSel.bottom = hit.cell.second;
            KvarSheet::ClampSelection(doc.EditSheet());
            m_editor.Host().RedrawAllPanes(false);
            return;
        }
        m_editor.SetCurrentCellByPoint(pane, point, 1, true);
        // A small movement that selects no characters must not leave text mode on, or a plain
        // click would count as a selection.
        if (was == 0 && d.nTextSelStart == d.nTextSelEnd)
            d.nSelMode = 0;
        return;
    }
    if (hit.kind == kHitCell && m_kind != kHitHeader) {
        // Same cell as at the last event: skipping it saves a redraw for each pixel moved.
        if (d.rectSel.right == hit.cell.first && d.rectSel.bottom == hit.cell.second && d.nSelMode == 2)
            return;
        // The drag has just left the current cell, so that cell becomes the area's fixed corner.
        if (d.nSelMode != 2) {
            d.rectSel.left = d.ptCurCell.first;
            d.rectSel.top = d.ptCurCell.second;
        }
        d.nSelMode = 2;
        d.rectSel.right = hit.cell.first;
        d.rectSel.bottom = hit.cell.second;
        KvarSheet::ClampSelection(doc.EditSheet());
        m_editor.Host().RedrawAllPanes(false);
        return;
    }
    if (m_kind == kHitHeader) {
        d.nSelMode = 2;
        const int c = hit.cell.first;
        const int r = hit.cell.second;
        bool changed = false;
        // A press on the corner with the pointer still there keeps the whole sheet; once the
        // pointer reaches row 4, bottom becomes 4 and rows 0 to 4 remain.
        if (m_hit.first == -1 && !(m_hit.second == -1 && c == -1 && r == -1)) {
            // a row header (or the corner): whole rows
            if (Inside(r, d.nRowNum) && r != d.rectSel.bottom) {
                d.rectSel.bottom = r;
                changed = true;
            }
        } else if (m_hit.second == -1 && m_hit.first >= 0) {
            if (Inside(c, d.nColNum) && c != d.rectSel.right) {
                d.rectSel.right = c;
                changed = true;
            }
        }
        if (changed) {
            KvarSheet::ClampSelection(doc.EditSheet());
            m_editor.Host().RedrawAllPanes(false);
            return;
        }
        if (Inside(r, d.nRowNum) && Inside(c, d.nColNum))
            return;
    }
    AutoScroll(place, client, hit.cell);
}

// Scrolls one step towards the side the pointer left by, given as -1 or the line count in at.
// Vertical is tried first, so a pointer beyond a corner scrolls vertically. Row header drags do
// not scroll sideways, nor column header drags up or down.
void CKvarPaneMouse::AutoScroll(KvarPanePlace place, QSize client, KvarPair at)
{
    const CKvarData& d = m_editor.Doc().Sheet();
    const bool columnHeader = m_kind == kHitHeader && m_hit.second == -1 && m_hit.first >= 0;
    const bool rowHeader = m_kind == kHitHeader && m_hit.first == -1;
    {
        const CKvarPaneGeometry pane = m_editor.Pane(place, client);
        if (at.second == -1 && !columnHeader)
            m_editor.MoveVertical(pane, false, true, false);
        else if (at.second == d.nRowNum && !columnHeader)
            m_editor.MoveVertical(pane, true, true, false);
        else if (at.first == -1 && !rowHeader)
            m_editor.MoveHorizontal(pane, false, true, false);
        else if (at.first == d.nColNum && !rowHeader)
            m_editor.MoveHorizontal(pane, true, true, false);
        else
            return;
    }
    // The pane may have scrolled: keep the pointer outside its cells, on
    // the side it left by.
    const CKvarPaneGeometry pane = m_editor.Pane(place, client);
    // Points are logical, so this rectangle moves with the scroll position. Scrolled to y 200 with
    // a client height of 400, its top is 100 and its bottom 699, as QRect's bottom is the last
    // pixel inside.
    const QRect room = QRect(pane.ScrollPosition(), client)
                           .adjusted(-kAutoScrollRoom, -kAutoScrollRoom, kAutoScrollRoom, kAutoScrollRoom);
    if (at.second == -1)
        m_last.setY(room.top());
    else if (at.second == d.nRowNum)
        m_last.setY(room.bottom());
    else if (at.first == -1)
        m_last.setX(room.left());
    else if (at.first == d.nColNum)
        m_last.setX(room.right());
}

void CKvarPaneMouse::MoveBorder(const CKvarPaneGeometry& pane, QPoint point)
{
    KvarTrackLine line = m_editor.TrackLine();
    if (!line.active)
        return;
    const QRect area = pane.VisibleCellArea();
    const int position = (line.rowBorder ? point.y() : point.x()) - m_grabOffset;
    const int from = line.rowBorder ? area.top() : area.left();
    const int to = line.rowBorder ? area.top() + area.height() : area.left() + area.width();
    // A position outside the visible cells is dropped, not clamped, so the line stays at its last
    // accepted place. Both ends count as inside.
    if (position < from || position > to)
        return;
    line.position = position;
    m_editor.SetTrackLine(line);
    m_editor.Host().ShowSizeInfo(m_editor.SizeInfoText(pane, m_hit, position));
}

void CKvarPaneMouse::Release(KvarPanePlace place, QSize client)
{
    if (!m_captured)
        return;
    if (IsBorderDrag()) {
        // The position is read before the track line is cleared, since the editor holds the sole
        // copy of it.
        const int line = m_editor.TrackLine().position;
        m_editor.SetTrackLine({});
        m_editor.Host().ShowSizeInfo(QString());
        m_editor.ApplyBorderDrag(m_editor.Pane(place, client), m_hit, line);
    }
    if (m_editor.Doc().Sheet().nSelMode > 0)
        m_editor.Host().UpdateFormatBar();
    m_captured = false;
    // Reset last, because IsBorderDrag above still depends on it.
    m_kind = kHitNone;
}

// Selections were written to the sheet during the drag, so they stay; a border's new position
// exists just in the track line and goes with it.
void CKvarPaneMouse::Cancel()
{
    if (!m_captured)
        return;
    if (IsBorderDrag()) {
        m_editor.SetTrackLine({});
        m_editor.Host().ShowSizeInfo(QString());
    }
    m_captured = false;
    m_kind = kHitNone;
}

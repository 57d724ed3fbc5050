/*
 * Moves the current cell, caret, selection and scroll position over the report sheet and asks the
 * host to repaint. Cell, selection and caret position live in the document's sheet, while the
 * first shown rows and columns, the caret rectangle and the font at the caret live in the editor.
 * A key step goes through Move to SetCurrentCell, whose PlaceCaret measures the text, and then
 * EnsureCellVisible scrolls if needed. Geometry refreshes the pixel axes from the document and
 * must run after sizes or the grid change, before panes are built.
 */
#include "report/editor/kvar_editor.h"
#include "report/engine/kvar_sheet_align.h"
#include "report/engine/kvar_sheet_selection.h"
#include "report/engine/kvar_sheet_sizes.h"

#include "core/text/column_letters.h"
#include "report/editor/kvar_cell_painter.h"
#include "report/editor/kvar_char_format.h"
#include "report/editor/kvar_editor_host.h"
#include "report/editor/kvar_rich_text.h"
#include "report/engine/kvar_doc.h"
#include "report/engine/kvar_support.h"

#include <algorithm>

namespace {

// The visible position after the character at pos of a text without codes
// (GBK widths: a character outside ASCII counts 2).
int NextCharEnd(const QString& visible, int pos)
{
    // In "A表b" with pos 1, A ends at 1, so 表 is the character at pos and the result is 1 + 2 = 3.
    // A surrogate pair counts 2 once, through its high half. A pos at or past the end gives the
    // width of the whole text.
    int at = 0;
    for (qsizetype i = 0; i < visible.size(); ++i) {
        const QChar ch = visible.at(i);
        if (ch.isLowSurrogate())
            continue;
        const int width = ch.unicode() < 0x80 ? 1 : 2;
        if (at >= pos)
            return at + width;
        at += width;
    }
    return at;
}

} // namespace

CKvarEditor::CKvarEditor(CKvarDoc& doc, IKvarEditorHost& host, ITextMeasurer& measurer)
    : m_doc(doc), m_host(host), m_measurer(measurer)
{
    // Sets up the axes at once, so that zoom and sizes are known before the first pane is built.
    // Document, host and measurer are kept as references and must outlive the editor.
    Geometry();
}

bool CKvarEditor::IsEmpty() const
{
    return m_doc.Sheet().nRowNum <= 0 || m_doc.Sheet().nColNum <= 0;
}

bool CKvarEditor::IsReadOnly() const
{
    return m_doc.IsReadOnly();
}

const CKvarSheetGeometry& CKvarEditor::Geometry()
{
    m_geometry.Update(m_doc.Sheet(), m_doc.ScreenScaleX(), m_doc.ScreenScaleY());
    // Stored positions are checked only when the number of rows or columns differs from the last
    // call. Code that swaps the sheet's content otherwise calls CheckStoredState itself, as
    // UndoSnapshot does.
    if (m_rows != m_doc.Sheet().nRowNum || m_columns != m_doc.Sheet().nColNum) {
        m_rows = m_doc.Sheet().nRowNum;
        m_columns = m_doc.Sheet().nColNum;
        CheckStoredState();
    }
    return m_geometry;
}

CKvarPaneGeometry CKvarEditor::Pane(KvarPanePlace place, QSize client)
{
    // Refreshed before the first column and row are read, since a changed grid may move them.
    const CKvarSheetGeometry& sheet = Geometry();
    return CKvarPaneGeometry(sheet, place, FirstColumn(place.splitColumn), FirstRow(place.splitRow), client);
}

void CKvarEditor::CheckStoredState()
{
    CKvarData& d = m_doc.EditSheet();
    // An empty sheet is reset apart from the rest: the clamps below would get -1 as upper limit,
    // and std::clamp needs its limits in order.
    if (IsEmpty()) {
        d.ptCurCell = {0, 0};
        d.rectSel = {};
        d.arSelAreas.clear();
        d.nSelMode = 0;
        d.nCaret = d.nTextScroll = d.nTextSelStart = d.nTextSelEnd = 0;
        m_firstColumn.fill(0);
        m_firstRow.fill(0);
        return;
    }
    d.ptCurCell.first = std::clamp(d.ptCurCell.first, 0, d.nColNum - 1);
    d.ptCurCell.second = std::clamp(d.ptCurCell.second, 0, d.nRowNum - 1);
    KvarSheet::ClampSelection(m_doc.EditSheet());
    // Further areas are cut to the sheet, and those CutToSheet turns down are dropped.
    QList<KvarRect> areas;
    for (KvarRect area : std::as_const(d.arSelAreas))
        if (KvarSupport::CutToSheet(&area, d))
            areas.append(area);
    d.arSelAreas = areas;
    if (d.nSelMode < 0 || d.nSelMode > 2)
        d.nSelMode = 0;
    // Needs the current cell already in range, as VisibleLength reads that cell's text.
    const int length = VisibleLength();
    d.nCaret = std::clamp(d.nCaret, 0, length);
    // The scroll start may not pass the caret, which would otherwise stand left of the shown text.
    // The caret is therefore clamped first.
    d.nTextScroll = std::clamp(d.nTextScroll, 0, d.nCaret);
    d.nTextSelStart = std::clamp(d.nTextSelStart, 0, length);
    d.nTextSelEnd = std::clamp(d.nTextSelEnd, 0, length);
    for (int& c : m_firstColumn)
        c = std::clamp(c, 0, d.nColNum - 1);
    for (int& r : m_firstRow)
        r = std::clamp(r, 0, d.nRowNum - 1);
}

int CKvarEditor::FirstColumn(int splitColumn) const
{
    // Two halves exist per direction; an index outside 0 and 1 falls to the nearer one.
    return m_firstColumn[size_t(std::clamp(splitColumn, 0, 1))];
}

int CKvarEditor::FirstRow(int splitRow) const
{
    return m_firstRow[size_t(std::clamp(splitRow, 0, 1))];
}

void CKvarEditor::SetFirstColumn(int splitColumn, int column)
{
    // On an empty sheet the upper limit becomes 0 instead of -1, so the clamp stays valid and the
    // first column is 0.
    m_firstColumn[size_t(std::clamp(splitColumn, 0, 1))] =
        std::clamp(column, 0, std::max(m_doc.Sheet().nColNum - 1, 0));
}

void CKvarEditor::SetFirstRow(int splitRow, int row)
{
    m_firstRow[size_t(std::clamp(splitRow, 0, 1))] = std::clamp(row, 0, std::max(m_doc.Sheet().nRowNum - 1, 0));
}

void CKvarEditor::ResetScroll()
{
    m_firstColumn.fill(0);
    m_firstRow.fill(0);
}

bool CKvarEditor::ScrollHorz(const CKvarPaneGeometry& pane, KvarScrollCode code, int position)
{
    return Scroll(pane, false, code, position);
}

bool CKvarEditor::ScrollVert(const CKvarPaneGeometry& pane, KvarScrollCode code, int position)
{
    return Scroll(pane, true, code, position);
}

bool CKvarEditor::Scroll(const CKvarPaneGeometry& pane, bool vertical, KvarScrollCode code, int position)
{
    if (IsEmpty())
        return false;
    const CKvarAxis& axis = vertical ? pane.Rows() : pane.Columns();
    const int count = axis.Count();
    if (count <= 0)
        return false;
    const int first = std::clamp(vertical ? pane.FirstRow() : pane.FirstColumn(), 0, count - 1);
    const int visible = vertical ? pane.VisibleHeight() : pane.VisibleWidth();
    const int old = axis.Start(first);
    int next = first;
    switch (code) {
    case KvarScrollCode::LineBack: next = std::max(first - 1, 0); break;
    case KvarScrollCode::LineForward: next = std::min(first + 1, count - 1); break;
    case KvarScrollCode::PageBack: {
        // Back by what fills one visible size, but at least one.
        int sum = 0;
        // With columns of 40 pixels, 100 visible and column 5 first, 4 and 3 fit (80) and 2 would
        // make 120, so column 3 comes first. The test is skipped for the first step, so a column
        // wider than the pane can still be passed.
        while (next > 0) {
            const int size = axis.Size(next - 1);
            if (next < first && sum + size > visible)
                break;
            sum += size;
            --next;
        }
        break;
    }
    case KvarScrollCode::PageForward:
        // At least one step forward, even when a single row or column fills the pane, and no
        // further than the last one.
        next = std::min(std::max(axis.IndexAfter(old + visible, first), first + 1), count - 1);
        break;
    case KvarScrollCode::Thumb: {
        int pos = position;
        // The thumb position is in pixels along the axis. FindAt takes a pointer, so it gets a
        // copy.
        next = axis.FindAt(&pos);
        break;
    }
    case KvarScrollCode::First: next = 0; break;
    case KvarScrollCode::Last: next = count - 1; break;
    }
    // The position belongs to the split half, not to the pane: panes side by side share their
    // first row, those above each other their first column.
    const int split = vertical ? pane.Place().splitRow : pane.Place().splitColumn;
    if (vertical)
        SetFirstRow(split, next);
    else
        SetFirstColumn(split, next);
    // At either end nothing moves, and the repaint is saved.
    if (next == first)
        return false;
    m_host.RedrawAllPanes(true);
    return true;
}

void CKvarEditor::EnsureCellVisible(const CKvarPaneGeometry& pane, bool redrawIfVisible, const KvarPair* cell)
{
    if (IsEmpty())
        return;
    // Move passes the far corner of a growing range here, as the current cell stays where the
    // range began.
    const KvarPair at = cell ? *cell : m_doc.Sheet().ptCurCell;
    const int column = std::clamp(at.first, 0, m_doc.Sheet().nColNum - 1);
    const int row = std::clamp(at.second, 0, m_doc.Sheet().nRowNum - 1);
    const QRect area = pane.VisibleCellArea();
    const QPoint corner = pane.CellOrigin(column, row);
    // Only the cell's top left corner is tested, so a cell cut off at the far edge counts as
    // visible. The minimum of 1 keeps the test usable for an area without height.
    const bool outV = corner.y() < area.y() || corner.y() >= area.y() + std::max(area.height(), 1);
    const bool outH = corner.x() < area.x() || corner.x() >= area.x() + std::max(area.width(), 1);
    if (!outV && !outH) {
        if (redrawIfVisible)
            m_host.RedrawAllPanes(false);
        return;
    }
    // The first shown row (column) that brings the cell's far edge to the
    // far edge of the area, or the cell itself when it is larger.
    const auto firstFor = [](const CKvarAxis& axis, int index, int visible) {
        // Rows 20 pixels high, row 9 and 90 visible: the row ends at 200, so 110 is looked up and
        // falls in row 5. From there to the end are 100 pixels, too many, and the loop moves on to
        // row 6. It stops at the row itself when that alone is too high.
        int pos = axis.End(index) - visible;
        int first = pos <= 0 ? 0 : axis.FindAt(&pos);
        while (first < index && axis.End(index) - axis.Start(first) > visible)
            ++first;
        return std::min(first, index);
    };
    if (outV)
        SetFirstRow(pane.Place().splitRow, firstFor(pane.Rows(), row, pane.VisibleHeight()));
    if (outH)
        SetFirstColumn(pane.Place().splitColumn, firstFor(pane.Columns(), column, pane.VisibleWidth()));
    m_host.RedrawAllPanes(true);
}

// Mode 0 also collapses the text selection to the caret, mode 1 keeps the selection and does not
// redraw the cell left, mode 2 only changes the current cell and leaves the caret unplaced.
void CKvarEditor::SetCurrentCell(const CKvarPaneGeometry& pane, KvarPair cell, int mode)
{
    if (IsEmpty())
        return;
    CKvarData& d = m_doc.EditSheet();
    if (mode != 1)
        m_host.RedrawCell(d.ptCurCell.first, d.ptCurCell.second);
    d.ptCurCell = {std::clamp(cell.first, 0, d.nColNum - 1), std::clamp(cell.second, 0, d.nRowNum - 1)};
    if (mode == 2)
        return;
    m_host.RedrawCell(d.ptCurCell.first, d.ptCurCell.second);
    // Without a point the caret keeps its position number, cut to the length of the new cell's
    // text.
    PlaceCaret(pane, pane.CellRect(d.ptCurCell.first, d.ptCurCell.second), nullptr);
    if (mode == 0)
        d.nTextSelStart = d.nTextSelEnd = d.nCaret;
    if (!IsReadOnly())
        m_host.UpdateFormatBar();
    m_host.CaretChanged();
}

void CKvarEditor::SetCurrentCellByPoint(const CKvarPaneGeometry& pane, QPoint point, int mode, bool caretByPoint)
{
    if (IsEmpty())
        return;
    CKvarData& d = m_doc.EditSheet();
    const KvarHit hit = KvarHitTest::Cell(pane, point, d.ptCurCell, true);
    if (mode != 1)
        m_host.RedrawCell(d.ptCurCell.first, d.ptCurCell.second);
    d.ptCurCell = {std::clamp(hit.cell.first, 0, d.nColNum - 1), std::clamp(hit.cell.second, 0, d.nRowNum - 1)};
    if (mode == 2)
        return;
    m_host.RedrawCell(d.ptCurCell.first, d.ptCurCell.second);
    const QRect rect = pane.CellRect(d.ptCurCell.first, d.ptCurCell.second);
    PlaceCaret(pane, rect, caretByPoint ? &point : nullptr);
    // In the other mode reaching this point only the end of the text selection follows the mouse;
    // its start stays, so it may lie after the end.
    if (mode == 0)
        d.nTextSelStart = d.nTextSelEnd = d.nCaret;
    else if (caretByPoint)
        d.nTextSelEnd = d.nCaret;
    if (!IsReadOnly())
        m_host.UpdateFormatBar();
    m_host.CaretChanged();
}

QRect CKvarEditor::CaretInPane(const CKvarPaneGeometry& pane) const
{
    if (m_caret.isEmpty() || IsEmpty())
        return {};
    const KvarPair cur = m_doc.Sheet().ptCurCell;
    // A cell scrolled off to the left or top of this pane shows no caret in it.
    if (cur.first < pane.FirstColumn() || cur.second < pane.FirstRow())
        return {};
    QRect cell = pane.CellRect(cur.first, cur.second);
    // In a title standing centred in its span the caret goes with the text.
    QPoint at;
    int spanWidth = 0;
    const QString text = m_doc.GetCellPartText(cur.first, cur.second, m_doc.EditState());
    if (CKvarCellPainter::CurrentTextPlace(m_doc, pane, m_measurer, m_geometry.Zoom() * 0.01, text, &at, &spanWidth))
        cell.setWidth(spanWidth);
    // m_caret is relative to the cell's corner, so one rectangle serves each pane showing the
    // cell. It is drawn only if its top left corner lies in both the cell and the pane's cell
    // area.
    const QRect caret = m_caret.translated(cell.topLeft());
    if (!cell.contains(caret.topLeft()) || !pane.VisibleCellArea().contains(caret.topLeft()))
        return {};
    return caret;
}

int CKvarEditor::VisibleLength() const
{
    if (IsEmpty())
        return 0;
    const KvarPair cur = m_doc.Sheet().ptCurCell;
    return KvarRichText::VisibleLength(m_doc.GetCellPartText(cur.first, cur.second, m_doc.EditState()));
}

void CKvarEditor::AdjustTextScroll(const QString& text, int boxWidth)
{
    CKvarData& d = m_doc.EditSheet();
    // A caret left of the shown text starts over from 0; the loop below then scrolls only as far
    // as needed.
    if (d.nCaret < d.nTextScroll)
        d.nTextScroll = 0;
    KvarTextWalk walk;
    walk.k = m_geometry.Zoom() * 0.01;
    const QString visible = KvarRichText::Walk(m_measurer, text, walk, 0).visible;
    // Measures the text from the scroll start to the caret and drops one character at a time until
    // it is narrower than the box. The loop ends because PlaceCaret has cut the caret to the
    // text's length and each step moves the start forward.
    while (d.nTextScroll < d.nCaret) {
        walk.from = d.nTextScroll;
        walk.to = d.nCaret;
        if (KvarRichText::Walk(m_measurer, text, walk, 0).width < boxWidth)
            break;
        d.nTextScroll = NextCharEnd(visible, d.nTextScroll);
    }
}

void CKvarEditor::PlaceCaret(const CKvarPaneGeometry& pane, const QRect& rect, const QPoint* point)
{
    CKvarData& d = m_doc.EditSheet();
    const QString text = m_doc.GetCellPartText(d.ptCurCell.first, d.ptCurCell.second, m_doc.EditState());
    const int length = KvarRichText::VisibleLength(text);
    // The new cell may hold a shorter text than the one the caret came from.
    d.nCaret = std::clamp(d.nCaret, 0, length);
    d.nTextScroll = std::clamp(d.nTextScroll, 0, length);
    KvarTextWalk walk;
    walk.k = m_geometry.Zoom() * 0.01;
    // The text starts at the cell's text box, or where its span shows a
    // centred (right-aligned) title: the whole title in sight, unscrolled.
    // Bottom-left of the text box by default: 3 pixels in from the cell's
    // left and bottom edges.
    QPoint at(3, rect.height() - 3);
    const bool placed = CKvarCellPainter::CurrentTextPlace(m_doc, pane, m_measurer, walk.k, text, &at, nullptr);
    if (placed)
        d.nTextScroll = 0;
    const int textLeft = at.x();
    // A click keeps the scroll position and looks for the character under the point; a click left
    // of the text counts as 0. Without a click the walk runs up to the caret, after the text is
    // scrolled to show it in the box, 3 pixels less on either side.
    if (point) {
        walk.from = d.nTextScroll;
        walk.hitX = std::max(point->x() - rect.x() - textLeft, 0);
    } else {
        if (!placed)
            AdjustTextScroll(text, rect.width() - 6);
        walk.from = d.nTextScroll;
        walk.to = d.nCaret;
    }
    const KvarTextLayout layout = KvarRichText::Walk(m_measurer, text, walk, 0);
    // The walk decides the position: for a click it is the character hit. Font and colour at that
    // place are kept even in a read-only report, which then gets an empty caret rectangle.
    d.nCaret = std::clamp(layout.reached, 0, length);
    lfAtCaret = layout.endFont;
    crAtCaret = layout.endColour;
    if (IsReadOnly()) {
        m_caret = QRect();
        return;
    }
    const int h = std::max(layout.endFont.lfHeight, 1);
    // The caret stands on the bottom line of the text and thickens with the font: a height of 14
    // gives 14 / 15 + 1 = 1 pixel, 30 gives 3.
    m_caret = QRect(layout.width + textLeft, at.y() - h, h / 15 + 1, h);
}

int CKvarEditor::FindRowStep(int from, bool down, bool ctrl)
{
    const CKvarAxis& rows = Geometry().Rows();
    // With Ctrl the target does not depend on the start. A target equal to the start becomes -1,
    // which Move takes as no step.
    const int to = ctrl ? rows.FirstShown(down) : rows.NextShown(from, !down);
    return to == from ? -1 : to;
}

int CKvarEditor::FindColumnStep(int from, bool right, bool ctrl)
{
    const CKvarAxis& columns = Geometry().Columns();
    const int to = ctrl ? columns.FirstShown(right) : columns.NextShown(from, !right);
    return to == from ? -1 : to;
}

bool CKvarEditor::MoveVertical(const CKvarPaneGeometry& pane, bool down, bool extend, bool ctrl)
{
    return Move(pane, true, down, extend, ctrl);
}

bool CKvarEditor::MoveHorizontal(const CKvarPaneGeometry& pane, bool right, bool extend, bool ctrl)
{
    return Move(pane, false, right, extend, ctrl);
}

// Extending moves only the right or bottom edge of the range and leaves the current cell as its
// anchor: from cell (2, 3) one step down gives the range 2, 3 to 2, 4. A plain step moves the cell
// itself and collapses the text selection.
bool CKvarEditor::Move(const CKvarPaneGeometry& pane, bool vertical, bool forward, bool extend, bool ctrl)
{
    if (IsEmpty())
        return false;
    CKvarData& d = m_doc.EditSheet();
    const auto step = [&](int from) {
        return vertical ? FindRowStep(from, forward, ctrl) : FindColumnStep(from, forward, ctrl);
    };
    if (extend) {
        if (d.nSelMode != 2) {
            // The first extending step starts a range of just the current cell; later ones go on
            // from the edge reached.
            d.rectSel = {d.ptCurCell.first, d.ptCurCell.second, d.ptCurCell.first, d.ptCurCell.second};
            d.nSelMode = 2;
        }
        int& edge = vertical ? d.rectSel.bottom : d.rectSel.right;
        const int to = step(edge);
        if (to < 0)
            return false;
        edge = to;
        KvarSheet::ClampSelection(m_doc.EditSheet());
        // Read after the clamp, so the corner scrolled into view lies on the sheet.
        const KvarPair end{d.rectSel.right, d.rectSel.bottom};
        m_host.RedrawAllPanes(false);
        EnsureCellVisible(pane, false, &end);
        return true;
    }
    const int to = step(vertical ? d.ptCurCell.second : d.ptCurCell.first);
    if (to < 0)
        return false;
    SetCurrentCell(pane, vertical ? KvarPair{d.ptCurCell.first, to} : KvarPair{to, d.ptCurCell.second}, 0);
    EnsureCellVisible(pane, false);
    return true;
}

QString CKvarEditor::SizeInfoText(const CKvarPaneGeometry& pane, KvarPair dragged, int line) const
{
    if (dragged.first < 0) {
        const int row = dragged.second;
        const int pixels = line - pane.CellOrigin(0, row).y();
        return QString::asprintf("%d 行高：%.1f毫米", row + 1, m_geometry.PixelsToMillimetres(pixels, true));
    }
    const int column = dragged.first;
    const int pixels = line - pane.CellOrigin(column, 0).x();
    return QStringLiteral("%1 栏宽：%2毫米")
        .arg(ColumnIndexToLetters(column), QString::asprintf("%.1f", m_geometry.PixelsToMillimetres(pixels, false)));
}

bool CKvarEditor::ApplyBorderDrag(const CKvarPaneGeometry& pane, KvarPair dragged, int line)
{
    if (IsEmpty())
        return false;
    const bool rows = dragged.first < 0;
    const CKvarAxis& axis = rows ? pane.Rows() : pane.Columns();
    int index = rows ? dragged.second : dragged.first;
    if (index < 0 || index >= axis.Count())
        return false;
    // The old sizes are kept for the undo text, which is built once all changes are made.
    const QList<qint32> widths = m_doc.Sheet().arColWidth;
    const QList<qint32> heights = m_doc.Sheet().arRowHeight;
    // The positions are taken before any size changes.
    std::vector<std::pair<int, int>> sizes; // index, new pixels
    // A line dragged back over earlier columns closes them. With columns of 50 pixels and the
    // border of column 2 (start 100) dragged to 70, column 2 gets -30, stored as 0, and column 1
    // (start 50) gets 20, where the loop ends. A border left in its place gives an empty list.
    for (; index >= 0; --index) {
        const QPoint origin = rows ? pane.CellOrigin(0, index) : pane.CellOrigin(index, 0);
        const int pixels = line - (rows ? origin.y() : origin.x());
        if (pixels == axis.Size(index))
            break;
        sizes.emplace_back(index, std::max(pixels, 0));
        if (pixels >= 0)
            break;
    }
    if (sizes.empty())
        return false;
    for (const auto& [i, pixels] : sizes) {
        if (rows)
            KvarSheet::SetRowHeightFromScreen(m_doc.EditSheet(), m_doc.ScreenScaleY(), i, pixels);
        else
            KvarSheet::SetColumnWidthFromScreen(m_doc.EditSheet(), m_doc.ScreenScaleX(), i, pixels);
    }
    // Only a drag within one row or column is passed on to the selection; one that closed others
    // stays with those it crossed. The index that does not apply is -1.
    if (sizes.size() == 1)
        KvarSheet::ResizeSelectionFromScreen(m_doc.EditSheet(), m_doc.ScreenScaleX(), m_doc.ScreenScaleY(),
                                             rows ? -1 : sizes[0].first, rows ? sizes[0].first : -1, sizes[0].second);
    CKvarUndoEntry entry;
    const bool changed = m_doc.MakeSizeUndoText(widths, heights, &entry);
    // The axes still hold the old sizes and are refreshed before the repaint.
    Geometry();
    m_host.RedrawAllPanes(true);
    // Repainting does not wait for this: a drag whose stored sizes come out the same adds no
    // record.
    if (changed) {
        entry.nKind = KvarUndoSizes;
        m_doc.AddUndoRecord(entry, true, true, true);
    }
    return changed;
}

void CKvarEditor::SetTrackLine(const KvarTrackLine& line)
{
    m_trackLine = line;
    m_host.TrackLineChanged();
}

KvarFormatBarState CKvarEditor::ReadFormatBar()
{
    KvarFormatBarState state;
    if (IsEmpty())
        return state;
    QString mixed;
    const KvarCharFormat::State format = KvarCharFormat::GetSelectionFont(m_doc, &mixed);
    using KvarCharFormat::IsMixed;
    // A property that differs within the selection leaves its field empty, so the bar does not
    // show one cell's value for all.
    if (!IsMixed(mixed, 'O'))
        state.face = format.font.lfFaceName;
    if (!IsMixed(mixed, 'P'))
        state.size = QString::number(format.font.lfHeight);
    const KvarSelectionAlignment align = KvarSheet::GetSelectionAlignment(m_doc.Sheet());
    KvarFormatState shown;
    // A mixed selection shows as not bold, and so does any weight other than 700.
    shown.bold = !IsMixed(mixed, 'G') && format.font.lfWeight == 700;
    shown.italic = !IsMixed(mixed, 'A') && format.font.lfItalic != 0;
    shown.underline = !IsMixed(mixed, 'C') && format.font.lfUnderline != 0;
    // -1 stands for alignments that differ as well as for a negative code.
    shown.hAlign = align.horizontalUniform && align.codes.first >= 0 ? align.codes.first : -1;
    shown.vAlign = align.verticalUniform && align.codes.second >= 0 ? align.codes.second : -1;
    // The button states go into the document, not into the result, so this call has an effect
    // beyond the returned state.
    m_doc.SetFormatState(shown);
    state.address = CellAddress();
    return state;
}

QString CKvarEditor::CellAddress() const
{
    const KvarPair cur = m_doc.Sheet().ptCurCell;
    // Column 2 and row 4, both counted from 0, read "C栏,5行".
    return QStringLiteral("%1栏,%2行").arg(ColumnIndexToLetters(cur.first)).arg(cur.second + 1);
}

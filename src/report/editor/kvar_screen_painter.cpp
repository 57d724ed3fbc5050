/*
 * Paints one report pane in layers, each over the one before: the window colour outside the sheet,
 * the headers, the cells the dirty part touches, then the current cell as it is being edited.
 * Everything is in logical coordinates, so the client area begins at the scroll position, and
 * headers placed at that position stay fixed while cells move. This class picks the cells and
 * their rectangles, and the cell painter it owns draws their content, borders and coded text.
 * Loops run from the first index the pane shows and stop at the first cell past the dirty part,
 * because origins grow with the index.
 */
#include "report/editor/kvar_screen_painter.h"

#include "core/text/column_letters.h"
#include "report/editor/kvar_rect_ends.h"
#include "report/engine/kvar_doc.h"
#include "report/engine/kvar_sheet_selection.h"

#include <algorithm>

namespace {

// Lines straddle the grid by a pixel: cells this close to the part painted
// are painted too.
constexpr int kMargin = 2;
} // namespace

CKvarScreenPainter::CKvarScreenPainter(const CKvarDoc& doc, const CKvarPaneGeometry& pane, IKvarCanvas& canvas)
    : m_doc(doc), m_pane(pane), m_canvas(canvas), m_cells(doc, canvas, pane, ScreenDevice(pane.Sheet().Zoom()))
{
}

// The zoom is a percentage: 75 gives k = 0.75, the factor font heights are multiplied by.
KvarPaintDevice CKvarScreenPainter::ScreenDevice(int zoom)
{
    KvarPaintDevice device;
    device.u = 1;
    device.k = zoom * 0.01;
    return device;
}

// Both ends are inclusive indexes, hence the - 1: the first column and row this pane shows, then
// the last ones of the whole sheet.
KvarEdgeLimits CKvarScreenPainter::Limits() const
{
    return {m_pane.FirstColumn(), m_pane.FirstRow(), m_doc.Sheet().nColNum - 1, m_doc.Sheet().nRowNum - 1};
}

void CKvarScreenPainter::Paint(const QRect& dirty, bool currentLook)
{
    const CKvarData& sheet = m_doc.Sheet();
    DrawBeyondSheet(dirty);
    DrawHeaders(dirty);
    if (sheet.nRowNum <= 0 || sheet.nColNum <= 0)
        return;
    // With currentLook the body leaves the current cell out, since DrawCurrentCell fills its whole
    // rectangle itself.
    DrawBody(dirty, currentLook);
    if (currentLook)
        DrawCurrentCell();
}

void CKvarScreenPainter::DrawBeyondSheet(const QRect& dirty)
{
    const CKvarData& sheet = m_doc.Sheet();
    const QRect client(m_pane.ScrollPosition(), m_pane.ClientSize());
    const ColorRef window = m_canvas.System(IKvarCanvas::Window);
    if (sheet.nRowNum <= 0 || sheet.nColNum <= 0) {
        m_canvas.FillRect(client.intersected(dirty), window);
        return;
    }
    // Right of the last column and below the last row: the lines of the
    // last ones are drawn over it afterwards.
    const QPoint end = m_pane.CellOrigin(sheet.nColNum, sheet.nRowNum);
    // Filling starts one pixel past the end, so the pixel at end.x() is left to the last column's
    // line. With end.x() = 300 and a client from 0 to 500, the strip starts at 301 and is 199
    // wide.
    if (end.x() + 1 < RectEndX(client))
        m_canvas.FillRect(
            QRect(end.x() + 1, client.y(), RectEndX(client) - end.x() - 1, client.height()).intersected(dirty), window);
    if (end.y() + 1 < RectEndY(client))
        m_canvas.FillRect(
            QRect(client.x(), end.y() + 1, client.width(), RectEndY(client) - end.y() - 1).intersected(dirty), window);
}

void CKvarScreenPainter::DrawHeaders(const QRect& dirty)
{
    const CKvarData& sheet = m_doc.Sheet();
    const QPoint scroll = m_pane.ScrollPosition();
    const QSize header = m_pane.HeaderSize();
    const QSize client = m_pane.ClientSize();
    // Only the pane with place index 0 draws the corner, and it does so whether or not dirty
    // touches it.
    if (m_pane.Place().Index() == 0 && header.width() > 0 && header.height() > 0)
        DrawHeaderCell(-1, -1, QRect(scroll, header));
    if (sheet.nRowNum <= 0 || sheet.nColNum <= 0)
        return;
    if (header.height() > 0 && dirty.y() < scroll.y() + header.height()) {
        const CKvarAxis& columns = m_pane.Columns();
        // Taking off the header width turns a pane x into a position along the columns. The extra
        // kMargin also brings in a column that ends just before dirty but whose edge line reaches
        // into it.
        int c = std::max(m_pane.FirstColumn(), columns.IndexAfter(dirty.x() - kMargin - header.width(), 0));
        for (; c < sheet.nColNum; ++c) {
            const QPoint origin = m_pane.CellOrigin(c, -1);
            // The comparison is > and not >=, so a column starting exactly at the edge is still
            // drawn for the sake of its line.
            if (origin.x() > scroll.x() + client.width() || origin.x() > RectEndX(dirty))
                break;
            DrawHeaderCell(c, -1, QRect(origin.x(), scroll.y(), columns.Size(c), header.height()));
        }
    }
    if (header.width() > 0 && dirty.x() < scroll.x() + header.width()) {
        const CKvarAxis& rows = m_pane.Rows();
        int r = std::max(m_pane.FirstRow(), rows.IndexAfter(dirty.y() - kMargin - header.height(), 0));
        for (; r < sheet.nRowNum; ++r) {
            const QPoint origin = m_pane.CellOrigin(-1, r);
            if (origin.y() > scroll.y() + client.height() || origin.y() > RectEndY(dirty))
                break;
            DrawHeaderCell(-1, r, QRect(scroll.x(), origin.y(), header.width(), rows.Size(r)));
        }
    }
}

void CKvarScreenPainter::DrawHeaderCell(int column, int row, const QRect& rect)
{
    if (rect.isEmpty())
        return;
    const bool selected = KvarSheet::IsInMultiSelection(m_doc.Sheet(), column, row);
    ColorRef face = m_canvas.System(IKvarCanvas::ButtonFace);
    ColorRef text = m_canvas.System(IKvarCanvas::WindowText);
    ColorRef light = m_canvas.System(IKvarCanvas::Window);
    // All three colours are inverted together, so the raised look keeps its contrast when the
    // header belongs to the selection.
    if (selected) {
        face = m_canvas.Inverse(face);
        text = m_canvas.Inverse(text);
        light = m_canvas.Inverse(light);
    }
    const int l = rect.x();
    const int t = rect.y();
    const int w = rect.width();
    const int h = rect.height();
    m_canvas.FillRect(QRect(l, t, 2, h), light);
    m_canvas.FillRect(QRect(l, t, w, 2), light);
    const QRect box(l + 2, t + 2, w - 3, h - 3);
    if (!box.isEmpty()) {
        m_canvas.FillRect(box, face);
        QString label;
        if (row >= 0 && column < 0)
            label = QString::number(row + 1);
        else if (column >= 0 && row < 0)
            label = ColumnIndexToLetters(column);
        if (!label.isEmpty()) {
            LogFont font = KvarRichText::StartFont(1);
            // The header height already contains the zoom, so the factor here is 1. At 100 % it is
            // 20 and the font 16; at 25 % it is 5 and the font 1. Row headers use the same height.
            font.lfHeight = KvarRichText::ZoomedHeight(m_pane.Sheet().ColumnHeaderHeight() - 4, 1);
            font.lfWeight = 600;
            m_canvas.DrawCentredText(box, box.x() + box.width() / 2, RectEndY(box) - 3, label, font, text);
        }
    }
    // Drawn last, so these lines cover the ends of the light edges in the corners.
    m_canvas.FillRect(QRect(l, t + h - 1, w, 1), text);
    m_canvas.FillRect(QRect(l + w - 1, t, 1, h), text);
}

void CKvarScreenPainter::DrawBody(const QRect& dirty, bool skipCurrent)
{
    const CKvarData& sheet = m_doc.Sheet();
    const QRect area = m_pane.VisibleCellArea();
    // The visible area is widened by one pixel at the right and bottom to let in the lines that
    // close it. Since paint already holds the margin, the index searches below do not subtract it
    // again.
    const QRect paint = dirty.adjusted(-kMargin, -kMargin, kMargin, kMargin).intersected(area.adjusted(0, 0, 1, 1));
    if (paint.isEmpty())
        return;
    const CKvarAxis& columns = m_pane.Columns();
    const CKvarAxis& rows = m_pane.Rows();
    const QSize header = m_pane.HeaderSize();
    const int firstColumn = std::max(m_pane.FirstColumn(), columns.IndexAfter(paint.x() - header.width(), 0));
    const int firstRow = std::max(m_pane.FirstRow(), rows.IndexAfter(paint.y() - header.height(), 0));
    const KvarEdgeLimits limits = Limits();
    const KvarPair current = sheet.ptCurCell;
    for (int r = firstRow; r < sheet.nRowNum; ++r) {
        const int top = m_pane.CellOrigin(0, r).y();
        if (top > RectEndY(paint))
            break;
        for (int c = firstColumn; c < sheet.nColNum; ++c) {
            const QPoint origin(m_pane.CellOrigin(c, 0).x(), top);
            if (origin.x() > RectEndX(paint))
                break;
            if (skipCurrent && c == current.first && r == current.second)
                continue;
            const QRect rect(origin, QSize(columns.Size(c), rows.Size(r)));
            CKvarCellFormat format;
            m_doc.GetCellFormat(c, r, &format);
            // Content and borders must get the same drawn format, and the borders come second so
            // that they stay on top.
            format = CKvarCellPainter::DrawnFormat(sheet, c, r, format);
            m_cells.DrawCellContent(c, r, rect, format, m_doc.GetCellStateText(c, r, true, true));
            m_cells.DrawCellBorders(c, r, rect, limits, format);
        }
    }
}

void CKvarScreenPainter::DrawCurrentCell()
{
    const CKvarData& sheet = m_doc.Sheet();
    const int column = sheet.ptCurCell.first;
    const int row = sheet.ptCurCell.second;
    // A current cell scrolled off before the first shown column or row, or lying outside the
    // sheet, is not drawn.
    if (column < m_pane.FirstColumn() || row < m_pane.FirstRow() || column >= sheet.nColNum || row >= sheet.nRowNum)
        return;
    const QRect rect = m_pane.CellRect(column, row);
    CKvarCellFormat format;
    m_doc.GetCellFormat(column, row, &format);
    format = CKvarCellPainter::DrawnFormat(sheet, column, row, format);
    const bool selected = m_cells.IsSelected(column, row);
    const ColorRef background = m_cells.Shown(ColorRef(format.background), selected);
    const QString text = m_doc.GetCellPartText(column, row, m_doc.EditState());
    // The whole cell in its background (no frame of an earlier look stays).
    m_canvas.FillRect(rect, background);
    // An empty edited part of a later edit state (a sub-table's value, a
    // formula) leaves the mother text in sight, as the cell shows it when
    // it is not the current one.
    const bool motherUnder = text.isEmpty() && m_doc.EditState() > 0;
    if (motherUnder)
        m_cells.DrawCellContent(column, row, rect, format, m_doc.GetCellStateText(column, row, true, true));
    m_cells.DrawCellBorders(column, row, rect, Limits(), format);
    const ColorRef highlight = m_canvas.System(IKvarCanvas::Highlight);
    const QRect frame = rect.adjusted(2, 2, -2, -2);
    if (frame.width() > 0 && frame.height() > 0) {
        m_canvas.FillRect(QRect(frame.x(), frame.y(), frame.width(), 1), highlight);
        m_canvas.FillRect(QRect(frame.x(), RectEndY(frame) - 1, frame.width(), 1), highlight);
        m_canvas.FillRect(QRect(frame.x(), frame.y(), 1, frame.height()), highlight);
        m_canvas.FillRect(QRect(RectEndX(frame) - 1, frame.y(), 1, frame.height()), highlight);
    }
    QRect box = rect.adjusted(3, 3, -3, -3);
    if (!motherUnder && box.width() > 0 && box.height() > 0) {
        KvarTextWalk walk = m_cells.BaseWalk();
        // The stored scroll may be greater than the length of the present text: a scroll of 12 in
        // a text of 5 visible positions becomes 5.
        walk.from = std::clamp(sheet.nTextScroll, 0, KvarRichText::VisibleLength(text));
        if (sheet.nSelMode == 1) {
            walk.selFrom = sheet.nTextSelStart;
            walk.selTo = sheet.nTextSelEnd;
        }
        QPoint start(box.x(), RectEndY(box));
        // A centred (right-aligned) title that begins here stands where its
        // span shows it, whole, its caret with it.
        QPoint at;
        int spanWidth = 0;
        // The place is relative to the cell's corner and replaces the text scroll. With rect.x() =
        // 100, a start at 150 and a span of 240, the box is 187 wide and ends at 337, three pixels
        // inside the span, before it is clipped to the visible cells.
        if (CKvarCellPainter::CurrentTextPlace(m_doc, m_pane, m_canvas, walk.k, text, &at, &spanWidth)) {
            walk.from = 0;
            start = rect.topLeft() + at;
            box = QRect(start.x(), box.y(), rect.x() + spanWidth - 3 - start.x(), box.height())
                      .intersected(m_pane.VisibleCellArea());
        }
        // Only the characters that fit whole: a text wider than the cell
        // (a spanned title) ends at its last whole character, never with a
        // glyph cut at the cell's edge.
        KvarTextWalk fit = walk;
        // This first walk only measures: the box width is the x to find, and the position reached
        // becomes the end of the walk that draws. No colour matters to it, so 0 is passed.
        fit.hitX = box.width();
        walk.to = KvarRichText::Walk(m_canvas, text, fit, 0).reached;
        m_cells.DrawRichText(text, &start, box, background, walk, selected);
    }
    // The fill above may have covered lines shared with the neighbouring cells, so these are drawn
    // again at the end.
    m_cells.RedrawBordersAround(column, row, Limits());
}

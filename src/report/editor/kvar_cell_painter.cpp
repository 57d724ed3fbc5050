/*
 * Paints the cells of a report sheet through a canvas, their places coming from a placer. Formats
 * should have passed through DrawnFormat first, since the span loops trust its bounds.
 * DrawCellContent fills the background and lays the text out with Place and DrawLayout, or hands
 * over to DrawSpanContent, where each cell of a span lays out the whole span's text and shows only
 * the part that falls in it. Borders belong after the content, whose background would cover them.
 * Edges are numbered left, top, right, bottom from 0.
 */
#include "report/editor/kvar_cell_painter.h"

#include "report/editor/kvar_rect_ends.h"
#include "report/engine/kvar_doc.h"
#include "report/engine/kvar_sheet_selection.h"

#include <algorithm>

namespace {

bool SpanHolds(int first, int last, int index, int count)
{
    return first >= 0 && first <= index && index <= last && last < count;
}
} // namespace

// The document, canvas and placer are held by reference and must outlive the painter; the device
// is copied.
CKvarCellPainter::CKvarCellPainter(const CKvarDoc& doc, IKvarCanvas& canvas, const IKvarCellPlacer& placer,
                                   const KvarPaintDevice& device)
    : m_doc(doc), m_canvas(canvas), m_placer(placer), m_device(device),
      m_windowText(canvas.System(IKvarCanvas::WindowText))
{
}

// Horizontal codes 4 to 7 are the plain codes 0 to 3 with a span, so the remainder keeps the
// alignment: a broken span with code 6 is drawn as code 2. A broken vertical span has no such base
// and becomes centred.
CKvarCellFormat CKvarCellPainter::DrawnFormat(const CKvarData& sheet, int column, int row, CKvarCellFormat f)
{
    if (IsHorizontalSpan(f) && !SpanHolds(f.spanStart.first, f.spanEnd.first, column, sheet.nColNum))
        f.align.first %= 4;
    // A code of 8 or more with a sound span passes the test above, so the range is checked
    // separately.
    if (f.align.first < 0 || f.align.first > 7)
        f.align.first = 0;
    if (IsVerticalSpan(f) && !SpanHolds(f.spanStart.second, f.spanEnd.second, row, sheet.nRowNum))
        f.align.second = 0;
    return f;
}

// Repeats, without drawing, the arithmetic of DrawSpanContent and Place for u = 1, so the three
// must change together. With a span of 200 and a text of 60, inner is 190 and x is 135
// right-aligned or 70 centred; a row of 30 and a text 14 high put the bottom at 22 when centred.
// On false, at and spanWidth stay untouched.
bool CKvarCellPainter::CurrentTextPlace(const CKvarDoc& doc, const IKvarCellPlacer& placer, ITextMeasurer& measurer,
                                        double k, const QString& text, QPoint* at, int* spanWidth)
{
    const CKvarData& sheet = doc.Sheet();
    const int column = sheet.ptCurCell.first;
    const int row = sheet.ptCurCell.second;
    if (column < 0 || row < 0 || column >= sheet.nColNum || row >= sheet.nRowNum)
        return false;
    CKvarCellFormat f;
    doc.GetCellFormat(column, row, &f);
    f = DrawnFormat(sheet, column, row, f);
    const int base = f.align.first % 4;
    if (!IsHorizontalSpan(f) || IsVerticalSpan(f) || f.spanStart.first != column || (base != 1 && base != 2))
        return false;
    int width = 0;
    for (int c = f.spanStart.first; c <= f.spanEnd.first; ++c)
        width += placer.ColumnWidth(c);
    KvarTextWalk walk;
    walk.k = k;
    const KvarTextLayout layout = KvarRichText::Walk(measurer, text, walk, 0);
    // The span's text box as DrawSpanContent gives it to Place: 5 pixels in
    // from either side, 3 from the top and the bottom.
    const int inner = width - 10;
    // A text as wide as the box gets no shift in Place and starts at the box's left side, so there
    // is no special place to report.
    if (layout.width >= inner)
        return false;
    const int height = placer.RowHeight(row) - 6;
    int bottom = 3 + height;
    const int v = f.align.second;
    if ((v == 0 || v == 4) && layout.height < height)
        bottom -= (height - layout.height) / 2;
    else if (v == 2 && layout.height < height)
        bottom = 3 + layout.height;
    *at = QPoint(5 + (base == 1 ? inner - layout.width : (inner - layout.width) / 2), bottom);
    if (spanWidth)
        *spanWidth = width;
    return true;
}

bool CKvarCellPainter::IsSelected(int column, int row) const
{
    return !m_device.printing && KvarSheet::IsInMultiSelection(m_doc.Sheet(), column, row);
}

ColorRef CKvarCellPainter::Shown(ColorRef colour, bool selected)
{
    return selected ? m_canvas.Inverse(colour) : colour;
}

KvarTextWalk CKvarCellPainter::BaseWalk() const
{
    KvarTextWalk walk;
    walk.k = m_device.k;
    walk.printing = m_device.printing;
    walk.pageNo = m_device.pageNo;
    walk.pageCount = m_device.pageCount;
    return walk;
}

// A thick edge reaches into the cell, so the background gives up its first pixel there; setLeft
// and setTop leave the far sides where they are.
QRect CKvarCellPainter::InsetForThickEdges(QRect rect, const CKvarCellFormat& format) const
{
    if (format.edgeStyle[0] == 2)
        rect.setLeft(rect.left() + 1);
    if (format.edgeStyle[1] == 2)
        rect.setTop(rect.top() + 1);
    return rect;
}

KvarTextLayout CKvarCellPainter::DrawRichText(const QString& text, const QPoint* start, const QRect& clip,
                                              ColorRef background, const KvarTextWalk& walk, bool cellSelected)
{
    KvarTextLayout layout = KvarRichText::Walk(m_canvas, text, walk, m_windowText);
    if (start)
        DrawLayout(layout, *start, clip, background, walk, cellSelected);
    return layout;
}

void CKvarCellPainter::DrawPlaced(const Placed& placed, const QRect& clip, ColorRef background, bool cellSelected)
{
    DrawLayout(placed.layout, placed.start, clip, background, placed.walk, cellSelected);
}

// The start is the text's bottom-left corner. The background comes in already inverted for a
// selected cell, while the run colours are inverted here. Runs are painted left to right, with x
// marking how far the line is filled.
void CKvarCellPainter::DrawLayout(const KvarTextLayout& layout, QPoint start, const QRect& clip, ColorRef background,
                                  const KvarTextWalk& walk, bool cellSelected)
{
    const int u = m_device.u;
    QRect area = clip;
    if (start.x() > clip.x()) {
        // A unit more round the text's box, never beyond what the device
        // may draw on (the visible cells, the page's print area).
        area = area.adjusted(-u, -u, 2 * u, u).intersected(m_placer.DrawArea());
        m_canvas.FillRect(QRect(area.x(), area.y(), start.x() - area.x(), area.height()), background);
    }
    int x = start.x();
    const int y = start.y();
    for (const KvarTextRun& run : layout.runs) {
        // The position in the run does not include the spacing, which is added here: with 3 marks
        // before it and a spacing of 10, a run moves 30 to the right.
        const int runX = start.x() + run.x + walk.spacing * run.marksBefore;
        if (runX > x) // the spacing before it
            m_canvas.FillRect(QRect(x, y - layout.height, runX - x, layout.height).intersected(area), background);
        ColorRef fore = cellSelected ? m_canvas.Inverse(run.colour) : run.colour;
        ColorRef back = background;
        // Inside a selected cell the selected text is inverted a second time, so that it stands
        // apart from the rest of the cell.
        if (run.inTextSelection) {
            fore = m_canvas.Inverse(fore);
            back = m_canvas.Inverse(back);
        }
        // On paper as on the screen: a span's cell shows only its own share
        // of the span's text.
        const QRect runClip = QRect(runX, area.y(), run.width, area.height()).intersected(area);
        m_canvas.DrawRun(QPoint(runX, y), run.text, run.width, run.font, fore, back, runClip);
        x = runX + run.width;
    }
    // After the text, up to the area's right edge; a text ending left of
    // the area (a span's later cell) fills only the area.
    const int end = std::max(start.x() + layout.width, area.x());
    if (end < RectEndX(area))
        m_canvas.FillRect(QRect(end, area.y(), RectEndX(area) - end, area.height()), background);
}

// A text wider than the box starts at its left side whatever the alignment, and one taller than
// the box stands on its bottom, the top being left to the clip. The text is copied because
// spreading it writes codes into it.
CKvarCellPainter::Placed CKvarCellPainter::Place(const QString& text, const QRect& box, int horizontal, int vertical)
{
    Placed p;
    p.text = text;
    p.walk = BaseWalk();
    int marks = 0;
    if (horizontal == 3)
        marks = KvarRichText::InsertSpacingCodes(p.text);
    p.layout = KvarRichText::Walk(m_canvas, p.text, p.walk, m_windowText);
    const int w = p.layout.width;
    const int h = p.layout.height;
    const int wt = box.width();
    const int ht = box.height();
    int x = box.x();
    int y = RectEndY(box);
    if (vertical == 0 && h < ht)
        y -= (ht - h) / 2;
    else if (vertical == 2 && h < ht)
        y = box.y() + h;
    if (w < wt) {
        if (horizontal == 1) {
            x += wt - w;
        } else if (horizontal == 2) {
            x += (wt - w) / 2;
        } else if (horizontal == 3) {
            // The free width is split over the marks and both ends: a box of 100, a text of 40 and
            // 4 marks give 60 / 6 = 10, so the text starts 10 in and, its width grown to 80, ends
            // 10 before the right side.
            const int g = (wt - w) / (marks + 2);
            x += g;
            p.walk.spacing = g;
            // The runs stay where the walk put them; the width takes the
            // spacing of every mark, as a walk with it would give.
            p.layout.width += g * p.layout.marks;
        }
    }
    p.start = QPoint(x, y);
    return p;
}

void CKvarCellPainter::DrawCellContent(int column, int row, QRect rect, const CKvarCellFormat& format,
                                       const QString& text)
{
    const CKvarData& sheet = m_doc.Sheet();
    if (column < 0 || row < 0 || column >= sheet.nColNum || row >= sheet.nRowNum)
        return;
    if (IsHorizontalSpan(format) || IsVerticalSpan(format)) {
        DrawSpanContent(column, row, rect, format);
        return;
    }
    const bool selected = IsSelected(column, row);
    const ColorRef background = Shown(ColorRef(format.background), selected);
    rect = InsetForThickEdges(rect, format);
    // Comes before the test for an empty text, so a cell without text is cleared too. Above and
    // below the runs this fill alone gives the background, as each run fills only its line box.
    m_canvas.FillRect(rect, background);
    if (text.isEmpty())
        return;
    const int u = m_device.u;
    const QRect box = rect.adjusted(5 * u, u + 2, -5 * u, -(u + 2));
    const int vertical = format.align.second == 2 ? 2 : format.align.second == 0 ? 0 : 1;
    const Placed placed = Place(text, box, format.align.first, vertical);
    DrawPlaced(placed, box, background, selected);
}

// With a span in one direction only, the other direction shrinks to the cell's own column or row,
// so one set of loops serves all three kinds.
void CKvarCellPainter::DrawSpanContent(int column, int row, QRect rect, const CKvarCellFormat& format)
{
    const bool horizontal = IsHorizontalSpan(format);
    const bool vertical = IsVerticalSpan(format);
    const int firstColumn = horizontal ? format.spanStart.first : column;
    const int lastColumn = horizontal ? format.spanEnd.first : column;
    const int firstRow = vertical ? format.spanStart.second : row;
    const int lastRow = vertical ? format.spanEnd.second : row;
    if (horizontal && column == firstColumn && format.edgeStyle[0] == 2)
        rect.setLeft(rect.left() + 1);
    if (vertical && row == firstRow && format.edgeStyle[1] == 2)
        rect.setTop(rect.top() + 1);

    int width = 0;
    for (int c = firstColumn; c <= lastColumn; ++c)
        width += m_placer.ColumnWidth(c);
    int height = 0;
    for (int r = firstRow; r <= lastRow; ++r)
        height += m_placer.RowHeight(r);
    QRect span(m_placer.CellOrigin(firstColumn, firstRow), QSize(width, height));
    // Taken before the inset below, so that the background also covers the span's margins; the
    // inset span is the text box alone.
    const QRect clip = m_placer.DrawArea().intersected(rect).intersected(span);
    const int u = m_device.u;
    span.adjust(5 * u, u + 2, -5 * u, -(u + 2));

    const bool selected = IsSelected(column, row);
    const ColorRef background = Shown(ColorRef(format.background), selected);
    m_canvas.FillRect(clip, background);
    if (clip.isEmpty())
        return;
    const int base = format.align.first % 4;

    // Spans across columns show a single line when they hold one or two rows. From three rows on,
    // and in spans down a single column, the first cell of each row gives a line of its own.
    if (horizontal && lastRow - firstRow < 2) {
        // One line: the text of the span's first column in this row (a
        // combined span: its first cell).
        const int textRow = vertical ? firstRow : row;
        const QString text = m_doc.GetCellStateText(firstColumn, textRow, true, true);
        const int v = format.align.second;
        const int rule = (v == 0 || v == 4) ? 0 : v == 2 ? 2 : 1;
        const Placed placed = Place(text, span, base, rule);
        DrawPlaced(placed, clip, background, selected);
        return;
    }

    // One line per row of the span, spread evenly over its height.
    struct Line
    {
        QString text;
        int height = 0;
        bool shown = false;
    };
    QList<Line> lines;
    int total = 0;
    int shown = 0;
    for (int r = firstRow; r <= lastRow; ++r) {
        Line line;
        line.text = m_doc.GetCellStateText(firstColumn, r, true, true);
        const KvarTextLayout m = KvarRichText::Walk(m_canvas, line.text, BaseWalk(), m_windowText);
        // A line without width takes no height and no gap, but stays in the list so that index 0
        // remains the span's first row.
        line.shown = m.width > 0;
        line.height = m.height;
        if (line.shown) {
            total += line.height;
            ++shown;
        }
        lines.append(line);
    }
    if (shown == 0)
        return;
    // Half a gap goes before a line and half after it: a height of 100 with three lines of 20
    // gives a gap of 13, halves of 6 and lines starting 6, 38 and 70 below the box's top.
    const int gap = (span.height() - total) / shown;
    const bool fits = total <= span.height();
    int y = span.y();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Line& line = lines.at(i);
        if (!line.shown)
            continue;
        if (fits)
            y += gap / 2;
        const int top = y;
        y += line.height;
        QRect box(span.x(), y - line.height, span.width(), line.height);
        const Placed placed = Place(line.text, box, base, 1);
        // The clip runs down to the cell's bottom, not the line's, so the fill beside an upper
        // line also covers the space of later ones; the lines must therefore be drawn from top to
        // bottom. QRect takes its second corner as inclusive, hence the - 1.
        QRect lineClip(QPoint(span.x() - 3, top - (i == 0 ? 3 : 0)), QPoint(RectEndX(span) + 2, RectEndY(clip) - 1));
        lineClip = lineClip.intersected(clip);
        if (!lineClip.isEmpty())
            DrawPlaced(placed, lineClip, background, selected);
        if (i + 1 < lines.size())
            y += gap / 2;
    }
}

void CKvarCellPainter::DrawCellBorders(int column, int row, const QRect& rect, const KvarEdgeLimits& limits,
                                       const CKvarCellFormat& format)
{
    const int left = rect.x();
    const int top = rect.y();
    const int right = RectEndX(rect);
    const int bottom = RectEndY(rect);
    const bool lastColumn = column == limits.lastColumn;
    const bool lastRow = row == limits.lastRow;
    const ColorRef window = m_canvas.System(IKvarCanvas::Window);
    // Clears a strip beyond the last edge before the lines are drawn; done later it would wipe the
    // edge itself.
    if (lastColumn)
        m_canvas.FillRect(QRect(right, top, 3, rect.height()), window);
    if (lastRow)
        m_canvas.FillRect(QRect(left, bottom, rect.width() + 3, 3), window);
    const bool selected = IsSelected(column, row);
    const bool cutLeft = limits.cutLeft && column == limits.firstColumn;
    const bool cutTop = limits.cutTop && row == limits.firstRow;
    // An edge inside a span is left out, as the span's text runs across it.
    if (!IsHorizontalSpan(format) || column == format.spanStart.first || cutLeft)
        DrawBorderLine(column, row, {left, top}, {left, bottom}, limits, format.edgeStyle[0], format.edgeColor[0], 0,
                       selected);
    if (!IsVerticalSpan(format) || row == format.spanStart.second || cutTop)
        DrawBorderLine(column, row, {left, top}, {right, top}, limits, format.edgeStyle[1], format.edgeColor[1], 1,
                       selected);
    if (lastColumn)
        DrawBorderLine(column, row, {right, top}, {right, bottom}, limits, format.edgeStyle[2], format.edgeColor[2], 2,
                       selected);
    if (lastRow)
        DrawBorderLine(column, row, {left, bottom}, {right, bottom}, limits, format.edgeStyle[3], format.edgeColor[3],
                       3, selected);
}

// Style 1 is a line of one unit, 2 of three units and 3 is dotted; other values draw nothing. With
// u = 1 a thick line from (10, 10) to (10, 30) covers x 9 to 11 and y 9 to 31, so corners close
// without gaps.
void CKvarCellPainter::DrawBorderLine(int column, int row, QPoint from, QPoint to, const KvarEdgeLimits& limits,
                                      int style, ColorRef colour, int side, bool selected)
{
    if (style <= 0 || style > 3)
        return;
    const int u = m_device.u;
    const ColorRef shown = Shown(colour & 0xFFFFFF, selected);
    if (style == 3) {
        m_canvas.DrawDottedLine(from, to, u, shown);
        return;
    }
    int w = style == 2 ? 3 * u : u;
    if (!m_device.printing && ((side == 0 && column == limits.firstColumn) || (side == 1 && row == limits.firstRow)))
        w = u;
    // Centred on the grid line, the ends reaching the crossing lines.
    const QRect line(QPoint(std::min(from.x(), to.x()) - w / 2, std::min(from.y(), to.y()) - w / 2),
                     QPoint(std::max(from.x(), to.x()) - w / 2 + w - 1, std::max(from.y(), to.y()) - w / 2 + w - 1));
    m_canvas.FillRect(line, shown);
}

void CKvarCellPainter::RedrawBordersAround(int column, int row, const KvarEdgeLimits& limits)
{
    const CKvarData& sheet = m_doc.Sheet();
    CKvarCellFormat format;
    m_doc.GetCellFormat(column, row, &format);
    format = DrawnFormat(sheet, column, row, format);
    int first = column;
    int top = row;
    int last = column;
    int bottom = row;
    if (IsHorizontalSpan(format)) {
        first = format.spanStart.first;
        last = format.spanEnd.first;
    }
    if (IsVerticalSpan(format)) {
        top = format.spanStart.second;
        bottom = format.spanEnd.second;
    }
    // One column and one row more, because the right and bottom edges are drawn by the neighbours
    // there as their left and top; the sheet's last column and row have no such neighbour.
    last = std::min(last + 1, sheet.nColNum - 1);
    bottom = std::min(bottom + 1, sheet.nRowNum - 1);
    for (int r = std::max(top, limits.firstRow); r <= bottom; ++r) {
        for (int c = std::max(first, limits.firstColumn); c <= last; ++c) {
            // Only the rim of the block has lines to restore: a span of 3 x 3 cells away from the
            // sheet's end gives a block of 4 x 4, whose inner 2 x 2 cells lie inside the span.
            if (r != top && r != bottom && c != first && c != last)
                continue;
            CKvarCellFormat f;
            m_doc.GetCellFormat(c, r, &f);
            f = DrawnFormat(sheet, c, r, f);
            DrawCellBorders(c, r,
                            QRect(m_placer.CellOrigin(c, r), QSize(m_placer.ColumnWidth(c), m_placer.RowHeight(r))),
                            limits, f);
        }
    }
}

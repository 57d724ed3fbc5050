/*
 * Divides a report into printed pages and draws them on a canvas in device pixels. The constructor
 * fixes zoom, line sizes, page spans and the printable area once; the other methods read that
 * state. PaintPage asks Blocks for the page's rectangles of cells, and Blocks uses PageAt and
 * PageRange to find which body cells the page shows between the fixed rows and columns.
 * BlockPlacer then turns sheet cells into pixel positions for the cell painter. Cell ranges here
 * are half-open: the end column or row is not part of them.
 */
#include "report/editor/kvar_print_layout.h"

#include "core/print/list_page_model.h"
#include "report/engine/kvar_doc.h"
#include "report/engine/kvar_sheet_pages.h"

#include <algorithm>
#include <cmath>

namespace {

// Drops the trailing spans that hold no body cell.
void DropEmptyTail(QList<KvarPair>& spans)
{
    // A span such as {12, 12} is empty. Just the tail is trimmed, so an empty span between filled
    // ones keeps its page; if nothing is left, PageCount becomes 0.
    while (!spans.isEmpty() && spans.last().second <= spans.last().first)
        spans.removeLast();
}

// Where a block's cells lie: its first cell at the origin, the others by
// the running sums.
class BlockPlacer : public IKvarCellPlacer
{
public:
    // Keeps references to both arguments, so the layout and the block must outlive the placer.
    BlockPlacer(const CKvarPrintLayout& layout, const KvarPrintBlock& block) : m_layout(layout), m_block(block) {}
    QPoint CellOrigin(int column, int row) const override
    {
        const CKvarAxis& c = m_layout.Columns();
        const CKvarAxis& r = m_layout.Rows();
        // With column starts at 0, 50 and 120 and a block that begins at column 1, column 2 lies
        // 120 - 50 = 70 pixels right of the block's origin.
        return m_block.origin
               + QPoint(c.Start(column) - c.Start(m_block.firstColumn), r.Start(row) - r.Start(m_block.firstRow));
    }
    int ColumnWidth(int column) const override { return m_layout.Columns().Size(column); }
    int RowHeight(int row) const override { return m_layout.Rows().Size(row); }
    QRect DrawArea() const override { return m_layout.PrintArea(); }

private:
    const CKvarPrintLayout& m_layout;
    const KvarPrintBlock& m_block;
};

} // namespace

// A stored 5 becomes 10 and a stored 1000 becomes 400.
int CKvarPrintLayout::PrintZoom(int stored)
{
    return std::clamp(stored, kMinZoom, kMaxZoom);
}

// Swaps the sides of a landscape sheet: 2970 x 2100 is requested as 2100 x 2970.
KvarPair CKvarPrintLayout::RequestedPaper(const CKvarData& sheet)
{
    const KvarPair paper = sheet.sizePaper;
    return sheet.IsLandscape() ? KvarPair{paper.second, paper.first} : paper;
}

QString CKvarPrintLayout::MarginWarning(const KvarRect& m, KvarPair minimum)
{
    // The order left, top, right, bottom has to match the order in which the warning names the
    // sides.
    const int margins[4] = {m.left, m.top, m.right, m.bottom};
    return ListPage::MarginWarning(margins, minimum.first, minimum.second);
}

// Line sizes and page spans must use the same clamped m_zoom, or the pages would be divided for
// other sizes than those drawn. The document is kept by reference and must outlive the layout.
CKvarPrintLayout::CKvarPrintLayout(const CKvarDoc& doc, double scaleX, double scaleY, KvarPair minimum)
    : m_doc(doc), m_scaleX(scaleX), m_scaleY(scaleY), m_zoom(PrintZoom(doc.Sheet().nLpFact))
{
    const CKvarData& d = doc.Sheet();
    m_columns.Update(d.arColWidth, d.nColNum, m_zoom, scaleX);
    m_rows.Update(d.arRowHeight, d.nRowNum, m_zoom, scaleY);
    m_hasBody = KvarSheet::GetBodyRange(doc.Sheet(), &m_body);
    KvarSheet::GetPageSpans(doc.Sheet(), doc.PrintStrips(), m_zoom, &m_columnSpans, &m_rowSpans);
    DropEmptyTail(m_columnSpans);
    DropEmptyTail(m_rowSpans);

    const KvarRect& m = d.rectBound;
    // Widened before the subtraction, so extreme margins cannot overflow an int.
    const qint64 width = qint64(d.sizePaper.first) - m.left - m.right;
    const qint64 height = qint64(d.sizePaper.second) - m.top - m.bottom;
    // If the margins leave no room, m_area stays an empty rectangle and Blocks returns nothing.
    if (width > 0 && height > 0) {
        // Paper 2100 wide with margins of 100 and a scale of 2.5 gives 1900 * 2.5 = 4750 pixels.
        m_area = QRect(0, 0, int(std::trunc(width * scaleX)), int(std::trunc(height * scaleY)));
        // The device's origin lies at the minimum margins, so they are taken off: a left margin of
        // 100 with a minimum of 50 starts at 125 pixels at scale 2.5. A margin below the minimum
        // gives a negative start.
        m_area.translate(int(std::trunc((m.left - minimum.first) * scaleX)),
                         int(std::trunc((m.top - minimum.second) * scaleY)));
    }
}

// Does not check the page against PageCount; Blocks does that first. With 3 page columns and 2
// page rows, page 4 is (0, 1) when counting along the rows and (1, 1) when counting down the
// columns.
KvarPair CKvarPrintLayout::PageAt(int page) const
{
    const int k = page - 1;
    // At least 1, so a layout without pages does not divide by zero.
    const int p = qMax(1, PageColumns());
    const int q = qMax(1, PageRows());
    if (m_doc.Sheet().bIsRowFirst & 1)
        return {k % p, k / p};
    return {k / q, k % q};
}

KvarRect CKvarPrintLayout::PageRange(int pageColumn, int pageRow) const
{
    // Outside the layout an empty range is returned, which also guards the at() calls below.
    if (pageColumn < 0 || pageRow < 0 || pageColumn >= PageColumns() || pageRow >= PageRows())
        return {};
    const KvarPair c = m_columnSpans.at(pageColumn);
    const KvarPair r = m_rowSpans.at(pageRow);
    return {c.first, r.first, c.second, r.second};
}

// Cuts a page into up to nine blocks, three column bands by three row bands, and places them from
// the top left of m_area. With print strips the middle band is one body row or column at a time,
// and the fixed bands are repeated around each.
QList<KvarPrintBlock> CKvarPrintLayout::Blocks(int page) const
{
    QList<KvarPrintBlock> blocks;
    if (m_area.isEmpty() || !m_hasBody || page < 1 || page > PageCount())
        return blocks;
    const CKvarData& d = m_doc.Sheet();
    const KvarPair at = PageAt(page);
    const KvarRect range = PageRange(at.first, at.second);
    // Bands: the fixed columns (rows) before the body, the page's body
    // columns (rows), the fixed ones after it.
    const KvarPair colBands[3] = {{0, m_body.left}, {range.left, range.right}, {m_body.right, d.nColNum}};
    const KvarPair rowBands[3] = {{0, m_body.top}, {range.top, range.bottom}, {m_body.bottom, d.nRowNum}};
    const auto empty = [](KvarPair band) { return band.second <= band.first; };
    // The last filled band has no neighbour after it to draw the shared edge, so it draws its own
    // right or bottom edge.
    const auto marks = [&](const KvarPair* bands, int i) { return i == 2 || (i == 1 && empty(bands[2])); };
    // Whether band i starts with the column (row) that follows, in the
    // sheet, the last one printed before it.
    const auto follows = [&](const KvarPair* bands, int i) {
        // Empty bands are skipped. With fixed columns 0 to 2 (end excluded), a page of columns 2
        // to 10 follows them, while one of 10 to 20 does not and is cut. The first band has
        // nothing before it and counts as cut.
        for (int k = i - 1; k >= 0; --k)
            if (!empty(bands[k]))
                return bands[k].second == bands[i].first;
        return false;
    };
    const auto add = [&](const KvarPair* columnBands, int c, const KvarPair* rowBands, int r, QPoint origin) {
        const KvarPair columns = columnBands[c];
        const KvarPair rows = rowBands[r];
        if (empty(columns) || empty(rows))
            return;
        blocks.append({columns.first, rows.first, columns.second, rows.second, origin, marks(columnBands, c),
                       marks(rowBands, r), !follows(columnBands, c), !follows(rowBands, r)});
    };
    const auto widthOf = [&](KvarPair band) { return Width(band.first, band.second); };
    const auto heightOf = [&](KvarPair band) { return Height(band.first, band.second); };
    // Each band starts where the widths before it end: area left 10 and band widths 40 and 300
    // give 10, 50 and 350.
    const int x[3] = {m_area.left(), m_area.left() + widthOf(colBands[0]),
                      m_area.left() + widthOf(colBands[0]) + widthOf(colBands[1])};
    const int y[3] = {m_area.top(), m_area.top() + heightOf(rowBands[0]),
                      m_area.top() + heightOf(rowBands[0]) + heightOf(rowBands[1])};

    if (m_doc.PrintStrips().rows) {
        for (int c = 0; c < 3; ++c) {
            // Restarts for each column band, so the strips of all three line up.
            int offset = 0;
            for (int j = range.top; j < range.bottom; ++j) {
                // Marks and cuts are judged within the strip, so its body row draws a bottom edge
                // whenever no fixed rows come after it.
                const KvarPair strip[3] = {rowBands[0], {j, j + 1}, rowBands[2]};
                const int y0 = m_area.top() + offset;
                const int ys[3] = {y0, y0 + heightOf(strip[0]), y0 + heightOf(strip[0]) + heightOf(strip[1])};
                for (int r = 0; r < 3; ++r)
                    add(colBands, c, strip, r, QPoint(x[c], ys[r]));
                // Fixed rows of 20 and 5 around body rows of 15 put the strips at offsets 0, 40,
                // 80.
                offset += heightOf(strip[0]) + heightOf(strip[1]) + heightOf(strip[2]);
            }
        }
    } else if (m_doc.PrintStrips().columns) {
        for (int r = 0; r < 3; ++r) {
            int offset = 0;
            for (int j = range.left; j < range.right; ++j) {
                const KvarPair strip[3] = {colBands[0], {j, j + 1}, colBands[2]};
                const int x0 = m_area.left() + offset;
                const int xs[3] = {x0, x0 + widthOf(strip[0]), x0 + widthOf(strip[0]) + widthOf(strip[1])};
                for (int c = 0; c < 3; ++c)
                    add(strip, c, rowBands, r, QPoint(xs[c], y[r]));
                offset += widthOf(strip[0]) + widthOf(strip[1]) + widthOf(strip[2]);
            }
        }
    } else {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                add(colBands, c, rowBands, r, QPoint(x[c], y[r]));
    }
    return blocks;
}

KvarPaintDevice CKvarPrintLayout::Device(int page) const
{
    KvarPaintDevice device;
    // Printer pixels per quarter millimetre.
    device.u = qMax(1, int(m_scaleX * 2.5));
    // The fallback keeps the division below from running on a zero or negative scale.
    const double screen = m_doc.ScreenScaleY() > 0 ? m_doc.ScreenScaleY() : CKvarDoc::kScreenScale;
    // The factor from screen to printed size: a device scale of 24, a screen scale of 4 and zoom
    // 50 give 24 / 4 * 0.5 = 3.
    device.k = m_scaleY / screen * m_zoom * 0.01;
    device.printing = true;
    device.pageNo = page;
    device.pageCount = PageCount();
    return device;
}

void CKvarPrintLayout::PaintPage(int page, IKvarCanvas& canvas) const
{
    // Every cell's background and text first, then every cell's lines: no
    // background covers a line, and what lies beneath a cell is paper.
    for (const bool lines : {false, true}) {
        for (const KvarPrintBlock& block : Blocks(page)) {
            const BlockPlacer placer(*this, block);
            CKvarCellPainter cells(m_doc, canvas, placer, Device(page));
            // No column or row has the index -1, so it switches the right or bottom edge off for a
            // block that is not marked.
            const KvarEdgeLimits limits{block.firstColumn,
                                        block.firstRow,
                                        block.rightEdges ? block.columnEnd - 1 : -1,
                                        block.bottomEdges ? block.rowEnd - 1 : -1,
                                        block.leftCut,
                                        block.topCut};
            for (int r = block.firstRow; r < block.rowEnd; ++r) {
                const int h = m_rows.Size(r);
                // Lines of zero size take no room on the page and are skipped before any format is
                // fetched.
                if (h == 0)
                    continue;
                for (int c = block.firstColumn; c < block.columnEnd; ++c) {
                    const int w = m_columns.Size(c);
                    if (w == 0)
                        continue;
                    const QRect rect(placer.CellOrigin(c, r), QSize(w, h));
                    CKvarCellFormat format;
                    m_doc.GetCellFormat(c, r, &format);
                    // Applied in both passes, so content and lines are drawn from the same format.
                    format = CKvarCellPainter::DrawnFormat(m_doc.Sheet(), c, r, format);
                    if (lines)
                        cells.DrawCellBorders(c, r, rect, limits, format);
                    else
                        cells.DrawCellContent(c, r, rect, format, m_doc.GetCellStateText(c, r, true, true));
                }
            }
        }
    }
}

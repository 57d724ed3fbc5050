#pragma once

#include "report/editor/kvar_axis.h"
#include "report/editor/kvar_canvas.h"
#include "report/editor/kvar_cell_painter.h"
#include "report/engine/kvar_pair.h"
#include "report/engine/kvar_rect.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

class CKvarDoc;
class CKvarData;

// One block of cells on a printed page: columns first .. columnEnd - 1 and
// rows first .. rowEnd - 1 drawn with the first cell's corner at origin;
// the marked last column (row) draws its right (bottom) edges. A block
// whose first column (row) does not follow, in the sheet, the one printed
// before it on the page cuts the spans crossing its left (top) edge.
struct KvarPrintBlock
{
    int firstColumn = 0;
    int firstRow = 0;
    int columnEnd = 0;
    int rowEnd = 0;
    QPoint origin;
    bool rightEdges = false;
    bool bottomEdges = false;
    bool leftCut = false;
    bool topCut = false;
};

// A report's print job on one device: the pages the body divides into,
// which page a page number shows, and where the fixed and body cells of a
// page lie in device pixels. Built once per job: the sizes come from
// running sums, so a page costs the same wherever it lies.
class CKvarPrintLayout
{
public:
    static constexpr int kMinZoom = 10;
    static constexpr int kMaxZoom = 400;
    // The printing zoom drawn: the stored one brought into 10 .. 400.
    static int PrintZoom(int stored);
    // The paper the printer is asked for, in portrait terms.
    static KvarPair RequestedPaper(const CKvarData& sheet);
    // "左", "上", "右", "下" for each margin below the printer's minimum
    // (horizontal, vertical), then "边纸边距太小！"; empty when all fit.
    static QString MarginWarning(const KvarRect& margins, KvarPair minimum);

    // scaleX, scaleY: device pixels per 0.1 mm; minimum: the printer's
    // minimum margins (0.1 mm), where the device's origin lies.
    CKvarPrintLayout(const CKvarDoc& doc, double scaleX, double scaleY, KvarPair minimum);

    int PageColumns() const { return int(m_columnSpans.size()); }
    int PageRows() const { return int(m_rowSpans.size()); }
    int PageCount() const { return PageColumns() * PageRows(); }
    // (page column, page row) of page n (from 1).
    KvarPair PageAt(int page) const;
    // The body cells of a page column and row.
    KvarRect PageRange(int pageColumn, int pageRow) const;
    // The printable rectangle in device pixels; empty when the margins
    // leave nothing.
    QRect PrintArea() const { return m_area; }
    QList<KvarPrintBlock> Blocks(int page) const;

    const CKvarAxis& Columns() const { return m_columns; }
    const CKvarAxis& Rows() const { return m_rows; }
    KvarPaintDevice Device(int page) const;
    // Draws page n on the canvas.
    void PaintPage(int page, IKvarCanvas& canvas) const;

private:
    int Width(int first, int end) const { return m_columns.Start(end) - m_columns.Start(first); }
    int Height(int first, int end) const { return m_rows.Start(end) - m_rows.Start(first); }

    const CKvarDoc& m_doc;
    double m_scaleX;
    double m_scaleY;
    int m_zoom;
    KvarRect m_body;
    bool m_hasBody = false;
    QRect m_area;
    CKvarAxis m_columns;
    CKvarAxis m_rows;
    QList<KvarPair> m_columnSpans;
    QList<KvarPair> m_rowSpans;
};

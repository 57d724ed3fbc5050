#pragma once

#include "report/editor/kvar_cell_painter.h"
#include "report/editor/kvar_pane_geometry.h"

#include <QRect>

class CKvarDoc;

// Paints one report pane in its logical coordinates: the window colour
// beyond the sheet, the headers (fixed at the top and left while the cells
// scroll), every cell from the first shown row and column on that touches
// the part to paint, and the current cell in its edit look.
class CKvarScreenPainter
{
public:
    CKvarScreenPainter(const CKvarDoc& doc, const CKvarPaneGeometry& pane, IKvarCanvas& canvas);

    static KvarPaintDevice ScreenDevice(int zoom);

    // Paints what touches dirty (logical); with currentLook the current
    // cell in its edit look, else as any other cell.
    void Paint(const QRect& dirty, bool currentLook);

    // One header cell: column or -1, row or -1 (both -1: the corner).
    void DrawHeaderCell(int column, int row, const QRect& rect);
    // The current cell as it is edited: its edited part, raw, from the text
    // scroll, with the text selection, framed in the highlight colour.
    void DrawCurrentCell();

    KvarEdgeLimits Limits() const;

private:
    void DrawBeyondSheet(const QRect& dirty);
    void DrawHeaders(const QRect& dirty);
    void DrawBody(const QRect& dirty, bool skipCurrent);

    const CKvarDoc& m_doc;
    const CKvarPaneGeometry& m_pane;
    IKvarCanvas& m_canvas;
    CKvarCellPainter m_cells;
};

#pragma once

#include "report/editor/kvar_pane_geometry.h"
#include "report/engine/kvar_pair.h"

#include <QPoint>
#include <QRect>

// What lies under the pointer in a report pane.
enum ViewHitKind {
    kHitNone = 0,         // nothing editable: the standard arrow
    kHitHeader = 1,       // a row header, a column header or the corner
    kHitBorder = 2,       // a row's bottom (column's right) border in its header
    kHitHiddenBorder = 3, // that border where the next row (column) is hidden: dragging gives it a size
    kHitCell = 10,        // a cell other than the current one
    kHitCurrentCell = 11, // the current cell
};

// A hit test's answer. cell is (column, row); -1 stands for a header (row
// header: column -1; column header: row -1; corner: both); outside the
// cells a coordinate is -1 before them or the count after them.
struct KvarHit
{
    int kind = kHitNone;
    KvarPair cell{0, 0};
    QRect rect; // the cell's rectangle (cell hits)
    bool rowBorder = false;
    int dragLine = 0;   // the border's position: x (column) or y (row), logical
    int grabOffset = 0; // pointer minus border
};

namespace KvarHitTest {

// The cell under a logical point: outside the visible cell area a point
// gives nothing unless the button is held (then the column or row says
// which side it left by).
KvarHit Cell(const CKvarPaneGeometry& pane, QPoint point, KvarPair current, bool buttonHeld);
// The corner, a header or a border of the headers under a logical point.
KvarHit Header(const CKvarPaneGeometry& pane, QPoint point);

} // namespace KvarHitTest

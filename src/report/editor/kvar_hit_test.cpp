#include "report/editor/kvar_hit_test.h"

namespace {

constexpr int kBand = 3; // half the width of the band a border is grabbed in

// The index on one axis under pos (logical), walking from first from the
// area's start: -1 before the area, count at or past its end or past the
// last one.
int IndexOn(const CKvarAxis& axis, int first, int areaStart, int areaEnd, int pos)
{
    if (pos < areaStart)
        return -1;
    if (pos >= areaEnd)
        return axis.Count();
    return axis.IndexAfter(pos - areaStart + axis.Start(first), first);
}

struct HeaderHit
{
    int index = -1; // the header hit, or the border's own one
    int kind = kHitNone;
    int border = 0; // the border's position from the area's start
};

// One header strip: pos from the area's start, counted from first.
HeaderHit HeaderOn(const CKvarAxis& axis, int first, int pos)
{
    HeaderHit hit;
    const int offset = axis.Start(first);
    const int at = pos + offset;
    const int i = axis.IndexAfter(at - kBand, first);
    if (i >= axis.Count())
        return hit;
    const int end = axis.End(i);
    hit.index = i;
    hit.border = end - offset;
    if (at < end - kBand) {
        hit.kind = kHitHeader;
    } else if (i + 1 < axis.Count() && axis.IsHidden(i + 1) && at >= end) {
        hit.kind = kHitHiddenBorder;
        hit.index = i + 1;
    } else {
        hit.kind = kHitBorder;
    }
    return hit;
}

} // namespace

namespace KvarHitTest {

KvarHit Cell(const CKvarPaneGeometry& pane, QPoint point, KvarPair current, bool buttonHeld)
{
    KvarHit hit;
    const QRect area = pane.VisibleCellArea();
    const int areaRight = area.x() + area.width();
    const int areaBottom = area.y() + area.height();
    const bool inside =
        point.x() >= area.x() && point.x() < areaRight && point.y() >= area.y() && point.y() < areaBottom;
    if (!buttonHeld && !inside)
        return hit;
    const int column = IndexOn(pane.Columns(), pane.FirstColumn(), area.x(), areaRight, point.x());
    const int row = IndexOn(pane.Rows(), pane.FirstRow(), area.y(), areaBottom, point.y());
    hit.cell = {column, row};
    const bool inSheet = column >= 0 && column < pane.Columns().Count() && row >= 0 && row < pane.Rows().Count();
    if (!buttonHeld && !inSheet)
        return hit;
    if (inSheet)
        hit.rect = pane.CellRect(column, row);
    if (inSheet && hit.cell == current)
        hit.kind = kHitCurrentCell;
    else if (inside)
        hit.kind = kHitCell;
    return hit;
}

KvarHit Header(const CKvarPaneGeometry& pane, QPoint point)
{
    KvarHit hit;
    const QPoint scroll = pane.ScrollPosition();
    const QSize header = pane.HeaderSize();
    const QRect area = pane.VisibleCellArea();
    const bool inColumnHeader =
        header.height() > 0 && point.y() >= scroll.y() && point.y() < scroll.y() + header.height();
    const bool inRowHeader = header.width() > 0 && point.x() >= scroll.x() && point.x() < scroll.x() + header.width();
    if (inColumnHeader && inRowHeader) {
        hit.kind = kHitHeader;
        hit.cell = {-1, -1};
        return hit;
    }
    if (inColumnHeader && point.x() >= area.x()) {
        const HeaderHit h = HeaderOn(pane.Columns(), pane.FirstColumn(), point.x() - area.x());
        hit.kind = h.kind;
        hit.cell = {h.index, -1};
        hit.dragLine = area.x() + h.border;
        hit.grabOffset = point.x() - hit.dragLine;
        return hit;
    }
    if (inRowHeader && point.y() >= area.y()) {
        const HeaderHit h = HeaderOn(pane.Rows(), pane.FirstRow(), point.y() - area.y());
        hit.kind = h.kind;
        hit.cell = {-1, h.index};
        hit.rowBorder = true;
        hit.dragLine = area.y() + h.border;
        hit.grabOffset = point.y() - hit.dragLine;
        return hit;
    }
    return hit;
}

} // namespace KvarHitTest

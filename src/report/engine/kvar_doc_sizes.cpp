// Column widths and row heights of the report document's current sheet,
// from a dragged border on the screen or from the size dialog.
#include "report/engine/kvar_doc.h"

#include "report/engine/kvar_support.h"

#include <cmath>
#include <limits>

using KvarSupport::At;
using KvarSupport::Normalized;

void CKvarDoc::SetSizeFromScreen(QList<qint32>& sizes, int count, int index, int pixels, double scale)
{
    if (index < 0 || index >= count || !(scale > 0))
        return;
    const int zoom = KvarSupport::ScreenZoomOf(data.nScrFact);
    // The smallest stored size the screen draws at the pixels (sizes are
    // drawn truncated), so a border lands where it was dropped.
    const auto drawn = [&](double s) { return std::trunc(s * zoom * scale * 0.01); };
    double size = std::ceil(pixels / (zoom * scale * 0.01));
    if (!(std::abs(size) <= std::numeric_limits<qint32>::max() - 2))
        return;
    while (size > 0 && drawn(size - 1) >= pixels)
        --size;
    while (drawn(size) < pixels)
        ++size;
    data.FitArraysToCounts();
    sizes[index] = qint32(size);
}

void CKvarDoc::SetColumnWidthFromScreen(int column, int pixels)
{
    SetSizeFromScreen(data.arColWidth, data.nColNum, column, pixels, dScreenScaleX);
}

void CKvarDoc::SetRowHeightFromScreen(int row, int pixels)
{
    SetSizeFromScreen(data.arRowHeight, data.nRowNum, row, pixels, dScreenScaleY);
}

bool CKvarDoc::ResizeSelectionFromScreen(int column, int row, int pixels)
{
    if (data.nSelMode != 2 || !data.arSelAreas.isEmpty() || (column == -1) == (row == -1))
        return false;
    // the dragged border must belong to whole selected columns (rows)
    if (!IsInMultiSelection(column, row))
        return false;
    const KvarRect s = Normalized(data.rectSel);
    if (row == -1) {
        for (int c = s.left; c <= s.right; ++c)
            SetColumnWidthFromScreen(c, pixels);
    } else {
        for (int r = s.top; r <= s.bottom; ++r)
            SetRowHeightFromScreen(r, pixels);
    }
    return true;
}

KvarSelectionSizes CKvarDoc::GetSelectionSizes() const
{
    KvarSelectionSizes result;
    result.range = SelectionRange();
    const KvarRect& s = result.range;
    result.width = At(data.arColWidth, s.left);
    result.height = At(data.arRowHeight, s.top);
    for (int c = s.left; c <= s.right; ++c)
        result.widthsUniform = result.widthsUniform && At(data.arColWidth, c) == result.width;
    for (int r = s.top; r <= s.bottom; ++r)
        result.heightsUniform = result.heightsUniform && At(data.arRowHeight, r) == result.height;
    return result;
}

void CKvarDoc::SetRangeSizes(const KvarRect& range, int width, int height, bool setWidths, bool setHeights)
{
    data.FitArraysToCounts();
    const KvarRect s = Normalized(range);
    if (setWidths) {
        for (int c = qMax(0, s.left); c <= qMin(s.right, data.nColNum - 1); ++c)
            data.arColWidth[c] = width;
    }
    if (setHeights) {
        for (int r = qMax(0, s.top); r <= qMin(s.bottom, data.nRowNum - 1); ++r)
            data.arRowHeight[r] = height;
    }
}

// Column widths and row heights of a report sheet,
// from a dragged border on the screen or from the size dialog.
#include "report/engine/kvar_sheet_sizes.h"

#include "report/engine/kvar_sheet_selection.h"
#include "report/engine/kvar_support.h"

#include <cmath>
#include <limits>

using KvarSupport::At;
using KvarSupport::Normalized;

namespace {

// Converts pixels to a stored size by dividing and rounding up, then corrects the result against
// the drawing formula. At zoom 100 and scale 0.3, 10 pixels give 33.3, so 34: it draws as 10,
// while 33 would draw as 9.
void SetSizeFromScreen(CKvarData& data, QList<qint32>& sizes, int count, int index, int pixels, double scale)
{
    if (index < 0 || index >= count || !(scale > 0))
        return;
    const int zoom = KvarSupport::ScreenZoomOf(data.nScrFact);
    // The smallest stored size the screen draws at the pixels (sizes are
    // drawn truncated), so a border lands where it was dropped.
    const auto drawn = [&](double s) { return std::trunc(s * zoom * scale * 0.01); };
    double size = std::ceil(pixels / (zoom * scale * 0.01));
    // Written as a negated comparison so that NaN is refused along with infinity and sizes too
    // large for qint32. The margin of 2 leaves room for the steps below.
    if (!(std::abs(size) <= std::numeric_limits<qint32>::max() - 2))
        return;
    // Floating-point division can land one unit off, so the size first steps down while a smaller
    // one still reaches the pixels, then up if it falls short.
    while (size > 0 && drawn(size - 1) >= pixels)
        --size;
    while (drawn(size) < pixels)
        ++size;
    // The list named by sizes lies inside data, so it is fitted to the counts before the write by
    // index.
    data.FitArraysToCounts();
    sizes[index] = qint32(size);
}

} // namespace

void KvarSheet::SetColumnWidthFromScreen(CKvarData& data, double scale, int column, int pixels)
{
    SetSizeFromScreen(data, data.arColWidth, data.nColNum, column, pixels, scale);
}

void KvarSheet::SetRowHeightFromScreen(CKvarData& data, double scale, int row, int pixels)
{
    SetSizeFromScreen(data, data.arRowHeight, data.nRowNum, row, pixels, scale);
}

bool KvarSheet::ResizeSelectionFromScreen(CKvarData& data, double scaleX, double scaleY, int column, int row,
                                          int pixels)
{
    // Exactly one of column and row must be -1: (3, -1) drags a column border, (-1, 3) a row
    // border, while a plain cell or the corner is refused.
    if (data.nSelMode != 2 || !data.arSelAreas.isEmpty() || (column == -1) == (row == -1))
        return false;
    // the dragged border must belong to whole selected columns (rows)
    if (!IsInMultiSelection(data, column, row))
        return false;
    const KvarRect s = Normalized(data.rectSel);
    // Every selected column or row gets the full pixel size; it is not shared out among them.
    if (row == -1) {
        for (int c = s.left; c <= s.right; ++c)
            SetColumnWidthFromScreen(data, scaleX, c, pixels);
    } else {
        for (int r = s.top; r <= s.bottom; ++r)
            SetRowHeightFromScreen(data, scaleY, r, pixels);
    }
    return true;
}

// The first column and row supply the reported sizes, even when the others differ; one mismatch
// makes the matching uniform flag false for good.
KvarSelectionSizes KvarSheet::GetSelectionSizes(const CKvarData& data)
{
    KvarSelectionSizes result;
    result.range = SelectionRange(data);
    const KvarRect& s = result.range;
    result.width = At(data.arColWidth, s.left);
    result.height = At(data.arRowHeight, s.top);
    for (int c = s.left; c <= s.right; ++c)
        result.widthsUniform = result.widthsUniform && At(data.arColWidth, c) == result.width;
    for (int r = s.top; r <= s.bottom; ++r)
        result.heightsUniform = result.heightsUniform && At(data.arRowHeight, r) == result.height;
    return result;
}

// The range may run backwards or past the sheet; only the part inside is written. Columns 9 to 3
// of a 5-column sheet set columns 3 and 4, and a range wholly outside sets none.
void KvarSheet::SetRangeSizes(CKvarData& data, const KvarRect& range, int width, int height, bool setWidths,
                              bool setHeights)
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

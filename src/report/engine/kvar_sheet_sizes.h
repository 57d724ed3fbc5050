#pragma once

#include "report/engine/kvar_data.h"
#include "report/engine/kvar_rect.h"
#include "report/engine/kvar_selection_sizes.h"

// Column widths and row heights of a sheet, from a dragged border on the
// screen or from the size dialog.
namespace KvarSheet {

// A size in pixels on the screen stored in 0.1 mm at the screen zoom, scale
// the screen pixels per 0.1 mm at zoom 100.
void SetColumnWidthFromScreen(CKvarData& data, double scale, int column, int pixels);
void SetRowHeightFromScreen(CKvarData& data, double scale, int row, int pixels);
// The end of a border drag (column and row -1, or column -1 and row):
// when a single range spanning whole columns (rows) holds the dragged
// one, every column (row) of it takes the size and true comes back.
bool ResizeSelectionFromScreen(CKvarData& data, double scaleX, double scaleY, int column, int row, int pixels);
KvarSelectionSizes GetSelectionSizes(const CKvarData& data);
// The widths of the range's columns and the heights of its rows.
void SetRangeSizes(CKvarData& data, const KvarRect& range, int width, int height, bool setWidths, bool setHeights);

} // namespace KvarSheet

#pragma once

#include "report/engine/kvar_data.h"
#include "report/engine/kvar_selection_alignment.h"

// Alignment codes and spans of a sheet, over its selection. These change
// the sheet only: they record no undo and count no change.
namespace KvarSheet {

KvarSelectionAlignment GetSelectionAlignment(const CKvarData& data);
// One cell takes the codes modulo 4 (never a span), false when they equal
// its own; over one range a spanning code makes the range one span; over
// several areas a spanning code is refused (false, nothing changed).
bool SetSelectionAlignment(CKvarData& data, int horizontal, int vertical, bool setHorizontal, bool setVertical);
// Clears every span of the requested directions that a cell of the area
// belongs to.
void ClearSpansInArea(CKvarData& data, int left, int top, int right, int bottom, bool horizontal, bool vertical);
// Resets the whole span the cell belongs to, in the requested directions,
// to code 0 and span entries 0.
void ClearCellSpan(CKvarData& data, int column, int row, bool horizontal, bool vertical);
// Writes the codes into every cell of the area; a spanning code makes the
// area its span.
void SetAreaAlignment(CKvarData& data, int horizontal, int vertical, int left, int top, int right, int bottom,
                      bool setHorizontal, bool setVertical);

} // namespace KvarSheet

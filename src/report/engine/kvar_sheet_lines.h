#pragma once

#include "report/engine/kvar_data.h"
#include "report/engine/kvar_selection_lines.h"

// Lines and backgrounds of the edges and inner lines of a sheet's selection.
namespace KvarSheet {

// False, out untouched, for an empty sheet or several areas.
bool GetSelectionLines(const CKvarData& data, KvarSelectionLines* out);
// Applies the values whose flag is set; false, nothing changed, for an
// empty sheet or several areas.
bool SetSelectionLines(CKvarData& data, const KvarSelectionLines& lines);

} // namespace KvarSheet

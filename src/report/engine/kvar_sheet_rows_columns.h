#pragma once

#include "report/engine/kvar_data.h"
#include "report/engine/kvar_pair.h"
#include "report/engine/kvar_row_col_change.h"

#include <optional>

// Inserting and deleting a sheet's rows and columns. Each call that changes
// the sheet returns the change, which saving carries into the sub-tables.
namespace KvarSheet {

// Inserts columns before startColumn, then rows before startRow; a start
// below 0 or past the end appends. New rows and columns take the formats
// of the one they are inserted at (or the last), empty texts and the
// number format (2, 2).
std::optional<KvarRowColChange> InsertRowsColumns(CKvarData& data, int startColumn, int startRow, int columnCount,
                                                  int rowCount);
// Deletes columnCount columns from firstColumn and rowCount rows from
// firstRow; spans shrink; the current cell stays inside, selection mode 0.
std::optional<KvarRowColChange> DeleteRowsColumns(CKvarData& data, int firstColumn, int firstRow, int columnCount,
                                                  int rowCount);
// A cell position (column, row) as it is after such a deletion from a
// sheet whose counts are those left by it.
KvarPair AdjustCellAfterDelete(const CKvarData& data, KvarPair cell, int firstColumn, int firstRow, int columnCount,
                               int rowCount);

} // namespace KvarSheet

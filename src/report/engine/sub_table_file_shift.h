#pragma once

#include "report/engine/kvar_row_col_change.h"

#include <QByteArray>
#include <QList>

#include <optional>

// Rows and columns inserted into or removed from a report carried into a
// sub-table file (*.BSJ) by moving its stored texts as bytes, instead of
// decoding every text and encoding it again. It gives the same bytes as
// reading the file and writing it back, and so it runs only where that
// holds: every text is ASCII without a character a cell drops or turns
// into a blank (report_cell_text.h), behind the shortest length prefix.
namespace SubTableFileShift {

// The file's new bytes, or nullopt when the bytes are not as above, hold
// no whole cell block, or a change does not apply (KvarCarryChanges); the
// reading path then runs and reports what it finds. Bytes after the cell
// block are dropped, as a write back drops them.
std::optional<QByteArray> Shifted(const QByteArray& bytes, const QList<KvarRowColChange>& changes, int reportColumns,
                                  int reportRows);

} // namespace SubTableFileShift

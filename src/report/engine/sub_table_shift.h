#pragma once

#include "report/engine/kvar_row_col_change.h"

#include <QList>

class CDaoDatabase;

// Rows and columns inserted into or removed from a report carried into the
// stored values of all its sub-tables at once, by statements that move the
// stored rows, instead of loading and writing back each sub-table. It
// stores the same rows as the load and write back only where the stored
// values are already as a write back leaves them, which Canonical checks.
namespace SubTableShift {

// True when every stored value row of report nNo lies in its columns x rows,
// holds one cell alone, has a text already trimmed and clean, belongs to a
// sub-number in its stored form, and that sub-table has exactly one
// catalogue row with trimmed texts. Database failures raise CDaoException.
bool Canonical(CDaoDatabase* db, int nNo, int columns, int rows);

// Moves the stored value rows of every sub-table of report nNo as the
// changes (checked against the report's counts) move the cells, in order:
// removed rows and columns go, the ones after them move back; inserted
// ones move the ones from their start on. Database failures raise
// CDaoException.
void Apply(CDaoDatabase* db, int nNo, const QList<KvarRowColChange>& changes);

} // namespace SubTableShift

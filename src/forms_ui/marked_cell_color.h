#pragma once

#include "core/sys/color_ref.h"

#include <QString>

class CForthView;

// The colour of a marked cell or note field.
constexpr ColorRef kMarkedCellColor = KvRgb(0, 0, 255);

// The text colour of a cell of a bill, ledger or query view whose document
// marks cells: a body cell ("TEXT") whose character in its row's mark text
// is not "0", and a head or foot note field whose character in its note
// row's mark text is not "0", are drawn blue; every other cell takes its
// area's colour. column is the cell's position among the shown columns (for
// a note field its position in its note row), row the row index. A view
// returns it from its GetCellTextColor override.
ColorRef MarkedCellTextColor(const CForthView& view, int column, int row, const QString& area);

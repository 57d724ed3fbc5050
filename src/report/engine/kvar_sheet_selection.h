#pragma once

#include "report/engine/kvar_data.h"
#include "report/engine/kvar_rect.h"

#include <QList>

// Where a sheet's selection lies and which areas an operation works on
// (rectSel holds anchor and end; areas are inclusive). Columns and rows
// count from 0.
namespace KvarSheet {

// Brings rectSel's columns into 0 .. nColNum - 1 and its rows into
// 0 .. nRowNum - 1 (all 0 on an empty sheet).
void ClampSelection(CKvarData& data);
// Whether the area holds the cell; row -1 stands for a column header (the
// area must cover every row), column -1 for a row header (every column),
// both for the corner (the whole sheet).
bool AreaContains(const CKvarData& data, int left, int top, int right, int bottom, int column, int row);
// Whether a cell-range selection (mode 2) holds the cell or header, in a
// stored area or in the current range.
bool IsInMultiSelection(const CKvarData& data, int column, int row);
// Mode 2 with stored areas.
bool IsMultiArea(const CKvarData& data);
// The range an operation works on: the current range in mode 2, else the
// current cell; normalised and brought into the sheet.
KvarRect SelectionRange(const CKvarData& data);
// Every area of the selection, stored ones first, the current range last;
// each normalised and cut to the sheet (one wholly outside left out).
QList<KvarRect> SelectionAreas(const CKvarData& data);
// The start of a click or a moving key at a cell, by the keys held:
// neither Shift nor Ctrl empties the stored areas (true when there were
// any); Ctrl alone stores the current range (normalised), selects a
// range (mode 2) and anchors it at the cell; Shift changes nothing.
bool BeginSelectionArea(CKvarData& data, int column, int row, bool shift, bool ctrl);

} // namespace KvarSheet

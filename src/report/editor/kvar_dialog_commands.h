#pragma once

#include "report/engine/kvar_pair.h"
#include "report/engine/kvar_selection_alignment.h"
#include "report/engine/kvar_selection_lines.h"
#include "report/engine/kvar_selection_sizes.h"

#include <QString>

class CBbPageSetup;
class CKvarDoc;

// What the report window's dialog commands do to the document once their
// dialog ended with OK: apply the change to the sheet, record its undo
// entry when anything changed, count the change. Each returns whether the
// sheet changed (the caller repaints).
namespace KvarDialogCommands {

// Page set-up: written back, counted as a change of kind 7; no undo.
bool ApplyPageSetup(CKvarDoc& doc, const CBbPageSetup& setup);

// Lines and backgrounds of the selection; an undo record of kind 5.
bool ApplyLines(CKvarDoc& doc, const KvarSelectionLines& lines);

// Alignment codes of the selection; an undo record of kind 4.
bool ApplyAlignment(CKvarDoc& doc, int horizontal, int vertical, bool setHorizontal, bool setVertical);

// Sizes of a range; an undo record of kind 3.
bool ApplySizes(CKvarDoc& doc, const KvarSelectionSizes& sizes, bool setWidths, bool setHeights);

// Inserts or deletes rows and columns (0-based starts): a snapshot of the
// sheet for undo, the pending change and a record of kind 10 whose text is
// "%d %d %d %d " (start column, start row, column count, row count; counts
// negated for a deletion). Nothing at all for 0 rows and 0 columns.
bool ApplyRowsColumns(CKvarDoc& doc, bool insert, int startRow, int startColumn, int rows, int columns);

// Gives every selected cell the pair (KvarSelectionFormat's number format,
// whose GetSelectionNumberFormat gives the dialog's start); an undo record
// of kind 6 whose lines "column row fewest most" hold the former pairs of
// the cells changed.
bool ApplyNumberFormat(CKvarDoc& doc, KvarPair format);

// New stored password forms: counted as a change of kind 7, no undo;
// false when both equal the stored ones.
bool ApplyPasswords(CKvarDoc& doc, const QString& writeForm, const QString& readForm);

} // namespace KvarDialogCommands

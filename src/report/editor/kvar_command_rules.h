#pragma once

class CKvarDoc;

// When the report window's commands may run, read from the document alone.
// Every handler checks its rule again before it acts.
namespace KvarCommandRules {

// The most rows and columns a sheet gets by inserting.
constexpr int kMaxRows = 900;
constexpr int kMaxColumns = 60;

// The sheet has at least one row and one column.
bool NotEmpty(const CKvarDoc& doc);
// NotEmpty and the report is not read-only.
bool Editable(const CKvarDoc& doc);
// Fewer than 900 rows and 60 columns, not read-only (an empty sheet too).
bool CanInsertRowsColumns(const CKvarDoc& doc);
// The line dialog and presets: Editable and a single area (the document
// refuses lines over several areas).
bool CanSetLines(const CKvarDoc& doc);
// A spanning alignment code: refused over several areas.
bool CanAlign(const CKvarDoc& doc, int buttonCode);
// F3: cells and a sub-table.
bool CanShowChildValues(const CKvarDoc& doc);
// F5 (not in the audit-formula state), F7 (not in the fetch-formula state)
// and F8: cells, writable, a sub-table, and for a report of the year file a
// stored number and sub-number.
bool CanCalculate(const CKvarDoc& doc);
bool CanAudit(const CKvarDoc& doc);
bool CanSummarise(const CKvarDoc& doc);

// The clipboard and undo commands.
bool CanCopy(const CKvarDoc& doc);
bool CanCut(const CKvarDoc& doc);
bool CanPaste(const CKvarDoc& doc, bool clipboardHasText);
bool CanUndo(const CKvarDoc& doc);
bool CanRedo(const CKvarDoc& doc);

} // namespace KvarCommandRules

#pragma once

#include <QString>

class CFormulaVarSet;
class CKvarDoc;
class CKvarEditor;
class CKvarPaneGeometry;

// The report window's view commands once their values are known (from a
// key, a menu or a dialog): the edit states, the variable table, the
// calculator's result and inserting or deleting rows and columns. Each
// changes the document, records what its undo needs and asks the window to
// repaint. False when nothing changed.
namespace KvarViewCommands {

// The edit state 0 to 3; the state already set changes nothing.
bool SetEditState(CKvarEditor& editor, int state);
// The variable table edited: a different set replaces the sheet's and
// counts a change, with no undo record.
bool SetVariables(CKvarDoc& doc, const CFormulaVarSet& vars);

// The calculator's result becomes the current cell's edited part (kind-1
// record); refused with a message when the cell would grow past the limit.
bool SendCalculatorResult(CKvarEditor& editor, const CKvarPaneGeometry& pane, const QString& result);

// Inserts (columns, then rows) or deletes rows and columns with a snapshot
// of the sheet for undo (kind-10 record "column row columns rows ", the
// counts negative for a deletion).
bool ChangeRowsColumns(CKvarEditor& editor, bool insert, int startColumn, int startRow, int columnCount, int rowCount);

} // namespace KvarViewCommands

/*
 * Applies finished view commands to the document and lets the editor repaint. The functions share
 * one pattern: test for read-only, unchanged or unacceptable input first and return false, then
 * change the document, then update the editor where one is passed in. SetVariables gets only the
 * document, so any repaint is up to its caller.
 */
#include "report/editor/kvar_view_commands.h"

#include "core/app/message_sink.h"
#include "formula/formula_var_set.h"
#include "report/editor/kvar_editor.h"
#include "report/editor/kvar_editor_host.h"
#include "report/editor/kvar_typing.h"
#include "report/engine/kvar_doc.h"
#include "report/engine/kvar_sheet_selection.h"
#include "report/engine/report_cell_text.h"


namespace KvarViewCommands {

namespace {

// The counter a variable change moves: the one of kind 7.
constexpr int kSettingsCounter = 8;

} // namespace

bool SetEditState(CKvarEditor& editor, int state)
{
    CKvarDoc& doc = editor.Doc();
    if (state < 0 || state > 3 || doc.EditState() == state)
        return false;
    doc.SetEditState(state);
    editor.Host().RedrawAllPanes(false);
    return true;
}

bool SetVariables(CKvarDoc& doc, const CFormulaVarSet& vars)
{
    // Comparing first keeps an unchanged set from counting as a change to the document.
    if (doc.IsReadOnly() || vars == doc.Sheet().vars)
        return false;
    doc.EditSheet().vars = vars;
    doc.AddChangeCount(kSettingsCounter);
    return true;
}

bool SendCalculatorResult(CKvarEditor& editor, const CKvarPaneGeometry& pane, const QString& result)
{
    CKvarDoc& doc = editor.Doc();
    CKvarData& d = doc.EditSheet();
    if (editor.IsEmpty() || doc.IsReadOnly())
        return false;
    // Clamped before the cell is read, because the index, the undo record and the write all use
    // this one cell.
    KvarSheet::ClampSelection(doc.EditSheet());
    const KvarPair cell = d.ptCurCell;
    if (KvarTyping::RefusesValue(doc, cell.first, cell.second, result))
        return false;
    const int i = d.CellIndex(cell.first, cell.second);
    const QString before = d.arText.value(i);
    // The limit is tested on a copy of the whole cell, so a refusal leaves neither a changed text
    // nor an undo record.
    QString after = before;
    ReportCellText::SetCellPart(after, result, doc.EditState());
    if (ReportCellText::TooLongPart(after) >= 0) {
        KvMessageBox(ReportCellText::TooLongMessage(cell.first, cell.second), MsgIcon::Warning);
        return false;
    }
    // Open typing is closed first, so this change gets a record of its own; the record holds the
    // text and caret from before the write and must be added ahead of SetCellText.
    doc.CloseTypingUndo();
    CKvarUndoEntry entry;
    entry.nKind = KvarUndoTyping;
    entry.sText = before;
    entry.nCaret = d.nCaret;
    entry.nColumn = cell.first;
    entry.nRow = cell.second;
    doc.AddUndoRecord(entry, false, true, true);
    doc.SetCellText(cell.first, cell.second, result);
    editor.SetCurrentCell(pane, cell, 1);
    return true;
}

bool ChangeRowsColumns(CKvarEditor& editor, bool insert, int startColumn, int startRow, int columnCount, int rowCount)
{
    CKvarDoc& doc = editor.Doc();
    if (doc.IsReadOnly())
        return false;
    if (!doc.ChangeRowsColumns(insert, startColumn, startRow, columnCount, rowCount))
        return false;
    // Reached only after a successful change: what the editor has stored may refer to the old rows
    // and columns, so it is checked before the panes repaint.
    editor.CheckStoredState();
    editor.Host().RedrawAllPanes(true);
    return true;
}

} // namespace KvarViewCommands

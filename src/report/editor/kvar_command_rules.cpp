/*
 * Answers whether a command may run, from the document's sheet, selection, edit state and history,
 * without changing them. The rules build on each other: NotEmpty leads to Editable, and that to
 * most writing commands.
 */
#include "report/editor/kvar_command_rules.h"

#include "report/engine/kvar_doc.h"
#include "report/engine/kvar_sheet_selection.h"

namespace KvarCommandRules {

bool NotEmpty(const CKvarDoc& doc)
{
    return doc.Sheet().nRowNum > 0 && doc.Sheet().nColNum > 0;
}

bool Editable(const CKvarDoc& doc)
{
    return NotEmpty(doc) && !doc.IsReadOnly();
}

bool CanInsertRowsColumns(const CKvarDoc& doc)
{
    // Strictly below both limits, so a sheet of 899 rows may still grow to 900; either limit
    // reached blocks rows and columns alike.
    return doc.Sheet().nRowNum < kMaxRows && doc.Sheet().nColNum < kMaxColumns && !doc.IsReadOnly();
}

bool CanSetLines(const CKvarDoc& doc)
{
    return Editable(doc) && !KvarSheet::IsMultiArea(doc.Sheet());
}

bool CanAlign(const CKvarDoc& doc, int buttonCode)
{
    // Only codes 4 to 7 and 14 depend on the selection; the others pass, even on a read-only
    // report.
    const bool spanning = (buttonCode >= 4 && buttonCode <= 7) || buttonCode == 14;
    return !spanning || !KvarSheet::IsMultiArea(doc.Sheet());
}

bool CanShowChildValues(const CKvarDoc& doc)
{
    return NotEmpty(doc) && doc.IsSubTable();
}

namespace {
bool CanFillSubTable(const CKvarDoc& doc)
{
    if (!Editable(doc) || !doc.IsSubTable())
        return false;
    // Outside the database format neither number is needed.
    return !doc.IsDatabaseFormat() || (doc.Number() > 0 && !doc.SubNumber().isEmpty());
}
} // namespace

bool CanCalculate(const CKvarDoc& doc)
{
    return CanFillSubTable(doc) && doc.EditState() != 2;
}

bool CanAudit(const CKvarDoc& doc)
{
    return CanFillSubTable(doc) && doc.EditState() != 1;
}

bool CanSummarise(const CKvarDoc& doc)
{
    return CanFillSubTable(doc);
}

bool CanCopy(const CKvarDoc& doc)
{
    // Any selection mode above 0 will do, but extra selected areas rule copying out.
    return NotEmpty(doc) && doc.Sheet().nSelMode > 0 && doc.Sheet().arSelAreas.isEmpty();
}

bool CanCut(const CKvarDoc& doc)
{
    return CanCopy(doc) && !doc.IsReadOnly();
}

bool CanPaste(const CKvarDoc& doc, bool clipboardHasText)
{
    return Editable(doc) && clipboardHasText;
}

bool CanUndo(const CKvarDoc& doc)
{
    return Editable(doc) && !doc.History().UndoList().isEmpty();
}

bool CanRedo(const CKvarDoc& doc)
{
    // Unlike undo, this does not ask for cells, so a redo stays possible on an empty sheet.
    return !doc.IsReadOnly() && !doc.History().RedoList().isEmpty();
}

} // namespace KvarCommandRules

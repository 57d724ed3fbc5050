#include "report/editor/kvar_command_rules.h"

#include "report/engine/kvar_doc.h"

namespace KvarCommandRules {

bool NotEmpty(const CKvarDoc& doc)
{
    return doc.data.nRowNum > 0 && doc.data.nColNum > 0;
}

bool Editable(const CKvarDoc& doc)
{
    return NotEmpty(doc) && !doc.bReadOnly;
}

bool CanInsertRowsColumns(const CKvarDoc& doc)
{
    return doc.data.nRowNum < kMaxRows && doc.data.nColNum < kMaxColumns && !doc.bReadOnly;
}

bool CanSetLines(const CKvarDoc& doc)
{
    return Editable(doc) && !doc.IsMultiArea();
}

bool CanAlign(const CKvarDoc& doc, int buttonCode)
{
    const bool spanning = (buttonCode >= 4 && buttonCode <= 7) || buttonCode == 14;
    return !spanning || !doc.IsMultiArea();
}

bool CanShowChildValues(const CKvarDoc& doc)
{
    return NotEmpty(doc) && doc.bSubTable;
}

namespace {
bool CanFillSubTable(const CKvarDoc& doc)
{
    if (!Editable(doc) || !doc.bSubTable)
        return false;
    return !doc.bDatabaseFormat || (doc.nNo > 0 && !doc.sSubNo.isEmpty());
}
} // namespace

bool CanCalculate(const CKvarDoc& doc)
{
    return CanFillSubTable(doc) && doc.nEditState != 2;
}

bool CanAudit(const CKvarDoc& doc)
{
    return CanFillSubTable(doc) && doc.nEditState != 1;
}

bool CanSummarise(const CKvarDoc& doc)
{
    return CanFillSubTable(doc);
}

bool CanCopy(const CKvarDoc& doc)
{
    return NotEmpty(doc) && doc.data.nSelMode > 0 && doc.data.arSelAreas.isEmpty();
}

bool CanCut(const CKvarDoc& doc)
{
    return CanCopy(doc) && !doc.bReadOnly;
}

bool CanPaste(const CKvarDoc& doc, bool clipboardHasText)
{
    return Editable(doc) && clipboardHasText;
}

bool CanUndo(const CKvarDoc& doc)
{
    return Editable(doc) && !doc.undoList.isEmpty();
}

bool CanRedo(const CKvarDoc& doc)
{
    return !doc.bReadOnly && !doc.redoList.isEmpty();
}

} // namespace KvarCommandRules

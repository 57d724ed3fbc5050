/*
 * Draws a row's name inside its code cell while the name column is hidden, and returns false
 * without drawing for any other cell.
 */
#include "forms_ui/code_cell_name.h"

#include "forms/kv_doc.h"
#include "forms_ui/forth_view.h"

bool DrawNameInCodeCell(CForthView& view, QPainter* p, int row, int column, const QString& area, int codeId,
                        int nameId)
{
    const CKvDoc* doc = view.GetDocument();
    if (!doc || area != FormArea::kText || doc->Columns().ExtraCells() < 1 || doc->GetShownColumnIndex(nameId) >= 0)
        return false;
    if (column != doc->GetShownColumnIndex(codeId) || row < 0 || row >= doc->GetRowCount())
        return false;
    // The first extra cell holds the name: with 5 shown columns, that is cell 5.
    const QString name = doc->Rows().cell(row, doc->Columns().ShownCount());
    view.OutputCellText(row, column, p, name, doc->Columns().Align(doc->Columns().TemplatePosition(column)), area, 0);
    return true;
}

/*
 * Carries the parts of a row that the grid does not show along when the row is moved.
 */
#include "forms_ui/forth_view.h"

#include "forms/kv_doc.h"

void CForthView::MoveRowHiddenData(int from, int to)
{
    CKvDoc* doc = GetDocument();
    if (!doc || to < 0 || to >= doc->GetRowCount() || from >= doc->GetRowCount() || from == to)
        return;
    QStringList source;
    QString mark;
    // A negative source stands for a new blank row.
    if (from < 0) {
        doc->MakeBlankRow(source, mark);
    } else {
        source = doc->Rows().row(from);
        mark = doc->Rows().mark(from);
    }
    const int shown = doc->Columns().ShownCount();
    // With 5 shown columns, cells from index 5 on are copied.
    doc->SetExtraCells(to, source.mid(shown));
    doc->SetRowMark(to, mark);
}

/*
 * Finds a cell's mark text by its area (body row, head note row or foot note row) and takes the
 * area's colour when the view has no document.
 */
#include "forms_ui/marked_cell_color.h"

#include "forms/kv_doc.h"
#include "forms_ui/forth_view.h"

namespace {
bool IsMarkedText(const QString& mark, int column)
{
    // Columns outside the mark text count as unmarked: with "010", column 1 is marked and column 3
    // is not.
    return column >= 0 && column < mark.size() && mark[column] != u'0';
}
} // namespace

ColorRef MarkedCellTextColor(const CForthView& view, int column, int row, const QString& area)
{
    if (const CKvDoc* doc = view.GetDocument()) {
        const bool marked = area == FormArea::kText ? IsMarkedText(doc->Rows().mark(row), column)
                            : area == FormArea::kHead
                                ? IsMarkedText(doc->HeadNotes().Marks(row), column)
                                : area == FormArea::kFoot && IsMarkedText(doc->TailNotes().Marks(row), column);
        if (marked)
            return kMarkedCellColor;
    }
    return view.GetAreaTextColor(area);
}

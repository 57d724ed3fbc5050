#include "forms_ui/marked_cell_color.h"

#include "forms/kv_doc.h"
#include "forms_ui/forth_view.h"

namespace {
bool IsMarked(const QStringList& marks, int row, int column)
{
    const QString mark = marks.value(row);
    return column >= 0 && column < mark.size() && mark[column] != u'0';
}
} // namespace

ColorRef MarkedCellTextColor(const CForthView& view, int column, int row, const QString& area)
{
    if (const CKvDoc* doc = view.GetDocument()) {
        const QStringList* marks = area == FormArea::kText   ? &doc->Rows().marks()
                                   : area == FormArea::kHead ? &doc->m_aHeadNoteMarks
                                   : area == FormArea::kFoot ? &doc->m_aTailNoteMarks
                                                             : nullptr;
        if (marks && IsMarked(*marks, row, column))
            return kMarkedCellColor;
    }
    return view.GetAreaTextColor(area);
}

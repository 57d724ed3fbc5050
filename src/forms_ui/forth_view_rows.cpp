#include "forms_ui/forth_view.h"

#include "forms/kv_doc.h"

void CForthView::MoveRowHiddenData(int from, int to)
{
    CKvDoc* doc = GetDocument();
    if (!doc || to < 0 || to >= doc->GetRowCount() || from >= doc->GetRowCount() || from == to)
        return;
    QStringList source;
    QString mark;
    if (from < 0) {
        doc->MakeBlankRow(source, mark);
    } else {
        source = doc->m_aRows.row(from);
        mark = doc->m_aRowMarks.value(from);
    }
    QStringList target = doc->m_aRows.row(to);
    const int shown = doc->Columns().ShownCount();
    while (target.size() < source.size())
        target.append(QString());
    for (int k = shown; k < source.size(); ++k)
        target[k] = source[k];
    doc->m_aRows.setRow(to, target);
    if (to < doc->m_aRowMarks.size())
        doc->m_aRowMarks[to] = mark;
}

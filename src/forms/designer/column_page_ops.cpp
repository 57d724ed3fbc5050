#include "forms/designer/column_page_ops.h"

#include "forms/designer/heading_cells.h"
#include "forms/form_template.h"
#include "forms/kv_doc.h"

bool CColumnPageOps::ApplyShowMode(CKvDoc* doc, CFormTemplate& t, int position)
{
    CFormColumn& c = t.m_aColumns[position];
    if (c.Id() != 0 && doc) {
        const int mode = doc->GetColumnShowMode(t, position);
        if (mode == 1)
            c.nType = c.Id() + 100;
        else if (mode == 0)
            c.nType = c.Id();
    }
    return c.IsShown();
}

bool CColumnPageOps::SetShown(CKvDoc* doc, CFormTemplate& t, int position, bool shown)
{
    if (position < 0 || position >= t.m_aColumns.size())
        return false;
    CFormColumn& c = t.m_aColumns[position];
    if (c.Id() != 0 && doc && doc->GetColumnShowMode(t, position) != 2)
        return false;
    // The heading follows: a column hidden takes its words along, a column
    // shown gets a block of its own, so no word moves over another column.
    CHeadingCells::SetShown(t, position, shown);
    return true;
}

bool CColumnPageOps::CanDelete(const CFormTemplate& t, int position)
{
    return position >= 0 && position < t.m_aColumns.size() && t.m_aColumns[position].Id() == 0;
}

bool CColumnPageOps::Delete(CFormTemplate& t, int position)
{
    if (!CanDelete(t, position))
        return false;
    if (t.m_aColumns[position].IsShown())
        CHeadingCells::RemoveColumn(t, CHeadingCells::ShownIndex(t, position));
    t.m_aColumns.removeAt(position);
    return true;
}

void CColumnPageOps::RestoreDefaults(CKvDoc* doc, CFormTemplate& t)
{
    // The document's defaults are appended to what the layout holds.
    t.m_aColumns.clear();
    doc->SetDefaultColumns(t);
}

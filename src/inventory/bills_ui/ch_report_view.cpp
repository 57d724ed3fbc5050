/*
 * Fits the general form view to a CChReportDoc, which each override finds by a dynamic_cast, doing
 * without the totals row, formatted notes or code-cell names when the cast gives null.
 */
#include "inventory/bills_ui/ch_report_view.h"

#include "forms/form_head_note.h"
#include "forms_ui/code_cell_name.h"
#include "inventory/bills/ch_report_doc.h"

CChReportView::CChReportView(CChReportDoc* doc, QWidget* parent) : CForthView(doc, parent) {}

void CChReportView::InitLayout()
{
    auto* doc = dynamic_cast<CChReportDoc*>(GetDocument());
    // Set before the base class lays out the view, so that the totals row is counted.
    Layout().totalsRows = doc && doc->IsClassified() ? 1 : 0;
    CForthView::InitLayout();
}

void CChReportView::FormatNoteField(CFormHeadNote& note)
{
    if (auto* doc = dynamic_cast<CChReportDoc*>(GetDocument()))
        doc->FormatNoteField(note.sNote, note.sWords);
}

bool CChReportView::DrawTextCell(QPainter* p, int row, int column, const QString& area)
{
    auto* doc = dynamic_cast<CChReportDoc*>(GetDocument());
    return doc && doc->IsClassified() &&
           DrawNameInCodeCell(*this, p, row, column, area, CChReportDoc::Code, CChReportDoc::Name);
}

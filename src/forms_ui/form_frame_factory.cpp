/*
 * Joins a view, from the given maker or else a plain CForthView, to a new child frame.
 */
#include "forms_ui/form_frame_factory.h"

#include "forms/kv_doc_template.h"
#include "forms_ui/form_child_frm.h"
#include "forms_ui/forth_view.h"

#include <QMdiArea>

CFormFrameFactory::CFormFrameFactory(QMdiArea* area, ViewMaker maker) : m_area(area), m_maker(std::move(maker)) {}

IFormFrame* CFormFrameFactory::CreateFrame(CKvDocTemplate* docTemplate, CKvDoc* doc)
{
    CForthView* view = m_maker ? m_maker(doc) : new CForthView(doc);
    // A maker can decline by returning null; then no frame is made.
    if (!view)
        return nullptr;
    return CFormChildFrm::Make(m_area, doc, view, docTemplate ? docTemplate->GetResourceId() : 0);
}

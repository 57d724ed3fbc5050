/*
 * Builds a page whose only content is one list control, bound to the caller's document and layout.
 */
#include "forms_ui/designer/kv_public_page4.h"

#include "forms_ui/designer/head_note_list_ctrl.h"

#include <QVBoxLayout>

CKvPublicPage4::CKvPublicPage4(CKvDoc* doc, CFormTemplate* layout, QWidget* parent)
    : QWidget(parent), m_pList(new CHeadNoteListCtrl(doc, layout, this))
{
    auto* box = new QVBoxLayout(this);
    box->addWidget(m_pList);
}

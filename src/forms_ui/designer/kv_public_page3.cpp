/*
 * Fills the page with the heading word list, built on the document and layout passed in.
 */
#include "forms_ui/designer/kv_public_page3.h"

#include "forms_ui/designer/top_word_list_ctrl.h"

#include <QVBoxLayout>

CKvPublicPage3::CKvPublicPage3(CKvDoc* doc, CFormTemplate* layout, QWidget* parent)
    : QWidget(parent), m_pList(new CTopWordListCtrl(doc, layout, this))
{
    auto* box = new QVBoxLayout(this);
    box->addWidget(m_pList);
}

/*
 * Fills the page with the column list, which works directly on the layout passed in.
 */
#include "forms_ui/designer/kv_public_page2.h"

#include "forms_ui/designer/column_list_ctrl.h"

#include <QVBoxLayout>

CKvPublicPage2::CKvPublicPage2(CKvDoc* doc, CFormTemplate* layout, QWidget* parent)
    : QWidget(parent), m_pList(new CColumnListCtrl(doc, layout, this))
{
    auto* box = new QVBoxLayout(this);
    box->addWidget(m_pList);
}

/*
 * Builds a four-tab sheet around one model. Page 1 gets the model itself, while pages 2 to 4 get a
 * pointer to the model's layout, so they share one set of data and need only refresh when their
 * tab is entered. CheckInput takes over the input of page 1, lets the model confirm it and reports
 * success only when the model answers Closed.
 */
#include "forms_ui/designer/kv_public_sheet.h"

#include "forms_ui/designer/column_list_ctrl.h"
#include "forms_ui/designer/head_note_list_ctrl.h"
#include "forms_ui/designer/kv_public_page1.h"
#include "forms_ui/designer/kv_public_page2.h"
#include "forms_ui/designer/kv_public_page3.h"
#include "forms_ui/designer/kv_public_page4.h"
#include "forms_ui/designer/top_word_list_ctrl.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

CKvPublicSheet::CKvPublicSheet(CKvDoc* doc, QWidget* parent) : CKvDlg(852, parent)
{
    setWindowTitle(QStringLiteral("文档属性"));
    // The model is loaded before the pages are made: a list such as CTopWordListCtrl reads the
    // layout in its own constructor.
    m_model.Init(doc);

    m_pTabs = new QTabWidget(this);
    m_pPage1 = new CKvPublicPage1(&m_model, m_pTabs);
    m_pPage2 = new CKvPublicPage2(doc, &m_model.m_Layout, m_pTabs);
    m_pPage3 = new CKvPublicPage3(doc, &m_model.m_Layout, m_pTabs);
    m_pPage4 = new CKvPublicPage4(doc, &m_model.m_Layout, m_pTabs);
    m_pTabs->addTab(m_pPage1, QStringLiteral("综合设置"));
    m_pTabs->addTab(m_pPage2, QStringLiteral("栏 属 性  "));
    m_pTabs->addTab(m_pPage3, QStringLiteral("栏头属性"));
    m_pTabs->addTab(m_pPage4, QStringLiteral("表头表尾属性"));
    // Each page shows the layout as the other pages left it.
    connect(m_pTabs, &QTabWidget::currentChanged, this, [this](int index) {
        // The indexes follow the order of the addTab calls, so moving or inserting a tab means
        // changing them too. The first addTab already emits currentChanged, which is not seen here
        // because the connection is made later.
        if (index == 0)
            m_pPage1->OnSetActive();
        else if (index == 1)
            m_pPage2->List()->Refill();
        else if (index == 2)
            m_pPage3->List()->Refill();
        else if (index == 3)
            m_pPage4->List()->Refill();
    });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    SetOkButton(buttons->button(QDialogButtonBox::Ok));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The lists use Enter themselves.
    SetEnterMovesFocus(false);
    auto* box = new QVBoxLayout(this);
    box->addWidget(m_pTabs);
    box->addWidget(buttons);
}

bool CKvPublicSheet::CheckInput()
{
    const QString rows = m_pPage1->TakeOver();
    const CFormPropsModel::Result r = m_model.Confirm(rows);
    if (r == CFormPropsModel::StayOnNumber) {
        // Page 1 comes to the front first; focus set on a field of a hidden tab would not show the
        // user where to type.
        m_pTabs->setCurrentWidget(m_pPage1);
        m_pPage1->NumberEdit()->setFocus();
    }
    return r == CFormPropsModel::Closed;
}

int CKvPublicSheet::Run(CKvDoc* doc, QWidget* parent)
{
    CKvPublicSheet sheet(doc, parent);
    return sheet.exec();
}

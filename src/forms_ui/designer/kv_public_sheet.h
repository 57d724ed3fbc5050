#pragma once

#include "forms/designer/form_props_model.h"
#include "ui/dialog/kv_dlg.h"

class CKvDoc;
class CKvPublicPage1;
class CKvPublicPage2;
class CKvPublicPage3;
class CKvPublicPage4;
class QTabWidget;

// The form properties sheet ("文档属性"): a copy of the document's layout
// edited on four pages and stored by OK. The open document keeps the layout
// it was built with until the form is opened again.
class CKvPublicSheet : public CKvDlg
{
    Q_OBJECT
public:
    explicit CKvPublicSheet(CKvDoc* doc, QWidget* parent = nullptr);

    bool CheckInput() override;

    CFormPropsModel& Model() { return m_model; }
    QTabWidget* Tabs() const { return m_pTabs; }
    CKvPublicPage1* Page1() const { return m_pPage1; }
    CKvPublicPage2* Page2() const { return m_pPage2; }
    CKvPublicPage3* Page3() const { return m_pPage3; }
    CKvPublicPage4* Page4() const { return m_pPage4; }

    // Runs the sheet modally on a document (what the main window's
    // properties command does).
    static int Run(CKvDoc* doc, QWidget* parent = nullptr);

private:
    CFormPropsModel m_model;
    QTabWidget* m_pTabs;
    CKvPublicPage1* m_pPage1;
    CKvPublicPage2* m_pPage2;
    CKvPublicPage3* m_pPage3;
    CKvPublicPage4* m_pPage4;
};

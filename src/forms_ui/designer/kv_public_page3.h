#pragma once

#include <QWidget>

class CFormTemplate;
class CKvDoc;
class CTopWordListCtrl;

// The column heading page ("栏头属性"): the heading words.
class CKvPublicPage3 : public QWidget
{
    Q_OBJECT
public:
    CKvPublicPage3(CKvDoc* doc, CFormTemplate* layout, QWidget* parent = nullptr);
    CTopWordListCtrl* List() const { return m_pList; }

private:
    CTopWordListCtrl* m_pList;
};

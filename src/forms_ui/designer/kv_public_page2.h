#pragma once

#include <QWidget>

class CFormTemplate;
class CKvDoc;
class CColumnListCtrl;

// The column page ("栏 属 性  "): the columns of the edited layout.
class CKvPublicPage2 : public QWidget
{
    Q_OBJECT
public:
    CKvPublicPage2(CKvDoc* doc, CFormTemplate* layout, QWidget* parent = nullptr);
    CColumnListCtrl* List() const { return m_pList; }

private:
    CColumnListCtrl* m_pList;
};

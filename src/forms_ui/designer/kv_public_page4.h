#pragma once

#include <QWidget>

class CFormTemplate;
class CKvDoc;
class CHeadNoteListCtrl;

// The head and tail field page ("表头表尾属性"): the note fields.
class CKvPublicPage4 : public QWidget
{
    Q_OBJECT
public:
    CKvPublicPage4(CKvDoc* doc, CFormTemplate* layout, QWidget* parent = nullptr);
    CHeadNoteListCtrl* List() const { return m_pList; }

private:
    CHeadNoteListCtrl* m_pList;
};

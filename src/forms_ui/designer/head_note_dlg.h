/*
 * Declares the dialog for one note field, which works on values held in m_edit and needs the
 * layout again when the input is checked.
 */
#pragma once

#include "forms/designer/head_note_edit.h"
#include "ui/dialog/kv_dlg.h"

class CFormTemplate;
class CKvDoc;
class CMaskEdit;
class QRadioButton;
class QSpinBox;

// The note field dialog ("表头表尾属性修改").
class CHeadNoteDlg : public CKvDlg
{
    Q_OBJECT
public:
    CHeadNoteDlg(CKvDoc* doc, CFormTemplate* layout, bool isNew, int index, QWidget* parent = nullptr);

    bool CheckInput() override;
    QWidget* Control(int id) const;
    CHeadNoteEdit& Edit() { return m_edit; }

private:
    CFormTemplate* m_pLayout;
    // CheckInput overwrites the note's fields in here from the controls, so values set through
    // Edit() beforehand are replaced.
    CHeadNoteEdit m_edit;
    CMaskEdit* m_pNote;
    CMaskEdit* m_pWords;
    QSpinBox* m_pRow;
    QRadioButton* m_pHead;
    QRadioButton* m_pTail;
    QSpinBox* m_pPosition;
    QRadioButton* m_pUse;
    QRadioButton* m_pNoUse;
    QSpinBox* m_pLength;
};

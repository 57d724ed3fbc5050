#pragma once

#include "forms/designer/column_edit.h"
#include "ui/dialog/kv_dlg.h"

class CFormTemplate;
class CKvDoc;
class CMaskEdit;
class QButtonGroup;
class QComboBox;
class QRadioButton;
class QSpinBox;

// The column properties dialog ("栏属性修改") of the column page. OK writes
// the column into the layout; Position() is then its place + 1.
class CColumnPropDlg : public CKvDlg
{
    Q_OBJECT
public:
    CColumnPropDlg(CKvDoc* doc, CFormTemplate* layout, bool isNew, int position, QWidget* parent = nullptr);

    bool CheckInput() override;
    int Position() const { return m_edit.FinalPosition(); }

    CColumnEdit& Edit() { return m_edit; }
    // Controls by their ids (1010 position ... 1030 total).
    QWidget* Control(int id) const;
    void SetNumber(bool number);

protected:
    void OnInitDialog() override;

private:
    void ToControls();
    void FromControls();
    void UpdateEnabled();

    CFormTemplate* m_pLayout;
    CColumnEdit m_edit;
    QSpinBox* m_pPosition;
    QComboBox* m_pKind;
    CMaskEdit* m_pName;
    CMaskEdit* m_pFormula;
    QRadioButton* m_pNumber;
    QRadioButton* m_pText;
    QButtonGroup* m_pAlign;
    QComboBox* m_pScale;
    QComboBox* m_pTotal;
    QSpinBox* m_pDisplay;
    QSpinBox* m_pEditWidth;
    QSpinBox* m_pLess;
    QSpinBox* m_pMore;
};

#pragma once

#include "forms/designer/top_word_edit.h"
#include "ui/dialog/kv_dlg.h"

class CFormTemplate;
class CMaskEdit;
class QSpinBox;

// The heading word dialog ("修改栏名、栏头单元块坐标"). Ready() is false when
// a new word has no free cell left; the caller then does not run it.
class CTopWordDlg : public CKvDlg
{
    Q_OBJECT
public:
    CTopWordDlg(CFormTemplate* layout, bool isNew, int index, QWidget* parent = nullptr);

    bool Ready() const { return m_bReady; }
    bool CheckInput() override;
    QWidget* Control(int id) const;

private:
    CFormTemplate* m_pLayout;
    CTopWordEdit m_edit;
    bool m_bReady = false;
    CMaskEdit* m_pWords;
    QSpinBox* m_pCol1;
    QSpinBox* m_pRow1;
    QSpinBox* m_pCol2;
    QSpinBox* m_pRow2;
};

#pragma once

#include "ui/dialog/kv_dlg.h"

class CBbSaveForm;
class CMaskEdit;
class QGroupBox;

// "文件保存": the number, name and submission number of a report ("母表")
// and of its sub-table ("子表") over a CBbSaveForm; the mode decides the
// caption and which group may be edited. OK runs the form's checks.
class CBbSaveDlg : public CKvDlg
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 832;

    CBbSaveDlg(CBbSaveForm& form, QWidget* parent = nullptr);

    bool CheckInput() override;

    // The edits by control number (1045 to 1050).
    CMaskEdit* Edit(int control) const;
    QGroupBox* MotherGroup() const { return m_pMother; }
    QGroupBox* SubGroup() const { return m_pSub; }

private:
    CBbSaveForm& m_form;
    QGroupBox* m_pMother;
    QGroupBox* m_pSub;
    CMaskEdit* m_pEdits[6];
};

#pragma once

#include "formula/formula_var_set.h"
#include "ui/dialog/kv_dlg.h"

class CDaoDatabase;
class CVarListCtrl;
class QPushButton;

// "变量的增加、修改及删除" (dialog 820): edits a copy of a variable set. After
// OK, Result() holds the edited set; the caller decides what to do with it.
// The year file given (null: none) names where copied variables come from.
class CVarTableDlg : public CKvDlg
{
    Q_OBJECT

public:
    explicit CVarTableDlg(const CFormulaVarSet& vars, CDaoDatabase* yearFile = nullptr, QWidget* parent = nullptr);

    const CFormulaVarSet& Result() const { return m_result; }
    CVarListCtrl* List() const { return m_pList; }

    // Enables "&M.修改" for exactly one selected row, "&D.删除" for any.
    void UpdateButtons();

protected:
    // "&S.确认": the result set takes the working copy.
    void OnOK() override;

private:
    CVarListCtrl* m_pList;
    QPushButton* m_pAdd;
    QPushButton* m_pChange;
    QPushButton* m_pRemove;
    CFormulaVarSet m_result;
};

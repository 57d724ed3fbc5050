#pragma once

#include "admin/operator_admin.h"
#include "ui/dialog/kv_dlg.h"

class COperatorList;
class CRightsList;
class QLabel;
class QTabBar;

// "操作员及其操作权限表": the operators of the open year file on the left;
// on the right the rights of the selected operator in one right group per
// tab, each granted or revoked with its check box at once. Every change is
// written and logged at once; 关闭 ends the dialog. Only the administrator
// "101" gets it: for anyone else exec() returns at once.
class COperatorDlg : public CKvDlg
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 810;

    explicit COperatorDlg(CKvApp& app, QWidget* parent = nullptr);

    int exec() override;
    // Enter modifies the selected operator and keeps the dialog open.
    bool CheckInput() override;

    COperatorList* Operators() const { return m_pOperators; }
    CRightsList* Rights() const { return m_pRights; }
    QTabBar* Tabs() const { return m_pTabs; }
    QLabel* RightsCaption() const { return m_pCaption; }

protected:
    void OnInitDialog() override;

private:
    void OnTabChanged(int tab);
    void OnOperatorChanged();

    COperatorAdmin m_admin;
    COperatorList* m_pOperators;
    CRightsList* m_pRights;
    QTabBar* m_pTabs;
    QLabel* m_pCaption;
};

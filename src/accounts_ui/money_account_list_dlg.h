#pragma once

#include "ui/dialog/kv_dlg.h"

#include <QString>

class CDaoDatabase;
class CMoneyAccountList;

// "货币资金帐户目录..." (dialog 936): the money accounts in one list and no
// buttons. Maintenance (the settings command) keeps the accounts; picking
// (the ledgers and the settlement bill) hands the chosen account's code back
// in Code() after Accepted.
class CMoneyAccountListDlg : public CKvDlg
{
    Q_OBJECT

public:
    // The row of code is selected at first (the first row when it is empty
    // or absent).
    CMoneyAccountListDlg(CDaoDatabase* db, const QString& code, bool picking, QWidget* parent = nullptr);

    QString Code() const { return m_sCode; }
    bool IsPicking() const { return m_bPicking; }
    CMoneyAccountList* List() const { return m_pList; }

    // Picking: takes the selected account's code and closes; keeping: the
    // selected account is modified and the dialog stays.
    bool CheckInput() override;

private:
    QString m_sCode;
    bool m_bPicking;
    CMoneyAccountList* m_pList;
};

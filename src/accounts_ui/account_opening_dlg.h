#pragma once

#include "ui/dialog/kv_dlg.h"

class CAccountOpeningList;
class CDaoDatabase;
class QRadioButton;

// "录入或调整往来帐年初余额" (dialog 938): the opening balances of the
// payables or of the receivables, kept through the list's commands; Enter
// or OK modifies the selected entry, and only "关闭(&X)" closes.
class CAccountOpeningDlg : public CKvDlg
{
    Q_OBJECT

public:
    CAccountOpeningDlg(CDaoDatabase* db, int dataYear, QWidget* parent = nullptr);

    CAccountOpeningList* List() const { return m_pList; }
    QRadioButton* PayableButton() const { return m_pPayable; }
    QRadioButton* ReceivableButton() const { return m_pReceivable; }

    bool CheckInput() override;
    void OnKindChanged();

private:
    CAccountOpeningList* m_pList;
    QRadioButton* m_pPayable;
    QRadioButton* m_pReceivable;
};

#pragma once

#include "ui/dialog/kv_dlg.h"

class CSettlementDirectory;
class CSettlementDirList;
class QComboBox;
class QLineEdit;
class QPushButton;

// The settlement bill directory (dialog 935): the stored bills of one type,
// filtered by month, operator, party and voucher state; OK opens the
// selected bill.
class CSettlementDirDlg : public CKvDlg
{
    Q_OBJECT

public:
    CSettlementDirDlg(CSettlementDirectory& directory, const QString& caption, int iconId,
                      QWidget* parent = nullptr);

    CSettlementDirList* List() const { return m_pList; }
    QComboBox* MonthList() const { return m_pMonth; }
    QComboBox* OperatorList() const { return m_pOperator; }
    QLineEdit* PartyText() const { return m_pParty; }
    QPushButton* BrowseButton() const { return m_pBrowse; }

    // Exactly one stored bill selected: it is chosen.
    bool CheckInput() override;

    void OnMonthCloseUp(int item);
    void OnOperatorCloseUp(int item);
    void OnBrowseParty();

private:
    CSettlementDirectory& m_dir;
    CSettlementDirList* m_pList;
    QComboBox* m_pMonth;
    QComboBox* m_pOperator;
    QLineEdit* m_pParty;
    QPushButton* m_pBrowse;
};

#pragma once

#include "inventory/bills/goods_bill_directory.h"
#include "ui/dialog/kv_dlg.h"

#include <QStringList>

class CDaoDatabase;
class CGoodsBillDirList;
class CKvonDocDj;
class QComboBox;
class QLineEdit;
class QPushButton;

// "存货单据目录" (dialog 927): the stored bills of one kind, filtered by
// month, biller, keeper and party; the user opens one. The filters come from
// the template's query strings and go back there on OK.
class CGoodsBillDirDlg : public CKvDlg
{
    Q_OBJECT
public:
    // The bills of the session's year file, listed for its operator.
    CGoodsBillDirDlg(int kind, const QStringList& strings, const QString& caption, const CKvSession& session,
                     QWidget* parent = nullptr);

    CGoodsBillDirList* List() const { return m_pList; }
    QComboBox* MonthBox() const { return m_pMonth; }
    QComboBox* BillerBox() const { return m_pBiller; }
    QComboBox* KeeperBox() const { return m_pKeeper; }
    QLineEdit* PartyText() const { return m_pParty; }
    QPushButton* PartyButton() const { return m_pBrowse; }

    // After Accepted: the bill chosen and the filters to keep.
    const CGoodsBillHeader& Chosen() const { return m_chosen; }
    const GoodsBillDirectory::State& State() const;

    // Exactly one row selected whose bill is stored.
    bool CheckInput() override;

    // Runs the dialog as the goods-bill document's directory
    // (IInventoryUiServices::ChooseBill).
    static bool Run(CKvonDocDj& doc, QStringList& strings, CGoodsBillHeader& chosen);

private:
    void OnMonthChanged(int index);
    void OnOperatorChanged(QComboBox* box, QString& filter);
    void OnBrowseParty();
    void ShowParty();

    int m_nKind;
    CDaoDatabase* m_pDb;
    CGoodsBillDirList* m_pList;
    QComboBox* m_pMonth;
    QComboBox* m_pBiller;
    QComboBox* m_pKeeper;
    QLineEdit* m_pParty;
    QPushButton* m_pBrowse;
    CGoodsBillHeader m_chosen;
};

#pragma once

#include "accounts/money_account.h"
#include "ui/list/picking_list.h"

#include <QList>

#include <functional>

class CDaoDatabase;
class CMoneyAccountEditDlg;

// The list of money accounts (control 1022 of the account list dialog): one
// row per account, code and name. New, modify and delete need the right
// "0802" in every mode, also while picking; open picks the account in
// picking mode and modifies it otherwise.
class CMoneyAccountList : public CKvPickingList
{
    Q_OBJECT

public:
    CMoneyAccountList(CDaoDatabase* db, bool picking, QWidget* parent = nullptr);

    // Reloads every account and selects the row of the code (the first row
    // when it is absent), made visible.
    void Fill(const QString& code);
    const QList<CMoneyAccount>& Accounts() const { return m_accounts; }
    // The code of the first selected row; empty without a selection.
    QString SelectedCode() const;

    // --- The list base's operations -----------------------------------------
    void CustomizeContextMenu(QMenu* menu) override;
    bool IsCommandAllowed(int command) override;
    QString GetDatabaseName() override;
    QList<QIcon> GetIcons() override;
    void OnNew() override;
    void OnModify() override;
    void OnDelete() override;

    // Runs the editor modally; tests replace it.
    std::function<int(CMoneyAccountEditDlg&)> m_runEditor;

private:
    void SelectAndShow(int row);

    CDaoDatabase* m_pDb;
    QList<CMoneyAccount> m_accounts;
};

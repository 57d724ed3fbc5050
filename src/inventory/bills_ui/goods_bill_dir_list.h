#pragma once

#include "core/session/kv_session.h"
#include "inventory/bills/goods_bill_directory.h"
#include "inventory/catalogue/accounting_method.h"
#include "ui/list/kv_list_ctrl.h"

#include <QHash>

class CDaoDatabase;
class QAction;

// The bills of one kind in the inventory bill directory (list 1004): one
// row per stored bill meeting the filters, by serial number. From its
// context menu the bills are deleted, their receipt confirmed or cancelled,
// the filters on receipt and voucher switched and the bills of one voucher
// listed.
class CGoodsBillDirList : public CKvListCtrl
{
    Q_OBJECT
public:
    // The bills of the session's year file; its operator and year are the
    // ones bills are changed and deleted as.
    CGoodsBillDirList(const GoodsBillDirectory::State& state, const CKvSession& session, QWidget* parent = nullptr);

    GoodsBillDirectory::State& State() { return m_state; }
    // Lists the bills again and selects the row of the number (exact).
    void Fill(const QString& select = QString());
    // The serial number of a row.
    QString NumberAt(int row) const;
    // The serial numbers of the selected rows in list order, with their rows.
    QStringList SelectedNumbers(QList<int>* rows = nullptr) const;

    void CustomizeContextMenu(QMenu* menu) override;
    bool IsCommandAllowed(int command) override;
    QString GetDatabaseName() override;
    void OnOpen() override;
    void OnDelete() override;
    void RunCommand(int command) override;

    void OnChangeReceipt();
    void ToggleFilter(int command);
    void OnSameVoucher();

Q_SIGNALS:
    // OK is asked for (open, double click, Enter).
    void OpenRequested();

private:
    void UpdateChecks();
    int LastCostedMonth() const;

    GoodsBillDirectory::State m_state;
    CDaoDatabase* m_pDb;
    CKvSession m_session;
    CAccountingMethod m_options;
    CGoodsBillFilter m_extra; // the voucher command's filter, used once
    bool m_bUseExtra = false;
    QHash<int, QAction*> m_checks;
};

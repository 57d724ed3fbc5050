#pragma once

#include "ui/list/kv_list_ctrl.h"

class CSettlementDirectory;
class QAction;

// The list of the settlement bill directory (control 1004): one row per
// stored bill; open, delete and the three voucher filters.
class CSettlementDirList : public CKvListCtrl
{
    Q_OBJECT

public:
    CSettlementDirList(CSettlementDirectory& directory, int iconId, QWidget* parent = nullptr);

    // Refills from the directory's filters and selects its number to select.
    void Fill();
    QString NumberAt(int row) const { return ItemText(row, 0); }

    void CustomizeContextMenu(QMenu* menu) override;
    bool IsCommandAllowed(int command) override;
    QString GetDatabaseName() override;
    QList<QIcon> GetIcons() override;
    void OnOpen() override;
    void OnDelete() override;
    void OnOwnCommand(int command) override;

Q_SIGNALS:
    void chooseRequested();

private:
    CSettlementDirectory& m_dir;
    int m_nIconId;
    QAction* m_pWithVoucher = nullptr;
    QAction* m_pWithoutVoucher = nullptr;
};

#pragma once

#include "ui/list/kv_list_ctrl.h"

// The item list of "年末转账" (control 1026): one row per item the modules
// offer, drawn with the first icon while its tables are empty in the open
// year file and with the second once they hold rows. Open ("结转", Enter,
// double-click) carries the selected items.
class CYearEndItemList : public CKvListCtrl
{
    Q_OBJECT

public:
    explicit CYearEndItemList(QWidget* parent = nullptr);

    // Whether the row shows the icon of an item whose tables hold rows.
    bool IsCarried(int row) const;
    void AddItem(const QString& name, bool carried);

    void CustomizeContextMenu(QMenu* menu) override;
    bool IsCommandAllowed(int command) override;
    QList<QIcon> GetIcons() override;
    void OnOpen() override;

Q_SIGNALS:
    void CarryRequested();
};

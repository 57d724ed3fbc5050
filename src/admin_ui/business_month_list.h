#pragma once

#include "ui/list/kv_list_ctrl.h"

class CDaoDatabase;
class CBusinessMonthArray;

// The month list of "设置业务月" (control 1011): one row per calendar entry,
// its name and its date, whole rows selected. Open and modify start a
// change of the one selected entry; nothing is added, deleted or pasted.
class CBusinessMonthList : public CKvListCtrl
{
    Q_OBJECT

public:
    CBusinessMonthList(CDaoDatabase* db, QWidget* parent = nullptr);

    // Shows the entries (at most 13).
    void Fill(const CBusinessMonthArray& months);

    void CustomizeContextMenu(QMenu* menu) override;
    bool IsCommandAllowed(int command) override;
    QString GetDatabaseName() override;
    QList<QIcon> GetIcons() override;
    void OnOpen() override { OnModify(); }
    void OnModify() override;

Q_SIGNALS:
    // The user asked to change the selected entry.
    void ModifyRequested();

private:
    CDaoDatabase* m_pDb;
};

#pragma once

#include "ui/list/kv_list_ctrl.h"

#include "core/session/kv_session.h"

class CDaoDatabase;

// The list of the cost sheets (control 1012 of "出库存货成本计算单"): one row
// per costed month with its operator and the four vouchers of its costs,
// whole rows selected. Only the last costed month's sheet can be deleted,
// and only by the operator who saved it before it is booked; copy, new and
// modify are not offered.
class CCostSheetList : public CKvListCtrl
{
    Q_OBJECT

public:
    // The cost sheets of the session's year file, changed as its operator.
    CCostSheetList(const CKvSession& session, QWidget* parent = nullptr);

    // Reloads the cost sheets and selects the row of the month (the first
    // row when there is none), made visible.
    void Fill(int month);
    // The month of a row.
    int MonthAt(int row) const;

    void CustomizeContextMenu(QMenu* menu) override;
    bool IsCommandAllowed(int command) override;
    QString GetDatabaseName() override;
    QList<QIcon> GetIcons() override;
    void OnDelete() override;

private:
    CDaoDatabase* m_pDb;
    CKvSession m_session;
};

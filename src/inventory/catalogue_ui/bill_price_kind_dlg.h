#pragma once

#include "ui/dialog/kv_dlg.h"
#include "ui/list/kv_list_ctrl.h"

class CDaoDatabase;

// The sale-price kinds with a check box each (control 1058); at most one
// is checked. Its context menu offers no changes and no clipboard.
class CPriceKindList : public CKvListCtrl
{
    Q_OBJECT

public:
    explicit CPriceKindList(QWidget* parent = nullptr);

    void Fill(const QStringList& names, int checked);
    // The first checked row, -1 when none is.
    int CheckedRow() const;

    bool IsCommandAllowed(int command) override;
    void CustomizeContextMenu(QMenu* menu) override;

private:
    void OnItemChanged(int row);

    bool m_bFilling = false;
};

// "设置开单价种" (dialog 930): the sale-price kind whose price bills
// propose. OK stores the checked kind, or none (BillPriceKind::Store).
class CBillPriceKindDlg : public CKvDlg
{
    Q_OBJECT

public:
    explicit CBillPriceKindDlg(CDaoDatabase* db, QWidget* parent = nullptr);

    CPriceKindList* List() const { return m_pList; }

    bool CheckInput() override;

private:
    CDaoDatabase* m_pDb;
    CPriceKindList* m_pList;
};

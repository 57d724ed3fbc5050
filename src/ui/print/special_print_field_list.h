#pragma once

#include "ui/list/kv_list_ctrl.h"

class CSpecialPrintDlg;

// The field list of the special print settings dialog: one row per print
// field. Its context menu carries "打印坐标图" and "恢复默认值" in place of
// cut, copy and paste; every command asks the dialog whether it may run and
// is run by the dialog.
class CSpecialPrintFieldList : public CKvListCtrl
{
    Q_OBJECT

public:
    explicit CSpecialPrintFieldList(CSpecialPrintDlg* owner, QWidget* parent = nullptr);

    void CustomizeContextMenu(QMenu* menu) override;
    bool IsCommandAllowed(int command) override;
    void OnNew() override;
    void OnOpen() override;
    void OnModify() override;
    void OnDelete() override;

private:
    CSpecialPrintDlg* m_pOwner;
};

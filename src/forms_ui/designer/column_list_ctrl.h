#pragma once

#include "ui/list/kv_list_ctrl.h"

#include <functional>

class CFormTemplate;
class CKvDoc;
class QDialog;

// The list of the column page: one row per column of the edited layout,
// the check box telling whether it is shown.
class CColumnListCtrl : public CKvListCtrl
{
    Q_OBJECT
public:
    CColumnListCtrl(CKvDoc* doc, CFormTemplate* layout, QWidget* parent = nullptr);

    // Refills from the layout (show modes applied) and selects a row (-1: none).
    void Refill(int select = -1);
    void RestoreDefaults();

    void CustomizeContextMenu(QMenu* menu) override;
    bool IsCommandAllowed(int command) override;
    Qt::Alignment GetColumnFormat(int column) override;
    void OnNew() override;
    void OnOpen() override;
    void OnModify() override;
    void OnDelete() override;

    // Runs a dialog modally; tests replace it.
    std::function<int(QDialog&)> m_runDialog;

private:
    void RunColumnDialog(bool isNew);
    void OnItemChanged(int row);

    CKvDoc* m_pDoc;
    CFormTemplate* m_pLayout;
    bool m_bFilling = false;
};

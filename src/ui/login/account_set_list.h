#pragma once

#include "ui/list/kv_list_ctrl.h"

#include <functional>

// The account-set list of the login form: single selection, one icon for
// every row, columns "账套名", "主管" and "文件名". Its context menu keeps
// "打开" and the items from "反向选择" on; "打开" needs exactly one row.
class CAccountSetList : public CKvListCtrl
{
    Q_OBJECT
public:
    explicit CAccountSetList(QWidget* parent = nullptr);

    // The login form's view style (0 icons, 1 details, 2 small icons,
    // 3 list) and the list's view commands.
    static int ViewCommandOfStyle(int style);
    static int StyleOfViewCommand(int command);

    // Called when the selected row changes.
    void SetSelectionHandler(std::function<void()> handler) { m_onSelection = std::move(handler); }
    // Called by "打开".
    void SetOpenHandler(std::function<void()> handler) { m_onOpen = std::move(handler); }

    void CustomizeContextMenu(QMenu* menu) override;
    bool IsCommandAllowed(int command) override;
    QList<QIcon> GetIcons() override;
    void OnOpen() override;

private:
    std::function<void()> m_onSelection;
    std::function<void()> m_onOpen;
};

#pragma once

#include "ui/list/kv_list_ctrl.h"

#include <QList>

#include <functional>

// The task list of the operation-log query: number, start time, machine and
// user of each task, whole rows selected. Its open command (Enter,
// double-click, "打开") chooses the one selected task, its delete command
// (Delete, "删除") removes the selected tasks; adding, changing and the
// clipboard are not offered.
class CLogTaskList : public CKvListCtrl
{
    Q_OBJECT

public:
    explicit CLogTaskList(QWidget* parent = nullptr);

    // The four columns, once after Init().
    void AddTaskColumns();

    // The task number of a row (its first column).
    int TaskAt(int row) const;
    QList<int> SelectedTasks() const;

    void CustomizeContextMenu(QMenu* menu) override;
    bool IsCommandAllowed(int command) override;
    QList<QIcon> GetIcons() override;
    // With exactly one task selected: the dialog's choice.
    void OnOpen() override;
    void OnDelete() override;

    std::function<void()> m_onOpen;
    std::function<void()> m_onDelete;
};

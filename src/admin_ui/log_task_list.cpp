/*
 * Lists log tasks and hands the open and delete commands to its owner through the callbacks
 * m_onOpen and m_onDelete. The first column doubles as the key: TaskAt reads the task number back
 * from its text, and SelectedTasks builds on that.
 */
#include "admin_ui/log_task_list.h"

#include "core/session/command_ids.h"
#include "ui/list/list_grid_lines.h"

#include <QAction>
#include <QMenu>
#include <QStyle>
#include <QTreeView>

namespace {
// Shared by the context menu and IsCommandAllowed, so that a command missing from the menu is also
// refused when it arrives another way.
bool IsLeftOut(int command)
{
    return command == CommandId::New || command == CommandId::Modify || command == CommandId::EditCut || command == CommandId::EditCopy
           || command == CommandId::EditPaste;
}
} // namespace

CLogTaskList::CLogTaskList(QWidget* parent) : CKvListCtrl(parent)
{
    setObjectName(QStringLiteral("1000"));
    // Grid lines between the cells.
    KvShowGridLines(this);
}

void CLogTaskList::AddTaskColumns()
{
    AddColumns({QStringLiteral("任务号"), QStringLiteral("开始时间"), QStringLiteral("机器名"),
                QStringLiteral("用户名")},
               {50, 170, 160, 150});
}

int CLogTaskList::TaskAt(int row) const
{
    return ItemText(row, 0).toInt();
}

QList<int> CLogTaskList::SelectedTasks() const
{
    QList<int> tasks;
    for (int row : GetSelectedIndexes())
        tasks.append(TaskAt(row));
    return tasks;
}

void CLogTaskList::CustomizeContextMenu(QMenu* menu)
{
    // A copy of the menu's action list, because removeAction changes the original during the loop.
    const auto actions = menu->actions();
    for (QAction* a : actions) {
        if (IsLeftOut(a->data().toInt())) {
            menu->removeAction(a);
            // removeAction only detaches the action, so it is deleted here as well.
            delete a;
        }
    }
}

bool CLogTaskList::IsCommandAllowed(int command)
{
    if (IsLeftOut(command))
        return false;
    if (command == CommandId::Open)
        return SelectedCount() == 1;
    // Depends on the rows alone, not on the selection.
    if (command == CommandId::Delete)
        return ItemCount() > 0;
    return true;
}

QList<QIcon> CLogTaskList::GetIcons()
{
    return {style()->standardIcon(QStyle::SP_FileDialogDetailedView)};
}

void CLogTaskList::OnOpen()
{
    // The callback is tested too, since calling an empty std::function throws.
    if (SelectedCount() == 1 && m_onOpen)
        m_onOpen();
}

void CLogTaskList::OnDelete()
{
    if (m_onDelete)
        m_onDelete();
}

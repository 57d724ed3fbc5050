/*
 * Lists the year-end items with an icon and a stored flag for whether each is already carried.
 * Opening does no work here: it emits CarryRequested and leaves the carry to the receiver.
 */
#include "admin_ui/year_end_item_list.h"

#include "core/session/command_ids.h"
#include "ui/dialog/command_menu.h"

#include <QAction>
#include <QMenu>
#include <QStandardItemModel>
#include <QStyle>

namespace {
// Keeps the flag on the item itself, where IsCarried reads it back without looking at the icon.
constexpr int kCarriedRole = Qt::UserRole + 1;
} // namespace

CYearEndItemList::CYearEndItemList(QWidget* parent) : CKvListCtrl(parent)
{
    setObjectName(QStringLiteral("1026"));
    Init();
    AddColumns({QStringLiteral("结转项目")}, {400});
    SetViewMode(CommandId::ViewIcons);
}

bool CYearEndItemList::IsCarried(int row) const
{
    return Model()->item(row, 0)->data(kCarriedRole).toBool();
}

void CYearEndItemList::AddItem(const QString& name, bool carried)
{
    AddRow({name}, carried ? 1 : 0);
    // AddRow has just appended the row, so it is the last one.
    Model()->item(ItemCount() - 1, 0)->setData(carried, kCarriedRole);
}

void CYearEndItemList::CustomizeContextMenu(QMenu* menu)
{
    RemoveMenuCommands(menu, {CommandId::New, CommandId::Modify, CommandId::Delete, CommandId::EditCut,
                              CommandId::EditCopy, CommandId::EditPaste});
    // The open command keeps its id and only changes its caption.
    for (QAction* a : menu->actions())
        if (a->data().toInt() == CommandId::Open)
            a->setText(QStringLiteral("结转"));
}

bool CYearEndItemList::IsCommandAllowed(int command)
{
    return command != CommandId::Open || SelectedCount() > 0;
}

QList<QIcon> CYearEndItemList::GetIcons()
{
    // The order matters: AddItem uses index 0 for not carried and 1 for carried.
    return {style()->standardIcon(QStyle::SP_FileIcon), style()->standardIcon(QStyle::SP_DialogApplyButton)};
}

void CYearEndItemList::OnOpen()
{
    Q_EMIT CarryRequested();
}

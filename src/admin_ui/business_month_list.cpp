/*
 * Lists the month entries by name and date and turns both open and modify into the single signal
 * ModifyRequested. It changes no data itself: its owner fills it, listens for the signal and
 * writes a new date back into the row.
 */
#include "admin_ui/business_month_list.h"

#include "core/calendar/business_month_array.h"
#include "core/db/dao_database.h"
#include "core/session/command_ids.h"
#include "ui/dialog/command_menu.h"
#include "ui/list/list_grid_lines.h"

#include <QAction>
#include <QMenu>
#include <QStyle>
#include <QTreeView>

namespace {
constexpr int kMaxRows = 13;
} // namespace

CBusinessMonthList::CBusinessMonthList(CDaoDatabase* db, QWidget* parent) : CKvListCtrl(parent), m_pDb(db)
{
    setObjectName(QStringLiteral("1011"));
    KvShowGridLines(this);
    SetSingleSelection(true);
    Init();
    AddColumns({QStringLiteral("业务月"), QStringLiteral(" 年 月日")}, {150, 100});
}

void CBusinessMonthList::Fill(const CBusinessMonthArray& months)
{
    DeleteAllItems();
    // Rows follow the array order, so a row number is also the entry's index, which the dialog
    // passes to SetMonthStart. An array of 15 entries would fill rows 0 to 12.
    for (int i = 0; i < months.GetSize() && i < kMaxRows; ++i)
        AddRow({months.GetAt(i).sName, months.GetAt(i).sDate}, 0);
}

void CBusinessMonthList::CustomizeContextMenu(QMenu* menu)
{
    RemoveMenuCommands(menu, {CommandId::Open, CommandId::New, CommandId::Delete, CommandId::EditCopy,
                              CommandId::EditCut, CommandId::EditPaste});
    const QList<QAction*> actions = menu->actions();
    // With the commands gone, a separator may be left in second place; the size test comes first
    // so that actions[1] exists.
    if (actions.size() > 1 && actions[1]->isSeparator())
        menu->removeAction(actions[1]);
}

bool CBusinessMonthList::IsCommandAllowed(int command)
{
    if (command == CommandId::Open || command == CommandId::Modify)
        return SelectedCount() == 1;
    return true;
}

QString CBusinessMonthList::GetDatabaseName()
{
    return m_pDb ? m_pDb->GetName() : QString();
}

QList<QIcon> CBusinessMonthList::GetIcons()
{
    return {style()->standardIcon(QStyle::SP_FileDialogInfoView)};
}

void CBusinessMonthList::OnModify()
{
    // OnOpen ends here too, so opening a row is subject to the check for Modify.
    if (IsCommandEnabled(CommandId::Modify))
        Q_EMIT ModifyRequested();
}

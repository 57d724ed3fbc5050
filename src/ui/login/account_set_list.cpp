/*
 * Sets up the account-set list in its constructor and reports selection changes and opening
 * through optional handlers. The two static functions translate between the login form's style
 * numbers and the view commands; unknown values fall back to details in both directions.
 */
#include "ui/login/account_set_list.h"

#include "core/session/command_ids.h"

#include <QAction>
#include <QApplication>
#include <QItemSelectionModel>
#include <QMenu>
#include <QStyle>
#include <QListView>
#include <QTreeView>

CAccountSetList::CAccountSetList(QWidget* parent) : CKvListCtrl(parent)
{
    // Called in this constructor's body, Init reaches the menu and icon overrides of this class,
    // but not those of a class derived from it.
    Init();
    SetSingleSelection(true);
    AddColumns({QStringLiteral("账套名"), QStringLiteral("主管"), QStringLiteral("文件名")}, {130, 65, 400});
    // Both views share one selection model, so this connection covers every view mode.
    connect(IconView()->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (m_onSelection)
            m_onSelection();
    });
}

int CAccountSetList::ViewCommandOfStyle(int style)
{
    switch (style) {
    case 0:
        return CommandId::ViewIcons;
    case 2:
        return CommandId::ViewSmallIcons;
    case 3:
        return CommandId::ViewList;
    default:
        return CommandId::ViewDetails;
    }
}

int CAccountSetList::StyleOfViewCommand(int command)
{
    switch (command) {
    case CommandId::ViewIcons:
        return 0;
    case CommandId::ViewSmallIcons:
        return 2;
    case CommandId::ViewList:
        return 3;
    default:
        return 1;
    }
}

void CAccountSetList::CustomizeContextMenu(QMenu* menu)
{
    // Of the first nine items only "打开" (1) and the separator (4) stay.
    const QList<QAction*> actions = menu->actions();
    // The positions refer to the copied action list, so they stay valid while the menu shrinks;
    // the size test covers a shorter menu.
    for (int i = 8; i >= 0; --i)
        if (i != 1 && i != 4 && i < actions.size())
            menu->removeAction(actions[i]);
}

bool CAccountSetList::IsCommandAllowed(int command)
{
    if (command == CommandId::Open)
        return SelectedCount() == 1;
    return true;
}

QList<QIcon> CAccountSetList::GetIcons()
{
    return {QApplication::style()->standardIcon(QStyle::SP_DirIcon)};
}

void CAccountSetList::OnOpen()
{
    if (m_onOpen)
        m_onOpen();
}

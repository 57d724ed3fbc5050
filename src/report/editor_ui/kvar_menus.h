#pragma once

#include <QList>
#include <QString>

class CKvarChildFrm;

// The report window's menus: every command of the window with its text,
// keys and rules, the menus of the main window's menu bar that show them
// while the window is active, and the keys of the window's accelerators.
// Handlers of other areas hang on these commands with
// CKvCommandTable::Hang, keeping the rules set here.
namespace KvarMenus {

struct Menu
{
    QString title;
    QList<int> ids; // 0: a separator
};

// The menus, left to right.
QList<Menu> Layout();
// The menu text of a command, its keys after a tab.
QString Text(int id);
// The command an accelerator key stands for; 0 when none.
int CommandOfKey(int key, Qt::KeyboardModifiers modifiers);

// Adds every command to the window's table with its rules and the handlers
// of the window itself; makes the panes pass the accelerator keys to it.
void AddCommands(CKvarChildFrm& frame);
// The window's menus in the main window's menu bar (once per menu).
void Merge(CKvarChildFrm& frame);

} // namespace KvarMenus

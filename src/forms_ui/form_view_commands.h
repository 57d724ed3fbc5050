#pragma once

#include "core/session/command_ids.h"

#include <QList>
#include <QString>

// The menu texts of the form views' commands (CommandId). The view registers
// each command with its handler and enable rule in its own command table;
// while a form window is active the main window's menu items of the same
// ids run the active view's commands.
namespace FormViewMenus {
// The menu text of a view command ("打印(&P)...\tCtrl+P"); empty when the
// command has no menu item.
QString Text(int id);
// The view commands of the main window's file and edit menus, in order; 0
// is a separator.
const QList<int>& File();
const QList<int>& Edit();
} // namespace FormViewMenus

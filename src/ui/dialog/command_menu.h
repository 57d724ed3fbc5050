#pragma once

#include <QPoint>

#include <functional>
#include <initializer_list>
#include <span>

class QMenu;

// One item of a context menu: its caption and the command it carries as
// action data; a null caption stands for a separator.
struct KvMenuEntry
{
    const char* text;
    int id;
};

// Appends the entries to the menu, in order.
void AddMenuEntries(QMenu* menu, std::span<const KvMenuEntry> entries);

// Takes the items of the commands out of the menu (separators stay).
void RemoveMenuCommands(QMenu* menu, std::initializer_list<int> commands);

// Enables each command item of the menu (separators and submenus are left
// as they are) by the test of its command.
void EnableMenuCommands(QMenu* menu, const std::function<bool(int command)>& isEnabled);

// Shows the menu at the screen point; the command of the item chosen, 0 when
// none is chosen or the item carries no command.
int ExecCommandMenu(QMenu* menu, const QPoint& globalPos);

#pragma once

#include "ui/dialog/command_menu.h"

#include <Qt>

#include <span>

// What lists and trees have in common in their commands.

// The edit part of their context menus: new, open, modify, delete, a
// separator, cut, copy and paste.
std::span<const KvMenuEntry> ItemEditMenuEntries();
// The calculator's part (the program has no help).
std::span<const KvMenuEntry> ItemCalculatorMenuEntries();

// The command of a shortcut both have: Ctrl+N new, Ctrl+O open, Ctrl+M
// modify, Ctrl+X cut, Ctrl+C and Ctrl+Insert copy, Ctrl+V paste, Delete
// delete, Shift+Delete cut, Shift+Insert paste; 0 for any other key, with
// Ctrl and Shift together, and for Ctrl with a keypad key.
int ItemKeyCommand(int key, Qt::KeyboardModifiers modifiers);

// Open, modify, delete, copy and cut act on the selection and need one.
bool ItemCommandNeedsSelection(int command);

#pragma once

#include <QIcon>

// The program's icon: its windows' and dialogs' icon, and the maximised
// document window's icon in the menu bar's corner.
QIcon KvProgramIcon();

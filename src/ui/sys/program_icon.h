#pragma once

#include <QIcon>

// The program's icon: its windows' and dialogs' icon, and the maximised
// document window's icon in the menu bar's corner. Its tiles (16 to 64
// pixels) are drawn when a picture of the icon is first asked for, not
// when it is made.
QIcon KvProgramIcon();

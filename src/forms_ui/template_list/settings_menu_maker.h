#pragma once

// Makes the settings menus of the form modules ("设置(&S)" while no document
// is open) from the main window's command table: one menu per module and
// main window, made the first time it is asked for. The commands keep their
// handlers and enabling rules in the table.
void InstallSettingsMenuMaker();

#pragma once

class QMainWindow;
class QMenu;

// Ends the window menu with the open document windows of the main window,
// numbered in their order, the active one ticked; choosing one activates it.
// The list is made afresh each time the menu opens.
void KvListDocumentWindows(QMenu* menu, QMainWindow* main);

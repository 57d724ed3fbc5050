#pragma once

class QMainWindow;
class QMenu;

// Ends the window menu with the open document windows of the main window,
// numbered in their order, the active one ticked; choosing one activates it.
// The list is made afresh each time the menu opens.
void KvListDocumentWindows(QMenu* menu, QMainWindow* main);

// Adds the window menu ("窗口(&W)": cascade, tile and the document windows)
// before the help menu of the main window's menu bar, once: the document
// windows call it as they open.
void KvMergeWindowMenu(QMainWindow* main);

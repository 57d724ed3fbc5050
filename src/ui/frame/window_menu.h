#pragma once

#include <QStringList>

class QMainWindow;
class QMenu;

// Ends the window menu with the open document windows of the main window,
// numbered in their order, the active one ticked; choosing one activates it.
// Windows of one title (two bills of one kind) are told apart
// (KvWindowMenuTitles). The list is made afresh each time the menu opens.
void KvListDocumentWindows(QMenu* menu, QMainWindow* main);

// The titles the window menu shows for windows with these titles, in the
// same order: a title that two or more windows share is followed by the
// window's rank among them ("销货单 1", "销货单 2"); any other stays.
QStringList KvWindowMenuTitles(const QStringList& titles);

// Adds the window menu ("窗口(&W)": cascade, tile and the document windows)
// before the help menu of the main window's menu bar, once: the document
// windows call it as they open.
void KvMergeWindowMenu(QMainWindow* main);

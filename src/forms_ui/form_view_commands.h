#pragma once

#include <QList>
#include <QString>

// Command ids of the form views and their menu texts. The view registers
// each command with its handler and enable rule in its own command table;
// while a form window is active the main window's menu items of the same
// ids run the active view's commands.
namespace FormViewCmd {
// Document commands, answered by the view's document.
constexpr int New = 57600;
constexpr int Open = 57601;
constexpr int Close = 57602;
constexpr int Save = 57603;
constexpr int SaveAs = 57604;
constexpr int Properties = 43405;
constexpr int SaveAsText = 43409;
// Printing.
constexpr int PageSetup = 57605;
constexpr int Print = 57607;
constexpr int PrintDirect = 57608;
constexpr int PrintPreview = 57609;
constexpr int Overprint = 43400;
constexpr int OverprintPreview = 43408;
constexpr int OddPages = 43412;
constexpr int EvenPages = 43413;
// Editing.
constexpr int Calculator = 43002;
constexpr int DeleteSelection = 43007;
constexpr int PasteMany = 43401;
constexpr int FillColumn = 43402;
constexpr int InsertRowAt = 43403;
constexpr int InsertRowAfter = 43404;
constexpr int Copy = 57634;
constexpr int Cut = 57635;
constexpr int Find = 57636;
constexpr int Paste = 57637;
constexpr int FindNext = 57640;
constexpr int Replace = 57641;
constexpr int SelectAll = 57642;
constexpr int Undo = 57643;
constexpr int Redo = 57644;
} // namespace FormViewCmd

namespace FormViewMenus {
// The menu text of a view command ("打印(&P)...\tCtrl+P"); empty when the
// command has no menu item.
QString Text(int id);
// The view commands of the main window's file and edit menus, in order; 0
// is a separator.
const QList<int>& File();
const QList<int>& Edit();
} // namespace FormViewMenus

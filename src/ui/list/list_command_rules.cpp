#include "ui/list/list_command_rules.h"

#include "ui/dialog/ui_command_ids.h"
#include "ui/list/item_commands.h"

bool ListCommandStatePasses(int command, const KvListState& s)
{
    if (ItemCommandNeedsSelection(command))
        return s.selectedCount > 0;
    switch (command) {
    case UiCmd::LevelDown:
        return s.selectedCount == 1;
    case UiCmd::InvertSelection:
    case UiCmd::SelectAll:
        return s.itemCount > 0 && s.multiSelect;
    case UiCmd::PageSetup:
    case UiCmd::Print:
        return s.canPrint;
    case UiCmd::Paste:
        return s.clipboardHasData;
    case UiCmd::FindNext:
        return !s.findTextEmpty && s.itemCount > 0;
    case UiCmd::Find:
        return s.itemCount > 0;
    default:
        return true;
    }
}

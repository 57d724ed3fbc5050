#include "ui/tree/tree_command_rules.h"

#include "ui/dialog/ui_command_ids.h"
#include "ui/list/item_commands.h"

bool TreeCommandStatePasses(int command, bool hasSelection, bool clipboardHasData)
{
    if (ItemCommandNeedsSelection(command))
        return hasSelection;
    if (command == UiCmd::Paste)
        return clipboardHasData;
    return true;
}

/*
 * Tests selection before paste, so a command that needs an item is decided without regard to the
 * clipboard.
 */
#include "ui/tree/tree_command_rules.h"

#include "core/session/command_ids.h"
#include "ui/list/item_commands.h"

bool TreeCommandStatePasses(int command, bool hasSelection, bool clipboardHasData)
{
    if (ItemCommandNeedsSelection(command))
        return hasSelection;
    if (command == CommandId::EditPaste)
        return clipboardHasData;
    return true;
}

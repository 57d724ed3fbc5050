/*
 * Decides from a snapshot of list state whether a command may run; the selection rule comes before
 * the switch, so a command it covers never reaches a case.
 */
#include "ui/list/list_command_rules.h"

#include "core/session/command_ids.h"
#include "ui/list/item_commands.h"

bool ListCommandStatePasses(int command, const KvListState& s)
{
    if (ItemCommandNeedsSelection(command))
        return s.selectedCount > 0;
    switch (command) {
    case CommandId::LevelDown:
        return s.selectedCount == 1;
    case CommandId::InvertSelection:
    case CommandId::EditSelectAll:
        return s.itemCount > 0 && s.multiSelect;
    case CommandId::FilePageSetup:
    case CommandId::FilePrint:
        return s.canPrint;
    case CommandId::EditPaste:
        return s.clipboardHasData;
    case CommandId::EditFindNext:
        return !s.findTextEmpty && s.itemCount > 0;
    case CommandId::EditFind:
        return s.itemCount > 0;
    // A command without a rule passes, leaving the decision to IsCommandAllowed.
    default:
        return true;
    }
}

#include "ui/tree/tree_command_rules.h"

#include "ui/dialog/ui_command_ids.h"

bool TreeCommandStatePasses(int command, bool hasSelection, bool clipboardHasData)
{
    switch (command) {
    case UiCmd::Open:
    case UiCmd::Modify:
    case UiCmd::Delete:
    case UiCmd::Copy:
    case UiCmd::Cut:
        return hasSelection;
    case UiCmd::Paste:
        return clipboardHasData;
    default:
        return true;
    }
}

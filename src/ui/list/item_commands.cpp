/*
 * Holds the menu entries and the key table that lists and trees share, so that both offer the same
 * commands. The tables only describe entries; the keys take effect through ItemKeyCommand or the
 * control's own key handling.
 */
#include "ui/list/item_commands.h"

#include "core/session/command_ids.h"

namespace {

// The text after the tab is merely shown. A changed shortcut has to be changed in ItemKeyCommand
// as well.
const KvMenuEntry kEditEntries[] = {
    {"新增(&N)...\tCtrl+N", CommandId::New},
    {"打开(&O)...\tCtrl+O", CommandId::Open},
    {"修改(&S)...\tCtrl+M", CommandId::Modify},
    {"删除(&R)\tDelete", CommandId::Delete},
    {nullptr, 0},
    {"剪切(&T)\tCtrl+X", CommandId::EditCut},
    {"复制(&C)\tCtrl+C", CommandId::EditCopy},
    {"粘贴(&P)\tCtrl+V", CommandId::EditPaste},
};

const KvMenuEntry kCalculatorEntries[] = {
    {"计算器(&B)\tF12", CommandId::Calculator},
};

} // namespace

std::span<const KvMenuEntry> ItemEditMenuEntries()
{
    return kEditEntries;
}

std::span<const KvMenuEntry> ItemCalculatorMenuEntries()
{
    return kCalculatorEntries;
}

int ItemKeyCommand(int key, Qt::KeyboardModifiers modifiers)
{
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    // Ctrl is settled completely in this branch, so Ctrl+Delete gives 0 and does not fall through
    // to delete.
    if (ctrl) {
        if (shift || (modifiers & Qt::KeypadModifier))
            return 0;
        switch (key) {
        case Qt::Key_N: return CommandId::New;
        case Qt::Key_O: return CommandId::Open;
        case Qt::Key_M: return CommandId::Modify;
        case Qt::Key_X: return CommandId::EditCut;
        case Qt::Key_C:
        case Qt::Key_Insert: return CommandId::EditCopy;
        case Qt::Key_V: return CommandId::EditPaste;
        default: return 0;
        }
    }
    switch (key) {
    case Qt::Key_Delete: return shift ? CommandId::EditCut : CommandId::Delete;
    // Insert alone has no command: with Shift it pastes, and with Ctrl it has already returned
    // copy above.
    case Qt::Key_Insert: return shift ? CommandId::EditPaste : 0;
    default: return 0;
    }
}

bool ItemCommandNeedsSelection(int command)
{
    switch (command) {
    case CommandId::Open:
    case CommandId::Modify:
    case CommandId::Delete:
    case CommandId::EditCopy:
    case CommandId::EditCut:
        return true;
    default:
        return false;
    }
}

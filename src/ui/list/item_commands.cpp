#include "ui/list/item_commands.h"

#include "ui/dialog/ui_command_ids.h"

namespace {

const KvMenuEntry kEditEntries[] = {
    {"新增(&N)...\tCtrl+N", UiCmd::New},
    {"打开(&O)...\tCtrl+O", UiCmd::Open},
    {"修改(&S)...\tCtrl+M", UiCmd::Modify},
    {"删除(&R)\tDelete", UiCmd::Delete},
    {nullptr, 0},
    {"剪切(&T)\tCtrl+X", UiCmd::Cut},
    {"复制(&C)\tCtrl+C", UiCmd::Copy},
    {"粘贴(&P)\tCtrl+V", UiCmd::Paste},
};

const KvMenuEntry kHelpEntries[] = {
    {"帮助(&H)\tF1", UiCmd::Help},
    {"计算器(&B)\tF12", UiCmd::Calculator},
};

} // namespace

std::span<const KvMenuEntry> ItemEditMenuEntries()
{
    return kEditEntries;
}

std::span<const KvMenuEntry> ItemHelpMenuEntries()
{
    return kHelpEntries;
}

int ItemKeyCommand(int key, Qt::KeyboardModifiers modifiers)
{
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    if (ctrl) {
        if (shift || (modifiers & Qt::KeypadModifier))
            return 0;
        switch (key) {
        case Qt::Key_N: return UiCmd::New;
        case Qt::Key_O: return UiCmd::Open;
        case Qt::Key_M: return UiCmd::Modify;
        case Qt::Key_X: return UiCmd::Cut;
        case Qt::Key_C:
        case Qt::Key_Insert: return UiCmd::Copy;
        case Qt::Key_V: return UiCmd::Paste;
        default: return 0;
        }
    }
    switch (key) {
    case Qt::Key_Delete: return shift ? UiCmd::Cut : UiCmd::Delete;
    case Qt::Key_Insert: return shift ? UiCmd::Paste : 0;
    default: return 0;
    }
}

bool ItemCommandNeedsSelection(int command)
{
    switch (command) {
    case UiCmd::Open:
    case UiCmd::Modify:
    case UiCmd::Delete:
    case UiCmd::Copy:
    case UiCmd::Cut:
        return true;
    default:
        return false;
    }
}

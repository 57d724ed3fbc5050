/*
 * Turns a key press into an action in two stages. ForKey decides the fixed keys; where it answers
 * MenuKey, the function of that name gives the combination to look up. Both work from their
 * arguments alone and keep no state.
 */
#include "forms/form_shortcut_keys.h"

#include "core/session/command_ids.h"

CFormShortcutKeys::Action CFormShortcutKeys::ForKey(int key, Qt::KeyboardModifiers modifiers)
{
    // Other modifier bits, such as the keypad's, are dropped so that the exact comparisons below
    // can hold.
    const Qt::KeyboardModifiers mods = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool plain = mods == Qt::NoModifier;
    const bool ctrl = mods == Qt::ControlModifier;
    const bool shift = mods == Qt::ShiftModifier;
    int id = 0;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (plain)
            return {Action::EnterKey, 0};
        id = shift ? CommandId::InsertRowAt : ctrl ? CommandId::InsertRowAfter : 0;
        break;
    case Qt::Key_B: id = ctrl ? CommandId::PasteMany : 0; break;
    case Qt::Key_L: id = ctrl ? CommandId::FillColumn : 0; break;
    case Qt::Key_F12: id = plain ? CommandId::Calculator : 0; break;
    case Qt::Key_Delete: id = plain ? CommandId::Delete : shift ? CommandId::EditCut : 0; break;
    case Qt::Key_F3: id = plain ? CommandId::EditFindNext : 0; break;
    case Qt::Key_Insert: id = shift ? CommandId::EditPaste : ctrl ? CommandId::EditCopy : 0; break;
    case Qt::Key_C: id = ctrl ? CommandId::EditCopy : 0; break;
    case Qt::Key_A: id = ctrl ? CommandId::EditSelectAll : 0; break;
    case Qt::Key_F: id = ctrl ? CommandId::EditFind : 0; break;
    case Qt::Key_H: id = ctrl ? CommandId::EditReplace : 0; break;
    case Qt::Key_V: id = ctrl ? CommandId::EditPaste : 0; break;
    case Qt::Key_X: id = ctrl ? CommandId::EditCut : 0; break;
    case Qt::Key_Y: id = ctrl ? CommandId::EditRedo : 0; break;
    case Qt::Key_Z: id = ctrl ? CommandId::EditUndo : 0; break;
    default: return {Action::MenuKey, 0};
    }
    // A fixed key with modifiers it has no command for ends as None and is not looked up in the
    // menus: Ctrl+Shift+C leaves id at 0.
    return id != 0 ? Action{Action::Command, id} : Action{};
}

std::optional<QKeyCombination> CFormShortcutKeys::MenuKey(int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    if (key == 0 || key == Qt::Key_unknown || key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt
        || key == Qt::Key_Meta)
        return std::nullopt;
    // Meta is kept here, unlike in ForKey, but like Shift it does not stop a printable text from
    // counting as typing. A key without text, such as F5, passes.
    const Qt::KeyboardModifiers mods =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // Typing is not a command.
    if (!(mods & (Qt::ControlModifier | Qt::AltModifier)) && !text.isEmpty() && text[0].isPrint())
        return std::nullopt;
    // Both Enter keys now give equal combinations, since the keypad bit is already gone from mods.
    if (key == Qt::Key_Return)
        key = Qt::Key_Enter;
    return QKeyCombination(mods, Qt::Key(key));
}

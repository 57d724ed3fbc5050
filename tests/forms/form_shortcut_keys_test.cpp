/*
 * Checks the two steps that turn a key press into an action. ForKey knows the fixed keys and names
 * a command, the Enter action, nothing, or a menu key. MenuKey then decides whether a press can be
 * a menu shortcut at all and brings it into the form used for the lookup, or returns no value when
 * it is typing or a modifier on its own.
 */
#include "core/session/command_ids.h"
#include "forms/form_shortcut_keys.h"

#include <gtest/gtest.h>

namespace {

using KeyAction = CFormShortcutKeys::Action;

TEST(FormShortcutKeysTest, FixedKeysGiveTheirCommandsOnlyWithTheirModifiers)
{
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    // The command is 0 unless the kind is Command. A fixed key held with the wrong modifiers gives
    // None and not MenuKey: Ctrl+F12 and Ctrl+Delete are dropped here, while Ctrl+P, which is no
    // fixed key, is passed on as a possible menu key.
    const struct
    {
        int key;
        Qt::KeyboardModifiers mods;
        KeyAction::Kind kind;
        int command;
    } cases[] = {
        {Qt::Key_Return, none, KeyAction::EnterKey, 0},
        {Qt::Key_Enter, none, KeyAction::EnterKey, 0},
        // A keypad key counts as the key.
        {Qt::Key_Enter, Qt::KeypadModifier, KeyAction::EnterKey, 0},
        {Qt::Key_Return, shift, KeyAction::Command, CommandId::InsertRowAt},
        {Qt::Key_Enter, ctrl, KeyAction::Command, CommandId::InsertRowAfter},
        {Qt::Key_Return, Qt::AltModifier, KeyAction::None, 0},
        {Qt::Key_B, ctrl, KeyAction::Command, CommandId::PasteMany},
        {Qt::Key_L, ctrl, KeyAction::Command, CommandId::FillColumn},
        {Qt::Key_F12, none, KeyAction::Command, CommandId::Calculator},
        {Qt::Key_F12, ctrl, KeyAction::None, 0},
        {Qt::Key_Delete, none, KeyAction::Command, CommandId::Delete},
        {Qt::Key_Delete, shift, KeyAction::Command, CommandId::EditCut},
        {Qt::Key_Delete, ctrl, KeyAction::None, 0},
        {Qt::Key_F3, none, KeyAction::Command, CommandId::EditFindNext},
        {Qt::Key_Insert, shift, KeyAction::Command, CommandId::EditPaste},
        {Qt::Key_Insert, ctrl, KeyAction::Command, CommandId::EditCopy},
        {Qt::Key_Insert, none, KeyAction::None, 0},
        {Qt::Key_C, ctrl, KeyAction::Command, CommandId::EditCopy},
        {Qt::Key_A, ctrl, KeyAction::Command, CommandId::EditSelectAll},
        {Qt::Key_F, ctrl, KeyAction::Command, CommandId::EditFind},
        {Qt::Key_H, ctrl, KeyAction::Command, CommandId::EditReplace},
        {Qt::Key_V, ctrl, KeyAction::Command, CommandId::EditPaste},
        {Qt::Key_X, ctrl, KeyAction::Command, CommandId::EditCut},
        {Qt::Key_Y, ctrl, KeyAction::Command, CommandId::EditRedo},
        {Qt::Key_Z, ctrl, KeyAction::Command, CommandId::EditUndo},
        // Meta is not looked at; Ctrl+Shift is not Ctrl.
        {Qt::Key_Z, ctrl | Qt::MetaModifier, KeyAction::Command, CommandId::EditUndo},
        {Qt::Key_Z, ctrl | shift, KeyAction::None, 0},
        // Typing a fixed key's letter stays typing.
        {Qt::Key_C, none, KeyAction::None, 0},
        // Any other key is one of the menu texts' keys or none.
        {Qt::Key_P, ctrl, KeyAction::MenuKey, 0},
        {Qt::Key_F5, none, KeyAction::MenuKey, 0},
    };
    for (const auto& c : cases) {
        const KeyAction action = CFormShortcutKeys::ForKey(c.key, c.mods);
        // Key and modifiers are printed in hex, the form in which Qt lists their values.
        EXPECT_EQ(action.kind, c.kind) << std::hex << c.key << " " << c.mods.toInt();
        EXPECT_EQ(action.command, c.command) << std::hex << c.key << " " << c.mods.toInt();
    }
}

TEST(FormShortcutKeysTest, MenuKeysLeaveTypingAndModifiersAlone)
{
    // Turns the optional result into a plain number, with 0 for no key, so that the cases can
    // compare it directly.
    const auto menuKey = [](int key, Qt::KeyboardModifiers mods, const QString& text) {
        const std::optional<QKeyCombination> keys = CFormShortcutKeys::MenuKey(key, mods, text);
        return keys ? keys->toCombined() : 0;
    };
    // With Ctrl held the text is a control character and not the letter, so a press that carries
    // text is not necessarily typing.
    EXPECT_EQ(menuKey(Qt::Key_P, Qt::ControlModifier, QStringLiteral("\x10")),
              QKeyCombination(Qt::ControlModifier, Qt::Key_P).toCombined());
    // The text is the same "s" as in the typing case below; Alt being held is what makes the
    // difference.
    EXPECT_EQ(menuKey(Qt::Key_S, Qt::AltModifier, QStringLiteral("s")),
              QKeyCombination(Qt::AltModifier, Qt::Key_S).toCombined());
    // A function key brings no text, so it counts as a shortcut even without a modifier.
    EXPECT_EQ(menuKey(Qt::Key_F5, Qt::NoModifier, QString()), QKeyCombination(Qt::Key_F5).toCombined());
    // Return is looked up as Enter; the keypad flag is dropped.
    EXPECT_EQ(menuKey(Qt::Key_Return, Qt::ShiftModifier | Qt::KeypadModifier, QStringLiteral("\r")),
              QKeyCombination(Qt::ShiftModifier, Qt::Key_Enter).toCombined());
    // Typing, with or without Shift, and a modifier key alone are none.
    EXPECT_EQ(menuKey(Qt::Key_S, Qt::NoModifier, QStringLiteral("s")), 0);
    EXPECT_EQ(menuKey(Qt::Key_S, Qt::ShiftModifier, QStringLiteral("S")), 0);
    // Ctrl is passed with each of these so that the key itself, and not a missing modifier, is the
    // reason for the refusal.
    for (int key :
         {0, int(Qt::Key_unknown), int(Qt::Key_Shift), int(Qt::Key_Control), int(Qt::Key_Alt), int(Qt::Key_Meta)})
        EXPECT_EQ(menuKey(key, Qt::ControlModifier, QString()), 0) << key;
}

} // namespace

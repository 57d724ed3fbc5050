#pragma once

#include <QKeyCombination>
#include <QString>

#include <optional>

// The shortcut keys of the form views: which key runs which command. The
// editing keys are fixed; Enter without a modifier is the view's own; any
// other key is looked up among the keys the menu texts show.
class CFormShortcutKeys
{
public:
    struct Action
    {
        enum Kind {
            None,     // no command: the key goes on to the grid
            EnterKey, // plain Enter: the view's Enter rule
            Command,  // the command of the fixed keys
            MenuKey   // look the key up among the menu texts' keys
        };
        Kind kind = None;
        int command = 0;
    };

    // The action of a key; of the modifiers only Shift, Ctrl and Alt count.
    // Keys of commands that need an editable view are given as well: their
    // rules refuse them there.
    static Action ForKey(int key, Qt::KeyboardModifiers modifiers);
    // The key as the menu texts show it (Return as Enter), or none for a
    // modifier key alone and for typing (a printable text without Ctrl or
    // Alt).
    static std::optional<QKeyCombination> MenuKey(int key, Qt::KeyboardModifiers modifiers, const QString& text);
};

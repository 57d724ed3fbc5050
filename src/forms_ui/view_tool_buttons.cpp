/*
 * Keeps a tool bar's own actions in step with the commands of the table it follows. Follow drops
 * the links to the former table, rebuilds the bar if the ids to show have changed, then mirrors
 * each command and links both ways: a change of the command refreshes the button, a click on the
 * button runs the command. Release cuts these links and leaves the buttons in place, disabled.
 */
#include "forms_ui/view_tool_buttons.h"

#include "ui/frame/kv_command_table.h"

#include <QAction>
#include <QToolBar>

namespace {
// What a button shows of its command. Qt leaves a property that does not
// change as it is, so the button is laid out again only when it must.
void Mirror(const QAction* command, QAction* button)
{
    button->setText(command->text());
    button->setIconText(command->iconText());
    button->setToolTip(command->toolTip());
    button->setStatusTip(command->statusTip());
    if (button->icon().cacheKey() != command->icon().cacheKey())
        button->setIcon(command->icon());
    button->setVisible(command->isVisible());
    button->setCheckable(command->isCheckable());
    button->setChecked(command->isChecked());
    // The shortcut last: Qt files it anew on each change of the others.
    button->setShortcutContext(command->shortcutContext());
    button->setEnabled(command->isEnabled());
    button->setShortcuts(command->shortcuts());
}
} // namespace

CViewToolButtons::CViewToolButtons(QToolBar* bar, QList<int> ids) : QObject(bar), m_bar(bar), m_ids(std::move(ids)) {}

void CViewToolButtons::Follow(CKvCommandTable& commands)
{
    // The old links go first, or one click would run the commands of both tables.
    Release();
    QList<int> shown;
    for (int id : m_ids)
        if (id == 0 || commands.Action(id))
            shown << id;
    // With ids 1, 0, 2 and a table lacking 2, shown is 1, 0; a next table with the same gap keeps
    // the buttons as they are.
    if (shown != m_shown) {
        m_bar->clear();
        qDeleteAll(m_buttons);
        m_buttons.clear();
        for (int id : shown) {
            if (id == 0) {
                m_bar->addSeparator();
                continue;
            }
            auto* button = new QAction(this);
            button->setData(id);
            m_buttons.insert(id, button);
            // Filled before it joins the bar, so it first appears with its text and icon.
            Mirror(commands.Action(id), button);
            m_bar->addAction(button);
        }
        m_shown = shown;
    }
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it) {
        QAction* command = commands.Action(it.key());
        QAction* button = it.value();
        Mirror(command, button);
        // The button is the context object, so the link ends if either side is deleted and the
        // lambda's pointers cannot dangle.
        m_links << connect(command, &QAction::changed, button, [command, button] { Mirror(command, button); });
        m_links << connect(button, &QAction::triggered, command, [command] { command->trigger(); });
    }
}

void CViewToolButtons::Release()
{
    for (const QMetaObject::Connection& link : m_links)
        disconnect(link);
    m_links.clear();
    for (QAction* button : std::as_const(m_buttons))
        button->setEnabled(false);
}

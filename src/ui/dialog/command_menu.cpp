/*
 * Fills, trims, enables and runs context menus. A command id stored as action data ties an item to
 * its command, so later steps find items by id, whatever their captions.
 */
#include "ui/dialog/command_menu.h"

#include <QMenu>

#include <algorithm>

void AddMenuEntries(QMenu* menu, std::span<const KvMenuEntry> entries)
{
    for (const KvMenuEntry& entry : entries) {
        if (!entry.text)
            menu->addSeparator();
        else
            menu->addAction(QString::fromUtf8(entry.text))->setData(entry.id);
    }
}

void RemoveMenuCommands(QMenu* menu, std::initializer_list<int> commands)
{
    const auto actions = menu->actions();
    for (QAction* a : actions) {
        if (a->isSeparator() || std::find(commands.begin(), commands.end(), a->data().toInt()) == commands.end())
            continue;
        // removeAction only detaches the action, so the delete frees it; looping over a copy of
        // the list keeps the iteration valid.
        menu->removeAction(a);
        delete a;
    }
}

void EnableMenuCommands(QMenu* menu, const std::function<bool(int command)>& isEnabled)
{
    const auto actions = menu->actions();
    for (QAction* a : actions) {
        if (!a->isSeparator() && !a->menu())
            a->setEnabled(isEnabled(a->data().toInt()));
    }
}

int ExecCommandMenu(QMenu* menu, const QPoint& globalPos)
{
    const QAction* chosen = menu->exec(globalPos);
    return chosen ? chosen->data().toInt() : 0;
}

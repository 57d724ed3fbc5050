// The context menu of the form views and the keys shown in menu texts.

#include "forms_ui/third_view.h"

#include "forms/form_shortcut_keys.h"
#include "forms_ui/form_view_commands.h"
#include "ui/frame/kv_command_table.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>

#include <optional>

QMenu* CThirdView::ContextMenu()
{
    // The menu is built once and kept as a child of the view, so BuildContextMenu adds its items a
    // single time. Later changes of state reach it through UpdateContextMenu.
    if (m_pContextMenu)
        return m_pContextMenu;
    m_pContextMenu = new QMenu(this);
    CKvCommandTable& table = Commands();
    // Odd and even pages come from the printing commands when the view has
    // them; a group without items leaves no separator.
    const QList<QList<int>> groups = {
        {CommandId::OddPages, CommandId::EvenPages},
        {CommandId::EditCut, CommandId::EditCopy, CommandId::EditPaste, CommandId::PasteMany, CommandId::FillColumn, CommandId::InsertRowAt, CommandId::InsertRowAfter,
         CommandId::Delete, CommandId::EditSelectAll},
        {CommandId::EditFind, CommandId::EditFindNext, CommandId::EditReplace}};
    for (const QList<int>& group : groups) {
        // Starts as true while the menu is still empty, so no separator leads it: if neither page
        // command is in the table, the clipboard group begins at the top. Otherwise the separator
        // waits for the group's first command that exists.
        bool separated = m_pContextMenu->actions().isEmpty();
        for (int id : group) {
            if (!table.Contains(id))
                continue;
            if (!separated)
                m_pContextMenu->addSeparator();
            separated = true;
            QAction* a = m_pContextMenu->addAction(FormViewMenus::Text(id));
            a->setData(id);
            connect(a, &QAction::triggered, this, [this, id] { RunCommand(id); });
        }
    }
    BuildContextMenu(m_pContextMenu);
    return m_pContextMenu;
}

void CThirdView::UpdateContextMenu()
{
    CKvCommandTable& table = Commands();
    for (QAction* a : ContextMenu()->actions()) {
        // Items of the concrete view that carry no command id keep the state the view gave them.
        if (a->isSeparator() || !a->data().isValid())
            continue;
        const int id = a->data().toInt();
        // A command outside the table has no rule there, so the view alone decides.
        if (!table.Contains(id)) {
            a->setEnabled(IsContextCommandEnabled(id));
            continue;
        }
        a->setEnabled(table.IsEnabled(id) && IsContextCommandEnabled(id));
        // Has to come before setChecked, which has no effect on an action that is not checkable.
        a->setCheckable(table.IsCheckable(id));
        if (a->isCheckable())
            a->setChecked(table.IsChecked(id));
    }
}

void CThirdView::contextMenuEvent(QContextMenuEvent* event)
{
    // The state is brought up to date on each opening, because the menu itself is reused.
    UpdateContextMenu();
    ContextMenu()->exec(event->globalPos());
    event->accept();
}

int CThirdView::ShortcutCommand(QKeyEvent* event)
{
    const std::optional<QKeyCombination> keys =
        CFormShortcutKeys::MenuKey(event->key(), event->modifiers(), event->text());
    return keys ? Commands().CommandOfKeys(QKeySequence(*keys)) : 0;
}

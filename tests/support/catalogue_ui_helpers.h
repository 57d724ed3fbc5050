#pragma once

#include "ui/list/kv_list_ctrl.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QStringList>
#include <QTimer>
#include <QTreeView>

// Reading and driving the lists of the catalogue dialogs.
namespace CatalogueUi {

// Each row's cells joined by "|".
inline QStringList Rows(CKvListCtrl* list)
{
    QStringList rows;
    for (int i = 0; i < list->ItemCount(); ++i) {
        QStringList cells;
        for (int c = 0; c < list->ColumnCount(); ++c)
            cells << list->ItemText(i, c);
        rows << cells.join(u'|');
    }
    return rows;
}

inline QStringList Selected(CKvListCtrl* list)
{
    QStringList codes;
    list->GetSelectedTexts(codes);
    return codes;
}

inline void Select(CKvListCtrl* list, std::initializer_list<int> rows)
{
    list->ClearSelection();
    for (int r : rows)
        list->SelectRow(r);
}

// Right-clicks the list and chooses the item of the command when it is
// enabled; returns the menu's item texts, "-" before a disabled one.
inline QStringList ContextMenu(CKvListCtrl* list, int command = 0)
{
    QStringList texts;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        QAction* chosen = nullptr;
        for (QAction* a : menu->actions()) {
            if (a->isSeparator())
                continue;
            texts << (a->isEnabled() ? QString() : QStringLiteral("-")) + a->text();
            if (command && a->data().toInt() == command && a->isEnabled())
                chosen = a;
        }
        if (!chosen) {
            menu->close();
            return;
        }
        menu->setActiveAction(chosen);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(menu, &press);
    });
    QWidget* viewport = list->DetailsView()->viewport();
    const QPoint p(5, 5);
    QContextMenuEvent e(QContextMenuEvent::Mouse, p, viewport->mapToGlobal(p));
    QApplication::sendEvent(viewport, &e);
    return texts;
}

} // namespace CatalogueUi

#pragma once

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QObject>

class CKvCommandTable;
class QAction;
class QToolBar;

// The buttons of a form window's tool bar. Their actions are the window's
// own: each shows the state of the command of the same id in the view's
// table (text, enabled, checked, shortcut) and runs it, so a window that
// shows another view keeps its buttons.
class CViewToolButtons : public QObject
{
public:
    // ids in their order on the bar, 0 for a separator.
    CViewToolButtons(QToolBar* bar, QList<int> ids);

    // The buttons follow the table's commands; an id the table lacks has
    // no button.
    void Follow(CKvCommandTable& commands);
    // The buttons leave the table they followed, disabled.
    void Release();
    // The button's action of the id, null when it has none.
    QAction* Button(int id) const { return m_buttons.value(id); }

private:
    QToolBar* m_bar;
    QList<int> m_ids;
    QList<int> m_shown; // the ids with buttons now
    QHash<int, QAction*> m_buttons;
    QList<QMetaObject::Connection> m_links;
};

#pragma once

#include "ui/frame/kv_main_frm.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>

// A menu text as the user reads it: without its shortcut, its "(&X)" or "&"
// mnemonic marks and a trailing "...".
inline QString MenuPlain(QString text)
{
    text = text.section(QLatin1Char('\t'), 0, 0);
    static const QRegularExpression marks(QStringLiteral("\\(&.\\)|&"));
    return text.remove(marks).remove(QStringLiteral("...")).trimmed();
}

// The menu of the main window's menu bar with the title, or null.
inline QMenu* MainMenu(CKvMainFrm& frame, const QString& menuTitle)
{
    for (QAction* top : frame.menuBar()->actions())
        if (top->menu() && MenuPlain(top->text()) == menuTitle)
            return top->menu();
    return nullptr;
}

// Opens the menu and chooses the command, as a click on it does; false when
// it is missing or greyed.
inline bool Choose(CKvMainFrm& frame, const QString& menuTitle, const QString& command)
{
    QMenu* menu = MainMenu(frame, menuTitle);
    if (!menu)
        return false;
    Q_EMIT menu->aboutToShow();
    for (QAction* a : menu->actions())
        if (MenuPlain(a->text()) == command) {
            if (!a->isEnabled())
                return false;
            a->trigger();
            return true;
        }
    return false;
}

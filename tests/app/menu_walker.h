#pragma once

#include "running_program.h"

#include <QAction>
#include <QStringList>

#include <functional>

class QMenu;

// Runs the commands of the running program as a user picks them and notes
// what each did: a modal window (closed with Escape at once), a new window
// (closed after), a message or a question (answered Cancel), a checked
// state, the clipboard, the document windows' places or the template box;
// greyed commands are noted as such.
class MenuWalker
{
public:
    // Notes of a window's own about what the command did (it may restore
    // the window for the next command); it gets what the walker noted.
    using Check = std::function<QStringList(const QStringList& did)>;

    MenuWalker(CKvMainFrm& frame, const LoginAs& login, std::function<void()> closeDocuments);

    // Every menu of the menu bar on every module's tab in turn, as the
    // settings menu changes with the tab.
    QStringList Walk();
    // Every menu of the menu bar as it stands.
    QStringList WalkMenuBar();
    // A menu and its sub-menus; each line "path > item: what it did".
    void WalkMenu(QMenu* menu, const QString& path, QStringList& lines);
    // count items of a bar or a menu made afresh; at gives the item now
    // (null: gone), as a command may have replaced the window holding it.
    void WalkItems(const QString& path, int count, const std::function<QAction*(int)>& at, QStringList& lines);
    void SetCheck(Check check) { m_check = std::move(check); }
    // Runs before each command (a window readies itself).
    void SetBefore(std::function<void()> before) { m_before = std::move(before); }

    // What a command line says, or "" when the item is no command.
    static QString Plain(QString text);

    // Labels of the dialogs opened that show an "&" as it stands.
    QStringList m_rawAmpersands;

private:
    QString Run(QAction* a);

    CKvMainFrm& m_frame;
    const LoginAs& m_login;
    std::function<void()> m_closeDocuments;
    Check m_check;
    std::function<void()> m_before;
};

// What the lines of a walk say, counted: "greyed", "NOTHING" and each kind of
// effect (its first word), for the listing's summary.
QString WalkSummary(const QStringList& lines);

#pragma once

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QMenu;

// The commands of a window by numeric id: each with its action, its handler
// and the rules that enable and check it. The rules are refreshed when a
// menu is about to show, when a document window is activated, when the
// session changes and after every command (Refresh). A handler runs only
// while its rule holds, and a database or file exception never leaves a
// handler: its text is shown in an error box.
class CKvCommandTable : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<void()>;
    using Rule = std::function<bool()>;

    explicit CKvCommandTable(QObject* parent = nullptr);

    // Adds a command. The text may carry its shortcut after a tab
    // ("新建(&N)\tCtrl+N"). Without a handler the command stays disabled;
    // without an enable rule the application's rule for the id applies
    // (rights, administrator, no document window; none: enabled); with a
    // check rule it is checkable.
    QAction* Add(int id, const QString& text, Handler handler = {}, Rule enable = {}, Rule check = {});
    // The same, with the context in which the shortcut applies (a view's own
    // commands: Qt::WidgetShortcut).
    QAction* Add(int id, const QString& text, Qt::ShortcutContext context, Handler handler, Rule enable = {},
                 Rule check = {});
    // The same without making its action yet: it is made, in the state of
    // the last refresh, when Action first asks for it. A view's commands run
    // from its keys and from the main window's menu items; only the few on
    // buttons or in menus of their own need an action.
    void Define(int id, const QString& text, Qt::ShortcutContext context, Handler handler, Rule enable = {},
                Rule check = {});
    // Installs or replaces the handler and rules of a command added before.
    void SetHandler(int id, Handler handler, Rule enable = {}, Rule check = {});
    // Installs the handler of a command added before, keeping its rules.
    void Hang(int id, Handler handler);

    // While target() gives a table holding the same id (the active document
    // window's), the command runs, enables and checks there; otherwise it
    // keeps its own handler and rules.
    void Route(int id, std::function<CKvCommandTable*()> target);

    // The command's action, made on the first call; null without the command.
    QAction* Action(int id) const;
    bool Contains(int id) const { return m_commands.contains(id); }
    // Whether the command may run now.
    bool IsEnabled(int id) const;
    // Whether the command is checkable, and whether it is checked now.
    bool IsCheckable(int id) const;
    bool IsChecked(int id) const;
    // The first command, in the order they were added, whose shortcut is
    // exactly these keys; 0 when none is.
    int CommandOfKeys(const QKeySequence& keys) const;

    // Runs the command when its rule allows; false when it did not run.
    bool Execute(int id);
    // Re-evaluates every rule.
    void Refresh();
    // Drops every handler, rule and route: the actions stay, disabled. The
    // window that owns the table does this before its members go, so that
    // nothing reaching the table while the window is destroyed runs them.
    void Clear();
    // Re-evaluates the rules of the routed commands only: those that follow
    // the active document window, when only that window's state moved.
    void RefreshRouted();
    // Refresh and RefreshRouted for what a window does by itself (a bar
    // shown or hidden, a document window activated): left to the refresh
    // that ends a command of this table while one runs, at once otherwise.
    void RefreshOutsideCommand();
    void RefreshRoutedOutsideCommand();
    // Refreshes the rules whenever the menu is about to show.
    void Watch(QMenu* menu);

    // Fills a menu from ids; 0 is a separator.
    void FillMenu(QMenu* menu, const QList<int>& ids);

Q_SIGNALS:
    // After every rule was evaluated again.
    void Refreshed();

private:
    struct Command
    {
        QAction* action = nullptr; // null until asked for
        QString text;
        QKeySequence keys;
        Qt::ShortcutContext context = Qt::WindowShortcut;
        Handler handler;
        Rule enable;
        Rule check;
        std::function<CKvCommandTable*()> route;
        // As the last refresh found them.
        bool enabled = false;
        bool checkable = false;
        bool checked = false;
    };
    // The table a routed command runs in now, or null.
    CKvCommandTable* RouteOf(const Command& c, int id) const;
    // The command of the id, null when the table has none; target is the
    // table it is routed to now, or null.
    const Command* Find(int id, CKvCommandTable*& target) const;
    void Update(int id, Command& c);
    // The command's state on its action, when it has one.
    static void Show(Command& c);
    QAction* MakeAction(int id, Command& c);

    QHash<int, Command> m_commands;
    QList<int> m_order; // the ids as they were first added
    int m_running = 0;  // commands of this table running now (nested ones too)
    // While the refresh that ends a routed command runs: the table the
    // command ran in, which refreshed itself at its end, so that the
    // commands routed to it take its state instead of asking its rules again.
    const CKvCommandTable* m_refreshedTarget = nullptr;
};

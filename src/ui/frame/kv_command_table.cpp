/*
 * Keeps a window's commands in a hash by id and mirrors each one's state onto its QAction. Update
 * asks the rules, or the table a command is routed to, stores the answers in the Command and has
 * Show pass them to the action. Execute looks up the route afresh, runs the handler there or here,
 * and ends with a Refresh. The running counter and the refreshed target are set only for the
 * length of a command, so that signals arriving meanwhile don't cause the same refresh twice.
 */
#include "ui/frame/kv_command_table.h"

#include "core/app/message_sink.h"
#include "core/session/command_rules.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>
#include <QScopedValueRollback>

#include <exception>

CKvCommandTable::CKvCommandTable(QObject* parent) : QObject(parent) {}

namespace {
// The key of a shortcut text ("Ctrl+N"), read once per text: every document
// window adds the same commands again.
QKeySequence ShortcutOf(const QString& text)
{
    static QHash<QString, QKeySequence> keys;
    auto it = keys.constFind(text);
    if (it == keys.constEnd())
        it = keys.insert(text, QKeySequence::fromString(text));
    return *it;
}
} // namespace

QAction* CKvCommandTable::Add(int id, const QString& text, Handler handler, Rule enable, Rule check)
{
    return Add(id, text, Qt::WindowShortcut, std::move(handler), std::move(enable), std::move(check));
}

QAction* CKvCommandTable::Add(int id, const QString& text, Qt::ShortcutContext context, Handler handler, Rule enable,
                              Rule check)
{
    Define(id, text, context, std::move(handler), std::move(enable), std::move(check));
    return Action(id);
}

void CKvCommandTable::Define(int id, const QString& text, Qt::ShortcutContext context, Handler handler, Rule enable,
                             Rule check)
{
    // Checked before the lookup below, which inserts the id: a command defined twice keeps its
    // first place in the order.
    if (!m_commands.contains(id))
        m_order.append(id);
    // A command added again gets an action of its own (one made for it
    // before stays as it was) and keeps its route.
    Command& c = m_commands[id];
    c.action = nullptr;
    // "新建(&N)\tCtrl+N" gives the text "新建(&N)" and the keys Ctrl+N; a text without a tab clears
    // keys defined earlier.
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    c.text = tab >= 0 ? text.left(tab) : text;
    c.keys = tab >= 0 ? ShortcutOf(text.mid(tab + 1)) : QKeySequence();
    c.context = context;
    c.handler = std::move(handler);
    c.enable = enable ? std::move(enable) : Rule([id] { return CommandRules::IsEnabledNow(id); });
    c.check = std::move(check);
    // Evaluates the rules at once, so whatever they capture must already be usable when the
    // command is defined.
    Update(id, c);
}

QAction* CKvCommandTable::MakeAction(int id, Command& c)
{
    auto* action = new QAction(this);
    // The shortcut comes last: Qt files it in the application's shortcut
    // map anew on every change of context or enable state, each a walk over
    // all the application's shortcuts; so it is filed once, with both known.
    action->setShortcutContext(c.context);
    action->setText(c.text);
    action->setData(id);
    // Captures the id, not the Command: a later insert may move the hash's entries, and a handler
    // installed afterwards is found by id.
    connect(action, &QAction::triggered, this, [this, id] { Execute(id); });
    c.action = action;
    Show(c);
    if (!c.keys.isEmpty())
        action->setShortcut(c.keys);
    return action;
}

// An unknown id is ignored. Rules left out are replaced too: enable falls back to the
// application's rule and the command stops being checkable. Hang is the one that keeps them.
void CKvCommandTable::SetHandler(int id, Handler handler, Rule enable, Rule check)
{
    auto it = m_commands.find(id);
    if (it == m_commands.end())
        return;
    it->handler = std::move(handler);
    it->enable = enable ? std::move(enable) : Rule([id] { return CommandRules::IsEnabledNow(id); });
    it->check = std::move(check);
    Update(id, *it);
}

void CKvCommandTable::Hang(int id, Handler handler)
{
    auto it = m_commands.find(id);
    if (it == m_commands.end())
        return;
    it->handler = std::move(handler);
    Update(id, *it);
}

void CKvCommandTable::Route(int id, std::function<CKvCommandTable*()> target)
{
    auto it = m_commands.find(id);
    if (it == m_commands.end())
        return;
    it->route = std::move(target);
    Update(id, *it);
}

// Asked anew on each use, so the answer follows the active window. Refusing this table itself
// keeps IsEnabled and Execute from calling themselves without end.
CKvCommandTable* CKvCommandTable::RouteOf(const Command& c, int id) const
{
    if (!c.route)
        return nullptr;
    CKvCommandTable* target = c.route();
    return target && target != this && target->Contains(id) ? target : nullptr;
}

QAction* CKvCommandTable::Action(int id) const
{
    // Making the action changes nothing the table answers.
    auto* self = const_cast<CKvCommandTable*>(this);
    const auto it = self->m_commands.find(id);
    if (it == self->m_commands.end())
        return nullptr;
    return it->action ? it->action : self->MakeAction(id, *it);
}

int CKvCommandTable::CommandOfKeys(const QKeySequence& keys) const
{
    // Goes by the order list because a hash has no fixed order, which would leave the winner open
    // when two commands share keys. Whether the command is enabled plays no part.
    for (int id : m_order) {
        const auto it = m_commands.constFind(id);
        if (it != m_commands.constEnd() && !it->keys.isEmpty() && it->keys.matches(keys) == QKeySequence::ExactMatch)
            return id;
    }
    return 0;
}

const CKvCommandTable::Command* CKvCommandTable::Find(int id, CKvCommandTable*& target) const
{
    const auto it = m_commands.constFind(id);
    target = it == m_commands.constEnd() ? nullptr : RouteOf(*it, id);
    return it == m_commands.constEnd() ? nullptr : &*it;
}

bool CKvCommandTable::IsEnabled(int id) const
{
    CKvCommandTable* target = nullptr;
    const Command* c = Find(id, target);
    if (target)
        return target->IsEnabled(id);
    // Asks the rule now instead of reading the stored state; without a handler the answer is false
    // whatever the rule says.
    return c && c->handler && (!c->enable || c->enable());
}

bool CKvCommandTable::IsCheckable(int id) const
{
    CKvCommandTable* target = nullptr;
    const Command* c = Find(id, target);
    if (target)
        return target->IsCheckable(id);
    return c && c->check;
}

bool CKvCommandTable::IsChecked(int id) const
{
    CKvCommandTable* target = nullptr;
    const Command* c = Find(id, target);
    if (target)
        return target->IsChecked(id);
    return c && c->check && c->check();
}

bool CKvCommandTable::Execute(int id)
{
    bool ran = false;
    // The table the command ran in refreshes itself last (and may be gone
    // by now: the command closed its window).
    QPointer<CKvCommandTable> refreshed;
    try {
        // While a routed command runs, the target's closing Refresh emits Refreshed; a
        // RefreshRoutedOutsideCommand connected to it finds 1 here and does nothing. The count
        // drops when the try block ends, also after an exception.
        const QScopedValueRollback<int> running(m_running, m_running + 1);
        // A copy, so the handler outlives its own run even if it redefines the command or clears
        // the table. An unknown id gives an empty Command, which does not run.
        const Command c = m_commands.value(id);
        if (CKvCommandTable* target = RouteOf(c, id)) {
            refreshed = target;
            ran = target->Execute(id);
        } else if (IsEnabled(id)) {
            c.handler();
            ran = true;
        }
    } catch (const std::exception& e) {
        KvShowFailure(e);
    }
    // Null when the command ran here or its table is gone; Update then asks the rules again.
    const QScopedValueRollback<const CKvCommandTable*> taken(m_refreshedTarget, refreshed.data());
    Refresh();
    return ran;
}

void CKvCommandTable::Update(int id, Command& c)
{
    bool enabled = false;
    bool checked = false;
    try {
        CKvCommandTable* target = RouteOf(c, id);
        if (target && target == m_refreshedTarget) {
            // The entry exists: RouteOf returns only a table that contains the id.
            const Command& t = *target->m_commands.constFind(id);
            enabled = t.enabled;
            checked = t.checked;
            c.checkable = t.checkable;
        } else if (target) {
            enabled = target->IsEnabled(id);
            checked = target->IsChecked(id);
            c.checkable = target->IsCheckable(id);
        } else {
            enabled = c.handler && (!c.enable || c.enable());
            checked = c.check && c.check();
            c.checkable = bool(c.check);
        }
    } catch (const std::exception&) {
        // A rule that throws disables the command; checkable keeps its previous value, as it is
        // assigned last.
        enabled = false;
    }
    c.enabled = enabled;
    if (c.checkable)
        c.checked = checked;
    Show(c);
}

void CKvCommandTable::Show(Command& c)
{
    if (!c.action)
        return;
    // Checkable goes first, since a check mark needs a checkable action. Setting the mark emits no
    // triggered signal, so showing state never runs a command.
    c.action->setCheckable(c.checkable);
    c.action->setEnabled(c.enabled);
    if (c.checkable)
        c.action->setChecked(c.checked);
}

void CKvCommandTable::Refresh()
{
    const CommandRules::StateScope state;
    // Rules must not add commands to this table: an insert would invalidate the iterator.
    for (auto it = m_commands.begin(); it != m_commands.end(); ++it)
        Update(it.key(), *it);
    Q_EMIT Refreshed();
}

void CKvCommandTable::Clear()
{
    // The ids stay, so Contains still answers true; a later Refresh finds no handler and leaves
    // the commands disabled.
    for (Command& c : m_commands) {
        c.handler = {};
        c.enable = {};
        c.check = {};
        c.route = {};
        c.enabled = false;
        if (c.action)
            c.action->setEnabled(false);
    }
}

// Unlike Refresh, this emits no Refreshed.
void CKvCommandTable::RefreshRouted()
{
    const CommandRules::StateScope state;
    for (auto it = m_commands.begin(); it != m_commands.end(); ++it)
        if (it->route)
            Update(it.key(), *it);
}

void CKvCommandTable::RefreshOutsideCommand()
{
    if (m_running == 0)
        Refresh();
}

void CKvCommandTable::RefreshRoutedOutsideCommand()
{
    if (m_running == 0)
        RefreshRouted();
}

void CKvCommandTable::Watch(QMenu* menu)
{
    connect(menu, &QMenu::aboutToShow, this, &CKvCommandTable::Refresh);
}

void CKvCommandTable::FillMenu(QMenu* menu, const QList<int>& ids)
{
    // Ids not yet added are skipped silently, so commands must be added before the menus are
    // filled. Menus share the one action of a command, so one Show updates them all.
    for (int id : ids) {
        if (id == 0)
            menu->addSeparator();
        else if (QAction* a = Action(id))
            menu->addAction(a);
    }
    Watch(menu);
}

#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// What the enabling rules of the application's commands look at.
struct CommandState
{
    QString operatorNo;            // COperator::kAdministrator is the administrator
    QString rights;                // the session's rights string
    bool hasActiveChildFrame = false; // a document window is open
};

// The enabling rule of one command. A command is enabled when every part
// holds: no document window when noDocument; the administrator when
// adminOnly; else, when rights are listed, one of them is held (or the
// operator is the administrator when adminPasses). text is the command's
// menu text, a shortcut after a tab.
struct CommandRule
{
    int id = 0;
    bool noDocument = false;
    bool adminOnly = false;
    bool adminPasses = false;
    QStringList rights;
    QString text;
};

namespace CommandRules {
// Every system, administration and basic-settings command with its rule and
// menu text, in menu order; a command not listed is always enabled.
const QList<CommandRule>& All();
// The rule of a command, or null when it has none.
const CommandRule* Find(int commandId);
// The menu text of a listed command; empty for another.
QString Text(int commandId);
// Whether the command is enabled in that state. Handlers call this again
// before they act, so a stale enabled state never lets a command run.
bool IsEnabled(int commandId, const CommandState& state);

// The state of the application's session and main frame now.
CommandState Current();
bool IsEnabledNow(int commandId);

// While one lives, Current() gives the state read when the outermost one was
// made: a refresh of every command's rule reads the session and the frame
// once. Made around the evaluation of rules only, never around a handler
// (a handler may change the state).
class StateScope
{
public:
    StateScope();
    ~StateScope();
    StateScope(const StateScope&) = delete;
    StateScope& operator=(const StateScope&) = delete;
};
} // namespace CommandRules

// True while the main frame has an active document window. The main frame
// installs the probe; without one no document window is open.
bool HasActiveChildFrame();
void SetActiveChildFrameProbe(std::function<bool()> probe);

#pragma once

#include <QString>

class CDaoDatabase;

// What the system commands need of the running application beyond the
// module list and the data-file session: the operation log, the main window
// and the few dialogs they show. The application supplies one; tests supply
// a recording one.
class IAdminHost
{
public:
    virtual ~IAdminHost() = default;

    // ---- Operation log ----
    virtual bool IsLogSwitchOn() = 0;
    // The open log database, or null when no log is open.
    virtual CDaoDatabase* GetLogDatabase() = 0;
    // Creates the log's tables in a fresh database.
    virtual void CreateLogTables(CDaoDatabase* log) = 0;
    // One log line for the current work session.
    virtual void WriteLog(int category, const QString& note) = 0;

    // ---- Main window and dialogs ----
    // The folder-browse dialog starting with no folder; empty when cancelled.
    virtual QString BrowseFolder() = 0;
    // The please-wait popup.
    virtual void ShowWaitPopup(bool show) = 0;
    // The please-wait popup with a cancel button, for work that asks
    // WaitCancelled now and then.
    virtual void ShowCancellableWait(bool show) { ShowWaitPopup(show); }
    // Lets the user press the popup's cancel button; true once pressed.
    virtual bool WaitCancelled() { return false; }
    // Re-login: opening a data file with an empty file.
    virtual void Login() = 0;
    // Ends the program at once with the exit code.
    virtual void ExitProgram(int code) = 0;
};

#pragma once

#include "core/app/ui_services.h"

#include <QString>
#include <QStringList>

class CDaoDatabase;
class CKvLog;

// What the administration's documents and system commands ask of the
// program around them: the operation log's file, the user's dialogs and
// waits, a new login and the program's end (a log line is written through
// AppServices::WriteLog). The widget library derives the real services
// (CAdminUiServices) and start-up installs them; these defaults are a run
// without windows: the log is the application's, a dialog is cancelled, a
// wait shows nothing, and neither a login nor an end happens.
class IAdminUiServices
{
public:
    virtual ~IAdminUiServices() = default;

    // ---- Operation log ----
    virtual bool IsLogSwitchOn();
    // The open log database, or null when no log is open.
    virtual CDaoDatabase* GetLogDatabase();
    // Creates the log's tables in a fresh database.
    virtual void CreateLogTables(CDaoDatabase* log);

    // ---- Dialogs and the program ----
    // The folder-browse dialog opened at the folder given; empty when
    // cancelled.
    virtual QString BrowseFolder(const QString& start) { return QString(); }
    // The please-wait popup.
    virtual void ShowWaitPopup(bool show) {}
    // The please-wait popup with a cancel button, for work that asks
    // WaitCancelled now and then.
    virtual void ShowCancellableWait(bool show) { ShowWaitPopup(show); }
    // Lets the user press the popup's cancel button; true once pressed.
    virtual bool WaitCancelled() { return false; }
    // Re-login: opening a data file with an empty file.
    virtual void Login() {}
    // Ends the program at once with the exit code.
    virtual void ExitProgram(int code) {}
    // The operation-log query: shows the filters (date, machine, operator,
    // operation) and the tasks; on a choice sets the task number in task and
    // the filters and answers true.
    virtual bool QueryLogTask(CKvLog& task, QStringList& filters) { return false; }
};

inline IAdminUiServices& AdminUi()
{
    return KvUiServices<IAdminUiServices>::Get();
}

#pragma once

#include "admin/admin_host.h"

#include <functional>
#include <memory>

class CKvApp;
class CKvMainFrm;
class CWaitPopup;

// The system commands' view of the running program: the application's
// operation log, the main window, the please-wait popup and the folder
// dialog.
class CFrameAdminHost final : public IAdminHost
{
public:
    CFrameAdminHost(CKvApp& app, CKvMainFrm& frame);
    ~CFrameAdminHost() override;

    // The re-login of the login dialogs. Without one, Login opens the
    // session's file again for the same operator.
    void SetLogin(std::function<void()> login) { m_login = std::move(login); }

    bool IsLogSwitchOn() override;
    CDaoDatabase* GetLogDatabase() override;
    void CreateLogTables(CDaoDatabase* log) override;
    void WriteLog(int category, const QString& note) override;
    QString BrowseFolder() override;
    void ShowWaitPopup(bool show) override;
    void ShowCancellableWait(bool show) override;
    bool WaitCancelled() override;
    // The popup standing now, or null.
    CWaitPopup* WaitPopup() const { return m_wait.get(); }
    void Login() override;
    void ExitProgram(int code) override;

private:
    CKvApp& m_app;
    CKvMainFrm& m_frame;
    std::function<void()> m_login;
    std::unique_ptr<CWaitPopup> m_wait;
    int m_waitDepth = 0;
};
